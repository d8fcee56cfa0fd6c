#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace hb::sfx {

// The bytes of a canonical 16-bit PCM mono WAV file (RIFF, a 16-byte `fmt `
// chunk, then `data`).
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate);

// Writes EncodeWav's bytes to `file`; throws std::runtime_error naming the file
// when it cannot be written.
void WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, int sampleRate);

}  // namespace hb::sfx
