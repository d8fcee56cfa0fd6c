/*
 * Holds the GPU copies of meshes and textures, plus buffers for data rewritten from the start at
 * each Write. The caches key entries by object address and upload again when the object's version
 * differs from the one stored; a weak pointer to the owner tells a new object from a destroyed one
 * at the same address. Get is the way in and hands the work to Upload or Refresh, while Sweep has
 * to be called from outside to release what is no longer used. Everything here, destructors
 * included, needs the OpenGL context current and may change the bound vertex array, buffers or
 * texture.
 */
#include "engine/render/gl/GlResources.h"

#include "engine/core/Log.h"
#include "engine/render/gl/GlShaders.h"

#include <algorithm>
#include <cstddef>

namespace hb::gl {
namespace {

// Interface pictures nobody has drawn for this many frames lose their GPU copy
// (a safety net for owners that do not call ForgetTexture).
constexpr long kUnusedTextureFrames = 600;

// Compares control blocks rather than addresses, which also works once an owner has expired. The
// weak pointer keeps the old control block alive, so a new object cannot be mistaken for it.
bool SameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

void SetAttribute(GLuint slot, GLint size, GLenum type, GLsizei stride, size_t offset, GLuint divisor) {
  glEnableVertexAttribArray(slot);
  // Bytes are normalised, so 255 reaches the shader as 1.0, while floats pass unchanged. The
  // offset refers to the buffer bound to GL_ARRAY_BUFFER at this moment, so that must be bound
  // first.
  glVertexAttribPointer(slot, size, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, stride,
                        reinterpret_cast<void*>(offset));
  // Divisor 0 advances the attribute per vertex, 1 per instance.
  glVertexAttribDivisor(slot, divisor);
}

StreamBuffer::~StreamBuffer() {
  if (id_ != 0) glDeleteBuffers(1, &id_);
}

// Leaves the buffer bound to the target even for 0 bytes, so callers can go on to set attributes
// or draw.
void StreamBuffer::Write(GLenum target, const void* data, size_t bytes, RenderStats& stats) {
  if (id_ == 0) glGenBuffers(1, &id_);
  glBindBuffer(target, id_);
  if (bytes > capacity_) {
    // Grows by at least half to avoid reallocating at each small increase: from 1000 bytes, a
    // write of 1200 gives 1500 and one of 2000 gives 2000. The old contents are lost, which is
    // fine because each write starts at offset 0.
    capacity_ = std::max(bytes, capacity_ + capacity_ / 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
    ++stats.bufferAllocations;
  }
  if (bytes > 0) {
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    ++stats.bufferUpdates;
  }
}

MeshCache::~MeshCache() {
  for (auto& [mesh, gpu] : entries_) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
  }
}

// Null means there is nothing to draw: the mesh is invalid or has no indices. The pointer refers
// to the cache's own entry, so do not keep it past a Sweep.
const GpuMesh* MeshCache::Get(const std::shared_ptr<Mesh>& mesh, RenderStats& stats) {
  GpuMesh& gpu = entries_[mesh.get()];
  if (gpu.vao == 0) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    // The vertex array records the attribute layout and the index buffer, so it must be bound
    // before both. Later uploads resize storage under the same buffer names, so this setup is
    // needed once per entry.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    SetAttribute(kPosition, 3, GL_FLOAT, stride, offsetof(GpuVertex, position));
    SetAttribute(kNormal, 3, GL_FLOAT, stride, offsetof(GpuVertex, normal));
    SetAttribute(kColor, 4, GL_UNSIGNED_BYTE, stride, offsetof(GpuVertex, color));
    SetAttribute(kUv, 2, GL_FLOAT, stride, offsetof(GpuVertex, uv));
  }
  // A new mesh at the address of a destroyed one starts from scratch.
  if (!SameOwner(gpu.owner, mesh)) {
    // Without the reset, a new mesh whose version equals the old one's would be drawn with the old
    // shape. The buffers and their capacities are kept for reuse.
    gpu.owner = mesh;
    gpu.version = 0;
  }
  if (gpu.version != mesh->Version()) Upload(*mesh, gpu, stats);
  return gpu.usable ? &gpu : nullptr;
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu, RenderStats& stats) {
  // Stored before the checks, so a broken mesh is logged once per version instead of at each Get.
  gpu.version = mesh.Version();
  gpu.usable = false;
  if (const std::string problem = mesh.Validate(); !problem.empty()) {
    Log::Error("Mesh '{}' is not drawn: {}", mesh.name, problem);
    return;
  }
  // An empty mesh is no error; it just stays unusable.
  if (mesh.indices.empty()) return;

  const size_t count = mesh.positions.size();
  scratch_.resize(count);
  for (size_t i = 0; i < count; ++i) {
    GpuVertex& v = scratch_[i];
    const Vector3& p = mesh.positions[i];
    // Streams the mesh leaves out get defaults: normal up, white, uv (0, 0).
    const Vector3 n = mesh.normals.empty() ? kUp : mesh.normals[i];
    const Vector4 c = mesh.colors.empty() ? Vector4(1) : mesh.colors[i];
    const Vector2 uv = mesh.uvs.empty() ? Vector2(0) : mesh.uvs[i];
    v = {{p.x, p.y, p.z},
         {n.x, n.y, n.z},
         {ColorByte(c.x), ColorByte(c.y), ColorByte(c.z), ColorByte(c.w)},
         {uv.x, uv.y}};
  }

  // The index buffer binding belongs to the vertex array, and the index upload below relies on it,
  // so without this bind the indices would go to another mesh's buffer.
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  if (count > gpu.vertexCapacity) {
    // The first allocation is exact, as many meshes may not grow; later ones add at least half.
    // 100 vertices reserve 100, and growing to 120 then reserves 150.
    gpu.vertexCapacity = gpu.vertexCapacity == 0 ? count : std::max(count, gpu.vertexCapacity + gpu.vertexCapacity / 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.vertexCapacity * sizeof(GpuVertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    ++stats.bufferAllocations;
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(GpuVertex)), scratch_.data());
  ++stats.bufferUpdates;

  const size_t indexCount = mesh.indices.size();
  if (indexCount > gpu.indexCapacity) {
    gpu.indexCapacity =
        gpu.indexCapacity == 0 ? indexCount : std::max(indexCount, gpu.indexCapacity + gpu.indexCapacity / 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.indexCapacity * sizeof(uint32_t)), nullptr,
                 GL_DYNAMIC_DRAW);
    ++stats.bufferAllocations;
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)),
                  mesh.indices.data());
  ++stats.bufferUpdates;
  gpu.indexCount = static_cast<GLsizei>(indexCount);
  gpu.usable = true;
  CutIntoChunks(mesh, gpu);
}

