#pragma once

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <initializer_list>

namespace hb {

// Procedural low-poly shapes for prefabs to compose. Every shape is centred on
// its own origin (the plane lies in y = 0), flat-shaded (each face has its own
// vertices and face normal), white, with uvs, and ready to draw.
// Round shapes run around the y axis; `segments` counts the faces around it.
namespace Shapes {

// A box of the given size (metres).
Mesh Box(const Vector3& size);
// A cylinder of `radius` and `height` with flat caps.
Mesh Cylinder(float radius, float height, int segments = 12);
// A cone: base of `radius` at y = -height/2, tip at y = +height/2.
Mesh Cone(float radius, float height, int segments = 12);
// A sphere of latitude bands (`rings`, at least 2).
Mesh Sphere(float radius, int segments = 12, int rings = 8);
// A capsule of total `height` (at least 2 * radius): a cylinder with
// half-sphere ends of `rings` / 2 bands each (rounded up to an even count).
Mesh Capsule(float radius, float height, int segments = 12, int rings = 8);
// A flat rectangle facing +y, `width` along x and `depth` along z, split into
// a grid (water needs the inner vertices for its waves).
Mesh Plane(float width, float depth, int segmentsX = 1, int segmentsZ = 1);

// Placement matrix: translate * rotate (Euler degrees, z then x then y) * scale.
Matrix4 Place(const Vector3& position, const Vector3& eulerDegrees = Vector3(0), const Vector3& scale = Vector3(1));

// One shape of a merged mesh.
struct Part {
  Mesh mesh;
  Matrix4 transform = Matrix4(1);
  Vector4 color{1, 1, 1, 1};
};
// Merges shapes into one mesh (one draw for a whole figure part or prop).
Mesh Merge(std::initializer_list<Part> parts, std::string name = {});

}  // namespace Shapes
}  // namespace hb
