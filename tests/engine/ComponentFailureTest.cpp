// A component whose hook or routine throws is logged once, disabled, and the
// frame goes on for everything else.
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Prefab.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// A named namespace, so the logged type reads "hb::test::Thrower".
namespace hb::test {

// Counts the hooks it hears; it never throws.
class Counter : public Component {
 public:
  void Awake() override { ++awake; }
  void Start() override { ++start; }
  void Update() override { ++update; }
  void LateUpdate() override { ++lateUpdate; }
  void OnTriggerEnter(Collider& /*other*/) override { ++triggerEnter; }

  int awake = 0, start = 0, update = 0, lateUpdate = 0, triggerEnter = 0;
};

// Throws from one of its hooks (or routines) every time it is called there, and
// counts every hook it hears, so a hook called after its failure shows.
class Thrower : public Counter {
 public:
  explicit Thrower(std::string hook) : hook_(std::move(hook)) {}

  void Awake() override {
    Counter::Awake();
    Throw("Awake");
  }
  void OnEnable() override { Throw("OnEnable"); }
  void Start() override {
    Counter::Start();
    StartRoutine(ITick());
    if (hook_ == "a routine") StartRoutine(IFailLater());
    if (hook_ == "an awaited routine") StartRoutine(IAwaitFailing());
    Throw("Start");
  }
  void Update() override {
    Counter::Update();
    Throw("Update");
  }
  void LateUpdate() override {
    Counter::LateUpdate();
    Throw("LateUpdate");
  }
  void OnTriggerEnter(Collider& other) override {
    Counter::OnTriggerEnter(other);
    Throw("OnTriggerEnter");
  }

  int ticks = 0;  // frames its ticking routine ran

 private:
  void Throw(const char* hook) const {
    if (hook_ == hook) throw std::runtime_error(std::string("boom in ") + hook);
  }
  Routine ITick() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  Routine IFailLater() {
    co_await NextFrame();
    throw std::runtime_error("boom in a routine");
  }
  Routine IFail() {
    co_await NextFrame();
    throw std::runtime_error("boom in an awaited routine");
  }
  Routine IAwaitFailing() { co_await IFail(); }

  std::string hook_;
};

// Throws from its teardown hooks.
class TeardownThrower : public Component {
 public:
  void OnDisable() override { throw std::runtime_error("boom in OnDisable"); }
  void OnDestroy() override { throw std::runtime_error("boom in OnDestroy"); }
};

// Notes its teardown hooks.
class Teardown : public Component {
 public:
  explicit Teardown(std::vector<std::string>& journal) : journal_(journal) {}
  void OnDisable() override { journal_.push_back(GetEntity().Name() + ".OnDisable"); }
  void OnDestroy() override { journal_.push_back(GetEntity().Name() + ".OnDestroy"); }

 private:
  std::vector<std::string>& journal_;
};

namespace {

struct Case {
  const char* hook;    // what throws
  const char* logged;  // the hook as the log names it
  long framesToFail;   // frames run after the stage is built until it has thrown
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.hook; }

// World/Stage/Victim holds a trigger volume, the Thrower and a Counter; a
// Bystander elsewhere has a Counter, and an Intruder stands in the volume, so
// the first physics step reports their contact.
class ComponentFailureTest : public EngineTest, public ::testing::WithParamInterface<Case> {
 protected:
  ComponentFailureTest() {
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    const Prefab stage("World", [this](Entity& world) {
      Scene& scene = world.GetScene();
      Entity& victim = scene.CreateEntity("Victim", &scene.CreateEntity("Stage", &world));
      victim.AddComponent<BoxCollider>().isTrigger = true;
      thrower = &victim.AddComponent<Thrower>(GetParam().hook);
      sibling = &victim.AddComponent<Counter>();
      bystander = &scene.CreateEntity("Bystander", &world).AddComponent<Counter>();
      Entity& intruder = scene.CreateEntity("Intruder", &world);
      intruder.GetTransform().SetPosition({0.5f, 0, 0});
      intruder.AddComponent<SphereCollider>().radius = 0.5f;
      intruder.AddComponent<Counter>();
    });
    ActiveScene().Instantiate(stage);
  }

  int Failures() const {
    int count = 0;
    for (const LogLine& line : log.Lines())
      if (line.level == LogLevel::Error && line.text.find(" failed in ") != std::string::npos) ++count;
    return count;
  }

