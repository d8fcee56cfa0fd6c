/*
 * Sends game events through the managers and checks what the local services write to disk. Events
 * sent through CloudServicesManager or directly through AnalyticsManager end up in
 * analytics.ndjson, and attribution events in attribution.ndjson. Events and AttributionEvents
 * flush the service before reading the lines back, so a test sees what it has just sent. The
 * fixture installs the services, but each test calls BuildManagers itself, which lets one run with
 * no managers at all.
 */
#include "engine/services/LocalEventSinks.h"
#include "engine/services/LocalServices.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AttributionEventManager.h"
#include "game/services/CloudServicesManager.h"
#include "services/ServicesTestSupport.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

using Dictionary = AnalyticsManager::EventDictionary;

class AnalyticsEventsTest : public test::ServicesTest {
 protected:
  AnalyticsEventsTest() : services(InstallLocalServices(engine, {})) {}

  // Until this has run, analytics and attribution are null, so a test that uses either pointer
  // must call it first.
  void BuildManagers() {
    Entity& entity = ActiveScene().CreateEntity("Services");
    analytics = &entity.AddComponent<AnalyticsManager>();
    entity.AddComponent<CloudServicesManager>();
    attribution = &entity.AddComponent<AttributionEventManager>();
  }
  // Reading does not empty the file: a second call returns the earlier events as well. OnlyEvent
  // removes the file for that reason.
  std::vector<nlohmann::ordered_json> Events() {
    services.analytics->Flush();
    return ReadJsonLines(dataFolder / "analytics.ndjson");
  }
  std::vector<nlohmann::ordered_json> AttributionEvents() {
    services.attribution->Flush();
    return ReadJsonLines(dataFolder / "attribution.ndjson");
  }
  // The one event sent since the file was last emptied.
  nlohmann::ordered_json OnlyEvent() {
    auto events = Events();
    std::filesystem::remove(dataFolder / "analytics.ndjson");
    // A wrong count is recorded but does not stop the helper, so the empty case needs its own
    // return: front() on an empty vector is undefined.
    EXPECT_EQ(events.size(), 1u);
    return events.empty() ? nlohmann::ordered_json() : events.front();
  }

  LocalServices services;
  AnalyticsManager* analytics = nullptr;
  AttributionEventManager* attribution = nullptr;
};

TEST_F(AnalyticsEventsTest, StageEventsKeepTheOrderAndTypesOfTheirParameters) {
  BuildManagers();
  // Moves the game time off its start, so that comparing it with the logged time means something.
  // No frame runs between the sends and the check, so Time::GameTime() still holds the moment of
  // sending.
  Frames(30);
  LogCapture log;
  CloudServicesManager::SendLevelStartEvent(3, 2, 5, 3, "ghostrider", true);
  // The flags become words: win or loss, detected as "True" or "False", retry or start, and revive
  // as yes or no. Here the last two arguments, false and true, give "type":"start" and
  // "revive":"yes".
  CloudServicesManager::SendLevelEndEvent(true, 3, 2, 4, 1, 5, 3, 250, "ghostrider", true,
                                          AnalyticsManager::WholeSeconds(2.5), false, true);
  CloudServicesManager::SendLevelEndEvent(false, 3, 2, 0, 0, 5, 3, 0, "ninja", false,
                                          AnalyticsManager::WholeSeconds(3.5), true, false);
  EXPECT_TRUE(log.Contains("Sending level_end event (result = win"));
  EXPECT_TRUE(log.Contains("Sending level_end event (result = loss"));

  const auto events = Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["name"], "level_start");
  EXPECT_TRUE(events[0]["time"].is_number_float());
  EXPECT_DOUBLE_EQ(events[0]["time"].get<double>(), Time::GameTime());
  // The dumps are compared as whole strings, so a reordered parameter, or a number that turned
  // into text, fails the test. This works because ordered_json keeps the order of the keys.
  EXPECT_EQ(events[0]["params"].dump(),
            R"({"map_number":3,"zone_number":2,"enemy_count":5,"killable_enemy_count":3,"skin":"ghostrider",)"
            R"("type":"retry"})");
  EXPECT_EQ(events[1]["name"], "level_end");
  EXPECT_EQ(events[1]["params"].dump(),
            R"({"result":"win","map_number":3,"zone_number":2,"kills":4,"stealth_pass":1,"enemy_count":5,)"
            R"("killable_enemy_count":3,"money_collected":250,"skin":"ghostrider","detected":"True","duration":2,)"
            R"("type":"start","revive":"yes"})");
  EXPECT_EQ(events[2]["params"].dump(),
            R"({"result":"loss","map_number":3,"zone_number":2,"kills":0,"stealth_pass":0,"enemy_count":5,)"
            R"("killable_enemy_count":3,"money_collected":0,"skin":"ninja","detected":"False","duration":4,)"
            R"("type":"retry","revive":"no"})");
}

