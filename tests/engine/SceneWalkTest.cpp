// The frame passes skip subtrees with nothing to call. These cases put a
// component with frame hooks into such a subtree, or take it out, by every
// route the scene offers, and check that it and its neighbours are still
// called exactly as before the skipping.
#include "Recorder.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace hb {
namespace {

using test::Journal;
using test::JournalHolder;
using test::Recorder;

// Scenery: a wall or a prop. It overrides only hooks the frame passes do not call.
class Prop : public Component {
 public:
  void Awake() override {}
  void OnTriggerEnter(Collider&) override {}
};

// Runs a job once, in its next Update or LateUpdate.
class Script : public Component {
 public:
  std::function<void()> onUpdate;
  std::function<void()> onLateUpdate;
  void Update() override { Run(onUpdate); }
  void LateUpdate() override { Run(onLateUpdate); }

 private:
  static void Run(std::function<void()>& job) {
    if (job) std::exchange(job, nullptr)();
  }
};

class StartOnly : public Component {
 public:
  void Start() override {}
};
class LateOnly : public Component {
 public:
  void LateUpdate() override {}
};
class RecorderKind : public Recorder {
 public:
  using Recorder::Recorder;
};
class PrivateUpdate : public Component {
  void Update() override {}
};

static_assert(!HasFrameHooks<Prop>(), "Awake and trigger hooks are not frame hooks");
static_assert(!HasFrameHooks<Component>());
static_assert(HasFrameHooks<StartOnly>());
static_assert(HasFrameHooks<LateOnly>());
static_assert(HasFrameHooks<Script>());
static_assert(HasFrameHooks<RecorderKind>(), "hooks inherited from a base between it and Component count");
static_assert(HasFrameHooks<PrivateUpdate>(), "a hook the trait cannot name counts");
static_assert(FrameHookKinds<StartOnly>() == kStartHook);
static_assert(FrameHookKinds<LateOnly>() == kLateUpdateHook);
static_assert(FrameHookKinds<Script>() == (kUpdateHook | kLateUpdateHook));
static_assert(FrameHookKinds<PrivateUpdate>() == kUpdateHook, "each pass is asked about its own hook");

const Journal kTwoFrames{"Start", "Update", "LateUpdate", "Update", "LateUpdate"};
const Journal kNone{};
const Journal kOneMoreFrame{"Update", "LateUpdate"};
const Journal kTwoMoreFrames{"Update", "LateUpdate", "Update", "LateUpdate"};

// A director root walked first, then scenery built the way stages are:
// Stage/Block0..2/Prop, each entity with a Prop, in the active scene and in
// the persistent one.
struct World {
  Scene& scene;
  SceneManager& scenes;
  Journal& journal;
  Script& director;
  Entity& stage;
  Entity& prop;      // Stage/Block1/Prop
  Entity& keptProp;  // the persistent scene's Kept/Block1/Prop
};

class SceneWalkTest : public JournalHolder, public test::EngineTest {
 protected:
  static Entity& MakeScenery(Scene& scene, const std::string& name) {
    Entity& root = scene.CreateEntity(name);
    root.AddComponent<Prop>();
    for (int i = 0; i < 3; ++i) {
      Entity& block = scene.CreateEntity("Block" + std::to_string(i), &root);
      block.AddComponent<Prop>();
      scene.CreateEntity("Prop", &block).AddComponent<Prop>();
    }
    return root;
  }

  World MakeWorld() {
    Script& director = ActiveScene().CreateEntity("Director").AddComponent<Script>();
    Entity& stage = MakeScenery(ActiveScene(), "Stage");
    Entity& kept = MakeScenery(engine.Scenes().PersistentScene(), "Kept");
    return {ActiveScene(),
            engine.Scenes(),
            journal,
            director,
            stage,
            *stage.FindChild("Block1/Prop"),
            *kept.FindChild("Block1/Prop")};
  }

