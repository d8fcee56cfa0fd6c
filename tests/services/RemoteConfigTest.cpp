/*
 * Checks that a remote configuration always ends in published values, whether the fetch succeeds,
 * fails or never starts. A test installs a source in the engine, either the local one that reads a
 * file or a fake, then builds the services entity, whose start-up sets off the fetch, and waits
 * for the dataFetched flag. The source has to be installed first, because the entity uses it as it
 * wakes. The values are static fields of RemoteConfigManager and AdManager, written on a worker,
 * so they are read only after the flag is seen.
 */
#include "engine/services/LocalEventSinks.h"
#include "engine/services/LocalRemoteConfig.h"
#include "engine/services/LocalServices.h"
#include "engine/services/NetworkReachability.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/CloudServicesManager.h"
#include "game/services/ServicesEntity.h"
#include "services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hb {
namespace {

// A remote configuration service whose answers the test sets beforehand.
class FakeRemoteConfig final : public RemoteConfigSource {
 public:
  // Returns whatever the test stored, so status has to be set before the services entity wakes and
  // asks for it.
  DependencyStatus CheckAndFixDependencies() override { return status; }
  void SetDefaults(const RemoteConfigTable& table) override { defaults = table; }
  FetchTask Fetch(std::chrono::seconds) override {
    ++fetches;
    return task;
  }
  // Until this runs, values is invisible to GetValue. A test can therefore tell a fetch that was
  // activated from one that was not by whether the entries of values get published.
  void Activate() override { active = values; }
  // An activated value hides a default of the same name, and the source field tells which table
  // answered. A key in neither table gives an empty value.
  RemoteConfigValue GetValue(const std::string& key) const override {
    for (const auto& [name, data] : active)
      if (name == key) return {data, ValueSource::Remote, "fake"};
    for (const auto& [name, data] : defaults)
      if (name == key) return {data, ValueSource::Default, {}};
    return {};
  }
  FetchInfo Info() const override { return info; }

  DependencyStatus status = DependencyStatus::Available;
  FetchTask task;
  FetchInfo info;
  RemoteConfigTable values;  // what Activate makes active
  RemoteConfigTable defaults;
  RemoteConfigTable active;
  // A plain int, so the test reads it only after WaitForPublication has seen the flag.
  int fetches = 0;
};

// The published values, as the main thread reads them once the flag is up.
struct Published {
  int64_t adInterval;
  bool hasEndgameFS;
  float fovRadius;
  float fovAngle;
  bool hasNewBeginningStages;
  bool hasShorterMissions;
  bool operator==(const Published&) const = default;
};

// GoogleTest finds this through the namespace of Published and uses it in failure messages;
// without it a mismatch would be printed as raw bytes.
void PrintTo(const Published& p, std::ostream* out) {
  *out << "{" << p.adInterval << ", " << p.hasEndgameFS << ", " << p.fovRadius << ", " << p.fovAngle << ", "
       << p.hasNewBeginningStages << ", " << p.hasShorterMissions << "}";
}

// The built-in values, in field order: ad interval 40, endgame on, radius 6, angle 80, and the
// last two switches on.
constexpr Published kDefaults{40, true, 6, 80, true, true};

class RemoteConfigTest : public test::ServicesTest {
 protected:
  // The fields are static and would otherwise keep what an earlier test in the same process
  // published.
  RemoteConfigTest() {
    // Values no publication gives, so a flag raised before the values would show.
    RemoteConfigManager::parameters = {false, -1, -1, false, false};
    AdManager::adInterval = -1;
  }

  // Builds the services entity, letting `prepare` set its fields before it wakes.
  void BuildServices(const std::function<void(Entity&)>& prepare = nullptr) {
    Scene& scene = ActiveScene();
    // Holds back the waking of what is built until EndConstruction, which gives prepare its
    // chance. A field set after that could come too late to affect the start-up decisions.
    scene.BeginConstruction();
    Entity* services = BuildServicesEntity(scene);
    // ASSERT returns from this helper only, so the calling test goes on after a failure here.
    ASSERT_NE(services, nullptr);
    if (prepare) prepare(*services);
    scene.EndConstruction();
  }

