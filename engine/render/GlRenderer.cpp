/*
 * Draws a frame with OpenGL: the 3D scene seen by the active camera, then the interface on top,
 * then any screenshots asked for. DrawFrame picks the targets, DrawScene sets the camera and light
 * values that UseProgram hands to the shaders, and CollectMeshes culls, sorts and batches the
 * meshes. Instances, ribbons, particles and interface lists are gathered in memory and written to
 * stream buffers before they are drawn. SubmitUi and CaptureScreenshot only queue work for the
 * next frame drawn. The OpenGL context must be current from construction to destruction.
 */
#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/HardwareScore.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/FramePacer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/scene/Entity.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <set>
#include <thread>
#include <tuple>

namespace hb {
namespace {

using gl::Program;
using gl::ShaderKind;

// Caches are swept of destroyed meshes and pictures this often (frames).
constexpr long kSweepInterval = 120;
// The light used when the scene has none: from above, behind the left shoulder.
const Vector3 kDefaultLightTravel = glm::normalize(Vector3(0.35f, -1.0f, 0.55f));

// Per-instance data of a mesh draw: model matrix, then normal matrix.
struct InstanceData {
  // Column by column, as glm stores it. BindInstances spreads the model matrix over four
  // attributes and the normal matrix over three, so a change of layout must be made there too.
  float model[16];
  float normal[9];
};

// One shadow disc: the world centre with the lift already added, and the radius as the fourth
// number. DrawBlobShadows describes this layout to OpenGL.
struct BlobInstance {
  float centreRadius[4];
  float opacity;
};

// A corner of a ribbon or a particle, already in world space. Both kinds share the layout so that
// they fit in one vertex buffer.
struct EffectVertex {
  float position[3];
  float uv[2];
  uint8_t color[4];
};

// One mesh that passed the culling of this frame. The pointers are borrowed, so an item is good
// only until CollectMeshes fills the lists again.
struct DrawItem {
  ShaderKind kind;
  const Material* material;
  const gl::GpuMesh* gpu;
  float depth;    // distance along the view, for sorting
  float radius;   // of the bounding sphere, metres
  bool mirrored;  // a negative scale turns the winding around
  Matrix4 model;
};

// A run of items drawn in one call.
struct Batch {
  // Index into the sorted item list. The instance data keeps the same order, so it is also the
  // offset of the batch's first instance within that list's part of the buffer.
  size_t first;
  size_t count;
  float radius;  // largest item's
  bool mirrored;
};

// Lit and unlit materials share a program; SetMaterial tells them apart with the `lit` uniform.
ShaderKind KindOf(const Material& material) {
  const bool textured = material.texture != nullptr;
  switch (material.shading) {
    case Shading::Lit:
    case Shading::Unlit: return textured ? ShaderKind::MeshTextured : ShaderKind::Mesh;
    case Shading::Water: return textured ? ShaderKind::WaterTextured : ShaderKind::Water;
  }
  return ShaderKind::Mesh;
}

// Frustum planes (normal xyz, offset w) from a view-projection matrix.
std::array<Vector4, 6> FrustumPlanes(const Matrix4& m) {
  // glm indexes by column first, so a row is gathered across the four columns. A point is in view
  // when -w <= x <= w, and likewise for y and z; row3 + row0 is the left side of that test, x + w
  // >= 0.
  const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vector4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vector4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  std::array<Vector4, 6> planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  // With normals of length 1, a plane equation gives a distance in metres, which the tests below
  // compare with radii and box sizes.
  for (Vector4& p : planes) p /= glm::length(Vector3(p));
  return planes;
}

// Rejects a sphere only when it lies wholly behind one plane: at distance -3 a radius of 2 is out
// and a radius of 4 stays. Near a frustum corner an unseen sphere may pass, which costs a draw but
// loses nothing from the picture.
bool SphereVisible(const std::array<Vector4, 6>& planes, const Vector3& centre, float radius) {
  for (const Vector4& p : planes)
    if (glm::dot(Vector3(p), centre) + p.w < -radius) return false;
  return true;
}

// A box of these half sizes along the world axes about `centre`.
bool BoxVisible(const std::array<Vector4, 6>& planes, const Vector3& centre, const Vector3& halfSize) {
  // The box reaches as far along the normal as its half sizes weighted by the normal's absolute
  // parts: normal (0.6, 0.8, 0) and half sizes (1, 2, 5) give 0.6 + 1.6 = 2.2.
  for (const Vector4& p : planes)
    if (glm::dot(Vector3(p), centre) + p.w < -glm::dot(glm::abs(Vector3(p)), halfSize)) return false;
  return true;
}

void PutEffectVertex(std::vector<EffectVertex>& out, const Vector3& p, float u, float v, const Vector4& c) {
  out.push_back(
      {{p.x, p.y, p.z}, {u, v}, {gl::ColorByte(c.x), gl::ColorByte(c.y), gl::ColorByte(c.z), gl::ColorByte(c.w)}});
}

// Triangles abc and acd share the diagonal a-c, so the corners must be given in order around the
// quad.
void PutQuadIndices(std::vector<uint32_t>& out, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  out.insert(out.end(), {a, b, c, a, c, d});
}

// A framebuffer of our own: a colour buffer and, when asked, a depth buffer.
struct RenderTarget {
  // Zero stands for a target that does not exist, and a zero `depth` for one without a depth
  // buffer; Ensure relies on both.
  GLuint fbo = 0;
  GLuint color = 0;
  GLuint depth = 0;
  int width = 0;
  int height = 0;
  int samples = 0;
};

// OpenGL ignores the name 0 when deleting, so an empty target may be passed, as DrawFrame does for
// targets it has no use for. The reset makes the next Ensure build anew.
void Destroy(RenderTarget& target) {
  glDeleteFramebuffers(1, &target.fbo);
  glDeleteRenderbuffers(1, &target.color);
  glDeleteRenderbuffers(1, &target.depth);
  target = RenderTarget();
}

// Keeps `target` at this size and sample count; it is made again only when
// one of them changes (a window resize, a new graphics level), never per frame.
void Ensure(RenderTarget& target, int width, int height, int samples, bool withDepth) {
  if (target.fbo != 0 && target.width == width && target.height == height && target.samples == samples &&
      (target.depth != 0) == withDepth)
    return;
  Destroy(target);
  target.width = width;
  target.height = height;
  // Keeps the count asked for, not the one the driver chose: the driver may give more, and
  // comparing with that would rebuild the target each time.
  target.samples = samples;
  glGenFramebuffers(1, &target.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glGenRenderbuffers(1, &target.color);
  glBindRenderbuffer(GL_RENDERBUFFER, target.color);
  // A count of 0 makes an ordinary buffer with one sample per pixel.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
  if (withDepth) {
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
  }
  // The target keeps its name even then, so the early return above skips this check, and the
  // message, until the size, samples or depth change.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("Render target of {} x {} ({} samples) is incomplete", width, height, samples);
}

}  // namespace

// The renderer's state and drawing code; the public methods forward to it. Fields that describe
// the frame are set at the start of DrawFrame or DrawScene and are read by the drawing methods
// called after that.
struct GlRenderer::Impl {
  Impl(GlRenderer& owner, RenderSurface& target) : renderer(owner), surface(target), gles(target.IsGles()) {}
  ~Impl();