TEST_F(AnalyticsEventsTest, DurationRoundsToWholeSecondsWithHalvesToEven) {
  // A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, where ordinary rounding
  // would give 3 and 4. The pair 2.49 and 2.51 shows that only exact halves are treated this way.
  for (const auto& [seconds, whole] : std::vector<std::pair<double, int64_t>>{
           {2.5, 2}, {3.5, 4}, {0.5, 0}, {1.5, 2}, {2.49, 2}, {2.51, 3}, {7.0, 7}, {0.0, 0}})
    EXPECT_EQ(AnalyticsManager::WholeSeconds(seconds), whole) << seconds;
}

TEST_F(AnalyticsEventsTest, PurchasesNameTheBoatWithTwoDigitsBelowTen) {
  BuildManagers();
  for (const auto& [index, name] : std::vector<std::pair<int, std::string>>{
           {0, "boat00"}, {3, "boat03"}, {9, "boat09"}, {10, "boat10"}, {12, "boat12"}}) {
    CloudServicesManager::SendItemPurchaseEvent(index, 1500);
    // Empties the file on each pass, so every boat is checked against its own event alone.
    const auto event = OnlyEvent();
    EXPECT_EQ(event["name"], "item_purchase");
    EXPECT_EQ(event["params"].dump(), R"({"item_name":")" + name + R"(","cost":1500})");
  }
}

TEST_F(AnalyticsEventsTest, ReviveWinAndMerchantEvents) {
  BuildManagers();
  CloudServicesManager::SendReviveClickedEvent(2, 3, 4, 1, 6, 4, 120);
  // The level number is part of the event's name and the parameters stay empty, so each level is
  // an event of its own.
  CloudServicesManager::SendLevelWinEvent(3);
  // The three lists fill consumed_rw, consumed_money and not_consumed in that order. Names are put
  // in lower case and joined with underscores, so "Invisibility" and "HermesSandals" give
  // invisibility_hermessandals. An empty list is sent as an empty string and its key is kept.
  CloudServicesManager::SendMidLevelShopReportEvent(4, {}, {}, {"Invisibility", "Revive", "Knife"});
  CloudServicesManager::SendMidLevelShopReportEvent(5, {"Invisibility", "HermesSandals"}, {"Shuriken"}, {});
  const auto events = Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0]["name"], "revive_clicked");
  EXPECT_EQ(events[0]["params"].dump(), R"({"map_number":2,"zone_number":3,"kills":4,"stealth_pass":1,"enemy_count":6,)"
                                        R"("killable_enemy_count":4,"money_collected":120})");
  EXPECT_EQ(events[1]["name"], "level_3_win");
  EXPECT_EQ(events[1]["params"].dump(), "{}");
  EXPECT_EQ(events[2]["name"], "power_up_click");
  EXPECT_EQ(events[2]["params"].dump(),
            R"({"map_number":4,"consumed_rw":"","consumed_money":"","not_consumed":"invisibility_revive_knife"})");
  EXPECT_EQ(events[3]["params"].dump(),
            R"({"map_number":5,"consumed_rw":"invisibility_hermessandals","consumed_money":"shuriken",)"
            R"("not_consumed":""})");
}

TEST_F(AnalyticsEventsTest, SpacesAndHyphensBecomeUnderscoresExceptInTheNameOnlyForm) {
  BuildManagers();
  analytics->LogEvent("shop visit-end", Dictionary{{"item kind-x", 1}});
  // An empty dictionary still takes the path that cleans names. The call below has no dictionary
  // and sends its name untouched, so the two forms are not interchangeable.
  analytics->LogEvent("empty dict-x", Dictionary{});
  analytics->LogEvent("raw name-x");
  const auto events = Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["name"], "shop_visit_end");
  EXPECT_EQ(events[0]["params"].dump(), R"({"item_kind_x":1})");
  EXPECT_EQ(events[1]["name"], "empty_dict_x");
  EXPECT_EQ(events[1]["params"].dump(), "{}");
  EXPECT_EQ(events[2]["name"], "raw name-x");
}

