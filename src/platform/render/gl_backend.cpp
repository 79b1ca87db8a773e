// OpenGL 3.3 core backend. The scene goes into its own target with a depth buffer (smaller than the
// window when the render scale is below 1) and is laid over the window's back buffer by one
// rectangle; the UI is drawn over that. The window itself has no depth buffer: Mesa's software
// renderer then draws the rectangle and most UI draws on its quick path for plain textured
// rectangles, where a 1:1 copy is a row copy and a stretch a few operations a pixel. Screenshots
// read the back buffer before it is shown. Meshes and textures are uploaded on first use and again
// when their version changes; per-frame work reuses its buffers.
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/draw_list_2d.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/overlay_layers.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_backend.h"
#include "platform/render/texture.h"

namespace portolan {
namespace {

// Attribute slots used twice: Link ties the shaders' input names to them, and the vertex arrays
// describe their data under the same numbers. The two must agree or a shader reads the wrong
// field.
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kColor = 3;
// Position 3, normal 3, uv 2 and colour 4, interleaved by Upload: 48 bytes a vertex.
constexpr int kFloatsPerVertex = 12;
// Material textures take the units from 0 up; the sea's ripples stay bound on this one.
constexpr int kRippleUnit = 7;

// A mesh's GL objects, held in a slot of meshes_. Mesh::gpuHandle is the slot number plus one, so
// slot 4 is handle 5 and 0 can mean not uploaded. The byte counts are the sizes the buffers were
// allocated with, which may be more than the mesh fills; an indexBytes of 0 makes Draw skip the
// mesh.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    size_t vertexBytes = 0, indexBytes = 0;
    bool live = false;
    Mesh* owner = nullptr; // cleared when the mesh dies
};

// A linked shader and its uniform locations. An id of 0 means it did not build. A location of -1
// means the linked program has no such uniform, which SetFrameUniforms and Draw test before they
// set one.
struct Program {
    GLuint id = 0;
    GLint model = -1, normalMatrix = -1, viewProj = -1, view = -1, cameraPos = -1, time = -1;
    GLint lightDir = -1, lightColor = -1, ambient = -1, fogColor = -1, fogParams = -1, fogToBlack = -1;
    GLint viewport = -1;
    // A uniform fed from a material. Its GL type decides in ApplyMaterial how the value is read
    // and what stands in when the material has none; unit is the texture unit of a sampler and -1
    // for other types.
    struct MaterialUniform {
        int propertyId;
        GLint location;
        GLenum type;
        int unit;
    };
    std::vector<MaterialUniform> materialUniforms;
    // The cameraSerial_ for which the camera and light uniforms were last sent; UseProgram sends
    // them again when the two differ.
    uint64_t frameUniformsSerial = 0;
    // Per-draw uniforms already set in this frame, so that a repeat is not sent again.
    const Matrix4x4* modelSet = nullptr;
    // Draw sends 0 or 1, so -1 matches neither and makes the next draw send its value.
    float fogToBlackSet = -1;
};

class GlRenderBackend;
// The release hooks pass a handle and nothing else, so they find the live backend through this
// pointer. While it is null a release is ignored.
GlRenderBackend* g_backend = nullptr;
void QueueMeshRelease(uint32_t handle);
void QueueTextureRelease(uint32_t handle);

// Returns 0 after logging the driver's message, with `what` naming the shader in it. GL copies the
// source, so the string need not outlive the call.
GLuint Compile(GLenum type, const std::string& source, const char* what) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("Shader ") + what + " did not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Storage for the bound texture as a target drawn into and then laid over the window: eight bits
// a channel in blue-first order like the window's, which Mesa's software renderer reads on its
// quick path for plain textured rectangles. An unsized format lets the driver keep that order;
// OpenGL ES has no blue-first upload.
void AllocateDrawTarget(int width, int height) {
    if (epoxy_is_desktop_gl())
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

// The version line for the current context: desktop GLSL 3.30 or GLSL ES 3.00.
const char* g_glslHeader = kGlslHeader;

// Puts the version line and the shared prologue before each shader body, since GLSL wants the
// version first. Returns 0 if a shader does not compile or the two do not link, with nothing left
// allocated; the caller owns the program otherwise.
GLuint Link(const char* vs, const char* fs, const char* what) {
    GLuint v = Compile(GL_VERTEX_SHADER, std::string(g_glslHeader) + kGlslPrologue + vs, what);
    GLuint f = Compile(GL_FRAGMENT_SHADER, std::string(g_glslHeader) + kGlslPrologue + fs, what);
    if (!v || !f) {
        // One of the two may have compiled and still needs deleting.
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    // Locations bound here take effect at linking, so this must come before glLinkProgram.
    glBindAttribLocation(p, kPosition, "aPosition");
    glBindAttribLocation(p, kNormal, "aNormal");
    glBindAttribLocation(p, kUv, "aUv");
    glBindAttribLocation(p, kColor, "aColor");
    glLinkProgram(p);
    // An attached shader is only marked for deletion here and goes when its program does.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("Shader ") + what + " did not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The dome's lowest ring, in degrees. Below it the sky's colour is the same in every direction
// (the ground colour under the overcast, with no haze: it ends 11.5 degrees down).
constexpr float kSkyLowestRing = -12;

// The colour BeginCamera clears to under the sky dome. The storm blend moves the ground colour up
// to nine tenths of the way to the haze: at a blend of 0.5, t is 0.45, so a ground red of 0.2 and
// a haze red of 0.6 give 0.38. Alpha is fixed at 1.
Color SkyUnderfootColor(const Material& sky) {
    static const int ground = Shader::PropertyToID("_GroundColor"), haze = Shader::PropertyToID("_HazeColor"),
                     storm = Shader::PropertyToID("_StormBlend");
    const Color g = sky.GetColor(ground), h = sky.GetColor(haze);
    const float t = std::max(sky.GetFloat(storm) * 0.9f, 0.0f);
    return Color(g.r + (h.r - g.r) * t, g.g + (h.g - g.g) * t, g.b + (h.b - g.b) * t, 1);
}

// False both when the material has no _MainTex value and when that value holds no texture. Draw
// uses the answer to pick the cheaper program that samples nothing.
bool HasMainTexture(const Material& m) {
    static const int mainTex = Shader::PropertyToID("_MainTex");
    for (const Material::Value& v : m.values())
        if (v.id == mainTex) return v.texture != nullptr;
    return false;
}

// BeginFrame frees what died and clears the scene target; BeginCamera, DrawSky and Draw fill it;
// the first DrawOverlay, or else EndFrame, lays it over the window through ResolveScene. The class
// remembers the program, vertex array, material, blend, depth write and culling last set and skips
// repeats. Code in it that changes one of these in GL directly must also correct or reset the
// remembered value, or a later draw wrongly takes its state to be in place.
class GlRenderBackend final : public RenderBackend {
public:
    // Needs a current GL context. After false the object is fit only to be destroyed.
    bool Initialise();
    ~GlRenderBackend() override;

    void BeginFrame(int width, int height) override;
    void BeginCamera(const CameraView& camera, const FrameLighting& lighting) override;
    void DrawSky(const Material& sky) override;
    void Draw(const DrawItem& item) override;
    void DrawOverlay(const DrawList2D& list, int width, int height) override;
    void EndFrame() override;
    void Finish() override { glFinish(); }
    bool ReadLastFrame(std::vector<uint8_t>& rgba, int& width, int& height) override;
    BackendCounts counts() const override { return counts_; }
    void SetSceneScale(float scale) override { sceneScale_ = scale; }
    bool KeepScene() override;
    bool DrawKeptScene() override;

private:
    void ResizeSceneTarget(int width, int height);
    void ResolveScene() override;
    void SetupProgram(Program& p, ShaderProgram kind, const char* fragmentSource = nullptr,
                      const char* vertexSource = nullptr);
    void BuildSkyDome();
    void BuildSunDisc();
    void BuildRipples();
    GpuMesh* Upload(const Mesh& mesh);
    GLuint Upload(Texture& texture);
    void UseProgram(Program& p);
    void SetFrameUniforms(Program& p);
    void ApplyMaterial(Program& p, const Material& m);
    void SetBlend(BlendMode mode);
    void SetDepthWrite(bool on);
    void SetCull(bool on);
    void BindVertexArray(GLuint vao);
    void ReleaseDead();
    void DrawOverlayLayered(const DrawList2D& list, int width, int height);
    void DrawOverlayCommand(const DrawList2D& list, const DrawCommand2D& cmd, const OverlayLayers::Rect* within);
    bool EnsureOverlayLayer(int layer, int width, int height);
    void UploadOverlayGeometry(const std::vector<DrawVertex2D>& vertices, const std::vector<uint32_t>& indices);

public:
    // A dying mesh or texture: its GL objects go at the next frame, on the GL thread.
    void MeshDied(uint32_t handle) {
        // A handle of 0 wraps round to the largest value and fails the test. The owner is cleared
        // at once, as the destructor would otherwise write into a dead mesh.
        if (handle - 1 < meshes_.size()) meshes_[handle - 1].owner = nullptr;
        deadMeshes_.push_back(handle);
    }
    void TextureDied(uint32_t handle) {
        // Dropped from the list at once for the same reason; only the GL name waits for
        // ReleaseDead.
        std::erase_if(textures_, [&](const auto& t) { return t.first == handle; });
        deadTextures_.push_back(handle);
    }

private:
    std::vector<uint32_t> deadMeshes_, deadTextures_;
    // Live uploaded textures, so a later context does not mistake their handles for its own.
    std::vector<std::pair<GLuint, Texture*>> textures_;
    std::array<Program, size_t(ShaderProgram::Count)> programs_{};
    // The UI's programs by kind of draw: plain colour, picture, glyph coverage, a kept layer.
    enum OverlayKind { kOverlayPlain, kOverlayImage, kOverlayGlyph, kOverlayLayer, kOverlayKinds };
    std::array<Program, kOverlayKinds> overlay_{};
    int overlayKind_ = kOverlayPlain;
    // The first overlay of each frame goes through kept layers at frame size (premultiplied RGBA).
    OverlayLayers overlayLayers_;
    // The first turns false for good when a layer's framebuffer cannot be made. The second is set
    // by the first overlay of a frame, so that further overlays in it are drawn straight and leave
    // the layers' contents alone.
    bool overlayLayersOn_ = true, overlayLayered_ = false;
    std::array<GLuint, OverlayLayers::kMaxLayers> layerFbo_{}, layerColor_{};
    // One size for the layers in use; EnsureOverlayLayer drops them together when it changes.
    int layerWidth_ = 0, layerHeight_ = 0;
    std::vector<DrawVertex2D> layerVertices_;
    std::vector<uint32_t> layerIndices_;
    std::vector<uint8_t> layerReadback_;
    // Unlit materials without a texture.
    Program unlitPlain_;
    // The sea by water detail; programs_[Water] is unused.
    std::array<Program, QualitySettings::kWaterDetailCount> water_{};
    // Indexed by handle - 1. The vector can move when it grows, so a GpuMesh pointer from Upload
    // holds only until another mesh is uploaded.
    std::vector<GpuMesh> meshes_;
    // Emptied slots, taken again before meshes_ grows, so that the handles of living meshes never
    // shift.
    std::vector<uint32_t> freeMeshSlots_;
    // Scratch space where Upload interleaves a mesh's vertices, kept to save an allocation on each
    // upload.
    std::vector<float> staging_;
    // The target the cameras draw into, the window's size times the scene scale.
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    // Whether the target has the frame's own size, which decides between nearest and linear
    // sampling.
    bool sceneCopy_ = false;
    // The last scene picture at frame size, shown under fresh overlays while the scene is held.
    GLuint keptFbo_ = 0, keptColor_ = 0;
    int keptWidth_ = 0, keptHeight_ = 0;
    float sceneScale_ = 1.0f;
    // True from BeginFrame until the scene has reached the window. It makes ResolveScene act once
    // a frame and tells BeginCamera whether to scale its viewport.
    bool sceneOpen_ = false;
    int frameWidth_ = 1, frameHeight_ = 1;
    // The sky dome: unit directions in rings of equal height, down to kSkyLowestRing.
    GLuint skyVao_ = 0, skyVbo_ = 0, skyIbo_ = 0;
    // The sun's disc of rings, drawn over the dome; its program is fed the sky's material.
    Program sun_;
    GLuint sunVao_ = 0, sunVbo_ = 0, sunIbo_ = 0;
    GLsizei sunIndexCount_ = 0;
    // The sea's tiling ripple slopes, on a texture unit of their own that no material uses.
    GLuint ripples_ = 0;
    // The stretch of a reduced scene over the window: one triangle, no vertex data.
    GLuint upscale_ = 0, emptyVao_ = 0;
    GLsizei skyIndexCount_ = 0;
    GLuint overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
    size_t overlayVboBytes_ = 0, overlayIboBytes_ = 0;
    std::shared_ptr<Texture> white_, missing_;
    std::vector<Texture*> warnedTextures_;

    CameraView camera_;
    FrameLighting lighting_;
    int viewport_[2] = {1, 1}; // the camera's in pixels of the target drawn into
    // Goes up with each BeginCamera. It starts equal to the programs' serials, so a camera must
    // begin before the first draw for its uniforms to be sent.
    uint64_t cameraSerial_ = 0;
    GLuint currentProgram_ = 0;
    GLuint currentVao_ = 0;
    // The material whose values and textures the current program and texture units hold.
    const Material* currentMaterial_ = nullptr;
    BackendCounts counts_;
    // The modes last set, as integers; -1 means unknown and makes the next setter call GL.
    int blend_ = -1, depthWrite_ = -1, cull_ = -1;
    // True only between EndFrame and the next BeginFrame, when the window holds a finished picture
    // that ReadLastFrame may read.
    bool hasFrame_ = false;
};

bool GlRenderBackend::Initialise() {
    // Must come before the first Link, which puts this line at the head of each shader.
    g_glslHeader = epoxy_is_desktop_gl() ? kGlslHeader : kGlslEsHeader;
    // A program that does not build keeps an id of 0 and does not stop the start; Draw replaces it
    // with the error program, checked below. Water is built separately, once for each detail
    // level.
    for (int i = 0; i < int(ShaderProgram::Count); ++i)
        if (ShaderProgram(i) != ShaderProgram::Water) SetupProgram(programs_[size_t(i)], ShaderProgram(i));
    BuildRipples();
    for (int detail = 0; detail < QualitySettings::kWaterDetailCount; ++detail) {
        Program& water = water_[size_t(detail)];
        SetupProgram(water, ShaderProgram::Water, GlWaterFragmentSource(detail), GlWaterVertexSource(detail));
        if (!water.id) continue;
        glUseProgram(water.id);
        // The name has no leading underscore, so SetupProgram did not take it for a material
        // texture. A sampler's unit is stored in the program, so setting it once is enough.
        glUniform1i(glGetUniformLocation(water.id, "uRipples"), kRippleUnit);
        glUseProgram(0);
    }
    // Draw falls back to this program and has nothing behind it, so its absence ends the start.
    if (!programs_[size_t(ShaderProgram::Error)].id) {
        Log::Error("The renderer's fallback shader does not compile; OpenGL cannot be used");
        return false;
    }
    const char* const overlaySources[kOverlayKinds] = {kOverlayPlainFragmentSource, kOverlayFragmentSource,
                                                       kOverlayGlyphFragmentSource, kOverlayLayerFragmentSource};
    for (int kind = 0; kind < kOverlayKinds; ++kind) {
        Program& p = overlay_[size_t(kind)];
        p.id = Link(kOverlayVertexSource, overlaySources[kind], "overlay");
        // The overlay programs have no substitute, so one that fails ends the start too.
        if (!p.id) return false;
        // The overlay programs' one uniform of their own reuses this slot.
        p.view = glGetUniformLocation(p.id, "uScreen");
    }

    BuildSkyDome();
    SetupProgram(sun_, ShaderProgram::Sky, kSunFragmentSource, kSunVertexSource);
    SetupProgram(unlitPlain_, ShaderProgram::Unlit, GlUnlitPlainFragmentSource(), GlUnlitPlainVertexSource());
    BuildSunDisc();
    // The core profile refuses to draw without a vertex array bound, even when the shader reads no
    // vertex data; this empty one serves ResolveScene.
    glGenVertexArrays(1, &emptyVao_);
    upscale_ = Link(kUpscaleVertexSource, kUpscaleFragmentSource, "upscale");
    if (!upscale_) return false;
    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glGenBuffers(1, &overlayIbo_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    // The attribute pointers below and the buffer uploads take the vertices as tightly packed
    // floats; an added or padded field in DrawVertex2D stops the build here.
    static_assert(sizeof(DrawVertex2D) == 8 * sizeof(float), "DrawVertex2D layout");
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex2D),
                          reinterpret_cast<void*>(offsetof(DrawVertex2D, position)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex2D),
                          reinterpret_cast<void*>(offsetof(DrawVertex2D, uv)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(DrawVertex2D),
                          reinterpret_cast<void*>(offsetof(DrawVertex2D, color)));
    glBindVertexArray(0);

    // PORTOLAN_UI_LAYERS=0 draws the UI straight each frame (to compare the two).
    if (const char* layers = std::getenv("PORTOLAN_UI_LAYERS"); layers && std::string(layers) == "0")
        overlayLayersOn_ = false;

    white_ = Texture::SolidColor(Color::White());
    missing_ = Texture::Missing();

    // Set only once nothing below can fail. From here on, dying meshes and textures report to this
    // object.
    g_backend = this;
    SetMeshReleaseHook(QueueMeshRelease);
    Texture::SetReleaseHook(QueueTextureRelease);
    glFrontFace(GL_CW); // left-handed meshes: clockwise seen from the front
    glCullFace(GL_BACK);
    return true;
}

// Also runs after a failed Initialise, when many names are still 0; GL ignores zero names when
// deleting. The context must still be current.
GlRenderBackend::~GlRenderBackend() {
    // Detached first: white_ and missing_ are let go after this body has run, and their release
    // must not reach a backend that is half destroyed.
    g_backend = nullptr;
    SetMeshReleaseHook(nullptr);
    Texture::SetReleaseHook(nullptr);
    // Meshes and textures that outlive this context upload again into the next one.
    for (auto& m : meshes_)
        if (m.live) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
            // With the handle back at 0, a later Upload makes new objects instead of trusting a
            // slot number of this context.
            if (m.owner) m.owner->gpuHandle = m.owner->gpuVersion = 0;
        }
    // textures_ holds only living textures, as TextureDied removes the others, so writing to them
    // here is sound.
    for (auto& [name, texture] : textures_) {
        glDeleteTextures(1, &name);
        texture->gpuHandle = 0;
        texture->gpuVersion = 0;
    }
    for (auto& p : programs_)
        if (p.id) glDeleteProgram(p.id);
    for (auto& p : overlay_)
        if (p.id) glDeleteProgram(p.id);
    for (int layer = 0; layer < OverlayLayers::kMaxLayers; ++layer)
        if (layerFbo_[size_t(layer)]) {
            glDeleteFramebuffers(1, &layerFbo_[size_t(layer)]);
            glDeleteTextures(1, &layerColor_[size_t(layer)]);
        }
    for (auto& p : water_)
        if (p.id) glDeleteProgram(p.id);
    if (sceneFbo_) {
        glDeleteFramebuffers(1, &sceneFbo_);
        glDeleteTextures(1, &sceneColor_);
        glDeleteRenderbuffers(1, &sceneDepth_);
    }
    if (keptFbo_) {
        glDeleteFramebuffers(1, &keptFbo_);
        glDeleteRenderbuffers(1, &keptColor_);
    }
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteTextures(1, &ripples_);
    glDeleteVertexArrays(1, &emptyVao_);
    if (upscale_) glDeleteProgram(upscale_);
    glDeleteBuffers(1, &skyVbo_);
    glDeleteBuffers(1, &skyIbo_);
    if (sun_.id) glDeleteProgram(sun_.id);
    if (unlitPlain_.id) glDeleteProgram(unlitPlain_.id);
    glDeleteVertexArrays(1, &sunVao_);
    glDeleteBuffers(1, &sunVbo_);
    glDeleteBuffers(1, &sunIbo_);
    glDeleteVertexArrays(1, &overlayVao_);
    glDeleteBuffers(1, &overlayVbo_);
    glDeleteBuffers(1, &overlayIbo_);
}

// A static mesh of positions only (three floats a vertex), indexed; returns its index count.
GLsizei UploadPositionMesh(const std::vector<float>& vertices, const std::vector<uint32_t>& indices, GLuint& vao,
                           GLuint& vbo, GLuint& ibo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    // The vertex array records both the attribute layout and the index buffer, so it must be bound
    // before the index buffer is, and unbound before anything else binds one. Drawing then needs
    // the vertex array alone.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return GLsizei(indices.size());
}

// Places 18 rings of 48 directions, 864 vertices in all, each of length 1 with y up, and joins
// neighbouring rings with triangles.
void GlRenderBackend::BuildSkyDome() {
    // Heights in degrees: close together round the horizon, where haze and ground colour change
    // within a few degrees; wide apart overhead. Below the lowest ring the sky is one colour, which
    // the camera clears to, so the dome's underside costs no pixels.
    static const float kRings[] = {kSkyLowestRing, -6, -3, -1.5f, 0,  1.5f, 3,  5,  7.5f,
                                   10.5f,          14, 19, 25,    33, 43,   55, 70, 90};
    constexpr int kSegments = 48;
    constexpr int kRingCount = int(sizeof kRings / sizeof kRings[0]);
    std::vector<float> vertices;
    vertices.reserve(size_t(kRingCount * kSegments * 3));
    for (float ring : kRings) {
        const float elevation = ring * 3.14159265f / 180.0f;
        for (int i = 0; i < kSegments; ++i) {
            const float azimuth = float(i) * 6.2831853f / float(kSegments);
            vertices.push_back(std::cos(elevation) * std::cos(azimuth));
            vertices.push_back(std::sin(elevation));
            vertices.push_back(std::cos(elevation) * std::sin(azimuth));
        }
    }
    std::vector<uint32_t> indices;
    // Two triangles join each segment to the ring above. The remainder closes the ring: for r = 0
    // and i = 47, a is 47 and b is 0, with c = 95 and d = 48 above them. The top ring, at 90
    // degrees, shrinks to a point, so half of the last band's triangles have no area.
    for (int r = 0; r + 1 < kRingCount; ++r)
        for (int i = 0; i < kSegments; ++i) {
            const uint32_t a = uint32_t(r * kSegments + i), b = uint32_t(r * kSegments + (i + 1) % kSegments);
            const uint32_t c = a + kSegments, d = b + kSegments;
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    skyIndexCount_ = UploadPositionMesh(vertices, indices, skyVao_, skyVbo_, skyIbo_);
}

// The vertices are not points in space: each holds the cosine and sine of its bearing round the
// sun and then its ring's entry in kRings. The centre is a single vertex and the other 12 rings
// have 40 each, 481 in all.
void GlRenderBackend::BuildSunDisc() {
    // The centre, the disk's two edges, then rings at these angles (radians) past its edge: close
    // where the glow curves most, the last where it has faded out.
    static const float kRings[] = {-2, -1, 0, 0.02f, 0.045f, 0.07f, 0.1f, 0.135f, 0.175f, 0.22f, 0.27f, 0.32f, 0.375f};
    constexpr int kSegments = 40;
    constexpr int kRingCount = int(sizeof kRings / sizeof kRings[0]);
    std::vector<float> vertices;
    for (int r = 0; r < kRingCount; ++r)
        for (int i = 0; i < (r == 0 ? 1 : kSegments); ++i) {
            const float bearing = float(i) * 6.2831853f / float(kSegments);
            vertices.insert(vertices.end(), {std::cos(bearing), std::sin(bearing), kRings[r]});
        }
    std::vector<uint32_t> indices;
    // A fan from vertex 0, the centre, to the first full ring, whose vertices start at 1.
    for (int i = 0; i < kSegments; ++i)
        indices.insert(indices.end(), {0u, uint32_t(1 + i), uint32_t(1 + (i + 1) % kSegments)});
    // Starts at ring 1, as the centre has no neighbours to make a band with. Ring r begins at 1 +
    // (r - 1) × 40, so ring 2 begins at vertex 41.
    for (int r = 1; r + 1 < kRingCount; ++r)
        for (int i = 0; i < kSegments; ++i) {
            const uint32_t a = uint32_t(1 + (r - 1) * kSegments + i),
                           b = uint32_t(1 + (r - 1) * kSegments + (i + 1) % kSegments);
            const uint32_t c = a + kSegments, d = b + kSegments;
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    sunIndexCount_ = UploadPositionMesh(vertices, indices, sunVao_, sunVbo_, sunIbo_);
}

// Adds up the slopes of 24 cosine waves at each of 128 × 128 points, notes the largest, then
// scales the sums into bytes and uploads them with mipmaps. Each number is fixed, so the tile
// comes out the same at every start.
void GlRenderBackend::BuildRipples() {
    // Slopes (x in red, z in green, 0.5 level) of a few dozen small waves whose crests all fit the
    // tile a whole number of times, so that it tiles without a seam; shorter ones are gentler.
    constexpr int kSize = 128, kWaves = 24;
    struct Ripple {
        float kx, kz, slope, phase;
    };
    std::array<Ripple, kWaves> waves{};
    for (int i = 0; i < kWaves; ++i) {
        const float turn = float(i) * 2.3999632f + 0.4f; // golden angle: directions spread evenly
        // Between 7 and 28 crests a tile. As 7 and 24 share no factor, i × 7 modulo 24 gives each
        // of the 24 steps once, and waves next to each other in direction differ in length.
        const float cycles = 7.0f + 21.0f * float((i * 7) % kWaves) / float(kWaves - 1);
        // Rounding to whole crests along both axes is what makes opposite edges meet. For i = 0, 7
        // cycles at 0.4 radians are 6.45 and 2.73, so 6 and 3; k is then 6.71 and the slope 0.39.
        const float m = std::round(cycles * std::cos(turn)), n = std::round(cycles * std::sin(turn));
        const float k = std::max(std::sqrt(m * m + n * n), 1.0f);
        waves[size_t(i)] = {m, n, 1.0f / std::sqrt(k), float(i) * 1.7f};
    }
    std::vector<float> slopes(size_t(kSize * kSize * 2));
    float largest = 1e-6f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float sx = 0, sz = 0;
            for (const Ripple& w : waves) {
                const float k = std::sqrt(w.kx * w.kx + w.kz * w.kz);
                const float c =
                    w.slope * std::cos(6.2831853f * (w.kx * float(x) + w.kz * float(y)) / float(kSize) + w.phase);
                // A wave slopes along its own direction only, so its value is shared between x and
                // z by the parts of its unit direction.
                sx += c * w.kx / k;
                sz += c * w.kz / k;
            }
            float* s = &slopes[size_t(y * kSize + x) * 2];
            s[0] = sx;
            s[1] = sz;
            // One maximum for both axes: scaling them separately would turn the slopes'
            // directions.
            largest = std::max({largest, std::fabs(sx), std::fabs(sz)});
        }
    std::vector<uint8_t> rgba(size_t(kSize * kSize * 4));
    for (size_t i = 0; i < size_t(kSize * kSize); ++i) {
        // A slope of 0 becomes 128, the largest positive one 255 and its opposite 1, so the byte
        // range is used without overflow.
        rgba[i * 4] = uint8_t(std::lround(127.5f + 127.0f * slopes[i * 2] / largest));
        rgba[i * 4 + 1] = uint8_t(std::lround(127.5f + 127.0f * slopes[i * 2 + 1] / largest));
        rgba[i * 4 + 2] = 128;
        rgba[i * 4 + 3] = 255;
    }
    glGenTextures(1, &ripples_);
    // Bound on its own unit and left there. The active unit goes back to 0 at the end, since the
    // drawing code binds its textures without choosing a unit first.
    glActiveTexture(GL_TEXTURE0 + kRippleUnit);
    glBindTexture(GL_TEXTURE_2D, ripples_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // One mipmap level per pixel: half the fetches of blending two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glActiveTexture(GL_TEXTURE0);
}

// Links the kind's own shaders, or the given sources in their place, and looks up the uniforms. It
// binds programs without updating currentProgram_, which is harmless only because it runs before
// the first frame.
void GlRenderBackend::SetupProgram(Program& p, ShaderProgram kind, const char* fragmentSource,
                                   const char* vertexSource) {
    // Indexed by the kind, so the order must follow ShaderProgram. The names appear in log
    // messages only.
    static const char* const kNames[] = {"lit", "unlit", "particle", "line", "text", "water", "sky", "error"};
    p.id = Link(vertexSource ? vertexSource : GlVertexSource(kind),
                fragmentSource ? fragmentSource : GlFragmentSource(kind), kNames[int(kind)]);
    if (!p.id) return; // Draw falls back to the error program
    auto loc = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.model = loc("uModel");
    p.normalMatrix = loc("uNormalMatrix");
    p.viewProj = loc("uViewProj");
    p.view = loc("uView");
    p.cameraPos = loc("uCameraPos");
    p.time = loc("uTime");
    p.lightDir = loc("uLightDir");
    p.lightColor = loc("uLightColor");
    p.ambient = loc("uAmbient");
    p.fogColor = loc("uFogColor");
    p.fogParams = loc("uFogParams");
    p.fogToBlack = loc("uFogToBlack");
    p.viewport = loc("uViewport");
    // Every uniform named like a material property ("_Color") is fed from the material.
    GLint count = 0;
    glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    // glUniform writes to the program in use, so it is bound while the samplers get their units.
    glUseProgram(p.id);
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p.id, GLuint(i), sizeof name, nullptr, &size, &type, name);
        if (name[0] != '_') continue;
        Program::MaterialUniform u{Shader::PropertyToID(name), glGetUniformLocation(p.id, name), type, -1};
        if (type == GL_SAMPLER_2D) {
            // Units are handed out from 0 in the order GL lists the samplers. A shader with more
            // than seven material textures would reach kRippleUnit and displace the ripples.
            u.unit = unit++;
            glUniform1i(u.location, u.unit);
        }
        p.materialUniforms.push_back(u);
    }
    glUseProgram(0);
}

// Makes the scene's colour texture and depth buffer fit the wanted size, keeping the same GL
// names, and leaves its framebuffer bound. The contents are lost when it reallocates; BeginFrame
// clears the target in either case.
void GlRenderBackend::ResizeSceneTarget(int width, int height) {
    const bool copy = width == frameWidth_ && height == frameHeight_;
    // The size alone does not settle it: a frame of 1280 × 720 at scale 0.5 and one of 640 × 360
    // at scale 1 both want 640 × 360, but the first needs linear sampling and the second nearest.
    if (width == sceneWidth_ && height == sceneHeight_ && copy == sceneCopy_ && sceneFbo_) return;
    if (!sceneFbo_) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenTextures(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    AllocateDrawTarget(width, height);
    // At the window's own size the rectangle is a copy, pixel for pixel.
    const GLint filter = copy ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    // The depth buffer must be as large as the colour texture, or part of the scene could not be
    // drawn.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Scene framebuffer incomplete at " + std::to_string(width) + "x" + std::to_string(height));
    sceneWidth_ = width;
    sceneHeight_ = height;
    sceneCopy_ = copy;
}

// Puts the scene on the window's back buffer. Both DrawOverlay and EndFrame call it; the first to
// do so does the work, so a frame without any overlay is shown all the same. It leaves the
// window's framebuffer bound.
void GlRenderBackend::ResolveScene() {
    if (!sceneOpen_) return;
    sceneOpen_ = false;
    // One textured rectangle over the whole window, which needs no clear of its own.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frameWidth_, frameHeight_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    // The scene's alpha must not mix it with what the back buffer held before.
    SetBlend(BlendMode::Opaque);
    SetCull(false);
    glUseProgram(upscale_);
    // Bound directly, so the remembered program is set by hand. Unit 0 now holds the scene instead
    // of a material's texture, hence the forgotten material as well.
    currentProgram_ = upscale_;
    currentMaterial_ = nullptr;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glBindVertexArray(emptyVao_); // not counted: the counts are the scene's
    currentVao_ = emptyVao_;
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Back to the state that scene drawing expects; DrawOverlay turns it off again for itself.
    glEnable(GL_DEPTH_TEST);
}

// Copies the window's back buffer. It must therefore come after ResolveScene and before the
// overlays: earlier the scene is not there yet, later the interface would be kept with it.
bool GlRenderBackend::KeepScene() {
    if (!keptFbo_) {
        glGenFramebuffers(1, &keptFbo_);
        glGenRenderbuffers(1, &keptColor_);
    }
    // Storage is made again only when the frame's size has changed since the last picture.
    if (keptWidth_ != frameWidth_ || keptHeight_ != frameHeight_) {
        glBindRenderbuffer(GL_RENDERBUFFER, keptColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, frameWidth_, frameHeight_);
        glBindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, keptColor_);
        keptWidth_ = frameWidth_;
        keptHeight_ = frameHeight_;
    }
    // The scissor would clip the copy to whatever rectangle was last set.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, keptFbo_);
    glBlitFramebuffer(0, 0, frameWidth_, frameHeight_, 0, 0, frameWidth_, frameHeight_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Shows the kept picture in place of a newly drawn scene. Returns false, with nothing changed,
// when there is no picture or the frame has another size; the scene must then be drawn anew.
bool GlRenderBackend::DrawKeptScene() {
    if (!keptFbo_ || keptWidth_ != frameWidth_ || keptHeight_ != frameHeight_) return false;
    // Otherwise the next DrawOverlay or EndFrame would cover the picture with the scene target
    // that BeginFrame has just cleared.
    sceneOpen_ = false; // nothing to stretch: the kept picture is at frame size
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frameWidth_, frameHeight_, 0, 0, frameWidth_, frameHeight_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frameWidth_, frameHeight_);
    return true;
}

// Deletes what MeshDied and TextureDied have queued. A mesh's slot is emptied and offered for
// reuse.
void GlRenderBackend::ReleaseDead() {
    for (uint32_t handle : deadMeshes_) {
        size_t slot = handle - 1;
        // Passes over handle 0, which wraps to a huge slot, and a slot already emptied, which must
        // not enter the free list twice.
        if (slot >= meshes_.size() || !meshes_[slot].live) continue;
        GpuMesh& m = meshes_[slot];
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        m = GpuMesh{};
        freeMeshSlots_.push_back(uint32_t(slot));
    }
    deadMeshes_.clear();
    for (uint32_t handle : deadTextures_) {
        GLuint t = handle;
        glDeleteTextures(1, &t);
    }
    deadTextures_.clear();
}

// Sets GL and the remembered state to a known start, whatever other code did to the context since
// the last frame.
void GlRenderBackend::BeginFrame(int width, int height) {
    // Comes first, so that neither a GL name nor a slot is taken again while its old release is
    // still waiting.
    ReleaseDead();
    frameWidth_ = std::max(1, width);
    frameHeight_ = std::max(1, height);
    hasFrame_ = false;
    overlayLayered_ = false;
    // glClear obeys both the scissor and the depth mask, so both must be open before the clear at
    // the end.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    depthWrite_ = 1;
    // Unknown, so the first draw sets them. Zero serves the same end for the program and the
    // vertex array below, as no real one has that name.
    blend_ = cull_ = -1;
    currentProgram_ = 0;
    currentVao_ = 0;
    currentMaterial_ = nullptr;
    counts_ = {};
    // Materials and transforms may have changed since the last frame.
    auto forget = [](Program& p) {
        p.modelSet = nullptr;
        p.fogToBlackSet = -1;
    };
    std::for_each(programs_.begin(), programs_.end(), forget);
    std::for_each(water_.begin(), water_.end(), forget);
    // The target is never larger than the frame. A scale of 0.5 makes 1281 × 721 into 640 × 360,
    // as the fractions are dropped; a tiny scale still leaves one pixel.
    const float scale = std::min(sceneScale_, 1.0f);
    ResizeSceneTarget(std::max(1, int(float(frameWidth_) * scale)), std::max(1, int(float(frameHeight_) * scale)));
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, sceneWidth_, sceneHeight_);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    sceneOpen_ = true;
}

// Starts a view inside the frame: sets its rectangle, clears it as the camera asks, and marks the
// programs' camera uniforms as outdated.
void GlRenderBackend::BeginCamera(const CameraView& camera, const FrameLighting& lighting) {
    camera_ = camera;
    lighting_ = lighting;
    ++cameraSerial_;
    int vp[4] = {camera.viewport[0], camera.viewport[1], camera.viewport[2], camera.viewport[3]};
    if (sceneOpen_) {
        // The camera's pixels are the frame's; the scene target is smaller by the same factor each way.
        const float sx = float(sceneWidth_) / float(frameWidth_), sy = float(sceneHeight_) / float(frameHeight_);
        // For a frame of 1280 × 720 drawn at half size, a right-hand view at x = 640 that is 640 ×
        // 720 becomes x = 320 and 320 × 360.
        vp[0] = int(float(vp[0]) * sx);
        vp[1] = int(float(vp[1]) * sy);
        vp[2] = std::max(1, int(float(vp[2]) * sx));
        vp[3] = std::max(1, int(float(vp[3]) * sy));
    }
    glViewport(vp[0], vp[1], vp[2], vp[3]);
    viewport_[0] = vp[2];
    viewport_[1] = vp[3];
    // The viewport does not limit glClear, the scissor does. Without it a second camera would wipe
    // the picture of the first.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp[0], vp[1], vp[2], vp[3]);
    // An earlier transparent draw may have turned depth writing off, and the depth clear would
    // then do nothing.
    SetDepthWrite(true);
    if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox) {
        // A skybox camera clears to the colour below the dome's lowest ring, since the dome leaves
        // that part uncovered; without a sky material the fog colour fills the view.
        const Color c = camera.clearFlags == CameraClearFlags::SolidColor ? camera.background
                        : camera.sky                                      ? SkyUnderfootColor(*camera.sky)
                                                                          : lighting.fogColor;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    // Less or equal: fragments exactly at the cleared far depth pass, as do repeated draws of the
    // same surface.
    glDepthFunc(GL_LEQUAL);
}

// Binds the program if needed and brings its camera uniforms up to date. The order matters, as
// glUniform writes to the program in use.
void GlRenderBackend::UseProgram(Program& p) {
    if (currentProgram_ != p.id) {
        glUseProgram(p.id);
        currentProgram_ = p.id;
        // Uniform values belong to a program, so the material has to be applied again to this one.
        currentMaterial_ = nullptr;
        ++counts_.programBinds;
    }
    if (p.frameUniformsSerial != cameraSerial_) SetFrameUniforms(p);
}

// Sends the camera and the lighting once for each program and camera. Uniforms the program lacks
// are passed over.
void GlRenderBackend::SetFrameUniforms(Program& p) {
    p.frameUniformsSerial = cameraSerial_;
    if (p.viewProj >= 0) glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, camera_.viewProjection.Data());
    if (p.view >= 0) glUniformMatrix4fv(p.view, 1, GL_FALSE, camera_.view.Data());
    if (p.cameraPos >= 0) glUniform3f(p.cameraPos, camera_.position.x, camera_.position.y, camera_.position.z);
    if (p.time >= 0) glUniform1f(p.time, lighting_.time);
    const Vector3& d = lighting_.lightDirection;
    if (p.lightDir >= 0) glUniform3f(p.lightDir, d.x, d.y, d.z);
    const Color& lc = lighting_.lightColor;
    if (p.lightColor >= 0) glUniform3f(p.lightColor, lc.r, lc.g, lc.b);
    const Color& a = lighting_.ambient;
    if (p.ambient >= 0) glUniform3f(p.ambient, a.r, a.g, a.b);
    const Color& f = lighting_.fogColor;
    if (p.fogColor >= 0) glUniform4f(p.fogColor, f.r, f.g, f.b, f.a);
    if (p.fogParams >= 0) glUniform3f(p.fogParams, lighting_.fogStart, lighting_.fogEnd, lighting_.fog ? 1.0f : 0.0f);
    // In pixels of the target actually drawn into, so sizes reckoned from it follow the render
    // scale.
    if (p.viewport >= 0) glUniform2f(p.viewport, float(viewport_[0]), float(viewport_[1]));
}

void GlRenderBackend::SetBlend(BlendMode mode) {
    if (blend_ == int(mode)) return;
    blend_ = int(mode);
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    // Alpha treats the alpha channel separately, so that drawing on a clear layer leaves the right
    // coverage: red at alpha 0.5 over nothing stores (0.5, 0, 0, 0.5). Additive adds colour times
    // alpha and leaves the target's alpha as it was.
    glEnable(GL_BLEND);
    if (mode == BlendMode::Alpha)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

// The mask applies to glClear too, not only to drawing.
void GlRenderBackend::SetDepthWrite(bool on) {
    if (depthWrite_ == int(on)) return;
    depthWrite_ = int(on);
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

// Counts real binds only. Code that binds a vertex array directly must set currentVao_ itself, or
// this skips a bind that is needed.
void GlRenderBackend::BindVertexArray(GLuint vao) {
    if (currentVao_ == vao) return;
    glBindVertexArray(vao);
    currentVao_ = vao;
    ++counts_.vertexArrayBinds;
}

void GlRenderBackend::SetCull(bool on) {
    if (cull_ == int(on)) return;
    cull_ = int(on);
    if (on)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

// Leaves the texture bound on the active unit, which the caller chooses, and sends the pixels only
// when the version differs from the one last sent. A gpuVersion of 0 stands for nothing sent yet.
GLuint GlRenderBackend::Upload(Texture& t) {
    if (!t.gpuHandle) {
        GLuint id = 0;
        glGenTextures(1, &id);
        t.gpuHandle = id;
        // Noted with its owner so that the destructor can reset the texture's handle.
        textures_.emplace_back(id, &t);
        t.gpuVersion = 0;
    }
    glBindTexture(GL_TEXTURE_2D, t.gpuHandle);
    // Filter, mipmap and wrap settings are read only in here, so changing one of them alone has no
    // effect until the pixels' version changes too.
    if (t.gpuVersion != t.version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.pixels().data());
        const bool linear = t.filter == Texture::Filter::Linear;
        // Made from the level just sent, so it must follow glTexImage2D.
        if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        t.mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                  : (linear ? GL_LINEAR : GL_NEAREST));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        const GLint wrap = t.wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        t.gpuVersion = t.version();
    }
    return t.gpuHandle;
}

// Makes the mesh's GL objects on first use and fills the buffers whenever its version has changed.
// The pointer returned leads into meshes_ and is good until the next new mesh.
GpuMesh* GlRenderBackend::Upload(const Mesh& cmesh) {
    Mesh& mesh = const_cast<Mesh&>(cmesh); // the GPU handle fields are the backend's
    if (!mesh.gpuHandle) {
        uint32_t slot;
        if (!freeMeshSlots_.empty()) {
            slot = freeMeshSlots_.back();
            freeMeshSlots_.pop_back();
        } else {
            slot = uint32_t(meshes_.size());
            meshes_.emplace_back();
        }
        GpuMesh& g = meshes_[slot];
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        // The vertex array is bound directly below, behind the back of BindVertexArray.
        currentVao_ = 0;
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        glEnableVertexAttribArray(kPosition);
        // The offsets in floats are 0 for position, 3 for normal, 6 for uv and 8 for colour, the
        // order in which the loop below writes them.
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(kUv);
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(kColor);
        glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
        glBindVertexArray(0);
        g.live = true;
        g.owner = &mesh;
        mesh.gpuHandle = slot + 1;
        mesh.gpuVersion = 0;
    }
    // A handle that leads to no live slot is dropped and the mesh starts over. The second call
    // finds handle 0 and makes a live slot, so it goes no deeper.
    if (mesh.gpuHandle - 1 >= meshes_.size() || !meshes_[mesh.gpuHandle - 1].live) {
        mesh.gpuHandle = 0; // a handle from an earlier context
        return Upload(mesh);
    }
    GpuMesh& g = meshes_[mesh.gpuHandle - 1];
    if (mesh.gpuVersion == mesh.version()) return &g;
    if (!mesh.IsValid()) {
        Log::Error("Mesh \"" + mesh.name() + "\" has inconsistent arrays; not drawn");
        // Recording the version keeps the error from being logged each frame; Draw skips the mesh
        // while indexBytes is 0. Once corrected under a new version, its index buffer is allocated
        // afresh.
        mesh.gpuVersion = mesh.version();
        g.indexBytes = 0;
        return &g;
    }
    const size_t n = mesh.vertices.size();
    staging_.resize(n * kFloatsPerVertex);
    const bool hasN = !mesh.normals.empty(), hasUv = !mesh.uv.empty(), hasC = !mesh.colors.empty();
    for (size_t i = 0; i < n; ++i) {
        float* v = &staging_[i * kFloatsPerVertex];
        const Vector3& p = mesh.vertices[i];
        // A mesh may leave out normals, uvs or colours. Up, (0, 0) and white fill in, so one
        // vertex layout serves all meshes.
        const Vector3 nn = hasN ? mesh.normals[i] : Vector3::Up();
        const Vector2 uv = hasUv ? mesh.uv[i] : Vector2{};
        const Color c = hasC ? mesh.colors[i] : Color::White();
        v[0] = p.x;
        v[1] = p.y;
        v[2] = p.z;
        v[3] = nn.x;
        v[4] = nn.y;
        v[5] = nn.z;
        v[6] = uv.x;
        v[7] = uv.y;
        v[8] = c.r;
        v[9] = c.g;
        v[10] = c.b;
        v[11] = c.a;
    }
    const size_t vbytes = staging_.size() * sizeof(float), ibytes = mesh.indices.size() * sizeof(uint32_t);
    const GLenum usage = mesh.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Binding an index buffer changes the vertex array in use. With none bound, the uploads below
    // cannot put this mesh's indices into another mesh's array.
    glBindVertexArray(0);
    currentVao_ = 0;
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // Grow geometrically; streamed meshes then settle into one allocation.
    if (vbytes > g.vertexBytes) {
        // A dynamic mesh of 10000 bytes that grows to 12000 gets 20000, and later growth up to
        // that needs no new allocation. A static one gets exactly what it needs. A mesh that
        // shrinks keeps its buffer and fills the front of it.
        g.vertexBytes = mesh.dynamic ? std::max(vbytes, g.vertexBytes * 2) : vbytes;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vertexBytes), nullptr, usage);
    }
    if (vbytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes), staging_.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    if (ibytes > g.indexBytes) {
        g.indexBytes = mesh.dynamic ? std::max(ibytes, g.indexBytes * 2) : ibytes;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(g.indexBytes), nullptr, usage);
    }
    if (ibytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), mesh.indices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    mesh.gpuVersion = mesh.version();
    return &g;
}

