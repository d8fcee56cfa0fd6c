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
  std::string text = JsonReader::ParseFile(GameAssetRoot() / "tuning.json").dump();
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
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
           {R"("cellSize":0.2)", R"("cellSize":-1)", "navigation", "cellSize"},
           {R"("clearColor":"#8CC8E6")", R"("clearColor":"blue")", "stageCamera.clearColor", "#RRGGBB"},
           {R"("farClip":300)", R"("farClip":0.5)", "stageCamera.farClip", "nearClip"},
           {R"("dropAngles":[0,60,120,180,240,300])", R"("dropAngles":[])", "moneyDrop.dropAngles", "at least one"},
           {R"("version":1)", R"("version":2)", "version", "version 1"},
       }) {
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

TEST(Tuning, TheWaterNeedsBothSurfaces) {
  std::string text = JsonReader::ParseFile(GameAssetRoot() / "tuning.json").dump();
  nlohmann::json document = nlohmann::json::parse(text);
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
