#pragma once

#include "game/core/JsonReader.h"
#include "game/core/JsonWriter.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Tables that declare how a plain-data struct is stored as a JSON object: one
// entry per member, giving its key, the member, whether a file must hold it and
// how its value is checked. The key check (ExpectOnly), the reading and the
// writing all follow from the table, so each member is declared once:
//
//   const JsonFields<MarkerData> fields = {
//       Required("position", &MarkerData::position),
//       Optional("yaw", &MarkerData::yaw),
//   };
//   MarkerData marker = ReadObject(reader, fields);
//   nlohmann::ordered_json json = WriteObject(marker, fields);
//
// Members are read and written in table order, which is the order of the file.

namespace hb {

// How one value is read from its place in a file (with its checks) and written back.
template <typename T>
struct JsonCodec {
  std::function<T(const JsonReader& value)> read;
  std::function<nlohmann::ordered_json(const T& value)> write;
};

// One entry of a table: the keys it owns (one, or several for a part laid out
// inline) and how it reads them into its owner and writes them out.
template <typename Owner>
struct JsonField {
  std::vector<std::string_view> keys;
  std::function<void(const JsonReader& object, Owner& owner)> read;
  std::function<void(nlohmann::ordered_json& object, const Owner& owner)> write;
  bool readFirst = false;  // see ReadFirst
};

template <typename Owner>
using JsonFields = std::vector<JsonField<Owner>>;

// ---- objects ---------------------------------------------------------------

template <typename Owner>
std::vector<std::string_view> KeysOf(const JsonFields<Owner>& fields) {
  std::vector<std::string_view> keys;
  for (const JsonField<Owner>& field : fields) keys.insert(keys.end(), field.keys.begin(), field.keys.end());
  return keys;
}

// Reads the members of the table, without the key check.
template <typename Owner>
void ReadMembers(const JsonReader& r, const JsonFields<Owner>& fields, Owner& owner) {
  for (const JsonField<Owner>& field : fields) {
    if (field.readFirst) field.read(r, owner);
  }
  for (const JsonField<Owner>& field : fields) {
    if (!field.readFirst) field.read(r, owner);
  }
}

template <typename Owner>
void WriteMembers(nlohmann::ordered_json& j, const JsonFields<Owner>& fields, const Owner& owner) {
  for (const JsonField<Owner>& field : fields) field.write(j, owner);
}

// Refuses members the table does not list, then reads those it does.
template <typename Owner>
Owner ReadObject(const JsonReader& r, const JsonFields<Owner>& fields, Owner owner = {}) {
  r.ExpectOnly(KeysOf(fields));
  ReadMembers(r, fields, owner);
  return owner;
}

template <typename Owner>
nlohmann::ordered_json WriteObject(const Owner& owner, const JsonFields<Owner>& fields) {
  nlohmann::ordered_json j;
  WriteMembers(j, fields, owner);
  return j;
}

// ---- values ----------------------------------------------------------------

// A number, an integer, true or false, a string, or [x, y, z].
template <typename T>
JsonCodec<T> Plain() {
  return {[](const JsonReader& r) -> T {
            if constexpr (std::is_same_v<T, float>)
              return r.AsFloat();
            else if constexpr (std::is_same_v<T, int>)
              return r.AsInt();
            else if constexpr (std::is_same_v<T, bool>)
              return r.AsBool();
            else if constexpr (std::is_same_v<T, std::string>)
              return r.AsString();
            else
              return r.AsVector3();
          },
          [](const T& value) {
            if constexpr (std::is_same_v<T, Vector3>)
              return nlohmann::ordered_json::array({value.x, value.y, value.z});
            else
              return nlohmann::ordered_json(value);
          }};
}

JsonCodec<float> AtLeast(float min);
JsonCodec<float> Above(float min);
JsonCodec<float> Between(float min, float max);  // min <= value <= max
// [x, y, z] with each |component| at most that of `limit`.
JsonCodec<Vector3> Within(Vector3 limit);
JsonCodec<int> InRange(int min, int max);
// A string that must be one of `names`.
JsonCodec<std::string> OneOf(std::vector<std::string> names);

// "\"X\", \"Y\" or \"Z\"": the names a value may take, for an error message.
std::string QuotedChoice(const std::vector<std::string>& names);

// An enum stored by name.
template <typename Enum>
JsonCodec<Enum> Named(std::vector<std::pair<std::string, Enum>> names) {
  return {[names](const JsonReader& r) {
            const std::string found = r.AsString();
            std::vector<std::string> choice;
            for (const auto& [name, value] : names) {
              if (name == found) return value;
              choice.push_back(name);
            }
            r.Fail(fmt::format("expected {}, found \"{}\"", QuotedChoice(choice), found));
          },
          [names](const Enum& value) {
            for (const auto& [name, named] : names) {
              if (named == value) return nlohmann::ordered_json(name);
            }
            return nlohmann::ordered_json(names.front().first);  // every value has a name
          }};
}

// An object of its own table; members the file leaves out keep `prototype`'s values.
// The table and its keys are held once, shared by every copy of the codec:
// tables nest (a stage holds platforms holding boxes), and a copy per level
// and per direction made building the stage table take milliseconds.
template <typename T>
JsonCodec<T> Object(JsonFields<T> fields, T prototype = {}) {
  struct Table {
    JsonFields<T> fields;
    std::vector<std::string_view> keys;
  };
  std::vector<std::string_view> keys = KeysOf(fields);
  const auto table = std::make_shared<const Table>(Table{std::move(fields), std::move(keys)});
  return {[table, prototype](const JsonReader& r) {
            r.ExpectOnly(table->keys);
            T owner = prototype;
            ReadMembers(r, table->fields, owner);
            return owner;
          },
          [table](const T& value) { return WriteObject(value, table->fields); }};
}

// An array of at most `maxCount` elements.
template <typename Element>
JsonCodec<std::vector<Element>> ListOf(JsonCodec<Element> element, size_t maxCount) {
  return {[element, maxCount](const JsonReader& r) {
            std::vector<Element> list;
            const size_t count = r.SizeAtMost(maxCount);
            list.reserve(count);
            for (size_t i = 0; i < count; ++i) list.push_back(element.read(r[i]));
            return list;
          },
          [element](const std::vector<Element>& list) {
            nlohmann::ordered_json array = nlohmann::ordered_json::array();
            for (const Element& e : list) array.push_back(element.write(e));
            return array;
          }};
}

// ---- members ---------------------------------------------------------------

// Whether an optional member is left out of the file: when it equals its
// default at the precision files keep; a list, when it is empty.
template <typename T>
bool LeftOut(const T& value, const T& fallback) {
  if constexpr (std::is_same_v<T, float>)
    return RoundForFile(value) == RoundForFile(fallback);
  else if constexpr (std::is_same_v<T, Vector3>)
    return LeftOut(value.x, fallback.x) && LeftOut(value.y, fallback.y) && LeftOut(value.z, fallback.z);
  else
    return value == fallback;
}
template <typename Element>
bool LeftOut(const std::vector<Element>& list, const std::vector<Element>&) {
  return list.empty();
}

// A member the file must hold; always written.
template <typename Owner, typename T>
JsonField<Owner> Required(std::string_view key, T Owner::*member, JsonCodec<T> codec = Plain<T>()) {
  return {{key},
          [=](const JsonReader& r, Owner& owner) { owner.*member = codec.read(r[key]); },
          [=](nlohmann::ordered_json& j, const Owner& owner) { j[key] = codec.write(owner.*member); }};
}

// A member the file may leave out (null counts as left out), keeping its
// default; always written.
template <typename Owner, typename T>
JsonField<Owner> OptionalAlwaysWritten(std::string_view key, T Owner::*member, JsonCodec<T> codec = Plain<T>()) {
  return {{key},
          [=](const JsonReader& r, Owner& owner) {
            if (r.Has(key)) owner.*member = codec.read(r[key]);
          },
          [=](nlohmann::ordered_json& j, const Owner& owner) { j[key] = codec.write(owner.*member); }};
}

// A member the file may leave out, keeping the default of a default-made owner;
// written only when it is not LeftOut.
template <typename Owner, typename T>
JsonField<Owner> Optional(std::string_view key, T Owner::*member, JsonCodec<T> codec = Plain<T>()) {
  JsonField<Owner> field = OptionalAlwaysWritten(key, member, codec);
  field.write = [=, fallback = Owner{}.*member](nlohmann::ordered_json& j, const Owner& owner) {
    if (!LeftOut(owner.*member, fallback)) j[key] = codec.write(owner.*member);
  };
  return field;
}

// A part that may be missing altogether (the girl of a rescue stage).
template <typename Owner, typename T>
JsonField<Owner> Optional(std::string_view key, std::optional<T> Owner::*member, JsonCodec<T> codec) {
  return {{key},
          [=](const JsonReader& r, Owner& owner) {
            if (r.Has(key)) owner.*member = codec.read(r[key]);
          },
          [=](nlohmann::ordered_json& j, const Owner& owner) {
            if (owner.*member) j[key] = codec.write(*(owner.*member));
          }};
}

// A part whose members lie on the owner's object itself.
template <typename Owner, typename Part>
JsonField<Owner> Inline(Part Owner::*part, const JsonFields<Part>& fields) {
  const auto shared = std::make_shared<const JsonFields<Part>>(fields);
  return {KeysOf(fields), [part, shared](const JsonReader& r, Owner& owner) { ReadMembers(r, *shared, owner.*part); },
          [part, shared](nlohmann::ordered_json& j, const Owner& owner) { WriteMembers(j, *shared, owner.*part); }};
}

// Reads `field` before the entries listed above it, for members checked against
// a later one; its place in the table stays its place in the file.
template <typename Owner>
JsonField<Owner> ReadFirst(JsonField<Owner> field) {
  field.readFirst = true;
  return field;
}

}  // namespace hb