// Splits a large mesh into runs of consecutive triangles with a bounding box each, so parts can be
// tested and drawn separately. Runs start at multiples of three indices, so no triangle is cut.
void MeshCache::CutIntoChunks(const Mesh& mesh, GpuMesh& gpu) {
  gpu.chunks.clear();
  const size_t chunkIndices = kChunkTriangles * 3;
  // Up to two chunks' worth stays whole, and the empty list says so. Two and a half chunks' worth
  // gives three runs, the last one half full.
  if (mesh.indices.size() <= chunkIndices * 2) return;
  for (size_t first = 0; first < mesh.indices.size(); first += chunkIndices) {
    const size_t end = std::min(first + chunkIndices, mesh.indices.size());
    // Starts from a real vertex, since a box starting at zero would stretch to the origin.
    Bounds box{mesh.positions[mesh.indices[first]], mesh.positions[mesh.indices[first]]};
    for (size_t i = first; i < end; ++i) {
      box.min = glm::min(box.min, mesh.positions[mesh.indices[i]]);
      box.max = glm::max(box.max, mesh.positions[mesh.indices[i]]);
    }
    // Stores the centre and half size, then the start and length counted in indices, not bytes.
    gpu.chunks.push_back(
        {box.Center(), box.Size() * 0.5f, static_cast<GLsizei>(first), static_cast<GLsizei>(end - first)});
  }
}

void MeshCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // The cache holds no strong reference, so a mesh dies with its last outside owner and its GPU
    // objects go at the next sweep.
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

