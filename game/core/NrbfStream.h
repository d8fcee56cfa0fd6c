#pragma once

// Byte-level reading and writing of the binary object-graph format ([MS-NRBF])
// the save file uses: little-endian integers and length-prefixed strings.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hb {

// Content that is not a save file of our layout (damaged, foreign, hostile).
class SaveFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace nrbf {

// The record kinds a player record's stream holds (RecordTypeEnumeration).
enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ArraySinglePrimitive = 15,
};

// How a member's type is described (BinaryTypeEnumeration).
enum class BinaryType : uint8_t {
  Primitive = 0,
  SystemClass = 3,
  PrimitiveArray = 7,
};

// The primitive types a player record uses (PrimitiveTypeEnumeration).
enum class PrimitiveType : uint8_t {
  Boolean = 1,
  Int32 = 8,
};

class Writer {
 public:
  void Byte(uint8_t value) { bytes_.push_back(value); }
  void Record(RecordType type) { Byte(static_cast<uint8_t>(type)); }
  void Int32(int32_t value);
  void Boolean(bool value) { Byte(value ? 1 : 0); }
  // LengthPrefixedString: the UTF-8 length as a 7-bit encoded integer, then the bytes.
  void String(std::string_view text);

  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// Every read checks the bytes left first and throws SaveFormatError, naming the
// offset, when the content does not fit.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint8_t Byte();
  int32_t Int32();
  // A Boolean is one byte, 0 or 1.
  bool Boolean();
  std::string String();

  size_t Offset() const { return offset_; }
  size_t Remaining() const { return bytes_.size() - offset_; }

  // Throws SaveFormatError "at byte <offset of the last read>: <what>".
  [[noreturn]] void Fail(std::string_view what) const;

 private:
  void Need(size_t count) const;

  std::span<const uint8_t> bytes_;
  size_t offset_ = 0;
  size_t lastReadAt_ = 0;
};

}  // namespace nrbf
}  // namespace hb
