/*
 * Holds the GLSL 3.30 sources of the renderer as constant strings, mostly in vertex and fragment
 * pairs whose out and in names must match for a program to link. Shared uniforms and functions are
 * pasted in by joining string literals, and always after the #version line, which GLSL requires to
 * come first. Lighting and fog work on world-space positions that the vertex stage passes on as
 * vWorld. The shadow fragment stage has no vertex stage named after it: its inputs match the
 * outputs of kStandardVertex, so changing those affects both.
 */
#include "engine/render/GlShaders.h"

namespace engine::glshaders {

// Shared by every lit or fogged program.
#define TWOFOLD_SCENE_UNIFORMS                                                  \
    "uniform vec3 uCameraPos;\n"                                                \
    "uniform vec3 uLightDir;\n" /* the way the light travels */                 \
    "uniform vec3 uLightColor;\n"                                               \
    "uniform vec3 uAmbientSky;\n"                                               \
    "uniform vec3 uAmbientGround;\n"                                            \
    "uniform vec3 uFogColor;\n"                                                 \
    "uniform vec3 uFog;\n" /* start, end, on */                                 \
    "float fogAmount(vec3 world) {\n"                                           \
    "    if (uFog.z < 0.5) return 0.0;\n"                                       \
    "    float d = length(uCameraPos - world);\n"                               \
    "    return clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);\n" \
    "}\n"

// Attribute locations are fixed here, so vertex arrays must feed position, normal and UV to 0, 1
// and 2. Normals have their own matrix because uneven scaling in uModel would tilt them off the
// surface; their length is not restored here, as interpolation would change it again. With tiling
// (2, 2) and offset (0.5, 0), UV (1, 1) becomes (2.5, 2).
const char* const kStandardVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // tiling xy, offset zw
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProj * w;
}
)";

// uLightDir is not normalised here, so it must arrive with length 1. Back faces flip their normal,
// which lights both sides of a thin sheet. Ambient follows n.y: 1 gives pure sky, 0 an even mix,
// -1 pure ground. The highlight needs diffuse above 0, or shine would appear on faces turned from
// the light. Fog comes last so that highlights and rim fade too: with start 20 and end 100, a
// point 60 away is half fogged. Alpha is left as it was.
const char* const kStandardFragment = "#version 330 core\n" TWOFOLD_SCENE_UNIFORMS R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform int uHasTexture;  // plain colours skip the (costly, in software) filtered lookup
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uSpecular;  // strength, exponent, rim
out vec4 oColor;
void main() {
    vec4 albedo = uHasTexture == 1 ? texture(uTexture, vUv) * uColor : uColor;
    vec3 c = albedo.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uCameraPos - vWorld);
        vec3 l = -uLightDir;
        float diffuse = max(dot(n, l), 0.0);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 h = normalize(l + v);
        float highlight = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), uSpecular.y) * uSpecular.x : 0.0;
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * uSpecular.z;
        c = c * (ambient + uLightColor * diffuse) + uLightColor * highlight + uAmbientSky * rim;
    }
    c = mix(c, uFogColor, fogAmount(vWorld));
    oColor = vec4(c, albedo.a);
}
)";

// Three travelling waves; the same function moves vertices and gives each pixel its normal.
#define TWOFOLD_WAVES                                                                          \
    "uniform float uTime;\n"                                                                   \
    "uniform vec3 uWave;\n" /* height, length, speed */                                        \
    "float waveHeight(vec2 p, out vec2 slope) {\n"                                             \
    "    const vec2 dirs[3] = vec2[3](vec2(0.28, 0.96), vec2(-0.8, 0.6), vec2(0.93, 0.37));\n" \
    "    const vec3 scale = vec3(1.0, 1.73, 2.9);\n"                                           \
    "    const vec3 amp = vec3(1.0, 0.45, 0.22);\n"                                            \
    "    float h = 0.0;\n"                                                                     \
    "    slope = vec2(0.0);\n"                                                                 \
    "    for (int i = 0; i < 3; ++i) {\n"                                                      \
    "        float k = 6.2831853 / max(uWave.y, 0.01) * scale[i];\n"                           \
    "        float a = uWave.x * amp[i];\n"                                                    \
    "        float phase = k * (dot(dirs[i], p) - uWave.z * uTime / sqrt(scale[i]));\n"        \
    "        h += a * sin(phase);\n"                                                           \
    "        slope += a * k * cos(phase) * dirs[i];\n"                                         \
    "    }\n"                                                                                  \
    "    return h;\n"                                                                          \
    "}\n"

