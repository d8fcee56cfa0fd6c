/*
 * Builds shapes as triangle lists in a Mesh. Round shapes are described as a profile of radius and
 * height pairs, which Lathe turns around the y axis into caps and bands of faces; Box passes its
 * corners straight to AddFace, and Plane lays out a grid itself. They all add vertices through
 * AddVertex and triangles through AddTriangle, which settles the winding from a normal, so callers
 * need not order corners by hand. AddFace finds its own normal by pointing away from the origin,
 * which is why shapes are built centred there and moved afterwards with Place and Merge.
 */
#include "engine/render/Shapes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace hb::Shapes {
namespace {

// Grows the four vertex arrays together, so one index addresses the same vertex in each of them.
// The returned index stays valid because vertices are only appended here.
uint32_t AddVertex(Mesh& mesh, const Vector3& position, const Vector3& normal, const Vector2& uv) {
  mesh.positions.push_back(position);
  mesh.normals.push_back(normal);
  mesh.colors.emplace_back(1, 1, 1, 1);
  mesh.uvs.push_back(uv);
  return static_cast<uint32_t>(mesh.positions.size() - 1);
}

// Appends triangle (a, b, c), swapping two corners if needed so that its
// winding faces `normal`.
void AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, const Vector3& normal) {
  // The cross product points to the side from which a, b, c run counter-clockwise. If that is
  // opposite to the normal, exchanging b and c turns the triangle over.
  const Vector3 cross = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
  if (glm::dot(cross, normal) < 0) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Appends a flat face through the corners in ring order (3 or 4 of them),
// facing away from the shape's centre (the origin).
void AddFace(Mesh& mesh, std::initializer_list<Vector3> corners, std::initializer_list<Vector2> uvs) {
  const Vector3* p = corners.begin();
  const size_t count = corners.size();
  Vector3 centroid(0);
  for (const Vector3& c : corners) centroid += c;
  centroid /= static_cast<float>(count);
  Vector3 normal = glm::cross(p[1] - p[0], p[2] - p[0]);
  // A quad whose first two corners coincide has no area in its first half, so the normal comes
  // from the other half, corners 0, 2 and 3.
  if (count == 4 && glm::length(normal) < 1e-12f) normal = glm::cross(p[2] - p[0], p[3] - p[0]);
  // A box with size.x = 0 loses its y and z faces here, while its two x faces stay, back to back.
  if (glm::length(normal) < 1e-12f) return;  // no area (a flat box's side, an empty band)
  normal = glm::normalize(normal);
  // The outward test needs the shape around the origin. A face whose plane passes through the
  // origin gives a dot product of about 0 and has no clear outward side, so it depends on the
  // corner order.
  if (glm::dot(normal, centroid) < 0) normal = -normal;

  uint32_t first = 0;
  const Vector2* uv = uvs.begin();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t index = AddVertex(mesh, p[i], normal, uv[i]);
    if (i == 0) first = index;
  }
  // The corners were added one after another, so a quad splits along its 0-2 diagonal into first +
  // 0, 1, 2 and first + 0, 2, 3.
  AddTriangle(mesh, first, first + 1, first + 2, normal);
  if (count == 4) AddTriangle(mesh, first, first + 2, first + 3, normal);
}

// A point of a profile turned around the y axis: distance from the axis and height.
struct ProfilePoint {
  float radius;
  float y;
};

// Angle 0 points along +z and a quarter turn along +x.
Vector3 OnRing(const ProfilePoint& point, float angle) {
  return {point.radius * std::sin(angle), point.y, point.radius * std::cos(angle)};
}

