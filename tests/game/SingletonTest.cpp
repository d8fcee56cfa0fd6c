/*
 * Covers three ways to hold one shared instance: a manager looked up in the loaded scene, a plain
 * object made on first use, and a root entity that outlives scene loads. The scene tests register
 * a builder under a name, load it twice and compare what is found after each load.
 */
#include "engine/scene/SceneManager.h"
#include "game/core/GlobalData.h"
#include "game/core/SceneSingleton.h"
#include "game/core/Singleton.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

struct FlowManager : SceneSingleton<FlowManager> {};
struct Counter {
  int value = 0;
};

class SingletonTest : public test::EngineTest {
 protected:
  // The cache is static and outlives a test, so names left in it by one test would reach the next.
  SingletonTest() { GlobalData::cache.clear(); }
  ~SingletonTest() override { GlobalData::cache.clear(); }
};

TEST_F(SingletonTest, SceneSingletonFindsTheNewManagerAfterAReload) {
  engine.Scenes().Register("Gameplay",
                           [](Scene& scene) { scene.CreateEntity("GameManager").AddComponent<FlowManager>(); });
  // Asking before the load shows that a null answer is not remembered: the same call must find the
  // manager afterwards.
  EXPECT_EQ(FlowManager::Instance(), nullptr);
  engine.Scenes().LoadSceneNow("Gameplay");
  FlowManager* first = FlowManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(FlowManager::Instance(), first);

  engine.Scenes().LoadScene("Gameplay");
  // LoadScene does not replace the scene at once as LoadSceneNow does, so a frame has to run
  // first.
  Frames(1);
  FlowManager* second = FlowManager::Instance();
  ASSERT_NE(second, nullptr);
  // The new pointer is compared with the live scene and not with first, whose object went with the
  // old scene and whose address may be used again.
  EXPECT_EQ(second, ActiveScene().FindFirst<FlowManager>());
  EXPECT_EQ(engine.Scenes().LoadCount(), 2);
}

TEST_F(SingletonTest, PlainSingletonIsMadeOnce) {
  Singleton<Counter>::Instance().value = 7;
  EXPECT_EQ(Singleton<Counter>::Instance().value, 7);
}

TEST_F(SingletonTest, GlobalDataKeepsOnlyTheFirstRootOfEachName) {
  engine.Scenes().Register("MainMenu", [](Scene& scene) {
    scene.CreateEntity("Services").AddComponent<GlobalData>();
    Entity& holder = scene.CreateEntity("Holder");
    scene.CreateEntity("Nested", &holder).AddComponent<GlobalData>();
  });
  engine.Scenes().LoadSceneNow("MainMenu");
  // The Ref is tested again after the second load to see whether this very entity is still alive.
  Ref<Entity> first(engine.Scenes().Find("Services"));
  ASSERT_TRUE(first);
  EXPECT_EQ(&first->GetScene(), &engine.Scenes().PersistentScene());

  engine.Scenes().LoadScene("MainMenu");
  Frames(2);
  int count = 0;
  // The count takes in the persistent scene too, since the kept root lives there while a duplicate
  // would come from the newly loaded one.
  engine.Scenes().ForEachLoadedScene([&](Scene& scene) {
    scene.ForEachEntity([&](Entity& e) {
      count += e.Name() == "Services";
      return true;
    });
  });
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(first) << "the survivor is the one from the first load";
  EXPECT_EQ(engine.Scenes().Find("Services"), first.Get());
  EXPECT_NE(ActiveScene().Find("Holder/Nested"), nullptr) << "a child is not kept across loads and is rebuilt";
}

}  // namespace
}  // namespace hb