// Sends the material's values for the uniforms the program declares. The program must be in use
// already; values the shader does not ask for are ignored.
void GlRenderBackend::ApplyMaterial(Program& p, const Material& m) {
    // The same material on the same program: its values and textures are still in place.
    if (currentMaterial_ == &m && currentProgram_ == p.id) return;
    currentMaterial_ = &m;
    ++counts_.materialBinds;
    for (const Program::MaterialUniform& u : p.materialUniforms) {
        const Material::Value* value = nullptr;
        for (const Material::Value& v : m.values())
            if (v.id == u.propertyId) {
                value = &v;
                break;
            }
        switch (u.type) {
        case GL_FLOAT:
            // A shader may want a single number where the material holds another type; the first
            // component is used then.
            glUniform1f(u.location,
                        value ? (value->type == ShaderProperty::Type::Float ? value->f : value->c.r) : 0.0f);
            break;
        case GL_FLOAT_VEC4: {
            Color c = value ? m.GetColor(u.propertyId) : Color::White();
            glUniform4f(u.location, c.r, c.g, c.b, c.a);
            break;
        }
        case GL_SAMPLER_2D: {
            Texture* tex = value && value->texture ? value->texture.get() : nullptr;
            // Plain white leaves a shader that multiplies by its texture with the other colour
            // unchanged.
            if (!tex) tex = white_.get();
            // Unit 0 is the active one between draws, so switching is needed for the others only,
            // and back again afterwards.
            if (u.unit) glActiveTexture(GLenum(GL_TEXTURE0 + u.unit));
            Upload(*tex);
            ++counts_.textureBinds;
            if (u.unit) glActiveTexture(GL_TEXTURE0);
            break;
        }
        default:
            break;
        }
    }
}

