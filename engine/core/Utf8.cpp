/*
 * Decodes UTF-8 one character at a time; the index moves on by at least one byte even on bad
 * input, so a loop over the text ends. The caller must keep it below the text's size.
 */
#include "engine/core/Utf8.h"

namespace hb {
namespace {

// Past a malformed character: its lead byte and the continuation bytes that
// follow it, so a cut-off or spoilt character reads as one.
bool SkipMalformed(std::string_view text, std::size_t& i) {
  std::size_t end = i + 1;
  while (end < text.size() && end < i + 4 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  i = end;
  return false;
}

}  // namespace

bool DecodeUtf8(std::string_view text, std::size_t& i, char32_t& code) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  if (lead < 0x80) {
    length = 1;
    code = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
  } else {
    return SkipMalformed(text, i);
  }
  if (i + length > text.size()) return SkipMalformed(text, i);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return SkipMalformed(text, i);
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Smallest code that needs each length, indexed by length. C0 80 decodes to 0, below the 0x80 of
  // two bytes, and is refused as overlong.
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return SkipMalformed(text, i);
  i += length;
  return true;
}

bool IsValidUtf8(std::string_view text) {
  char32_t code = 0;
  for (std::size_t i = 0; i < text.size();)
    if (!DecodeUtf8(text, i, code)) return false;
  return true;
}

}  // namespace hb
