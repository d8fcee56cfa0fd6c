/*
 * Builds the hero's nine looks and animates the figure that wears them. The meshes of all looks
 * are made once into a shared library; BuildHeroModel makes one rig, hangs the weapons and pieces
 * of every look on it and keeps each look's part meshes. Wear then only swaps the part meshes and
 * shows or hides pieces, so changing skin creates nothing. The library, the looks array and the
 * Skin values share one order and are matched by index. The animations are functions of time that
 * find parts by path, and each one also moves the cape and flames.
 */
#include "game/prefabs/HeroModel.h"

#include "engine/core/Log.h"
#include "engine/render/Shapes.h"
#include "game/prefabs/FigureMotion.h"
#include "game/prefabs/ModelKit.h"
#include "game/prefabs/WeaponModels.h"

#include <cmath>
#include <string>
#include <vector>

namespace hb {
namespace {

using namespace ModelKit;
using FigureMotion::Hands;
using FigureMotion::Track;

constexpr FigureProportions kHeroBuild{};
// These paths must match the names "Cape" and "Flames" given in BuildHeroModel. Both pieces exist
// on every hero whatever it wears, so the animations can pose them without asking for the skin.
constexpr const char* kCape = "Rig/Body/Cape";
constexpr const char* kFlames = "Rig/Body/Head/Flames";

// Where each look's weapons sit in their slots: the hand sword points
// forward out of the fist, the back sword runs from the right shoulder down
// to the left hip.
const Vector3 kHandSwordEuler{90, 0, 0};
const Vector3 kBackSwordPosition{0.14f, 0.18f, 0};
// A blade built along +y and turned 145 degrees about z points along about (-0.57, -0.82): mostly
// down, and across towards -x.
const Vector3 kBackSwordEuler{0, 0, 145};
const Vector3 kCapePosition{0, 0.5f, -0.15f};
const Vector3 kFlamesPosition{0, 0.42f, -0.03f};

// The meshes of one look.
struct LookMeshes {
  FigureMeshes figure;
  std::shared_ptr<Mesh> handWeapon, backWeapon;  // empty: the look has none
  std::shared_ptr<Mesh> cape;                    // Superman
  std::shared_ptr<Mesh> flames;                  // GhostRider, drawn unlit
};

// The colours of a look.
struct Outfit {
  // Outfits are filled by position and all five are plain colours, so two swapped entries still
  // compile and simply dress the wrong parts.
  Vector4 skin, top, pants, shoes, hands;
};

std::shared_ptr<Mesh> ArmMesh(const std::string& name, const Vector4& sleeve, const Vector4& hand) {
  MeshBuilder arm(name);
  arm.Add(Shapes::Capsule(0.08f, 0.4f, 8, 6), {0, -0.17f, 0}, sleeve);
  arm.Add(Shapes::Sphere(0.085f, 8, 6), {0, -0.41f, 0}, hand);
  return arm.Build();
}

MeshBuilder& LegBase(MeshBuilder& leg, const Vector4& pants, const Vector4& shoes) {
  leg.Add(Shapes::Capsule(0.1f, 0.48f, 8, 6), {0, -0.22f, 0}, pants);
  // The sole lies at -0.5 - 0.05 = -0.55 from the hip. A look that makes its own leg has to end
  // there too, as the Samurai's does (-0.515 - 0.035), or its feet would sink or float.
  leg.Add(Shapes::Box({0.17f, 0.1f, 0.27f}), {0, -0.5f, 0.04f}, shoes);
  return leg;
}

MeshBuilder& TorsoBase(MeshBuilder& body, const Vector4& top) {
  body.Add(TaperedBox({0.42f, 0.52f, 0.28f}, {1.14f, 0.95f}), {0, 0.27f, 0}, top);
  return body;
}

MeshBuilder& HeadBase(MeshBuilder& head, const Vector4& skin, const Vector4& neck) {
  head.Add(Shapes::Cylinder(0.09f, 0.1f, 8), {0, 0.02f, 0}, neck);
  head.Add(Shapes::Sphere(0.27f, 10, 7), {0, 0.27f, 0}, skin);
  return head;
}

void AddEyes(MeshBuilder& head, const Vector4& color = Rgb(0x1E1E28)) {
  for (float x : {-0.095f, 0.095f}) head.Add(Shapes::Box({0.055f, 0.075f, 0.04f}), {x, 0.29f, 0.245f}, color);
}

// Short hair: a dome tilted back so the forehead and face stay clear.
void AddHair(MeshBuilder& head, const Vector4& hair) {
  head.Add(Dome(0.292f, 108, 10, 4), {0, 0.27f, 0}, hair, {-35, 0, 0});
}

void AddBelt(MeshBuilder& body, const Vector4& color, float y = 0.06f) {
  body.Add(Shapes::Box({0.45f, 0.07f, 0.31f}), {0, y, 0}, color);
}

// Makes the blade twice, once for the hand (flag false) and once for the back (flag true). A look
// that never calls this keeps both pointers empty, which BuildHeroModel reads as having no sword.
void SetWeapons(LookMeshes& look, Skin skin, Blade blade, const Vector4& grip, const Vector4& guard) {
  const std::string name(SkinName(skin));
  look.handWeapon = BladeMesh(name + "Sword", blade, false, grip, guard);
  look.backWeapon = BladeMesh(name + "BackSword", blade, true, grip, guard);
}

// Builds the parts every look has, in its colours, then lets the look add to
// the head and body builders before the meshes are made.
template <typename Extra>
LookMeshes Dress(Skin skin, const Outfit& outfit, Extra extra) {
  const std::string name(SkinName(skin));
  MeshBuilder head(name + "Head"), body(name + "Body"), leg(name + "Leg");
  HeadBase(head, outfit.skin, outfit.skin);
  TorsoBase(body, outfit.top);
  LegBase(leg, outfit.pants, outfit.shoes);
  LookMeshes look;
  // Has to run before the builders are turned into meshes, or the look's additions would be lost.
  // It also gets the look itself, so that it can supply its own arms.
  extra(head, body, leg, look);
  look.figure.head = head.Build();
  look.figure.body = body.Build();
  // The legs are assigned whatever the look did, so leg meshes set inside extra would be
  // overwritten; a look with its own legs replaces them after Dress returns.
  look.figure.legL = look.figure.legR = leg.Build();
  // Only the left arm is tested. A look with its own arms must set both, since a right arm set
  // alone would be replaced here.
  if (!look.figure.armL) look.figure.armL = look.figure.armR = ArmMesh(name + "Arm", outfit.top, outfit.hands);
  return look;
}

LookMeshes DefaultLook() {
  const Outfit o{Rgb(0xF2C29B), Rgb(0x2F80ED), Rgb(0x34495E), Rgb(0x6D4C41), Rgb(0xF2C29B)};
  LookMeshes look = Dress(Skin::Default, o, [&](MeshBuilder& head, MeshBuilder& body, MeshBuilder&, LookMeshes&) {
    AddEyes(head);
    AddHair(head, Rgb(0x5D3A1A));
    AddBelt(body, Rgb(0x5D4037));
    body.Add(Torus(0.2f, 0.09f, 0.09f, 10), {0, 0.5f, 0}, Rgb(0xF2994A));  // scarf
    body.Add(Shapes::Box({0.09f, 0.26f, 0.035f}), {0.1f, 0.38f, -0.17f}, Rgb(0xF2994A), {8, 0, -12});
  });
  SetWeapons(look, Skin::Default, Blade::Sword, Rgb(0x6D4C41), Rgb(0xF2C94C));
  return look;
}

LookMeshes NinjaLook() {
  const Vector4 suit = Rgb(0x2B2D42), red = Rgb(0xE63946);
  const Outfit o{suit, suit, suit, Rgb(0x1B1B26), suit};
  LookMeshes look = Dress(Skin::Ninja, o, [&](MeshBuilder& head, MeshBuilder& body, MeshBuilder&, LookMeshes&) {
    // The head ball is suit-coloured here, so this skin-coloured box is the only bare face. Its
    // front is at z 0.25 and the eyes reach 0.265, so they stand out from it.
    head.Add(Shapes::Box({0.31f, 0.1f, 0.1f}), {0, 0.29f, 0.2f}, Rgb(0xF2C29B));  // the eye slit
    AddEyes(head);
    head.Add(Torus(0.29f, 0.25f, 0.07f, 12), {0, 0.39f, -0.01f}, red, {-10, 0, 0});
    head.Add(Shapes::Box({0.06f, 0.26f, 0.02f}), {-0.05f, 0.28f, -0.31f}, red, {-20, 0, 18});
    head.Add(Shapes::Box({0.06f, 0.22f, 0.02f}), {0.06f, 0.3f, -0.3f}, red, {-28, 0, -12});
    AddBelt(body, red);
    body.Add(Shapes::Box({0.07f, 0.62f, 0.32f}), {0, 0.3f, 0}, Rgb(0x44475A), {0, 0, 40});  // strap
  });
  SetWeapons(look, Skin::Ninja, Blade::Katana, red, Rgb(0x8D6E63));
  return look;
}

LookMeshes JokerLook() {
  const Vector4 purple = Rgb(0x7B2CBF), green = Rgb(0x3BB273);
  const Outfit o{Rgb(0xF7F4EE), purple, Rgb(0x5A189A), Rgb(0xF77F00), Rgb(0xF7F4EE)};
  LookMeshes look = Dress(Skin::Joker, o, [&](MeshBuilder& head, MeshBuilder& body, MeshBuilder&, LookMeshes&) {
    AddEyes(head, Rgb(0x3C096C));
    const Vector4 smile = Rgb(0xE63946);
    head.Add(Shapes::Box({0.16f, 0.035f, 0.03f}), {0, 0.17f, 0.24f}, smile);
    head.Add(Shapes::Box({0.07f, 0.03f, 0.03f}), {-0.1f, 0.19f, 0.225f}, smile, {0, -20, 30});
    head.Add(Shapes::Box({0.07f, 0.03f, 0.03f}), {0.1f, 0.19f, 0.225f}, smile, {0, 20, -30});
    AddHair(head, green);
    for (int i = 0; i < 6; ++i) {
      // Six tufts stand 60 degrees apart, starting at 30 so that none is straight in front. Each
      // leans in over the crown: a tuft at the front (dir.z = 1) is pitched -35 degrees, which
      // tips its point backwards.
      const float a = (static_cast<float>(i) * 60.0f + 30.0f);
      const Vector3 dir = Math::DirectionOfYaw(a);
      head.Add(Shapes::Cone(0.08f, 0.22f, 5), Vector3(0, 0.47f, -0.04f) + dir * 0.14f, green,
               {-35 * dir.z, 0, 35 * dir.x});
    }
    body.Add(Shapes::Box({0.22f, 0.42f, 0.05f}), {0, 0.3f, 0.13f}, green);  // waistcoat
    body.Add(Shapes::Box({0.06f, 0.24f, 0.03f}), {0, 0.36f, 0.165f}, Rgb(0xF77F00));
  });
  SetWeapons(look, Skin::Joker, Blade::Sword, purple, green);
  return look;
}

LookMeshes GhostRiderLook() {
  const Vector4 leather = Rgb(0x1E1E24), bone = Rgb(0xEDE6D3), chrome = Rgb(0xB0BEC5);
  const Outfit o{bone, leather, Rgb(0x2D2D35), Rgb(0x111111), leather};
  LookMeshes look =
      Dress(Skin::GhostRider, o, [&](MeshBuilder& head, MeshBuilder& body, MeshBuilder& leg, LookMeshes&) {
        const Vector4 hollow = Rgb(0x120A05);
        for (float x : {-0.1f, 0.1f}) head.Add(Shapes::Box({0.1f, 0.095f, 0.05f}), {x, 0.3f, 0.235f}, hollow);
        head.Add(Shapes::Box({0.04f, 0.05f, 0.04f}), {0, 0.22f, 0.262f}, hollow);
        head.Add(Shapes::Box({0.2f, 0.06f, 0.04f}), {0, 0.13f, 0.225f}, Rgb(0xD7CCB5));
        // Four dark slits at x -0.06, -0.02, 0.02 and 0.06 divide the jaw into teeth. They reach z
        // 0.2505 and the jaw only 0.245, so they show on its surface.
        for (int i = 0; i < 4; ++i)
          head.Add(Shapes::Box({0.008f, 0.065f, 0.045f}), {-0.06f + 0.04f * static_cast<float>(i), 0.13f, 0.228f},
                   hollow);
        body.Add(Shapes::Box({0.5f, 0.1f, 0.33f}), {0, 0.49f, 0}, Shade(leather, 1.3f));  // collar
        // A slanting row from (-0.14, 0.18) to (0.14, 0.40). Each piece is 0.07 further across and
        // 0.055 higher, a slope of about 38 degrees, which is also the turn given to the pieces;
        // change the steps and the turn together.
        for (int i = 0; i < 5; ++i)
          body.Add(Shapes::Box({0.06f, 0.035f, 0.035f}),
                   {-0.14f + 0.07f * static_cast<float>(i), 0.18f + 0.055f * static_cast<float>(i), 0.145f}, chrome,
                   {0, 0, 38});
        for (float x : {-0.2f, 0.2f}) body.Add(Shapes::Cone(0.04f, 0.09f, 4), {x, 0.55f, 0}, chrome);
        AddBelt(body, Rgb(0x3E2723));
        // Dress has already added the ordinary shoe. The boot is larger on every side and encloses
        // it, so the shoe does not show through.
        leg.Add(Shapes::Box({0.19f, 0.17f, 0.29f}), {0, -0.47f, 0.035f}, Rgb(0x111111));  // boots
      });
  // The burning skull: tongues of fire standing on the crown, bright inside.
  MeshBuilder fire("GhostRiderFlames");
  const Vector4 tones[3] = {Rgb(0xFF4A00), Rgb(0xFF9000), Rgb(0xFFE066)};
  for (int i = 0; i < 8; ++i) {
    const Vector3 dir = Math::DirectionOfYaw(45.0f * static_cast<float>(i) + 20);
    // The height varies by index and not by chance, so the flames have the same shape on every
    // run. Centring each cone at h * 0.5 - 0.06 puts its base at -0.06 however tall it is, before
    // the lean is applied. The outer ring alternates the two darker tones; the brightest is kept
    // for the inner cones.
    const float h = 0.32f + 0.18f * Hash01(static_cast<uint32_t>(i) + 7);
    fire.Add(Shapes::Cone(0.085f, h, 5), Vector3(dir.x * 0.15f, h * 0.5f - 0.06f, dir.z * 0.14f - 0.02f), tones[i % 2],
             {-dir.z * 16 - 6, 0, dir.x * 16});
  }
  fire.Add(Shapes::Cone(0.12f, 0.5f, 6), {0, 0.2f, -0.03f}, tones[1], {-8, 0, 0});
  fire.Add(Shapes::Cone(0.075f, 0.36f, 5), {0.05f, 0.15f, 0.02f}, tones[2], {-4, 0, -6});
  fire.Add(Shapes::Cone(0.07f, 0.3f, 5), {-0.06f, 0.12f, -0.06f}, tones[2], {-10, 0, 8});
  // The flames are a mesh of their own, not part of the head, because they are drawn with another
  // material and flicker by scaling, which would otherwise stretch the skull.
  look.flames = fire.Build();
  SetWeapons(look, Skin::GhostRider, Blade::Jagged, Rgb(0x111111), chrome);
  return look;
}

LookMeshes SamuraiLook() {
  const Vector4 armour = Rgb(0xC0392B), gold = Rgb(0xF1C40F), navy = Rgb(0x2C3E50);
  const Outfit o{Rgb(0xF2C29B), armour, navy, Rgb(0x4E342E), Rgb(0xF2C29B)};
  LookMeshes look = Dress(Skin::Samurai, o, [&](MeshBuilder& head, MeshBuilder& body, MeshBuilder&, LookMeshes& l) {
    AddEyes(head);
    const Vector4 helmet = Rgb(0x8E1B12);
    head.Add(Dome(0.31f, 90, 12, 3), {0, 0.3f, 0}, helmet);
    // The neck guard: plates hanging round the back and sides, flaring out.
    for (int i = 0; i < 5; ++i) {
      // The plates stand at 100, 140, 180, 220 and 260 degrees, which leaves the face open.
      const float yaw = 100.0f + 40.0f * static_cast<float>(i);
      const Vector3 dir = Math::DirectionOfYaw(yaw);
      head.Add(Shapes::Box({0.24f, 0.17f, 0.035f}), Vector3(0, 0.22f, 0) + dir * 0.31f, helmet, {-28, yaw, 0});
      // The trim follows the plate's lower edge: 0.085 down a plate pitched 28 degrees is about
      // 0.075 lower and 0.04 further out, so from (0.22, 0.31) it comes to about (0.145, 0.35).
      // Changing the pitch means moving the trim.
      head.Add(Shapes::Box({0.245f, 0.03f, 0.04f}), Vector3(0, 0.14f, 0) + dir * 0.35f, gold, {-28, yaw, 0});
    }
    head.Add(Shapes::Box({0.44f, 0.05f, 0.1f}), {0, 0.36f, 0.25f}, gold, {-12, 0, 0});
    for (float side : {-1.0f, 1.0f})
      head.Add(Shapes::Box({0.035f, 0.3f, 0.025f}), {side * 0.09f, 0.52f, 0.27f}, gold, {-10, 0, -side * 28});
    head.Add(Shapes::Sphere(0.05f, 6, 4), {0, 0.62f, 0}, gold);
    for (float y : {0.14f, 0.27f, 0.4f}) body.Add(Shapes::Box({0.46f, 0.03f, 0.31f}), {0, y, 0}, gold);
    AddBelt(body, navy);
    // Sleeves with shoulder plates; hakama legs that flare.
    MeshBuilder arm("SamuraiArm");
    arm.Add(Shapes::Capsule(0.08f, 0.4f, 8, 6), {0, -0.17f, 0}, Rgb(0x34495E));
    arm.Add(Shapes::Box({0.2f, 0.2f, 0.24f}), {0.02f, -0.05f, 0}, armour);
    arm.Add(Shapes::Box({0.21f, 0.03f, 0.25f}), {0.02f, -0.15f, 0}, gold);
    arm.Add(Shapes::Sphere(0.085f, 8, 6), {0, -0.41f, 0}, Rgb(0xF2C29B));
    l.figure.armL = l.figure.armR = arm.Build();
  });
  // Made after Dress because Dress always fills in the legs itself; these replace the plain ones.
  MeshBuilder leg("SamuraiLeg");
  leg.Add(Frustum(0.16f, 0.11f, 0.46f, 8), {0, -0.22f, 0}, navy);
  leg.Add(Shapes::Box({0.15f, 0.07f, 0.25f}), {0, -0.515f, 0.04f}, Rgb(0x4E342E));
  look.figure.legL = look.figure.legR = leg.Build();
  SetWeapons(look, Skin::Samurai, Blade::Katana, Rgb(0x7B1F1F), gold);
  return look;
}

LookMeshes RacerLook() {
  const Vector4 white = Rgb(0xF5F7FA), red = Rgb(0xE53935), glove = Rgb(0x212121);
  const Outfit o{Rgb(0xF2C29B), white, white, red, glove};
  LookMeshes look = Dress(Skin::Racer, o, [&](MeshBuilder& head, MeshBuilder& body, MeshBuilder& leg, LookMeshes& l) {
    head.Add(Shapes::Sphere(0.305f, 12, 8), {0, 0.28f, 0}, red);
    // A stripe over the crown from the visor to the nape: a band swept along the shell.
    std::vector<std::vector<Vector3>> stripe;
    // Nine cross-sections, from 50 degrees in front of the crown to 110 behind it. Each is a small
    // rectangle reaching from radius 0.29 to 0.32, so it is sunk into the 0.305 shell and stands
    // 0.015 above it. The four corners are listed in the same order every time, since the loft
    // joins matching corners of neighbouring sections.
    for (int i = 0; i <= 8; ++i) {
      const float a = (-50.0f + 20.0f * static_cast<float>(i)) * Math::kDeg2Rad;
      const Vector3 out(0, std::cos(a), -std::sin(a));
      const Vector3 c = Vector3(0, 0.28f, 0) + out * 0.3f;
      stripe.push_back({c + out * 0.02f - kRight * 0.05f, c + out * 0.02f + kRight * 0.05f,
                        c - out * 0.01f + kRight * 0.05f, c - out * 0.01f - kRight * 0.05f});
    }
    head.Add(Loft(stripe), Vector3(0), white);
    head.Add(Shapes::Box({0.42f, 0.15f, 0.12f}), {0, 0.3f, 0.23f}, Rgb(0x16324F));
    head.Add(Shapes::Box({0.38f, 0.025f, 0.125f}), {0, 0.355f, 0.235f}, Rgb(0x5DADE2));
    for (float x : {-0.215f, 0.215f}) body.Add(Shapes::Box({0.03f, 0.5f, 0.2f}), {x, 0.27f, 0}, red);
    body.Add(Shapes::Box({0.47f, 0.09f, 0.31f}), {0, 0.34f, 0}, red);
    body.Add(Shapes::Box({0.02f, 0.3f, 0.02f}), {0, 0.2f, 0.15f}, Rgb(0x9E9E9E));
    AddBelt(body, Rgb(0x263238));
    leg.Add(Shapes::Box({0.03f, 0.4f, 0.12f}), {0.1f, -0.22f, 0}, red);
    l.figure.armL = l.figure.armR = ArmMesh("RacerArm", red, glove);
  });
  SetWeapons(look, Skin::Racer, Blade::Sword, Rgb(0xE53935), Rgb(0x263238));
  return look;
}

LookMeshes CowboyLook() {
  const Vector4 shirt = Rgb(0xC0392B), vest = Rgb(0xD4A373), hat = Rgb(0x8B5A2B);
  const Outfit o{Rgb(0xF2C29B), shirt, Rgb(0x3A6EA5), Rgb(0x7B4A2A), Rgb(0xF2C29B)};
  LookMeshes look = Dress(Skin::Cowboy, o, [&](MeshBuilder& head, MeshBuilder& body, MeshBuilder& leg, LookMeshes&) {
    AddEyes(head);
    AddHair(head, Rgb(0x6D4C41));
    head.Add(Shapes::Cylinder(0.41f, 0.035f, 14), {0, 0.45f, 0}, hat, {5, 0, 0});
    head.Add(Frustum(0.23f, 0.19f, 0.22f, 10), {0, 0.57f, -0.01f}, hat, {5, 0, 0});
    head.Add(Frustum(0.24f, 0.235f, 0.05f, 10), {0, 0.49f, -0.005f}, Rgb(0x3E2723), {5, 0, 0});
    for (float x : {-0.125f, 0.125f}) body.Add(Shapes::Box({0.15f, 0.42f, 0.05f}), {x, 0.3f, 0.13f}, vest);
    body.Add(Shapes::Box({0.47f, 0.42f, 0.05f}), {0, 0.3f, -0.135f}, vest);
    body.Add(Torus(0.19f, 0.09f, 0.07f, 10), {0, 0.5f, 0}, Rgb(0xF4D35E));
    body.Add(Shapes::Box({0.11f, 0.11f, 0.03f}), {0, 0.42f, 0.16f}, Rgb(0xF4D35E), {0, 0, 45});
    AddBelt(body, Rgb(0x5D4037));
    body.Add(Shapes::Box({0.09f, 0.07f, 0.03f}), {0, 0.06f, 0.16f}, Rgb(0xFFD54F));
    leg.Add(Shapes::Box({0.18f, 0.2f, 0.2f}), {0, -0.43f, 0}, Rgb(0x7B4A2A));
  });
  SetWeapons(look, Skin::Cowboy, Blade::Sword, Rgb(0x5D4037), Rgb(0xB0BEC5));
  return look;
}

LookMeshes SupermanLook() {
  const Vector4 blue = Rgb(0x1F5FBF), red = Rgb(0xD62828), yellow = Rgb(0xFFD60A);
  const Outfit o{Rgb(0xF2C29B), blue, blue, red, Rgb(0xF2C29B)};
  LookMeshes look = Dress(Skin::Superman, o, [&](MeshBuilder& head, MeshBuilder& body, MeshBuilder& leg, LookMeshes&) {
    AddEyes(head);
    AddHair(head, Rgb(0x15151A));
    head.Add(Shapes::Cone(0.05f, 0.12f, 4), {0.05f, 0.47f, 0.22f}, Rgb(0x15151A), {150, 0, 20});
    body.Add(Shapes::Box({0.17f, 0.17f, 0.03f}), {0, 0.33f, 0.145f}, yellow, {0, 0, 45});
    body.Add(Shapes::Box({0.1f, 0.1f, 0.03f}), {0, 0.33f, 0.16f}, red, {0, 0, 45});
    body.Add(Shapes::Box({0.45f, 0.11f, 0.31f}), {0, 0.05f, 0}, red);
    // Raised above the usual 0.06. There the belt, with the same width and depth as the red piece
    // under it, would lie entirely within that piece's height and share its faces.
    AddBelt(body, yellow, 0.12f);
    leg.Add(Shapes::Box({0.2f, 0.22f, 0.22f}), {0, -0.42f, 0.01f}, red);
  });
  MeshBuilder cape("SupermanCape");
  // The cape hangs down from its origin at the top edge, so turning it swings it from the
  // shoulders.
  cape.Add(Loft({RectY(0, 0.2f, 0.018f), RectY(-0.86f, 0.31f, 0.018f)}), Vector3(0), red);
  cape.Add(Shapes::Box({0.44f, 0.06f, 0.06f}), {0, 0, 0.02f}, Shade(red, 0.85f));
  look.cape = cape.Build();
  return look;  // no sword: Superman fights bare-handed
}

LookMeshes PandaLook() {
  const Vector4 fur = Rgb(0xF7F7F5), black = Rgb(0x26262B);
  const Outfit o{fur, fur, black, black, black};
  LookMeshes look = Dress(Skin::Panda, o, [&](MeshBuilder& head, MeshBuilder& body, MeshBuilder&, LookMeshes& l) {
    for (float side : {-1.0f, 1.0f}) {
      head.Add(Shapes::Sphere(0.1f, 8, 6), {side * 0.2f, 0.5f, -0.03f}, black);
      // Place and tilt both follow the side, so the two patches mirror each other and droop
      // outwards.
      head.Add(Shapes::Sphere(0.07f, 8, 5), {side * 0.1f, 0.29f, 0.225f}, black, {0, 0, side * 25}, {1, 1.3f, 0.6f});
      head.Add(Shapes::Box({0.03f, 0.03f, 0.03f}), {side * 0.095f, 0.3f, 0.265f}, Rgb(0xFFFFFF));
    }
    head.Add(Shapes::Sphere(0.1f, 8, 5), {0, 0.19f, 0.2f}, fur, Vector3(0), {1.1f, 0.8f, 0.8f});
    head.Add(Shapes::Box({0.07f, 0.045f, 0.04f}), {0, 0.22f, 0.28f}, black);
    body.Add(Shapes::Box({0.5f, 0.15f, 0.31f}), {0, 0.45f, 0}, black);
    l.figure.armL = l.figure.armR = ArmMesh("PandaArm", black, black);
  });
  SetWeapons(look, Skin::Panda, Blade::Bamboo, Rgb(0x7CB342), Rgb(0x558B2F));
  return look;
}

// Built once and shared by every hero (meshes are never edited).
const std::array<LookMeshes, kSkinCount>& LookLibrary() {
  // The order has to be that of the Skin values, because looks are picked by index. If kSkinCount
  // grows without a new entry here, the code still compiles and the last look is simply empty.
  static const std::array<LookMeshes, kSkinCount> looks = {DefaultLook(),    NinjaLook(),    JokerLook(),
                                                           GhostRiderLook(), SamuraiLook(),  RacerLook(),
                                                           CowboyLook(),     SupermanLook(), PandaLook()};
  return looks;
}

// Cape and flames move in every state; `wind` (0..1) is how fast the hero goes.
void Extras(Pose& pose, float seconds, float wind) {
  // Wind sets both pace and lift: standing, the cape hangs at 6 degrees and sways by 2 at 1.2
  // beats a second; at full speed it flies at 56 and sways by 8 at 3.7. Keep wind constant within
  // a state: the pace is multiplied by the whole elapsed time, so a changing wind would make the
  // cape jump.
  const float flutter = std::sin(2 * Math::kPi * (1.2f + 2.5f * wind) * seconds);
  pose.Rotate(kCape, {6 + 50 * wind + (2 + 6 * wind) * flutter, 0, 0});
  // Two waves of different pace keep the flicker from looking regular. Together they reach at most
  // 0.23, so the flames' height stays between 0.77 and 1.23 of normal and cannot turn over.
  const float flicker =
      0.15f * std::sin(2 * Math::kPi * 7 * seconds) + 0.08f * std::sin(2 * Math::kPi * 13 * seconds + 1);
  pose.Scale(kFlames, {1 + 0.05f * std::sin(2 * Math::kPi * 9 * seconds), 1 + flicker, 1});
}

// Sparks flying up off the burning skull while it shows.
ParticleSystem& AddEmbers(Entity& flames) {
  ParticleSystem& embers = AddChild(flames, "Embers", {0, 0.25f, 0}).AddComponent<ParticleSystem>();
  embers.looping = true;
  embers.emissionRate = 9;
  // Well above what is needed: 9 sparks a second living at most 0.7 s makes about 6 at a time.
  embers.maxParticles = 16;
  embers.startLifetime = {0.4f, 0.7f};
  embers.startSpeed = {0.5f, 1.0f};
  embers.startSize = {0.05f, 0.09f};
  embers.startColor = {Rgb(0xFF9000), Rgb(0xFFE066)};
  embers.radius = 0.12f;
  embers.spreadAngle = 20;
  embers.endSize = 0.3f;
  return embers;
}

// The numbers are the columns of kHeroMovementStates: 0 sword, 1 gun, and anything else counts as
// carrying an object.
Hands HandsFor(int item) { return item == 0 ? Hands::Sword : (item == 1 ? Hands::Gun : Hands::Carry); }

// Overarm: the arm swings back and up behind the head, then over the top and
// forward (angles past 180 keep it going the same way round); the weapon
// leaves the hand at 0.25 s.
void Throw(Pose& pose, float t) {
  using namespace FigurePart;
  // The last key, 340, is the starting -20 plus a full turn, so the arm ends where it began.
  // Writing -20 there would make it swing all the way back instead. The arms and body share the
  // key times 0.2 and 0.3, so retime them together.
  pose.Rotate(kArmR, {Track(t, {{0, -20}, {0.2f, 160}, {0.3f, 290}, {0.6f, 340}}), 0,
                      Track(t, {{0, 6}, {0.2f, 14}, {0.3f, -6}, {0.6f, 6}})});
  pose.Rotate(kArmL, {Track(t, {{0, 0}, {0.2f, -70}, {0.3f, 25}, {0.6f, 0}}), 0, -8});
  pose.Rotate(kBody, {Track(t, {{0, 0}, {0.2f, -8}, {0.3f, 16}, {0.6f, 2}}),
                      Track(t, {{0, 0}, {0.2f, -30}, {0.3f, 26}, {0.6f, 0}}), 0});
  pose.Rotate(kLegL, {-18, 0, 0});
  pose.Rotate(kLegR, {14, 0, 0});
  pose.Move(kRig, {0, -0.03f, 0});
}

// Overhead: the sword goes up over the head, then cuts down across the body
// to the front; the blow lands at 0.17 s.
void Slash(Pose& pose, float t) {
  using namespace FigurePart;
  // The arm goes back to its starting angles by 0.35 s, but the body keeps a lean of 4 degrees and
  // the rig stays 0.08 forward, so the stroke ends in a lunge. The blow falls between the keys at
  // 0.12 and 0.2; moving those also moves the moment of the hit.
  pose.Rotate(kArmR, {Track(t, {{0, -26}, {0.12f, -165}, {0.2f, 15}, {0.35f, -26}}), 0,
                      Track(t, {{0, 8}, {0.12f, 28}, {0.2f, -30}, {0.35f, 8}})});
  pose.Rotate(kArmL, {Track(t, {{0, 0}, {0.12f, -30}, {0.2f, 40}, {0.35f, 5}}), 0, -15});
  pose.Rotate(kBody, {Track(t, {{0, 0}, {0.12f, -6}, {0.2f, 16}, {0.35f, 4}}),
                      Track(t, {{0, 0}, {0.12f, -25}, {0.2f, 30}, {0.35f, 0}}), 0});
  pose.Move(kRig, {0, -0.04f, Track(t, {{0, 0}, {0.12f, -0.04f}, {0.2f, 0.2f}, {0.35f, 0.08f}})});
  pose.Rotate(kLegL, {-24, 0, -4});
  pose.Rotate(kLegR, {18, 0, 4});
}

void Drop(Pose& pose, float t) {
  using namespace FigurePart;
  // Both arms share one lowering angle so the load stays level, while their sideways angles mirror
  // each other. The body bends 22 degrees and the rig dips 0.1 at 0.2 s, and both are upright
  // again at 0.4 s.
  const float arms = Track(t, {{0, -62}, {0.2f, -40}, {0.4f, -5}});
  pose.Rotate(kArmL, {arms, 0, Track(t, {{0, 14}, {0.4f, -6}})});
  pose.Rotate(kArmR, {arms, 0, Track(t, {{0, -14}, {0.4f, 6}})});
  pose.Rotate(kBody, {Track(t, {{0, 0}, {0.2f, 22}, {0.4f, 0}}), 0, 0});
  pose.Move(kRig, {0, Track(t, {{0, 0}, {0.2f, -0.1f}, {0.4f, 0}}), 0});
}

}  // namespace

void HeroModel::Wear(Skin skin) {
  const auto index = static_cast<int>(skin);
  // Checked before anything changes, so a bad value leaves the hero in the look it had.
  if (index < 0 || index >= kSkinCount) {
    Log::Warning("Hero '{}' has no skin {}", GetEntity().Name(), index);
    return;
  }
  skin_ = skin;
  for (int i = 0; i < kSkinCount; ++i) {
    const bool worn = i == index;
    Look& look = looks[static_cast<size_t>(i)];
    // Every look is set on each call, shown or hidden, so the result does not depend on what was
    // worn before. The test is needed because a look may have no sword. The back sword needs no
    // line of its own, being one of the accessories.
    if (look.handWeapon) look.handWeapon->SetActive(worn);
    for (const Ref<Entity>& piece : look.accessories)
      if (piece) piece->SetActive(worn);
  }
  // Has to follow the change of skin_, since CurrentLook reads it; earlier it would put the old
  // look's meshes back on.
  SetMeshes(CurrentLook().meshes);
}

HeroModel& BuildHeroModel(Entity& root, Skin skin) {
  HeroModel& model = root.AddComponent<HeroModel>();
  BuildFigureRig(root, model, kHeroBuild);
  const auto& library = LookLibrary();
  for (size_t i = 0; i < library.size(); ++i) {
    const LookMeshes& meshes = library[i];
    HeroModel::Look& look = model.looks[i];
    const std::string name(SkinName(static_cast<Skin>(i)));
    look.meshes = meshes.figure;
    if (meshes.handWeapon) {
      Entity& sword = AddMeshChild(*model.handWeapon, name, meshes.handWeapon, Vector3(0), kHandSwordEuler);
      look.handWeapon = &sword;
      // The marks lie along the blade, which is built along +y, 0.64 apart, and are the same for
      // every blade shape. As children of the sword they follow each swing.
      look.trailBase = &AddChild(sword, "TrailBase", {0, 0.12f, 0});
      look.trailTip = &AddChild(sword, "TrailTip", {0, 0.76f, 0});
    }
    if (meshes.backWeapon) {
      Entity& sword = AddMeshChild(*model.backWeapon, name, meshes.backWeapon, kBackSwordPosition, kBackSwordEuler);
      look.backWeapon = &sword;
      // Added before the other pieces so that it is entry 0; Superman has no sword, which makes
      // the cape his entry 0. Keep this order.
      look.accessories.emplace_back(&sword);
    }
    if (meshes.cape) look.accessories.emplace_back(&AddMeshChild(*model.body, "Cape", meshes.cape, kCapePosition));
    if (meshes.flames) {
      Entity& flames = AddMeshChild(*model.head, "Flames", meshes.flames, kFlamesPosition, Vector3(0), GlowMaterial());
      look.accessories.emplace_back(&flames);
      // The embers hang under the flames, so hiding the flames takes them along and Wear needs no
      // separate step for them.
      look.particles.emplace_back(&AddEmbers(flames));
    }
  }
  // Comes after the loop because it reads the looks filled in there and hides the pieces of all
  // but one.
  model.Wear(skin);

  Animator& animator = AnimatorOf(root);
  AddHeroAnimations(animator);
  animator.Play("IdlingSword");
  return model;
}

void AddHeroAnimations(Animator& animator) {
  // The movement states are named movement + item, in the order of both enumerations.
  for (int item = 0; item < 3; ++item) {
    // The item picks the column and the steps of 3 pick the row: item 1 fills entries 1, 4 and 7,
    // that is "IdlingGun", "WalkingGun" and "RunningGun". The hands are captured by value, since
    // the states are used long after this loop has ended.
    const Hands hands = HandsFor(item);
    animator.AddState(kHeroMovementStates[static_cast<size_t>(item)], [hands](Pose& pose, float t) {
      FigureMotion::Idle(pose, t, hands);
      Extras(pose, t, 0);
    });
    animator.AddState(kHeroMovementStates[static_cast<size_t>(3 + item)], [hands](Pose& pose, float t) {
      FigureMotion::Stride(pose, t, FigureMotion::kWalk, hands);
      Extras(pose, t, 0.35f);
    });
    animator.AddState(kHeroMovementStates[static_cast<size_t>(6 + item)], [hands](Pose& pose, float t) {
      FigureMotion::Stride(pose, t, FigureMotion::kRun, hands);
      Extras(pose, t, 1);
    });
  }
  animator.AddState("Dying", [](Pose& pose, float t) {
    FigureMotion::FallBackward(pose, t);
    Extras(pose, t, 0);
  });
  animator.AddState("Throwing", [](Pose& pose, float t) {
    Throw(pose, t);
    Extras(pose, t, 0.2f);
  });
  animator.AddState("AttackingSword", [](Pose& pose, float t) {
    Slash(pose, t);
    Extras(pose, t, 0.5f);
  });
  animator.AddState("Dropping", [](Pose& pose, float t) {
    Drop(pose, t);
    Extras(pose, t, 0);
  });
  animator.AddState("Sitting", [](Pose& pose, float t) {
    // Takes the hip height from the same proportions the rig is built with, so a change to the
    // build carries over to the seated pose. The wind is 0.6 although the figure sits still,
    // because the vehicle is moving.
    FigureMotion::Sit(pose, t, kHeroBuild.hipHeight);
    Extras(pose, t, 0.6f);
  });
}

}  // namespace hb
