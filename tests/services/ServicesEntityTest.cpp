/*
 * Checks that the services entity built with the menu moves to the persistent scene, outlives
 * later scene loads and starts its services a single time. The fixture installs a hand-driven ad
 * network before a test body builds the entity, so initializeCalls counts the SDK starts.
 */
#include "engine/scene/SceneManager.h"
#include "game/services/AdMediationHelper.h"
#include "game/services/ServicesEntity.h"
#include "services/ServicesTestSupport.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

class ServicesEntityTest : public test::ServicesTest {
 protected:
  ServicesEntityTest() : network(&test::InstallFakeAdNetwork(engine)) {}

  int CountEntities(const std::string& name) {
    int count = 0;
    engine.Scenes().ForEachLoadedScene([&](Scene& scene) {
      scene.ForEachEntity([&](Entity& e) {
        count += e.Name() == name;
        return true;
      });
    });
    return count;
  }

  test::FakeAdNetwork* network = nullptr;
};

TEST_F(ServicesEntityTest, SurvivesSceneLoadsAndStartsTheServicesOnce) {
  engine.Scenes().Register("MainMenu", [](Scene& scene) {
    BuildServicesEntity(scene);
    scene.CreateEntity("MainMenuManager");
  });
  engine.Scenes().Register("Gameplay", [](Scene& scene) { scene.CreateEntity("GameManager"); });
  LogCapture log;
  engine.Scenes().LoadSceneNow("MainMenu");
  const Ref<Entity> services(engine.Scenes().Find("Services"));
  ASSERT_TRUE(services);
  EXPECT_EQ(&services->GetScene(), &engine.Scenes().PersistentScene());
  const Ref<SDKManager> first = SDKManager::instance;
  ASSERT_TRUE(first);
  ASSERT_TRUE(RunUntil([] { return RemoteConfigManager::dataFetched.load(); }));

  // MainMenu comes up twice, so its builder calls BuildServicesEntity twice more while the first
  // entity lives; neither call may leave a second one. CountEntities must therefore cover the
  // persistent scene too, where the one it expects sits.
  for (const char* scene : {"Gameplay", "MainMenu", "MainMenu"}) {
    engine.Scenes().LoadScene(scene);
    Frames(2);
  }
  EXPECT_EQ(CountEntities("Services"), 1);
  EXPECT_TRUE(services) << "the first services entity is the one kept";
  EXPECT_EQ(SDKManager::instance, first);
  EXPECT_EQ(AdMediationHelper::Instance(), services->GetComponent<AdMediationHelper>());
  EXPECT_EQ(network->initializeCalls, 1);
  EXPECT_EQ(log.Count("Ad mediation starting"), 1);
  EXPECT_EQ(log.Count("Remote config is not started; publishing the defaults"), 1);
}

TEST_F(ServicesEntityTest, ASecondStartUpComponentRemovesItsEntity) {
  ASSERT_NE(BuildServicesEntity(ActiveScene()), nullptr);
  Entity& copy = ActiveScene().CreateEntity("Services copy");
  const Ref<Entity> copyRef(&copy);
  // No frame runs before the next check, so the duplicate removes its entity inside AddComponent.
  // After this line `copy` must not be used; copyRef can still be asked.
  copy.AddComponent<SDKManager>();
  EXPECT_FALSE(copyRef);
  EXPECT_EQ(network->initializeCalls, 1);
}

}  // namespace
}  // namespace hb