  // The Start, Update and LateUpdate calls `label` received, in order.
  Journal FrameHooksOf(const std::string& label) const {
    Journal hooks;
    for (const std::string& entry : journal)
      for (const char* hook : {"Start", "Update", "LateUpdate"})
        if (entry == label + "." + hook) hooks.push_back(hook);
    return hooks;
  }
};

// ---- joining a skipped subtree ----

struct Join {
  const char* name;
  std::function<void(World&)> place;  // puts a Recorder "r" under the scenery
};
void PrintTo(const Join& join, std::ostream* out) { *out << join.name; }

class SceneWalkJoinTest : public SceneWalkTest, public testing::WithParamInterface<Join> {};

TEST_P(SceneWalkJoinTest, HookedComponentInSceneryGetsEveryFrameHook) {
  World world = MakeWorld();
  Frames(2);  // the scenery has been skipped
  GetParam().place(world);
  Frames(2);
  EXPECT_EQ(FrameHooksOf("r"), kTwoFrames);
}

Entity& Guard(World& w, Entity* parent = nullptr) {
  Entity& guard = w.scene.CreateEntity("Guard", parent);
  guard.AddComponent<Recorder>(w.journal, "r");
  return guard;
}

const Join kJoins[] = {
    {"AddedToAProp", [](World& w) { w.prop.AddComponent<Recorder>(w.journal, "r"); }},
    {"OnANewChildOfAProp", [](World& w) { Guard(w, &w.prop); }},
    {"ReparentedInKeepingWorld", [](World& w) { Guard(w).SetParent(&w.prop, true); }},
    {"ReparentedInKeepingLocal", [](World& w) { Guard(w).GetTransform().SetParent(&w.prop.GetTransform(), false); }},
    {"NestedInAHooklessEntityThatIsReparentedIn",
     [](World& w) {
       Entity& patrol = w.scene.CreateEntity("Patrol");
       Guard(w, &w.scene.CreateEntity("Post", &patrol));
       patrol.SetParent(&w.prop);
     }},
    {"InstantiatedUnderAProp",
     [](World& w) {
       const Prefab prefab("Squad", [&w](Entity& root) { Guard(w, &w.scene.CreateEntity("Post", &root)); });
       w.scene.Instantiate(prefab, &w.prop);
     }},
    {"AddedWhileThePropWasInactive",
     [](World& w) {
       w.prop.SetActive(false);
       Guard(w, &w.prop);
       w.prop.SetActive(true);
     }},
    {"SceneryMovedToThePersistentScene",
     [](World& w) {
       Guard(w, &w.prop);
       w.scenes.DontDestroyOnLoad(w.stage);
     }},
    {"ReparentedIntoAnotherScenesScenery", [](World& w) { Guard(w).SetParent(&w.keptProp); }},
    {"MovedOutAndBackIn",
     [](World& w) {
       Entity& guard = Guard(w, &w.prop);
       guard.SetParent(nullptr);
       guard.SetParent(w.stage.FindChild("Block2/Prop"));
     }},
};

INSTANTIATE_TEST_SUITE_P(Routes, SceneWalkJoinTest, testing::ValuesIn(kJoins),
                         [](const testing::TestParamInfo<Join>& info) { return info.param.name; });

// ---- leaving it ----

struct Leave {
  const char* name;
  std::function<void(World&, Entity& guardA, Recorder& a)> remove;
  const Journal& aGets;  // in the two frames after `remove`
};
void PrintTo(const Leave& leave, std::ostream* out) { *out << leave.name; }

class SceneWalkLeaveTest : public SceneWalkTest, public testing::WithParamInterface<Leave> {};

// "a" leaves; "b", its sibling under the same prop, must not lose its hooks
// with it, and "a" gets none once it is gone (deferred destruction waits for
// the end of the frame).
TEST_P(SceneWalkLeaveTest, LeavingTakesOnlyItsOwnHooksAlong) {
  World world = MakeWorld();
  Entity& guardA = world.scene.CreateEntity("GuardA", &world.prop);
  Recorder& a = guardA.AddComponent<Recorder>(journal, "a");
  world.scene.CreateEntity("GuardB", &world.prop).AddComponent<Recorder>(journal, "b");
  Frames(1);
  journal.clear();
  GetParam().remove(world, guardA, a);
  Frames(2);
  EXPECT_EQ(FrameHooksOf("b"), kTwoMoreFrames);
  EXPECT_EQ(FrameHooksOf("a"), GetParam().aGets);
}

const Leave kLeaves[] = {
    {"ComponentDestroyed", [](World&, Entity&, Recorder& a) { Destroy(a); }, kOneMoreFrame},
    {"EntityDestroyed", [](World&, Entity& guardA, Recorder&) { Destroy(guardA); }, kOneMoreFrame},
    {"EntityDestroyedNow", [](World&, Entity& guardA, Recorder&) { DestroyImmediate(guardA); }, kNone},
    {"EntityDestroyedNowDuringUpdate",
     [](World& w, Entity& guardA, Recorder&) {
       // The destroyed entity leaves the lists when the pass ends.
       w.director.onUpdate = [&guardA] { DestroyImmediate(guardA); };
     },
     kNone},
    {"Deactivated", [](World&, Entity& guardA, Recorder&) { guardA.SetActive(false); }, kNone},
    {"Disabled", [](World&, Entity&, Recorder& a) { a.SetEnabled(false); }, kNone},
    {"ReparentedToARoot", [](World&, Entity& guardA, Recorder&) { guardA.SetParent(nullptr); }, kTwoMoreFrames},
    {"ReparentedToAnotherProp",
     [](World& w, Entity& guardA, Recorder&) { guardA.SetParent(w.stage.FindChild("Block0/Prop"), false); },
     kTwoMoreFrames},
    {"ReparentedDuringUpdate",
     [](World& w, Entity& guardA, Recorder&) {
       w.director.onUpdate = [&w, &guardA] { guardA.SetParent(&w.keptProp); };
     },
     kTwoMoreFrames},
    {"MovedToAnotherScene", [](World& w, Entity& guardA, Recorder&) { guardA.SetParent(&w.keptProp); }, kTwoMoreFrames},
};

INSTANTIATE_TEST_SUITE_P(Routes, SceneWalkLeaveTest, testing::ValuesIn(kLeaves),
                         [](const testing::TestParamInfo<Leave>& info) { return info.param.name; });

// ---- joining during a pass ----

struct Spawn {
  const char* name;
  bool directorFirst;  // the spawning component is walked before the scenery, or after it
  bool inLateUpdate;
};
void PrintTo(const Spawn& spawn, std::ostream* out) { *out << spawn.name; }

class SceneWalkSpawnTest : public SceneWalkTest, public testing::WithParamInterface<Spawn> {};

// Added to skipped scenery by another component's hook: woken at once, started
// and updated from the next pass, as anywhere else.
TEST_P(SceneWalkSpawnTest, ComponentAddedDuringAPassStartsOnTheNext) {
  const Spawn& spawn = GetParam();
  World world = MakeWorld();
  Script& director = spawn.directorFirst ? world.director : ActiveScene().CreateEntity("Late").AddComponent<Script>();
  Frames(2);
  auto add = [&world] { world.prop.AddComponent<Recorder>(world.journal, "r"); };
  (spawn.inLateUpdate ? director.onLateUpdate : director.onUpdate) = add;
  Frames(1);
  EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable"}));
  Frames(1);
  EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

const Spawn kSpawns[] = {
    {"UpdateBeforeTheScenery", true, false},
    {"UpdateAfterTheScenery", false, false},
    {"LateUpdateBeforeTheScenery", true, true},
    {"LateUpdateAfterTheScenery", false, true},
};

INSTANTIATE_TEST_SUITE_P(Passes, SceneWalkSpawnTest, testing::ValuesIn(kSpawns),
                         [](const testing::TestParamInfo<Spawn>& info) { return info.param.name; });

}  // namespace
}  // namespace hb