  // Polls the flag as the main menu does; the values are read only once it is seen.
  Published WaitForPublication() {
    std::optional<Published> seen;
    const bool published = RunUntil([&] {
      // The acquire load has to come before any read of the plain fields, as reading them first
      // would race with the worker writing them. Once seen is filled it is not refreshed, so the
      // result is what was visible the moment the flag was up, even if the wait for the log takes
      // more frames.
      if (!seen && RemoteConfigManager::dataFetched.load(std::memory_order_acquire)) {
        const RemoteParameters& p = RemoteConfigManager::parameters;
        seen = Published{AdManager::adInterval,   p.hasEndgameFS,      p.fovRadius, p.fovAngle,
                         p.hasNewBeginningStages, p.hasShorterMissions};
      }
      return seen && log.Contains("has_shorter_missions = ");  // the worker's lines are written out too
    });
    EXPECT_TRUE(published) << "the remote values were never published";
    // After a timeout this gives zeros and false, which match none of the expected values, so the
    // caller's comparison fails as well.
    return seen.value_or(Published{});
  }

  // Gives the index of the first line holding the fragment, or the number of lines if there is
  // none. A missing line thus sorts after every present one, so an order check is worth something
  // only if the later line is known to exist.
  size_t LineIndex(std::string_view fragment) const {
    const auto& lines = log.Lines();
    return std::find_if(lines.begin(), lines.end(),
                        [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; }) -
           lines.begin();
  }

  // The engine owns the fake; the reference lets a test set its answers afterwards, as long as it
  // does so before BuildServices.
  FakeRemoteConfig& InstallFake() {
    auto fake = std::make_unique<FakeRemoteConfig>();
    FakeRemoteConfig& ref = *fake;
    engine.AddSystem<RemoteConfigSource>(std::move(fake));
    return ref;
  }

  LogCapture log;
};

TEST_F(RemoteConfigTest, OfflineTheFetchFailsAndTheDefaultsArePublished) {
  // The file is valid and says 5, yet 40 is expected: when offline, a local file must not stand in
  // for the fetch.
  WriteFile(dataFolder / "remote_config.json", R"({"ad_interval": 5})");
  ServiceSettings settings;
  settings.offline = true;
  InstallLocalServices(engine, settings);
  BuildServices();
  EXPECT_EQ(WaitForPublication(), kDefaults);
  EXPECT_FALSE(NetworkReachability::InternetReachable());
  for (const char* line :
       {"Remote config ready!", "Fetching data...", "Fetch encountered an error.", "Fetch failed for unknown reason",
        "ad_interval = 40", "has_endgame_FS = True", "fov_radius = 6", "fov_angle = 80",
        "has_new_beginning_stages = True", "has_shorter_missions = True"})
    EXPECT_TRUE(log.Contains(line)) << line;
  // The loop above has already checked that these lines exist, which LineIndex needs for the
  // comparison to mean anything. The second check shows that the failure is logged before the
  // defaults are.
  EXPECT_LT(LineIndex("Fetching data..."), LineIndex("Fetch encountered an error."));
  EXPECT_LT(LineIndex("Fetch failed for unknown reason"), LineIndex("ad_interval = 40"));
}

// true: the file named on the command line; false: remote_config.json in the data folder.
class RemoteConfigFileTest : public RemoteConfigTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RemoteConfigFileTest, TheValuesOfTheFileArePublished) {
  ServiceSettings settings;
  const std::filesystem::path file =
      GetParam() ? dataFolder / "tuning" / "remote.json" : dataFolder / "remote_config.json";
  if (GetParam()) settings.remoteConfigFile = file;
  // Every value differs from its default, so a field that was not read would show. The 0 for
  // has_endgame_fs also covers a number taken as false.
  WriteFile(file, R"({"ad_interval": 25, "has_endgame_fs": 0, "fov_radius": 9, "fov_angle": 100,)"
                  R"( "has_new_beginning_stages": false, "has_shorter_missions": false})");
  InstallLocalServices(engine, settings);
  BuildServices();
  EXPECT_EQ(WaitForPublication(), (Published{25, false, 9, 100, false, false}));
  EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
  EXPECT_TRUE(log.Contains("Remote data loaded and ready (last fetch time "));
  EXPECT_TRUE(log.Contains("has_endgame_FS = False"));
}

INSTANTIATE_TEST_SUITE_P(Files, RemoteConfigFileTest, ::testing::Bool());

// The file in the data folder is optional, so its absence counts as a success with nothing to
// change. A file named in the settings is not optional, and its absence fails the fetch.
TEST_F(RemoteConfigTest, WithoutAFileInTheDataFolderTheFetchSucceedsWithTheDefaults) {
  InstallLocalServices(engine, {});
  BuildServices();
  EXPECT_EQ(WaitForPublication(), kDefaults);
  EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
}

