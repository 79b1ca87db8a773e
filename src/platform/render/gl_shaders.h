#pragma once
#include "platform/render/shader.h"

namespace portolan {

/// GLSL sources of the built-in programs, written for GLSL 3.30 core and GLSL ES 3.00 alike:
/// only the version line (kGlslHeader) differs between the two. Every shader is kGlslHeader +
/// kGlslPrologue + its source.
extern const char* const kGlslHeader;
extern const char* const kGlslEsHeader;
extern const char* const kGlslPrologue;
const char* GlVertexSource(ShaderProgram program);
const char* GlFragmentSource(ShaderProgram program);
/// The sea's shaders at a water detail (QualitySettings::WaterDetail); GlVertexSource and
/// GlFragmentSource give the finest.
const char* GlWaterVertexSource(int detail);
const char* GlWaterFragmentSource(int detail);
/// The unlit program for materials without a texture: colour and fog per vertex.
const char* GlUnlitPlainVertexSource();
const char* GlUnlitPlainFragmentSource();
/// The sun's disk and glow, added over the sky on a disc of rings round the sun (kSunReach radians
/// past the disk's edge).
extern const char* const kSunVertexSource;
extern const char* const kSunFragmentSource;
extern const char* const kUpscaleVertexSource;
extern const char* const kUpscaleFragmentSource;
extern const char* const kOverlayVertexSource;
extern const char* const kOverlayFragmentSource;
extern const char* const kOverlayGlyphFragmentSource;
extern const char* const kOverlayPlainFragmentSource;
extern const char* const kOverlayLayerFragmentSource;

} // namespace portolan