  void Init();
  void DestroyTargets();
  void DrawFrame(bool presenting);
  void DrawScene(Camera& camera, float aspect);
  void StretchScene();
  void WriteCaptures();
  void CollectMeshes(const Matrix4& view);
  void DrawMeshes(const std::vector<DrawItem>& items, const std::vector<Batch>& runs, size_t firstInstance);
  void DrawVisibleChunks(const DrawItem& item);
  const Program& ProgramOf(ShaderKind kind);
  void UseProgram(ShaderKind kind);
  void SetMaterial(const Program& program, const Material& material);
  void BindInstances(const gl::GpuMesh& gpu, size_t firstInstance);
  void DrawBlobShadows();
  void DrawEffects(const Vector3& cameraPosition, const Vector3& cameraRight, const Vector3& cameraUp);
  void BuildLine(const LineRenderer& line, const Vector3& cameraPosition);
  void DrawUi(int width, int height);
  GlRenderer& renderer;
  RenderSurface& surface;
  bool gles;

  // Built at first use: a scene without textures or water never compiles
  // their programs. A program that failed is not tried again.
  std::array<Program, static_cast<size_t>(ShaderKind::Count)> programs{};
  std::array<bool, static_cast<size_t>(ShaderKind::Count)> programTried{};
  // Uniform values stay with their program, so the frame's camera and light are sent once per
  // program and frame; DrawFrame clears these marks.
  std::array<bool, static_cast<size_t>(ShaderKind::Count)> frameUniformsSet{};
  // The program bound last, to spare repeated binds; Count means none is known to be bound.
  ShaderKind currentKind = ShaderKind::Count;
  gl::MeshCache meshes;
  gl::TextureCache textures;
  gl::StreamBuffer instanceBuffer;
  gl::StreamBuffer blobBuffer;
  gl::StreamBuffer effectVertexBuffer;
  gl::StreamBuffer effectIndexBuffer;
  gl::StreamBuffer uiVertexBuffer;
  gl::StreamBuffer uiIndexBuffer;
  GLuint blobVao = 0;
  GLuint blobQuad = 0;
  GLuint effectVao = 0;
  GLuint uiVao = 0;

  std::string name;  // GL_RENDERER
  int maxSamples = 0;
  // A software rasterizer draws every pixel on the processor: there the
  // scene is drawn straight into the frame at the window's size, without
  // multisampling, unless full quality is asked for by name (see the header).
  bool softwareRasterizer = false;
  bool softwareFullQuality = false;
  int sceneSamples = 0;  // of the last frame's scene
  // The 3D scene, when it is not drawn straight into the frame (a render
  // scale, multisampling): scene size, multisampled as asked.
  RenderTarget scene;
  // A multisampled scene resolved to one sample, so it can be stretched.
  RenderTarget resolved;
  // The frame of a window that is not shown (its own pixels may be dropped):
  // window size, one sample.
  RenderTarget output;
  GLuint frameFbo = 0;  // this frame's picture: 0 (the window's) or output's
  int frameWidth = 0;   // window size
  int frameHeight = 0;
  int sceneWidth = 0;  // the 3D scene's size
  int sceneHeight = 0;
  bool sceneInFrame = false;  // the scene is drawn straight into the frame
  // Paths waiting for the end of the next frame drawn, when WriteCaptures saves the picture to
  // them and empties the list.
  std::vector<std::string> captures;

  // This frame's camera and light, as the shaders want them.
  Matrix4 viewProjection{1};
  std::array<Vector4, 6> frustum{};
  Vector3 cameraPosition{0, 0, 0};
  Vector3 toLight{0, 1, 0};
  Vector3 lightColor{1, 1, 1};
  Vector3 ambient{0.4f, 0.4f, 0.4f};

  // SubmitUi appends to it and DrawFrame empties it after drawing, so an interface has to be
  // submitted again for the next frame.
  UiDrawList ui;
  // Holds back repeats of the message while bad lists keep coming; a good list clears it.
  bool uiProblemReported = false;
  std::set<GLenum> reportedErrors;
  RenderStats stats;
  FramePacer pacer;
  long frame = 0;

