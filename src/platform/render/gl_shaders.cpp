#include "platform/render/gl_shaders.h"

#include <algorithm>
#include <string>

#include "platform/render/quality_settings.h"

namespace portolan {

// OpenGL ES 3.0 contexts get kGlslEsHeader instead; nothing else changes. The precision
// line is required by GLSL ES and accepted (and ignored) by desktop GLSL.
const char* const kGlslHeader = "#version 330 core\n";
const char* const kGlslEsHeader = "#version 300 es\n";
const char* const kGlslPrologue = "precision highp float;\nprecision highp int;\n";

namespace {

// Shared by every vertex shader: attributes and the per-frame and per-draw matrices.
const char* const kVertexCommon = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uView;
uniform vec3 uCameraPos;
uniform float uTime;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
)";

// Shared by every fragment shader: lighting and linear fog.
const char* const kFragmentCommon = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uFogColor;
uniform vec3 uFogParams; // start, end, on
// How much of a point `d` away shows through the fog (1 all of it).
float FogAt(float d) {
    if (uFogParams.z < 0.5) return 1.0;
    return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
}
float FogFactor() {
    return FogAt(distance(vWorld, uCameraPos));
}
)";

const char* const kStandardVertex = R"(
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Emission;
uniform vec4 _EmisColor;
uniform float _MKGlowTexStrength;
void main() {
    vec4 albedo = texture(_MainTex, vUv) * _Color * vColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 lit = albedo.rgb * (uAmbient + uLightColor * diffuse);
    lit += _Emission * (_EmisColor.rgb + albedo.rgb * _MKGlowTexStrength);
    fragColor = vec4(mix(uFogColor.rgb, lit, FogFactor()), albedo.a);
}
)";

const char* const kUnlitFragment = R"(
uniform vec4 _Color;
uniform vec4 _TintColor;
uniform vec4 _EmisColor;
uniform sampler2D _MainTex;
uniform float _NoFog;
uniform float uFogToBlack;
void main() {
    vec4 c = texture(_MainTex, vUv) * _Color * _TintColor * _EmisColor * vColor;
    // Things beyond the fog that still show through it (the stars) opt out.
    float f = _NoFog > 0.5 ? 1.0 : FogFactor();
    // Additive blending fades into fog by fading out; alpha blending takes the fog colour.
    c.rgb = uFogToBlack > 0.5 ? c.rgb * f : mix(uFogColor.rgb, c.rgb, f);
    fragColor = c;
}
)";

// Unlit without a texture (clouds, haze, markers): the colour and the fog are worked out per
// vertex, since nothing changes across a triangle but the fog, which changes slowly with distance.
// The fog's blend is linear in the fog factor, so only that factor is interpolated, not exact.
const char* const kUnlitPlainVertex = R"(
uniform vec4 _Color;
uniform vec4 _TintColor;
uniform vec4 _EmisColor;
uniform float _NoFog;
uniform vec3 uFogParams; // start, end, on
uniform vec4 uFogColor;
uniform float uFogToBlack;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = vec3(0.0, 1.0, 0.0);
    vUv = aUv;
    vec4 c = _Color * _TintColor * _EmisColor * aColor;
    float d = distance(world.xyz, uCameraPos);
    float f = uFogParams.z < 0.5 || _NoFog > 0.5
                  ? 1.0
                  : clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
    c.rgb = uFogToBlack > 0.5 ? c.rgb * f : mix(uFogColor.rgb, c.rgb, f);
    vColor = c;
    gl_Position = uViewProj * world;
}
)";

const char* const kUnlitPlainFragment = R"(
void main() {
    fragColor = vColor;
}
)";