// Turns a profile (top to bottom) around the y axis. A flat step to or from
// the axis becomes a cap sharing its vertices; every other band gets one flat
// face per segment (a triangle where it meets the axis).
Mesh Lathe(const std::vector<ProfilePoint>& profile, int segments) {
  // Fewer than three segments would enclose no volume.
  segments = std::max(segments, 3);
  Mesh mesh;
  const float step = 2 * Math::kPi / static_cast<float>(segments);
  // Writing the test as k + 1 < size keeps an empty profile from wrapping around, as size() - 1
  // would.
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    const ProfilePoint& top = profile[k];
    const ProfilePoint& bottom = profile[k + 1];
    // Texture v follows the position in the profile, not the distance along it: a cylinder's four
    // points get 0, 1/3, 2/3 and 1, so its side covers the middle third.
    const float v0 = static_cast<float>(k) / static_cast<float>(profile.size() - 1);
    const float v1 = static_cast<float>(k + 1) / static_cast<float>(profile.size() - 1);
    // Exact comparison works because callers pass the same height value for both points of a cap
    // and a literal 0 for the axis.
    const bool cap = top.y == bottom.y && (top.radius == 0 || bottom.radius == 0);
    if (cap) {
      const ProfilePoint& rim = top.radius == 0 ? bottom : top;
      const Vector3 normal = top.y >= 0 ? kUp : -kUp;
      const uint32_t centre = AddVertex(mesh, {0, rim.y, 0}, normal, {0.5f, 0.5f});
      for (int i = 0; i < segments; ++i) {
        const float a = step * static_cast<float>(i);
        AddVertex(mesh, OnRing(rim, a), normal, {0.5f + 0.5f * std::sin(a), 0.5f - 0.5f * std::cos(a)});
      }
      // The modulo closes the ring: with 12 segments, the last triangle joins centre + 12 to
      // centre + 1.
      for (int i = 0; i < segments; ++i)
        AddTriangle(mesh, centre, centre + 1 + i, centre + 1 + (i + 1) % segments, normal);
      continue;
    }
    for (int i = 0; i < segments; ++i) {
      const float a0 = step * static_cast<float>(i);
      const float a1 = step * static_cast<float>(i + 1);
      const float u0 = static_cast<float>(i) / static_cast<float>(segments);
      const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
      // At a tip the angle does not move the point, since its radius is 0. Halving between the two
      // angles goes with the u value, which is centred over the segment.
      if (top.radius == 0) {
        AddFace(mesh, {OnRing(top, (a0 + a1) * 0.5f), OnRing(bottom, a1), OnRing(bottom, a0)},
                {{(u0 + u1) * 0.5f, v0}, {u1, v1}, {u0, v1}});
      } else if (bottom.radius == 0) {
        AddFace(mesh, {OnRing(top, a0), OnRing(top, a1), OnRing(bottom, (a0 + a1) * 0.5f)},
                {{u0, v0}, {u1, v0}, {(u0 + u1) * 0.5f, v1}});
      } else {
        AddFace(mesh, {OnRing(top, a0), OnRing(top, a1), OnRing(bottom, a1), OnRing(bottom, a0)},
                {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
      }
    }
  }
  mesh.MarkChanged();
  return mesh;
}

// Latitude bands of a half sphere from its pole to its equator (or back),
// lifted by `centreY`.
void AddHemisphereProfile(std::vector<ProfilePoint>& profile, float radius, int bands, float centreY, bool top) {
  // Adds bands + 1 points, with the angle measured from the upper pole: 0 to 90 degrees for the
  // top half, 90 to 180 for the bottom. Two top bands give 0, 45 and 90.
  for (int j = 0; j <= bands; ++j) {
    const float t = static_cast<float>(j) / static_cast<float>(bands) * Math::kPi * 0.5f;
    const float angle = top ? t : Math::kPi * 0.5f + t;
    profile.push_back({radius * std::sin(angle), centreY + radius * std::cos(angle)});
  }
}

}  // namespace

Mesh Box(const Vector3& size) {
  Mesh mesh;
  const Vector3 h = size * 0.5f;
  // AddFace pairs these with the corners by position, so the first corner listed for a face gets
  // (0, 1).
  const std::initializer_list<Vector2> uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  // Corners of each face in ring order; AddFace works out which way it faces.
  AddFace(mesh, {{h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}}, uv);
  AddFace(mesh, {{-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}}, uv);
  AddFace(mesh, {{-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}}, uv);
  AddFace(mesh, {{-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}}, uv);
  AddFace(mesh, {{-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}}, uv);
  AddFace(mesh, {{h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}}, uv);
  mesh.MarkChanged();
  return mesh;
}

