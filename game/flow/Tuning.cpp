#include "game/flow/Tuning.h"

#include "game/core/JsonReader.h"
#include "game/level/MissionDesigns.h"

#include <fmt/format.h>

namespace hb {

namespace {

constexpr const char* kTuningFormat = "hushblade-tuning";
constexpr int kTuningVersion = 1;
constexpr size_t kWaterSurfaces = 2;

Vector3 ReadRgb(const JsonReader& r) {
  const Vector4 color = ReadColor(r);
  return {color.x, color.y, color.z};
}

float Positive(const JsonReader& r, std::string_view key) { return r.FloatAbove(key, 0); }

GameFlowTuning ReadFlow(const JsonReader& r) {
  r.ExpectOnly({"labelShowTime", "labelFadeTime", "saveInterval"});
  GameFlowTuning flow;
  flow.labelShowTime = r.FloatAtLeast("labelShowTime", 0);
  flow.labelFadeTime = r.FloatAtLeast("labelFadeTime", 0);
  flow.saveInterval = r.IntInRange("saveInterval", 1, 3600);
  return flow;
}

HeroTuning ReadHero(const JsonReader& r) {
  r.ExpectOnly({"speed", "speedRunning", "sectionStartOffset", "sectionEndOffset", "lives", "invincible", "bodyRadius",
                "bodyHeight", "bodyMass", "triggerMargin"});
  HeroTuning hero;
  hero.speed = Positive(r, "speed");
  hero.speedRunning = Positive(r, "speedRunning");
  hero.sectionStartOffset = r.FloatAtLeast("sectionStartOffset", 0);
  hero.sectionEndOffset = r.FloatAtLeast("sectionEndOffset", 0);
  hero.lives = r.IntInRange("lives", 1, 2);
  hero.invincible = r.Bool("invincible");
  hero.bodyRadius = Positive(r, "bodyRadius");
  hero.bodyHeight = Positive(r, "bodyHeight");
  hero.bodyMass = Positive(r, "bodyMass");
  hero.triggerMargin = r.FloatAtLeast("triggerMargin", 0);
  return hero;
}

AttackTuning ReadAttack(const JsonReader& r) {
  r.ExpectOnly({"slashRange", "throwRange", "attackAngle", "attackSpeed", "slashHeight", "hasSword", "usingGun",
                "swordTrailLifeTime"});
  AttackTuning attack;
  attack.slashRange = Positive(r, "slashRange");
  attack.throwRange = Positive(r, "throwRange");
  attack.attackAngle = r.FloatAbove("attackAngle", 0);
  if (attack.attackAngle > 360)
    r["attackAngle"].Fail(fmt::format("expected at most 360 degrees, found {}", attack.attackAngle));
  attack.attackSpeed = Positive(r, "attackSpeed");
  attack.slashHeight = r.FloatAtLeast("slashHeight", 0);
  attack.hasSword = r.Bool("hasSword");
  attack.usingGun = r.Bool("usingGun");
  attack.swordTrailLifeTime = Positive(r, "swordTrailLifeTime");
  return attack;
}

ThrowingProjectileTuning ReadThrowingProjectile(const JsonReader& r) {
  r.ExpectOnly({"speed", "spinSpeed"});
  ThrowingProjectileTuning projectile;
  projectile.speed = Positive(r, "speed");
  projectile.spinSpeed = r.Float("spinSpeed");
  return projectile;
}

JoystickTuning ReadJoystick(const JsonReader& r) {
  r.ExpectOnly({"radius", "baseDiameter", "knobDiameter"});
  JoystickTuning joystick;
  joystick.radius = Positive(r, "radius");
  joystick.baseDiameter = Positive(r, "baseDiameter");
  joystick.knobDiameter = Positive(r, "knobDiameter");
  return joystick;
}

VehicleTuning ReadVehicle(const JsonReader& r) {
  r.ExpectOnly({"travelDistance", "offsetStart", "showcaseCameraOffset"});
  VehicleTuning vehicle;
  vehicle.travelDistance = Positive(r, "travelDistance");
  vehicle.offsetStart = r.Vector("offsetStart");
  vehicle.showcaseCameraOffset = r.Vector("showcaseCameraOffset");
  return vehicle;
}

MoneyDropTuning ReadMoneyDrop(const JsonReader& r) {
  r.ExpectOnly({"initialVelocity", "gravitationalPull", "waitTime", "playerPull", "moneyParticleCount",
                "intervalBetweenParticles", "dropAngles", "dropY", "textY"});
  MoneyDropTuning drop;
  drop.initialVelocity = r.Vector("initialVelocity");
  drop.gravitationalPull = Positive(r, "gravitationalPull");
  drop.waitTime = r.FloatAtLeast("waitTime", 0);
  drop.playerPull = Positive(r, "playerPull");
  drop.moneyParticleCount = r.IntInRange("moneyParticleCount", 1, 100);
  drop.intervalBetweenParticles = r.FloatAtLeast("intervalBetweenParticles", 0);
  const JsonReader angles = r["dropAngles"];
  if (angles.Size() == 0) angles.Fail("expected at least one launch angle");
  drop.dropAngles.clear();
  for (size_t i = 0; i < angles.Size(); ++i) drop.dropAngles.push_back(angles[i].AsFloat());
  drop.dropY = r.FloatAtLeast("dropY", 0);
  drop.textY = r.FloatAtLeast("textY", 0);
  return drop;
}

NavBuildSettings ReadNavigation(const JsonReader& r) {
  r.ExpectOnly({"cellSize", "cellHeight", "agentRadius", "agentHeight", "agentMaxClimb", "agentMaxSlope", "partition",
                "regionMinArea", "regionMergeArea", "edgeMaxLength", "edgeMaxError", "detailSampleDistance",
                "detailSampleMaxError"});
  NavBuildSettings nav;
  nav.cellSize = r.Float("cellSize");
  nav.cellHeight = r.Float("cellHeight");
  nav.agentRadius = r.Float("agentRadius");
  nav.agentHeight = r.Float("agentHeight");
  nav.agentMaxClimb = r.Float("agentMaxClimb");
  nav.agentMaxSlope = r.Float("agentMaxSlope");
  const std::string partition = r.String("partition");
  if (partition == "watershed")
    nav.partition = NavPartition::Watershed;
  else if (partition == "monotone")
    nav.partition = NavPartition::Monotone;
  else
    r["partition"].Fail(fmt::format("expected \"watershed\" or \"monotone\", found \"{}\"", partition));
  nav.regionMinArea = r.Float("regionMinArea");
  nav.regionMergeArea = r.Float("regionMergeArea");
  nav.edgeMaxLength = r.Float("edgeMaxLength");
  nav.edgeMaxError = r.Float("edgeMaxError");
  nav.detailSampleDistance = r.Float("detailSampleDistance");
  nav.detailSampleMaxError = r.Float("detailSampleMaxError");
  // The navigation module names the first bad field itself.
  if (const std::string problem = ValidateNavBuildSettings(nav); !problem.empty()) r.Fail(problem);
  return nav;
}

StageCameraTuning ReadStageCamera(const JsonReader& r) {
  r.ExpectOnly({"nearClip", "farClip", "clearColor"});
  StageCameraTuning camera;
  camera.nearClip = Positive(r, "nearClip");
  camera.farClip = Positive(r, "farClip");
  if (camera.farClip <= camera.nearClip)
    r["farClip"].Fail(
        fmt::format("expected a distance beyond nearClip ({}), found {}", camera.nearClip, camera.farClip));
  camera.clearColor = ReadColor(r["clearColor"]);
  return camera;
}

WaterTuning ReadWater(const JsonReader& r) {
  r.ExpectOnly({"center", "width", "length", "cellSize"});
  WaterTuning water;
  water.center = r.Vector("center");
  water.width = Positive(r, "width");
  water.length = Positive(r, "length");
  water.cellSize = Positive(r, "cellSize");
  return water;
}

LightTuning ReadLight(const JsonReader& r) {
  r.ExpectOnly({"eulers", "color", "intensity", "ambientColor"});
  LightTuning light;
  light.eulers = r.Vector("eulers");
  light.color = ReadRgb(r["color"]);
  light.intensity = r.FloatAtLeast("intensity", 0);
  light.ambientColor = ReadRgb(r["ambientColor"]);
  return light;
}

}  // namespace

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
  if (water.Size() != kWaterSurfaces)
    water.Fail(fmt::format("expected {} water surfaces, found {}", kWaterSurfaces, water.Size()));
  for (size_t i = 0; i < water.Size(); ++i) tuning.water.push_back(ReadWater(water[i]));
  tuning.light = ReadLight(root["light"]);
  return tuning;
}

GameplayTuning LoadTuning(const std::filesystem::path& file) {
  const nlohmann::json document = JsonReader::ParseFile(file);
  return ReadTuning(JsonReader(document, file.string()));
}

}  // namespace hb
