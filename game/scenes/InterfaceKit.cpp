/*
 * Creates interface entities under a given parent and puts RectTransform, Image and Text
 * components on them. AddRect and AddStretched make the entity and return its rect;
 * AddRoundedImage and AddLabel then dress the entity behind it, so calls chain through
 * GetEntity(). AddLoadingPanel combines them into a complete screen that starts hidden. Rounded
 * pictures come from textures shared through UiSystem, which has to exist before a rounded image
 * is built for it to get its corners.
 */
#include "game/scenes/InterfaceKit.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiShapes.h"
#include "engine/ui/UiSystem.h"

#include <fmt/format.h>

namespace hb {
namespace InterfaceKit {

namespace {

// Pixels of the rounded-rectangle pictures; they are drawn sliced.
constexpr int kRoundedTextureSize = 128;

}  // namespace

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

RectTransform& AddStretched(Entity& parent, std::string name) {
  Entity& entity = parent.GetScene().CreateEntity(std::move(name), &parent);
  RectTransform& rect = entity.AddComponent<RectTransform>();
  rect.Stretch();
  return rect;
}

Image& AddRoundedImage(Entity& entity, const Vector4& color, float cornerRadius) {
  Image& image = entity.AddComponent<Image>();
  image.color = color;
  // Headless runs have no interface system: a plain rectangle then.
  if (UiSystem* ui = UiSystem::Get()) {
    // The radius stays under half the 128-pixel texture, which leaves a middle strip to stretch
    // between the corners: 28 stays 28, while 80 becomes 63.
    const float radius = std::min(cornerRadius, kRoundedTextureSize * 0.5f - 1);
    // The key carries the radius because it is the one input that changes the pixels. The colour
    // stays on the Image, so elements of different tints can share a texture.
    const CpuTexture& texture = ui->SharedTexture(fmt::format("interface.rounded.{}", radius), [radius] {
      RoundedRectStyle style;
      style.width = style.height = kRoundedTextureSize;
      style.cornerRadius = radius;
      return MakeRoundedRectTexture(style);
    });
    image.sprite = SlicedSprite(texture, radius);
    image.type = ImageType::Sliced;
  }
  return image;
}

Text& AddLabel(Entity& entity, std::string text, float fontSize, TextAnchor alignment) {
  Text& label = entity.AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.alignment = alignment;
  label.outlineColor = kInk;
  // Outline and shadow grow with the font: at size 110 the outline is 6.6 wide and the shadow
  // drops 8.8 units.
  label.outlineWidth = fontSize * 0.06f;
  label.shadowColor = {0, 0, 0, 0.35f};
  label.shadowOffset = {0, -fontSize * 0.08f};
  return label;
}

Entity& AddLoadingPanel(Entity& canvas, Image*& fill) {
  RectTransform& panelRect = AddStretched(canvas, "LoadingPanel");
  Entity& panel = panelRect.GetEntity();
  Image& backdrop = panel.AddComponent<Image>();
  backdrop.color = {0.07f, 0.09f, 0.15f, 1};

  AddLabel(AddRect(panel, "Title", {0.5f, 0.5f}, {0, 140}, {900, 160}).GetEntity(), "Loading", 110);
  Entity& bar = AddRect(panel, "Bar", {0.5f, 0.5f}, {0, -40}, {720, 56}).GetEntity();
  AddRoundedImage(bar, {1, 1, 1, 0.18f}, 28);
  Entity& fillEntity = AddStretched(bar, "Fill").GetEntity();
  Image& bright = fillEntity.AddComponent<Image>();
  bright.color = kAccent;
  bright.type = ImageType::Filled;
  bright.fillMethod = FillMethod::Horizontal;
  bright.fillAmount = 0;
  bright.raycastTarget = false;
  // The caller's pointer refers to a component inside the panel, so it must not be used once the
  // panel is destroyed.
  fill = &bright;
  panel.SetActive(false);
  return panel;
}

}  // namespace InterfaceKit
}  // namespace hb
