#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/CpuTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiShapes.h"

#include <functional>
#include <string>

namespace hb {

class AnimatedUI;
class Button;
class Entity;
class Image;
class RectTransform;
class Text;

// The look shared by the popups, banners and counters: elements in canvas
// units of the 1080 x 1920 reference (y up), pictures drawn in code and kept
// by the interface system for the engine's life. Without an interface system
// (headless runs) pictures are absent and elements draw as flat colours.
namespace PopupKit {

inline const Vector4 kWhite{1, 1, 1, 1};
inline const Vector4 kInk = Rgba(30, 18, 52);  // outlines and shadows
inline const Vector4 kGold = Rgba(255, 212, 70);
inline const Vector4 kBackdrop = Rgba(10, 8, 28, 180);

// A rounded panel: vertical gradient, optional border.
struct PanelLook {
  Vector4 top{1, 1, 1, 1};
  Vector4 bottom{1, 1, 1, 1};
  Vector4 border{1, 1, 1, 1};
  float cornerRadius = 32;  // canvas units (corners keep their size at any rect size)
  float borderWidth = 0;
};

// A chunky button: a darker lip under a gradient face.
struct ButtonLook {
  Vector4 top;
  Vector4 bottom;
  Vector4 lip;
  Vector4 outline;  // the face's border and the label's outline
};
inline const ButtonLook kGreenButton{Rgba(150, 240, 80), Rgba(48, 180, 40), Rgba(22, 112, 30), Rgba(16, 84, 24)};
inline const ButtonLook kBlueButton{Rgba(100, 200, 255), Rgba(30, 120, 230), Rgba(18, 70, 160), Rgba(14, 50, 120)};
inline const ButtonLook kOrangeButton{Rgba(255, 200, 70), Rgba(250, 130, 20), Rgba(180, 80, 10), Rgba(130, 55, 8)};

// A picture made once by `make` under `key`, or nullptr with no interface system.
const CpuTexture* Picture(const std::string& key, const std::function<CpuTexture()>& make);
// The same painted only when first drawn: `make` gives a `side` × `side`
// picture. A headless run never paints it.
const CpuTexture* Picture(const std::string& key, int side, std::function<CpuTexture()> make);
// A `side` × `side` picture kept under `key` (nullptr with no interface
// system) and painted only when first drawn or read. Records of many pictures
// carry these, so that only the pictures shown are painted: handing one to an
// image paints nothing, and a headless run paints none.
struct LazyPicture {
  std::string key;
  int side = 0;
  std::function<CpuTexture()> make;
  const CpuTexture* Get() const { return make ? Picture(key, side, make) : nullptr; }
};
const CpuTexture* CoinPicture();
const CpuTexture* StarPicture();
const CpuTexture* RaysPicture();
const CpuTexture* GlowPicture();
const CpuTexture* DiscPicture();  // white, for tinted emblems
const CpuTexture* PlayPicture();
const CpuTexture* GhostPicture();
const CpuTexture* CrosshairPicture();
const CpuTexture* DropPicture();
const CpuTexture* HandPicture();

// A child anchored at `anchor` of its parent, its pivot at `pivot`, placed at
// `position` from the anchor with `size`.
RectTransform& AddRect(Entity& parent, std::string name, const Vector2& anchor, const Vector2& position,
                       const Vector2& size, const Vector2& pivot = {0.5f, 0.5f});
// A child filling its parent, inset on every side.
RectTransform& AddStretched(Entity& parent, std::string name, float inset = 0);
// A rounded panel on `entity` (sliced: its corners keep their size).
Image& AddPanel(Entity& entity, const PanelLook& look);
// A round badge of `diameter` canvas units: gradient fill, border of
// look.borderWidth units (cornerRadius is not used); it takes no touches.
Image& AddDisc(Entity& entity, const PanelLook& look, float diameter);
// A picture on `entity`, tinted; it takes no touches.
Image& AddPicture(Entity& entity, const CpuTexture* picture, const Vector4& color = kWhite);
// Bold text with an outline and a drop shadow.
Text& AddLabel(Entity& entity, std::string text, float fontSize, const Vector4& color = kWhite, float outlineWidth = 5,
               const Vector4& outlineColor = kInk, TextAnchor alignment = TextAnchor::MiddleCenter);
// A button child `name`: its entity shows the lip and takes the touch; "Face"
// (tinted while pressed) holds a shine and "Face/Label".
Button& AddButton(Entity& parent, std::string name, const Vector2& position, const Vector2& size,
                  const ButtonLook& look, std::string label, float fontSize);
// A coin icon child.
Image& AddCoin(Entity& parent, std::string name, const Vector2& anchor, const Vector2& position, float size);

// A pop-in: from 0 past full size and back to exactly 1 (a quarter second).
Routine IPopIn(Ref<AnimatedUI> target);
// A quick swell back to exactly 1 (a coin landing on the counter), in the
// target's highlightCor; it replaces one still running.
void Bump(AnimatedUI& target);
Routine IBump(Ref<AnimatedUI> target);

}  // namespace PopupKit

// Turns an element about the screen normal (light rays behind a reward).
class UiSpin : public Component {
 public:
  float degreesPerSecond = 20;
  void Update() override;

 private:
  float angle_ = 0;
};

}  // namespace hb