  // Scratch reused every frame.
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;
  std::vector<Batch> opaqueBatches;
  std::vector<Batch> transparentBatches;
  // Opaque items first, then transparent ones, in sorted order; DrawScene passes the matching
  // start of each part to DrawMeshes.
  std::vector<InstanceData> instanceData;
  std::vector<BlobInstance> blobs;
  std::vector<EffectVertex> effectVertices;
  std::vector<uint32_t> effectIndices;
  std::vector<Vector3> linePoints;
};

GlRenderer::GlRenderer(RenderSurface& surface) : impl_(std::make_unique<Impl>(*this, surface)) { impl_->Init(); }

// Defined here because the owning pointer needs the complete Impl to delete it.
GlRenderer::~GlRenderer() = default;

// Deletes the objects held as bare OpenGL names. The caches and stream buffers are members and are
// destroyed after this body has run.
GlRenderer::Impl::~Impl() {
  DestroyTargets();
  // An id of 0 belongs to a program that was never asked for or could not be built.
  for (const Program& p : programs)
    if (p.id != 0) glDeleteProgram(p.id);
  glDeleteVertexArrays(1, &blobVao);
  glDeleteBuffers(1, &blobQuad);
  glDeleteVertexArrays(1, &effectVao);
  glDeleteVertexArrays(1, &uiVao);
}

void GlRenderer::Impl::Init() {
  const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  name = rendererName != nullptr ? rendererName : "unknown OpenGL renderer";
  Log::Info("Renderer: {} ({})", name, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Decided once, from the driver's name. DrawFrame reads it together with softwareFullQuality,
  // which may change between frames.
  softwareRasterizer = ClassifyRenderer(name) == RendererKind::Software;

  // Blob shadows: one quad, corners -1..1 in the ground plane, instanced.
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &blobVao);
  glBindVertexArray(blobVao);
  glGenBuffers(1, &blobQuad);
  glBindBuffer(GL_ARRAY_BUFFER, blobQuad);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  ++stats.bufferAllocations;
  // The vertex array remembers the buffer bound at this moment, so DrawBlobShadows only has to add
  // the per-instance attributes.
  gl::SetAttribute(gl::kPosition, 2, GL_FLOAT, 0, 0);

  glGenVertexArrays(1, &effectVao);
  glGenVertexArrays(1, &uiVao);
  // Unbound so that later buffer calls do not change the interface's vertex array by accident.
  glBindVertexArray(0);
}

void GlRenderer::Impl::DestroyTargets() {
  Destroy(scene);
  Destroy(resolved);
  Destroy(output);
}

// Marks the kind as tried before building it, so a failure costs one attempt. The result may have
// id 0, which callers check before they draw.
const Program& GlRenderer::Impl::ProgramOf(ShaderKind kind) {
  const auto index = static_cast<size_t>(kind);
  if (!programTried[index]) {
    programTried[index] = true;
    programs[index] = gl::BuildProgram(kind, gles);
  }
  return programs[index];
}

// Binds the program and, on its first use in a frame, sends the frame's camera, light and time.
// Those fields must be final before the first call: a later change would not reach a program
// already marked. Callers make sure beforehand that the program's id is not 0.
void GlRenderer::Impl::UseProgram(ShaderKind kind) {
  const Program& p = ProgramOf(kind);
  if (kind != currentKind) {
    glUseProgram(p.id);
    currentKind = kind;
  }
  bool& set = frameUniformsSet[static_cast<size_t>(kind)];
  if (set) return;
  set = true;
  // A negative location means the program has no such uniform, which lets one routine serve the
  // different shaders.
  if (p.viewProjection >= 0) glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  if (p.toLight >= 0) glUniform3fv(p.toLight, 1, &toLight[0]);
  if (p.lightColor >= 0) glUniform3fv(p.lightColor, 1, &lightColor[0]);
  if (p.ambient >= 0) glUniform3fv(p.ambient, 1, &ambient[0]);
  if (p.cameraPosition >= 0) glUniform3fv(p.cameraPosition, 1, &cameraPosition[0]);
  // Real time, so water keeps moving under a paused game.
  if (p.time >= 0) glUniform1f(p.time, static_cast<float>(std::fmod(Time::RealTime(), 3600.0)));
  // The sampler reads texture unit 0, the unit that SetMaterial and DrawUi bind their pictures to.
  if (p.texture >= 0) glUniform1i(p.texture, 0);
}

// Uniform calls act on the bound program, so UseProgram must come first with the same kind.
void GlRenderer::Impl::SetMaterial(const Program& p, const Material& m) {
  if (p.color >= 0) glUniform4fv(p.color, 1, &m.color[0]);
  if (p.lit >= 0) glUniform1f(p.lit, m.shading == Shading::Unlit ? 0.0f : 1.0f);
  if (p.color2 >= 0) glUniform4fv(p.color2, 1, &m.waterColor2[0]);
  if (p.uvTransform >= 0)
    glUniform4f(p.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
  if (p.wave >= 0) {
    // A wave length of zero would divide by zero in the next step.
    const float length = std::max(m.waveLength, 0.01f);
    // Radians per unit of length. A length of 2 gives k = 3.14, and a speed of 1.5 then makes the
    // phase advance by 4.71 radians a second.
    const float k = 2 * Math::kPi / length;
    glUniform4f(p.wave, m.waveHeight, k, m.waveSpeed * k, 0);
  }
  if (m.texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.Get(m.texture, frame, stats));
  }
  // Set both ways for each material, because the draw before may have left culling on or off.
  if (m.doubleSided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
}

// Points the mesh's instance attributes at one batch. The draw call used here takes no first
// instance, so the start goes into the byte offsets: an InstanceData is 25 floats or 100 bytes, so
// instance 3 starts at byte 300 and its normal matrix at 364.
void GlRenderer::Impl::BindInstances(const gl::GpuMesh& gpu, size_t firstInstance) {
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Id());
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  const size_t base = firstInstance * sizeof(InstanceData);
  for (GLuint column = 0; column < 4; ++column)
    gl::SetAttribute(gl::kInstance + column, 4, GL_FLOAT, stride,
                     base + offsetof(InstanceData, model) + column * 4 * sizeof(float), 1);
  for (GLuint column = 0; column < 3; ++column)
    gl::SetAttribute(gl::kInstance + 4 + column, 3, GL_FLOAT, stride,
                     base + offsetof(InstanceData, normal) + column * 3 * sizeof(float), 1);
}

// Fills the sorted item lists, their batches and the instance buffer. It tests against `frustum`,
// so DrawScene must set that first, and the batches are only valid for the order the lists are
// sorted into here.
void GlRenderer::Impl::CollectMeshes(const Matrix4& view) {
  // Static, since items keep its address after this function returns; meshes without a material
  // share that address and can be batched together.
  static const Material kDefaultMaterial;
  opaque.clear();
  transparent.clear();
  for (MeshRenderer* item : renderer.MeshRenderers()) {
    if (!item->mesh || item->mesh->indices.empty()) continue;
    const Matrix4 model = item->GetTransform().LocalToWorld();
    const Bounds& bounds = item->mesh->GetBounds();
    const Vector3 centre = Vector3(model * Vector4(bounds.Center(), 1));
    // The longest of the three scaled axes, so the sphere still encloses the mesh under uneven
    // scaling: a box of size (2, 2, 2) scaled by (1, 3, 1) gets the radius 1.73 * 3 = 5.2.
    const float scale =
        std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
    const float radius = glm::length(bounds.Size()) * 0.5f * scale;
    if (!SphereVisible(frustum, centre, radius)) {
      ++stats.culled;
      continue;
    }
    // Asked for only after the visibility test, so a mesh that has not come into view yet does not
    // enter the cache.
    const gl::GpuMesh* gpu = meshes.Get(item->mesh, stats);
    if (gpu == nullptr) continue;
    const Material& material = item->material ? *item->material : kDefaultMaterial;
    // Camera space looks along +z, so z is the distance ahead of the camera.
    const float depth = (view * Vector4(centre, 1)).z;
    // The determinant catches an odd number of mirrored axes. Two cancel out: a scale of (-1, -1,
    // 1) is a plain turn and keeps the winding.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    (material.transparent ? transparent : opaque)
        .push_back({KindOf(material), &material, gpu, depth, radius, mirrored, model});
  }
  // Opaque: grouped by shader, material and mesh so each group is one
  // instanced draw. Transparent: farthest first.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    // Nearest first within a group: its instances are drawn in this order,
    // and each one in front spares the pixels behind it their shading.
    return std::tie(a.kind, a.material, a.gpu, a.mirrored, a.depth) <
           std::tie(b.kind, b.material, b.gpu, b.mirrored, b.depth);
  });
  // Stable, so items at equal depth keep the order of the renderer's list instead of swapping from
  // one sort to the next.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

