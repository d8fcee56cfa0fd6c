#pragma once

#include <epoxy/gl.h>

#include <string>

namespace hb::gl {

// Vertex attribute slots shared by every program.
enum Attribute : GLuint {
  kPosition = 0,
  kNormal = 1,
  kColor = 2,
  kUv = 3,
  kInstance = 4,  // mesh instances: model matrix columns 4..7, normal matrix columns 8..10
};

// The shader kinds the renderer draws with. Lit and unlit meshes share a
// kind (a uniform tells them apart): the software rasterizer compiles a
// program anew for every pipeline state it is drawn with, so each program
// less is start-up time and compiler memory saved.
enum class ShaderKind { Mesh, MeshTextured, Water, WaterTextured, Blob, Effect, Ui, Count };

// A linked program and the uniform locations the passes set (-1 when unused).
struct Program {
  GLuint id = 0;
  GLint viewProjection = -1;
  GLint color = -1;
  GLint color2 = -1;
  GLint uvTransform = -1;
  GLint toLight = -1;
  GLint lightColor = -1;
  GLint ambient = -1;
  GLint lit = -1;  // 1 lights the mesh, 0 keeps its colour as given
  GLint cameraPosition = -1;
  GLint time = -1;
  GLint wave = -1;
  GLint texture = -1;
  GLint round = -1;
  GLint screenSize = -1;
};

// Compiles and links the program of `kind` for desktop GL 3.3 core or GL ES 3.
// Returns a program with id 0 (and logs the compiler's message) on failure.
Program BuildProgram(ShaderKind kind, bool gles);

}  // namespace hb::gl
