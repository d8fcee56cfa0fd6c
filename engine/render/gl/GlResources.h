#pragma once

#include "engine/render/CpuTexture.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderStats.h"

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace hb::gl {

// A 0..1 colour channel as a normalized byte.
inline uint8_t ColorByte(float value) {
  return static_cast<uint8_t>((value < 0 ? 0 : value > 1 ? 1 : value) * 255.0f + 0.5f);
}

// Points vertex attribute `slot` at `size` values of `type` (bytes are read
// as 0..1) at `offset` within each `stride` of the bound GL_ARRAY_BUFFER;
// a divisor of 1 steps it once per instance.
void SetAttribute(GLuint slot, GLint size, GLenum type, GLsizei stride, size_t offset, GLuint divisor = 0);

// A buffer rewritten every frame. It keeps its storage and only grows (by
// half again) when the data no longer fits, so steady frames allocate nothing.
class StreamBuffer {
 public:
  StreamBuffer() = default;
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;
  ~StreamBuffer();

  // Binds it to `target` (creating it on first use) and writes `bytes` bytes.
  // An element buffer is written into the vertex array bound at the time.
  void Write(GLenum target, const void* data, size_t bytes, RenderStats& stats);
  GLuint Id() const { return id_; }

 private:
  GLuint id_ = 0;
  size_t capacity_ = 0;
};

// Vertex layout of meshes on the GPU.
struct GpuVertex {
  float position[3];
  float normal[3];
  uint8_t color[4];
  float uv[2];
};

// A run of a large mesh's index list with the box around its vertices (mesh
// space), so the part of it outside the view can be left undrawn. A box, not
// a sphere: the chunks of a long surface are long thin strips.
struct GpuMeshChunk {
  Vector3 centre{0, 0, 0};
  Vector3 halfSize{0, 0, 0};  // metres, mesh space
  GLsizei firstIndex = 0;
  GLsizei indexCount = 0;
};

// Triangles a chunk of a large mesh holds: a mesh of more than two chunks'
// worth is cut into chunks (a stage's water is tens of thousands of
// triangles, most of them off screen, and llvmpipe runs every vertex shader
// on the calling thread).
constexpr size_t kChunkTriangles = 1024;

// The GPU copy of one mesh: its vertex array with vertex and index buffers.
struct GpuMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  size_t vertexCapacity = 0;  // vertices the vertex buffer holds
  size_t indexCapacity = 0;   // indices the index buffer holds
  GLsizei indexCount = 0;
  uint32_t version = 0;              // mesh version uploaded (0: none)
  bool usable = false;               // false: empty or invalid, nothing to draw
  std::vector<GpuMeshChunk> chunks;  // empty unless the mesh is large
  std::weak_ptr<const Mesh> owner;
};

// GPU copies of meshes, keyed by the mesh. A copy is refreshed when its mesh's
// version moves and dropped (Sweep) once the mesh is destroyed.
class MeshCache {
 public:
  MeshCache() = default;
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;
  ~MeshCache();

  // The up-to-date GPU copy, or nullptr when the mesh has nothing valid to draw.
  const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh, RenderStats& stats);
  void Sweep();

 private:
  void Upload(const Mesh& mesh, GpuMesh& gpu, RenderStats& stats);
  static void CutIntoChunks(const Mesh& mesh, GpuMesh& gpu);

  std::unordered_map<const Mesh*, GpuMesh> entries_;
  std::vector<GpuVertex> scratch_;
};

// GPU copies of CpuTextures, keyed by the picture, refreshed when its version
// moves. Pictures held by shared_ptr (materials) are dropped once destroyed;
// others (interface batches) when forgotten or unused for a while.
class TextureCache {
 public:
  TextureCache() = default;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  GLuint Get(const std::shared_ptr<CpuTexture>& texture, long frame, RenderStats& stats);
  GLuint Get(const CpuTexture* texture, long frame, RenderStats& stats);
  // A 1 x 1 white picture for plain colours.
  GLuint White();
  void Forget(const CpuTexture* texture);
  void Sweep(long frame);

 private:
  struct Entry {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    uint32_t version = 0;
    bool tracked = false;   // owner is a live weak reference
    bool reported = false;  // a bad picture was logged once
    long lastUsed = 0;
    std::weak_ptr<const CpuTexture> owner;
  };
  GLuint Refresh(const CpuTexture& texture, Entry& entry, bool mipmaps, RenderStats& stats);

  std::unordered_map<const CpuTexture*, Entry> entries_;
  GLuint white_ = 0;
};

}  // namespace hb::gl
