/*
 * Draws one stage template as a picture seen from above. DrawStageMap sizes the canvas from the
 * platform bounds, builds the MapView that turns ground positions into pixels, and hands both to
 * one drawing step after another. The canvas has no layers, so the order of the steps decides what
 * covers what: the ground and its objects, then the watchers' coverage and patrols, then the
 * unseen way, the arrows and the name. Most sizes are world units times the view's scale; outlines
 * use fixed pixel widths.
 */
#include "tools/stagegen/StageMap.h"

#include "game/level/SecurityPreview.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace hb::stagegen {

namespace {

// Fills the canvas at the start, so it shows wherever nothing else is drawn.
constexpr Color kWater{47, 111, 159};
constexpr Color kPlatform{140, 192, 99};
constexpr Color kPlatformEdge{96, 140, 64};
constexpr Color kFloor{201, 180, 138};
constexpr Color kTallWall{90, 90, 96};
constexpr Color kLowWall{168, 168, 168};
constexpr Color kBush{46, 125, 50, 230};
constexpr Color kBushEdge{20, 80, 26};
constexpr Color kTree{30, 91, 42};
// The low alpha here and on the border walls keeps the ground beneath these colliders visible.
constexpr Color kTreeWall{110, 70, 40, 70};
constexpr Color kBorderWall{200, 40, 40, 90};
constexpr Color kMoveableWall{224, 138, 44};
constexpr Color kDoor{139, 90, 43};
constexpr Color kRotating{156, 39, 176};
constexpr Color kEnd{255, 235, 59};
constexpr Color kGirl{255, 105, 180};
constexpr Color kMerchant{255, 193, 7};
constexpr Color kSkinModel{0, 188, 212};
constexpr Color kSword{230, 230, 240};
constexpr Color kWhite{255, 255, 255};
constexpr Color kBlack{0, 0, 0};
constexpr Color kGun{183, 28, 28};
constexpr Color kCamera{21, 101, 192};

constexpr std::array<Color, 6> kGuardColors = {Color{229, 57, 53}, Color{94, 53, 177}, Color{251, 140, 0},
                                               Color{216, 27, 96}, Color{0, 137, 123}, Color{121, 85, 72}};

Color WithAlpha(Color c, uint8_t a) {
  c.a = a;
  return c;
}

// World (x, z) to picture pixels: +x right, +z up.
class MapView {
 public:
  MapView(float minX, float maxZ, float scale) : minX_(minX), maxZ_(maxZ), scale_(scale) {}

  // Picture y grows downwards while z grows upwards, hence the subtraction from maxZ_. With minX_
  // -10, maxZ_ 20 and a scale of 8, world (0, 15) lands on pixel (80, 40).
  Point operator()(float x, float z) const { return {(x - minX_) * scale_, (maxZ_ - z) * scale_}; }
  Point operator()(const Vector3& p) const { return (*this)(p.x, p.z); }
  float Scale() const { return scale_; }

  std::vector<Point> Points(const std::vector<Vector3>& world) const {
    std::vector<Point> points;
    for (const Vector3& p : world) points.push_back((*this)(p));
    return points;
  }
  void Rect(Canvas& canvas, const GroundRect& r, Color color) const {
    const Point a = (*this)(r.Left(), r.Top()), b = (*this)(r.Right(), r.Bottom());
    canvas.FillRect(a.x, a.y, b.x, b.y, color);
  }
  // Only the footprint is drawn: the box's y position and height are dropped.
  void Box(Canvas& canvas, const BoxData& box, Color color) const {
    Rect(canvas, GroundRect{box.center.x, box.center.z, box.size.x, box.size.z}, color);
  }
  // A box footprint turned by `yaw` about its centre.
  std::vector<Point> TurnedRect(const Vector3& center, float width, float length, float yaw) const {
    const Vector3 forward = Math::DirectionOfYaw(yaw);
    // `forward` turned a quarter in the ground plane: (0, 0, 1) gives (1, 0, 0).
    const Vector3 right{forward.z, 0, -forward.x};
    const Vector3 hx = right * (width * 0.5f), hz = forward * (length * 0.5f);
    // The corners go round the outline in order. Swapping two of them would make the outline cross
    // itself and fill as a bow tie.
    return Points({center - hx - hz, center + hx - hz, center + hx + hz, center - hx + hz});
  }

