/*
 * Subscribes handlers to a scene's event channel, publishes notices and checks who heard them.
 * Subscribe ties a handler to a notice type and an owning component, and Publish picks the
 * handlers by the type of its argument. The handlers append to one journal, `heard`, so its
 * contents show both who was called and in what order.
 */
#include "engine/scene/Component.h"
#include "engine/scene/EventChannel.h"
#include "engine/scene/Scene.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hb {
namespace {

struct Knock {
  int times = 1;
};
struct Ring {};

// Has no behaviour of its own: it gives a subscription an owner that can be destroyed with its
// entity.
struct Listener : Component {};

class EventChannelTest : public test::EngineTest {
 protected:
  Listener& NewListener(const char* name) { return ActiveScene().CreateEntity(name).AddComponent<Listener>(); }
  EventChannel& Channel() { return ActiveScene().Events(); }
  std::vector<std::string> heard;
};

TEST_F(EventChannelTest, EverySubscriberOfTheTypeHearsInSubscriptionOrderAndNoOtherType) {
  Listener& a = NewListener("a");
  Listener& b = NewListener("b");
  // b subscribes before a although a was created first, so "b2", "a2" can only come from the order
  // of subscription.
  Channel().Subscribe<Knock>(b, [this](const Knock& k) { heard.push_back("b" + std::to_string(k.times)); });
  Channel().Subscribe<Knock>(a, [this](const Knock& k) { heard.push_back("a" + std::to_string(k.times)); });
  Channel().Subscribe<Ring>(a, [this](const Ring&) { heard.push_back("ring"); });
  Channel().Publish(Knock{2});
  EXPECT_EQ(heard, (std::vector<std::string>{"b2", "a2"}));
  Channel().Publish(Ring{});
  EXPECT_EQ(heard.back(), "ring");
  EXPECT_EQ(Channel().SubscriberCount<Knock>(), 2u);
}

TEST_F(EventChannelTest, ADestroyedOwnerHearsNothingAndIsForgotten) {
  Listener& gone = NewListener("gone");
  Listener& stays = NewListener("stays");
  Channel().Subscribe<Knock>(gone, [this](const Knock&) { heard.push_back("gone"); });
  Channel().Subscribe<Knock>(stays, [this](const Knock&) { heard.push_back("stays"); });
  DestroyImmediate(gone.GetEntity());
  Channel().Publish(Knock{});
  EXPECT_EQ(heard, (std::vector<std::string>{"stays"}));
  EXPECT_EQ(Channel().SubscriberCount<Knock>(), 1u);
}

TEST_F(EventChannelTest, AHandlerMaySubscribePublishOrDestroyWhileANoticeIsHeard) {
  Listener& first = NewListener("first");
  Listener& second = NewListener("second");
  Listener& late = NewListener("late");
  // The handler runs for both notices, and the check on `times` keeps the second from subscribing
  // `late` twice or using `second`, which is gone by then.
  Channel().Subscribe<Knock>(first, [&](const Knock& k) {
    heard.push_back("first" + std::to_string(k.times));
    if (k.times != 1) return;
    // Joins during the notice: hears the next one, not this one.
    Channel().Subscribe<Knock>(late, [this](const Knock& n) { heard.push_back("late" + std::to_string(n.times)); });
    DestroyImmediate(second.GetEntity());
    Channel().Publish(Ring{});
  });
  Channel().Subscribe<Knock>(second, [this](const Knock&) { heard.push_back("second"); });
  Channel().Subscribe<Ring>(first, [this](const Ring&) { heard.push_back("ring"); });
  Channel().Publish(Knock{1});
  // "ring" is already in the journal when the outer Publish returns, so the nested notice is
  // delivered at once. "second" is absent because its owner was destroyed before its turn came.
  EXPECT_EQ(heard, (std::vector<std::string>{"first1", "ring"}));
  heard.clear();
  Channel().Publish(Knock{2});
  EXPECT_EQ(heard, (std::vector<std::string>{"first2", "late2"}));
}

TEST_F(EventChannelTest, EachSceneHasItsOwnChannel) {
  Scene other("Other");
  Listener& here = NewListener("here");
  Channel().Subscribe<Knock>(here, [this](const Knock&) { heard.push_back("here"); });
  other.Events().Publish(Knock{});
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace hb
