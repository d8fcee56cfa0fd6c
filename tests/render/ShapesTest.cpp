/*
 * Checks generated meshes by counts, bounds, normals and winding, then how meshes are merged,
 * appended and validated. A table of ShapeCase rows runs through one parameterised test, which
 * builds the mesh in its body. Flat shading is the rule behind the vertex counts: faces at
 * different angles can't share vertices, because a vertex stores one normal. Validate returns
 * empty text for a sound mesh and otherwise a message naming the array at fault.
 */
#include "engine/render/Shapes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace hb {
namespace {

struct ShapeCase {
  // Becomes part of the test's name, so it must be unique and hold just letters, digits or
  // underscores.
  std::string name;
  // A function, so the mesh is built when the test runs and not while the table is set up.
  std::function<Mesh()> build;
  size_t vertices;
  size_t triangles;
  Vector3 min;
  Vector3 max;
  bool closed;  // a solid around its origin: every face looks away from it
};

class ShapesTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapesTest, CountsBoundsAndOutwardFaces) {
  const ShapeCase& shape = GetParam();
  const Mesh mesh = shape.build();
  // Must pass before the loops below, which use the indices to read positions and normals
  // unchecked.
  ASSERT_EQ(mesh.Validate(), "");
  EXPECT_EQ(mesh.VertexCount(), shape.vertices);
  EXPECT_EQ(mesh.TriangleCount(), shape.triangles);
  EXPECT_EQ(mesh.colors.size(), mesh.VertexCount());
  EXPECT_EQ(mesh.uvs.size(), mesh.VertexCount());
  const Bounds& bounds = mesh.GetBounds();
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(bounds.min[axis], shape.min[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(bounds.max[axis], shape.max[axis], 1e-4f) << "axis " << axis;
  }
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    const Vector3 winding = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    // A zero-length cross product has no direction, so this stops the test before the normalize
    // below divides by zero.
    ASSERT_GT(glm::length(winding), 0) << "degenerate triangle " << t / 3;
    // For a convex solid around the origin, an outward normal points the same way as the face's
    // centroid. The plane passes through the origin, where this product is zero, so it isn't
    // marked closed.
    const Vector3 centroid = (mesh.positions[a] + mesh.positions[b] + mesh.positions[c]) / 3.0f;
    for (uint32_t corner : {a, b, c}) {
      const Vector3& n = mesh.normals[corner];
      ASSERT_NEAR(glm::length(n), 1, 1e-4f);
      // Flat shading: the stored normal is the face's own.
      ASSERT_GT(glm::dot(glm::normalize(winding), n), 0.999f) << "triangle " << t / 3;
      if (shape.closed) {
        ASSERT_GT(glm::dot(n, centroid), 0) << "triangle " << t / 3 << " faces inwards";
      }
    }
  }
}

