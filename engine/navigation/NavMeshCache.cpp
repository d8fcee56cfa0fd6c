#include "engine/navigation/NavMeshCache.h"

#include "engine/core/DataFiles.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

namespace hb {
namespace {

constexpr std::string_view kMagic = "HBNAVMSH";
// Raised when the layout of the file below changes.
constexpr std::uint32_t kFileVersion = 1;
// A kept file is a level's mesh of a few hundred kilobytes; anything this
// large is not one of ours and is not read.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

struct FileHeader {
  std::array<char, 8> magic;
  std::uint32_t fileVersion;
  std::uint32_t reserved;  // zero
  std::uint64_t keyBytes;
  std::uint64_t tileBytes;
  std::uint64_t tileChecksum;
};

// 64-bit FNV-1a: small, stable across builds and machines, and enough to name
// a file and to catch a damaged tile (the key itself is compared whole).
std::uint64_t Fnv1a(std::span<const unsigned char> bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char b : bytes) hash = (hash ^ b) * 0x100000001b3ull;
  return hash;
}

template <typename T>
void Put(std::vector<unsigned char>& out, const T& value) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

// Everything a build depends on, field by field (no struct padding).
std::vector<unsigned char> KeyBytes(const NavBuildInput& input, const NavBuildSettings& s) {
  std::vector<unsigned char> key;
  key.reserve(64 + 64 * (input.walkableBoxes.size() + input.obstacleBoxes.size()) +
              36 * input.walkableTriangles.size());
  Put(key, kNavMeshBuilderVersion);
  for (float value :
       {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.regionMinArea,
        s.regionMergeArea, s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError})
    Put(key, value);
  Put(key, static_cast<std::int32_t>(s.partition));
  const auto boxes = [&key](const std::vector<NavBox>& list) {
    Put(key, static_cast<std::uint64_t>(list.size()));
    for (const NavBox& box : list)
      for (int column = 0; column < 4; ++column) Put(key, box.toWorld[column]);
  };
  boxes(input.walkableBoxes);
  boxes(input.obstacleBoxes);
  Put(key, static_cast<std::uint64_t>(input.walkableTriangles.size()));
  for (const NavTriangle& t : input.walkableTriangles) {
    Put(key, t.a);
    Put(key, t.b);
    Put(key, t.c);
  }
  return key;
}

// Why the file's bytes are not the tile kept for `key`, or empty when they are.
std::string Problem(std::span<const unsigned char> bytes, std::span<const unsigned char> key,
                    std::span<const unsigned char>& tile) {
  FileHeader header;
  if (bytes.size() < sizeof header) return "shorter than its header";
  std::memcpy(&header, bytes.data(), sizeof header);
  if (std::string_view(header.magic.data(), header.magic.size()) != kMagic) return "not a kept navigation mesh";
  if (header.fileVersion != kFileVersion)
    return fmt::format("file version {}, expected {}", header.fileVersion, kFileVersion);
  if (header.keyBytes > bytes.size() || header.tileBytes > bytes.size() ||
      sizeof header + header.keyBytes + header.tileBytes != bytes.size())
    return "its sizes do not add up to the file's";
  // Another input with the same hash: not damage, only someone else's mesh.
  const std::span<const unsigned char> keptKey = bytes.subspan(sizeof header, header.keyBytes);
  if (!std::equal(keptKey.begin(), keptKey.end(), key.begin(), key.end())) return {};
  tile = bytes.subspan(sizeof header + header.keyBytes);
  if (Fnv1a(tile) != header.tileChecksum) return "the mesh's checksum does not match";
  return CheckNavMeshData(tile);
}

}  // namespace

NavMeshCache::Key NavMeshCache::KeyFor(const NavBuildInput& input, const NavBuildSettings& settings) const {
  Key key{KeyBytes(input, settings), {}};
  key.file = folder_ / fmt::format("{:016x}.navmesh", Fnv1a(key.bytes));
  return key;
}

std::vector<unsigned char> NavMeshCache::Find(const Key& key) const {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(key.file, error);
  if (error) return {};  // none kept
  std::vector<unsigned char> bytes;
  std::string problem;
  if (size > kMaxFileBytes) {
    problem = fmt::format("{} bytes, more than the {} a kept mesh may have", size, kMaxFileBytes);
  } else {
    try {
      bytes = ReadWholeFile(key.file);
    } catch (const std::system_error& failure) {
      problem = failure.what();
    }
  }
  std::span<const unsigned char> tile;
  if (problem.empty()) problem = Problem(bytes, key.bytes, tile);
  if (!problem.empty()) {
    Log::Warning("Kept navigation mesh {} is damaged ({}); removed it, building the mesh again", key.file.string(),
                 problem);
    std::filesystem::remove(key.file, error);
    return {};
  }
  if (tile.empty()) return {};
  // Used again: the oldest files are the ones that go when the folder is full.
  std::filesystem::last_write_time(key.file, std::filesystem::file_time_type::clock::now(), error);
  return {tile.begin(), tile.end()};
}

void NavMeshCache::Store(const Key& key, std::span<const unsigned char> tile) const {
  FileHeader header{};
  std::copy(kMagic.begin(), kMagic.end(), header.magic.begin());
  header.fileVersion = kFileVersion;
  header.keyBytes = key.bytes.size();
  header.tileBytes = tile.size();
  header.tileChecksum = Fnv1a(tile);
  std::vector<unsigned char> bytes(sizeof header);
  std::memcpy(bytes.data(), &header, sizeof header);
  bytes.insert(bytes.end(), key.bytes.begin(), key.bytes.end());
  bytes.insert(bytes.end(), tile.begin(), tile.end());

  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  try {
    WriteFileAtomically(key.file, bytes);
  } catch (const std::system_error& failure) {
    Log::Warning("Navigation mesh not kept: {}", failure.what());
    return;
  }

  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> kept;
  for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file(error)) kept.emplace_back(it->last_write_time(error), it->path());
  if (kept.size() <= kMaxFiles) return;
  std::sort(kept.begin(), kept.end());
  for (std::size_t i = 0; i + kMaxFiles < kept.size(); ++i) std::filesystem::remove(kept[i].second, error);
}

}  // namespace hb
