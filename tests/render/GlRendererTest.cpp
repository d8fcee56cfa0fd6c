// Needs an OpenGL context: run through with_display.sh (Xvfb when there is no
// display; SDL's offscreen EGL driver works without one too).
#include "engine/platform/HardwareScore.h"
#include "engine/platform/Screen.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/window/Platform.h"
#include "support/TestEngine.h"

#include <SDL2/SDL.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace hb {
namespace {

// Holds the channels as ints, so they print as numbers and can be summed and offset without
// wrapping.
struct Rgb {
  int r, g, b;
  int Sum() const { return r + g + b; }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A PNG read back with stb_image.
class Picture {
 public:
  // Asks for three channels whatever the file holds, so pixels_ has exactly 3 bytes per pixel;
  // channels_ receives the file's own count. A failed load leaves pixels_ empty, which is what
  // Loaded() reports.
  explicit Picture(const std::string& path) {
    uint8_t* data = stbi_load(path.c_str(), &width_, &height_, &channels_, 3);
    if (data != nullptr) pixels_.assign(data, data + static_cast<size_t>(width_) * height_ * 3);
    stbi_image_free(data);
  }
  bool Loaded() const { return !pixels_.empty(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Row 0 is the top of the picture. The position is not checked, so callers assert Loaded() and
  // the size first. At width 240, pixel (25, 55) starts at byte (55 * 240 + 25) * 3 = 39675.
  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  // Takes the result of WorldToScreenPoint, rounds it to the nearest pixel and ignores the depth.
  // The point must lie inside the picture.
  Rgb At(const Vector3& screen) const {
    return At(static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)));
  }

 private:
  int width_ = 0, height_ = 0, channels_ = 0;
  std::vector<uint8_t> pixels_;
};

void ExpectNear(const Rgb& actual, const Rgb& expected, int tolerance, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << what << " " << actual;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << what << " " << actual;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << what << " " << actual;
}

std::shared_ptr<Material> Colour(const Vector4& color) {
  auto material = std::make_shared<Material>();
  material->color = color;
  return material;
}

// A flat fan like a view cone: apex at the origin, opening towards -z.
Mesh Fan(float radius, float halfAngleDegrees, int segments) {
  // Vertex 0 is the apex and segments + 1 rim points follow, so 12 segments give 14 vertices and
  // 36 indices. Only positions and indices are filled.
  Mesh fan("Fan");
  fan.positions.push_back({0, 0, 0});
  for (int i = 0; i <= segments; ++i) {
    // Runs evenly from -halfAngle to +halfAngle with both ends included. Angle 0 gives (0, 0,
    // -radius), the middle of the rim.
    const float a = (-halfAngleDegrees + 2 * halfAngleDegrees * static_cast<float>(i) / segments) * Math::kDeg2Rad;
    fan.positions.push_back({radius * std::sin(a), 0, -radius * std::cos(a)});
  }
  // Triangle i joins the apex to rim vertices i + 1 and i + 2; the last one ends on vertex
  // segments + 1, the last in the list.
  for (int i = 0; i < segments; ++i) fan.indices.insert(fan.indices.end(), {0u, uint32_t(i + 1), uint32_t(i + 2)});
  fan.MarkChanged();
  return fan;
}

// Opens a 240 x 400 window with a real GL renderer and offers helpers to fill the scene. A test
// has to call Open() before it touches window or renderer, which are null until then.
class GlRendererTest : public test::EngineTest {
 protected:
  void Open(GraphicsApi api, bool hidden = true) {
    WindowOptions options;
    options.hidden = hidden;
    options.width = 240;
    options.height = 400;
    // Vsync off here and a target rate of 0 below let the frames run without waiting.
    options.vsync = false;
    options.api = api;
    window = &AddWindowSystem(engine, options);
    renderer = static_cast<GlRenderer*>(&AddGlRenderer(engine, *window));
    renderer->SetTargetFrameRate(0);
  }

  Camera& AddCamera(const Vector3& position, const Vector3& euler) {
    Entity& entity = ActiveScene().CreateEntity("Camera");
    entity.GetTransform().SetPosition(position);
    entity.GetTransform().SetEulerAngles(euler);
    return entity.AddComponent<Camera>();
  }