  opaqueBatches.clear();
  for (size_t i = 0; i < opaque.size();) {
    Batch batch{i, 1, opaque[i].radius, opaque[i].mirrored};
    // The shader kind need not be compared, as it follows from the material. Three items alike and
    // then one with another material give the batches {0, 3} and {3, 1}.
    while (i + batch.count < opaque.size() && opaque[i + batch.count].material == opaque[i].material &&
           opaque[i + batch.count].gpu == opaque[i].gpu && opaque[i + batch.count].mirrored == opaque[i].mirrored) {
      batch.radius = std::max(batch.radius, opaque[i + batch.count].radius);
      ++batch.count;
    }
    opaqueBatches.push_back(batch);
    i += batch.count;
  }
  // Small things first: props stand in front of the platforms and water they
  // stand on, so the big surfaces drawn last lose most of their hidden pixels
  // to the depth test before any shading.
  std::stable_sort(opaqueBatches.begin(), opaqueBatches.end(),
                   [](const Batch& a, const Batch& b) { return a.radius < b.radius; });
  // One batch per item, even for equal neighbours, so that the farthest-first order carries over
  // unchanged.
  transparentBatches.clear();
  for (size_t i = 0; i < transparent.size(); ++i)
    transparentBatches.push_back({i, 1, transparent[i].radius, transparent[i].mirrored});

  // Written in the order of the sorted lists. Reordering the opaque batches above does no harm,
  // because a batch refers to its items by index.
  instanceData.clear();
  for (const std::vector<DrawItem>* list : {&opaque, &transparent}) {
    for (const DrawItem& item : *list) {
      InstanceData data;
      const float* m = &item.model[0][0];
      std::copy(m, m + 16, data.model);
      // The inverse transpose keeps normals square to their surface under uneven scaling. For a
      // scale of (1, 2, 1) it multiplies y by 0.5, where the model matrix itself would tilt slopes
      // the wrong way.
      const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
      const float* n = &normal[0][0];
      std::copy(n, n + 9, data.normal);
      instanceData.push_back(data);
    }
  }
  instanceBuffer.Write(GL_ARRAY_BUFFER, instanceData.data(), instanceData.size() * sizeof(InstanceData), stats);
}

