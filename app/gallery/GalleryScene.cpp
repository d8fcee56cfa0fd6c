/*
 * Fills one scene in two passes, first the 3D world and then the interface, from a builder handed
 * to the scene manager. Small helpers create the entities and hand back references so that callers
 * can adjust the result. What moves is driven by components: the fan rebuilds its mesh and the
 * radial image refills from game time, while a key press saves a screenshot. The button keeps its
 * count in its own click listener.
 */
#include "app/gallery/GalleryScene.h"

#include "engine/core/CaptureNames.h"
#include "engine/core/DataFolder.h"
#include "engine/core/DeveloperMode.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiShapes.h"
#include "engine/ui/UiSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace hb {
namespace {

std::shared_ptr<Material> LitMaterial(const Vector4& color) {
  auto material = std::make_shared<Material>();
  material->color = color;
  return material;
}

// The shadow is a sibling of the shape, not its child, so it lies at height 0 of the parent
// whatever the shape's own height. A radius of 0 makes no shadow, as for the ground.
void AddShape(Scene& scene, Entity& parent, const char* name, Mesh mesh, const Vector3& position, const Vector4& color,
              float shadowRadius) {
  Entity& e = scene.CreateEntity(name, &parent);
  e.GetTransform().SetLocalPosition(position);
  e.AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), LitMaterial(color));
  if (shadowRadius > 0) {
    Entity& shadow = scene.CreateEntity("Shadow", &parent);
    shadow.GetTransform().SetLocalPosition({position.x, 0, position.z});
    shadow.AddComponent<BlobShadow>().radius = shadowRadius;
  }
}

// A translucent fan that sweeps back and forth, its mesh rebuilt every frame
// the way view cones are.
class GalleryFan : public Component {
 public:
  // Triangles in the fan; the rim needs one point more, 25.
  static constexpr int kRays = 24;
  float radius = 3.5f;
  float halfAngle = 35;

  void Awake() override {
    // The renderer is given this same mesh object, so later rebuilds change what it draws without
    // touching the component again. It must exist before the first Rebuild.
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "GalleryFan";
    auto material = std::make_shared<Material>();
    material->shading = Shading::Unlit;
    material->transparent = true;
    material->doubleSided = true;
    material->color = {1.0f, 0.85f, 0.2f, 0.45f};
    GetEntity().AddComponent<MeshRenderer>(mesh_, material);
    Rebuild();
  }
  void Update() override { Rebuild(); }

 private:
  // Vertex 0 is the apex at the entity's origin and vertices 1 to 25 are the rim. The heading
  // swings 30 degrees either way, once in about 7.9 seconds (2 pi / 0.8). At heading 0 the rim
  // runs from yaw -35 to 35 in steps of 70 / 24, about 2.9 degrees.
  void Rebuild() {
    const float heading = 30 * std::sin(static_cast<float>(Time::GameTime()) * 0.8f);
    mesh_->Clear();
    mesh_->positions.push_back({0, 0, 0});
    for (int i = 0; i <= kRays; ++i) {
      const float yaw = heading - halfAngle + 2 * halfAngle * i / kRays;
      mesh_->positions.push_back(Math::DirectionOfYaw(yaw) * radius);
    }
    // Triangle i joins the apex to rim vertices i and i + 1; the last uses 24 and 25, which is why
    // the loop above includes kRays.
    for (int i = 1; i <= kRays; ++i) {
      mesh_->indices.insert(mesh_->indices.end(), {0u, static_cast<uint32_t>(i), static_cast<uint32_t>(i + 1)});
    }
    // One normal, colour and uv per vertex, so these are sized only once all positions are in.
    mesh_->normals.assign(mesh_->positions.size(), kUp);
    mesh_->colors.assign(mesh_->positions.size(), Vector4(1));
    mesh_->uvs.assign(mesh_->positions.size(), Vector2(0));
    mesh_->MarkChanged();
  }

  std::shared_ptr<Mesh> mesh_;
};

// Radial fill that runs round once every three seconds.
class GalleryRadial : public Component {
 public:
  void Update() override {
    // The remainder is taken in double and narrowed afterwards, so a long run loses no smoothness.
    // At 7.5 seconds, 7.5 / 3 = 2.5 leaves 0.5, a half-filled image.
    if (Image* image = GetComponent<Image>())
      image->fillAmount = static_cast<float>(std::fmod(Time::GameTime() / 3.0, 1.0));
  }
};