TEST_F(RemoteConfigTest, ANumberBeyondADoubleOnTheWorkerFailsTheFetchAndTheDefaultsArePublished) {
  // 1e999 is beyond the largest double, about 1.8e308. The good fov_angle of 95 is lost with it:
  // one such number rejects the whole file, and the angle published is 80.
  WriteFile(dataFolder / "remote_config.json", R"({"fov_angle": 95, "fov_radius": 1e999})");
  InstallLocalServices(engine, {});
  BuildServices();
  EXPECT_EQ(WaitForPublication(), kDefaults);
  EXPECT_TRUE(log.Contains("fov_radius: expected a number a double can hold"));
  EXPECT_TRUE(log.Contains("Fetch encountered an error."));
}

TEST_F(RemoteConfigTest, AMissingNamedFileFailsTheFetch) {
  ServiceSettings settings;
  settings.remoteConfigFile = dataFolder / "absent.json";
  InstallLocalServices(engine, settings);
  BuildServices();
  EXPECT_EQ(WaitForPublication(), kDefaults);
  EXPECT_TRUE(log.Contains("absent.json: cannot read the remote configuration file"));
  EXPECT_TRUE(log.Contains("Fetch encountered an error."));
}

TEST_F(RemoteConfigTest, AFileThatIsNotAnObjectOfValuesFailsTheFetch) {
  const std::filesystem::path file = dataFolder / "remote_config.json";
  // The sources share one log that is not emptied between rounds, so each message must be one that
  // no earlier case writes, or a case could pass on an old line.
  for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
           {R"({"fov_radius": 9,)", "remote_config.json: not valid JSON"},
           {"[1, 2]", "remote_config.json: expected an object of parameter names and values"},
           {R"({"fov_angle": 95, "fov_radius": 1e999})",
            "remote_config.json: not valid JSON (fov_radius: expected a number a double can hold"},
           {std::string(200000, '[') + std::string(200000, ']'), "nested at most 64 deep"}}) {
    SCOPED_TRACE(text);
    WriteFile(file, text);
    // Used directly, without the services entity or its worker, so the result of Fetch can be
    // checked on the spot.
    LocalRemoteConfig source(file, false, false);
    source.SetDefaults(RemoteConfigManager::Defaults());
    EXPECT_EQ(source.Fetch(std::chrono::seconds(0)).status, TaskStatus::Faulted);
    EXPECT_TRUE(log.Contains(message));
    EXPECT_EQ(source.Info().lastFetchStatus, LastFetchStatus::Failure);
    // Activating after a failed fetch has nothing to put in place, so the lookup still answers
    // from the defaults, even where the file held a good fov_radius of 9 before its syntax error.
    source.Activate();
    EXPECT_EQ(source.GetValue("fov_radius").source, ValueSource::Default);
  }
}

TEST_F(RemoteConfigTest, BadFieldsAreNamedAndKeepTheirDefaults) {
  WriteFile(dataFolder / "remote_config.json",
            R"({"fov_radius": "wide", "fov_angle": 95, "has_endgame_fs": 2, "ad_interval": null,)"
            R"( "has_shorter_missions": 0, "fov_raduis": 3})");
  InstallLocalServices(engine, {});
  BuildServices();
  // Unlike broken JSON, a bad field costs only itself. The angle 95 and the 0 for
  // has_shorter_missions get through, has_new_beginning_stages is absent and stays true, and the
  // misspelt name changes nothing, so the radius stays 6.
  EXPECT_EQ(WaitForPublication(), (Published{40, true, 6, 95, true, false}));
  const std::string file = (dataFolder / "remote_config.json").string();
  for (const std::string& line :
       {file + ": field 'fov_radius': expected an integer, got \"wide\"; the default 6 is kept",
        file + ": field 'has_endgame_fs': expected a boolean (or 0 or 1), got 2; the default True is kept",
        file + ": field 'ad_interval': expected a number, a boolean or a text; the default is kept",
        file + ": unknown field 'fov_raduis' is ignored"})
    EXPECT_TRUE(log.Contains(line)) << line;
}

struct StartUpCase {
  // Becomes the end of the test's name, so it must be unique in the table and made of letters,
  // digits and underscores.
  const char* name;
  bool installSource;
  // Ignored when no source is installed; the expected status is then UnavailableOther.
  DependencyStatus status;
  bool enableRemoteConfig;
  const char* line;
  bool analyticsStarted;
};

