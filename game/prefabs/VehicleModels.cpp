/*
 * Builds the six boats the game shows, each as coloured meshes plus two seat positions, and puts a
 * chosen one on an entity with its animations. Five boats start from a HullShape that is sampled
 * into cross-sections and lofted into a hull, then get boxes and cylinders on top; the submarine
 * is put together from primitives alone. BoatLibrary makes all six on its first use and keeps
 * them, so later boats share the same meshes. BuildBoatModel picks one by index, creates the child
 * entities and registers the "Idle" and "Ride" states. Those states find the children by path, so
 * the entity names and the path constants must change together.
 */
#include "game/prefabs/VehicleModels.h"

#include "engine/core/Log.h"
#include "engine/render/Shapes.h"
#include "game/prefabs/ModelKit.h"

#include <cmath>
#include <vector>

namespace hb {
namespace {

using namespace ModelKit;

// Paths start below the entity that holds the Animator, which is the boat's root. They must spell
// the names BuildBoatModel gives the children.
constexpr const char* kBody = "Moving/Body";
// The submarine alone gets a child here, yet both states write to this path for whichever boat is
// playing.
constexpr const char* kPropeller = "Moving/Body/Propeller";

// A hull's plan and profile, metres. The water line is y = 0, the bow +z.
struct HullShape {
  float length;
  float beam;        // full width at the widest
  float depth;       // keel below the water line
  float freeboard;   // deck edge above the water line, amidships
  // The width starts from this fraction at the stern and swells to the full beam at 42% of the
  // length.
  float sternWidth;  // width of the transom, as a fraction of the beam
  float bowRise;     // how much higher the deck edge is at the bow
};

struct HullColors {
  Vector4 bottom, topside, stripe, deck;
};

// One cross-section station of a hull.
struct Station {
  // z runs along the boat and top is a height above the water line. keel is a positive depth, so
  // AddHull negates it to get a y.
  float z, halfWidth, top, keel;
};

// Samples the hull at nine evenly spaced stations, u = 0 at the stern to u = 1 at the bow. The
// order matters: AddGunwale takes the first station as the transom.
std::vector<Station> Stations(const HullShape& s) {
  constexpr int kStations = 9;
  std::vector<Station> stations;
  for (int i = 0; i < kStations; ++i) {
    const float u = static_cast<float>(i) / (kStations - 1);
    const float widest = 0.42f;
    // Aft of the widest point the width follows a quarter sine. The rowing boat (beam 1.2,
    // sternWidth 0.7) has a half width of 0.42 at the transom and about 0.6 at u = 0.375, the
    // station nearest the widest point.
    const float width = u < widest ? s.sternWidth + (1 - s.sternWidth) * std::sin(u / widest * Math::kPi * 0.5f)
                                   : std::pow(std::cos((u - widest) / (1 - widest) * Math::kPi * 0.5f), 0.7f);
    // The keel stays level for three quarters of the length, then rises to a fifth of its depth at
    // the bow. With a depth of 0.25 that gives 0.15 at u = 0.875 and 0.05 at u = 1.
    const float keel = u < 0.75f ? s.depth : s.depth * (1 - 0.8f * (u - 0.75f) / 0.25f);
    // The squared u keeps the deck edge nearly flat aft and lifts it towards the bow. For the
    // rowing boat it is 0.14 at the stern, 0.165 halfway and 0.24 at the bow, so freeboard is the
    // height at the stern.
    stations.push_back({-s.length * 0.5f + s.length * u, std::max(s.beam * 0.5f * width, 0.015f),
                        s.freeboard + s.bowRise * u * u, keel});
  }
  return stations;
}

// The hull: below the water line in the bottom colour, the topsides above,
// a stripe round the sheer and a deck on top.
std::vector<Station> AddHull(MeshBuilder& b, const HullShape& shape, const HullColors& c) {
  // Each of the four skins collects one section per station, with the same number of points in the
  // same order from -x to +x, so that neighbouring sections correspond point for point.
  const std::vector<Station> stations = Stations(shape);
  std::vector<std::vector<Vector3>> bottom, topside, stripe, deck;
  for (const Station& s : stations) {
    const float w = s.halfWidth, d = s.keel;
    bottom.push_back({{-w, 0, s.z},
                      {-0.8f * w, -0.55f * d, s.z},
                      {-0.35f * w, -0.95f * d, s.z},
                      {0, -d, s.z},
                      {0.35f * w, -0.95f * d, s.z},
                      {0.8f * w, -0.55f * d, s.z},
                      {w, 0, s.z}});
    topside.push_back({{-w, s.top, s.z}, {-w, 0, s.z}, {w, 0, s.z}, {w, s.top, s.z}});
    // The stripe is 9 cm tall, centred 10 cm below the deck edge. It is 2% plus 1 cm wider than
    // the topsides on each side, which keeps its faces from coinciding with theirs.
    const float y = s.top - 0.1f, sw = w * 1.02f + 0.01f;
    stripe.push_back({{-sw, y + 0.045f, s.z}, {-sw, y - 0.045f, s.z}, {sw, y - 0.045f, s.z}, {sw, y + 0.045f, s.z}});
    // The deck is a 4 cm slab, 2 cm of it above the edge of the topsides, and is drawn in to 90%
    // of the width so that it stays inside them.
    const float dw = w * 0.9f;
    deck.push_back(
        {{-dw, s.top + 0.02f, s.z}, {-dw, s.top - 0.02f, s.z}, {dw, s.top - 0.02f, s.z}, {dw, s.top + 0.02f, s.z}});
  }
  // The sections already carry their own x, y and z in boat space, so the skins are added without
  // an offset.
  b.Add(Loft(bottom), Vector3(0), c.bottom);
  b.Add(Loft(topside), Vector3(0), c.topside);
  b.Add(Loft(stripe), Vector3(0), c.stripe);
  b.Add(Loft(deck), Vector3(0), c.deck);
  // Handed back so that a gunwale can follow exactly the edge that was lofted; boats without one
  // ignore the result.
  return stations;
}

// A low wall along the sheer on both sides and across the stern: the hull
// reads as an open boat.
void AddGunwale(MeshBuilder& b, const std::vector<Station>& stations, float height, const Vector4& color) {
  for (float side : {-1.0f, 1.0f}) {
    // One straight box spans each pair of neighbouring stations, eight per side. Writing the test
    // as i + 1 avoids the unsigned wrap that size() - 1 would give on an empty list.
    for (size_t i = 0; i + 1 < stations.size(); ++i) {
      const Vector3 a(side * stations[i].halfWidth, stations[i].top, stations[i].z);
      const Vector3 c(side * stations[i + 1].halfWidth, stations[i + 1].top, stations[i + 1].z);
      const Vector3 d = c - a;
      // A positive pitch tips +z down, so a segment that climbs towards the bow needs a negative
      // one.
      const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Math::kRad2Deg;
      // The extra 4 cm of length makes neighbouring boxes overlap, closing the gaps where the edge
      // bends. Raising the centre by half the height stands the wall on the deck edge.
      b.Add(Shapes::Box({0.06f, height, glm::length(d) + 0.04f}), (a + c) * 0.5f + Vector3(0, height * 0.5f, 0), color,
            {pitch, Math::YawOf(d), 0});
    }
  }
  // The list must not be empty here: its first entry is the stern, where one box closes the wall
  // across the full transom.
  const Station& stern = stations.front();
  b.Add(Shapes::Box({stern.halfWidth * 2, height, 0.06f}), {0, stern.top + height * 0.5f, stern.z}, color);
}

// Filled by position in the return statements below, so the order of the fields matters. The seats
// are relative to the Body entity.
struct Boat {
  std::shared_ptr<Mesh> hull;
  std::shared_ptr<Mesh> propeller;  // may be empty
  Vector3 driverSeat, passengerSeat;
  float length;
};

Boat RowingBoat() {
  MeshBuilder b("RowingBoat");
  const HullShape shape{2.8f, 1.2f, 0.25f, 0.14f, 0.7f, 0.1f};
  const auto stations = AddHull(b, shape, {Rgb(0x264653), Rgb(0xC68642), Rgb(0x2A9D8F), Rgb(0x8D5A2B)});
  AddGunwale(b, stations, 0.2f, Rgb(0xB07538));
  // The two benches top out at 0.28 + 0.03 = 0.31 and lie at z = -0.5 and 0.45, which are the seat
  // positions returned below. Move a bench and its seat together.
  for (float z : {-0.5f, 0.45f}) b.Add(Shapes::Box({1.0f, 0.06f, 0.28f}), {0, 0.28f, z}, Rgb(0xE0B07A));
  for (float side : {-1.0f, 1.0f}) {
    // Multiplying both the offset and the yaw by side mirrors the oar and its blade across the
    // boat.
    b.Add(Shapes::Box({0.05f, 0.05f, 1.9f}), {side * 0.72f, 0.36f, -0.1f}, Rgb(0xD7A86E), {0, side * 12, 0});
    b.Add(Shapes::Box({0.16f, 0.03f, 0.42f}), {side * 0.86f, 0.34f, -1.0f}, Rgb(0xE76F51), {0, side * 12, 0});
  }
  return {b.Build(), nullptr, {0, 0.31f, -0.5f}, {0, 0.31f, 0.45f}, shape.length};
}

Boat JetSki() {
  MeshBuilder b("JetSki");
  const HullShape shape{2.1f, 0.85f, 0.15f, 0.3f, 0.8f, 0.16f};
  const Vector4 yellow = Rgb(0xFFC300), navy = Rgb(0x1D3557), black = Rgb(0x202024);
  AddHull(b, shape, {navy, yellow, navy, navy});
  b.Add(TaperedBox({0.42f, 0.16f, 1.0f}, {0.85f, 0.95f}), {0, 0.4f, -0.35f}, black);
  b.Add(TaperedBox({0.6f, 0.3f, 0.55f}, {0.7f, 0.6f}), {0, 0.45f, 0.35f}, yellow);
  // Rolled by 90 degrees the cylinder lies across the boat as a handlebar, reaching x = ±0.35,
  // where the two grips sit.
  b.Add(Shapes::Cylinder(0.025f, 0.7f, 6), {0, 0.68f, 0.3f}, black, {0, 0, 90});
  for (float x : {-0.36f, 0.36f}) b.Add(Shapes::Box({0.08f, 0.08f, 0.1f}), {x, 0.68f, 0.3f}, black);
  b.Add(Shapes::Box({0.4f, 0.2f, 0.04f}), {0, 0.7f, 0.5f}, Rgb(0x5DADE2), {-30, 0, 0});
  b.Add(Shapes::Box({0.5f, 0.06f, 0.2f}), {0, 0.28f, -1.0f}, navy);
  // The seat height of 0.48 is the black saddle's centre, 0.4, plus half its 0.16 height.
  return {b.Build(), nullptr, {0, 0.48f, -0.05f}, {0, 0.48f, -0.6f}, shape.length};
}

Boat Speedboat() {
  MeshBuilder b("Speedboat");
  const HullShape shape{3.8f, 1.6f, 0.3f, 0.5f, 0.85f, 0.2f};
  const Vector4 white = Rgb(0xF5F7FA), red = Rgb(0xE53935), black = Rgb(0x202024);
  AddHull(b, shape, {Rgb(0x1D3557), white, red, Rgb(0xA1724E)});
  b.Add(Shapes::Box({1.3f, 0.35f, 0.05f}), {0, 0.72f, 0.45f}, Rgb(0x8ECAE6), {-35, 0, 0});
  // The trim sits on the upper edge of the tilted windscreen. Half its height, 0.175, turned by
  // -35 degrees, moves 0.14 up and 0.10 aft from (0.72, 0.45), giving about (0.86, 0.35).
  b.Add(Shapes::Box({1.34f, 0.05f, 0.07f}), {0, 0.87f, 0.35f}, white, {-35, 0, 0});
  for (float x : {-0.35f, 0.35f}) {
    b.Add(Shapes::Box({0.45f, 0.14f, 0.45f}), {x, 0.59f, -0.25f}, red);
    b.Add(Shapes::Box({0.45f, 0.4f, 0.1f}), {x, 0.78f, -0.47f}, red, {-10, 0, 0});
  }
  // The motor housing straddles the transom at z = -1.9, and the leg below it reaches just under
  // the water line. Both belong to the hull mesh, so they do not turn.
  b.Add(Shapes::Box({0.3f, 0.45f, 0.32f}), {0, 0.62f, -1.98f}, black);
  b.Add(Shapes::Box({0.12f, 0.45f, 0.12f}), {0, 0.2f, -2.0f}, Rgb(0x37474F));
  b.Add(Shapes::Cylinder(0.03f, 0.5f, 6), {0.3f, 0.8f, 0.1f}, black, {0, 0, 0});
  // The cushions top out at 0.59 + 0.07 = 0.66, hence the seat height; driver and passenger sit
  // side by side.
  return {b.Build(), nullptr, {0.35f, 0.66f, -0.25f}, {-0.35f, 0.66f, -0.25f}, shape.length};
}

Boat Yacht() {
  MeshBuilder b("Yacht");
  const HullShape shape{5.2f, 2.0f, 0.35f, 0.7f, 0.9f, 0.25f};
  const Vector4 white = Rgb(0xF8F9FB), navy = Rgb(0x1D3557), glass = Rgb(0x2B4C6F), gold = Rgb(0xF2C94C);
  AddHull(b, shape, {navy, white, navy, Rgb(0xB08358)});
  b.Add(Shapes::Box({1.5f, 0.65f, 2.2f}), {0, 1.05f, 0.1f}, white);
  // The glass band is 4 cm wider than the cabin but shorter, so it shows along the sides and stays
  // buried at the front and back.
  b.Add(Shapes::Box({1.54f, 0.24f, 2.0f}), {0, 1.12f, 0.15f}, glass);
  b.Add(Shapes::Box({1.6f, 0.06f, 2.3f}), {0, 1.4f, 0.1f}, Rgb(0xE3E7EC));
  b.Add(Shapes::Box({1.1f, 0.35f, 1.0f}), {0, 1.6f, -0.1f}, white);
  b.Add(Shapes::Box({1.14f, 0.14f, 0.7f}), {0, 1.64f, 0.05f}, glass);
  b.Add(Shapes::Cylinder(0.03f, 1.0f, 6), {0, 2.2f, -0.3f}, Rgb(0xB0BEC5));
  b.Add(Shapes::Box({0.3f, 0.18f, 0.02f}), {0.15f, 2.55f, -0.3f}, Rgb(0xE63946), {0, 90, 0});
  b.Add(Shapes::Box({2.0f, 0.04f, 0.04f}), {0, 0.95f, -2.55f}, gold);
  b.Add(Shapes::Box({1.6f, 0.12f, 0.5f}), {0, 0.78f, -1.65f}, Rgb(0xF5E6C8));
  return {b.Build(), nullptr, {0.4f, 0.84f, -1.65f}, {-0.4f, 0.84f, -1.65f}, shape.length};
}

Boat PirateShip() {
  MeshBuilder b("PirateShip");
  const HullShape shape{5.6f, 2.1f, 0.4f, 0.8f, 0.8f, 0.45f};
  const Vector4 wood = Rgb(0x6D4C41), dark = Rgb(0x3E2723), gold = Rgb(0xF2C94C), sail = Rgb(0xF5E6C8);
  const auto stations = AddHull(b, shape, {dark, wood, gold, Rgb(0xA1724E)});
  AddGunwale(b, stations, 0.25f, Shade(wood, 1.15f));
  // The raised stern deck tops out near 1.33 and carries the driver, while the passenger sits
  // lower and further forward.
  b.Add(Shapes::Box({1.7f, 0.55f, 1.2f}), {0, 1.05f, -2.1f}, wood);
  for (float side : {-1.0f, 1.0f}) {
    b.Add(Shapes::Box({0.08f, 0.2f, 1.24f}), {side * 0.85f, 1.42f, -2.1f}, gold);
    // Here side picks the after or the forward rail, at z = -2.7 and -1.5, instead of left or
    // right.
    b.Add(Shapes::Box({1.74f, 0.2f, 0.08f}), {0, 1.42f, -2.1f + side * 0.6f}, gold);
  }
  b.Add(Shapes::Cylinder(0.08f, 3.4f, 6), {0, 2.4f, 0.4f}, dark);
  b.Add(Shapes::Box({2.3f, 0.07f, 0.07f}), {0, 3.35f, 0.4f}, dark);
  b.Add(Shapes::Box({2.1f, 1.6f, 0.06f}), {0, 2.5f, 0.45f}, sail, {-6, 0, 0});
  // The red band shares the sail's centre and tilt and is 1 cm thicker, so it shows on both faces.
  b.Add(Shapes::Box({2.12f, 0.25f, 0.07f}), {0, 2.5f, 0.45f}, Rgb(0xC0392B), {-6, 0, 0});
  b.Add(Shapes::Cylinder(0.28f, 0.25f, 8), {0, 3.7f, 0.4f}, wood);
  b.Add(Shapes::Box({0.5f, 0.32f, 0.02f}), {0.27f, 4.2f, 0.4f}, Rgb(0x15151A));
  b.Add(Shapes::Box({0.12f, 0.12f, 0.03f}), {0.27f, 4.23f, 0.4f}, Rgb(0xFFFFFF));
  b.Add(Shapes::Cylinder(0.035f, 0.7f, 6), {0, 4.0f, 0.4f}, dark);
  // Pitched by 60 degrees, the bowsprit leans forward and up to about z = 3.8. The returned length
  // covers the hull alone, whose bow is at 2.8.
  b.Add(Shapes::Cylinder(0.05f, 1.6f, 6), {0, 1.6f, 3.1f}, dark, {60, 0, 0});
  for (float side : {-1.0f, 1.0f})
    for (float z : {-0.6f, 0.9f})
      b.Add(Shapes::Cylinder(0.09f, 0.5f, 8), {side * 1.0f, 0.62f, z}, Rgb(0x15151A), {0, 0, 90});
  b.Add(Torus(0.3f, 0.24f, 0.05f, 12), {0, 1.75f, -1.65f}, gold, {90, 0, 0});
  // Each bar runs right through the hub, so four bars 45 degrees apart make eight spokes.
  for (int i = 0; i < 4; ++i)
    b.Add(Shapes::Box({0.62f, 0.035f, 0.035f}), {0, 1.75f, -1.65f}, gold, {0, 0, 45.0f * static_cast<float>(i)});
  return {b.Build(), nullptr, {0, 1.38f, -2.15f}, {0, 0.84f, -0.6f}, shape.length};
}

Boat Submarine() {
  MeshBuilder b("Submarine");
  const Vector4 yellow = Rgb(0xFFD000), orange = Rgb(0xFF8F00), glass = Rgb(0x4FC3F7), rim = Rgb(0x455A64);
  b.Add(Shapes::Capsule(0.7f, 4.6f, 12, 8), {0, 0.15f, 0}, yellow, {90, 0, 0});
  b.Add(TaperedBox({0.8f, 0.75f, 1.3f}, {0.85f, 0.8f}), {0, 1.1f, 0.2f}, yellow);
  b.Add(Torus(0.3f, 0.22f, 0.08f, 12), {0, 1.5f, 0.15f}, rim);
  b.Add(Shapes::Cylinder(0.04f, 0.8f, 6), {0.25f, 1.8f, 0.5f}, rim);
  b.Add(Shapes::Box({0.1f, 0.1f, 0.22f}), {0.25f, 2.2f, 0.58f}, rim);
  for (float side : {-1.0f, 1.0f}) {
    for (float z : {-1.0f, 0.1f, 1.2f}) {
      b.Add(Shapes::Cylinder(0.17f, 0.06f, 10), {side * 0.66f, 0.25f, z}, rim, {0, 0, 90});
      // The glass is thicker than its rim and set further out, ending at 0.71 against 0.69, so it
      // is not hidden behind the rim.
      b.Add(Shapes::Cylinder(0.12f, 0.08f, 10), {side * 0.67f, 0.25f, z}, glass, {0, 0, 90});
    }
    b.Add(Shapes::Box({0.8f, 0.06f, 0.4f}), {side * 0.6f, 0.15f, -2.2f}, orange);
  }
  b.Add(Shapes::Box({0.06f, 0.9f, 0.45f}), {0, 0.5f, -2.25f}, orange);
  b.Add(Shapes::Cone(0.16f, 0.3f, 8), {0, 0.15f, -2.55f}, rim, {-90, 0, 0});
  b.Add(Shapes::Cylinder(0.12f, 0.05f, 8), {0, 0.35f, 2.55f}, Rgb(0xFFF59D), {90, 0, 0});
  // The propeller is a mesh of its own, modelled around the origin, so that its entity can spin it
  // about z without moving the hull.
  MeshBuilder propeller("SubmarinePropeller");
  // Each blade box is centred on the hub and sticks out on both sides, so three of them give six
  // tips.
  for (int i = 0; i < 3; ++i)
    propeller.Add(Shapes::Box({0.09f, 0.42f, 0.03f}), Vector3(0), orange, {20, 0, 120.0f * static_cast<float>(i)});
  propeller.Add(Shapes::Sphere(0.08f, 6, 4), Vector3(0), rim);
  // The driver sits in the hatch ring on the tower and the passenger on the back of the hull, at
  // 0.15 + 0.7 = 0.85. There is no HullShape here, so the length is written out.
  return {b.Build(), propeller.Build(), {0, 1.5f, 0.15f}, {0, 0.85f, -0.8f}, 5.3f};
}

const std::array<Boat, kVehicleCount>& BoatLibrary() {
  // The order must match kVehicleNames, as the vehicle index selects from both. The array lives
  // until the program ends, so references into it stay valid.
  static const std::array<Boat, kVehicleCount> boats = {RowingBoat(), JetSki(),     Speedboat(),
                                                        Yacht(),      PirateShip(), Submarine()};
  return boats;
}

}  // namespace

BoatModel& BuildBoatModel(Entity& root, int vehicleIndex) {
  if (vehicleIndex < 0 || vehicleIndex >= kVehicleCount) {
    Log::Warning("No vehicle {} (expected 0 to {}); building the {}", vehicleIndex, kVehicleCount - 1,
                 kVehicleNames[0]);
    // Replaced before the lookup, so the component also reports vehicle 0 and not the index asked
    // for.
    vehicleIndex = 0;
  }
  const Boat& boat = BoatLibrary()[static_cast<size_t>(vehicleIndex)];
  BoatModel& model = root.AddComponent<BoatModel>();
  model.vehicleIndex = vehicleIndex;
  model.length = boat.length;
  // The states write to Body and leave Moving alone, so whatever moves the boat along does not
  // compete with the rocking.
  Entity& moving = AddChild(root, "Moving");
  Entity& body = AddChild(moving, "Body");
  model.moving = &moving;
  model.body = &body;
  AddMeshChild(body, "Hull", boat.hull);
  // The offset puts the propeller on the axis of the submarine's hull, at y = 0.15, just behind
  // the tail cone.
  if (boat.propeller) AddMeshChild(body, "Propeller", boat.propeller, {0, 0.15f, -2.72f});
  model.driverSeat = &AddChild(body, "DriverSeat", boat.driverSeat);
  model.passengerSeat = &AddChild(body, "PassengerSeat", boat.passengerSeat);

  Animator& animator = AnimatorOf(root);
  AddBoatAnimations(animator);
  animator.Play("Idle");
  return model;
}

// Both states compute the pose from t alone and keep nothing between calls.
void AddBoatAnimations(Animator& animator) {
  animator.AddState("Idle", [](Pose& pose, float t) {
    constexpr float kTau = 2 * Math::kPi;
    // Bob, pitch and roll run at 0.35, 0.4 and 0.28 cycles per unit of t, so they drift against
    // each other and the whole pattern repeats only after 100 units.
    pose.Move(kBody, {0, 0.04f * std::sin(kTau * 0.35f * t), 0});
    pose.Rotate(kBody, {1.5f * std::sin(kTau * 0.4f * t + 1), 0, 2.5f * std::sin(kTau * 0.28f * t)});
    pose.Rotate(kPropeller, {0, 0, 90 * t});
  });
  animator.AddState("Ride", [](Pose& pose, float t) {
    constexpr float kTau = 2 * Math::kPi;
    // The absolute value turns the sine into bounces with a sharp low point, 2.8 per unit of t,
    // keeping the boat between 0.06 and 0.11 up.
    pose.Move(kBody, {0, 0.06f + 0.05f * std::abs(std::sin(kTau * 1.4f * t)), 0});
    // The pitch swings between -8.5 and -5.5 degrees; negative lifts the bow, so it stays raised
    // throughout.
    pose.Rotate(kBody, {-7 + 1.5f * std::sin(kTau * 1.4f * t), 0, 1.5f * std::sin(kTau * 0.6f * t)});
    pose.Rotate(kPropeller, {0, 0, 900 * t});
  });
}

}  // namespace hb
