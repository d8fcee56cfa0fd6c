/*
 * Encodes and decodes the save stream's values byte by byte, so the result does not depend on the
 * machine's byte order. Writer appends to a buffer, while Reader advances an offset and remembers
 * where the latest read began, for Fail to report.
 */
#include "game/core/NrbfStream.h"

#include <fmt/format.h>

namespace hb::nrbf {

void Writer::Int32(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<uint8_t>(bits >> shift));
}

void Writer::String(std::string_view text) {
  auto length = static_cast<uint32_t>(text.size());
  do {
    const auto low = static_cast<uint8_t>(length & 0x7F);
    length >>= 7;
    // The high bit says that more bytes follow: 300 becomes AC 02. An empty text still writes one
    // zero byte.
    Byte(length != 0 ? (low | 0x80) : low);
  } while (length != 0);
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void Reader::Need(size_t count) const {
  if (Remaining() < count)
    throw SaveFormatError(
        fmt::format("at byte {}: the file ends early (needed {} more bytes, {} left)", offset_, count, Remaining()));
}

uint8_t Reader::Byte() {
  lastReadAt_ = offset_;
  Need(1);
  return bytes_[offset_++];
}

int32_t Reader::Int32() {
  lastReadAt_ = offset_;
  Need(4);
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(bytes_[offset_++]) << (8 * i);
  return static_cast<int32_t>(bits);
}

bool Reader::Boolean() {
  const uint8_t value = Byte();
  if (value > 1) Fail(fmt::format("Boolean value {} (expected 0 or 1)", value));
  return value == 1;
}

std::string Reader::String() {
  const size_t start = offset_;
  // The length: 7 bits a byte, low bits first, at most 5 bytes for 31 bits.
  uint32_t length = 0;
  for (int i = 0;; ++i) {
    const uint8_t part = Byte();
    // Four bytes supply 28 bits, so the fifth may add three. The test also refuses a continuation
    // bit here, which ends the loop.
    if (i == 4 && part > 0x07) {
      lastReadAt_ = start;
      Fail("string length does not fit in 31 bits");
    }
    length |= static_cast<uint32_t>(part & 0x7F) << (7 * i);
    if ((part & 0x80) == 0) break;
  }
  // Byte() moved this mark along the length bytes; errors should name the string's start.
  lastReadAt_ = start;
  // Checked before the string is built, so a damaged length cannot cause a huge allocation.
  if (length > Remaining())
    Fail(fmt::format("string length {} runs past the end of the file ({} bytes left)", length, Remaining()));
  std::string text(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
  offset_ += length;
  return text;
}

void Reader::Fail(std::string_view what) const {
  throw SaveFormatError(fmt::format("at byte {}: {}", lastReadAt_, what));
}

}  // namespace hb::nrbf