// Waves are sampled at world x and z, so neighbouring water meshes meet without a seam. Only y
// moves, which lets the fragment stage evaluate the same waves at the same point. Shorter waves
// run slower: with length 10 and speed 2, the third is about 3.4 long and moves at about 1.2. The
// three amplitudes add up to at most 1.67 times the height in uWave.x. vHeight carries the
// displacement alone, without the water level.
const char* const kWaterVertex = "#version 330 core\n" TWOFOLD_WAVES R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
out float vHeight;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vec2 slope;
    vHeight = waveHeight(w.xz, slope);
    w.y += vHeight;
    vWorld = w.xyz;
    gl_Position = uViewProj * w;
}
)";

// The slope is worked out again per pixel, so shading stays finer than the mesh; the ripples bend
// only the normal, never the surface. Still water has vHeight 0, so crest is 0.5 and the base
// colour is an even mix of deep and shallow. The clamp is needed because summed waves can exceed
// uWave.x. At grazing angles up to 65% of the fog colour is mixed in, even with fog off. reflect
// takes the incoming direction, hence uLightDir without the minus sign.
const char* const kWaterFragment = "#version 330 core\n" TWOFOLD_SCENE_UNIFORMS TWOFOLD_WAVES R"(
in vec3 vWorld;
in float vHeight;
uniform vec4 uColor;        // deep water
uniform vec4 uShallowColor;
out vec4 oColor;
void main() {
    vec2 slope;
    waveHeight(vWorld.xz, slope);
    // Fine ripples on top of the big waves, for glitter.
    vec2 q = vWorld.xz * 1.7 + vec2(uTime * 0.35, uTime * 0.6);
    slope += 0.06 * vec2(sin(q.x * 2.3 + q.y), cos(q.y * 2.9 - q.x * 0.7));
    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 l = -uLightDir;
    float crest = clamp(vHeight / max(uWave.x, 0.001) * 0.5 + 0.5, 0.0, 1.0);
    vec3 base = mix(uColor.rgb, uShallowColor.rgb, crest * 0.6 + 0.2);
    vec3 lit = base * (mix(uAmbientGround, uAmbientSky, 0.7) + uLightColor * max(dot(n, l), 0.0) * 0.6);
    float fresnel = pow(1.0 - max(dot(n, v), 0.0), 4.0);
    vec3 c = mix(lit, uFogColor, fresnel * 0.65);
    float glitter = pow(max(dot(reflect(uLightDir, n), v), 0.0), 90.0);
    c += uLightColor * glitter * 0.9;
    c = mix(c, uFogColor, fogAmount(vWorld));
    oColor = vec4(c, uColor.a);
}
)";

// The sky's colour changes slowly across the screen, so it is worked out at the corners of a
// fine grid and blended in between: the pixels cost next to nothing on a software renderer.
const char* const kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aNdc;
uniform mat4 uInverseViewProj;  // of the view's rotation only: unprojects to directions
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uHorizonHeight;
uniform vec3 uFogColor;
uniform float uFogOn;
out vec3 vColor;
void main() {
    vec4 far = uInverseViewProj * vec4(aNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w);
    float y = dir.y;
    vec3 c;
    if (y >= 0.0) {
        float up = clamp(y / max(uHorizonHeight, 0.001), 0.0, 1.0);
        c = mix(uHorizon, uTop, pow(up, 0.8));
    } else {
        c = mix(uHorizon, uBottom, clamp(-y * 6.0, 0.0, 1.0));
    }
    // The horizon melts into the fog that distant things fade into.
    float haze = uFogOn * (1.0 - smoothstep(0.0, 0.12, abs(y)));
    vColor = mix(c, uFogColor, haze * 0.85);
    gl_Position = vec4(aNdc, 1.0, 1.0);
}
)";

