/*
 * Checks the view cones' colour pairs against the ground colours loaded from the game's mission
 * data. A fan is translucent, so each colour is first blended over the ground and the result is
 * what gets compared. The tests cover the contrast of fan to ground, of calm to alert, and of calm
 * to alert as seen with two kinds of colour blindness. The limits come from ConeContrast.
 */
#include "game/security/ConeColors.h"

#include "game/level/MissionDesigns.h"
#include "game/level/StageLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace hb {
namespace {

struct Ground {
  std::string name;  // profile and surface
  Vector3 color;
};

// Every surface a fan lies on, in every colour profile the game ships.
std::vector<Ground> ShippedGrounds() {
  const MissionDesigns designs = LoadMissionDesigns(StageLibrary::DefaultAssetRoot() / "missions.json");
  std::vector<Ground> grounds;
  for (const LevelColorProfile& profile : designs.levelColorProfiles) {
    // Platform first, floor second for each profile: PairFor relies on this alternation.
    grounds.push_back({profile.name + " platforms", Vector3(profile.platformMat.color)});
    grounds.push_back({profile.name + " floor", Vector3(profile.floorMat.color)});
  }
  return grounds;
}

// The stage's pair: chosen by its platforms, also lying on its floor.
ConeColors PairFor(const std::vector<Ground>& grounds, size_t index, bool colorBlind) {
  // Rounds down to the even index, the platform of the same profile: index 7, a floor, uses the
  // colour at 6.
  return ConeColorsFor(grounds[index - index % 2].color, colorBlind);
}

// The sRGB transfer curve and its inverse. The projection below only holds in linear light, so
// colours are decoded before it and encoded after it. Display clamps because the projection can
// leave the range 0 to 1.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Display(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

// How a colour looks to eyes without red (protanopia) or green (deuteranopia)
// cones: Viénot, Brettel and Mollon's projection in linear RGB.
enum class Vision { Protan, Deutan };
Vector3 SeenWith(Vision vision, const Vector3& color) {
  const Vector3 l(Linear(color.x), Linear(color.y), Linear(color.z));
  // Weights for red and green. Each set adds up to 1, so greys pass through unchanged.
  const Vector3 lms = vision == Vision::Protan ? Vector3(0.11238f, 0.88762f, 0) : Vector3(0.29275f, 0.70725f, 0);
  const float rg = glm::dot(lms, l);
  const float b =
      vision == Vision::Protan ? 0.00401f * l.x - 0.00401f * l.y + l.z : -0.02234f * l.x + 0.02234f * l.y + l.z;
  // Red and green get the same value, which removes any difference that lay only between those
  // two.
  return {Display(rg), Display(rg), Display(b)};
}

// The rules of ConeContrast for one fan over one ground.
::testing::AssertionResult StandsOut(const Vector4& fan, const Vector3& ground) {
  const Vector3 drawn = OverGround(fan, ground);
  const float difference = ColorDifference(drawn, ground);
  // Lightness is checked apart from the overall difference, so a fan that differs in hue alone
  // does not pass. The absolute value lets a fan be either darker or lighter than its ground.
  const float step = std::fabs(CieLab(drawn).x - CieLab(ground).x);
  if (difference >= ConeContrast::kMinFromGround && step >= ConeContrast::kMinLightnessStep)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "ΔE " << difference << ", ΔL " << step;
}

TEST(ConeColorsTest, BothPairsKeepTheirContrastOnEveryColorProfile) {
  const std::vector<Ground> grounds = ShippedGrounds();
  // Guards against a data file that loads few or no profiles, in which case the loop would pass
  // without checking anything. Ten grounds are five profiles.
  ASSERT_GE(grounds.size(), 10u);
  for (size_t i = 0; i < grounds.size(); ++i) {
    for (const bool colorBlind : {false, true}) {
      SCOPED_TRACE(grounds[i].name + (colorBlind ? ", colour-blind pair" : ", standard pair"));
      const ConeColors pair = PairFor(grounds, i, colorBlind);
      EXPECT_TRUE(StandsOut(pair.calm, grounds[i].color)) << "calm";
      EXPECT_TRUE(StandsOut(pair.alert, grounds[i].color)) << "alert";
      // Compared on every ground, because the ground showing through pulls both fans towards the
      // same colour.
      EXPECT_GE(ColorDifference(OverGround(pair.calm, grounds[i].color), OverGround(pair.alert, grounds[i].color)),
                ConeContrast::kMinCalmToAlert);
    }
  }
}

TEST(ConeColorsTest, TheRuleCatchesThePaleGreenOnSnow) {
  // The fan's old look: light green at 0.3 over every ground.
  const Vector4 oldCalm{0.35f, 1.0f, 0.45f, 0.3f};
  // Used both as the ground and as the platform colour the pair is chosen for.
  const Vector3 snow(0xEE / 255.0f, 0xF3 / 255.0f, 0xF8 / 255.0f);
  EXPECT_FALSE(StandsOut(oldCalm, snow));
  // The same rule has to accept the new colour on the same snow, or the failure above would prove
  // nothing about the old one.
  EXPECT_TRUE(StandsOut(ConeColorsFor(snow, false).calm, snow));
}

TEST(ConeColorsTest, TheColorBlindPairIsToldApartWithoutRedOrGreen) {
  const std::vector<Ground> grounds = ShippedGrounds();
  bool standardConfused = false;
  for (size_t i = 0; i < grounds.size(); ++i) {
    for (const Vision vision : {Vision::Protan, Vision::Deutan}) {
      SCOPED_TRACE(grounds[i].name + (vision == Vision::Protan ? ", protanopia" : ", deuteranopia"));
      const Vector3& ground = grounds[i].color;
      // Blends first and simulates the eye second, since the eye receives the mixed colour and not
      // the fan's own.
      const auto apart = [&](const ConeColors& pair) {
        return ColorDifference(SeenWith(vision, OverGround(pair.calm, ground)),
                               SeenWith(vision, OverGround(pair.alert, ground)));
      };
      EXPECT_GE(apart(PairFor(grounds, i, true)), ConeContrast::kMinCalmToAlert);
      // The standard pair need not fail on every ground. One confusion with either kind of vision
      // is enough, so the result is gathered here and judged after the loops.
      standardConfused = standardConfused || apart(PairFor(grounds, i, false)) < ConeContrast::kMinCalmToAlert;
    }
  }
  EXPECT_TRUE(standardConfused) << "the green and red pair is what such eyes confuse, which is why the switch exists";
}

}  // namespace
}  // namespace hb