// Draws the dome and then, unless the storm blend is full, the sun over it. The pixels below the
// dome keep the colour BeginCamera cleared to.
void GlRenderBackend::DrawSky(const Material& sky) {
    Program* p = &programs_[size_t(ShaderProgram::Sky)];
    if (sky.shader()->program() != ShaderProgram::Sky || !p->id) {
        // Anything but a sky shader as the sky: clear in magenta so the mistake shows.
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    UseProgram(*p);
    ApplyMaterial(*p, sky);
    SetBlend(BlendMode::Opaque);
    SetCull(false);
    // The dome must not enter the depth buffer, or it could hide parts of the scene drawn after
    // it.
    SetDepthWrite(false);
    glDepthFunc(GL_LEQUAL);
    BindVertexArray(skyVao_);
    glDrawElements(GL_TRIANGLES, skyIndexCount_, GL_UNSIGNED_INT, nullptr);
    // The sun adds its light over the sky pixels round it; an overcast hides it.
    static const int storm = Shader::PropertyToID("_StormBlend");
    if (!sun_.id || sky.GetFloat(storm) >= 1.0f) return;
    // Changing the program forgets the material, so the sky's values are sent again, this time to
    // the sun's own uniforms.
    UseProgram(sun_);
    ApplyMaterial(sun_, sky);
    SetBlend(BlendMode::Additive);
    BindVertexArray(sunVao_);
    glDrawElements(GL_TRIANGLES, sunIndexCount_, GL_UNSIGNED_INT, nullptr);
}

// Picks a program, uploads the mesh if it changed, sets what differs from the last draw and draws
// one submesh. Items sorted by program, material and mesh therefore cost the fewest state changes.
void GlRenderBackend::Draw(const DrawItem& item) {
    const Shader* shader = item.material->shader();
    Program* p = shader->program() == ShaderProgram::Water ? &water_[size_t(QualitySettings::WaterDetail())]
                                                           : &programs_[size_t(shader->program())];
    // The error program stands in for one that did not build, and for a sky material on a mesh,
    // since the sky's shader is meant for the dome.
    if (!p->id || shader->program() == ShaderProgram::Sky) p = &programs_[size_t(ShaderProgram::Error)];
    if (shader->program() == ShaderProgram::Unlit && unlitPlain_.id && !HasMainTexture(*item.material))
        p = &unlitPlain_;
    GpuMesh* g = Upload(*item.mesh);
    Mesh::SubMesh sub = item.mesh->GetSubMesh(item.subMesh);
    // An invalid mesh has indexBytes 0; an empty submesh has nothing to draw. Leaving here also
    // saves the program and material binds.
    if (!g || g->indexBytes == 0 || sub.indexCount == 0) return;

    UseProgram(*p);
    ApplyMaterial(*p, *item.material);
    // Additive surfaces must fade to black in fog: adding the fog colour would brighten what lies
    // behind them.
    const float fogToBlack = shader->blend() == BlendMode::Additive ? 1.0f : 0.0f;
    if (p->fogToBlack >= 0 && p->fogToBlackSet != fogToBlack) {
        glUniform1f(p->fogToBlack, fogToBlack);
        p->fogToBlackSet = fogToBlack;
    }
    // Submeshes of one renderer share its matrix.
    if (p->modelSet != item.model) {
        p->modelSet = item.model;
        const Matrix4x4& model = *item.model;
        if (p->model >= 0) glUniformMatrix4fv(p->model, 1, GL_FALSE, model.Data());
        if (p->normalMatrix >= 0) {
            // The inverse transpose keeps normals at right angles to a surface that is scaled
            // unevenly: a scale of (2, 1, 1) gives (0.5, 1, 1) for the normals. Inverting is
            // costly, so it is done only for programs that use it.
            Matrix4x4 inv = model.Inverse().Transposed();
            const float nm[9] = {inv.m[0][0], inv.m[0][1], inv.m[0][2], inv.m[1][0], inv.m[1][1],
                                 inv.m[1][2], inv.m[2][0], inv.m[2][1], inv.m[2][2]};
            glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, nm);
        }
    }
    SetBlend(shader->blend());
    SetDepthWrite(shader->depthWrite());
    SetCull(shader->cullBack());
    BindVertexArray(g->vao); // the vertex array holds its index buffer
    // With an index buffer bound the last argument is an offset in bytes: a first index of 30 is
    // byte 120.
    glDrawElements(GL_TRIANGLES, GLsizei(sub.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(sub.firstIndex) * sizeof(uint32_t)));
}

