/*
 * Turns stage and bridge template JSON into structs and back, using one table of fields per type
 * for both directions. A read checks the format, version and name and refuses unknown members,
 * then lets the tables fill the struct, holding numbers to the ranges set at the top and failing
 * at the offending member. The tables nest, so the stage table reaches down to single trees and
 * patrol points. The environment has to be read before the platform indices, which are checked
 * against its platform list. The generated-parts functions reuse some of the same tables to
 * produce documents for comparison.
 */
#include "game/level/StageFile.h"

#include "game/core/JsonFields.h"
#include "game/core/JsonWriter.h"

#include <fmt/format.h>

namespace hb {

namespace {

using ojson = nlohmann::ordered_json;

// ---- the ranges members are read in (docs/stage-format.md) -----------------
// Wide enough for any stage an author lays out (a shipped stage spans about
// 40 units), narrow enough that no value asks the level builder, the
// navigation-mesh builder or the tree generator for unbounded work.

constexpr float kReach = 500;          // |x| and |z| of any place, template coordinates
constexpr float kHeightReach = 100;    // |y| of any place, and the tallest wall
// Also the lower bound for a door's mass and a camera's turning speeds, which keeps those above
// zero too.
constexpr float kMinSize = 0.001f;     // the smallest: files keep three decimals
constexpr float kMaxSize = 500;        // the largest width, length or box size
// Two full turns either way, so -90 and 450 are both accepted as they stand.
constexpr float kMaxAngle = 720;       // |yaw|, |Euler angle|, |watch-range end|, degrees
constexpr float kMaxTurnSpeed = 3600;  // degrees per second
constexpr float kMaxInterval = 600;    // seconds a guard pauses between sweeps
constexpr float kMaxMass = 10000;      // kilograms, a door panel
// Tree spacing: a closer spacing plants thousands of trees per platform.
constexpr float kMinTreeSpacing = 0.5f;
constexpr float kMaxTreeSpacing = 100;
constexpr float kMaxPlatformBorder = 50;

// The most elements of each list.
constexpr size_t kMaxPlatforms = 16;
constexpr size_t kMaxPieces = 256;  // floors, walls, bushes
constexpr size_t kMaxProps = 64;    // moveable walls, doors, rotating objects, sword pickups
// A platform's border walls (four edges, each cut by its neighbours and a
// bridge gap), a bridge's rails.
constexpr size_t kMaxBoxes = 128;
// Trees and tree walls: as many as the generator plants around kMaxPlatforms
// platforms of kMaxSize x kMaxSize at kMinTreeSpacing (about 64,000).
constexpr size_t kMaxTrees = 1 << 16;
constexpr size_t kMaxWatcherSets = 32;  // of each kind
constexpr size_t kMaxPatrolPoints = 64;

// Height has a tighter bound than x and z: a y of 150 is refused where an x of 150 passes.
JsonCodec<Vector3> Place() { return Within({kReach, kHeightReach, kReach}); }
JsonCodec<Vector3> Eulers() { return Within({kMaxAngle, kMaxAngle, kMaxAngle}); }
JsonCodec<float> Coordinate() { return Between(-kReach, kReach); }
JsonCodec<float> Angle() { return Between(-kMaxAngle, kMaxAngle); }
// The lower bound is above zero, so a zero or negative width or length is refused at reading.
JsonCodec<float> Length() { return Between(kMinSize, kMaxSize); }

// ---- the opening members --------------------------------------------------

void CheckFormat(const JsonReader& root, const char* format, int version) {
  const std::string found = root.String("format");
  if (found != format) root["format"].Fail(fmt::format("expected \"{}\", found \"{}\"", format, found));
  // The version is looked at only after the format has matched, because each kind of template
  // counts its own versions.
  const int foundVersion = root.Int("version");
  if (foundVersion != version)
    root["version"].Fail(
        fmt::format("expected version {} (the version this build reads), found {}", version, foundVersion));
}

std::string CheckName(const JsonReader& root, const std::string& expectedName) {
  const std::string name = root.String("name");
  if (name.empty()) root["name"].Fail("expected a non-empty name");
  // An empty `expectedName` means the caller has no file name to compare with, and then any
  // non-empty name passes.
  if (!expectedName.empty() && name != expectedName)
    root["name"].Fail(fmt::format("expected \"{}\" (the file's name), found \"{}\"", expectedName, name));
  return name;
}

// ---- values of the stage files ---------------------------------------------

JsonCodec<Vector3> PositiveSize() {
  // Only the reader is special: it checks the three components together so that the message can
  // show the whole vector. Writing is borrowed from the plain vector codec.
  return {[](const JsonReader& r) {
            const Vector3 size = r.AsVector3();
            const auto fits = [](float length) { return length >= kMinSize && length <= kMaxSize; };
            if (!(fits(size.x) && fits(size.y) && fits(size.z)))
              r.Fail(fmt::format("expected three sizes from {} to {}, found [{}, {}, {}]", kMinSize, kMaxSize, size.x,
                                 size.y, size.z));
            return size;
          },
          Plain<Vector3>().write};
}

JsonCodec<Vector3> Direction() {
  return {[](const JsonReader& r) {
            const Vector3 direction = r.AsVector3Within({kMaxSize, kMaxSize, kMaxSize});
            // Comparing the length with a small threshold, not with zero, also refuses vectors too
            // short to give a dependable direction: (0, 0.00005, 0) fails and (0, 0.001, 0)
            // passes. The vector is returned at the length given, not normalised.
            if (glm::length(direction) < 1e-4f) r.Fail("expected a direction (not all zeros)");
            return direction;
          },
          Plain<Vector3>().write};
}

// A list that must hold at least one element; a missing list holds none.
template <typename Owner, typename Element>
JsonField<Owner> AtLeastOne(std::string_view key, std::vector<Element> Owner::*member, JsonCodec<Element> element,
                            size_t maxCount, std::string_view what) {
  // Built on an optional field so that a missing list gets as far as the emptiness check and is
  // reported with the same message as an empty one.
  JsonField<Owner> field = Optional(key, member, ListOf(element, maxCount));
  // The original reader is copied into the lambda before the assignment replaces it. Capturing
  // `field` by reference instead would make the lambda call itself, and would dangle once this
  // function returns.
  field.read = [key, member, what, read = field.read](const JsonReader& r, Owner& owner) {
    read(r, owner);
    if ((owner.*member).empty()) r.Fail(key, fmt::format("expected at least one {}", what));
  };
  return field;
}

// A door's swing, one pair [min, max] in degrees.
JsonField<DoorData> Limits(std::string_view key, float DoorData::*min, float DoorData::*max) {
  // One member of the file maps to two floats of the door, which the single-member field helpers
  // do not cover, so reading and writing are both spelled out here.
  return {{key},
          [key, min, max](const JsonReader& r, DoorData& door) {
            const std::optional<JsonReader> limits = r.Optional(key);
            // Without the member, both limits keep the values the door was created with.
            if (!limits) return;
            // The size is checked before indexing, so a one-element array is reported as a bad
            // pair and not as a missing element.
            if (limits->Size() != 2) limits->Fail("expected [min, max] in degrees");
            // The index is a `size_t` because a plain 0 is also a null pointer constant, which
            // could make the call ambiguous with the overload that takes a member name.
            door.*min = (*limits)[size_t{0}].AsFloatInRange(-kMaxAngle, kMaxAngle);
            door.*max = (*limits)[size_t{1}].AsFloatInRange(-kMaxAngle, kMaxAngle);
            // Equal limits are accepted: [0, 0] passes, while [90, -90] is refused.
            if (door.*min > door.*max)
              limits->Fail(fmt::format("expected min <= max, found [{}, {}]", door.*min, door.*max));
          },
          [key, min, max](ojson& j, const DoorData& door) {
            // A default door supplies the values to compare with. The pair is left out only if
            // both ends may be; when one differs, both are written, since the reader insists on
            // two elements.
            const DoorData fallback;
            if (!LeftOut(door.*min, fallback.*min) || !LeftOut(door.*max, fallback.*max))
              j[key] = ojson::array({door.*min, door.*max});
          }};
}

// The index of one of the environment's platforms (the environment is read first).
JsonField<StageTemplate> PlatformIndex(std::string_view key, int StageTemplate::*member) {
  // Keeps the writer of a plain required field and replaces the reader, because the upper bound is
  // not known until the stage being filled has its platforms.
  JsonField<StageTemplate> field = Required(key, member);
  field.read = [key, member](const JsonReader& r, StageTemplate& stage) {
    // With three platforms the accepted range is 0 to 2. An empty list would give the impossible
    // range 0 to -1, but the environment's own table demands at least one platform.
    stage.*member = r.IntInRange(key, 0, static_cast<int>(stage.environment.platforms.size()) - 1);
  };
  return field;
}

// One watcher kind's list, under its set type's kFileKey (left out when empty),
// read into and written from the stage's one list of watcher sets.
template <typename Set>
JsonField<StageTemplate> WatcherSets(JsonFields<Set> fields) {
  const std::string_view key = Set::kFileKey;
  // The limit counts one kind at a time: with guards, machine guns and cameras at 32 each, a file
  // can hold 96 sets. The codec is captured by value below because the lambdas live on in a static
  // table after this call has returned.
  const JsonCodec<std::vector<Set>> list = ListOf(Object(std::move(fields)), kMaxWatcherSets);
  return {{key},
          [key, list](const JsonReader& r, StageTemplate& stage) {
            if (!r.Has(key)) return;
            // The whole list is read before the first set is added, so a bad element fails before
            // any set of this kind reaches the stage. The sets are then moved out of the temporary
            // list.
            for (Set& set : list.read(r[key])) stage.AddWatcherSet(std::move(set));
          },
          [key, list](ojson& j, const StageTemplate& stage) {
            // The list codec writes a vector of one type, so the sets of this kind are first
            // copied out of the stage's mixed list.
            std::vector<Set> sets;
            for (const Set* set : stage.Sets<Set>()) sets.push_back(*set);
            if (!sets.empty()) j[key] = list.write(sets);
          }};
}

// ---- the members of each type, in file order ---------------------------------

// x, z, width and length, on the object of the platform, floor, wall or bush itself.
const JsonFields<GroundRect>& RectFields() {
  // Built on the first call and shared from then on, as are the tables below. A table that needs
  // another calls its function, so the inner one is ready before the outer one uses it, with no
  // reliance on the order in which statics are initialised.
  static const JsonFields<GroundRect> fields = {
      Required("x", &GroundRect::x, Coordinate()),
      Required("z", &GroundRect::z, Coordinate()),
      Required("width", &GroundRect::width, Length()),
      Required("length", &GroundRect::length, Length()),
  };
  return fields;
}

// Boxes are written in full; a box without a name takes the one its place gives.
const JsonFields<BoxData>& BoxFields() {
  static const JsonFields<BoxData> fields = {
      OptionalAlwaysWritten("name", &BoxData::name),
      Required("center", &BoxData::center, Place()),
      OptionalAlwaysWritten("size", &BoxData::size, PositiveSize()),
  };
  return fields;
}

// Reading starts from a box that already carries the default name, so a box under "trigger" with
// no name of its own ends up as "Trigger".
JsonCodec<BoxData> Box(std::string defaultName) { return Object(BoxFields(), BoxData{std::move(defaultName)}); }

// Shared by the stage's end, merchant and skin model. The yaw may be left out, the position may
// not.
const JsonFields<MarkerData>& MarkerFields() {
  static const JsonFields<MarkerData> fields = {
      Required("position", &MarkerData::position, Place()),
      Optional("yaw", &MarkerData::yaw, Angle()),
  };
  return fields;
}

// The camera's height is bounded by kReach like its x and z, not by the lower limit in Place(), so
// a camera at y = 200 is accepted where a wall or door at that height is not.
const JsonFields<StageCamData>& StageCamFields() {
  static const JsonFields<StageCamData> fields = {
      Required("position", &StageCamData::position, Within({kReach, kReach, kReach})),
      Required("eulers", &StageCamData::eulers, Eulers()),
  };
  return fields;
}

// An empty border list is still written, so the file shows plainly that a platform has none.
const JsonFields<PlatformData>& PlatformFields() {
  static const JsonFields<PlatformData> fields = {
      Inline(&PlatformData::rect, RectFields()),
      OptionalAlwaysWritten("borderColliders", &PlatformData::borderColliders,
                            ListOf(Box("BorderCollider"), kMaxBoxes)),
  };
  return fields;
}

const JsonFields<FloorData>& FloorFields() {
  static const JsonFields<FloorData> fields = {Inline(&FloorData::rect, RectFields())};
  return fields;
}

// Height has its own limit of 100, against 500 for width and length, and cannot be zero.
const JsonFields<WallData>& WallFields() {
  static const JsonFields<WallData> fields = {
      Inline(&WallData::rect, RectFields()),
      Optional("height", &WallData::height, Between(kMinSize, kHeightReach)),
  };
  return fields;
}

// The members match a floor's, but each field is bound to the struct that owns it, so a bush needs
// a table of its own.
const JsonFields<BushData>& BushFields() {
  static const JsonFields<BushData> fields = {Inline(&BushData::rect, RectFields())};
  return fields;
}

// Only the position is required. The holding position passes through Place() and so has the same
// reach as a position in the stage, and `posY` may be negative, down to -100.
const JsonFields<MoveableWallData>& MoveableWallFields() {
  static const JsonFields<MoveableWallData> fields = {
      Required("position", &MoveableWallData::position, Place()),
      Optional("yaw", &MoveableWallData::yaw, Angle()),
      Optional("size", &MoveableWallData::size, PositiveSize()),
      Optional("holdingPosition", &MoveableWallData::holdingPosition, Place()),
      Optional("holdingEulers", &MoveableWallData::holdingEulers, Eulers()),
      Optional("posY", &MoveableWallData::posY, Between(-kHeightReach, kHeightReach)),
  };
  return fields;
}

// The hinge anchor is required along with the position, while the swing, axis and mass can fall
// back on the door's defaults. A mass given in the file must be at least 0.001, so zero is
// refused.
const JsonFields<DoorData>& DoorFields() {
  static const JsonFields<DoorData> fields = {
      Required("position", &DoorData::position, Place()),
      Optional("yaw", &DoorData::yaw, Angle()),
      Optional("size", &DoorData::size, PositiveSize()),
      Required("hingeAnchor", &DoorData::hingeAnchor, Place()),
      Optional("hingeAxis", &DoorData::hingeAxis, Direction()),
      Limits("limits", &DoorData::limitMin, &DoorData::limitMax),
      Optional("centerOfMass", &DoorData::centerOfMass, Place()),
      Optional("mass", &DoorData::mass, Between(kMinSize, kMaxMass)),
  };
  return fields;
}

// The speed is a magnitude from 0 to 3600 and a negative one is refused; the direction of turn is
// carried by `clockwise` alone. A shape or axis outside the listed names is refused as well.
const JsonFields<RotatingObjectData>& RotatingObjectFields() {
  static const JsonFields<RotatingObjectData> fields = {
      Required("position", &RotatingObjectData::position, Place()),
      Optional("eulers", &RotatingObjectData::eulers, Eulers()),
      Optional("size", &RotatingObjectData::size, PositiveSize()),
      Optional("shape", &RotatingObjectData::shape, OneOf({"box", "cylinder"})),
      Optional("axis", &RotatingObjectData::axis,
               Named<RotatingAxis>({{"X", RotatingAxis::X}, {"Y", RotatingAxis::Y}, {"Z", RotatingAxis::Z}})),
      Optional("clockwise", &RotatingObjectData::clockwise),
      Optional("rotationSpeed", &RotatingObjectData::rotationSpeed, Between(0, kMaxTurnSpeed)),
  };
  return fields;
}

const JsonFields<GirlData>& GirlFields() {
  static const JsonFields<GirlData> fields = {
      Required("position", &GirlData::position, Place()),
      Optional("yaw", &GirlData::yaw, Angle()),
      Optional("holdingPosition", &GirlData::holdingPosition, Place()),
      Optional("holdingEulers", &GirlData::holdingEulers, Eulers()),
      Optional("posY", &GirlData::posY, Between(-kHeightReach, kHeightReach)),
  };
  return fields;
}

// The range on `mesh` is a fixed bound, 0 to 1,048,576, and does not depend on how many tree
// meshes there are.
const JsonFields<TreeData>& TreeFields() {
  static const JsonFields<TreeData> fields = {
      Required("name", &TreeData::name),
      Required("x", &TreeData::x, Coordinate()),
      Required("z", &TreeData::z, Coordinate()),
      Required("mesh", &TreeData::mesh, InRange(0, 1 << 20)),
  };
  return fields;
}

// The lower bound on `minD` is what keeps a full list within kMaxTrees. A 500 x 500 platform has
// an outline of 2,000 units; at a spacing of 0.5 that is 4,000 trees, and 16 such platforms come
// to 64,000, under the 65,536 allowed. Lowering the spacing or raising the platform limits means
// raising kMaxTrees too.
const JsonFields<TreeSetupData>& TreeSetupFields() {
  static const JsonFields<TreeSetupData> fields = {
      Required("minD", &TreeSetupData::minD, Between(kMinTreeSpacing, kMaxTreeSpacing)),
      Required("platformBorder", &TreeSetupData::platformBorder, Between(0, kMaxPlatformBorder)),
      OptionalAlwaysWritten("trees", &TreeSetupData::trees, ListOf(Object(TreeFields()), kMaxTrees)),
      OptionalAlwaysWritten("colliders", &TreeSetupData::colliders, ListOf(Box("TreeCollider"), kMaxTrees)),
  };
  return fields;
}

// At least one platform is demanded because the stage's start and end indices must each point at
// one. Floors, walls and the other pieces may be missing altogether.
const JsonFields<EnvironmentData>& EnvironmentFields() {
  using Env = EnvironmentData;
  static const JsonFields<Env> fields = {
      Required("treeMeshIndex", &Env::treeMeshIndex, InRange(0, 1 << 20)),
      Required("stageCam", &Env::stageCam, Object(StageCamFields())),
      AtLeastOne("platforms", &Env::platforms, Object(PlatformFields()), kMaxPlatforms, "platform"),
      Optional("floors", &Env::floors, ListOf(Object(FloorFields()), kMaxPieces)),
      Optional("walls", &Env::walls, ListOf(Object(WallFields()), kMaxPieces)),
      Optional("bushes", &Env::bushes, ListOf(Object(BushFields()), kMaxPieces)),
      Optional("moveableWalls", &Env::moveableWalls, ListOf(Object(MoveableWallFields()), kMaxProps)),
      Optional("doors", &Env::doors, ListOf(Object(DoorFields()), kMaxProps)),
      Optional("rotatingObjects", &Env::rotatingObjects, ListOf(Object(RotatingObjectFields()), kMaxProps)),
      Required("end", &Env::end, Object(MarkerFields())),
      Optional("girl", &Env::girl, Object(GirlFields())),
      Optional("merchant", &Env::merchant, Object(MarkerFields())),
      Optional("skinModel", &Env::skinModel, Object(MarkerFields())),
      Optional("weaponPlacements", &Env::weaponPlacements, ListOf(Place(), kMaxProps)),
      Required("treeSetup", &Env::treeSetup, Object(TreeSetupFields())),
  };
  return fields;
}

// The file's `position` fills `localPosition`: it is an offset from the guard set the point
// belongs to, so Place() bounds the offset and not the resulting place in the stage.
const JsonFields<PatrolPointData>& PatrolPointFields() {
  static const JsonFields<PatrolPointData> fields = {
      Required("position", &PatrolPointData::localPosition, Place()),
      Optional("isSpawnPoint", &PatrolPointData::isSpawnPoint),
      Optional("isStopPoint", &PatrolPointData::isStopPoint),
      Optional("isClockwiseFirst", &PatrolPointData::isClockwiseFirst),
      Optional("interval", &PatrolPointData::interval, Between(0, kMaxInterval)),
      Optional("turns", &PatrolPointData::turns, InRange(0, 1000)),
      Optional("angle1", &PatrolPointData::angle1, Angle()),
      Optional("angle2", &PatrolPointData::angle2, Angle()),
  };
  return fields;
}

// A set without patrol points is accepted, and its empty list is still written out.
const JsonFields<GuardSetData>& GuardSetFields() {
  static const JsonFields<GuardSetData> fields = {
      Required("position", &GuardSetData::position, Place()),
      Optional("guardYaw", &GuardSetData::guardYaw, Angle()),
      OptionalAlwaysWritten("patrolPoints", &GuardSetData::patrolPoints,
                            ListOf(Object(PatrolPointFields()), kMaxPatrolPoints)),
  };
  return fields;
}

// Both ends of the sweep are required because the gun's starting rotation and the width of its arc
// are derived from the pair.
const JsonFields<MachineGunSetData>& MachineGunSetFields() {
  static const JsonFields<MachineGunSetData> fields = {
      Required("position", &MachineGunSetData::position, Place()),
      Required("angle1", &MachineGunSetData::angle1, Angle()),
      Required("angle2", &MachineGunSetData::angle2, Angle()),
      Optional("clockwiseFirst", &MachineGunSetData::clockwiseFirst),
  };
  return fields;
}

// The file's `scale` fills `localScale`. Both speeds have to be above zero if given, unlike a
// rotating object's, where 0 is allowed.
const JsonFields<SecurityCameraData>& SecurityCameraFields() {
  static const JsonFields<SecurityCameraData> fields = {
      Required("position", &SecurityCameraData::position, Place()),
      Optional("scale", &SecurityCameraData::localScale, PositiveSize()),
      Optional("heading", &SecurityCameraData::heading, Angle()),
      Required("angle1", &SecurityCameraData::angle1, Angle()),
      Required("angle2", &SecurityCameraData::angle2, Angle()),
      Optional("clockwiseFirst", &SecurityCameraData::clockwiseFirst),
      Optional("rotationSpeed", &SecurityCameraData::rotationSpeed, Between(kMinSize, kMaxTurnSpeed)),
      Optional("rotationSpeedAlert", &SecurityCameraData::rotationSpeedAlert, Between(kMinSize, kMaxTurnSpeed)),
  };
  return fields;
}

// After the opening format, version and name.
const JsonFields<StageTemplate>& StageFields() {
  // ReadFirst brings the environment forward when reading, although the indices stand before it in
  // the file. Without it they would be checked against a platform list not yet filled, and valid
  // indices would be refused.
  static const JsonFields<StageTemplate> fields = {
      PlatformIndex("startPlatformIndex", &StageTemplate::startPlatformIndex),
      PlatformIndex("endPlatformIndex", &StageTemplate::endPlatformIndex),
      ReadFirst(Required("environment", &StageTemplate::environment, Object(EnvironmentFields()))),
      WatcherSets(GuardSetFields()),
      WatcherSets(MachineGunSetFields()),
      WatcherSets(SecurityCameraFields()),
  };
  return fields;
}

// After the opening format, version and name.
const JsonFields<BridgeTemplate>& BridgeFields() {
  // The trigger must be present, though its name and size may be left out. The two end colliders
  // may be missing entirely, and a bridge without them is written without their members.
  static const JsonFields<BridgeTemplate> fields = {
      Required("length", &BridgeTemplate::length, Length()),
      Required("width", &BridgeTemplate::width, Length()),
      Required("expandAmount", &BridgeTemplate::expandAmount, Between(0, kMaxSize)),
      Required("wallThickness", &BridgeTemplate::wallThickness, Length()),
      OptionalAlwaysWritten("sideColliders", &BridgeTemplate::sideColliders, ListOf(Box("SideCollider"), kMaxBoxes)),
      Required("trigger", &BridgeTemplate::trigger, Box("Trigger")),
      Optional("colliderS", &BridgeTemplate::colliderS, Box("ColliderS")),
      Optional("colliderN", &BridgeTemplate::colliderN, Box("ColliderN")),
  };
  return fields;
}

// ---- templates ---------------------------------------------------------------

// Every template opens with its format, version and name; the format is checked
// before anything else, so a bridge read as a stage says so.
template <typename Template>
Template ReadTemplate(const JsonReader& root, const char* format, const std::string& expectedName,
                      const JsonFields<Template>& fields) {
  CheckFormat(root, format, Template::kVersion);
  // The three opening members are not in the field tables, so they are added by hand to the
  // permitted keys. The check comes before the members are read, so a misspelt optional member is
  // reported instead of passing for one left out.
  std::vector<std::string_view> keys = {"format", "version", "name"};
  for (std::string_view key : KeysOf(fields)) keys.push_back(key);
  root.ExpectOnly(keys);
  Template result;
  result.name = CheckName(root, expectedName);
  ReadMembers(root, fields, result);
  return result;
}

template <typename Template>
ojson WriteTemplate(const Template& t, const char* format, const JsonFields<Template>& fields) {
  // An ordered_json keeps members in the order they are inserted, so format, version and name open
  // the file and the rest follow the table. A plain json object would sort its keys by name.
  ojson j;
  j["format"] = format;
  j["version"] = Template::kVersion;
  j["name"] = t.name;
  WriteMembers(j, fields, t);
  return j;
}

}  // namespace

TemplateKind ReadTemplateKind(const JsonReader& root) {
  // Checked before the member lookup so that an array or a number at the top is described for what
  // it is.
  if (!root.IsObject()) root.Fail(fmt::format("expected a template object, found {}", DescribeJsonValue(root.Value())));
  const std::string format = root.String("format");
  if (format == kStageFormat) return TemplateKind::Stage;
  if (format == kBridgeFormat) return TemplateKind::Bridge;
  // Fail throws, so this path needs no return value.
  root["format"].Fail(fmt::format("expected \"{}\" or \"{}\", found \"{}\"", kStageFormat, kBridgeFormat, format));
}

StageTemplate ReadStageTemplate(const JsonReader& root, const std::string& expectedName) {
  return ReadTemplate(root, kStageFormat, expectedName, StageFields());
}

BridgeTemplate ReadBridgeTemplate(const JsonReader& root, const std::string& expectedName) {
  return ReadTemplate(root, kBridgeFormat, expectedName, BridgeFields());
}

StageTemplate LoadStageTemplate(const std::filesystem::path& file) {
  // Held in a local so that the document outlives the reader built on it in the next line.
  const nlohmann::json document = JsonReader::ParseFile(file);
  // The stem has to match the name inside: a file called dock.json must hold the name "dock".
  // Renaming a template file therefore means changing its `name` as well.
  return ReadStageTemplate(JsonReader(document, file.string()), file.stem().string());
}

BridgeTemplate LoadBridgeTemplate(const std::filesystem::path& file) {
  // The bridge is held to the same rule as a stage: the name inside must equal the file's stem.
  const nlohmann::json document = JsonReader::ParseFile(file);
  return ReadBridgeTemplate(JsonReader(document, file.string()), file.stem().string());
}

nlohmann::ordered_json StageTemplateToJson(const StageTemplate& stage) {
  return WriteTemplate(stage, kStageFormat, StageFields());
}

nlohmann::ordered_json BridgeTemplateToJson(const BridgeTemplate& bridge) {
  return WriteTemplate(bridge, kBridgeFormat, BridgeFields());
}

std::string StageTemplateText(const StageTemplate& stage) { return WriteJsonText(StageTemplateToJson(stage)); }

std::string BridgeTemplateText(const BridgeTemplate& bridge) { return WriteJsonText(BridgeTemplateToJson(bridge)); }

nlohmann::ordered_json GeneratedPartsToJson(const StageTemplate& stage) {
  // No default box name is needed here, since the codec is used only for writing and the default
  // matters only when a name is missing from input.
  const JsonCodec<std::vector<BoxData>> boxes = ListOf(Object(BoxFields()), kMaxTrees);
  ojson j;
  ojson borders = ojson::array();
  // Each platform adds one inner list, even an empty one, so a list's position tells which
  // platform it belongs to.
  for (const PlatformData& p : stage.environment.platforms) borders.push_back(boxes.write(p.borderColliders));
  j["borderColliders"] = std::move(borders);
  j["trees"] = ListOf(Object(TreeFields()), kMaxTrees).write(stage.environment.treeSetup.trees);
  j["treeColliders"] = boxes.write(stage.environment.treeSetup.colliders);
  // Going through the file text rounds the numbers as a saved template's are: a freshly generated
  // 1.23456 becomes 1.235 and so equals the value read back from a file. Without this, unrounded
  // floats would make an up-to-date template look stale.
  return nlohmann::ordered_json::parse(WriteJsonText(j));  // compare at file precision
}

nlohmann::ordered_json GeneratedPartsToJson(const BridgeTemplate& bridge) {
  const JsonCodec<BoxData> box = Object(BoxFields());
  ojson j;
  // A missing collider leaves its member out, so a bridge that lacks one differs from a bridge
  // that has it.
  if (bridge.colliderS) j["colliderS"] = box.write(*bridge.colliderS);
  if (bridge.colliderN) j["colliderN"] = box.write(*bridge.colliderN);
  // Rounded through the file text for the same reason as the stage's parts.
  return nlohmann::ordered_json::parse(WriteJsonText(j));
}

}  // namespace hb