// Three bands come out of this profile: top cap, side, bottom cap.
Mesh Cylinder(float radius, float height, int segments) {
  const float h = height * 0.5f;
  return Lathe({{0, h}, {radius, h}, {radius, -h}, {0, -h}}, segments);
}

// The first band starts on the axis at a different height, so it becomes side triangles, and the
// second is the base cap.
Mesh Cone(float radius, float height, int segments) {
  const float h = height * 0.5f;
  return Lathe({{0, h}, {radius, -h}, {0, -h}}, segments);
}

Mesh Sphere(float radius, int segments, int rings) {
  // One ring would put both profile points on the axis and leave nothing to draw.
  rings = std::max(rings, 2);
  std::vector<ProfilePoint> profile;
  for (int j = 0; j <= rings; ++j) {
    const float angle = Math::kPi * static_cast<float>(j) / static_cast<float>(rings);
    // The poles get an exact 0 because sin(pi) in floating point is slightly off, and Lathe
    // recognises a tip by comparing with 0.
    profile.push_back({j == 0 || j == rings ? 0.0f : radius * std::sin(angle), radius * std::cos(angle)});
  }
  return Lathe(profile, segments);
}

Mesh Capsule(float radius, float height, int segments, int rings) {
  // Rounds up: 7 or 8 rings both give 4 bands per end.
  const int bands = std::max((rings + 1) / 2, 1);
  // Distance from the centre to each half sphere's equator: height 2 and radius 0.5 give 0.5. A
  // height below the diameter gives 0, so the result is a sphere taller than asked for.
  const float half = std::max(height * 0.5f - radius, 0.0f);
  std::vector<ProfilePoint> profile;
  // The top ends at its equator and the bottom starts at its own, so the band between them forms
  // the straight side. With half = 0 that band has no area and AddFace drops it.
  AddHemisphereProfile(profile, radius, bands, half, true);
  AddHemisphereProfile(profile, radius, bands, -half, false);
  // Pins both poles to the axis, for the same exact test in Lathe.
  profile.front().radius = 0;
  profile.back().radius = 0;
  return Lathe(profile, segments);
}

Mesh Plane(float width, float depth, int segmentsX, int segmentsZ) {
  segmentsX = std::max(segmentsX, 1);
  segmentsZ = std::max(segmentsZ, 1);
  Mesh mesh;
  for (int z = 0; z <= segmentsZ; ++z) {
    for (int x = 0; x <= segmentsX; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(segmentsX);
      const float v = static_cast<float>(z) / static_cast<float>(segmentsZ);
      // v = 0 lies on the +z edge and v = 1 on the -z edge. Neighbouring cells can share vertices
      // because the normal is the same everywhere.
      AddVertex(mesh, {(u - 0.5f) * width, 0, (0.5f - v) * depth}, kUp, {u, v});
    }
  }
  // A row has one vertex more than it has cells: with segmentsX = 2 it is 3, and the first cell
  // uses vertices 0, 1, 4 and 3.
  const uint32_t row = static_cast<uint32_t>(segmentsX + 1);
  for (uint32_t z = 0; z < static_cast<uint32_t>(segmentsZ); ++z) {
    for (uint32_t x = 0; x < static_cast<uint32_t>(segmentsX); ++x) {
      const uint32_t a = z * row + x;
      AddTriangle(mesh, a, a + 1, a + row + 1, kUp);
      AddTriangle(mesh, a, a + row + 1, a + row, kUp);
    }
  }
  mesh.MarkChanged();
  return mesh;
}

Matrix4 Place(const Vector3& position, const Vector3& eulerDegrees, const Vector3& scale) {
  // Points are scaled first, then turned, then moved, so the scale does not affect the position.
  const Matrix4 m = glm::translate(Matrix4(1), position) * glm::mat4_cast(Math::FromEuler(eulerDegrees));
  return glm::scale(m, scale);
}

Mesh Merge(std::initializer_list<Part> parts, std::string name) {
  Mesh mesh(std::move(name));
  for (const Part& part : parts) mesh.Append(part.mesh, part.transform, part.color);
  return mesh;
}

}  // namespace hb::Shapes