// Draws a list of interface geometry over the frame. An empty list returns before ResolveScene,
// which EndFrame then does. The first list of a frame goes through the kept layers, later ones
// straight to the window.
void GlRenderBackend::DrawOverlay(const DrawList2D& list, int width, int height) {
    if (list.commands.empty() || list.vertices.empty()) return;
    // The scene must be on the window first, or it would later be laid over the interface.
    ResolveScene();
    glViewport(0, 0, frameWidth_, frameHeight_);
    glDisable(GL_DEPTH_TEST);
    SetDepthWrite(false);
    SetCull(false);
    SetBlend(BlendMode::Alpha);
    // Each overlay program has its own copy of the screen size. The loop changes programs behind
    // the back of UseProgram, so the last one is recorded after it.
    for (Program& p : overlay_) {
        glUseProgram(p.id);
        glUniform2f(p.view, float(width), float(height));
    }
    overlayKind_ = kOverlayLayer; // the last one set up above
    currentProgram_ = overlay_[size_t(overlayKind_)].id;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao_);
    currentVao_ = overlayVao_;

    if (overlayLayersOn_ && !overlayLayered_) {
        overlayLayered_ = true;
        DrawOverlayLayered(list, width, height);
    } else {
        UploadOverlayGeometry(list.vertices, list.indices);
        for (const DrawCommand2D& cmd : list.commands)
            DrawOverlayCommand(list, cmd, nullptr);
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    currentVao_ = 0;
}