// Draws batches of one sorted list. `firstInstance` is where that list's instances begin in the
// shared buffer, so it must match the order CollectMeshes wrote them in.
void GlRenderer::Impl::DrawMeshes(const std::vector<DrawItem>& items, const std::vector<Batch>& runs,
                                  size_t firstInstance) {
  for (const Batch& run : runs) {
    const DrawItem& item = items[run.first];
    const Program& program = ProgramOf(item.kind);
    if (program.id == 0) continue;
    UseProgram(item.kind);
    SetMaterial(program, *item.material);
    // Mirroring reverses the winding on screen; without the switch, culling would remove the front
    // faces and show the back ones.
    glFrontFace(run.mirrored ? GL_CCW : GL_CW);
    BindInstances(*item.gpu, firstInstance + run.first);
    // Chunks are culled only for a single instance: one instanced call draws the same index range
    // for its whole batch, while each instance would see different chunks.
    if (run.count == 1 && !item.gpu->chunks.empty()) {
      DrawVisibleChunks(item);
      continue;
    }
    glDrawElementsInstanced(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(run.count));
    ++stats.drawCalls;
    stats.instances += static_cast<int>(run.count);
    // Widened before multiplying, so many instances of a large mesh do not overflow an int.
    stats.triangles += static_cast<int64_t>(item.gpu->indexCount / 3) * static_cast<int64_t>(run.count);
  }
}

// One instance of a large mesh: only its chunks in view, neighbours in one call.
void GlRenderer::Impl::DrawVisibleChunks(const DrawItem& item) {
  const Matrix4& model = item.model;
  // The world box around a mesh-space box: its half sizes through the
  // absolute rotation and scale.
  const glm::mat3 spread(glm::abs(Vector3(model[0])), glm::abs(Vector3(model[1])), glm::abs(Vector3(model[2])));
  // Waves lift and lower water about its mesh.
  const float lift = item.material->shading == Shading::Water ? std::abs(item.material->waveHeight) : 0.0f;
  // The run of indices waiting to be drawn. Joining neighbours relies on the chunks following one
  // another in the index buffer. With chunks of 300 indices, of which the third of four is hidden,
  // the calls draw 600 indices from 0 and 300 from 900.
  GLsizei first = 0;
  GLsizei count = 0;
  const auto flush = [&] {
    // Several hidden chunks in a row call this with nothing waiting.
    if (count == 0) return;
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(first) * sizeof(uint32_t)), 1);
    ++stats.drawCalls;
    stats.triangles += count / 3;
    count = 0;
  };
  for (const gl::GpuMeshChunk& chunk : item.gpu->chunks) {
    const Vector3 centre = Vector3(model * Vector4(chunk.centre, 1));
    if (!BoxVisible(frustum, centre, spread * chunk.halfSize + Vector3(0, lift, 0))) {
      flush();
      continue;
    }
    if (count == 0) first = chunk.firstIndex;
    count += chunk.indexCount;
  }
  // A run that reaches the last chunk has no hidden chunk after it to end it.
  flush();
  ++stats.instances;
}

// Draws the discs in a single instanced call, without culling them. Blending on and depth writes
// off are expected to be set already, as DrawScene does, so overlapping discs darken one another.
void GlRenderer::Impl::DrawBlobShadows() {
  blobs.clear();
  for (BlobShadow* blob : renderer.BlobShadows()) {
    const Vector3 p = blob->GetTransform().Position();
    blobs.push_back({{p.x, p.y + blob->lift, p.z, blob->radius}, Math::Clamp01(blob->opacity)});
  }
  if (blobs.empty() || ProgramOf(ShaderKind::Blob).id == 0) return;
  glBindVertexArray(blobVao);
  blobBuffer.Write(GL_ARRAY_BUFFER, blobs.data(), blobs.size() * sizeof(BlobInstance), stats);
  const auto stride = static_cast<GLsizei>(sizeof(BlobInstance));
  gl::SetAttribute(gl::kInstance, 4, GL_FLOAT, stride, offsetof(BlobInstance, centreRadius), 1);
  gl::SetAttribute(gl::kInstance + 1, 1, GL_FLOAT, stride, offsetof(BlobInstance, opacity), 1);
  UseProgram(ShaderKind::Blob);
  // Pulled towards the camera so the disc wins against the floor it lies on.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2, -2);
  // The discs are flat, so they are drawn whichever way they wind. SetMaterial sets culling again
  // before the next mesh.
  glDisable(GL_CULL_FACE);
  // The four corners run around the square, so a fan makes two triangles of them.
  glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(blobs.size()));
  // Left on, this would also pull the transparent meshes drawn next towards the camera.
  glDisable(GL_POLYGON_OFFSET_FILL);
  ++stats.drawCalls;
}

// Appends one line to the shared effect lists as a ribbon turned to the eye: two vertices per
// point and one quad per segment. Fewer than two points add nothing.
void GlRenderer::Impl::BuildLine(const LineRenderer& line, const Vector3& eye) {
  linePoints.clear();
  const Transform& transform = line.GetTransform();
  for (const Vector3& p : line.positions) linePoints.push_back(line.useWorldSpace ? p : transform.TransformPoint(p));
  // A loop is closed by repeating its first point. With two points that would only lay a second
  // segment over the first.
  if (line.loop && linePoints.size() > 2) linePoints.push_back(linePoints.front());
  const size_t count = linePoints.size();
  if (count < 2) return;
  const float half = line.width * 0.5f;
  // Earlier lines may already have added vertices, so this line's indices count from here.
  const uint32_t first = static_cast<uint32_t>(effectVertices.size());
  for (size_t i = 0; i < count; ++i) {
    // Each point's ribbon edge is across the mean direction of its two
    // segments and square to the view, so joints neither gap nor overlap.
    const bool closed = line.loop && count > 3;
    // In a closed loop the last point is a copy of the first, so the neighbour across the seam is
    // one further in. For A, B, C, A both ends take C as previous and B as next, get the same edge
    // and meet without a notch.
    const Vector3& previous = i > 0 ? linePoints[i - 1] : (closed ? linePoints[count - 2] : linePoints[i]);
    const Vector3& next = i + 1 < count ? linePoints[i + 1] : (closed ? linePoints[1] : linePoints[i]);
    Vector3 side = glm::cross(next - previous, eye - linePoints[i]);
    const float length = glm::length(side);
    // The cross product vanishes when the line runs straight at the eye or its points coincide.
    // The ribbon then narrows to nothing there instead of dividing by zero.
    side = length > 1e-9f ? side * (half / length) : Vector3(0);
    // Runs from 0 to 1 by point number, not by length: five points get 0, 0.25, 0.5, 0.75 and 1,
    // however far apart they are.
    const float v = static_cast<float>(i) / static_cast<float>(count - 1);
    PutEffectVertex(effectVertices, linePoints[i] - side, 0, v, line.color);
    PutEffectVertex(effectVertices, linePoints[i] + side, 1, v, line.color);
  }
  for (uint32_t i = 0; i + 1 < count; ++i) {
    // Two vertices per point: with `first` at 0, segment 1 uses vertices 2 to 5, and the order 2,
    // 3, 5, 4 runs around its quad.
    const uint32_t a = first + i * 2;
    PutQuadIndices(effectIndices, a, a + 1, a + 3, a + 2);
  }
}