// With the developer keys on, C writes "Capture" + two digits + ".png".
class GalleryCapture : public Component {
 public:
  void Update() override {
    if (!DeveloperMode::keysEnabled || !Input::GetKeyDown(Key::C)) return;
    Renderer* renderer = Renderer::Current();
    if (renderer == nullptr) return;
    // Takes the larger of the number after the last one used here and the next one for the folder.
    // With 0 used and 5 next in the folder it gives max(0, 4) + 1 = 5; with 7 used it gives 8. The
    // number moves on even if the capture fails.
    captureIndex_ = std::max(captureIndex_, NextCaptureNumber(DataFolder::Path()) - 1) + 1;
    const std::string name = CaptureName(captureIndex_);
    if (renderer->CaptureScreenshot((DataFolder::Path() / name).string())) Log::Info("Screenshot captured");
  }

 private:
  int captureIndex_ = 0;
};

void BuildWorld(Scene& scene) {
  Entity& cameraEntity = scene.CreateEntity("Camera");
  // From 12 up, a pitch of 42 degrees meets the ground about 13.3 ahead, near z = 0.8, so the
  // platform's middle sits in the centre of the view.
  cameraEntity.GetTransform().SetPosition({0, 12, -12.5f});
  cameraEntity.GetTransform().SetEulerAngles({42, 0, 0});
  cameraEntity.AddComponent<Camera>().fieldOfView = 50;

  Entity& light = scene.CreateEntity("Light");
  light.GetTransform().SetEulerAngles({50, 30, 0});
  light.AddComponent<DirectionalLight>();

  Entity& water = scene.CreateEntity("Water");
  // The ground box spans heights -1 to 0, so the water at -0.6 laps against its sides.
  water.GetTransform().SetPosition({0, -0.6f, 4});
  auto waterMaterial = std::make_shared<Material>();
  waterMaterial->shading = Shading::Water;
  waterMaterial->color = {0.16f, 0.55f, 0.80f, 1};
  water.AddComponent<MeshRenderer>(std::make_shared<Mesh>(Shapes::Plane(60, 60, 30, 30)), waterMaterial);

  Entity& stage = scene.CreateEntity("Platform");
  // The box is 1 high and centred at -0.5, putting its top at height 0. The shapes below stand on
  // it because each is placed at half its height, such as 0.6 for the 1.2 box.
  AddShape(scene, stage, "Ground", Shapes::Box({10, 1, 10}), {0, -0.5f, 0}, {0.56f, 0.78f, 0.42f, 1}, 0);
  AddShape(scene, stage, "RedBox", Shapes::Box({1.2f, 1.2f, 1.2f}), {2.6f, 0.6f, 1.5f}, {0.92f, 0.30f, 0.26f, 1}, 0.9f);
  AddShape(scene, stage, "BlueCylinder", Shapes::Cylinder(0.5f, 1.6f), {-2.6f, 0.8f, 1.5f}, {0.25f, 0.45f, 0.90f, 1},
           0.7f);
  AddShape(scene, stage, "YellowSphere", Shapes::Sphere(0.6f), {0, 0.6f, 3.2f}, {0.98f, 0.82f, 0.25f, 1}, 0.7f);
  AddShape(scene, stage, "Capsule", Shapes::Capsule(0.35f, 1.6f), {-3.4f, 0.8f, -2.4f}, {0.70f, 0.45f, 0.85f, 1}, 0.5f);
  AddShape(scene, stage, "Cone", Shapes::Cone(0.6f, 1.4f), {3.4f, 0.7f, -2.4f}, {0.95f, 0.55f, 0.20f, 1}, 0.6f);

  Entity& fan = scene.CreateEntity("Fan");
  // Raised slightly off the ground so the two surfaces do not fight for the same depth; the lines
  // below are raised likewise.
  fan.GetTransform().SetPosition({0, 0.05f, -1.5f});
  fan.AddComponent<GalleryFan>();

  Entity& lines = scene.CreateEntity("Lines");
  LineRenderer& line = lines.AddComponent<LineRenderer>();
  line.positions = {{-4.5f, 0.1f, -4.5f}, {-1.5f, 0.1f, -3.5f}, {1.5f, 0.1f, -4.5f}, {4.5f, 0.1f, -3.5f}};
  line.width = 0.12f;
  line.color = {0.95f, 0.2f, 0.3f, 1};

  Entity& sparks = scene.CreateEntity("Sparks");
  sparks.GetTransform().SetPosition({0, 0.2f, 0.5f});
  ParticleSystem& particles = sparks.AddComponent<ParticleSystem>();
  particles.looping = true;
  particles.emissionRate = 40;
  particles.startLifetime = {0.8f, 1.4f};
  particles.startSpeed = {1.5f, 3};
  particles.startSize = {0.12f, 0.22f};
  particles.startColor = {{1, 0.9f, 0.3f, 1}, {1, 0.45f, 0.1f, 1}};
  particles.gravity = {0, -3, 0};

  scene.CreateEntity("Capture").AddComponent<GalleryCapture>();
}