  // The position is relative to the parent when there is one. The entity is returned so that the
  // caller can go on to scale it.
  Entity& AddMesh(const std::string& name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                  const Vector3& position, Entity* parent = nullptr) {
    Entity& entity = ActiveScene().CreateEntity(name, parent);
    entity.GetTransform().SetLocalPosition(position);
    entity.AddComponent<MeshRenderer>(mesh, material);
    return entity;
  }

  // Files go to the test framework's temporary folder. Calls with the same name give the same
  // path, so a later picture replaces an earlier one.
  std::string OutputPath(const std::string& name) const {
    return (std::filesystem::path(::testing::TempDir()) / ("hushblade_" + name + ".png")).string();
  }

  WindowSystem* window = nullptr;
  GlRenderer* renderer = nullptr;
};

// The name becomes part of both the test's name and the picture's file name, so it is kept to
// letters and digits.
struct PictureCase {
  const char* name;
  GraphicsApi api;
  bool hidden;  // hidden: drawn into the renderer's framebuffer; shown: into the window's
};

class PictureTest : public GlRendererTest, public ::testing::WithParamInterface<PictureCase> {};

// A lit box on a platform with a blob shadow, a second box for handedness, a
// translucent fan, a line and two interface quads (one textured), rendered
// offscreen, written as PNG and read back.
TEST_P(PictureTest, SceneFanAndInterfaceLandWhereExpected) {
  Open(GetParam().api, GetParam().hidden);
  Camera& camera = AddCamera({0, 5, -7}, {35, 0, 0});
  camera.fieldOfView = 50;
  camera.clearColor = {0.53f, 0.75f, 0.90f, 1};
  Entity& sun = ActiveScene().CreateEntity("Sun");
  sun.GetTransform().SetEulerAngles({50, 30, 0});
  DirectionalLight& light = sun.AddComponent<DirectionalLight>();
  light.intensity = 0.9f;
  light.ambientColor = {0.4f, 0.4f, 0.4f};

  // The box is 0.5 high and centred at -0.25, which puts the floor's surface at y = 0.
  AddMesh("Platform", std::make_shared<Mesh>(Shapes::Box({8, 0.5f, 8})), Colour({0.55f, 0.6f, 0.5f, 1}),
          {0, -0.25f, 0});
  // Cubes of 1.2 centred at 0.6 stand on the floor with their tops at 1.2, the height sampled
  // below. With their centres at z 0.5, the front faces lie at z -0.1.
  const auto cube = std::make_shared<Mesh>(Shapes::Box(Vector3(1.2f)));
  Entity& crate = ActiveScene().CreateEntity("Crate");
  // The crate itself stays at floor height for the shadow; the visible box is its child, raised by
  // 0.6.
  crate.GetTransform().SetPosition({1.6f, 0, 0.5f});
  BlobShadow& blob = crate.AddComponent<BlobShadow>();
  blob.radius = 1.1f;
  blob.opacity = 0.5f;
  AddMesh("Body", cube, Colour({0.9f, 0.15f, 0.1f, 1}), {0, 0.6f, 0}, &crate);
  // Mirrored: a negative scale must not turn the box inside out.
  AddMesh("Blue", cube, Colour({0.15f, 0.3f, 0.9f, 1}), {-1.6f, 0.6f, 0.5f}).GetTransform().SetLocalScale({-1, 1, 1});

  auto fanMaterial = Colour({1, 0.9f, 0.1f, 0.5f});
  fanMaterial->shading = Shading::Unlit;
  fanMaterial->transparent = true;
  fanMaterial->doubleSided = true;
  // Raised 2 cm so that the fan does not fight with the floor for the same depth. It starts at z
  // -0.2 and reaches z -2.7, so the floor point at z -1.5 sampled below lies under it.
  AddMesh("Fan", std::make_shared<Mesh>(Fan(2.5f, 25, 12)), fanMaterial, {0, 0.02f, -0.2f});

  LineRenderer& line = ActiveScene().CreateEntity("Line").AddComponent<LineRenderer>();
  line.positions = {{-3, 0.3f, 3}, {0, 0.3f, 3}, {3, 0.3f, 3}};
  line.width = 0.2f;
  line.color = {0, 1, 1, 1};

  // Interface: a 2 x 2 picture (red, green / blue, white) and a magenta square.
  CpuTexture picture;
  picture.width = picture.height = 2;
  // Without smoothing each texel stays a flat block: the 60 pixel quad shows four squares of 30
  // pixels, and the samples at 25 and 55 fall well inside them.
  picture.smooth = false;
  picture.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  UiDrawList ui, overlay;  // two lists in one frame: both drawn
  const auto quad = [](UiDrawList& ui, float x0, float y0, float x1, float y1, const Vector4& color,
                       const CpuTexture* texture) {
    // Indices count from the start of the whole list, so a further quad has to be offset by the
    // vertices already there.
    const auto base = static_cast<uint32_t>(ui.vertices.size());
    ui.vertices.push_back({{x0, y0}, {0, 0}, color});
    ui.vertices.push_back({{x1, y0}, {1, 0}, color});
    ui.vertices.push_back({{x1, y1}, {1, 1}, color});
    ui.vertices.push_back({{x0, y1}, {0, 1}, color});
    // The batch is recorded before its indices are appended, because its start is the index count
    // at this moment. A null texture draws the plain colour.
    ui.batches.push_back({texture, static_cast<uint32_t>(ui.indices.size()), 6});
    ui.indices.insert(ui.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  };
  quad(ui, 10, 10, 70, 70, Vector4(1), &picture);
  quad(overlay, 180, 10, 230, 60, {1, 0, 1, 1}, nullptr);

  const std::string path = OutputPath(std::string("picture_") + GetParam().name);
  // Removes a picture left by an earlier run, which could otherwise pass for this one.
  std::filesystem::remove(path);
  // The interface lists are submitted anew for each frame. The screenshot is requested before the
  // third frame and written while that frame runs, so the file can only be read after the loop.
  for (int i = 0; i < 3; ++i) {
    renderer->SubmitUi(ui);
    renderer->SubmitUi(overlay);
    if (i == 2) {
      ASSERT_TRUE(renderer->CaptureScreenshot(path));
    }
    Frames(1);
  }
  const Picture shot(path);
  ASSERT_TRUE(shot.Loaded()) << path;
  ASSERT_EQ(shot.Width(), 240);
  ASSERT_EQ(shot.Height(), 400);

  // Interface on top, picture the right way up (uv (0,0) is its top left).
  ExpectNear(shot.At(25, 25), {255, 0, 0}, 6, "texture top left");
  ExpectNear(shot.At(55, 25), {0, 255, 0}, 6, "texture top right");
  ExpectNear(shot.At(25, 55), {0, 0, 255}, 6, "texture bottom left");
  ExpectNear(shot.At(55, 55), {255, 255, 255}, 6, "texture bottom right");
  ExpectNear(shot.At(205, 35), {255, 0, 255}, 6, "plain quad");
  // The clear colour in bytes: 0.53, 0.75 and 0.90 times 255 round to 135, 191 and 230.
  ExpectNear(shot.At(120, 90), {135, 191, 230}, 3, "sky");

  // +x is on the right: the red box there, the blue one on the left.
  const Vector3 redTop = camera.WorldToScreenPoint({1.6f, 1.2f, 0.5f});
  const Vector3 blueTop = camera.WorldToScreenPoint({-1.6f, 1.2f, 0.5f});
  // 120 is the middle of the 240 pixel wide picture.
  EXPECT_GT(redTop.x, 120);
  EXPECT_LT(blueTop.x, 120);
  const Rgb red = shot.At(redTop);
  const Rgb blue = shot.At(blueTop);
  // Lighting changes the exact shade, so only a clear lead of the main channel is asked for.
  EXPECT_GT(red.r, red.g + 80) << red;
  EXPECT_GT(blue.b, blue.r + 80) << blue;

  // Flat shading: the top face, facing the light more, is brighter than the front.
  const Rgb redFront = shot.At(camera.WorldToScreenPoint({1.6f, 0.6f, -0.1f}));
  EXPECT_GT(red.r, redFront.r + 15) << red << " vs " << redFront;
  const Rgb blueFront = shot.At(camera.WorldToScreenPoint({-1.6f, 0.6f, -0.1f}));
  EXPECT_GT(blue.b, blueFront.b + 15) << blue << " vs " << blueFront;

  // The blob darkens the floor beside the red box; nothing does beside the blue one.
  const Rgb shaded = shot.At(camera.WorldToScreenPoint({0.95f, 0, 0.5f}));
  const Rgb bare = shot.At(camera.WorldToScreenPoint({-0.95f, 0, 0.5f}));
  EXPECT_LT(shaded.Sum(), bare.Sum() * 0.88) << shaded << " vs " << bare;

  // The half-transparent yellow fan tints the floor under it.
  const Rgb floor = shot.At(camera.WorldToScreenPoint({-3, 0, -1.5f}));
  const Rgb tinted = shot.At(camera.WorldToScreenPoint({0, 0, -1.5f}));
  EXPECT_GT(tinted.r, floor.r + 30) << tinted << " vs " << floor;
  EXPECT_LT(tinted.b, floor.b - 20) << tinted << " vs " << floor;

  // The line, behind the boxes, between them.
  const Rgb cyan = shot.At(camera.WorldToScreenPoint({0, 0.3f, 3}));
  EXPECT_GT(cyan.g, 200) << cyan;
  EXPECT_GT(cyan.b, 200) << cyan;
  EXPECT_LT(cyan.r, 60) << cyan;

  // The platform, the two boxes and the fan already make four.
  EXPECT_GE(renderer->Stats().instances, 4);
  EXPECT_EQ(renderer->Stats().glErrors, 0);
}

INSTANTIATE_TEST_SUITE_P(Contexts, PictureTest,
                         ::testing::Values(PictureCase{"OpenGL33", GraphicsApi::OpenGL, true},
                                           PictureCase{"OpenGLES3", GraphicsApi::OpenGLES, true},
                                           PictureCase{"OpenGL33Shown", GraphicsApi::OpenGL, false}),
                         [](const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

TEST_F(GlRendererTest, RebuiltMeshesReuseTheirBuffersUntilTheyOutgrowThem) {
  Open(GraphicsApi::OpenGL);
  AddCamera({0, 3, -5}, {30, 0, 0});
  auto cone = std::make_shared<Mesh>(Fan(2, 30, 16));
  auto material = Colour({0, 1, 0, 0.4f});
  material->transparent = true;
  AddMesh("Cone", cone, material, {0, 0, 2});
  // Gets the first buffer allocations out of the way, so that the counts copied below are a
  // settled baseline.
  Frames(2);
  const RenderStats start = renderer->Stats();

  // Refills the same Mesh object instead of making a new one, since the test is about one mesh
  // whose contents change. MarkChanged() comes after the new data is in place.
  const auto rebuild = [&](int segments) {
    Mesh fresh = Fan(2, 30, segments);
    cone->Clear();
    cone->positions = fresh.positions;
    cone->indices = fresh.indices;
    cone->MarkChanged();
    Frames(1);
  };
  rebuild(16);
  // 10 segments need 12 vertices and 30 indices against 18 and 48 for 16. The smaller mesh must
  // not shrink the buffers, or going back to 16 would allocate again.
  rebuild(10);
  rebuild(16);
  EXPECT_EQ(renderer->Stats().bufferAllocations, start.bufferAllocations);
  // Vertices and indices once per rebuild, plus the per-frame instance data.
  EXPECT_EQ(renderer->Stats().bufferUpdates - start.bufferUpdates, 3 * 3);

  rebuild(40);
  // 42 vertices and 120 indices no longer fit, so the vertex buffer and the index buffer are each
  // allocated once more.
  EXPECT_EQ(renderer->Stats().bufferAllocations, start.bufferAllocations + 2);
  // An unchanged mesh is not sent again.
  const int64_t updates = renderer->Stats().bufferUpdates;
  Frames(1);
  // The one update left is the instance data of that frame.
  EXPECT_EQ(renderer->Stats().bufferUpdates - updates, 1);
}

TEST_F(GlRendererTest, TexturesUploadOnFirstUseAndWhenTheirVersionMoves) {
  Open(GraphicsApi::OpenGL);
  AddCamera({0, 3, -5}, {30, 0, 0});
  auto material = Colour(Vector4(1));
  material->texture = std::make_shared<CpuTexture>();
  material->texture->width = material->texture->height = 1;
  material->texture->rgba = {200, 100, 50, 255};
  AddMesh("Tile", std::make_shared<Mesh>(Shapes::Box(Vector3(1))), material, {0, 0, 0});
  CpuTexture icon;
  icon.width = icon.height = 1;
  icon.rgba = {255, 255, 255, 255};
  UiDrawList ui;
  // A single triangle is enough, since only uploads are counted here and not pixels.
  ui.vertices = {{{0, 0}, {0, 0}, Vector4(1)}, {{9, 0}, {1, 0}, Vector4(1)}, {{9, 9}, {1, 1}, Vector4(1)}};
  ui.indices = {0, 1, 2};
  ui.batches = {{&icon, 0, 3}};
  const auto frame = [&] {
    renderer->SubmitUi(ui);
    Frames(1);
  };

  frame();
  const int64_t first = renderer->Stats().textureUploads;
  // One upload for the box's texture and one for the icon.
  EXPECT_EQ(first, 2);
  frame();
  EXPECT_EQ(renderer->Stats().textureUploads, first);
  // Moving the version is what triggers the upload; the pixels themselves stay the same.
  ++material->texture->version;
  frame();
  EXPECT_EQ(renderer->Stats().textureUploads, first + 1);
  // Once forgotten, the icon is uploaded again although its version has not moved.
  renderer->ForgetTexture(&icon);
  frame();
  EXPECT_EQ(renderer->Stats().textureUploads, first + 2);
}

// A stage's water is one mesh of tens of thousands of triangles, most of them
// off screen: it is drawn in chunks, those out of view left out, and the
// picture still has water up to every edge wherever the camera looks.
TEST_F(GlRendererTest, ALargeMeshDrawsOnlyTheChunksInView) {
  Open(GraphicsApi::OpenGL);
  Camera& camera = AddCamera({0, 20, 0}, {90, 0, 0});
  // Magenta is far from the water's blue, so a chunk wrongly left out shows up as a hole in that
  // colour.
  camera.clearColor = {1, 0, 1, 1};
  auto water = std::make_shared<Material>();
  water->shading = Shading::Water;
  water->color = {0.1f, 0.4f, 0.8f, 1};
  water->waveHeight = 0.5f;
  const auto plane = std::make_shared<Mesh>(Shapes::Plane(400, 400, 100, 100));
  AddMesh("Water", plane, water, {0, 0, 0});
  const int64_t allTriangles = static_cast<int64_t>(plane->indices.size() / 3);
  // The plane reaches 200 each way from the origin. The views cover the middle, a point further
  // out and one only 15 from the edge, where an error in the chunk bounds would show.
  for (const float z : {0.0f, 150.0f, -185.0f}) {
    camera.GetTransform().SetPosition({35, 20, z});
    const std::string path = OutputPath("chunks");
    renderer->CaptureScreenshot(path);
    Frames(1);
    EXPECT_GT(renderer->Stats().triangles, 0) << "z " << z;
    // Less than a quarter of the mesh may be drawn, while the pixel checks below make sure that
    // not too much was left out.
    EXPECT_LT(renderer->Stats().triangles, allTriangles / 4) << "z " << z;
    const Picture shot(path);
    ASSERT_TRUE(shot.Loaded());
    // The four corners, the middles of the top and bottom edges, and the centre.
    for (const auto& [x, y] : {std::pair{0, 0}, {239, 0}, {0, 399}, {239, 399}, {120, 0}, {120, 399}, {120, 200}}) {
      const Rgb pixel = shot.At(x, y);
      EXPECT_FALSE(pixel.r > 200 && pixel.g < 50 && pixel.b > 200)
          << "no water at " << x << ", " << y << " for z " << z;
    }
  }
  EXPECT_EQ(renderer->Stats().glErrors, 0);
}

TEST_F(GlRendererTest, AScreenshotThatCannotBeWrittenNamesItsFile) {
  Open(GraphicsApi::OpenGL);
  LogCapture log;
  // The call only accepts the request, so it returns true even for this path. The failure appears
  // in the log once the frame has tried to write the file.
  EXPECT_TRUE(renderer->CaptureScreenshot("/nonexistent-folder/shot.png"));
  Frames(1);
  EXPECT_TRUE(log.Contains("'/nonexistent-folder/shot.png' not written"));
}

// One combination of render scale, multisampling and window kind, with the scene size it should
// give. The size is the window's times the scale: 0.7 gives 168 x 280 and 1.1 gives 264 x 440.
struct ScaleCase {
  const char* name;
  float scale;
  int samples;
  bool hidden;
  int sceneWidth;  // of the 240 x 400 window
  int sceneHeight;
};

class ScaledFrameTest : public GlRendererTest, public ::testing::WithParamInterface<ScaleCase> {};

// The 3D scene is drawn at the scaled size and stretched over the window;
// the interface is drawn at the window's own pixels, so a band 3 pixels high
// stays exactly 3 pixels high with hard edges at any scale.
TEST_P(ScaledFrameTest, TheSceneIsScaledAndTheInterfaceStaysSharp) {
  const ScaleCase& c = GetParam();
  Open(GraphicsApi::OpenGL, c.hidden);
  AddCamera({0, 3, -5}, {30, 0, 0}).clearColor = {0, 0, 1, 1};
  AddMesh("Box", std::make_shared<Mesh>(Shapes::Box(Vector3(1))), Colour({1, 0, 0, 1}), {0, 0, 0});
  UiDrawList ui;
  // A green band over the full width, covering pixel rows 10, 11 and 12.
  ui.vertices = {{{0, 10}, {0, 0}, {0, 1, 0, 1}},
                 {{240, 10}, {1, 0}, {0, 1, 0, 1}},
                 {{240, 13}, {1, 1}, {0, 1, 0, 1}},
                 {{0, 13}, {0, 1}, {0, 1, 0, 1}}};
  ui.indices = {0, 1, 2, 0, 2, 3};
  ui.batches = {{nullptr, 0, 6}};
  renderer->SetRenderScale(c.scale);
  renderer->SetAntiAliasing(c.samples);
  // Scaled and multisampled under the software rasterizer too.
  renderer->SetFullQualityOnSoftware(true);
  const std::string path = OutputPath(std::string("scaled_") + c.name);
  renderer->SubmitUi(ui);
  renderer->CaptureScreenshot(path);
  Frames(1);
  EXPECT_EQ(renderer->SceneWidth(), c.sceneWidth);
  EXPECT_EQ(renderer->SceneHeight(), c.sceneHeight);
  // Checks only whether multisampling is on, not the exact count, which a driver may round up. A
  // request of 0 means off.
  EXPECT_EQ(renderer->SceneSamples() > 0, c.samples > 1);
  const Picture shot(path);
  ASSERT_TRUE(shot.Loaded());
  EXPECT_EQ(shot.Width(), 240) << "the frame is the window's size";
  EXPECT_EQ(shot.Height(), 400);
  for (int y = 10; y < 13; ++y) ExpectNear(shot.At(120, y), {0, 255, 0}, 2, "interface band");
  // The rows right next to the band are where a stretched interface would bleed, so they must show
  // the pure clear colour.
  ExpectNear(shot.At(120, 9), {0, 0, 255}, 2, "just above the band: the clear colour, not a blur of the band");
  ExpectNear(shot.At(120, 13), {0, 0, 255}, 2, "just below the band");
  ExpectNear(shot.At(5, 390), {0, 0, 255}, 4, "clear colour");
  const Rgb box = shot.At(120, 200);
  EXPECT_GT(box.r, 100) << box;
  EXPECT_LT(box.b, 100) << box;
  EXPECT_EQ(renderer->Stats().glErrors, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledFrameTest,
                         ::testing::Values(ScaleCase{"half_msaa_shown", 0.5f, 4, false, 120, 200},
                                           ScaleCase{"low_hidden", 0.7f, 0, true, 168, 280},
                                           ScaleCase{"msaa_only_shown", 1.0f, 2, false, 240, 400},
                                           ScaleCase{"super_hidden", 1.1f, 2, true, 264, 440},
                                           ScaleCase{"plain_shown", 1.0f, 0, false, 240, 400}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// Under llvmpipe a scaled scene would cost a stretch over every pixel and a
// multisampled one four samples of work and memory a pixel; the renderer
// draws the scene straight into the frame unless asked for full quality by
// name, and the frame still comes out whole.
TEST_F(GlRendererTest, ASoftwareRasterizerDrawsTheSceneAtTheWindowsSizeUnlessAsked) {
  Open(GraphicsApi::OpenGL);
  // On a graphics card the scaled path is used anyway, so there is nothing to check there.
  if (ClassifyRenderer(renderer->Name()) != RendererKind::Software) GTEST_SKIP() << renderer->Name();
  AddCamera({0, 3, -5}, {30, 0, 0}).clearColor = {0, 0, 1, 1};
  AddMesh("Box", std::make_shared<Mesh>(Shapes::Box(Vector3(1))), Colour({1, 0, 0, 1}), {0, 0, 0});
  renderer->SetRenderScale(0.5f);
  renderer->SetAntiAliasing(2);
  const std::string path = OutputPath("software_direct");
  renderer->CaptureScreenshot(path);
  Frames(1);
  // Both the half scale and the two samples asked for above are ignored: no samples and the full
  // window size.
  EXPECT_EQ(renderer->SceneSamples(), 0);
  EXPECT_EQ(renderer->SceneWidth(), 240);
  EXPECT_EQ(renderer->SceneHeight(), 400);
  const Picture shot(path);
  ASSERT_TRUE(shot.Loaded());
  EXPECT_GT(shot.At(120, 200).r, 100);
  ExpectNear(shot.At(5, 390), {0, 0, 255}, 4, "clear colour");

  // Switched on after a frame has already been drawn, so the scene's target has to change between
  // frames: 0.5 * 240 gives the width of 120.
  renderer->SetFullQualityOnSoftware(true);
  Frames(1);
  EXPECT_GT(renderer->SceneSamples(), 0);
  EXPECT_EQ(renderer->SceneWidth(), 120);
  EXPECT_EQ(renderer->Stats().glErrors, 0);
}

TEST_F(GlRendererTest, ClosingTheWindowAsksTheEngineToQuit) {
  Open(GraphicsApi::OpenGL);
  Frames(1);
  EXPECT_FALSE(engine.QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Goes through SDL's own event queue, as a real close would; a return value of 1 means the event
  // was queued. It takes effect only when the next frame reads the queue.
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  Frames(1);
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_EQ(Screen::Width(), 240);
  EXPECT_EQ(Screen::Height(), 400);
}

TEST(WindowSystemTest, NoVideoDriverIsAClearError) {
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  // Copied before the variable is changed, because setenv may invalidate the pointer from getenv.
  // Afterwards previous only tells whether the variable was set at all.
  const std::string saved = previous != nullptr ? previous : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  try {
    WindowSystem window(WindowOptions{});
    ADD_FAILURE() << "a window opened without a video driver";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("Cannot start the video system"), std::string::npos) << error.what();
  }
  // Puts the driver back, or removes the variable if there was none, so that later tests can open
  // their windows.
  previous != nullptr ? setenv("SDL_VIDEODRIVER", saved.c_str(), 1) : unsetenv("SDL_VIDEODRIVER");
}

TEST_F(GlRendererTest, ABrokenInterfaceListIsDroppedWithAReason) {
  Open(GraphicsApi::OpenGL);
  LogCapture log;
  UiDrawList ui;
  ui.vertices.resize(3);
  // With three vertices the valid indices are 0 to 2, so 7 is out of range.
  ui.indices = {0, 1, 7};
  ui.batches = {{nullptr, 0, 3}};
  renderer->SubmitUi(ui);
  // Submitted twice on purpose: the reason must be logged once, not on every submission.
  renderer->SubmitUi(ui);
  Frames(1);
  EXPECT_EQ(log.Count("refers to vertex 7, expected below 3"), 1);
  // There is no camera or mesh in this scene, so any draw call would have to come from the broken
  // list.
  EXPECT_EQ(renderer->Stats().drawCalls, 0);
}

}  // namespace
}  // namespace hb