// Builds ribbons and particles into one pair of buffers and draws them in at most two calls.
// Particles are squares spanned by the camera's right and up vectors, so they face the picture.
// They are not sorted by depth.
void GlRenderer::Impl::DrawEffects(const Vector3& eye, const Vector3& right, const Vector3& up) {
  effectVertices.clear();
  effectIndices.clear();
  for (LineRenderer* line : renderer.LineRenderers()) BuildLine(*line, eye);
  // The ribbons' indices come first; this count marks where the particles begin and splits the
  // buffer into the two draws.
  const size_t lineIndexCount = effectIndices.size();
  for (ParticleSystem* system : renderer.ParticleSystems()) {
    for (const Particle& p : system->Particles()) {
      const float half = system->SizeOf(p) * 0.5f;
      const Vector4 color = system->ColorOf(p);
      const Vector3 r = right * half;
      const Vector3 u = up * half;
      const uint32_t a = static_cast<uint32_t>(effectVertices.size());
      PutEffectVertex(effectVertices, p.position - r - u, 0, 1, color);
      PutEffectVertex(effectVertices, p.position + r - u, 1, 1, color);
      PutEffectVertex(effectVertices, p.position + r + u, 1, 0, color);
      PutEffectVertex(effectVertices, p.position - r + u, 0, 0, color);
      PutQuadIndices(effectIndices, a, a + 1, a + 2, a + 3);
    }
  }
  const Program& program = ProgramOf(ShaderKind::Effect);
  if (effectIndices.empty() || program.id == 0) return;

  // Bound before the indices are written, because the index buffer binding is part of the vertex
  // array.
  glBindVertexArray(effectVao);
  effectVertexBuffer.Write(GL_ARRAY_BUFFER, effectVertices.data(), effectVertices.size() * sizeof(EffectVertex), stats);
  effectIndexBuffer.Write(GL_ELEMENT_ARRAY_BUFFER, effectIndices.data(), effectIndices.size() * sizeof(uint32_t),
                          stats);
  const auto stride = static_cast<GLsizei>(sizeof(EffectVertex));
  glBindBuffer(GL_ARRAY_BUFFER, effectVertexBuffer.Id());
  gl::SetAttribute(gl::kPosition, 3, GL_FLOAT, stride, offsetof(EffectVertex, position));
  gl::SetAttribute(gl::kUv, 2, GL_FLOAT, stride, offsetof(EffectVertex, uv));
  gl::SetAttribute(gl::kColor, 4, GL_UNSIGNED_BYTE, stride, offsetof(EffectVertex, color));
  UseProgram(ShaderKind::Effect);
  glDisable(GL_CULL_FACE);
  // The two draws share program and buffers and differ only in `round` and in their index range.
  if (lineIndexCount > 0) {
    glUniform1f(program.round, 0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(lineIndexCount), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
  }
  if (effectIndices.size() > lineIndexCount) {
    // The offset below is in bytes: after 12 line indices the particles start at byte 48.
    glUniform1f(program.round, 1);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(effectIndices.size() - lineIndexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(lineIndexCount * sizeof(uint32_t)));
    ++stats.drawCalls;
  }
}

// Draws the queued interface lists in the order they were submitted. The sizes are the window's,
// not the scene's, so the interface stays sharp when the scene is drawn at another scale.
void GlRenderer::Impl::DrawUi(int width, int height) {
  const Program& program = ProgramOf(ShaderKind::Ui);
  if (ui.batches.empty() || program.id == 0) return;
  glBindVertexArray(uiVao);
  uiVertexBuffer.Write(GL_ARRAY_BUFFER, ui.vertices.data(), ui.vertices.size() * sizeof(UiVertex), stats);
  uiIndexBuffer.Write(GL_ELEMENT_ARRAY_BUFFER, ui.indices.data(), ui.indices.size() * sizeof(uint32_t), stats);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer.Id());
  gl::SetAttribute(gl::kPosition, 2, GL_FLOAT, stride, offsetof(UiVertex, position));
  gl::SetAttribute(gl::kUv, 2, GL_FLOAT, stride, offsetof(UiVertex, uv));
  gl::SetAttribute(gl::kColor, 4, GL_FLOAT, stride, offsetof(UiVertex, color));
  UseProgram(ShaderKind::Ui);
  glUniform2f(program.screenSize, static_cast<float>(width), static_cast<float>(height));
  // Later batches cover earlier ones by order alone; the scene's depth must not hide them.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  for (const UiBatch& batch : ui.batches) {
    if (batch.indexCount == 0) continue;
    // A batch without a picture samples a white one, so the same program serves plain and textured
    // batches.
    glBindTexture(GL_TEXTURE_2D,
                  batch.texture != nullptr ? textures.Get(batch.texture, frame, stats) : textures.White());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(batch.firstIndex) * sizeof(uint32_t)));
    ++stats.drawCalls;
  }
}