 private:
  float minX_, maxZ_, scale_;
};

// The area a cone of 6 units and 80 degrees covers while its centre sweeps from
// heading `from` to `to`.
std::vector<Vector3> CoverageFan(const Vector3& center, float from, float to) {
  // The fan starts at the centre, and the polygon fill closes it from the last arc point back to
  // there.
  std::vector<Vector3> fan{center};
  // The cone's middle does the sweeping, so half its angle is added beyond both ends: a sweep from
  // 10 to 50 degrees covers -30 to 90. This expects `from` not to exceed `to`; the other way
  // round, the additions would narrow the fan.
  for (const Vector3& p : ArcPoints(center, kMapViewRadius, from - kMapViewAngle * 0.5f, to + kMapViewAngle * 0.5f, 24))
    fan.push_back(p);
  return fan;
}

// The rim is a black disc 1.5 pixels larger, which must be drawn before the fill. An empty label
// draws no text, and then textScale has no effect.
void Marker(Canvas& canvas, Point at, float radius, Color fill, std::string_view label, float textScale) {
  canvas.FillCircle(at, radius + 1.5f, kBlack);
  canvas.FillCircle(at, radius, fill);
  if (!label.empty()) canvas.Text({at.x + radius + 2, at.y - radius}, label, textScale, kBlack);
}

// `length` measures the shaft only. The head reaches another 0.4 of it past `tip`, so a length of
// 1 gives an arrow of 1.4 units. The shaft stays at least 2 pixels wide on small scales.
void Arrow(Canvas& canvas, const MapView& view, const Vector3& at, float yaw, float length, Color color) {
  const Vector3 forward = Math::DirectionOfYaw(yaw);
  const Vector3 right{forward.z, 0, -forward.x};
  const Vector3 tip = at + forward * length;
  canvas.Line(view(at), view(tip), std::max(2.0f, view.Scale() * 0.12f), color);
  canvas.FillPolygon(
      {view(tip + forward * (length * 0.4f)), view(tip + right * (length * 0.3f)), view(tip - right * (length * 0.3f))},
      color);
}

// Works from the ground up, because later shapes cover earlier ones: platforms and floors, then
// the translucent colliders, trees, bushes, walls and doors, and last the labelled markers.
void DrawEnvironment(Canvas& canvas, const MapView& view, const EnvironmentData& env) {
  const float s = view.Scale();
  for (const PlatformData& p : env.platforms) {
    view.Rect(canvas, p.rect, kPlatform);
    const Point a = view(p.rect.Left(), p.rect.Top()), b = view(p.rect.Right(), p.rect.Bottom());
    canvas.RectOutline(a.x, a.y, b.x, b.y, 2, kPlatformEdge);
  }
  for (const FloorData& f : env.floors) view.Rect(canvas, f.rect, kFloor);
  // A second pass over the platforms, once all the ground is down, so that no neighbouring
  // platform or floor hides a border wall.
  for (const PlatformData& p : env.platforms)
    for (const BoxData& wall : p.borderColliders) view.Box(canvas, wall, kBorderWall);
  for (const BoxData& wall : env.treeSetup.colliders) view.Box(canvas, wall, kTreeWall);
  for (const TreeData& tree : env.treeSetup.trees) {
    // Tells tree meshes apart by a little more red: mesh 3 adds 36 and turns 30 into 66.
    const uint8_t shade = static_cast<uint8_t>(tree.mesh * 12);
    canvas.FillCircle(view(tree.x, tree.z), s * 0.6f, Color{static_cast<uint8_t>(kTree.r + shade), kTree.g, kTree.b});
  }
  for (const BushData& bush : env.bushes) {
    view.Rect(canvas, bush.rect, kBush);
    const Point a = view(bush.rect.Left(), bush.rect.Top()), b = view(bush.rect.Right(), bush.rect.Bottom());
    canvas.RectOutline(a.x, a.y, b.x, b.y, 2, kBushEdge);
  }
  for (const WallData& wall : env.walls)
    view.Rect(canvas, wall.rect, wall.height > kLowWallMaxHeight ? kTallWall : kLowWall);
  for (const MoveableWallData& wall : env.moveableWalls) {
    canvas.FillPolygon(view.TurnedRect(wall.position, wall.size.x, wall.size.z, wall.yaw), kMoveableWall);
    canvas.Polyline(view.TurnedRect(wall.position, wall.size.x, wall.size.z, wall.yaw), 2, kBlack, true);
  }
  for (const DoorData& door : env.doors) {
    canvas.FillPolygon(view.TurnedRect(door.position, door.size.x, door.size.z, door.yaw), kDoor);
    canvas.FillCircle(view(door.hingeAnchor), s * 0.2f, kBlack);
    // The swing: the free edge travels on a circle round the hinge.
    const float radius =
        glm::length(Vector3(door.position.x - door.hingeAnchor.x, 0, door.position.z - door.hingeAnchor.z)) * 2;
    // The heading from the hinge to the door as placed; the swing limits are added to it.
    const float closed = Math::YawOf(door.position - door.hingeAnchor);
    canvas.Polyline(
        view.Points(ArcPoints(door.hingeAnchor, radius, closed + door.limitMin, closed + door.limitMax, 16)), 1,
        WithAlpha(kDoor, 160));
  }
  for (const RotatingObjectData& object : env.rotatingObjects) {
    // Only the turn about the vertical axis can be shown from above, so the other two angles are
    // left out.
    canvas.FillPolygon(view.TurnedRect(object.position, object.size.x, object.size.z, object.eulers.y),
                       WithAlpha(kRotating, 200));
    canvas.Text(view(object.position), "spin", s * 0.08f, kWhite);
  }
  for (const Vector3& sword : env.weaponPlacements) {
    const Point c = view(sword);
    canvas.Line({c.x - s * 0.4f, c.y - s * 0.4f}, {c.x + s * 0.4f, c.y + s * 0.4f}, 3, kSword);
    canvas.Line({c.x - s * 0.4f, c.y + s * 0.4f}, {c.x + s * 0.4f, c.y - s * 0.4f}, 3, kSword);
  }
  const float label = s * 0.09f;
  Marker(canvas, view(env.end.position), s * 0.45f, kEnd, "end", label);
  // The girl, merchant and skin model are optional in a stage, while the end marker above is drawn
  // for each one.
  if (env.girl) Marker(canvas, view(env.girl->position), s * 0.45f, kGirl, "girl", label);
  if (env.merchant) Marker(canvas, view(env.merchant->position), s * 0.45f, kMerchant, "merchant", label);
  if (env.skinModel) Marker(canvas, view(env.skinModel->position), s * 0.45f, kSkinModel, "skin", label);
}

// Each guard is drawn in three passes: coverage at the stop points, then the route, then the
// points, so that the route does not run over its own markers. A guard later in the list is drawn
// over the earlier ones.
void DrawGuards(Canvas& canvas, const MapView& view, const StageTemplate& stage, const RouteCorners& route) {
  const float s = view.Scale();
  const std::vector<const GuardSetData*> guards = stage.Sets<GuardSetData>();
  for (size_t g = 0; g < guards.size(); ++g) {
    const GuardSetData& set = *guards[g];
    // Colours repeat after six guards: guard 6 looks like guard 0, and the "G" label at the spawn
    // point tells them apart.
    const Color color = kGuardColors[g % kGuardColors.size()];
    const size_t count = set.patrolPoints.size();
    for (size_t i = 0; i < count; ++i) {
      const PatrolPointData& point = set.patrolPoints[i];
      // Coverage is shown only where the guard stops; points passed on the way get just their
      // marker below.
      if (!point.isStopPoint) continue;
      const Vector3 p = set.PointPosition(i);
      // The point's angles are used as headings as they stand, whereas DrawCameras adds the
      // camera's heading to its angles.
      canvas.FillPolygon(view.Points(CoverageFan(p, point.angle1, point.angle2)), WithAlpha(color, 40));
      canvas.Polyline(view.Points(GuardTurningArc(p, point)), 2, WithAlpha(color, 230));
    }
    // The route: through the path corners from each point to the next, the last back to the first.
    if (count > 1) {
      for (size_t i = 0; i < count; ++i) {
        // The remainder closes the loop: three points give 0 to 1, 1 to 2 and 2 to 0. Two points
        // give the way there and the way back.
        std::vector<Vector3> corners = route(set.PointPosition(i), set.PointPosition((i + 1) % count));
        canvas.Polyline(view.Points(corners), std::max(2.0f, s * 0.12f), color);
      }
    }
    for (size_t i = 0; i < count; ++i) {
      const PatrolPointData& point = set.patrolPoints[i];
      const Point p = view(set.PointPosition(i));
      // At 20 pixels per unit a spawn point has a radius of 9 pixels and other points 5.6. Stop
      // points are squares and the rest discs.
      const float r = s * (point.isSpawnPoint ? 0.45f : 0.28f);
      if (point.isStopPoint) {
        canvas.FillRect(p.x - r - 1.5f, p.y - r - 1.5f, p.x + r + 1.5f, p.y + r + 1.5f, kBlack);
        canvas.FillRect(p.x - r, p.y - r, p.x + r, p.y + r, color);
      } else {
        Marker(canvas, p, r, color, "", 0);
      }
      if (point.isSpawnPoint) {
        Arrow(canvas, view, set.PointPosition(i), set.guardYaw, 1.0f, kBlack);
        canvas.Text({p.x + r + 3, p.y - r - 2}, fmt::format("G{}", g), s * 0.1f, kBlack);
      }
    }
  }
}

void DrawMachineGuns(Canvas& canvas, const MapView& view, const StageTemplate& stage) {
  const float s = view.Scale();
  const std::vector<const MachineGunSetData*> guns = stage.Sets<MachineGunSetData>();
  for (size_t i = 0; i < guns.size(); ++i) {
    const MachineGunSetData& gun = *guns[i];
    // The arc is split evenly about the starting rotation: 60 degrees about 90 turn from 60 to
    // 120, which CoverageFan widens to 20 to 160.
    const float half = gun.RotationArc() * 0.5f;
    canvas.FillPolygon(
        view.Points(CoverageFan(gun.position, gun.StartingRotation() - half, gun.StartingRotation() + half)),
        WithAlpha(kGun, 45));
    canvas.Polyline(view.Points(MachineGunArc(gun)), 2, kGun);
    const Point p = view(gun.position);
    canvas.FillRect(p.x - s * 0.4f, p.y - s * 0.4f, p.x + s * 0.4f, p.y + s * 0.4f, kGun);
    Arrow(canvas, view, gun.position, gun.StartingRotation(), 0.9f, kBlack);
    canvas.Text({p.x + s * 0.5f, p.y - s * 0.5f}, fmt::format("M{}", i), s * 0.1f, kBlack);
  }
}

void DrawCameras(Canvas& canvas, const MapView& view, const StageTemplate& stage) {
  const float s = view.Scale();
  const std::vector<const SecurityCameraData*> cameras = stage.Sets<SecurityCameraData>();
  for (size_t i = 0; i < cameras.size(); ++i) {
    const SecurityCameraData& camera = *cameras[i];
    canvas.FillPolygon(
        view.Points(CoverageFan(camera.position, camera.heading + camera.angle1, camera.heading + camera.angle2)),
        WithAlpha(kCamera, 45));
    canvas.Polyline(view.Points(CameraSweepArc(camera)), 2, kCamera);
    const Point p = view(camera.position);
    canvas.FillRect(p.x - s * 0.35f, p.y - s * 0.35f, p.x + s * 0.35f, p.y + s * 0.35f, kCamera);
    canvas.Text({p.x + s * 0.45f, p.y - s * 0.5f}, fmt::format("C{}", i), s * 0.1f, kBlack);
  }
}

// The unseen way: white over a dark edge, a ring at every wait (larger the
// longer), and the step at which the girl is reached.
void DrawFairRoute(Canvas& canvas, const MapView& view, const FairRoute& fair) {
  // Without a way there is nothing to draw. The test for no points also guards the last-point
  // index used for the goal markers below.
  if (!fair.found || fair.points.empty()) return;
  const float s = view.Scale();
  const std::vector<Point> line = view.Points(fair.points);
  // The whole dark line goes down before the white one; alternating them by segment would let dark
  // edges cut across white where the way meets itself.
  canvas.Polyline(line, std::max(3.0f, s * 0.22f), kBlack);
  canvas.Polyline(line, std::max(1.5f, s * 0.11f), kWhite);
  size_t i = 0;
  while (i < fair.points.size()) {
    // Points are spaced stepSeconds apart, so a run of equal points is a wait. `j` moves to the
    // last point of the run that starts at `i`.
    size_t j = i;
    while (j + 1 < fair.points.size() && fair.points[j + 1] == fair.points[i]) ++j;
    if (j > i) {
      // Five equal points span four steps; at 0.5 s a step that is a wait of 2 s.
      const float seconds = static_cast<float>(j - i) * fair.stepSeconds;
      // In world units before scaling: a wait of 2 s gives 0.25 + 0.3 = 0.55. The cap of 1.2 is
      // reached after about 6.3 s and keeps long waits from hiding the map.
      const float radius = s * std::min(1.2f, 0.25f + 0.15f * seconds);
      canvas.FillCircle(line[i], radius + 1.5f, kBlack);
      canvas.FillCircle(line[i], radius, kWhite);
      canvas.Text({line[i].x + radius + 2, line[i].y + 2}, fmt::format("{:.1f}s", seconds), s * 0.08f, kWhite);
    }
    i = j + 1;
  }
  // The last goal step gets no marker, so a way with a single goal shows none. Writing g + 1 <
  // size also copes with an empty list, where size - 1 would wrap round.
  for (size_t g = 0; g + 1 < fair.goalSteps.size(); ++g)
    Marker(canvas, line[std::min(fair.goalSteps[g], line.size() - 1)], s * 0.25f, kGirl, "", 0);
}

}  // namespace

