/*
 * Lays out mono 16-bit samples as a WAV image in memory and puts that image on disk. EncodeWav
 * appends the header fields and then the samples to one byte vector, strictly in file order, and
 * WriteWav hands the finished bytes to a binary stream in a single write.
 */
#include "tools/sfx/WavFile.h"

#include <fstream>
#include <stdexcept>
#include <string_view>

namespace hb::sfx {
namespace {

void Text(std::vector<uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// RIFF fields are little-endian whatever the machine.
void LittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate) {
  constexpr int kChannels = 1;
  constexpr int kBytesPerSample = 2;
  const auto dataBytes = static_cast<uint32_t>(samples.size() * kBytesPerSample);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  Text(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the
  // samples, so 100 samples give 236.
  LittleEndian(out, 36 + dataBytes, 4);
  Text(out, "WAVE");
  Text(out, "fmt ");
  LittleEndian(out, 16, 4);
  LittleEndian(out, 1, 2);  // PCM
  LittleEndian(out, kChannels, 2);
  LittleEndian(out, static_cast<uint32_t>(sampleRate), 4);
  LittleEndian(out, static_cast<uint32_t>(sampleRate * kChannels * kBytesPerSample), 4);
  LittleEndian(out, kChannels * kBytesPerSample, 2);
  LittleEndian(out, 8 * kBytesPerSample, 2);
  Text(out, "data");
  LittleEndian(out, dataBytes, 4);
  // The bits go out unchanged: -2 is 0xFFFE, written as FE FF.
  for (int16_t s : samples) LittleEndian(out, static_cast<uint16_t>(s), 2);
  return out;
}

void WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, int sampleRate) {
  const std::vector<uint8_t> bytes = EncodeWav(samples, sampleRate);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late disk error shows in the stream state before the test
  // below, as does a failed open.
  out.close();
  if (!out) throw std::runtime_error("cannot write '" + file.string() + "'");
}

}  // namespace hb::sfx