// Particles: position is the centre, normal.x the size, uv the corner; turned to face the camera.
// A height in normal.y makes an upright streak that turns about the vertical only (rain). The
// material's tints, the fog and the widening of small dots are worked out per corner: a software
// renderer pays for every instruction of the fragment shader, and these hardly change across a
// quad. Where the particle is only a few pixels across (a far ripple, the width of a rain streak)
// the dot is spread out by its narrower side and dimmed to match, as a texture's mipmaps would: a
// thin streak shows as a faint line along its whole length, and nothing flickers or breaks up.
const char* const kParticleVertex = R"(
uniform vec4 _Color;
uniform vec4 _TintColor;
uniform vec4 _EmisColor;
uniform float _NoFog;
uniform vec3 uFogParams; // start, end, on
uniform vec4 uFogColor;
uniform float uFogToBlack;
uniform vec2 uViewport; // pixels
out vec2 vDot;
void main() {
    vec3 centre = (uModel * vec4(aPosition, 1.0)).xyz;
    vec3 right = vec3(uView[0][0], uView[1][0], uView[2][0]);
    vec3 up = vec3(uView[0][1], uView[1][1], uView[2][1]);
    vec2 corner = (aUv - 0.5) * aNormal.x;
    vec2 extent = vec2(aNormal.x);
    // How far the dot's coordinate runs across it (a streak is a drop seen moving: bright along
    // most of its length, fading only at the ends).
    vec2 reach = vec2(1.0);
    if (aNormal.y > 0.0) {
        vec3 toEye = uCameraPos - centre;
        vec3 side = cross(vec3(0.0, 1.0, 0.0), toEye);
        float len = length(side);
        right = len > 1e-4 ? side / len : right;
        up = vec3(0.0, 1.0, 0.0);
        corner.y = (aUv.y - 0.5) * aNormal.y;
        extent.y = aNormal.y;
        reach.y = 0.6;
    }
    vWorld = centre + right * corner.x + up * corner.y;
    vNormal = -vec3(uView[0][2], uView[1][2], uView[2][2]);
    vUv = aUv;
    gl_Position = uViewProj * vec4(vWorld, 1.0);
    // The particle's width and height in pixels, and the spread of the dot: one plus two pixels'
    // worth of its coordinate.
    float w = max(abs((uViewProj * vec4(centre, 1.0)).w), 1e-4);
    vec2 pixels = vec2(length((uViewProj * vec4(right * extent.x, 0.0)).xy * uViewport),
                       length((uViewProj * vec4(up * extent.y, 0.0)).xy * uViewport)) * (0.5 / w);
    vec2 spread = 1.0 + 2.0 * reach / max(pixels, vec2(1e-3));
    vDot = (aUv * 2.0 - 1.0) * reach / max(spread.x, spread.y);
    vec4 c = aColor * _Color * _TintColor * _EmisColor;
    c.a /= spread.x * spread.y;
    // Things beyond the fog that still show through it (the stars) opt out. Additive blending
    // fades into fog by fading out; alpha blending takes the fog colour.
    float d = distance(vWorld, uCameraPos);
    float fog = uFogParams.z < 0.5 || _NoFog > 0.5
                    ? 1.0
                    : clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
    c.rgb = uFogToBlack > 0.5 ? c.rgb * fog : mix(uFogColor.rgb, c.rgb, fog);
    vColor = c;
}
)";

// The soft round dot of every particle is worked out from the corner rather than read from a
// texture, which costs a software renderer several times as much. Its clear corners blend nothing
// visible and are cheaper blended than discarded.
const char* const kParticleFragment = R"(
in vec2 vDot;
void main() {
    float a = clamp(1.0 - sqrt(dot(vDot, vDot)), 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * a * a * (3.0 - 2.0 * a));
}
)";

// Lines: normal is the tangent scaled by half the width, uv.y the side.
const char* const kLineVertex = R"(
void main() {
    vec3 p = (uModel * vec4(aPosition, 1.0)).xyz;
    vec3 t = mat3(uModel) * aNormal;
    float hw = length(t);
    vec3 toEye = normalize(uCameraPos - p);
    vec3 side = cross(t, toEye);
    float len = length(side);
    side = len > 1e-6 ? side / len : vec3(0.0, 1.0, 0.0);
    vWorld = p + side * hw * (aUv.y * 2.0 - 1.0);
    vNormal = toEye;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

const char* const kTextFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
    float coverage = texture(_MainTex, vUv).r;
    vec4 c = vColor * _Color;
    fragColor = vec4(mix(uFogColor.rgb, c.rgb, FogFactor()), c.a * coverage);
}
)";

