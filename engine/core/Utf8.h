#pragma once

#include <cstddef>
#include <string_view>

namespace hb {

// Reads the UTF-8 character of `text` starting at byte `i` into `code` and
// moves `i` past it. A malformed one (a stray or missing continuation byte,
// an overlong form, a surrogate, beyond U+10FFFF, cut short by the end)
// gives false and moves `i` past its lead byte and the continuation bytes
// after it, so it reads as one bad character.
bool DecodeUtf8(std::string_view text, std::size_t& i, char32_t& code);

// Whether all of `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace hb
