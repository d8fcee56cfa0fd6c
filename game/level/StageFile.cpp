#include "game/level/StageFile.h"

#include "game/core/JsonWriter.h"

#include <fmt/format.h>

namespace hb {

namespace {

using ojson = nlohmann::ordered_json;

// ---- reading -------------------------------------------------------------

void CheckFormat(const JsonReader& root, const char* format, int version) {
  const std::string found = root.String("format");
  if (found != format) root["format"].Fail(fmt::format("expected \"{}\", found \"{}\"", format, found));
  const int foundVersion = root.Int("version");
  if (foundVersion != version)
    root["version"].Fail(
        fmt::format("expected version {} (the version this build reads), found {}", version, foundVersion));
}

std::string CheckName(const JsonReader& root, const std::string& expectedName) {
  const std::string name = root.String("name");
  if (name.empty()) root["name"].Fail("expected a non-empty name");
  if (!expectedName.empty() && name != expectedName)
    root["name"].Fail(fmt::format("expected \"{}\" (the file's name), found \"{}\"", expectedName, name));
  return name;
}

template <typename Element, typename ReadOne>
std::vector<Element> ReadList(const JsonReader& owner, std::string_view key, ReadOne readOne) {
  std::vector<Element> list;
  const std::optional<JsonReader> array = owner.Optional(key);
  if (!array) return list;
  const size_t count = array->Size();
  list.reserve(count);
  for (size_t i = 0; i < count; ++i) list.push_back(readOne((*array)[i]));
  return list;
}

Vector3 PositiveSize(const JsonReader& r, std::string_view key, const Vector3& fallback) {
  const Vector3 size = r.Vector(key, fallback);
  if (!(size.x > 0 && size.y > 0 && size.z > 0))
    r[key].Fail(fmt::format("expected three sizes greater than 0, found [{}, {}, {}]", size.x, size.y, size.z));
  return size;
}

// x, z, width, length on the element itself.
GroundRect ReadRect(const JsonReader& r) {
  GroundRect rect;
  rect.x = r.Float("x");
  rect.z = r.Float("z");
  rect.width = r.FloatAbove("width", 0);
  rect.length = r.FloatAbove("length", 0);
  return rect;
}

BoxData ReadBox(const JsonReader& r, const std::string& defaultName) {
  r.ExpectOnly({"name", "center", "size"});
  BoxData box;
  box.name = r.String("name", defaultName);
  box.center = r.Vector("center");
  box.size = PositiveSize(r, "size", box.size);
  return box;
}

MarkerData ReadMarker(const JsonReader& r) {
  r.ExpectOnly({"position", "yaw"});
  MarkerData marker;
  marker.position = r.Vector("position");
  marker.yaw = r.Float("yaw", marker.yaw);
  return marker;
}

PlatformData ReadPlatform(const JsonReader& r) {
  r.ExpectOnly({"x", "z", "width", "length", "borderColliders"});
  PlatformData platform;
  platform.rect = ReadRect(r);
  platform.borderColliders =
      ReadList<BoxData>(r, "borderColliders", [](const JsonReader& e) { return ReadBox(e, "BorderCollider"); });
  return platform;
}

WallData ReadWall(const JsonReader& r) {
  r.ExpectOnly({"x", "z", "width", "length", "height"});
  WallData wall;
  wall.rect = ReadRect(r);
  wall.height = r.Has("height") ? r.FloatAbove("height", 0) : wall.height;
  return wall;
}

MoveableWallData ReadMoveableWall(const JsonReader& r) {
  r.ExpectOnly({"position", "yaw", "size", "holdingPosition", "holdingEulers", "posY"});
  MoveableWallData wall;
  wall.position = r.Vector("position");
  wall.yaw = r.Float("yaw", wall.yaw);
  wall.size = PositiveSize(r, "size", wall.size);
  wall.holdingPosition = r.Vector("holdingPosition", wall.holdingPosition);
  wall.holdingEulers = r.Vector("holdingEulers", wall.holdingEulers);
  wall.posY = r.Float("posY", wall.posY);
  return wall;
}

DoorData ReadDoor(const JsonReader& r) {
  r.ExpectOnly({"position", "yaw", "size", "hingeAnchor", "hingeAxis", "limits", "centerOfMass", "mass"});
  DoorData door;
  door.position = r.Vector("position");
  door.yaw = r.Float("yaw", door.yaw);
  door.size = PositiveSize(r, "size", door.size);
  door.hingeAnchor = r.Vector("hingeAnchor");
  door.hingeAxis = r.Vector("hingeAxis", door.hingeAxis);
  if (glm::length(door.hingeAxis) < 1e-4f) r["hingeAxis"].Fail("expected a direction (not all zeros)");
  if (std::optional<JsonReader> limits = r.Optional("limits")) {
    if (limits->Size() != 2) limits->Fail("expected [min, max] in degrees");
    door.limitMin = (*limits)[size_t{0}].AsFloat();
    door.limitMax = (*limits)[size_t{1}].AsFloat();
    if (door.limitMin > door.limitMax)
      limits->Fail(fmt::format("expected min <= max, found [{}, {}]", door.limitMin, door.limitMax));
  }
  door.centerOfMass = r.Vector("centerOfMass", door.centerOfMass);
  door.mass = r.Has("mass") ? r.FloatAbove("mass", 0) : door.mass;
  return door;
}

RotatingAxis ReadAxis(const JsonReader& r) {
  const std::string axis = r.AsString();
  if (axis == "X") return RotatingAxis::X;
  if (axis == "Y") return RotatingAxis::Y;
  if (axis == "Z") return RotatingAxis::Z;
  r.Fail(fmt::format("expected \"X\", \"Y\" or \"Z\", found \"{}\"", axis));
}

const char* AxisName(RotatingAxis axis) {
  switch (axis) {
    case RotatingAxis::X: return "X";
    case RotatingAxis::Y: return "Y";
    case RotatingAxis::Z: return "Z";
  }
  return "Y";
}

RotatingObjectData ReadRotatingObject(const JsonReader& r) {
  r.ExpectOnly({"position", "eulers", "size", "shape", "axis", "clockwise", "rotationSpeed"});
  RotatingObjectData object;
  object.position = r.Vector("position");
  object.eulers = r.Vector("eulers", object.eulers);
  object.size = PositiveSize(r, "size", object.size);
  object.shape = r.String("shape", object.shape);
  if (object.shape != "box" && object.shape != "cylinder")
    r["shape"].Fail(fmt::format("expected \"box\" or \"cylinder\", found \"{}\"", object.shape));
  if (r.Has("axis")) object.axis = ReadAxis(r["axis"]);
  object.clockwise = r.Bool("clockwise", object.clockwise);
  object.rotationSpeed = r.Has("rotationSpeed") ? r.FloatAtLeast("rotationSpeed", 0) : object.rotationSpeed;
  return object;
}

GirlData ReadGirl(const JsonReader& r) {
  r.ExpectOnly({"position", "yaw", "holdingPosition", "holdingEulers", "posY"});
  GirlData girl;
  girl.position = r.Vector("position");
  girl.yaw = r.Float("yaw", girl.yaw);
  girl.holdingPosition = r.Vector("holdingPosition", girl.holdingPosition);
  girl.holdingEulers = r.Vector("holdingEulers", girl.holdingEulers);
  girl.posY = r.Float("posY", girl.posY);
  return girl;
}

TreeData ReadTree(const JsonReader& r) {
  r.ExpectOnly({"name", "x", "z", "mesh"});
  TreeData tree;
  tree.name = r.String("name");
  tree.x = r.Float("x");
  tree.z = r.Float("z");
  tree.mesh = r.IntInRange("mesh", 0, 1 << 20);
  return tree;
}

TreeSetupData ReadTreeSetup(const JsonReader& r) {
  r.ExpectOnly({"minD", "platformBorder", "trees", "colliders"});
  TreeSetupData setup;
  setup.minD = r.FloatAbove("minD", 0);
  setup.platformBorder = r.FloatAtLeast("platformBorder", 0);
  setup.trees = ReadList<TreeData>(r, "trees", ReadTree);
  setup.colliders = ReadList<BoxData>(r, "colliders", [](const JsonReader& e) { return ReadBox(e, "TreeCollider"); });
  return setup;
}

EnvironmentData ReadEnvironment(const JsonReader& r) {
  r.ExpectOnly({"treeMeshIndex", "stageCam", "platforms", "floors", "walls", "bushes", "moveableWalls", "doors",
                "rotatingObjects", "end", "girl", "merchant", "skinModel", "weaponPlacements", "treeSetup"});
  EnvironmentData env;
  env.treeMeshIndex = r.IntInRange("treeMeshIndex", 0, 1 << 20);
  const JsonReader cam = r["stageCam"];
  cam.ExpectOnly({"position", "eulers"});
  env.stageCam.position = cam.Vector("position");
  env.stageCam.eulers = cam.Vector("eulers");
  env.platforms = ReadList<PlatformData>(r, "platforms", ReadPlatform);
  if (env.platforms.empty()) r.Fail("platforms", "expected at least one platform");
  env.floors = ReadList<FloorData>(r, "floors", [](const JsonReader& e) {
    e.ExpectOnly({"x", "z", "width", "length"});
    return FloorData{ReadRect(e)};
  });
  env.walls = ReadList<WallData>(r, "walls", ReadWall);
  env.bushes = ReadList<BushData>(r, "bushes", [](const JsonReader& e) {
    e.ExpectOnly({"x", "z", "width", "length"});
    return BushData{ReadRect(e)};
  });
  env.moveableWalls = ReadList<MoveableWallData>(r, "moveableWalls", ReadMoveableWall);
  env.doors = ReadList<DoorData>(r, "doors", ReadDoor);
  env.rotatingObjects = ReadList<RotatingObjectData>(r, "rotatingObjects", ReadRotatingObject);
  env.end = ReadMarker(r["end"]);
  if (r.Has("girl")) env.girl = ReadGirl(r["girl"]);
  if (r.Has("merchant")) env.merchant = ReadMarker(r["merchant"]);
  if (r.Has("skinModel")) env.skinModel = ReadMarker(r["skinModel"]);
  env.weaponPlacements = ReadList<Vector3>(r, "weaponPlacements", [](const JsonReader& e) { return e.AsVector3(); });
  env.treeSetup = ReadTreeSetup(r["treeSetup"]);
  return env;
}

PatrolPointData ReadPatrolPoint(const JsonReader& r) {
  r.ExpectOnly(
      {"position", "isSpawnPoint", "isStopPoint", "isClockwiseFirst", "interval", "turns", "angle1", "angle2"});
  PatrolPointData point;
  point.localPosition = r.Vector("position");
  point.isSpawnPoint = r.Bool("isSpawnPoint", point.isSpawnPoint);
  point.isStopPoint = r.Bool("isStopPoint", point.isStopPoint);
  point.isClockwiseFirst = r.Bool("isClockwiseFirst", point.isClockwiseFirst);
  point.interval = r.Has("interval") ? r.FloatAtLeast("interval", 0) : point.interval;
  point.turns = r.Has("turns") ? r.IntInRange("turns", 0, 1000) : point.turns;
  point.angle1 = r.Float("angle1", point.angle1);
  point.angle2 = r.Float("angle2", point.angle2);
  return point;
}

GuardSetData ReadGuardSet(const JsonReader& r) {
  r.ExpectOnly({"position", "guardYaw", "patrolPoints"});
  GuardSetData set;
  set.position = r.Vector("position");
  set.guardYaw = r.Float("guardYaw", set.guardYaw);
  set.patrolPoints = ReadList<PatrolPointData>(r, "patrolPoints", ReadPatrolPoint);
  return set;
}

MachineGunSetData ReadMachineGunSet(const JsonReader& r) {
  r.ExpectOnly({"position", "angle1", "angle2", "clockwiseFirst"});
  MachineGunSetData set;
  set.position = r.Vector("position");
  set.angle1 = r.Float("angle1");
  set.angle2 = r.Float("angle2");
  set.clockwiseFirst = r.Bool("clockwiseFirst", set.clockwiseFirst);
  return set;
}

SecurityCameraData ReadSecurityCamera(const JsonReader& r) {
  r.ExpectOnly(
      {"position", "scale", "heading", "angle1", "angle2", "clockwiseFirst", "rotationSpeed", "rotationSpeedAlert"});
  SecurityCameraData camera;
  camera.position = r.Vector("position");
  camera.localScale = PositiveSize(r, "scale", camera.localScale);
  camera.heading = r.Float("heading", camera.heading);
  camera.angle1 = r.Float("angle1");
  camera.angle2 = r.Float("angle2");
  camera.clockwiseFirst = r.Bool("clockwiseFirst", camera.clockwiseFirst);
  camera.rotationSpeed = r.Has("rotationSpeed") ? r.FloatAbove("rotationSpeed", 0) : camera.rotationSpeed;
  camera.rotationSpeedAlert =
      r.Has("rotationSpeedAlert") ? r.FloatAbove("rotationSpeedAlert", 0) : camera.rotationSpeedAlert;
  return camera;
}

int ReadPlatformIndex(const JsonReader& root, std::string_view key, size_t platformCount) {
  return root.IntInRange(key, 0, static_cast<int>(platformCount) - 1);
}

// ---- writing -------------------------------------------------------------

ojson Vec(const Vector3& v) { return ojson::array({v.x, v.y, v.z}); }

void Put(ojson& j, const char* key, float value, float fallback) {
  if (RoundForFile(value) != RoundForFile(fallback)) j[key] = value;
}
void Put(ojson& j, const char* key, int value, int fallback) {
  if (value != fallback) j[key] = value;
}
void Put(ojson& j, const char* key, bool value, bool fallback) {
  if (value != fallback) j[key] = value;
}
void Put(ojson& j, const char* key, const Vector3& value, const Vector3& fallback) {
  for (int i = 0; i < 3; ++i) {
    if (RoundForFile(value[i]) != RoundForFile(fallback[i])) {
      j[key] = Vec(value);
      return;
    }
  }
}

ojson RectJson(const GroundRect& rect) {
  ojson j;
  j["x"] = rect.x;
  j["z"] = rect.z;
  j["width"] = rect.width;
  j["length"] = rect.length;
  return j;
}

ojson BoxJson(const BoxData& box) {
  ojson j;
  j["name"] = box.name;
  j["center"] = Vec(box.center);
  j["size"] = Vec(box.size);
  return j;
}

ojson BoxList(const std::vector<BoxData>& boxes) {
  ojson list = ojson::array();
  for (const BoxData& box : boxes) list.push_back(BoxJson(box));
  return list;
}

ojson MarkerJson(const MarkerData& marker) {
  ojson j;
  j["position"] = Vec(marker.position);
  Put(j, "yaw", marker.yaw, MarkerData{}.yaw);
  return j;
}

ojson TreeList(const std::vector<TreeData>& trees) {
  ojson list = ojson::array();
  for (const TreeData& tree : trees) {
    ojson j;
    j["name"] = tree.name;
    j["x"] = tree.x;
    j["z"] = tree.z;
    j["mesh"] = tree.mesh;
    list.push_back(std::move(j));
  }
  return list;
}

template <typename Element, typename ToJson>
void PutList(ojson& j, const char* key, const std::vector<Element>& list, ToJson toJson) {
  if (list.empty()) return;
  ojson array = ojson::array();
  for (const Element& element : list) array.push_back(toJson(element));
  j[key] = std::move(array);
}

ojson EnvironmentJson(const EnvironmentData& env) {
  ojson j;
  j["treeMeshIndex"] = env.treeMeshIndex;
  j["stageCam"] = ojson{{"position", Vec(env.stageCam.position)}, {"eulers", Vec(env.stageCam.eulers)}};
  PutList(j, "platforms", env.platforms, [](const PlatformData& p) {
    ojson e = RectJson(p.rect);
    e["borderColliders"] = BoxList(p.borderColliders);
    return e;
  });
  PutList(j, "floors", env.floors, [](const FloorData& f) { return RectJson(f.rect); });
  PutList(j, "walls", env.walls, [](const WallData& w) {
    ojson e = RectJson(w.rect);
    Put(e, "height", w.height, WallData{}.height);
    return e;
  });
  PutList(j, "bushes", env.bushes, [](const BushData& b) { return RectJson(b.rect); });
  PutList(j, "moveableWalls", env.moveableWalls, [](const MoveableWallData& w) {
    const MoveableWallData d;
    ojson e;
    e["position"] = Vec(w.position);
    Put(e, "yaw", w.yaw, d.yaw);
    Put(e, "size", w.size, d.size);
    Put(e, "holdingPosition", w.holdingPosition, d.holdingPosition);
    Put(e, "holdingEulers", w.holdingEulers, d.holdingEulers);
    Put(e, "posY", w.posY, d.posY);
    return e;
  });
  PutList(j, "doors", env.doors, [](const DoorData& door) {
    const DoorData d;
    ojson e;
    e["position"] = Vec(door.position);
    Put(e, "yaw", door.yaw, d.yaw);
    Put(e, "size", door.size, d.size);
    e["hingeAnchor"] = Vec(door.hingeAnchor);
    Put(e, "hingeAxis", door.hingeAxis, d.hingeAxis);
    if (RoundForFile(door.limitMin) != RoundForFile(d.limitMin) ||
        RoundForFile(door.limitMax) != RoundForFile(d.limitMax))
      e["limits"] = ojson::array({door.limitMin, door.limitMax});
    Put(e, "centerOfMass", door.centerOfMass, d.centerOfMass);
    Put(e, "mass", door.mass, d.mass);
    return e;
  });
  PutList(j, "rotatingObjects", env.rotatingObjects, [](const RotatingObjectData& o) {
    const RotatingObjectData d;
    ojson e;
    e["position"] = Vec(o.position);
    Put(e, "eulers", o.eulers, d.eulers);
    Put(e, "size", o.size, d.size);
    if (o.shape != d.shape) e["shape"] = o.shape;
    if (o.axis != d.axis) e["axis"] = AxisName(o.axis);
    Put(e, "clockwise", o.clockwise, d.clockwise);
    Put(e, "rotationSpeed", o.rotationSpeed, d.rotationSpeed);
    return e;
  });
  j["end"] = MarkerJson(env.end);
  if (env.girl) {
    const GirlData d;
    ojson e;
    e["position"] = Vec(env.girl->position);
    Put(e, "yaw", env.girl->yaw, d.yaw);
    Put(e, "holdingPosition", env.girl->holdingPosition, d.holdingPosition);
    Put(e, "holdingEulers", env.girl->holdingEulers, d.holdingEulers);
    Put(e, "posY", env.girl->posY, d.posY);
    j["girl"] = std::move(e);
  }
  if (env.merchant) j["merchant"] = MarkerJson(*env.merchant);
  if (env.skinModel) j["skinModel"] = MarkerJson(*env.skinModel);
  PutList(j, "weaponPlacements", env.weaponPlacements, Vec);
  ojson trees;
  trees["minD"] = env.treeSetup.minD;
  trees["platformBorder"] = env.treeSetup.platformBorder;
  trees["trees"] = TreeList(env.treeSetup.trees);
  trees["colliders"] = BoxList(env.treeSetup.colliders);
  j["treeSetup"] = std::move(trees);
  return j;
}

ojson PatrolPointJson(const PatrolPointData& p) {
  const PatrolPointData d;
  ojson e;
  e["position"] = Vec(p.localPosition);
  Put(e, "isSpawnPoint", p.isSpawnPoint, d.isSpawnPoint);
  Put(e, "isStopPoint", p.isStopPoint, d.isStopPoint);
  Put(e, "isClockwiseFirst", p.isClockwiseFirst, d.isClockwiseFirst);
  Put(e, "interval", p.interval, d.interval);
  Put(e, "turns", p.turns, d.turns);
  Put(e, "angle1", p.angle1, d.angle1);
  Put(e, "angle2", p.angle2, d.angle2);
  return e;
}

}  // namespace

TemplateKind ReadTemplateKind(const JsonReader& root) {
  if (!root.IsObject()) root.Fail(fmt::format("expected a template object, found {}", DescribeJsonValue(root.Value())));
  const std::string format = root.String("format");
  if (format == kStageFormat) return TemplateKind::Stage;
  if (format == kBridgeFormat) return TemplateKind::Bridge;
  root["format"].Fail(fmt::format("expected \"{}\" or \"{}\", found \"{}\"", kStageFormat, kBridgeFormat, format));
}

StageTemplate ReadStageTemplate(const JsonReader& root, const std::string& expectedName) {
  CheckFormat(root, kStageFormat, StageTemplate::kVersion);
  root.ExpectOnly({"format", "version", "name", "startPlatformIndex", "endPlatformIndex", "environment", "guardSets",
                   "machineGunSets", "securityCameras"});
  StageTemplate stage;
  stage.name = CheckName(root, expectedName);
  stage.environment = ReadEnvironment(root["environment"]);
  const size_t platformCount = stage.environment.platforms.size();
  stage.startPlatformIndex = ReadPlatformIndex(root, "startPlatformIndex", platformCount);
  stage.endPlatformIndex = ReadPlatformIndex(root, "endPlatformIndex", platformCount);
  stage.guardSets = ReadList<GuardSetData>(root, "guardSets", ReadGuardSet);
  stage.machineGunSets = ReadList<MachineGunSetData>(root, "machineGunSets", ReadMachineGunSet);
  stage.securityCameras = ReadList<SecurityCameraData>(root, "securityCameras", ReadSecurityCamera);
  return stage;
}

BridgeTemplate ReadBridgeTemplate(const JsonReader& root, const std::string& expectedName) {
  CheckFormat(root, kBridgeFormat, BridgeTemplate::kVersion);
  root.ExpectOnly({"format", "version", "name", "length", "width", "expandAmount", "wallThickness", "sideColliders",
                   "trigger", "colliderS", "colliderN"});
  BridgeTemplate bridge;
  bridge.name = CheckName(root, expectedName);
  bridge.length = root.FloatAbove("length", 0);
  bridge.width = root.FloatAbove("width", 0);
  bridge.expandAmount = root.FloatAtLeast("expandAmount", 0);
  bridge.wallThickness = root.FloatAbove("wallThickness", 0);
  bridge.sideColliders =
      ReadList<BoxData>(root, "sideColliders", [](const JsonReader& e) { return ReadBox(e, "SideCollider"); });
  bridge.trigger = ReadBox(root["trigger"], "Trigger");
  if (root.Has("colliderS")) bridge.colliderS = ReadBox(root["colliderS"], "ColliderS");
  if (root.Has("colliderN")) bridge.colliderN = ReadBox(root["colliderN"], "ColliderN");
  return bridge;
}

StageTemplate LoadStageTemplate(const std::filesystem::path& file) {
  const nlohmann::json document = JsonReader::ParseFile(file);
  return ReadStageTemplate(JsonReader(document, file.string()), file.stem().string());
}

BridgeTemplate LoadBridgeTemplate(const std::filesystem::path& file) {
  const nlohmann::json document = JsonReader::ParseFile(file);
  return ReadBridgeTemplate(JsonReader(document, file.string()), file.stem().string());
}

nlohmann::ordered_json StageTemplateToJson(const StageTemplate& stage) {
  ojson j;
  j["format"] = kStageFormat;
  j["version"] = StageTemplate::kVersion;
  j["name"] = stage.name;
  j["startPlatformIndex"] = stage.startPlatformIndex;
  j["endPlatformIndex"] = stage.endPlatformIndex;
  j["environment"] = EnvironmentJson(stage.environment);
  PutList(j, "guardSets", stage.guardSets, [](const GuardSetData& set) {
    ojson e;
    e["position"] = Vec(set.position);
    Put(e, "guardYaw", set.guardYaw, GuardSetData{}.guardYaw);
    ojson points = ojson::array();
    for (const PatrolPointData& p : set.patrolPoints) points.push_back(PatrolPointJson(p));
    e["patrolPoints"] = std::move(points);
    return e;
  });
  PutList(j, "machineGunSets", stage.machineGunSets, [](const MachineGunSetData& set) {
    ojson e;
    e["position"] = Vec(set.position);
    e["angle1"] = set.angle1;
    e["angle2"] = set.angle2;
    Put(e, "clockwiseFirst", set.clockwiseFirst, MachineGunSetData{}.clockwiseFirst);
    return e;
  });
  PutList(j, "securityCameras", stage.securityCameras, [](const SecurityCameraData& c) {
    const SecurityCameraData d;
    ojson e;
    e["position"] = Vec(c.position);
    Put(e, "scale", c.localScale, d.localScale);
    Put(e, "heading", c.heading, d.heading);
    e["angle1"] = c.angle1;
    e["angle2"] = c.angle2;
    Put(e, "clockwiseFirst", c.clockwiseFirst, d.clockwiseFirst);
    Put(e, "rotationSpeed", c.rotationSpeed, d.rotationSpeed);
    Put(e, "rotationSpeedAlert", c.rotationSpeedAlert, d.rotationSpeedAlert);
    return e;
  });
  return j;
}

nlohmann::ordered_json BridgeTemplateToJson(const BridgeTemplate& bridge) {
  ojson j;
  j["format"] = kBridgeFormat;
  j["version"] = BridgeTemplate::kVersion;
  j["name"] = bridge.name;
  j["length"] = bridge.length;
  j["width"] = bridge.width;
  j["expandAmount"] = bridge.expandAmount;
  j["wallThickness"] = bridge.wallThickness;
  j["sideColliders"] = BoxList(bridge.sideColliders);
  j["trigger"] = BoxJson(bridge.trigger);
  if (bridge.colliderS) j["colliderS"] = BoxJson(*bridge.colliderS);
  if (bridge.colliderN) j["colliderN"] = BoxJson(*bridge.colliderN);
  return j;
}

std::string StageTemplateText(const StageTemplate& stage) { return WriteJsonText(StageTemplateToJson(stage)); }

std::string BridgeTemplateText(const BridgeTemplate& bridge) { return WriteJsonText(BridgeTemplateToJson(bridge)); }

nlohmann::ordered_json GeneratedPartsToJson(const StageTemplate& stage) {
  ojson j;
  ojson borders = ojson::array();
  for (const PlatformData& p : stage.environment.platforms) borders.push_back(BoxList(p.borderColliders));
  j["borderColliders"] = std::move(borders);
  j["trees"] = TreeList(stage.environment.treeSetup.trees);
  j["treeColliders"] = BoxList(stage.environment.treeSetup.colliders);
  return nlohmann::ordered_json::parse(WriteJsonText(j));  // compare at file precision
}

nlohmann::ordered_json GeneratedPartsToJson(const BridgeTemplate& bridge) {
  ojson j;
  if (bridge.colliderS) j["colliderS"] = BoxJson(*bridge.colliderS);
  if (bridge.colliderN) j["colliderN"] = BoxJson(*bridge.colliderN);
  return nlohmann::ordered_json::parse(WriteJsonText(j));
}

}  // namespace hb