// Water: three travelling waves, worked out at the vertices of the sea's grid (heights and
// slopes), each only where the cells are fine enough to carry it: the mesh gives its cell size in
// uv.x, and its rings are finest round the eye. With WATER_DETAIL 1 the pixels add the longest wave
// where the grid is too coarse for it (a cosine costs a software renderer half what a texture
// fetch does); with 2 also ripples from a small tiling texture of slopes (its mipmaps calm them
// with the distance, so nothing sparkles). Fog, the horizon blend, the direction to the eye and the lighting
// that does not depend on the slope are worked out per vertex too: a software renderer pays for
// every instruction of every pixel, and the sea covers half the picture.
const char* const kWaterVertex = R"(
uniform float _WaveHeight;
uniform float _WaveLength;
uniform float _WaveSpeed;
uniform vec4 _Color;
uniform vec4 _HorizonColor;
uniform float _HorizonStart;
uniform float _HorizonEnd;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uFogColor;
uniform vec3 uFogParams; // start, end, on
out vec3 vToEye;
out vec3 vSlope; // the waves' slope in x and z, and in y how strongly the ripples tilt it
out vec2 vRippleUv;
out vec2 vSwell; // the longest wave's phase, and the slope of it the grid does not carry
out vec4 vTint; // what fog and horizon add (rgb) and how much of the lit water is left (a)
out float vBand;
flat out vec3 vBase;
flat out vec3 vLit;
// How much of a wave `len` long cells `cell` wide carry: one on cells a third of its length would
// swim as the grid moves with the ship.
float Carried(float len, float cell) {
    return 1.0 - smoothstep(0.25 * len, 0.4 * len, cell);
}
// `shaded` of the slope is left to the grid, the rest to the pixels (the longest wave at Medium and High).
void Wave(vec2 dir, float lengthScale, float amp, vec2 xz, float cell, float shaded, inout float h, inout vec2 slope) {
    float len = max(_WaveLength * lengthScale, 0.01);
    float k = 6.2831853 / len;
    amp *= Carried(len, cell);
    float phase = dot(dir, xz) * k + uTime * _WaveSpeed * sqrt(9.81 * k);
    h += amp * sin(phase);
    slope += dir * (amp * shaded * k * cos(phase));
}
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    float cell = aUv.x * length(uModel[0].xyz);
    float len = max(_WaveLength, 0.01);
    float h = 0.0;
    vec2 slope = vec2(0.0);
    // The longest wave's slope shades smoothly from the grid only on cells under a tenth of it.
    float shaded = 1.0 - smoothstep(0.1 * len, 0.2 * len, cell);
#if WATER_DETAIL == 0
    shaded = 1.0;