class RemoteConfigStartUpTest : public RemoteConfigTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(RemoteConfigStartUpTest, WhenRemoteConfigurationCannotStartTheDefaultsArePublished) {
  const StartUpCase& c = GetParam();
  FakeRemoteConfig* source = c.installSource ? &InstallFake() : nullptr;
  if (source != nullptr) source->status = c.status;
  engine.AddSystem<AnalyticsSink>(std::make_unique<LocalAnalyticsSink>(dataFolder / "analytics.ndjson"));
  AnalyticsManager* analytics = nullptr;
  BuildServices([&](Entity& services) {
    // Runs before the component wakes, so the switch is already in place when it decides whether
    // to start remote configuration.
    services.GetComponent<CloudServicesManager>()->enableRemoteConfig = c.enableRemoteConfig;
    analytics = services.GetComponent<AnalyticsManager>();
  });
  // Waiting comes first, since the checks below look at what start-up left behind, including that
  // it never got as far as a fetch.
  EXPECT_EQ(WaitForPublication(), kDefaults);
  EXPECT_TRUE(log.Contains(c.line));
  EXPECT_FALSE(log.Contains("Fetching data..."));
  if (source != nullptr) {
    EXPECT_EQ(source->fetches, 0);
  }
  EXPECT_EQ(CloudServicesManager::Instance()->dependencyStatus.load(),
            c.installSource ? c.status : DependencyStatus::UnavailableOther);
  // Analytics depends on the dependency check and not on the remote configuration switch, so it
  // starts in the RemoteConfigOff case alone.
  EXPECT_EQ(analytics->isAnalyticsInitSuccess.load(), c.analyticsStarted);
}

INSTANTIATE_TEST_SUITE_P(
    Decisions, RemoteConfigStartUpTest,
    ::testing::Values(StartUpCase{"FailedCheck", true, DependencyStatus::UnavailableMissing, true,
                                  "Could not resolve all cloud service dependencies: UnavailableMissing", false},
                      StartUpCase{"NoService", false, DependencyStatus::Available, true,
                                  "Could not resolve all cloud service dependencies: UnavailableOther", false},
                      StartUpCase{"RemoteConfigOff", true, DependencyStatus::Available, false,
                                  "Remote config is not started; publishing the defaults", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct FetchCase {
  const char* name;
  TaskStatus task;
  LastFetchStatus status;
  FetchFailureReason reason;
  std::vector<const char*> lines;
  Published published;
};

class RemoteConfigFetchTest : public RemoteConfigTest, public ::testing::WithParamInterface<FetchCase> {};

// Every outcome is logged, and whatever the service holds as active is published.
TEST_P(RemoteConfigFetchTest, EveryFetchOutcomeIsLoggedAndPublished) {
  const FetchCase& c = GetParam();
  FakeRemoteConfig& source = InstallFake();
  source.task = {c.task};
  source.info.lastFetchStatus = c.status;
  source.info.lastFetchFailureReason = c.reason;
  source.info.throttledEndTime = std::chrono::system_clock::from_time_t(1893542400);  // 2030-01-02
  source.info.fetchTime = std::chrono::system_clock::from_time_t(1893542400);
  // Set in every case, but published only if the fetch leads to Activate. Success therefore
  // expects an interval of 30, while Throttled and Pending expect the default 40.
  source.values = {{"ad_interval", int64_t{30}}};
  BuildServices();
  EXPECT_EQ(WaitForPublication(), c.published);
  for (const char* line : c.lines) EXPECT_TRUE(log.Contains(line)) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RemoteConfigFetchTest,
    ::testing::Values(FetchCase{"Success",
                                TaskStatus::RanToCompletion,
                                LastFetchStatus::Success,
                                FetchFailureReason::Invalid,
                                {"Fetch completed successfully!",
                                 "Remote data loaded and ready (last fetch time 2030-01-02 00:00:00 UTC)."},
                                {30, true, 6, 80, true, true}},
                      FetchCase{"Throttled",
                                TaskStatus::Faulted,
                                LastFetchStatus::Failure,
                                FetchFailureReason::Throttled,
                                {"Fetch encountered an error.", "Fetch throttled until 2030-01-02 00:00:00 UTC"},
                                kDefaults},
                      FetchCase{"Pending",
                                TaskStatus::Canceled,
                                LastFetchStatus::Pending,
                                FetchFailureReason::Invalid,
                                {"Fetch canceled.", "Latest Fetch call still pending."},
                                kDefaults}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hb
