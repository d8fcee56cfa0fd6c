/*
 * Checks how box sources in a scene become navigation input and then the engine's mesh. The
 * fixture sets up one scene for both tests: the first collects the boxes and compares world
 * coordinates, the second builds through the surface component and probes the result. OnMesh reads
 * the navigation pointer, which stays null until a test has built a mesh and fetched the current
 * system, so it must not be called before that.
 */
#include "NavTestWorld.h"

#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"

namespace hb::test {
namespace {

NavMeshSource& AddSource(Entity& entity, NavMeshSource::Kind kind, const Vector3& center, const Vector3& size) {
  NavMeshSource& source = entity.AddComponent<NavMeshSource>();
  source.kind = kind;
  source.center = center;
  source.size = size;
  return source;
}

// A stage root turned a quarter right, moved and scaled: its local +z runs
// along world +x. Under it a platform, a wall, a switched-off wall and a
// mirrored platform.
class NavMeshSourceTest : public EngineTest {
 protected:
  NavMeshSourceTest() {
    Scene& scene = ActiveScene();
    stage = &scene.CreateEntity("Stage");
    stage->GetTransform().SetPosition({100, 0, 50});
    stage->GetTransform().SetEulerAngles({0, 90, 0});
    stage->GetTransform().SetLocalScale({2, 1, 2});
    Entity& platform = scene.CreateEntity("Platform", stage);
    // Centre -0.5 with height 1 puts the top at y = 0, the height at which the tests probe.
    AddSource(platform, NavMeshSource::Kind::Walkable, {0, -0.5f, 0}, {4, 1, 6});  // 8 x 12 in the world
    Entity& wall = scene.CreateEntity("Wall", stage);
    wall.GetTransform().SetLocalPosition({0, 1, 1});
    // The local width of 2 becomes 4 across the 8 wide platform, which leaves 2 free at each end
    // for a path to get round.
    AddSource(wall, NavMeshSource::Kind::Obstacle, {0, 0, 0}, {2, 2, 0.5f});
    Entity& gate = scene.CreateEntity("Gate", stage);
    gate.GetTransform().SetLocalPosition({0, 1, -1.5f});
    AddSource(gate, NavMeshSource::Kind::Obstacle, {0, 0, 0}, {2, 2, 0.5f});
    gate.SetActive(false);
    // No parent here: only a collection over the whole scene reaches this platform.
    Entity& mirrored = scene.CreateEntity("Mirrored");
    mirrored.GetTransform().SetPosition({0, 0, -20});
    mirrored.GetTransform().SetLocalScale({-1, 1, 1});
    AddSource(mirrored, NavMeshSource::Kind::Walkable, {0, -0.5f, 0}, {6, 1, 6});
    surface = &stage->AddComponent<NavMeshSurface>();
  }
  bool OnMesh(const Vector3& point) const {
    NavHit hit;
    // The 0.1 reach must stay below half the wall's thickness in the world, 0.5 x 2 / 2 = 0.5, or
    // a probe at its centre would find floor beside it.
    return navigation->SamplePosition(point, 0.1f, hit);
  }

  Entity* stage = nullptr;
  NavMeshSurface* surface = nullptr;
  NavigationSystem* navigation = nullptr;
};

TEST_F(NavMeshSourceTest, CollectsBoxesInWorldSpaceFromActiveSourcesOnly) {
  NavBuildInput input;
  CollectNavMeshSources(*stage, input);
  ASSERT_EQ(input.walkableBoxes.size(), 1u);
  ASSERT_EQ(input.obstacleBoxes.size(), 1u) << "the switched-off gate adds nothing";
  Vector3 corners[8];
  input.walkableBoxes[0].Corners(corners);
  // Starts inside out, so that the first corner replaces both bounds.
  Vector3 lo(1e9f), hi(-1e9f);
  for (const Vector3& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  // Local 4 x 6, scaled by 2 and turned: 12 along world x, 8 along world z.
  EXPECT_LT(glm::distance(lo, Vector3(94, -1, 46)), 1e-3f);
  EXPECT_LT(glm::distance(hi, Vector3(106, 0, 54)), 1e-3f);

  input.Clear();
  CollectNavMeshSources(ActiveScene(), input);
  EXPECT_EQ(input.walkableBoxes.size(), 2u) << "the whole scene includes the mirrored platform";
}

TEST_F(NavMeshSourceTest, SurfaceBuildsTheEngineMeshFromItsSources) {
  ASSERT_EQ(NavigationSystem::Current(), nullptr);
  ASSERT_TRUE(surface->BuildNavMesh());
  navigation = NavigationSystem::Current();
  ASSERT_NE(navigation, nullptr) << "the surface adds the system the program did not";
  // The wall stands across world x = 102 (local z = 1, scaled by 2), z 48..52.
  EXPECT_TRUE(OnMesh({96, 0, 50}));
  EXPECT_TRUE(OnMesh({105, 0, 50}));
  EXPECT_FALSE(OnMesh({102, 0, 50}));
  EXPECT_TRUE(OnMesh({97, 0, 50})) << "the switched-off gate at x = 97 carves nothing";
  EXPECT_FALSE(OnMesh({0, 0, -20})) << "Children leaves out the platform elsewhere in the scene";

  NavPath path;
  EXPECT_EQ(navigation->CalculatePath({96, 0, 50}, {105, 0, 50}, path), NavPathStatus::Complete);
  EXPECT_GT(path.corners.size(), 2u) << "around the wall's end";

  surface->collectObjects = NavMeshSurface::CollectObjects::Scene;
  // The pointer from the first build is used again below, so the rebuild has to land in the same
  // system.
  ASSERT_TRUE(surface->BuildNavMesh());
  EXPECT_TRUE(OnMesh({0, 0, -20})) << "a mirrored box is still walkable on top";
}

}  // namespace
}  // namespace hb::test