#endif
    Wave(vec2(0.8, 0.6), 1.0, _WaveHeight, world.xz, cell, shaded, h, slope);
    Wave(vec2(-0.53, 0.85), 0.53, _WaveHeight * 0.5, world.xz, cell, 1.0, h, slope);
    Wave(vec2(0.96, -0.28), 0.29, _WaveHeight * 0.25, world.xz, cell, 1.0, h, slope);
    world.y += h;
    vec3 eye = uCameraPos - world.xyz;
    float eyeDistance = length(eye);
    vToEye = eye / max(eyeDistance, 0.001);
    // Ripples as steep as the waves, fading far out where the mipmaps have evened them anyway.
    float dist = length(eye.xz);
    float ripples = 14.0 * _WaveHeight / len * (1.0 - smoothstep(250.0, 900.0, dist));
    vSlope = vec3(slope.x, ripples, slope.y);
    vRippleUv = world.xz / (1.6 * len) + vec2(0.6, 0.8) * (uTime * _WaveSpeed * 1.2 / (1.6 * len));
    // The phase is linear in the position, so it interpolates exactly; the swell calms down where
    // it would be finer than a pixel.
    float k = 6.2831853 / len;
    vSwell = vec2(dot(vec2(0.8, 0.6), world.xz) * k + uTime * _WaveSpeed * sqrt(9.81 * k),
                  _WaveHeight * k * (1.0 - shaded * Carried(len, cell)) * (1.0 - smoothstep(40.0, 280.0, dist)));
    // The glitter path's banding by the longest wave, even where the grid cannot carry that.
    float band = sin(dot(vec2(0.8, 0.6), world.xz) * k + uTime * _WaveSpeed);
    vBand = 0.55 + 0.45 * band * Carried(len, cell);
    // Far water takes the horizon colour itself, so the sea meets the sky without a seam.
    float far = smoothstep(_HorizonStart, _HorizonEnd, dist);
    float fog = uFogParams.z < 0.5
                    ? 1.0
                    : clamp((uFogParams.y - eyeDistance) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
    vTint = vec4(_HorizonColor.rgb * (far * fog) + uFogColor.rgb * (1.0 - fog), (1.0 - far) * fog);
    vBase = _Color.rgb * (uAmbient + uLightColor * 0.35);
    vLit = _Color.rgb * uLightColor * 0.65;
    gl_Position = uViewProj * world;
}
)";

// The sun's highlight about dot(n, half)^120, as (1 - 30 (1 - d))^4: no pow. Without ripples (Low)
// the surface is lit by the grid's waves only, and the sun's glitter path is drawn from how steep
// the ripples would have to be to show the sun (about 0.14 either way), banded by the longest wave.
const char* const kWaterFragment = R"(
in vec3 vToEye;
in vec3 vSlope;
in vec2 vRippleUv;
in vec2 vSwell;
in vec4 vTint;
in float vBand;
flat in vec3 vBase;
flat in vec3 vLit;
out vec4 fragColor;
uniform sampler2D uRipples;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec4 _HorizonColor;
uniform vec4 _SkyColor;
uniform float _Glossiness;
void main() {
    vec2 slope = vSlope.xz;
#if WATER_DETAIL > 0
    slope += vec2(0.8, 0.6) * (vSwell.y * cos(vSwell.x));
#endif
#if WATER_DETAIL > 1
    slope += (texture(uRipples, vRippleUv).xy * 2.0 - 1.0) * vSlope.y;
#endif
    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
    float glance = 1.0 - clamp(dot(n, vToEye), 0.0, 1.0);
    glance *= glance;
    float fresnel = glance * glance;
    vec3 body = vBase + vLit * max(dot(n, -uLightDir), 0.0);
    // The sea mirrors the sky overhead when seen from above and the horizon at a glance; a
    // mirrored colour is not lit again.
    vec3 water = mix(body, mix(_SkyColor.rgb, _HorizonColor.rgb, fresnel), 0.15 + 0.6 * fresnel);
    vec3 hv = normalize(vToEye - uLightDir);
#if WATER_DETAIL > 0
    float toSun = max(30.0 * dot(n, hv) - 29.0, 0.0);
    toSun *= toSun;
    float specular = toSun * toSun * _Glossiness * 2.0;
#else
    float up = max(hv.y, 0.05);
    float specular = exp2(36.0 - 36.0 / (up * up)) * vBand * _Glossiness * 2.5;
#endif
    fragColor = vec4((water + uLightColor * specular) * vTint.a + vTint.rgb, 1.0);
}
)";

