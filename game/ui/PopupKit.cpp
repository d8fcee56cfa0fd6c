/*
 * Builds the common parts of the dialogs in code: rectangles, panels, labels, buttons and coins,
 * with the scale animations used on them. The Add functions return a reference to what they made,
 * so callers can adjust it. Pictures come from UiSystem's shared textures under a text key;
 * without a UiSystem the picture functions return nullptr, and panels, discs and coins fall back
 * to a plain colour.
 */
#include "game/ui/PopupKit.h"

#include "engine/core/Time.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/AnimatedUI.h"
#include "game/ui/UiPictures.h"

#include <fmt/format.h>

#include <cmath>

namespace hb::PopupKit {

namespace {

// Three decimals keep 8-bit colours apart, as neighbouring channel values differ by 1/255, about
// 0.004. Colours closer than 0.001 can share a key.
std::string Key(const Vector4& c) { return fmt::format("{:.3f},{:.3f},{:.3f},{:.3f}", c.x, c.y, c.z, c.w); }

}  // namespace

const CpuTexture* Picture(const std::string& key, const std::function<CpuTexture()>& make) {
  UiSystem* ui = UiSystem::Get();
  return ui != nullptr ? &ui->SharedTexture(key, make) : nullptr;
}

// `side` goes to UiSystem apart from `make`, so it has to equal the size that `make` draws; the
// pictures below repeat the number in both places.
const CpuTexture* Picture(const std::string& key, int side, std::function<CpuTexture()> make) {
  UiSystem* ui = UiSystem::Get();
  return ui != nullptr ? &ui->SharedTexture(key, side, side, std::move(make)) : nullptr;
}

// The keys of these named pictures hold no size, so a second size of one needs a key of its own.
const CpuTexture* CoinPicture() {
  return Picture("PopupKit/Coin", 128, [] { return UiPictures::Coin(128); });
}
const CpuTexture* StarPicture() {
  return Picture("PopupKit/Star", 160, [] { return UiPictures::Star(160); });
}
const CpuTexture* RaysPicture() {
  return Picture("PopupKit/Rays", 256, [] { return UiPictures::Rays(256, 14); });
}
const CpuTexture* GlowPicture() {
  return Picture("PopupKit/Glow", 128, [] { return MakeGlowTexture(128); });
}
const CpuTexture* DiscPicture() {
  return Picture("PopupKit/Disc", 192, [] { return MakeCircleTexture(192); });
}
const CpuTexture* PlayPicture() {
  return Picture("PopupKit/Play", 96, [] { return UiPictures::PlayIcon(96); });
}
const CpuTexture* GhostPicture() {
  return Picture("PopupKit/Ghost", 160, [] { return UiPictures::Ghost(160); });
}
const CpuTexture* CrosshairPicture() {
  return Picture("PopupKit/Crosshair", 160, [] { return UiPictures::Crosshair(160); });
}
const CpuTexture* DropPicture() {
  return Picture("PopupKit/Drop", 160, [] { return UiPictures::DropArrow(160); });
}
const CpuTexture* HandPicture() {
  return Picture("PopupKit/Hand", 200, [] { return UiPictures::PointingHand(200); });
}

RectTransform& AddRect(Entity& parent, std::string name, const Vector2& anchor, const Vector2& position,
                       const Vector2& size, const Vector2& pivot) {
  Entity& entity = parent.GetScene().CreateEntity(std::move(name), &parent);
  RectTransform& rect = entity.AddComponent<RectTransform>();
  rect.SetAnchor(anchor);
  rect.pivot = pivot;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

RectTransform& AddStretched(Entity& parent, std::string name, float inset) {
  Entity& entity = parent.GetScene().CreateEntity(std::move(name), &parent);
  RectTransform& rect = entity.AddComponent<RectTransform>();
  rect.Stretch(inset);
  return rect;
}

namespace {

// A rounded rectangle picture `side` pixels square in the look's colours.
const CpuTexture* RoundedPicture(const PanelLook& look, int side, float cornerRadius) {
  // Each value that shapes the picture must be in the key; with one left out, two different looks
  // would ask for the same texture.
  const std::string key = fmt::format("PopupKit/Rounded/{}/{}/{}/{}/{}/{}", Key(look.top), Key(look.bottom),
                                      Key(look.border), side, cornerRadius, look.borderWidth);
  // The maker is handed on by value and captures copies, so it does not depend on `look` outliving
  // this call.
  return Picture(key, side, [look, side, cornerRadius] {
    RoundedRectStyle style;
    style.width = style.height = side;
    style.cornerRadius = cornerRadius;
    style.borderWidth = look.borderWidth;
    style.borderColor = look.border;
    style.fillTop = look.top;
    style.fillBottom = look.bottom;
    return MakeRoundedRectTexture(style);
  });
}

}  // namespace

Image& AddPanel(Entity& entity, const PanelLook& look) {
  Image& image = entity.AddComponent<Image>();
  // One texture pixel per canvas unit: crisp corners on a 1080-wide screen.
  const float edge = look.cornerRadius + look.borderWidth;
  // Only the corners and borders need pixels, since the middle is stretched. A corner of 28 with a
  // border of 5 gives an edge of 33 and a side of 66 + 8 = 74; the spare 8 leave a middle to
  // stretch.
  const CpuTexture* picture = RoundedPicture(look, static_cast<int>(std::ceil(edge * 2)) + 8, look.cornerRadius);
  if (picture != nullptr) {
    image.sprite = SlicedSprite(*picture, edge);
    image.type = ImageType::Sliced;
  } else {
    image.color = (look.top + look.bottom) * 0.5f;
  }
  return image;
}

Image& AddDisc(Entity& entity, const PanelLook& look, float diameter) {
  // Half the side as corner radius turns the square into a circle. The diameter sets only the
  // picture's resolution, at least 16 pixels; the size on screen comes from the entity's
  // rectangle.
  const int side = std::max(16, static_cast<int>(std::lround(diameter)));
  const CpuTexture* picture = RoundedPicture(look, side, side * 0.5f);
  // The picture already holds the look's colours, so its tint is white.
  return AddPicture(entity, picture, picture != nullptr ? kWhite : (look.top + look.bottom) * 0.5f);
}

Image& AddPicture(Entity& entity, const CpuTexture* picture, const Vector4& color) {
  Image& image = entity.AddComponent<Image>();
  image.SetTexture(picture);
  image.color = color;
  // A picture laid over a button must not take its touches. AddPanel leaves this flag alone, which
  // is why AddButton clears it for the shine.
  image.raycastTarget = false;
  image.preserveAspect = true;
  return image;
}

Text& AddLabel(Entity& entity, std::string text, float fontSize, const Vector4& color, float outlineWidth,
               const Vector4& outlineColor, TextAnchor alignment) {
  Text& label = entity.AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = alignment;
  label.outlineWidth = outlineWidth;
  label.outlineColor = outlineColor;
  // The shadow takes the outline's colour but its own opacity, whatever the outline's alpha.
  label.shadowColor = Vector4(Vector3(outlineColor), 0.55f);
  // The drop is 7% of the font size but at least 3: size 38 gives 3, size 60 gives 4.2.
  label.shadowOffset = {0, -std::max(3.0f, fontSize * 0.07f)};
  return label;
}

Button& AddButton(Entity& parent, std::string name, const Vector2& position, const Vector2& size,
                  const ButtonLook& look, std::string label, float fontSize) {
  // A height of 100 gives a lip of 9 and a corner of 36; at 200 the lip is 18 and the corner is
  // capped at 56.
  const float lip = std::round(size.y * 0.09f);
  const float corner = std::min(size.y * 0.36f, 56.0f);
  RectTransform& root = AddRect(parent, std::move(name), {0.5f, 0.5f}, position, size);
  Entity& entity = root.GetEntity();
  AddPanel(entity, {look.lip, look.lip, look.lip, corner});

  RectTransform& face = AddStretched(entity, "Face");
  // On a stretched rectangle sizeDelta is added to the parent's size. At height 100 the face is 9
  // shorter, and raising it by 4.5 keeps its top on the root's top, leaving 9 units of lip below.
  face.sizeDelta = {0, -lip};
  face.anchoredPosition = {0, lip * 0.5f};
  Image& faceImage = AddPanel(face.GetEntity(), {look.top, look.bottom, look.outline, corner, 5});

  RectTransform& shine = AddStretched(face.GetEntity(), "Shine");
  // The shine starts 52% of the way up the face. Taking 12 off its height and moving it down 4
  // leaves a gap of 10 above it and 2 below.
  shine.anchorMin = {0, 0.52f};
  shine.sizeDelta = {-2 * corner * 0.6f, -12};
  shine.anchoredPosition = {0, -4};
  Image& shineImage =
      AddPanel(shine.GetEntity(), {Rgba(255, 255, 255, 110), Rgba(255, 255, 255, 25), kWhite, corner * 0.5f});
  shineImage.raycastTarget = false;

  RectTransform& text = AddStretched(face.GetEntity(), "Label");
  AddLabel(text.GetEntity(), std::move(label), fontSize, kWhite, std::max(4.0f, fontSize * 0.08f), look.outline);

  Button& button = entity.AddComponent<Button>();
  // The tint applies to the face alone, so the lip keeps its colour during a press.
  button.targetGraphic = &faceImage;
  button.pressedTint = {0.82f, 0.82f, 0.82f, 1};
  return button;
}

Image& AddCoin(Entity& parent, std::string name, const Vector2& anchor, const Vector2& position, float size) {
  RectTransform& rect = AddRect(parent, std::move(name), anchor, position, {size, size});
  return AddPicture(rect.GetEntity(), CoinPicture(), CoinPicture() != nullptr ? kWhite : kGold);
}

void Bump(AnimatedUI& target) {
  // Two bumps at once would fight over the scale. The new one starts at angle 0, so an interrupted
  // swell jumps back to 1 first.
  target.StopRoutine(target.highlightCor);
  target.highlightCor = target.StartRoutine(IBump(&target));
}

Routine IBump(Ref<AnimatedUI> target) {
  if (!target) co_return;
  // The swell peaks at 1.22 and lasts pi / 22, about 0.14 s. The element can be destroyed
  // meanwhile, so the reference is tested again before its use.
  co_await target->IHighlightOnce(22, 0.22f);
  if (target) target->SetScale(1);
}

Routine IPopIn(Ref<AnimatedUI> target) {
  constexpr float kOvershoot = 1.12f;
  if (!target) co_return;
  // Grows past full size in 0.16 s, then settles in 0.09 s: 0.25 s in all, with the target tested
  // after each wait.
  co_await target->ILerpScale(0, kOvershoot, 0.16f);
  if (!target) co_return;
  co_await target->ILerpScale(kOvershoot, 1, 0.09f);
  if (target) target->SetScale(1);
}

}  // namespace hb::PopupKit

namespace hb {

void UiSpin::Update() {
  // Wrapping keeps the angle small, so a long run loses no float precision: 350 + 20 becomes 10. A
  // negative speed keeps it between -360 and 0.
  angle_ = std::fmod(angle_ + degreesPerSecond * Time::DeltaTime(), 360.0f);
  GetTransform().SetLocalEulerAngles({0, 0, angle_});
}

}  // namespace hb
