#pragma once
// The GLSL 3.30 sources of the GL renderer's programs.

namespace engine::glshaders {

/// Meshes and sprites: colour × picture, lit or unlit, fog.
extern const char* const kStandardVertex;
extern const char* const kStandardFragment;
/// Water: waves moved in the vertex stage, their normals and highlights per pixel.
extern const char* const kWaterVertex;
extern const char* const kWaterFragment;
/// The sky gradient over the whole background, coloured per vertex of a screen grid.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Camera-facing particle squares, one instance per particle.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
/// A blob shadow: a soft dark spot (uses kStandardVertex).
extern const char* const kShadowFragment;
/// Pictures in screen pixels over the scene.
extern const char* const kScreenVertex;
extern const char* const kScreenFragment;
extern const char* const kLinesVertex;  // world lines in one colour each, over the scene
extern const char* const kLinesFragment;

}  // namespace engine::glshaders