// Draws a whole frame. It goes to the window only when `presenting` is true and the window is
// visible, otherwise to `output`. The order is fixed: targets, scene, stretch, interface,
// captures, error check.
void GlRenderer::Impl::DrawFrame(bool presenting) {
  ++frame;
  // Only the counts of a single frame start over; bufferAllocations and glErrors keep adding up.
  stats.drawCalls = stats.instances = stats.culled = 0;
  stats.triangles = 0;
  // The camera and light may have moved, so the programs need their uniforms again.
  frameUniformsSet.fill(false);
  currentKind = ShaderKind::Count;

  // A size of zero would make empty targets and divide by zero in the aspect ratio.
  frameWidth = std::max(surface.DrawableWidth(), 1);
  frameHeight = std::max(surface.DrawableHeight(), 1);
  const bool cutQuality = softwareRasterizer && !softwareFullQuality;
  const float scale = cutQuality ? 1.0f : renderer.RenderScale();
  // Rounded to the nearest pixel and at least 1: a width of 1080 at a scale of 0.75 gives 810.
  sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(frameWidth) * scale)));
  sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(frameHeight) * scale)));
  int samples = std::min(renderer.AntiAliasing(), maxSamples);
  // One sample is the same as no multisampling; as 0 it lets the scene go straight into the frame
  // when the sizes match.
  if (samples == 1 || cutQuality) samples = 0;
  sceneSamples = samples;
  const bool toWindow = presenting && surface.IsVisible();
  // Straight into the frame when nothing needs the scene target: under a
  // software rasterizer a blit costs as much as drawing the scene.
  sceneInFrame = sceneWidth == frameWidth && sceneHeight == frameHeight && samples == 0;
  if (toWindow) {
    Destroy(output);
  } else {
    // Has a depth buffer because the scene may be drawn straight into it.
    Ensure(output, frameWidth, frameHeight, 0, true);
  }
  if (sceneInFrame) {
    Destroy(scene);
  } else {
    Ensure(scene, sceneWidth, sceneHeight, samples, true);
  }
  if (!sceneInFrame && samples > 0) {
    Ensure(resolved, sceneWidth, sceneHeight, 0, false);
  } else {
    Destroy(resolved);
  }
  // Read after Ensure, which may have replaced the framebuffer.
  frameFbo = toWindow ? 0 : output.fbo;

  glBindFramebuffer(GL_FRAMEBUFFER, sceneInFrame ? frameFbo : scene.fbo);
  glViewport(0, 0, sceneWidth, sceneHeight);
  // Clearing obeys the scissor test and the depth mask, so both are reset before glClear below;
  // otherwise parts of the last picture or its depth could remain.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Triangles are wound so that cross(b - a, c - a) points out of the front.
  // The world is left-handed and drawn without a mirror, which makes front
  // faces clockwise on the screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);

  Camera* camera = renderer.ActiveCamera();
  const Vector4 clear = camera != nullptr ? camera->clearColor : Vector4(0, 0, 0, 1);
  glClearColor(clear.x, clear.y, clear.z, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Uses the frame's proportions, not the scene's: rounding the scaled size may shift the ratio
  // slightly, and the stretch to the frame undoes that.
  if (camera != nullptr) DrawScene(*camera, static_cast<float>(frameWidth) / static_cast<float>(frameHeight));
  if (!sceneInFrame) StretchScene();

  // StretchScene binds different targets for reading and drawing, so the frame is bound again, at
  // full window size, for the interface.
  glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
  glViewport(0, 0, frameWidth, frameHeight);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque picture stays opaque: half-transparent over 1
  // gives 0.5 + 1 * 0.5 = 1, while the colour factors would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  DrawUi(frameWidth, frameHeight);
  glBindVertexArray(0);
  // Emptied even when nothing could be drawn, or the lists would pile up from frame to frame.
  ui.Clear();

  // After the interface, so captures include it, and before PresentFrame, since a swap may leave
  // the window's back buffer undefined.
  WriteCaptures();
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    // Reported once per kind; a driver that rejects one call usually rejects it every frame.
    if (reportedErrors.insert(error).second) Log::Error("OpenGL error 0x{:04x} while drawing frame {}", error, frame);
    ++stats.glErrors;
    // OpenGL may hold several error flags; the rest are cleared so they are not blamed on the next
    // frame.
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  if (frame % kSweepInterval == 0) {
    meshes.Sweep();
    textures.Sweep(frame);
  }
}

// Draws the 3D part into the bound target: first the camera and light values, then opaque meshes,
// then what blends over them. The values must be set before the first draw, because UseProgram
// sends them only once a frame.
void GlRenderer::Impl::DrawScene(Camera& camera, float aspect) {
  const Transform& eye = camera.GetTransform();
  const Matrix4 view = camera.ViewMatrix();
  viewProjection = camera.ProjectionMatrix(aspect) * view;
  cameraPosition = eye.Position();
  if (const DirectionalLight* light = renderer.ActiveLight()) {
    // Shaders take the direction towards the light, the reverse of the way it shines.
    toLight = -glm::normalize(light->GetTransform().Forward());
    lightColor = light->color * light->intensity;
    ambient = light->ambientColor;
  } else {
    // Never enabled, so it does not join the scene; it only lends the component's default colours.
    const DirectionalLight defaults;
    toLight = -kDefaultLightTravel;
    lightColor = defaults.color * defaults.intensity;
    ambient = defaults.ambientColor;
  }

  // CollectMeshes and DrawVisibleChunks both cull against these planes, so they must belong to
  // this frame's matrix.
  frustum = FrustumPlanes(viewProjection);
  CollectMeshes(view);
  glEnable(GL_CULL_FACE);
  DrawMeshes(opaque, opaqueBatches, 0);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended things are still hidden by opaque ones in front, but do not write depth, so they
  // cannot cut holes into each other.
  glDepthMask(GL_FALSE);
  DrawBlobShadows();
  // The transparent instances follow the opaque ones in the buffer, so they begin at
  // opaque.size().
  DrawMeshes(transparent, transparentBatches, opaque.size());
  DrawEffects(cameraPosition, eye.Right(), eye.Up());
  glDepthMask(GL_TRUE);
}