// Sky: a dome round the eye at infinity, on the far plane so it shows only where nothing else is.
// The gradient, the haze and the overcast change slowly across the sky and are worked out for each
// of the dome's vertices (its rings crowd round the horizon, where they change fastest), so a sky
// pixel costs only its interpolated colour. The sun is drawn over it by kSunVertex.
const char* const kSkyVertex = R"(
in vec3 aPosition; // a unit direction
uniform mat4 uViewProj;
uniform float _SkyExponent;
uniform vec4 _SkyTopColor;
uniform vec4 _SkyMidColor;
uniform vec4 _SkyEquatorColor;
uniform vec4 _GroundColor;
uniform vec4 _HazeColor;
uniform float _StormBlend;
out vec3 vSky;
void main() {
    vec3 dir = aPosition;
    vec3 sky;
    if (dir.y >= 0.0) {
        float h = 1.0 - pow(1.0 - dir.y, max(_SkyExponent, 0.01));
        sky = h < 0.5 ? mix(_SkyEquatorColor.rgb, _SkyMidColor.rgb, h * 2.0)
                      : mix(_SkyMidColor.rgb, _SkyTopColor.rgb, h * 2.0 - 1.0);
    } else {
        sky = mix(_SkyEquatorColor.rgb, _GroundColor.rgb, smoothstep(0.0, 0.08, -dir.y));
    }
    // Haze toward the horizon (alpha says how much), and an overcast dome in rain.
    float haze = (1.0 - smoothstep(0.0, 0.2, abs(dir.y))) * _HazeColor.a;
    vSky = mix(sky, _HazeColor.rgb, max(haze, _StormBlend * 0.9));
    // A direction (w = 0) moves with the view's turn only; z just short of w puts it on the far
    // plane without the clipper shaving it off there.
    vec4 clip = uViewProj * vec4(dir, 0.0);
    gl_Position = vec4(clip.xy, clip.w * 0.999999, clip.w);
}
)";

// Also the sun disc's: both carry their colour in vSky.
const char* const kSkyFragment = R"(
in vec3 vSky;
out vec4 fragColor;
void main() {
    fragColor = vec4(vSky, 1.0);
}
)";

// The sun's disk and glow, added over the sky by a disc of rings round the sun: the centre
// (aPosition.z -2), the disk's inner edge (-1), its outer edge (0) and rings further out by
// aPosition.z radians; x and y are the bearing round the sun. The glow falls off smoothly enough
// to be worked out at the rings, and reaches zero at the outermost (kSunReach past the edge).
// d^48 as exp2(69.25 (d - 1)), the same near the sun where the glow shows.
const char* const kSunVertex = R"(
in vec3 aPosition;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform float _SunSize;
uniform vec4 _SunTint;
uniform float _StormBlend;
out vec3 vSky;
const float kSunReach = 0.375;
float Glow(float d) { return exp2(69.25 * (d - 1.0)); }
void main() {
    vec3 sun = -normalize(uLightDir);
    vec3 side = normalize(cross(sun, abs(sun.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));
    vec3 other = cross(sun, side);
    float size = max(_SunSize, 0.0001);
    float inner = acos(1.0 - size * 0.02), outer = acos(1.0 - size * 0.03);
    float ring = aPosition.z;
    float angle = ring >= 0.0 ? outer + ring : ring > -1.5 ? inner : 0.0;
    vec3 dir = sun * cos(angle) + (side * aPosition.x + other * aPosition.y) * sin(angle);
    float d = cos(angle);
    float disk = 1.0 - smoothstep(size * 0.02, size * 0.03, 1.0 - d);
    float glow = max(Glow(d) - Glow(cos(outer + kSunReach)), 0.0) * 0.35 * clamp(size * 25.0, 0.0, 1.0);
    vSky = _SunTint.rgb * (disk + glow) * (1.0 - _StormBlend);
    vec4 clip = uViewProj * vec4(dir, 0.0);
    gl_Position = vec4(clip.xy, clip.w * 0.999999, clip.w);
}
)";

const char* const kErrorFragment = R"(
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

std::string Join(const char* a, const char* b) {
    return std::string(a) + b;
}

} // namespace