// `route` supplies the path corners for the guards' patrols. `fair` may be null, which leaves out
// the unseen way and changes nothing else.
Canvas DrawStageMap(const StageTemplate& stage, float pixelsPerUnit, const RouteCorners& route, const FairRoute* fair) {
  const EnvironmentData& env = stage.environment;
  const GroundRect bounds = stage.PlatformBounds();
  float minX = bounds.Left(), maxX = bounds.Right(), minZ = bounds.Bottom(), maxZ = bounds.Top();
  // Room for the border walls outside the edges and the entry and exit arrows.
  const float margin = env.treeSetup.platformBorder * 2 + 3;
  minX -= margin;
  maxX += margin;
  minZ -= margin;
  maxZ += margin;
  const MapView view(minX, maxZ, pixelsPerUnit);
  // Rounded up so that a part pixel at the far edge is kept: 240.8 becomes 241.
  Canvas canvas(static_cast<int>(std::ceil((maxX - minX) * pixelsPerUnit)),
                static_cast<int>(std::ceil((maxZ - minZ) * pixelsPerUnit)), kWater);

  // The order here is the stacking order. The guards come after cameras and guns, so their routes
  // stay readable on top of the coverage areas, and the unseen way covers them all.
  DrawEnvironment(canvas, view, env);
  DrawCameras(canvas, view, stage);
  DrawMachineGuns(canvas, view, stage);
  DrawGuards(canvas, view, stage, route);
  if (fair != nullptr) DrawFairRoute(canvas, view, *fair);

  const GroundRect& start = stage.StartPlatform().rect;
  const GroundRect& end = stage.EndPlatform().rect;
  // With its head, a 1.4 arrow is 1.96 units long. Both arrows lie outside the platforms and rely
  // on the 3 spare units in the margin: the exit arrow needs 0.3 + 1.96 = 2.26. Change these
  // numbers together.
  Arrow(canvas, view, {start.x, 0, start.Bottom() - 2.2f}, 0, 1.4f, kWhite);
  Arrow(canvas, view, {end.x, 0, end.Top() + 0.3f}, 0, 1.4f, kWhite);
  // Drawn last, at a fixed pixel offset from the picture's corner, with a text scale of at least 1
  // so the name stays legible on small maps.
  canvas.Text({4, 4}, stage.name, std::max(1.0f, pixelsPerUnit * 0.12f), kWhite);
  return canvas;
}

}  // namespace hb::stagegen
