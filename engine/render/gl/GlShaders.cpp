/*
 * Holds the GLSL bodies of the renderer's programs and turns a ShaderKind into a linked Program.
 * BuildProgram looks up the recipe of the kind, compiles its two stages from a version line, a
 * precision line, the recipe's defines and the shared body, links them and records the uniform
 * locations. One mesh body serves four kinds, varied by the WATER, TEXTURED and
 * COLOR_INTERPOLATION macros. The attribute slots are literal numbers in the GLSL and must agree
 * with the Attribute enum. A compile or link failure is logged and leaves the Program's id at 0.
 */
#include "engine/render/gl/GlShaders.h"

#include "engine/core/Log.h"

#include <string_view>
#include <vector>

namespace hb::gl {
namespace {

// GLSL is written once for "#version 330 core" and kept to what GLSL ES 3.00
// also accepts (explicit float literals, no implicit conversions, precision
// set), so swapping the first line is all an ES context needs.
constexpr std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec3 aNormal0;
layout(location = 9) in vec3 aNormal1;
layout(location = 10) in vec3 aNormal2;
uniform mat4 uViewProjection;
uniform vec4 uColor;
uniform vec4 uUvTransform;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
#ifdef WATER
uniform vec4 uColor2;
uniform vec3 uCameraPosition;
uniform float uTime;
uniform vec4 uWave;
#endif
COLOR_INTERPOLATION out vec4 vColor;
out vec2 vUv;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
  vec4 color = aColor * uColor;
#ifdef WATER
  // Two crossing swells (x = height, y = 2 pi / length, z = angular speed),
  // lit per vertex; each triangle keeps one vertex's colour, so the surface
  // shows moving facets at no cost per pixel.
  float phase = uWave.z * uTime;
  float k2 = uWave.y * 1.37;
  float a = world.x * uWave.y + phase;
  float b = (0.8 * world.z + 0.45 * world.x) * k2 - phase * 1.13;
  world.y += uWave.x * (0.6 * sin(a) + 0.4 * sin(b));
  float slopeX = uWave.x * (0.6 * uWave.y * cos(a) + 0.4 * 0.45 * k2 * cos(b));
  float slopeZ = uWave.x * (0.4 * 0.8 * k2 * cos(b));
  n = normalize(vec3(-slopeX, 1.0, -slopeZ));
  float drift = 0.5 + 0.5 * sin(world.x * 0.35 + uTime * 0.4) * sin(world.z * 0.27 - uTime * 0.3);
  color.rgb = mix(color.rgb, uColor2.rgb, drift * 0.7);
  vec3 toEye = normalize(uCameraPosition - world.xyz);
  float glint = pow(max(dot(reflect(-uToLight, n), toEye), 0.0), 24.0);
  color.rgb = color.rgb * (uAmbient + uLightColor * max(dot(n, uToLight), 0.0)) + uLightColor * (glint * 0.35);
#endif
#ifndef WATER
  // Flat shading: every vertex of a face carries the face normal, so lighting
  // per vertex is lighting per face. Lit and unlit materials share the
  // program (one less for the software rasterizer to compile for each of its
  // states); an unlit one keeps its colour as given.
  if (uLit > 0.5) {
    float diffuse = max(dot(n, uToLight), 0.0);
    float sky = 0.85 + 0.15 * n.y;
    color.rgb *= uAmbient * sky + uLightColor * diffuse;
  }
#endif
  gl_Position = uViewProjection * world;
  vColor = color;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
}
)";

// Both stages get the same defines, so the qualifier on vColor is the same on either side. Without
// TEXTURED no sampler is declared and vUv goes unread.
constexpr std::string_view kMeshFragment = R"(
COLOR_INTERPOLATION in vec4 vColor;
in vec2 vUv;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
layout(location = 0) out vec4 oColor;
void main() {
  vec4 color = vColor;
#ifdef TEXTURED
  color *= texture(uTexture, vUv);
#endif
  oColor = color;
}
)";

// Lays the quad flat in the world's XZ plane: centre (2, 0, 5), radius 3 and corner (1, -1) give
// the point (5, 0, 2). Slots 4 and 5 carry other data here than in the mesh body, where they are
// model matrix columns.
constexpr std::string_view kBlobVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 4) in vec4 aCentreRadius;
layout(location = 5) in float aOpacity;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vOpacity;
void main() {
  vec3 p = aCentreRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * aCentreRadius.w;
  gl_Position = uViewProjection * vec4(p, 1.0);
  vCorner = aCorner;
  vOpacity = aOpacity;
}
)";

// Black, with an alpha that fades by distance from the centre in corner units: full vOpacity up to
// 0.3, nothing from 1.0 on. At 0.65, halfway, smoothstep gives 0.5 and half the opacity is left.
constexpr std::string_view kBlobFragment = R"(
in vec2 vCorner;
in float vOpacity;
layout(location = 0) out vec4 oColor;
void main() {
  float d = length(vCorner);
  oColor = vec4(0.0, 0.0, 0.0, vOpacity * (1.0 - smoothstep(0.3, 1.0, d)));
}
)";

// Positions must already be in world space, since only the view-projection matrix is applied.
constexpr std::string_view kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  vColor = aColor;
  vUv = aUv;
}
)";

// With uRound above 0.5 the quad becomes a soft disc: uv 0..1 is mapped to -1..1 around the
// middle, and alpha falls from full at radius 0.55 to zero at 1.0. At uv (1, 0.5) the radius is 1,
// so the middle of an edge is already transparent.
constexpr std::string_view kEffectFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform float uRound;
layout(location = 0) out vec4 oColor;
void main() {
  float alpha = vColor.a;
  if (uRound > 0.5) alpha *= 1.0 - smoothstep(0.55, 1.0, length(vUv * 2.0 - 1.0));
  oColor = vec4(vColor.rgb, alpha);
}
)";

