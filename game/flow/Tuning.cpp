/*
 * Turns the tuning document into a GameplayTuning, checking each value as it is read. LoadTuning
 * parses the file and ReadTuning checks its format and version, then gives each section to its own
 * reader. Those readers share one pattern: refuse unknown keys, read each field within its range,
 * then check the rules that tie several fields together. A failure throws out of the whole read,
 * so a caller gets either a complete tuning or none.
 */
#include "game/flow/Tuning.h"

#include "game/core/JsonReader.h"
#include "game/level/MissionDesigns.h"

#include <fmt/format.h>

#include <cmath>

namespace hb {

namespace {

// The file must carry exactly this format name and the version below, or ReadTuning fails before
// it reads a section.
constexpr const char* kTuningFormat = "hushblade-tuning";
constexpr int kTuningVersion = 1;
constexpr size_t kWaterSurfaces = 2;

// Reads a colour and drops its fourth component, for the light's colours, which have no use for
// one.
Vector3 ReadRgb(const JsonReader& r) {
  const Vector4 color = ReadColor(r);
  return {color.x, color.y, color.z};
}

// Every number is read within a range (docs/flow.md) far wider than any tuning
// the game plays well with, yet narrow enough that no value makes the hero
// cross a stage in one frame or a builder ask for unbounded work.
constexpr float kMaxSpeed = 100;     // units per second
constexpr float kMaxDistance = 100;  // units: ranges, offsets, drop heights
constexpr float kMaxTime = 60;       // seconds
constexpr float kMaxAngle = 360;     // degrees
constexpr float kMaxSpin = 7200;     // degrees per second
constexpr float kMaxCanvas = 4096;   // canvas units of the joystick
// The limit for each axis of the vehicle's two offsets.
constexpr Vector3 kOffsetLimit{kMaxDistance, kMaxDistance, kMaxDistance};

// A positive number up to `max`.
float Positive(const JsonReader& r, std::string_view key, float max) { return r.FloatAboveUpTo(key, 0, max); }

GameFlowTuning ReadFlow(const JsonReader& r) {
  // The list must name every field read below: a key missing from it is refused even if a line
  // below reads it. A new field therefore needs both an entry here and a read, and the same holds
  // for the other readers.
  r.ExpectOnly({"labelShowTime", "labelFadeTime", "saveInterval"});
  GameFlowTuning flow;
  flow.labelShowTime = r.FloatInRange("labelShowTime", 0, kMaxTime);
  flow.labelFadeTime = r.FloatInRange("labelFadeTime", 0, kMaxTime);
  // Whole seconds, from 1 up to an hour; the lower bound rules out an interval of 0.
  flow.saveInterval = r.IntInRange("saveInterval", 1, 3600);
  return flow;
}

HeroTuning ReadHero(const JsonReader& r) {
  r.ExpectOnly({"speed", "speedRunning", "sectionStartOffset", "sectionEndOffset", "lives", "invincible", "bodyRadius",
                "bodyHeight", "bodyMass", "triggerMargin"});
  HeroTuning hero;
  hero.speed = Positive(r, "speed", kMaxSpeed);
  hero.speedRunning = Positive(r, "speedRunning", kMaxSpeed);
  hero.sectionStartOffset = r.FloatInRange("sectionStartOffset", 0, kMaxDistance);
  hero.sectionEndOffset = r.FloatInRange("sectionEndOffset", 0, kMaxDistance);
  // Only 1 or 2 lives are accepted.
  hero.lives = r.IntInRange("lives", 1, 2);
  hero.invincible = r.Bool("invincible");
  // The body's sizes and mass must be above 0, while the margin below may be 0; their limits are
  // specific to the hero, so they are written here and not as shared constants.
  hero.bodyRadius = Positive(r, "bodyRadius", 5);
  hero.bodyHeight = Positive(r, "bodyHeight", 10);
  hero.bodyMass = Positive(r, "bodyMass", 1000);
  hero.triggerMargin = r.FloatInRange("triggerMargin", 0, 5);
  return hero;
}

AttackTuning ReadAttack(const JsonReader& r) {
  r.ExpectOnly({"slashRange", "throwRange", "attackAngle", "attackSpeed", "slashHeight", "hasSword", "usingGun",
                "swordTrailLifeTime"});
  AttackTuning attack;
  attack.slashRange = Positive(r, "slashRange", kMaxDistance);
  attack.throwRange = Positive(r, "throwRange", kMaxDistance);
  attack.attackAngle = Positive(r, "attackAngle", kMaxAngle);
  attack.attackSpeed = Positive(r, "attackSpeed", 100);
  // Unlike the ranges and the angle, the height may be 0.
  attack.slashHeight = r.FloatInRange("slashHeight", 0, kMaxDistance);
  attack.hasSword = r.Bool("hasSword");
  attack.usingGun = r.Bool("usingGun");
  attack.swordTrailLifeTime = Positive(r, "swordTrailLifeTime", kMaxTime);
  return attack;
}

ThrowingProjectileTuning ReadThrowingProjectile(const JsonReader& r) {
  r.ExpectOnly({"speed", "spinSpeed"});
  ThrowingProjectileTuning projectile;
  projectile.speed = Positive(r, "speed", 1000);
  // The range runs both ways, so a negative value gives the opposite spin. The limit of 7200
  // degrees per second is 20 full turns per second.
  projectile.spinSpeed = r.FloatInRange("spinSpeed", -kMaxSpin, kMaxSpin);
  return projectile;
}

JoystickTuning ReadJoystick(const JsonReader& r) {
  r.ExpectOnly({"radius", "baseDiameter", "knobDiameter"});
  JoystickTuning joystick;
  // The three sizes are checked one by one against the canvas limit; no rule ties the knob's size
  // to that of the base.
  joystick.radius = Positive(r, "radius", kMaxCanvas);
  joystick.baseDiameter = Positive(r, "baseDiameter", kMaxCanvas);
  joystick.knobDiameter = Positive(r, "knobDiameter", kMaxCanvas);
  return joystick;
}

VehicleTuning ReadVehicle(const JsonReader& r) {
  r.ExpectOnly({"travelDistance", "offsetStart", "showcaseCameraOffset"});
  VehicleTuning vehicle;
  vehicle.travelDistance = Positive(r, "travelDistance", kMaxDistance);
  vehicle.offsetStart = r.VectorWithin("offsetStart", kOffsetLimit);
  vehicle.showcaseCameraOffset = r.VectorWithin("showcaseCameraOffset", kOffsetLimit);
  return vehicle;
}

MoneyDropTuning ReadMoneyDrop(const JsonReader& r) {
  r.ExpectOnly({"initialVelocity", "gravitationalPull", "waitTime", "playerPull", "moneyParticleCount",
                "intervalBetweenParticles", "dropAngles", "dropY", "textY"});
  MoneyDropTuning drop;
  // This is a limit for each axis, so the length of the whole vector can exceed kMaxSpeed.
  drop.initialVelocity = r.VectorWithin("initialVelocity", {kMaxSpeed, kMaxSpeed, kMaxSpeed});
  drop.gravitationalPull = Positive(r, "gravitationalPull", 1000);
  drop.waitTime = r.FloatInRange("waitTime", 0, kMaxTime);
  drop.playerPull = Positive(r, "playerPull", 1000);
  drop.moneyParticleCount = r.IntInRange("moneyParticleCount", 1, 100);
  drop.intervalBetweenParticles = r.FloatInRange("intervalBetweenParticles", 0, kMaxTime);
  const JsonReader angles = r["dropAngles"];
  // The cap on the count is applied before the loop, so an oversized list is refused without
  // reading its angles.
  const size_t angleCount = angles.SizeAtMost(100);
  if (angleCount == 0) angles.Fail("expected at least one launch angle");
  // A new MoneyDropTuning already holds one angle of 0. Without the clear, a file listing 10 and
  // 20 would give 0, 10 and 20.
  drop.dropAngles.clear();
  for (size_t i = 0; i < angleCount; ++i) drop.dropAngles.push_back(angles[i].AsFloatInRange(-kMaxAngle, kMaxAngle));
  drop.dropY = r.FloatInRange("dropY", 0, kMaxDistance);
  drop.textY = r.FloatInRange("textY", 0, kMaxDistance);
  return drop;
}

// Reads the numeric fields through a table, then the partition by name, and last has the
// navigation module check the settings as a whole. That check has to come after every field is
// set, since it judges the finished struct.
NavBuildSettings ReadNavigation(const JsonReader& r) {
  r.ExpectOnly({"cellSize", "cellHeight", "agentRadius", "agentHeight", "agentMaxClimb", "agentMaxSlope", "partition",
                "regionMinArea", "regionMergeArea", "edgeMaxLength", "edgeMaxError", "detailSampleDistance",
                "detailSampleMaxError"});
  // The range of each number; a cell finer than 0.05 makes a stage's grid too large to build.
  struct Range {
    const char* key;
    // A pointer to member, so that one loop can fill a different float of the settings for each
    // row.
    float NavBuildSettings::*member;
    float min, max;
  };
  static constexpr Range kRanges[] = {
      {"cellSize", &NavBuildSettings::cellSize, 0.05f, 10},
      {"cellHeight", &NavBuildSettings::cellHeight, 0.01f, 10},
      {"agentRadius", &NavBuildSettings::agentRadius, 0, 10},
      {"agentHeight", &NavBuildSettings::agentHeight, 0.1f, 20},
      {"agentMaxClimb", &NavBuildSettings::agentMaxClimb, 0, 10},
      {"agentMaxSlope", &NavBuildSettings::agentMaxSlope, 0, 90},
      {"regionMinArea", &NavBuildSettings::regionMinArea, 0, 10000},
      {"regionMergeArea", &NavBuildSettings::regionMergeArea, 0, 10000},
      {"edgeMaxLength", &NavBuildSettings::edgeMaxLength, 0, 1000},
      {"edgeMaxError", &NavBuildSettings::edgeMaxError, 0, 100},
      {"detailSampleDistance", &NavBuildSettings::detailSampleDistance, 0, 100},
      {"detailSampleMaxError", &NavBuildSettings::detailSampleMaxError, 0, 100},
  };
  NavBuildSettings nav;
  // The first row, for example, reads "cellSize" between 0.05 and 10 and stores it in
  // nav.cellSize. A new float setting needs a row in the table and its key in the ExpectOnly list.
  for (const Range& range : kRanges) nav.*range.member = r.FloatInRange(range.key, range.min, range.max);
  const std::string partition = r.String("partition");
  // The match is exact, including case, and any other word fails at the partition field with the
  // word that was found.
  if (partition == "watershed")
    nav.partition = NavPartition::Watershed;
  else if (partition == "monotone")
    nav.partition = NavPartition::Monotone;
  else
    r["partition"].Fail(fmt::format("expected \"watershed\" or \"monotone\", found \"{}\"", partition));
  // The navigation module names the first bad field itself.
  if (const std::string problem = ValidateNavBuildSettings(nav); !problem.empty()) r.Fail(problem);
  return nav;
}

StageCameraTuning ReadStageCamera(const JsonReader& r) {
  r.ExpectOnly({"nearClip", "farClip", "clearColor"});
  StageCameraTuning camera;
  camera.nearClip = Positive(r, "nearClip", 100);
  camera.farClip = Positive(r, "farClip", 100000);
  // Each range alone would let the planes meet or cross, so the pair is compared once both are
  // read. Equal values are refused too: a nearClip of 5 needs a farClip above 5. The error is
  // placed on farClip.
  if (camera.farClip <= camera.nearClip)
    r["farClip"].Fail(
        fmt::format("expected a distance beyond nearClip ({}), found {}", camera.nearClip, camera.farClip));
  camera.clearColor = ReadColor(r["clearColor"]);
  return camera;
}

WaterTuning ReadWater(const JsonReader& r) {
  r.ExpectOnly({"center", "width", "length", "cellSize"});
  WaterTuning water;
  water.center = r.VectorWithin("center", {10000, 100, 10000});
  water.width = Positive(r, "width", 100000);
  water.length = Positive(r, "length", 100000);
  // The lower bound of 0.1 also keeps the divisions below away from zero.
  water.cellSize = r.FloatInRange("cellSize", 0.1f, 10000);
  // The wave grid is built as one mesh: bound its cells, not only its sides.
  constexpr float kMaxWaveCells = 1 << 20;
  // Partial cells count as whole ones: 100 by 100 with cells of 2.5 gives 40 x 40 = 1600, and with
  // cells of 3 gives 34 x 34 = 1156. The count stays a float because the allowed extremes, 100000
  // a side with cells of 0.1, come to about 10^12, beyond a 32-bit integer. The limit, 1 << 20,
  // equals a grid of 1024 x 1024.
  const float cells = std::ceil(water.width / water.cellSize) * std::ceil(water.length / water.cellSize);
  if (cells > kMaxWaveCells)
    r["cellSize"].Fail(fmt::format("expected at most {} wave cells (width / cellSize x length / cellSize), found {}",
                                   kMaxWaveCells, cells));
  return water;
}

LightTuning ReadLight(const JsonReader& r) {
  r.ExpectOnly({"eulers", "color", "intensity", "ambientColor"});
  LightTuning light;
  light.eulers = r.VectorWithin("eulers", {kMaxAngle, kMaxAngle, kMaxAngle});
  light.color = ReadRgb(r["color"]);
  light.intensity = r.FloatInRange("intensity", 0, 100);
  light.ambientColor = ReadRgb(r["ambientColor"]);
  return light;
}

}  // namespace

// Checks the header before any section. Unknown top-level keys are refused first, so a document
// with an extra section fails on that key even when its version is wrong as well.
GameplayTuning ReadTuning(const JsonReader& root) {
  root.ExpectOnly({"format", "version", "flow", "hero", "attack", "throwingProjectile", "joystick", "vehicle",
                   "moneyDrop", "navigation", "stageCamera", "water", "light"});
  const std::string format = root.String("format");
  if (format != kTuningFormat) root["format"].Fail(fmt::format("expected \"{}\", found \"{}\"", kTuningFormat, format));
  const int version = root.Int("version");
  if (version != kTuningVersion)
    root["version"].Fail(
        fmt::format("expected version {} (the version this build reads), found {}", kTuningVersion, version));

  GameplayTuning tuning;
  tuning.flow = ReadFlow(root["flow"]);
  tuning.hero = ReadHero(root["hero"]);
  tuning.attack = ReadAttack(root["attack"]);
  tuning.throwingProjectile = ReadThrowingProjectile(root["throwingProjectile"]);
  tuning.joystick = ReadJoystick(root["joystick"]);
  tuning.vehicle = ReadVehicle(root["vehicle"]);
  tuning.moneyDrop = ReadMoneyDrop(root["moneyDrop"]);
  tuning.navigation = ReadNavigation(root["navigation"]);
  tuning.stageCamera = ReadStageCamera(root["stageCamera"]);
  const JsonReader water = root["water"];
  // The count must match exactly; a missing surface is not filled in with defaults.
  if (water.Size() != kWaterSurfaces)
    water.Fail(fmt::format("expected {} water surfaces, found {}", kWaterSurfaces, water.Size()));
  // The vector starts empty, so the surfaces keep the order they have in the file.
  for (size_t i = 0; i < water.Size(); ++i) tuning.water.push_back(ReadWater(water[i]));
  tuning.light = ReadLight(root["light"]);
  return tuning;
}

// The path is passed along with the parsed document so that errors can name the file.
GameplayTuning LoadTuning(const std::filesystem::path& file) {
  const nlohmann::json document = JsonReader::ParseFile(file);
  return ReadTuning(JsonReader(document, file.string()));
}

}  // namespace hb