// The scene target over the whole frame: a multisampled one is resolved at
// its own size first (a resolve cannot change the size), then stretched
// with linear filtering when its size differs from the frame's.
void GlRenderer::Impl::StretchScene() {
  GLuint source = scene.fbo;
  if (scene.samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.fbo);
    glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, sceneWidth, sceneHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolved.fbo;
  }
  const bool scaled = sceneWidth != frameWidth || sceneHeight != frameHeight;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFbo);
  // Only colour is carried over, as the interface needs no depth. At equal sizes nearest filtering
  // is an exact copy.
  glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, frameWidth, frameHeight, GL_COLOR_BUFFER_BIT,
                    scaled ? GL_LINEAR : GL_NEAREST);
}

void GlRenderer::Impl::WriteCaptures() {
  if (captures.empty()) return;
  // Four bytes a pixel: a window of 540 x 960 takes 2,073,600 bytes.
  std::vector<uint8_t> pixels(static_cast<size_t>(frameWidth) * static_cast<size_t>(frameHeight) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Rows arrive bottom first, and WritePng is handed them in that order.
  glReadPixels(0, 0, frameWidth, frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  for (const std::string& path : captures) WritePng(path, frameWidth, frameHeight, pixels);
  captures.clear();
}

// Draws into the offscreen output even when the window is visible.
void GlRenderer::Render() { impl_->DrawFrame(false); }

void GlRenderer::DrawFrame() { impl_->DrawFrame(true); }

void GlRenderer::PresentFrame() {
  if (impl_->surface.IsVisible()) impl_->surface.Present();
}

void GlRenderer::PaceFrame() {
  Impl& r = *impl_;
  // With vertical sync the buffer swap already waits, and sleeping as well would slow the loop
  // twice.
  if (r.surface.VSyncActive()) return;
  using Clock = std::chrono::steady_clock;
  const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
  const double wait = r.pacer.WaitAfterFrame(now, TargetFrameRate());
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

// Checks a list and appends a copy of it to the queued interface, with its indices shifted to the
// place where its vertices land.
void GlRenderer::SubmitUi(const UiDrawList& list) {
  Impl& r = *impl_;
  // A list that points outside itself is dropped whole rather than drawn wrong.
  const auto worst = std::max_element(list.indices.begin(), list.indices.end());
  // If the largest index is in range, so are the others. A list without indices has no largest one
  // and passes.
  const bool indicesOk = worst == list.indices.end() || *worst < list.vertices.size();
  const bool batchesOk = std::all_of(list.batches.begin(), list.batches.end(), [&](const UiBatch& b) {
    // Widened before adding, so a huge first index cannot wrap round and seem to fit.
    return static_cast<size_t>(b.firstIndex) + b.indexCount <= list.indices.size();
  });
  if (!indicesOk || !batchesOk) {
    if (!r.uiProblemReported)
      Log::Error("Interface draw list dropped: {}",
                 !indicesOk
                     ? fmt::format("an index refers to vertex {}, expected below {}", *worst, list.vertices.size())
                     : std::string("a batch runs past the index list"));
    r.uiProblemReported = true;
    return;
  }
  r.uiProblemReported = false;
  // Lists submitted in one frame are drawn one after the other.
  const auto vertexBase = static_cast<uint32_t>(r.ui.vertices.size());
  const auto indexBase = static_cast<uint32_t>(r.ui.indices.size());
  r.ui.vertices.insert(r.ui.vertices.end(), list.vertices.begin(), list.vertices.end());
  // After 40 vertices already queued, the indices 0, 1, 2 become 40, 41, 42.
  for (uint32_t index : list.indices) r.ui.indices.push_back(index + vertexBase);
  for (UiBatch batch : list.batches) {
    batch.firstIndex += indexBase;
    r.ui.batches.push_back(batch);
  }
}

// Only queues the path; the picture is written at the end of the next frame drawn, so the result
// says nothing about the file.
bool GlRenderer::CaptureScreenshot(const std::string& path) {
  impl_->captures.push_back(path);
  return true;
}

void GlRenderer::ForgetTexture(const CpuTexture* texture) { impl_->textures.Forget(texture); }

// Blocks until the graphics driver has completed the commands given so far.
void GlRenderer::Finish() { glFinish(); }

// Refers to the live counters, which the next frame overwrites; copy them to compare frames.
const RenderStats& GlRenderer::Stats() const { return impl_->stats; }

int GlRenderer::SceneWidth() const { return impl_->sceneWidth; }

int GlRenderer::SceneHeight() const { return impl_->sceneHeight; }

// The count used for the last frame, after the limits in DrawFrame; 0 means no multisampling.
int GlRenderer::SceneSamples() const { return impl_->sceneSamples; }

// Takes effect at the next frame, when DrawFrame works out the scene's size and samples again.
void GlRenderer::SetFullQualityOnSoftware(bool full) { impl_->softwareFullQuality = full; }

std::string GlRenderer::Name() const { return impl_->name; }

}  // namespace hb
