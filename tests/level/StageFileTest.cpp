/*
 * Checks the reading and writing of stage, bridge and mission files in JSON: what a good file
 * yields, what the error says about a bad one, and that writing is stable. Failure tests run a
 * load through FailureOf and compare the path and problem text of the JsonError it returns.
 * Round-trip tests write a template to text and compare that with the file or with an earlier
 * writing. Many cases patch a parsed fixture in memory, so one good file serves for a whole table
 * of faults.
 */
#include "game/core/JsonWriter.h"
#include "game/level/MissionDesigns.h"
#include "game/level/StageFile.h"
#include "game/level/StageGeneration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace hb {
namespace {

std::filesystem::path Fixture(const std::string& name) { return std::filesystem::path(HUSHBLADE_FIXTURES_DIR) / name; }

// One row of a table of bad files. The path is compared whole, while the expected text need only
// occur somewhere in the problem, so wording around it may change.
struct LoadFailure {
  const char* file;
  const char* path;      // the JSON path the error must name
  const char* expected;  // a fragment of what it says was expected
};

// Runs the load and hands back the JsonError it throws, so that a test can check its parts one by
// one. If nothing is thrown, it records a failure and returns an empty error, which lets the
// caller carry on to its own checks. An exception of another type is not caught here and goes on
// to the test framework.
JsonError FailureOf(const std::function<void()>& load) {
  try {
    load();
  } catch (const JsonError& error) {
    return error;
  }
  ADD_FAILURE() << "loading succeeded";
  return JsonError("", "", "");
}

TEST(StageFile, MalformedTemplatesNameTheFileTheFieldAndTheExpectation) {
  // An empty path means that the fault belongs to the file as a whole, such as a syntax error or a
  // file that cannot be opened. The spelling isStopPiont is the case itself: put right, it would
  // no longer match the unknown member in the fixture.
  const LoadFailure cases[] = {
      {"bad_interval.json", "guardSets[2].patrolPoints[0].interval", "expected a number, found a string \"long\""},
      {"unknown_member.json", "guardSets[0].patrolPoints[1].isStopPiont", "unknown member; expected one of: position"},
      {"bad_version.json", "version", "expected version 1"},
      {"platform_index.json", "endPlatformIndex", "expected an integer from 0 to 1, found 3"},
      {"negative_width.json", "environment.walls[1].width", "expected a number from 0.001 to 500, found -1"},
      {"short_vector.json", "securityCameras[0].position", "expected an array of three numbers"},
      {"syntax_error.json", "", "syntax error at line 7"},
      {"number_overflow.json", "guardSets[0].patrolPoints[1].interval",
       "expected a number a double can hold (at most about 1.8e308 in size), found 1e999 at line 25"},
      {"wide_platform.json", "environment.platforms[0].width", "from 0.001 to 500, found 1e+38"},
      {"missing.json", "", "cannot be opened"},
  };
  for (const LoadFailure& c : cases) {
    const JsonError error = FailureOf([&] { LoadStageTemplate(Fixture(c.file)); });
    // File() holds the path as it was given to the loader, so the folder is stripped before
    // comparing.
    EXPECT_EQ(std::filesystem::path(error.File()).filename(), c.file);
    EXPECT_EQ(error.Path(), c.path) << c.file;
    EXPECT_NE(error.Problem().find(c.expected), std::string::npos) << c.file << ": " << error.what();
    EXPECT_NE(std::string(error.what()).find(c.file), std::string::npos) << error.what();
  }
}

TEST(StageFile, TheNameMustBeTheFileName) {
  const nlohmann::json document = JsonReader::ParseFile(Fixture("tiny_stage.json"));
  // The document still calls itself tiny_stage, while the reader is told that the file is named
  // renamed. No second fixture is needed for the mismatch.
  const JsonError error = FailureOf([&] { ReadStageTemplate(JsonReader(document, "renamed.json"), "renamed"); });
  EXPECT_EQ(error.Path(), "name");
  EXPECT_NE(error.Problem().find("expected \"renamed\" (the file's name), found \"tiny_stage\""), std::string::npos);
}

TEST(StageFile, ReadsEveryFieldOfTheSets) {
  const StageTemplate stage = LoadStageTemplate(Fixture("tiny_stage.json"));
  EXPECT_EQ(stage.name, "tiny_stage");
  EXPECT_EQ(stage.EndPlatform().rect.z, 18);
  // ASSERT stops the test here if the list has another size, because the lines below index into
  // it.
  ASSERT_EQ(stage.Sets<GuardSetData>().size(), 1u);
  const PatrolPointData& stop = stage.Sets<GuardSetData>()[0]->patrolPoints[1];
  EXPECT_TRUE(stop.isStopPoint);
  EXPECT_FALSE(stop.isSpawnPoint);
  EXPECT_FALSE(stop.isClockwiseFirst);
  EXPECT_FLOAT_EQ(stop.interval, 1.5f);
  EXPECT_EQ(stop.turns, 2);
  EXPECT_FLOAT_EQ(stop.angle1, -30);
  EXPECT_EQ(stage.Sets<GuardSetData>()[0]->PointPosition(1), (Vector3{4, 0, 10}));
  EXPECT_FLOAT_EQ(stage.Sets<GuardSetData>()[0]->guardYaw, 90);
  ASSERT_EQ(stage.Sets<MachineGunSetData>().size(), 1u);
  EXPECT_FLOAT_EQ(stage.Sets<MachineGunSetData>()[0]->StartingRotation(), 120);
  EXPECT_FLOAT_EQ(stage.Sets<MachineGunSetData>()[0]->RotationArc(), 60);
  ASSERT_EQ(stage.Sets<SecurityCameraData>().size(), 1u);
  EXPECT_FLOAT_EQ(stage.Sets<SecurityCameraData>()[0]->rotationSpeed, 25);
  // The expected value comes from a default-built struct, so this check follows along if the
  // default is changed.
  EXPECT_FLOAT_EQ(stage.Sets<SecurityCameraData>()[0]->rotationSpeedAlert, SecurityCameraData{}.rotationSpeedAlert);
  EXPECT_FLOAT_EQ(stage.environment.walls[1].height, 0.8f);
  ASSERT_TRUE(stage.HasGirl());
  EXPECT_FLOAT_EQ(stage.environment.girl->yaw, 180);
}

// Holds every member of every part of a stage, none at its default.
constexpr const char* kEveryMember = "every_member.json";

TEST(StageFile, AFileHoldingEveryMemberWritesBackByteForByte) {
  // Binary mode keeps line endings as they are in the file; translating them would spoil a
  // comparison byte for byte.
  std::ifstream in(Fixture(kEveryMember), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const StageTemplate stage = LoadStageTemplate(Fixture(kEveryMember));
  // This compares layout, member order and number format as well as values, so the fixture has to
  // be kept in exactly the form the writer prints.
  EXPECT_EQ(StageTemplateText(stage), text.str());

  // A round trip cannot tell two members of one type that trade keys: look at them.
  const MoveableWallData& wall = stage.environment.moveableWalls.at(0);
  EXPECT_EQ(wall.size, (Vector3{3, 2.5f, 0.5f}));
  EXPECT_EQ(wall.holdingPosition, (Vector3{0, 1.1f, 0.9f}));
  EXPECT_EQ(wall.holdingEulers, (Vector3{5, 10, 15}));
  const DoorData& door = stage.environment.doors.at(0);
  EXPECT_EQ(door.hingeAnchor, (Vector3{-2.75f, 0, 12}));
  EXPECT_EQ(door.hingeAxis, (Vector3{0, -1, 0}));
  EXPECT_EQ(door.centerOfMass, (Vector3{0.1f, 1, 0}));
  const RotatingObjectData& spinner = stage.environment.rotatingObjects.at(0);
  EXPECT_EQ(spinner.eulers, (Vector3{10, 20, 30}));
  EXPECT_EQ(spinner.axis, RotatingAxis::X);
  EXPECT_EQ(stage.environment.girl->holdingEulers, (Vector3{0, 80, 5}));
  const PatrolPointData& stop = stage.Sets<GuardSetData>().at(0)->patrolPoints.at(1);
  EXPECT_TRUE(stop.isClockwiseFirst);
  EXPECT_EQ(stage.Sets<SecurityCameraData>().at(0)->localScale, (Vector3{1.5f, 1.5f, 1.5f}));
  // A failure names just the index of the pair, counted from 0: number 3 is the mass of the door.
  const std::pair<float, float> numbers[] = {
      {door.yaw, 45},
      {door.limitMin, -60},
      {door.limitMax, 75},
      {door.mass, 12},
      {stage.environment.girl->yaw, 180},
      {stage.environment.girl->posY, 0.1f},
      {stage.Sets<SecurityCameraData>()[0]->rotationSpeed, 25},
      {stage.Sets<SecurityCameraData>()[0]->rotationSpeedAlert, 70},
      {stage.environment.treeSetup.minD, 2.5f},
      {stage.environment.treeSetup.platformBorder, 0.5f},
  };
  for (size_t i = 0; i < std::size(numbers); ++i)
    EXPECT_FLOAT_EQ(numbers[i].first, numbers[i].second) << "number " << i;
}

TEST(StageFile, EveryCheckOfAMemberNamesItsPathAndTheExpectation) {
  // The place is given twice: pointer is a JSON pointer with slashes, path is the dotted form used
  // in errors. The two can differ, because a fault may be reported deeper than the patch: a bad
  // first limit is patched at the limits array but reported at limits[0].
  struct Patch {
    const char* pointer;   // where the file is changed
    nlohmann::json value;  // the new value; null removes the member
    const char* path;
    const char* expected;
  };
  // A braced value becomes a JSON array even with one element, so {10} is [10] and fails for want
  // of a maximum. Several rows sit just outside a range, such as 1001 turns where 1000 is the
  // highest allowed. Removing the platforms member is reported as an empty list would be, while
  // removing angle1 is reported as a missing member.
  const Patch cases[] = {
      {"/environment/doors/0/mass", 0, "environment.doors[0].mass", "expected a number from 0.001 to 10000, found 0"},
      {"/securityCameras/0/rotationSpeedAlert", -2, "securityCameras[0].rotationSpeedAlert", "from 0.001 to 3600"},
      {"/environment/rotatingObjects/0/rotationSpeed", -1, "environment.rotatingObjects[0].rotationSpeed",
       "expected a number from 0 to 3600, found -1"},
      {"/environment/treeMeshIndex", -1, "environment.treeMeshIndex",
       "expected an integer from 0 to 1048576, found -1"},
      {"/guardSets/0/patrolPoints/1/turns", 1001, "guardSets[0].patrolPoints[1].turns", "from 0 to 1000, found 1001"},
      {"/environment/moveableWalls/0/size", {1, 0, 1}, "environment.moveableWalls[0].size", "sizes from 0.001 to 500"},
      {"/environment/treeSetup/colliders/0/size", {1, 1, -1}, "environment.treeSetup.colliders[0].size", "[1, 1, -1]"},
      {"/environment/doors/0/hingeAxis", {0, 0, 0}, "environment.doors[0].hingeAxis", "expected a direction"},
      {"/environment/doors/0/limits", {10}, "environment.doors[0].limits", "expected [min, max] in degrees"},
      {"/environment/doors/0/limits", {10, -10}, "environment.doors[0].limits", "expected min <= max, found [10, -10]"},
      {"/environment/rotatingObjects/0/shape", "cone", "environment.rotatingObjects[0].shape",
       "expected \"box\" or \"cylinder\", found \"cone\""},
      {"/environment/rotatingObjects/0/axis", "W", "environment.rotatingObjects[0].axis",
       "expected \"X\", \"Y\" or \"Z\", found \"W\""},
      {"/environment/platforms", nullptr, "environment.platforms", "expected at least one platform"},
      {"/machineGunSets/0/angle1", nullptr, "machineGunSets[0].angle1", "expected this member, found nothing"},
      {"/environment/floors/0/height", 1, "environment.floors[0].height",
       "unknown member; expected one of: x, z, width, length"},
      {"/environment/girl/yaw", "left", "environment.girl.yaw", "expected a number, found a string"},
      {"/format", "hushblade-bridge", "format", "expected \"hushblade-stage\", found \"hushblade-bridge\""},
      // Every number has a range, so no value asks the builders for unbounded work.
      {"/environment/platforms/0/width", 1e38, "environment.platforms[0].width", "from 0.001 to 500, found 1e+38"},
      {"/environment/treeSetup/minD", 0.01, "environment.treeSetup.minD", "from 0.5 to 100, found 0.01"},
      {"/guardSets/0/patrolPoints/1/interval", 1e9, "guardSets[0].patrolPoints[1].interval", "from 0 to 600"},
      {"/securityCameras/0/position", {5, 2.5, -1e6}, "securityCameras[0].position", "z from -500 to 500"},
      {"/environment/stageCam/eulers", {60, 0, 1e30}, "environment.stageCam.eulers", "from -720 to 720"},
      {"/environment/doors/0/limits", {-1e30, 10}, "environment.doors[0].limits[0]", "from -720 to 720"},
  };
  const nlohmann::json original = JsonReader::ParseFile(Fixture(kEveryMember));
  for (const Patch& c : cases) {
    // A fresh copy for each case keeps one patch from showing up in the next, and the file is
    // parsed just once.
    nlohmann::json document = original;
    const nlohmann::json::json_pointer pointer(c.pointer);
    // Erasing works on the parent object: for /environment/platforms that is /environment, from
    // which the key platforms is removed. Assigning null instead would leave the key in place.
    if (c.value.is_null())
      document[pointer.parent_pointer()].erase(pointer.back());
    else
      document[pointer] = c.value;
    const JsonError error = FailureOf([&] { ReadStageTemplate(JsonReader(document, kEveryMember), "every_member"); });
    EXPECT_EQ(error.Path(), c.path) << c.pointer;
    EXPECT_NE(error.Problem().find(c.expected), std::string::npos) << c.pointer << ": " << error.what();
  }
}

TEST(StageFile, MembersAtTheirDefaultsAreLeftOutButGeneratedListsAreKept) {
  StageTemplate stage = LoadStageTemplate(Fixture(kEveryMember));
  DoorData& door = stage.environment.doors.at(0);
  // Puts the door back to its defaults except for the position, which is copied into the temporary
  // before the assignment overwrites it.
  door = DoorData{door.position};
  // Numbers are written with three decimals. A mass 0.0004 above the default therefore prints as
  // the default and is left out, while a yaw of 0.0006 prints as 0.001 and is kept.
  door.mass += 0.0004f;  // the same number in a file
  door.yaw = 0.0006f;
  // Two kinds of list are emptied here: floors is expected to vanish from the file, whereas trees
  // and patrolPoints must stay as empty arrays.
  stage.environment.floors.clear();
  stage.environment.girl.reset();
  stage.environment.treeSetup.trees.clear();
  stage.Sets<GuardSetData>().at(0)->patrolPoints.clear();
  const nlohmann::ordered_json json = StageTemplateToJson(stage);
  const nlohmann::ordered_json& env = json.at("environment");
  const nlohmann::ordered_json& doorJson = env.at("doors").at(0);
  EXPECT_EQ(doorJson.size(), 3u) << doorJson.dump();  // position, yaw and the required hinge anchor
  EXPECT_TRUE(doorJson.contains("yaw"));
  EXPECT_FALSE(env.contains("floors"));
  EXPECT_FALSE(env.contains("girl"));
  const nlohmann::ordered_json empty = nlohmann::ordered_json::array();
  // value() gives null for an absent key, so a list that was left out shows up as a failed
  // comparison with [] and not as an exception.
  EXPECT_EQ(env.at("treeSetup").value("trees", nlohmann::ordered_json()), empty);
  EXPECT_EQ(env.at("platforms").at(1).value("borderColliders", nlohmann::ordered_json()), empty);
  EXPECT_EQ(json.at("guardSets").at(0).value("patrolPoints", nlohmann::ordered_json()), empty);

  // A null stands for a member left out.
  nlohmann::json document = JsonReader::ParseFile(Fixture(kEveryMember));
  document["environment"]["doors"][0]["mass"] = nullptr;
  // The mass must come out as the default of the struct, not as zero and not as an error.
  const StageTemplate read = ReadStageTemplate(JsonReader(document, kEveryMember));
  EXPECT_FLOAT_EQ(read.environment.doors.at(0).mass, DoorData{}.mass);
}

TEST(StageFile, TheWatchersThreeListsReadAsOneListInPlacementOrderAndWriteBackApart) {
  nlohmann::json document = JsonReader::ParseFile(Fixture(kEveryMember));
  // A second set of each kind, 10 further along x, to show each kind's file order.
  for (const char* key : {"guardSets", "machineGunSets", "securityCameras"}) {
    nlohmann::json second = document[key][0];
    // The copy differs from the first set in x alone, which is enough to tell the two apart in the
    // list below.
    second["position"][0] = second["position"][0].get<float>() + 10;
    document[key].push_back(second);
  }
  const StageTemplate stage = ReadStageTemplate(JsonReader(document, kEveryMember));
  std::vector<std::pair<size_t, float>> read;  // kind (the alternative) and x of each set
  // index() is the place of the set's type in the variant, so a pair such as {0, 7} names both
  // kind and position. The sets come grouped by kind, and within a kind in file order: -3 is the
  // original and 7 its shifted copy.
  for (const WatcherSet& set : stage.watcherSets)
    read.emplace_back(set.index(), std::visit([](const auto& s) { return s.position.x; }, set));
  const std::vector<std::pair<size_t, float>> placementOrder = {{0, -3}, {0, 7}, {1, -4}, {1, 6}, {2, 5}, {2, 15}};
  EXPECT_EQ(read, placementOrder) << "machine guns, guards, cameras";

  const nlohmann::ordered_json written = StageTemplateToJson(stage);
  std::vector<std::string> keys;
  for (const auto& [key, value] : written.items()) keys.push_back(key);
  // An ordered_json keeps the order in which keys were added, so the last three keys show the
  // order in the written file. It is fixed by the writer and need not follow the order of the list
  // in memory.
  EXPECT_EQ(std::vector<std::string>(keys.end() - 3, keys.end()),
            (std::vector<std::string>{"guardSets", "machineGunSets", "securityCameras"}));
  // The written part is dumped and parsed again into a plain json, the type of the document. Key
  // order then does not count, and numbers compare by value, so 2 equals 2.0.
  for (const char* key : {"guardSets", "machineGunSets", "securityCameras"})
    EXPECT_EQ(nlohmann::json::parse(written.at(key).dump()), document[key]) << key;
}

TEST(StageFile, RegeneratingTwiceChangesNothing) {
  StageTemplate stage = LoadStageTemplate(Fixture("tiny_stage.json"));
  RegenerateStage(stage);
  const std::string once = StageTemplateText(stage);
  // Without these two checks, a generation that made nothing would pass as stable.
  EXPECT_FALSE(stage.environment.treeSetup.trees.empty());
  EXPECT_FALSE(stage.environment.platforms[0].borderColliders.empty());

  // Read back what was written, as the tool does on its next run.
  StageTemplate again = ReadStageTemplate(JsonReader(JsonReader::ParseText(once, "once.json"), "once.json"));
  EXPECT_EQ(StageTemplateText(again), once) << "reading and writing must not move anything";
  // The stage read back holds numbers rounded to three decimals. Generating from them must not
  // shift a value far enough to print differently, or files would change on each run.
  RegenerateStage(again);
  EXPECT_EQ(StageTemplateText(again), once);
  EXPECT_EQ(GeneratedPartsToJson(again), GeneratedPartsToJson(stage));
}

TEST(StageFile, TheBridgeRegeneratesToTheSameText) {
  BridgeTemplate bridge;
  bridge.name = "bridge";
  bridge.sideColliders = {BoxData{"RailL", {-1.35f, 0.6f, 0}, {0.2f, 1.2f, 10}}};
  RegenerateBridge(bridge);
  const std::string once = BridgeTemplateText(bridge);
  BridgeTemplate again = ReadBridgeTemplate(JsonReader(JsonReader::ParseText(once, "bridge.json"), "bridge.json"));
  // The bridge read back already carries the end walls of the first run. The second run has to
  // replace them with equal ones, not build on top of them.
  RegenerateBridge(again);
  EXPECT_EQ(BridgeTemplateText(again), once);
}

TEST(JsonWriter, PrintsNumbersShortAndStable) {
  // As a double, 0.1f is about 0.1000000015; rounding to three decimals hides the float's error.
  EXPECT_EQ(FormatJsonNumber(0.1f), "0.1");
  EXPECT_EQ(FormatJsonNumber(2.0), "2");
  // The value rounds to zero and must lose its minus sign too, or a tiny change of sign would
  // alter the file.
  EXPECT_EQ(FormatJsonNumber(-0.0004), "0");
  EXPECT_EQ(FormatJsonNumber(1.23456), "1.235");
  EXPECT_EQ(FormatJsonNumber(-7.5), "-7.5");
  nlohmann::ordered_json short_array = nlohmann::ordered_json::array({1.5, 2.0, 3.25});
  // A short array of numbers stays on one line, and the text ends with a newline.
  EXPECT_EQ(WriteJsonText(short_array), "[1.5, 2, 3.25]\n");
}

TEST(StageFile, ListsHoldAtMostTheirDocumentedCount) {
  nlohmann::json document = JsonReader::ParseFile(Fixture(kEveryMember));
  // The copies are of a set that reads without error on its own, so the count is the one thing
  // wrong. The error names the list, not an element.
  document["guardSets"] = std::vector<nlohmann::json>(2000, document["guardSets"][0]);
  const JsonError error = FailureOf([&] { ReadStageTemplate(JsonReader(document, kEveryMember), "every_member"); });
  EXPECT_EQ(error.Path(), "guardSets");
  EXPECT_NE(error.Problem().find("expected at most 32 elements, found 2000"), std::string::npos) << error.what();
}

TEST(StageFile, NestingBeyondTheLimitIsRefusedWithoutRecursingIntoIt) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "hushblade_deep_stage.json";
  {
    // The inner block closes the stream, so the whole text is on disk before the file is loaded.
    std::ofstream out(file);
    // The brackets balance, so the text is valid JSON and its depth is the sole reason to refuse
    // it. A parser calling itself 200000 levels deep could run out of stack, which would end the
    // test program instead of failing one test.
    out << std::string(200000, '[') << std::string(200000, ']');
  }
  const JsonError error = FailureOf([&] { LoadStageTemplate(file); });
  std::filesystem::remove(file);
  // Here the whole path is compared, not just the file name.
  EXPECT_EQ(error.File(), file.string());
  EXPECT_NE(error.Problem().find("expected arrays and objects nested at most 64 deep"), std::string::npos)
      << error.what();
}

TEST(MissionDesigns, ReadsDesignsAndProfiles) {
  const MissionDesigns designs = LoadMissionDesigns(Fixture("missions_ok.json"));
  // Six designs are also the fewest that a mission file may hold.
  ASSERT_EQ(designs.levelSetups.size(), 6u);
  EXPECT_EQ(designs.levelSetups[1].stageSetups, (std::vector<std::string>{"a", "tiny_stage"}));
  ASSERT_EQ(designs.levelColorProfiles.size(), 1u);
  const LevelColorProfile& profile = designs.levelColorProfiles[0];
  EXPECT_EQ(profile.treeMesh, 1);
  EXPECT_EQ(profile.platformMat.texture, "tiles");
  // Each pair of hex digits is divided by 255: 0x3A is 58, which gives about 0.227, and an alpha
  // of 0x80 is 128, about 0.502.
  EXPECT_NEAR(profile.waterMat.color.x, 0x3A / 255.0f, 1e-6f);
  EXPECT_NEAR(profile.wallMat.color.w, 0x80 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(profile.floorMat.color.w, 1);
}

TEST(MissionDesigns, MalformedFilesNameTheFileTheFieldAndTheExpectation) {
  // The minimum of six matches StageDesignIndex, whose cycle starts at the sixth design and which
  // throws without one. The colour #12345 fails on length: it has five digits where six or eight
  // are expected.
  const LoadFailure cases[] = {
      {"missions_too_few.json", "missions", "expected at least 6 mission designs"},
      {"missions_bad_color.json", "colorProfiles[1].wallMat.color",
       "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"#12345\""},
      {"missions_bad_tree.json", "colorProfiles[0].treeMesh",
       "expected a tree shape (Round, Pine, Palm, Bare, Snowy), found \"Oak\""},
      {"missions_bad_texture.json", "colorProfiles[0].floorMat.texture",
       "expected a texture name (tiles, speckle), found \"marble\""},
      {"missions_empty_design.json", "missions[3].stageSetups", "expected at least one stage template name"},
      {"missions_overflow.json", "colorProfiles[0].treeMesh", "expected a number a double can hold"},
  };
  for (const LoadFailure& c : cases) {
    const JsonError error = FailureOf([&] { LoadMissionDesigns(Fixture(c.file)); });
    EXPECT_EQ(error.Path(), c.path) << c.file;
    EXPECT_NE(error.Problem().find(c.expected), std::string::npos) << c.file << ": " << error.what();
  }
}

TEST(MissionDesigns, ADesignHoldsAtMostSixteenStages) {
  nlohmann::json document = JsonReader::ParseFile(Fixture("missions_ok.json"));
  // Seventeen is one past the limit. The name is the same each time, yet the error must be about
  // the count.
  document["missions"][0]["stageSetups"] = std::vector<std::string>(17, "tiny_stage");
  const JsonError error = FailureOf([&] { ReadMissionDesigns(JsonReader(document, "missions_ok.json")); });
  EXPECT_EQ(error.Path(), "missions[0].stageSetups");
  EXPECT_NE(error.Problem().find("expected at most 16 elements, found 17"), std::string::npos) << error.what();
}

}  // namespace
}  // namespace hb