void GlRenderBackend::DrawOverlayCommand(const DrawList2D& list, const DrawCommand2D& cmd,
                                         const OverlayLayers::Rect* within) {
    // Added in 64 bits, so that a huge first index cannot wrap round and pass. A command reaching
    // past the list's indices is dropped whole.
    if (uint64_t(cmd.firstIndex) + cmd.indexCount > list.indices.size() || cmd.indexCount == 0) return;
    if (cmd.clip || within) {
        // Cuts the command's own clip with the area being redrawn. A clip at (10, 10) of 100 × 50
        // spans x 10 to 110 and y 10 to 60; within an area at (64, 0) of 64 × 64 it leaves 46 × 50
        // pixels at (64, 10).
        int x0 = 0, y0 = 0, x1 = frameWidth_, y1 = frameHeight_;
        if (cmd.clip) {
            x0 = cmd.clipRect[0];
            y0 = cmd.clipRect[1];
            x1 = x0 + std::max(0, cmd.clipRect[2]);
            y1 = y0 + std::max(0, cmd.clipRect[3]);
        }
        if (within) {
            x0 = std::max(x0, within->x);
            y0 = std::max(y0, within->y);
            x1 = std::min(x1, within->x + within->width);
            y1 = std::min(y1, within->y + within->height);
        }
        // No overlap, nothing to draw; GL also rejects a negative scissor size and would keep the
        // old rectangle.
        if (x1 <= x0 || y1 <= y0) return;
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, x1 - x0, y1 - y0);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    const int want = !cmd.texture ? kOverlayPlain : cmd.alphaTexture ? kOverlayGlyph : kOverlayImage;
    if (want != overlayKind_) {
        overlayKind_ = want;
        glUseProgram(overlay_[size_t(want)].id);
        currentProgram_ = overlay_[size_t(want)].id;
    }
    // Also binds it, on unit 0, which DrawOverlay made active.
    if (cmd.texture) Upload(*cmd.texture);
    glDrawElements(GL_TRIANGLES, GLsizei(cmd.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(cmd.firstIndex) * sizeof(uint32_t)));
}