TextureCache::~TextureCache() {
  for (auto& [texture, entry] : entries_) glDeleteTextures(1, &entry.id);
  if (white_ != 0) glDeleteTextures(1, &white_);
}

GLuint TextureCache::Get(const std::shared_ptr<CpuTexture>& texture, long frame, RenderStats& stats) {
  Entry& entry = entries_[texture.get()];
  // An entry first created through the raw pointer overload becomes tracked here, and from then on
  // lives as long as its owner.
  if (!entry.tracked || !SameOwner(entry.owner, texture)) {
    entry.owner = texture;
    entry.tracked = true;
    entry.version = 0;
  }
  entry.lastUsed = frame;
  return Refresh(*texture, entry, true, stats);
}

// A raw pointer gives no owner to watch, so the entry lasts until Forget or until it has gone
// unused for too long. It must not be null, and its picture gets no mipmaps.
GLuint TextureCache::Get(const CpuTexture* texture, long frame, RenderStats& stats) {
  Entry& entry = entries_[texture];
  entry.lastUsed = frame;
  return Refresh(*texture, entry, false, stats);
}

GLuint TextureCache::Refresh(const CpuTexture& texture, Entry& entry, bool mipmaps, RenderStats& stats) {
  // Returns without binding, so callers must bind the result themselves. A rejected picture has id
  // 0 and is checked again at each call.
  if (entry.id != 0 && entry.version == texture.version) return entry.id;
  const std::vector<uint8_t>& rgba = texture.Pixels();
  // Clamping keeps a negative size from becoming a huge unsigned one; a 2 x 3 picture needs 24
  // bytes.
  const size_t expected =
      static_cast<size_t>(std::max(texture.width, 0)) * static_cast<size_t>(std::max(texture.height, 0)) * 4;
  if (texture.width <= 0 || texture.height <= 0 || rgba.size() != expected) {
    // Logs once until a good upload clears the flag, although the check repeats.
    if (!entry.reported)
      Log::Error("Texture of {} x {} is drawn white: rgba has {} bytes, expected {}", texture.width, texture.height,
                 rgba.size(), expected);
    entry.reported = true;
    entry.version = texture.version;
    if (entry.id != 0) glDeleteTextures(1, &entry.id);
    entry.id = 0;
    // Zero sizes make the next good picture allocate storage for its new texture name.
    entry.width = entry.height = 0;
    return White();
  }
  if (entry.id == 0) glGenTextures(1, &entry.id);
  glBindTexture(GL_TEXTURE_2D, entry.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // New storage is needed only when the size changes; otherwise the pixels are replaced in place.
  if (entry.width != texture.width || entry.height != texture.height) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    entry.width = texture.width;
    entry.height = texture.height;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  }
  const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (mipmaps && texture.smooth) glGenerateMipmap(GL_TEXTURE_2D);
  // The mipmap filter is chosen only when the levels were generated, because a texture lacking
  // them would be incomplete and not sample properly.
  const GLint minify = texture.smooth ? (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture.smooth ? GL_LINEAR : GL_NEAREST);
  entry.version = texture.version;
  entry.reported = false;
  ++stats.textureUploads;
  return entry.id;
}

GLuint TextureCache::White() {
  if (white_ == 0) {
    const uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // OpenGL's default minifying filter expects mipmaps, which this single-level texture does not
    // have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

void TextureCache::Forget(const CpuTexture* texture) {
  auto it = entries_.find(texture);
  if (it == entries_.end()) return;
  // OpenGL ignores id 0, so an entry without a GPU copy needs no special case.
  glDeleteTextures(1, &it->second.id);
  entries_.erase(it);
}

void TextureCache::Sweep(long frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    const Entry& entry = it->second;
    // Tracked entries go when their owner dies, however long unused. Others go by age: last used
    // in frame 100, one is kept at 700 and released at 701.
    const bool gone = entry.tracked ? entry.owner.expired() : frame - entry.lastUsed > kUnusedTextureFrames;
    if (gone) {
      glDeleteTextures(1, &entry.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace hb::gl
