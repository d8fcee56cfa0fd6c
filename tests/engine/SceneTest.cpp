/*
 * Pins down the life of entities and components: which hooks run, in what order and in which
 * frame, as they are created, activated, disabled, destroyed or carried across a scene load. Most
 * tests attach a Recorder, run frames and compare the shared journal with an exact list, so a
 * missing, extra or misplaced hook fails. The journal is cleared between phases to keep each list
 * to the calls of its own phase.
 */
#include "Recorder.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hb {
namespace {

using test::Journal;
using test::JournalHolder;
using test::Recorder;

// Bases are destroyed in reverse order of declaration, which is why the order here matters.
class SceneTest : public JournalHolder, public test::EngineTest {};

TEST_F(SceneTest, HooksRunInFrameOrder) {
  Entity& e = ActiveScene().CreateEntity("e");
  e.AddComponent<Recorder>(journal, "a");
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
  Frames(2);
  EXPECT_EQ(journal,
            (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
  journal.clear();
  Destroy(e);
  EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
  // The destroyed component still gets a full frame of updates before its closing hooks.
  Frames(1);
  EXPECT_EQ(journal, (Journal{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(SceneTest, PrefabWakesWholeTreeAfterBuilding) {
  int seenChildren = -1;
  // A value the journal can't reach here, so a builder that never ran would show.
  size_t journalWhileBuilding = 99;
  struct Counter : Component {
    explicit Counter(int& out) : out_(out) {}
    void Awake() override { out_ = GetTransform().ChildCount(); }
    int& out_;
  };
  Prefab prefab("Guard", [&](Entity& root) {
    root.GetTransform().SetLocalPosition({1, 2, 3});
    root.AddComponent<Counter>(seenChildren);
    Entity& child = root.GetScene().CreateEntity("Body", &root);
    child.AddComponent<Recorder>(journal, "body");
    // Overwritten by each build, so the value checked is that of the second copy. It is 2 from the
    // first copy's Awake and OnEnable; a hook run early in the second build would raise it.
    journalWhileBuilding = journal.size();
  });
  Entity* a = ActiveScene().Instantiate(prefab);
  Entity* b = ActiveScene().Instantiate(prefab);
  EXPECT_EQ(journalWhileBuilding, 2u) << "nothing of the second copy wakes while it is built";
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a, b);
  // The Counter was added before the child existed, so a count of 1 shows that Awake waited for
  // the whole tree.
  EXPECT_EQ(seenChildren, 1);
  EXPECT_EQ(a->Name(), "Guard");
  EXPECT_EQ(a->GetTransform().Position(), Vector3(1, 2, 3));
  EXPECT_EQ(journal, (Journal{"body.Awake", "body.OnEnable", "body.Awake", "body.OnEnable"}));
}

TEST_F(SceneTest, InactiveEntityWakesOnFirstActivation) {
  Entity& parent = ActiveScene().CreateEntity("parent");
  parent.SetActive(false);
  Entity& child = ActiveScene().CreateEntity("child", &parent);
  child.AddComponent<Recorder>(journal, "c");
  Frames(1);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.ActiveInHierarchy());
  parent.SetActive(true);
  EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable"}));
  journal.clear();
  child.SetActive(false);
  // The child is already off, so turning off its parent must not send OnDisable a second time.
  parent.SetActive(false);
  EXPECT_EQ(journal, (Journal{"c.OnDisable"}));
  journal.clear();
  child.SetActive(true);  // the parent still keeps it inactive
  EXPECT_TRUE(journal.empty());
}

TEST_F(SceneTest, DisabledComponentSkipsUpdateButKeepsItsEntity) {
  Entity& e = ActiveScene().CreateEntity("e");
  Recorder& r = e.AddComponent<Recorder>(journal, "r");
  r.SetEnabled(false);
  Frames(1);
  // Adding to an active entity wakes and enables the component at once, before SetEnabled can act.
  // Start is missing because it waits for the first frame in which the component is enabled.
  EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable", "r.OnDisable"}));
  journal.clear();
  r.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(journal, (Journal{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(SceneTest, RefReadsEmptyAfterDestruction) {
  Entity& e = ActiveScene().CreateEntity("e");
  Ref<Recorder> component(&e.AddComponent<Recorder>(journal, "r"));
  Ref<Entity> entity(&e);
  DestroyImmediate(e);
  EXPECT_FALSE(entity);
  EXPECT_FALSE(component);
  EXPECT_EQ(journal.back(), "r.OnDestroy");
  Frames(1);
  EXPECT_EQ(ActiveScene().Roots().size(), 0u);
}

TEST_F(SceneTest, ComponentCreatedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    explicit Spawner(Journal& j) : journal(j) {}
    void Update() override {
      if (!spawned) GetEntity().GetScene().CreateEntity("late").AddComponent<Recorder>(journal, "late");
      spawned = true;
    }
    Journal& journal;
    // Without this flag a new entity would be spawned every frame and the counts below would be
    // wrong.
    bool spawned = false;
  };
  ActiveScene().CreateEntity("spawner").AddComponent<Spawner>(journal);
  Frames(1);
  EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable"}));
  Frames(1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "late.Start"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "late.Update"), 1);
}

TEST_F(SceneTest, AsyncLoadWaitsForActivationAndKeepsPersistentEntities) {
  int builds = 0;
  engine.Scenes().Register("Level", [&](Scene& scene) {
    ++builds;
    scene.CreateEntity("LevelRoot");
  });
  engine.Scenes().LoadSceneNow("Level");
  Entity& keeper = ActiveScene().CreateEntity("Services");
  engine.Scenes().DontDestroyOnLoad(keeper);
  // Both loads create a root of the same name, so only a Ref to the old one can tell whether it
  // was destroyed or replaced.
  Ref<Entity> oldRoot(ActiveScene().Find("LevelRoot"));

  auto op = engine.Scenes().LoadAsync("Level");
  ASSERT_TRUE(op);
  // Must be set before any frame runs, or the load could finish first. Progress then rests at 0.9
  // and the old scene stays until the flag is set again.
  op->allowSceneActivation = false;
  Frames(3);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_TRUE(oldRoot);
  op->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1);
  EXPECT_FALSE(oldRoot);
  EXPECT_EQ(builds, 2);
  EXPECT_NE(engine.Scenes().Find("LevelRoot"), nullptr);
  EXPECT_NE(engine.Scenes().Find("Services"), nullptr);
  EXPECT_EQ(engine.Scenes().LoadAsync("Nowhere"), nullptr);
}

}  // namespace
}  // namespace hb