// Makes sure that a layer has a framebuffer of this size. A change of size drops the existing
// layers and has overlayLayers_ forget what it believed them to hold. False turns the layers off
// from then on.
bool GlRenderBackend::EnsureOverlayLayer(int layer, int width, int height) {
    if (layerWidth_ != width || layerHeight_ != height) {
        for (int i = 0; i < OverlayLayers::kMaxLayers; ++i)
            if (layerFbo_[size_t(i)]) {
                glDeleteFramebuffers(1, &layerFbo_[size_t(i)]);
                glDeleteTextures(1, &layerColor_[size_t(i)]);
                layerFbo_[size_t(i)] = layerColor_[size_t(i)] = 0;
            }
        layerWidth_ = width;
        layerHeight_ = height;
        overlayLayers_.Invalidate();
    }
    if (layerFbo_[size_t(layer)]) return true;
    glGenFramebuffers(1, &layerFbo_[size_t(layer)]);
    glGenTextures(1, &layerColor_[size_t(layer)]);
    glBindTexture(GL_TEXTURE_2D, layerColor_[size_t(layer)]);
    // Eight bits a channel: its blends round as the window's do (sixteen bits strays further).
    AllocateDrawTarget(width, height);
    // Put back pixel for pixel: nearest is exact and the cheapest sample.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_[size_t(layer)]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layerColor_[size_t(layer)], 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        Log::Error("UI layers unavailable (framebuffer incomplete); the UI is drawn straight");
        overlayLayersOn_ = false;
    }
    return complete;
}