// Sizes are full extents, so a box 2 wide spans -1 to 1. The sphere has 2 x 8 pole triangles of 3
// vertices and 2 x 8 quads of 4: 48 + 64 = 112 vertices and 16 + 32 = 48 triangles. The capsule
// adds 8 quads, giving 144 and 64. The plane's 2 x 3 cells share a grid of 3 x 4 = 12 vertices, as
// they face the same way.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapesTest,
    ::testing::Values(
        ShapeCase{"Box",
                  [] {
                    return Shapes::Box({2, 1, 4});
                  },
                  24,
                  12,
                  {-1, -0.5f, -2},
                  {1, 0.5f, 2},
                  true},
        // 8 sides of 4 vertices, two caps of centre + 8.
        ShapeCase{
            "Cylinder", [] { return Shapes::Cylinder(0.5f, 2, 8); }, 50, 32, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        // 8 side triangles, a base of centre + 8.
        ShapeCase{
            "Cone", [] { return Shapes::Cone(0.5f, 1, 8); }, 33, 16, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        // Bands: pole triangles, two quad rings, pole triangles.
        ShapeCase{"Sphere", [] { return Shapes::Sphere(1, 8, 4); }, 112, 48, {-1, -1, -1}, {1, 1, 1}, true},
        // Two half spheres of two bands each and the cylinder band between them.
        ShapeCase{"Capsule",
                  [] { return Shapes::Capsule(0.5f, 2, 8, 4); },
                  144,
                  64,
                  {-0.5f, -1, -0.5f},
                  {0.5f, 1, 0.5f},
                  true},
        ShapeCase{"Plane", [] { return Shapes::Plane(2, 4, 2, 3); }, 12, 12, {-1, 0, -2}, {1, 0, 2}, false}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST(ShapesTest, PlaneFacesUp) {
  const Mesh plane = Shapes::Plane(1, 1, 3, 3);
  for (const Vector3& n : plane.normals) EXPECT_EQ(n, kUp);
}

TEST(ShapesTest, CapsuleNoTallerThanItsEndsBecomesASphere) {
  // The two ends alone need a height of 1, more than the 0.5 asked for. The radius wins, so the
  // top lies at 0.5 and not at 0.25.
  const Mesh capsule = Shapes::Capsule(0.5f, 0.5f, 8, 4);
  EXPECT_EQ(capsule.Validate(), "");
  EXPECT_EQ(capsule.TriangleCount(), 48u);  // the empty cylinder band is left out
  EXPECT_NEAR(capsule.GetBounds().max.y, 0.5f, 1e-5f);
}

TEST(MeshTest, MergePlacesTintsAndKeepsWindingUnderAMirror) {
  // The second box is scaled by -1 in x. A mirror reverses the winding, so Merge has to turn those
  // triangles round to keep them facing outwards.
  const Mesh merged =
      Shapes::Merge({{Shapes::Box(Vector3(1)), Shapes::Place({3, 0, 0}), {1, 0, 0, 1}},
                     {Shapes::Box(Vector3(1)), Shapes::Place({-3, 0, 0}, {}, {-1, 1, 1}), {0, 0, 1, 1}}},
                    "Pair");
  ASSERT_EQ(merged.Validate(), "");
  EXPECT_EQ(merged.name, "Pair");
  EXPECT_EQ(merged.VertexCount(), 48u);
  EXPECT_NEAR(merged.GetBounds().min.x, -3.5f, 1e-5f);
  EXPECT_NEAR(merged.GetBounds().max.x, 3.5f, 1e-5f);
  EXPECT_EQ(merged.colors.front(), Vector4(1, 0, 0, 1));
  EXPECT_EQ(merged.colors.back(), Vector4(0, 0, 1, 1));
  for (size_t t = 0; t < merged.indices.size(); t += 3) {
    const uint32_t a = merged.indices[t], b = merged.indices[t + 1], c = merged.indices[t + 2];
    const Vector3 winding =
        glm::cross(merged.positions[b] - merged.positions[a], merged.positions[c] - merged.positions[a]);
    // The boxes span 2.5 to 3.5 on either side, so the sign of x tells which box a vertex belongs
    // to.
    const Vector3 centre = merged.positions[a].x > 0 ? Vector3(3, 0, 0) : Vector3(-3, 0, 0);
    // Both checks are needed: winding and normal could agree with each other while both point
    // inwards.
    EXPECT_GT(glm::dot(winding, merged.normals[a]), 0) << "triangle " << t / 3;
    EXPECT_GT(glm::dot(merged.normals[a], merged.positions[a] - centre), 0) << "triangle " << t / 3;
  }
}

TEST(MeshTest, AppendFillsArraysAMeshLeftOut) {
  // It has no normals or colours and goes in first. Unless its 3 entries are filled in, the box's
  // 24 would line up with the wrong vertices; filled, they make 27, with white as the default
  // colour.
  Mesh fan;
  fan.positions = {{0, 0, 0}, {1, 0, 1}, {-1, 0, 1}};
  fan.indices = {0, 1, 2};
  Mesh merged;
  merged.Append(fan);
  merged.Append(Shapes::Box(Vector3(1)));
  EXPECT_EQ(merged.Validate(), "");
  EXPECT_EQ(merged.normals.size(), 27u);
  EXPECT_EQ(merged.colors[0], Vector4(1));
}

TEST(MeshTest, ValidateNamesTheBadArray) {
  Mesh mesh = Shapes::Box(Vector3(1));
  // A box has 24 vertices, so 99 is out of range. Three indices are added to keep whole triangles,
  // leaving the range as the fault to report.
  mesh.indices.push_back(99);
  mesh.indices.push_back(0);
  mesh.indices.push_back(1);
  EXPECT_NE(mesh.Validate().find("indices refers to vertex 99"), std::string::npos) << mesh.Validate();
  mesh = Shapes::Box(Vector3(1));
  mesh.colors.pop_back();
  EXPECT_NE(mesh.Validate().find("colors has 23 entries"), std::string::npos) << mesh.Validate();
}

}  // namespace
}  // namespace hb
