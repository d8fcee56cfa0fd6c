/*
 * Reads the shipped tuning.json once as it stands, then damages it one value at a time and checks
 * that it is refused with a JsonError naming the field and the expectation. Most damage is done as
 * text by Edited and parsed again, while the water test removes a list element from the parsed
 * document. A failure is recorded right after each call that must throw, so a damaged file that is
 * accepted cannot pass unnoticed.
 */
#include "game/core/JsonReader.h"
#include "game/flow/Tuning.h"
#include "game/scenes/GameContent.h"

#include <gtest/gtest.h>

#include <string>

namespace hb {
namespace {

TEST(Tuning, TheShippedFileLoads) {
  const GameplayTuning tuning = LoadTuning(GameAssetRoot() / "tuning.json");
  EXPECT_EQ(tuning.water.size(), 2u);
  EXPECT_GT(tuning.hero.speedRunning, tuning.hero.speed);
  EXPECT_EQ(tuning.navigation.partition, NavPartition::Watershed);
  EXPECT_EQ(tuning.moneyDrop.dropAngles.size(), 6u);
}

// The shipped file with one change, as text.
std::string Edited(const std::string& from, const std::string& to) {
  // Parsing and dumping drops the file's own spacing, so a pattern such as "speed":4 matches
  // however the file is laid out.
  std::string text = JsonReader::ParseFile(GameAssetRoot() / "tuning.json").dump();
  // Only the first match is changed, so the value in a pattern also picks the field:
  // "cellSize":0.2 reaches navigation.cellSize, "cellSize":2.5 reaches water[0].cellSize.
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // The check above does not stop the test, and replace would throw std::out_of_range at npos.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(Tuning, ADamagedFileNamesTheFieldAndWhatWasExpected) {
  struct Case {
    std::string from, to, path, expected;
  };
  for (const Case& c : std::vector<Case>{
           {R"("speed":4)", R"("speed":"fast")", "hero.speed", "number"},
           {R"("speed":4)", R"("sped":4)", "hero.sped", "unknown member"},
           {R"("partition":"watershed")", R"("partition":"voxels")", "navigation.partition", "monotone"},
           {R"("cellSize":0.2)", R"("cellSize":-1)", "navigation.cellSize", "from 0.05 to 10"},
           {R"("clearColor":"#8CC8E6")", R"("clearColor":"blue")", "stageCamera.clearColor", "#RRGGBB"},
           {R"("farClip":300)", R"("farClip":0.5)", "stageCamera.farClip", "nearClip"},
           {R"("dropAngles":[0,60,120,180,240,300])", R"("dropAngles":[])", "moneyDrop.dropAngles", "at least one"},
           {R"("version":1)", R"("version":2)", "version", "version 1"},
           // Each number has its range: no hero crosses a stage in one frame.
           {R"("speed":4)", R"("speed":1e30)", "hero.speed", "greater than 0 and at most 100, found 1e+30"},
           {R"("radius":120)", R"("radius":1e9)", "joystick.radius", "at most 4096"},
           {R"("offsetStart":[2.5,-0.6,-2])", R"("offsetStart":[2.5,-0.6,-1e20])", "vehicle.offsetStart",
            "z from -100 to 100"},
           {R"("dropAngles":[0,60,120,180,240,300])", R"("dropAngles":[0,1e10])", "moneyDrop.dropAngles[1]",
            "from -360 to 360"},
           {R"("cellSize":2.5)", R"("cellSize":0.2)", "water[0].cellSize", "at most 1048576 wave cells"},
       }) {
    // Parsed outside the try because every edit is still valid JSON: the refusal has to come from
    // ReadTuning, and a JsonError here fails the test.
    const nlohmann::json document = JsonReader::ParseText(Edited(c.from, c.to), "tuning.json");
    try {
      ReadTuning(JsonReader(document, "tuning.json"));
      ADD_FAILURE() << "accepted " << c.to;
    } catch (const JsonError& error) {
      EXPECT_EQ(error.File(), "tuning.json");
      EXPECT_EQ(error.Path(), c.path) << c.to << ": " << error.what();
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
    }
  }
}

TEST(Tuning, ANumberBeyondADoubleIsRefusedAtItsField) {
  try {
    // 1e999 is beyond the largest double, about 1.8e308, so parsing itself must refuse it and
    // still know the field. The 1e30 above fits a double and is left to the range check.
    JsonReader::ParseText(Edited(R"("bodyMass":60)", R"("bodyMass":1e999)"), "tuning.json");
    ADD_FAILURE() << "1e999 accepted";
  } catch (const JsonError& error) {
    EXPECT_EQ(error.File(), "tuning.json");
    EXPECT_EQ(error.Path(), "hero.bodyMass");
    EXPECT_NE(error.Problem().find("expected a number a double can hold"), std::string::npos) << error.what();
  }
}

TEST(Tuning, TheWaterNeedsBothSurfaces) {
  std::string text = JsonReader::ParseFile(GameAssetRoot() / "tuning.json").dump();
  nlohmann::json document = nlohmann::json::parse(text);
  // Drops the second of two surfaces; the error then names the list itself, without an index.
  document["water"].erase(1);
  try {
    ReadTuning(JsonReader(document, "tuning.json"));
    ADD_FAILURE() << "one water surface accepted";
  } catch (const JsonError& error) {
    EXPECT_EQ(error.Path(), "water");
    EXPECT_NE(std::string(error.what()).find("expected 2 water surfaces, found 1"), std::string::npos);
  }
}

}  // namespace
}  // namespace hb