// The haze is already mixed in at the grid corners, so only the alpha is added. kSkyVertex sets z
// equal to w, which puts the sky at depth 1.0; a strict less-than depth test against a buffer
// cleared to 1.0 would reject it.
const char* const kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 oColor;
void main() {
    oColor = vec4(vColor, 1.0);
}
)";

// One quad is repeated per particle, with locations 3 to 5 meant to advance per instance. Only the
// centre passes through uModel, so scaling it spreads particles apart without enlarging them.
// Corner (0.5, 0.5) with size 2 and a quarter turn gives the offset (-1, 1) along the camera's
// right and up axes. UVs come from the unturned corner, so the picture turns with the quad, and v
// is flipped to put 0 at the top.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;        // −0.5 … 0.5
layout(location = 3) in vec4 iCentreSize;    // position, size
layout(location = 4) in vec4 iColor;
layout(location = 5) in float iRotation;     // radians
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    float c = cos(iRotation), s = sin(iRotation);
    vec2 r = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * iCentreSize.w;
    vec3 w = (uModel * vec4(iCentreSize.xyz, 1.0)).xyz + uCameraRight * r.x + uCameraUp * r.y;
    vWorld = w;
    vUv = vec2(aCorner.x + 0.5, 0.5 - aCorner.y);
    vColor = iColor;
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Additive particles fade to black in fog, since adding the fog colour would brighten the haze.
// Their alpha is multiplied in beforehand and written as 1: alpha 0.5 in half fog leaves a quarter
// of the colour. Others blend towards the fog colour and keep their alpha.
const char* const kParticleFragment = "#version 330 core\n" TWOFOLD_SCENE_UNIFORMS R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uAdditive;
out vec4 oColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor * uColor;
    float f = fogAmount(vWorld);
    if (uAdditive == 1) {
        oColor = vec4(c.rgb * c.a * (1.0 - f), 1.0);
    } else {
        oColor = vec4(mix(c.rgb, uFogColor, f), c.a);
    }
}
)";

// Expects vUv to run from 0 to 1 across the quad. The distance d is 0 at the centre and 1 at the
// middle of each edge, so the corners are fully clear. Opacity is full up to 0.4 and half at 0.7.
// Fog thins the alpha instead of tinting the colour, because the ground underneath is already
// fogged.
const char* const kShadowFragment = "#version 330 core\n" TWOFOLD_SCENE_UNIFORMS R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform float uOpacity;
out vec4 oColor;
void main() {
    float d = length(vUv * 2.0 - 1.0);
    float a = uOpacity * (1.0 - smoothstep(0.4, 1.0, d));
    a *= 1.0 - fogAmount(vWorld);
    oColor = vec4(0.02, 0.04, 0.1, a);
}
)";

// Maps pixels to clip space: on an 800 by 600 screen, (400, 300) lands at (0, 0) and (800, 600) at
// (1, 1). uScreenSize must be above zero and in the same pixels as aPos. All pictures share one
// depth, so their drawing order decides what is on top.
const char* const kScreenVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;  // pixels from the bottom-left corner
layout(location = 2) in vec2 aUv;
uniform vec2 uScreenSize;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Neither light nor fog applies, so a white uColor shows the texture unchanged. Alpha is not
// multiplied into the colour, which leaves that to the blend function.
const char* const kScreenFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 oColor;
void main() {
    oColor = texture(uTexture, vUv) * uColor;
}
)";

// Positions are already in world space, so there is no model matrix. Location 1 holds a colour
// here, not a normal, so lines need their own vertex array layout.
const char* const kLinesVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;  // world units
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Without fog, lines keep their full colour at any distance. Ends of different colours blend along
// the line.
const char* const kLinesFragment = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() {
    oColor = vColor;
}
)";

#undef TWOFOLD_SCENE_UNIFORMS
#undef TWOFOLD_WAVES

}  // namespace engine::glshaders