TEST_F(AnalyticsEventsTest, DictionaryValuesKeepTheirTypesAndABadOneIsDropped) {
  BuildManagers();
  LogCapture log;
  // A bool is sent as text, while numbers stay numbers: 9000000000 needs 64 bits, and 2.0 keeps
  // its decimal point. The entry without a value and the one with invalid UTF-8 are left out, and
  // the rest of the event is still sent in order.
  analytics->LogEvent("values", Dictionary{
                                    {"i", int32_t{7}},
                                    {"l", int64_t{9000000000}},
                                    {"f", 0.5f},
                                    {"d", 2.0},
                                    {"b", false},
                                    {"missing", std::nullopt},
                                    {"bad", std::string("\xff\xfe")},
                                    {"s", std::string("text")},
                                });
  EXPECT_EQ(OnlyEvent()["params"].dump(), R"({"i":7,"l":9000000000,"f":0.5,"d":2.0,"b":"False","s":"text"})");
  EXPECT_TRUE(log.Contains("Wrong cast must fix! Error : parameter 'bad' is not valid UTF-8 text"));
}

TEST_F(AnalyticsEventsTest, AFailingServiceCallIsLoggedAndPlayGoesOn) {
  BuildManagers();
  LogCapture log;
  // The invalid byte is in the name this time, so no single parameter can be dropped and the whole
  // event is lost. The error must end as a log line, not as an exception in the game, and the next
  // event must be written as usual.
  EXPECT_NO_THROW(analytics->LogEvent("broken\xff"));
  EXPECT_TRUE(log.Contains("Analytics LogEvent failed: "));
  CloudServicesManager::SendLevelWinEvent(1);
  EXPECT_EQ(OnlyEvent()["name"], "level_1_win");
}

TEST_F(AnalyticsEventsTest, EntryPointsDoNothingWithoutTheManager) {
  // BuildManagers is left out on purpose: the static entry points have to return quietly when no
  // manager exists.
  CloudServicesManager::SendLevelWinEvent(1);
  CloudServicesManager::SendItemPurchaseEvent(1, 10);
  EXPECT_TRUE(Events().empty());
}

TEST_F(AnalyticsEventsTest, AttributionTracksTheWinsOfMissionsOneThreeAndFive) {
  SDKManager::account.eventTokens["level1WinToken"] = "abc123";
  SDKManager::account.eventTokens["level3WinToken"] = "def456";
  SDKManager::account.eventTokens["level5WinToken"] = "ghi789";
  BuildManagers();
  Frames(10);
  // All six levels are sent, but 2, 4 and 6 leave no line. The name written is the configured
  // token and not the level's name.
  for (int level = 1; level <= 6; ++level) attribution->SendLevelWinEvent(level);
  const auto events = AttributionEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["name"], "abc123");
  EXPECT_EQ(events[1]["name"], "def456");
  EXPECT_EQ(events[2]["name"], "ghi789");
  EXPECT_EQ(events[0]["params"].dump(), "{}");
  EXPECT_DOUBLE_EQ(events[0]["time"].get<double>(), Time::GameTime());
}

TEST_F(AnalyticsEventsTest, AttributionRefusesATokenThatIsNotConfigured) {
  BuildManagers();
  // Cleared after the managers are built, so an empty token has to be caught when the event is
  // sent.
  SDKManager::account.eventTokens["level5WinToken"].clear();
  LogCapture log;
  attribution->SendLevelWinEvent(5);
  EXPECT_TRUE(log.Contains("Attribution event not tracked: its token is not configured"));
  EXPECT_TRUE(AttributionEvents().empty());
  // The account is static and outlives the fixture, so it is put back for the tests that follow.
  SDKManager::account = GameServiceAccount();
}

TEST_F(AnalyticsEventsTest, AWriteFailureIsLoggedOnceAndWritingResumes) {
  BuildManagers();
  std::filesystem::create_directories(dataFolder / "analytics.ndjson");  // cannot be opened as a file
  LogCapture log;
  CloudServicesManager::SendLevelWinEvent(1);
  // Each flush is a separate failed write, yet the log may hold only one line about it.
  services.analytics->Flush();
  CloudServicesManager::SendLevelWinEvent(2);
  services.analytics->Flush();
  Frames(2);
  EXPECT_EQ(log.Count("Cannot write "), 1);
  EXPECT_TRUE(log.Contains("analytics.ndjson"));

  // With the directory gone the path can be opened again. Only level 3 is found afterwards: the
  // two events whose writes failed are not written later.
  std::filesystem::remove(dataFolder / "analytics.ndjson");
  CloudServicesManager::SendLevelWinEvent(3);
  const auto events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "level_3_win");
}

}  // namespace
}  // namespace hb