// Maps positions with the origin at the top left and y pointing down to clip space, where y points
// up. On an 800 x 600 screen (200, 150) becomes (-0.5, 0.5). uScreenSize must be in the units of
// aPosition and not zero.
constexpr std::string_view kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform vec2 uScreenSize;
out vec4 vColor;
out vec2 vUv;
void main() {
  gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
  vColor = aColor;
  vUv = aUv;
}
)";

// There is no untextured variant: the texel is multiplied in every time, so a plain colour needs a
// white texture bound.
constexpr std::string_view kUiFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColor;
void main() {
  oColor = texture(uTexture, vUv) * vColor;
}
)";

// The views point at string literals, which last as long as the process, so a Recipe can be copied
// and returned freely.
struct Recipe {
  std::string_view name;
  std::string_view vertex;
  std::string_view fragment;
  std::string_view defines;
};

// COLOR_INTERPOLATION is defined for each mesh kind, if only as nothing, because the mesh bodies
// use it as a bare word and would not compile without it. Each define ends in its own newline, as
// a directive runs to the end of its line.
Recipe RecipeOf(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::Mesh: return {"mesh", kMeshVertex, kMeshFragment, "#define COLOR_INTERPOLATION\n"};
    case ShaderKind::MeshTextured:
      return {"mesh textured", kMeshVertex, kMeshFragment, "#define TEXTURED\n#define COLOR_INTERPOLATION\n"};
    case ShaderKind::Water:
      return {"water", kMeshVertex, kMeshFragment, "#define WATER\n#define COLOR_INTERPOLATION flat\n"};
    case ShaderKind::WaterTextured:
      return {"water textured", kMeshVertex, kMeshFragment,
              "#define WATER\n#define TEXTURED\n#define COLOR_INTERPOLATION flat\n"};
    case ShaderKind::Blob: return {"blob shadow", kBlobVertex, kBlobFragment, ""};
    case ShaderKind::Effect: return {"effect", kEffectVertex, kEffectFragment, ""};
    case ShaderKind::Ui: return {"interface", kUiVertex, kUiFragment, ""};
    // Count stands for no shader, so it gets the empty recipe below. With no default label, a
    // compiler that checks enum switches can point out a kind added without a case.
    case ShaderKind::Count: break;
  }
  return {};
}

// Asks for the length first and then reads the log into a buffer of that size; GL counts the
// closing null in the length. An object without a log still gets a buffer of one byte.
std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, log.data())
          : glGetShaderInfoLog(object, length, nullptr, log.data());
  return log;
}

// The order of the pieces matters: GLSL wants #version first, ES fragment shaders need a float
// precision before any float is declared, and the defines must precede the body that tests them.
// The caller owns the returned shader; 0 means failure, with nothing left to delete.
GLuint Compile(GLenum stage, const Recipe& recipe, std::string_view body, bool gles) {
  const std::string source = std::string(gles ? "#version 300 es\n" : "#version 330 core\n") +
                             "precision highp float;\n" + std::string(recipe.defines) + std::string(body);
  const char* text = source.c_str();
  const GLuint shader = glCreateShader(stage);
  // The null length array tells GL that the text ends at its null character. GL copies the text,
  // so source need not outlive this function.
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log belongs to the shader object, so it is read before the object is deleted.
    Log::Error("The {} {} shader does not compile: {}", recipe.name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
               InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// Needs a current GL context. The caller owns the program behind the returned id.
Program BuildProgram(ShaderKind kind, bool gles) {
  const Recipe recipe = RecipeOf(kind);
  Program program;
  const GLuint vertex = Compile(GL_VERTEX_SHADER, recipe, recipe.vertex, gles);
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, recipe, recipe.fragment, gles);
  // Both stages are compiled before this check, so one run logs the errors of both. The stage that
  // did compile is deleted here, since no program will hold it.
  if (vertex == 0 || fragment == 0) {
    if (vertex != 0) glDeleteShader(vertex);
    if (fragment != 0) glDeleteShader(fragment);
    return program;
  }
  const GLuint id = glCreateProgram();
  glAttachShader(id, vertex);
  glAttachShader(id, fragment);
  glLinkProgram(id);
  // Deleting an attached shader only marks it; GL frees it once the program goes. From here on the
  // program is the only object to clean up, also when linking failed.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    Log::Error("The {} shader program does not link: {}", recipe.name, InfoLog(id, true));
    glDeleteProgram(id);
    return program;
  }
  // Set only after a successful link, so a nonzero id means the program can be drawn with.
  program.id = id;
  // A uniform the linked program does not use yields -1, and GL ignores values set at location -1,
  // so one list serves every kind. The water kinds, for example, have no active uLit.
  program.viewProjection = glGetUniformLocation(id, "uViewProjection");
  program.color = glGetUniformLocation(id, "uColor");
  program.color2 = glGetUniformLocation(id, "uColor2");
  program.uvTransform = glGetUniformLocation(id, "uUvTransform");
  program.toLight = glGetUniformLocation(id, "uToLight");
  program.lightColor = glGetUniformLocation(id, "uLightColor");
  program.ambient = glGetUniformLocation(id, "uAmbient");
  program.lit = glGetUniformLocation(id, "uLit");
  program.cameraPosition = glGetUniformLocation(id, "uCameraPosition");
  program.time = glGetUniformLocation(id, "uTime");
  program.wave = glGetUniformLocation(id, "uWave");
  program.texture = glGetUniformLocation(id, "uTexture");
  program.round = glGetUniformLocation(id, "uRound");
  program.screenSize = glGetUniformLocation(id, "uScreenSize");
  return program;
}

}  // namespace hb::gl