// Fills the shared overlay buffers from their start, replacing what they held. The overlay's
// vertex array must be bound, as it records the index buffer. A buffer at least doubles when it
// grows: 1000 bytes and a need of 1100 give 2000.
void GlRenderBackend::UploadOverlayGeometry(const std::vector<DrawVertex2D>& vertices,
                                            const std::vector<uint32_t>& indices) {
    const size_t vbytes = vertices.size() * sizeof(DrawVertex2D), ibytes = indices.size() * sizeof(uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    if (vbytes > overlayVboBytes_) {
        overlayVboBytes_ = std::max(vbytes, overlayVboBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlayVboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes), vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    if (ibytes > overlayIboBytes_) {
        overlayIboBytes_ = std::max(ibytes, overlayIboBytes_ * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(overlayIboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), indices.data());
}

// Redraws only the changed areas of the interface's kept layers, reads back what those now hold,
// then composes the frame from layer rectangles and straight commands in the order that
// overlayLayers_ gives.
void GlRenderBackend::DrawOverlayLayered(const DrawList2D& list, int width, int height) {
    // Remembered so that drawing can return to it after the layers' own framebuffers.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // The list first; the layers' rectangles follow it once the redraws have told what they hold.
    UploadOverlayGeometry(list.vertices, list.indices);
    // A new size must reach overlayLayers_ before it plans; otherwise it would plan to reuse
    // pictures that are then deleted.
    if (layerWidth_ != width || layerHeight_ != height) EnsureOverlayLayer(0, width, height);
    overlayLayers_.Plan(list, width, height);
    for (int layer = 0; layer < overlayLayers_.layersUsed(); ++layer)
        if (!EnsureOverlayLayer(layer, width, height)) {
            // Without a layer the whole list is drawn straight, so the interface is complete in
            // this frame too.
            glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
            for (const DrawCommand2D& cmd : list.commands)
                DrawOverlayCommand(list, cmd, nullptr);
            return;
        }

    // Changed areas of the layers: cleared to transparent, then drawn again. The UI's blend leaves
    // premultiplied colour and coverage there.
    const auto& commandOrder = overlayLayers_.redrawCommands();
    // Redraws are often of one layer in a row; its framebuffer is bound once for the run.
    int boundLayer = -1;
    for (const OverlayLayers::Redraw& redraw : overlayLayers_.redraws()) {
        if (redraw.layer != boundLayer) {
            boundLayer = redraw.layer;
            glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_[size_t(redraw.layer)]);
            glViewport(0, 0, width, height);
        }
        // Keeps the clear inside the changed area, so the rest of the layer survives. It is set
        // again for each area because DrawOverlayCommand moves the scissor.
        glEnable(GL_SCISSOR_TEST);
        glScissor(redraw.rect.x, redraw.rect.y, redraw.rect.width, redraw.rect.height);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        for (uint32_t k = redraw.first; k < redraw.first + redraw.count; ++k)
            DrawOverlayCommand(list, list.commands[commandOrder[k]], &redraw.rect);
    }
    // What the redrawn areas hold now: clear cells need not be put back, opaque ones need no blend.
    for (const OverlayLayers::Redraw& redraw : overlayLayers_.redraws()) {
        if (redraw.layer != boundLayer) {
            boundLayer = redraw.layer;
            glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_[size_t(redraw.layer)]);
        }
        layerReadback_.resize(size_t(redraw.rect.width) * size_t(redraw.rect.height) * 4);
        // Four bytes a pixel, so rows already end on a multiple of four and the buffer has no
        // gaps.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(redraw.rect.x, redraw.rect.y, redraw.rect.width, redraw.rect.height, GL_RGBA, GL_UNSIGNED_BYTE,
                     layerReadback_.data());
        overlayLayers_.NoteCoverage(redraw.layer, redraw.rect, layerReadback_.data(), size_t(redraw.rect.width) * 4);
    }
    // If nothing was redrawn, the target and the viewport were never changed.
    if (boundLayer >= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        glViewport(0, 0, frameWidth_, frameHeight_);
    }
    overlayLayers_.Compose();
    // The list's own geometry stays in front, so the first indices of its commands still hold
    // after the second upload. The layers' rectangles follow it.
    layerVertices_.assign(list.vertices.begin(), list.vertices.end());
    layerIndices_.assign(list.indices.begin(), list.indices.end());
    const size_t compositeIndexStart = list.indices.size();
    const float sx = 1.0f / float(width), sy = 1.0f / float(height);
    for (const OverlayLayers::Rect& r : overlayLayers_.compositeRects()) {
        const uint32_t base = uint32_t(layerVertices_.size());
        const float x0 = float(r.x), y0 = float(r.y), x1 = float(r.x + r.width), y1 = float(r.y + r.height);
        // Texture coordinates are the pixel position divided by the layer's size, so each layer
        // pixel returns to the place it was drawn at.
        layerVertices_.push_back({{x0, y0}, {x0 * sx, y0 * sy}, Color::White()});
        layerVertices_.push_back({{x1, y0}, {x1 * sx, y0 * sy}, Color::White()});
        layerVertices_.push_back({{x1, y1}, {x1 * sx, y1 * sy}, Color::White()});
        layerVertices_.push_back({{x0, y1}, {x0 * sx, y1 * sy}, Color::White()});
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            layerIndices_.push_back(base + k);
    }
    // Without rectangles the first upload already holds all that the steps below need.
    if (!overlayLayers_.compositeRects().empty()) UploadOverlayGeometry(layerVertices_, layerIndices_);

    // The frame: each layer's kept areas over what lies beneath, the straight commands between.
    for (const OverlayLayers::Step& step : overlayLayers_.steps()) {
        // A negative layer marks a single command from the list. The alpha blend is set each time,
        // as a layer step before it may have changed the mode.
        if (step.layer < 0) {
            SetBlend(BlendMode::Alpha);
            DrawOverlayCommand(list, list.commands[step.first], nullptr);
            continue;
        }
        glDisable(GL_SCISSOR_TEST);
        if (overlayKind_ != kOverlayLayer) {
            overlayKind_ = kOverlayLayer;
            glUseProgram(overlay_[kOverlayLayer].id);
            currentProgram_ = overlay_[kOverlayLayer].id;
        }
        if (step.opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            // Layer colours are already multiplied by their alpha, so they are added as they are:
            // (0.5, 0, 0, 0.5) over white gives (1, 0.5, 0.5). The usual alpha blend would
            // multiply twice and darken soft edges.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        blend_ = -1; // not one of the scene's modes
        glBindTexture(GL_TEXTURE_2D, layerColor_[size_t(step.layer)]);
        // Each rectangle has six indices behind the list's own: with 300 in the list, a step of 3
        // rectangles from number 2 draws 18 indices from 312.
        glDrawElements(GL_TRIANGLES, GLsizei(step.count * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>((compositeIndexStart + size_t(step.first) * 6) * sizeof(uint32_t)));
    }
    SetBlend(BlendMode::Alpha);
}

// Brings the scene to the window if no overlay has done so, and lets ReadLastFrame read it.
void GlRenderBackend::EndFrame() {
    ResolveScene();
    hasFrame_ = true;
}

// Gives the window's picture as RGBA rows from the top down. Returns false, with the arguments
// untouched, unless a frame has been ended and no new one begun.
bool GlRenderBackend::ReadLastFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!hasFrame_) return false;
    width = frameWidth_;
    height = frameHeight_;
    const size_t row = size_t(width) * 4;
    rgba.resize(row * size_t(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's first row is the bottom one; pictures start at the top.
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle: of 720 rows, 0 goes with 719 and 359 with 360.
    // The middle row of an odd height stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &rgba[size_t(y) * row];
        uint8_t* b = &rgba[size_t(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // The window's alpha is whatever blending left there; pictures are to be opaque.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

void QueueMeshRelease(uint32_t handle) {
    if (g_backend) g_backend->MeshDied(handle);
}
void QueueTextureRelease(uint32_t handle) {
    if (g_backend) g_backend->TextureDied(handle);
}

} // namespace

// Needs a current GL context. Returns nullptr when a shader that the backend cannot do without
// fails to build; the reason is in the log.
std::unique_ptr<RenderBackend> CreateGlRenderBackend() {
    auto backend = std::make_unique<GlRenderBackend>();
    if (!backend->Initialise()) return nullptr;
    return backend;
}

} // namespace portolan