  LogCapture log;  // before the stage is built: Awake already runs then
  Thrower* thrower = nullptr;
  Counter* sibling = nullptr;
  Counter* bystander = nullptr;
};

TEST_P(ComponentFailureTest, TheFailureIsLoggedOnceTheComponentDisabledAndTheFrameGoesOn) {
  const Case c = GetParam();
  Frames(c.framesToFail);

  ASSERT_EQ(Failures(), 1);
  const std::string expected = std::string("hb::test::Thrower on 'World/Stage/Victim' failed in ") + c.logged +
                               ": boom in " + c.hook + "; the component is disabled";
  EXPECT_TRUE(log.Contains(expected)) << log.Lines().back().text;
  EXPECT_FALSE(thrower->Enabled());
  EXPECT_TRUE(thrower->Failed());

  // The rest of the frame ran: the sibling on the same entity and the bystander
  // elsewhere heard every hook of the frames so far.
  for (const Counter* other : {sibling, bystander}) {
    EXPECT_EQ(other->awake, 1);
    EXPECT_EQ(other->start, c.framesToFail > 0 ? 1 : 0);
    EXPECT_EQ(other->update, c.framesToFail);
    EXPECT_EQ(other->lateUpdate, c.framesToFail);
  }
  EXPECT_EQ(sibling->triggerEnter, c.framesToFail > 0 ? 1 : 0) << "the sibling hears the contact";

  // Later frames: the others go on, the failed component hears nothing more,
  // its routines are stopped, and nothing more is logged.
  const int start = thrower->start, update = thrower->update, lateUpdate = thrower->lateUpdate;
  const int ticks = thrower->ticks;
  Frames(3);
  EXPECT_EQ(Failures(), 1);
  EXPECT_EQ(sibling->update, c.framesToFail + 3);
  EXPECT_EQ(sibling->lateUpdate, c.framesToFail + 3);
  EXPECT_EQ(bystander->update, c.framesToFail + 3);
  EXPECT_EQ(thrower->start, start);
  EXPECT_EQ(thrower->update, update);
  EXPECT_EQ(thrower->lateUpdate, lateUpdate);
  EXPECT_EQ(thrower->ticks, ticks);
}

INSTANTIATE_TEST_SUITE_P(Hooks, ComponentFailureTest,
                         ::testing::Values(Case{"Awake", "Awake", 0}, Case{"OnEnable", "OnEnable", 0},
                                           Case{"Start", "Start", 1}, Case{"Update", "Update", 1},
                                           Case{"LateUpdate", "LateUpdate", 1},
                                           Case{"OnTriggerEnter", "OnTriggerEnter", 1},
                                           Case{"a routine", "a routine", 2},
                                           Case{"an awaited routine", "a routine", 2}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* p = info.param.hook; *p != '\0'; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

struct JournalFirst {
  std::vector<std::string> journal;  // outlives the engine, whose teardown still calls hooks
};

// Teardown hooks that throw do not stop the teardown: the others are still
// disabled and destroyed, and the failure is logged once.
class TeardownFailureTest : public JournalFirst, public EngineTest {};

TEST_F(TeardownFailureTest, ThrowingOnDisableAndOnDestroyLeaveTheRestOfTheTeardown) {
  LogCapture log;
  Entity& root = ActiveScene().CreateEntity("Root");
  root.AddComponent<TeardownThrower>();
  root.AddComponent<Teardown>(journal);
  ActiveScene().CreateEntity("Child", &root).AddComponent<Teardown>(journal);
  Destroy(root);
  Frames(1);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"Root.OnDisable", "Child.OnDisable", "Child.OnDestroy", "Root.OnDestroy"}));
  EXPECT_EQ(log.Count(" failed in "), 1);
  EXPECT_TRUE(log.Contains("hb::test::TeardownThrower on 'Root' failed in OnDisable: boom in OnDisable"));
  EXPECT_EQ(ActiveScene().Find("Root"), nullptr);
}

// Enabling a failed component again gives it another chance; failing again is logged again.
TEST_F(TeardownFailureTest, AComponentEnabledAgainIsReportedAgain) {
  LogCapture log;
  Thrower& thrower = ActiveScene().CreateEntity("Again").AddComponent<Thrower>("Update");
  Frames(2);
  EXPECT_EQ(log.Count("failed in Update"), 1);
  EXPECT_EQ(thrower.update, 1);
  thrower.SetEnabled(true);
  EXPECT_FALSE(thrower.Failed());
  Frames(2);
  EXPECT_EQ(log.Count("failed in Update"), 2);
  EXPECT_EQ(thrower.update, 2);
}

}  // namespace
}  // namespace hb::test