// The anchor is a fraction of the parent, with {0.5, 1} the middle of its top edge, and the
// position is an offset from there. Elements anchored at the top or right therefore use negative
// offsets to stay on screen.
RectTransform& AddRect(Entity& entity, const Vector2& anchor, const Vector2& position, const Vector2& size) {
  RectTransform& rect = entity.AddComponent<RectTransform>();
  rect.SetAnchor(anchor);
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

// A rounded panel that keeps its corners at any size.
Image& AddPanel(Entity& entity, const CpuTexture& texture, const Vector4& color) {
  Image& image = entity.AddComponent<Image>();
  image.type = ImageType::Sliced;
  // The 40 border covers the panel texture's corner radius of 36, so the curves stay in the
  // unstretched corners; of its 96 pixels, the middle 16 stretch.
  image.sprite = SlicedSprite(texture, 40);
  image.color = color;
  return image;
}

Text& AddLabel(Entity& parent, const char* name, const char* text, float fontSize, const Vector4& color,
               const Vector2& position, const Vector2& size) {
  Entity& entity = parent.GetScene().CreateEntity(name, &parent);
  AddRect(entity, {0.5f, 0.5f}, position, size);
  Text& label = entity.AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

void BuildInterface(Scene& scene) {
  UiSystem* ui = UiSystem::Get();
  // Without an interface system the scene still has its world, only no canvas.
  if (ui == nullptr) return;
  const CpuTexture& panelTexture = ui->SharedTexture("gallery.panel", [] {
    RoundedRectStyle style;
    style.width = style.height = 96;
    style.cornerRadius = 36;
    style.borderWidth = 6;
    return MakeRoundedRectTexture(style);
  });
  const CpuTexture& circle = ui->SharedTexture("gallery.circle", [] { return MakeCircleTexture(128); });

  Entity& canvas = scene.CreateEntity("Canvas");
  canvas.AddComponent<Canvas>();

  Entity& panel = scene.CreateEntity("Panel", &canvas);
  AddRect(panel, {0.5f, 1}, {0, -230}, {980, 300});
  AddPanel(panel, panelTexture, Rgba(46, 52, 92));
  AddLabel(panel, "Title", "HUSHBLADE GALLERY", 96, Rgba(255, 214, 64), {0, 40}, {900, 140}).outlineWidth = 5;
  AddLabel(panel, "Subtitle", "shapes, fan, lines, particles, water", 48, Rgba(255, 255, 255), {0, -70}, {900, 80});

  Entity& radial = scene.CreateEntity("Radial", &canvas);
  AddRect(radial, {0, 0}, {170, 420}, {220, 220});
  Image& radialImage = radial.AddComponent<Image>();
  // The image takes the texture's address, so it must be the shared texture itself and not a local
  // copy.
  radialImage.SetTexture(&circle);
  radialImage.type = ImageType::Filled;
  radialImage.fillMethod = FillMethod::Radial360;
  radialImage.color = Rgba(90, 220, 120);
  radial.AddComponent<GalleryRadial>();

  Entity& faded = scene.CreateEntity("FadedGroup", &canvas);
  AddRect(faded, {1, 0}, {-230, 420}, {340, 220});
  // Set on the group's entity, the alpha fades the panel and its label together.
  faded.AddComponent<CanvasGroup>().alpha = 0.4f;
  AddPanel(faded, panelTexture, Rgba(240, 240, 255));
  AddLabel(faded, "Label", "faded 40%", 56, Rgba(30, 30, 60), {0, 0}, {320, 100});

  Entity& button = scene.CreateEntity("TapButton", &canvas);
  AddRect(button, {0.5f, 0}, {0, 170}, {620, 170});
  AddPanel(button, panelTexture, Rgba(88, 200, 80));
  Text& buttonText = AddLabel(button, "Label", "TAPS: 0", 72, Rgba(255, 255, 255), {0, 0}, {600, 150});
  buttonText.outlineWidth = 4;
  // The listener outlives this function, so it holds the text through a Ref that it tests before
  // use. The count sits behind a shared pointer, so copies of the listener share one count, and it
  // goes on rising even if the label is gone.
  Ref<Text> label(&buttonText);
  auto taps = std::make_shared<int>(0);
  button.AddComponent<Button>().onClick.AddListener([label, taps] {
    ++*taps;
    if (label) label->text = fmt::format("TAPS: {}", *taps);
    Log::Info("Gallery button tapped {} times", *taps);
  });
}

}  // namespace

void RegisterGalleryScene(SceneManager& scenes) {
  scenes.Register("Gallery", [](Scene& scene) {
    BuildWorld(scene);
    BuildInterface(scene);
  });
}

}  // namespace hb