const char* GlVertexSource(ShaderProgram program) {
    static const std::string standard = Join(kVertexCommon, kStandardVertex);
    static const std::string particle = Join(kVertexCommon, kParticleVertex);
    static const std::string line = Join(kVertexCommon, kLineVertex);
    switch (program) {
    case ShaderProgram::Particle:
        return particle.c_str();
    case ShaderProgram::Line:
        return line.c_str();
    case ShaderProgram::Water:
        return GlWaterVertexSource(QualitySettings::kWaterDetailCount - 1);
    case ShaderProgram::Sky:
        return kSkyVertex;
    default:
        return standard.c_str();
    }
}

const char* GlFragmentSource(ShaderProgram program) {
    static const std::string lit = Join(kFragmentCommon, kLitFragment);
    static const std::string unlit = Join(kFragmentCommon, kUnlitFragment);
    static const std::string particle = Join(kFragmentCommon, kParticleFragment);
    static const std::string text = Join(kFragmentCommon, kTextFragment);
    static const std::string error = Join(kFragmentCommon, kErrorFragment);
    switch (program) {
    case ShaderProgram::Lit:
        return lit.c_str();
    case ShaderProgram::Unlit:
    case ShaderProgram::Line:
        return unlit.c_str();
    case ShaderProgram::Particle:
        return particle.c_str();
    case ShaderProgram::Text:
        return text.c_str();
    case ShaderProgram::Water:
        return GlWaterFragmentSource(QualitySettings::kWaterDetailCount - 1);
    case ShaderProgram::Sky:
        return kSkyFragment;
    default:
        return error.c_str();
    }
}

const char* GlUnlitPlainVertexSource() {
    static const std::string source = Join(kVertexCommon, kUnlitPlainVertex);
    return source.c_str();
}

const char* GlUnlitPlainFragmentSource() {
    static const std::string source = Join(kFragmentCommon, kUnlitPlainFragment);
    return source.c_str();
}

const char* const kSunVertexSource = kSunVertex;
const char* const kSunFragmentSource = kSkyFragment;

// The reduced scene over the whole window: a rectangle of two triangles, with a fragment shader
// that only samples, the form llvmpipe draws on its fast path for rectangles.
const char* const kUpscaleVertexSource = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUpscaleFragmentSource = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uScene;
void main() {
    fragColor = texture(uScene, vUv);
}
)";

const char* GlWaterVertexSource(int detail) {
    static const std::string sources[QualitySettings::kWaterDetailCount] = {
        std::string("#define WATER_DETAIL 0\n") + kVertexCommon + kWaterVertex,
        std::string("#define WATER_DETAIL 1\n") + kVertexCommon + kWaterVertex,
        std::string("#define WATER_DETAIL 2\n") + kVertexCommon + kWaterVertex,
    };
    return sources[std::clamp(detail, 0, QualitySettings::kWaterDetailCount - 1)].c_str();
}

const char* GlWaterFragmentSource(int detail) {
    static const std::string sources[QualitySettings::kWaterDetailCount] = {
        std::string("#define WATER_DETAIL 0\n") + kWaterFragment,
        std::string("#define WATER_DETAIL 1\n") + kWaterFragment,
        std::string("#define WATER_DETAIL 2\n") + kWaterFragment,
    };
    return sources[std::clamp(detail, 0, QualitySettings::kWaterDetailCount - 1)].c_str();
}

const char* const kOverlayVertexSource = R"(
in vec2 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One fragment program per kind of UI draw, so that each pixel runs only what its draw needs: the
// software renderer pays for every texture fetch and every branch side.
const char* const kOverlayFragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Glyph atlases hold coverage in red, tinted by the vertex colour.
const char* const kOverlayGlyphFragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
}
)";

// A kept UI layer put back pixel for pixel; it holds premultiplied colour.
const char* const kOverlayLayerFragmentSource = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    fragColor = texture(uTexture, vUv);
}
)";

const char* const kOverlayPlainFragmentSource = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

} // namespace portolan
