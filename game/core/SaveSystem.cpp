/*
 * Turns a player record into a .NET binary serialization stream and back, and guards the save file
 * around that. Encoding writes the root, then its lists, then their arrays, linked by ids.
 * Decoding first gathers the records into a graph and then resolves references from the root, so a
 * reference may point forward. Both directions work from the same layout tables, which come from
 * PlayerData::VisitMembers. LoadPlayer also decides whether later saves may write: it sets or
 * clears unreadableSave_, which SavePlayer checks first.
 */
#include "game/core/SaveSystem.h"

#include "engine/core/DataFiles.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "game/core/PlayerNotices.h"

#include <fmt/format.h>

#include <cerrno>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <type_traits>

namespace hb {
namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// The ids our writer gives the objects; a reader accepts any unique positive ids.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
// The first id free after root and library; lists count up from here and arrays continue after the
// last list.
constexpr int32_t kFirstListId = 3;
// Inline objects may nest in a stream; a player record never needs more than this.
constexpr int kMaxNesting = 8;

// One member of a class as the file declares it (ClassInfo + MemberTypeInfo).
struct MemberSpec {
  // Views, not copies: the text behind name and className must outlive the static layout tables.
  std::string_view name;
  BinaryType type;
  PrimitiveType primitive;     // Primitive and PrimitiveArray members
  std::string_view className;  // SystemClass members
};

enum class ClassKind { PlayerData, BoolList };

// Const and reference are stripped first, since decltype(field) in the visitors is a reference
// such as const int32_t&.
template <typename Field>
constexpr bool kIsInt32 = std::is_same_v<std::remove_cvref_t<Field>, int32_t>;
template <typename Field>
constexpr bool kIsBool = std::is_same_v<std::remove_cvref_t<Field>, bool>;
// Separates lists that may be absent from those that must be present. A field that matches none of
// the three tests is handled as a plain BoolList.
template <typename Field>
constexpr bool kIsOptionalList = std::is_same_v<std::remove_cvref_t<Field>, std::optional<BoolList>>;

// Built once, on the first call, by visiting a default record. The visiting order is the file's
// member order, so reordering or renaming members in VisitMembers changes the format, and files
// written before fail the header check.
const std::vector<MemberSpec>& PlayerDataLayout() {
  static const std::vector<MemberSpec> layout = [] {
    std::vector<MemberSpec> specs;
    const PlayerData record;
    PlayerData::VisitMembers(record, [&](std::string_view name, const auto& field) {
      // The last branch takes plain and optional lists alike: the file declares both the same way,
      // and only the stored value shows that one is absent.
      if constexpr (kIsInt32<decltype(field)>)
        specs.push_back({name, BinaryType::Primitive, PrimitiveType::Int32, {}});
      else if constexpr (kIsBool<decltype(field)>)
        specs.push_back({name, BinaryType::Primitive, PrimitiveType::Boolean, {}});
      else
        specs.push_back({name, BinaryType::SystemClass, {}, kBoolListClassName});
    });
    return specs;
  }();
  return layout;
}

// The members of the .NET generic list, in the order it writes them.
const std::vector<MemberSpec>& BoolListLayout() {
  // The positions matter: ResolveList takes values 0, 1 and 2 as the backing array, the size and
  // the version.
  static const std::vector<MemberSpec> layout = {
      {"_items", BinaryType::PrimitiveArray, PrimitiveType::Boolean, {}},
      {"_size", BinaryType::Primitive, PrimitiveType::Int32, {}},
      {"_version", BinaryType::Primitive, PrimitiveType::Int32, {}},
  };
  return layout;
}

const std::vector<MemberSpec>& LayoutOf(ClassKind kind) {
  return kind == ClassKind::PlayerData ? PlayerDataLayout() : BoolListLayout();
}

std::string_view NameOf(ClassKind kind) {
  return kind == ClassKind::PlayerData ? kPlayerDataClassName : kBoolListClassName;
}

// ---- Writing ----

// ClassInfo and MemberTypeInfo: id, name, member names, their types, then the
// extra type information of the members that carry any.
void WriteClassHeader(nrbf::Writer& out, RecordType record, int32_t id, ClassKind kind) {
  // Stops before the library id, which the caller must write next for a ClassWithMembersAndTypes
  // record; a system class has none.
  const std::vector<MemberSpec>& layout = LayoutOf(kind);
  out.Record(record);
  out.Int32(id);
  out.String(NameOf(kind));
  out.Int32(static_cast<int32_t>(layout.size()));
  for (const MemberSpec& member : layout) out.String(member.name);
  for (const MemberSpec& member : layout) out.Byte(static_cast<uint8_t>(member.type));
  for (const MemberSpec& member : layout) {
    // A primitive array carries the one-byte type of its elements, just as a primitive member
    // carries its own.
    if (member.type == BinaryType::SystemClass)
      out.String(member.className);
    else
      out.Byte(static_cast<uint8_t>(member.primitive));
  }
}

// ---- Reading ----

struct Value {
  // An object written inline also becomes a Reference, to the id it was given, so resolving treats
  // both forms alike.
  enum class Kind { Int32, Boolean, Reference, Null };
  Kind kind = Kind::Null;
  int32_t number = 0;  // the integer, the Boolean (0/1) or the referenced id
};

// Holds one value per layout member, in layout order; Resolve and ResolveList find members by
// position.
struct ClassObject {
  ClassKind kind;
  std::vector<Value> values;
};

// Every record of a stream, by id; references are resolved once all are read.
struct Graph {
  int32_t rootId = 0;
  std::map<int32_t, std::string> libraries;
  std::map<int32_t, ClassObject> classes;
  std::map<int32_t, std::vector<bool>> arrays;
};

// Parses one stream, once: Read moves the graph out at the end. The form of the records is checked
// here, while the targets of references are left to Resolve. Code after a call to Fail relies on
// it not returning.
class GraphReader {
 public:
  explicit GraphReader(std::span<const uint8_t> bytes) : in_(bytes) {}

  Graph Read() {
    ReadHeader();
    for (;;) {
      // Only top-level records pass through this loop; inline objects are consumed by ReadValue
      // while their owner is read.
      const uint8_t type = in_.Byte();
      if (type == static_cast<uint8_t>(RecordType::MessageEnd)) break;
      if (!ReadLibraryOrObject(type, 0))
        in_.Fail(fmt::format("record type {} (expected a library, class, array or end record)", type));
    }
    // A stream counts as whole only if the end record is its last byte.
    if (in_.Remaining() != 0)
      throw SaveFormatError(fmt::format("at byte {}: {} bytes follow the end record", in_.Offset(), in_.Remaining()));
    // The move is spelled out because returning a member would otherwise copy it.
    return std::move(graph_);
  }

 private:
  void ReadHeader() {
    const uint8_t type = in_.Byte();
    if (type != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
      in_.Fail(fmt::format("first byte is {:#04x}, expected a serialization header (0x00)", type));
    // Only the range is checked here; whether such an object exists is known once the whole stream
    // is read, so Resolve looks it up.
    graph_.rootId = in_.Int32();
    if (graph_.rootId <= 0) in_.Fail(fmt::format("root id {} is out of range (ids are positive)", graph_.rootId));
    in_.Int32();  // header id: used only by remoting headers
    const int32_t major = in_.Int32();
    const int32_t minor = in_.Int32();
    if (major != 1 || minor != 0) in_.Fail(fmt::format("format version {}.{} (expected 1.0)", major, minor));
  }

  // Reads the record `type` names if it is a library or an object record;
  // returns false for any other record, which the caller then rejects.
  bool ReadLibraryOrObject(uint8_t type, int depth) {
    // A byte that matches no known record type falls to the default as well.
    switch (static_cast<RecordType>(type)) {
      case RecordType::BinaryLibrary: ReadLibrary(); return true;
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithId:
      case RecordType::ArraySinglePrimitive: ReadObject(static_cast<RecordType>(type), depth); return true;
      default: return false;
    }
  }

  void ReadLibrary() {
    const int32_t id = in_.Int32();
    // Library ids are kept apart from object ids, so a library may share its number with an
    // object.
    if (graph_.libraries.contains(id)) in_.Fail(fmt::format("library id {} is declared twice", id));
    graph_.libraries[id] = in_.String();
  }

  // Taken as soon as it is read: an object may hold others written inline.
  int32_t NewObjectId() {
    const int32_t id = in_.Int32();
    if (id <= 0) in_.Fail(fmt::format("object id {} is out of range (ids are positive)", id));
    // insert reports false for an id already taken, so an inline child that repeats its parent's
    // id is refused although the parent is not in the graph yet.
    if (!ids_.insert(id).second) in_.Fail(fmt::format("object id {} is used twice", id));
    return id;
  }

  // Reads one object record and returns its id.
  int32_t ReadObject(RecordType type, int depth) {
    // Bounds the recursion between ReadObject and ReadValue. A top-level object has depth 0, so
    // inline objects may reach depth 8 and one at depth 9 is refused.
    if (depth > kMaxNesting) in_.Fail(fmt::format("objects nest more than {} deep", kMaxNesting));
    if (type == RecordType::ArraySinglePrimitive) return ReadBoolArray();
    const int32_t id = NewObjectId();
    ClassKind kind;
    // A ClassWithId record has no header of its own, only the id of an earlier object that
    // declared one. If list 3 came with a header, list 4 names 3 and takes over its kind.
    if (type == RecordType::ClassWithId) {
      const int32_t metadataId = in_.Int32();
      auto metadata = metadata_.find(metadataId);
      if (metadata == metadata_.end())
        in_.Fail(
            fmt::format("class record {} refers to metadata id {}, which no earlier class declares", id, metadataId));
      kind = metadata->second;
    } else {
      kind = ReadClassHeader(type, id);
      // Entered before the members are read, so an inline child can already refer to this header.
      // Objects read as ClassWithId are not entered and cannot serve as metadata.
      metadata_[id] = kind;
    }
    ClassObject object{kind, {}};
    for (const MemberSpec& member : LayoutOf(kind)) object.values.push_back(ReadValue(member, depth));
    // The id cannot be taken already: NewObjectId refuses repeats across classes and arrays
    // together.
    graph_.classes.emplace(id, std::move(object));
    return id;
  }

  int32_t ReadBoolArray() {
    const int32_t id = NewObjectId();
    const int32_t length = in_.Int32();
    if (length < 0) in_.Fail(fmt::format("array {} has a negative length {}", id, length));
    const uint8_t element = in_.Byte();
    if (element != static_cast<uint8_t>(PrimitiveType::Boolean))
      in_.Fail(fmt::format("array {} holds primitive type {}, expected Boolean ({})", id, element,
                           static_cast<int>(PrimitiveType::Boolean)));
    // Must come before the allocation below. Each Boolean takes one byte, so a length of 1000 with
    // 200 bytes left is refused here instead of reserving room for items that cannot follow. The
    // cast is sound because negative lengths failed above.
    if (static_cast<size_t>(length) > in_.Remaining())
      in_.Fail(
          fmt::format("array {} length {} runs past the end of the file ({} bytes left)", id, length, in_.Remaining()));
    std::vector<bool> items(static_cast<size_t>(length));
    for (size_t i = 0; i < items.size(); ++i) items[i] = in_.Boolean();
    graph_.arrays.emplace(id, std::move(items));
    return id;
  }

  // The class name, member names and types must be exactly those of one of
  // our two classes; PlayerData is ours (a library record), the list is a
  // system class (none).
  ClassKind ReadClassHeader(RecordType type, int32_t id) {
    const std::string name = in_.String();
    ClassKind kind;
    if (type == RecordType::ClassWithMembersAndTypes && name == kPlayerDataClassName)
      kind = ClassKind::PlayerData;
    else if (type == RecordType::SystemClassWithMembersAndTypes && name == kBoolListClassName)
      kind = ClassKind::BoolList;
    else
      in_.Fail(fmt::format("class '{}' (object {}) is not part of a player record", name, id));

    const std::vector<MemberSpec>& layout = LayoutOf(kind);
    const int32_t count = in_.Int32();
    // Settled first so that the three loops below can walk the layout and stay in step with the
    // stream.
    if (count != static_cast<int32_t>(layout.size()))
      in_.Fail(fmt::format("class {} has {} members, expected {}", name, count, layout.size()));
    for (const MemberSpec& member : layout) {
      const std::string memberName = in_.String();
      if (memberName != member.name)
        in_.Fail(fmt::format("class {} has member '{}' where '{}' belongs", name, memberName, member.name));
    }
    for (const MemberSpec& member : layout) {
      const uint8_t memberType = in_.Byte();
      if (memberType != static_cast<uint8_t>(member.type))
        in_.Fail(fmt::format("member {}.{} has binary type {}, expected {}", name, member.name, memberType,
                             static_cast<int>(member.type)));
    }
    // Readable only now that the binary types are known to match, because the type decides whether
    // a string or a single byte comes next.
    for (const MemberSpec& member : layout) {
      if (member.type == BinaryType::SystemClass) {
        const std::string className = in_.String();
        if (className != member.className)
          in_.Fail(fmt::format("member {}.{} has class '{}', expected '{}'", name, member.name, className,
                               member.className));
      } else {
        const uint8_t primitive = in_.Byte();
        if (primitive != static_cast<uint8_t>(member.primitive))
          in_.Fail(fmt::format("member {}.{} has primitive type {}, expected {}", name, member.name, primitive,
                               static_cast<int>(member.primitive)));
      }
    }
    // Only the PlayerData header ends with a library id; reading one for a list would swallow the
    // start of its first value.
    if (kind == ClassKind::PlayerData) {
      const int32_t libraryId = in_.Int32();
      auto library = graph_.libraries.find(libraryId);
      if (library == graph_.libraries.end())
        in_.Fail(fmt::format("class {} names library id {}, which is not declared before it", name, libraryId));
      if (library->second != kPlayerDataLibraryName)
        in_.Fail(fmt::format("class {} comes from library '{}', expected '{}'", name, library->second,
                             kPlayerDataLibraryName));
    }
    return kind;
  }

  // A primitive member is stored inline; any other is a record: a reference, a
  // null, or the object itself (possibly after the library record it needs).
  Value ReadValue(const MemberSpec& member, int depth) {
    // The layouts use just two primitive types, so whatever is not Int32 is read as a Boolean. A
    // third type would need its own branch here.
    if (member.type == BinaryType::Primitive) {
      if (member.primitive == PrimitiveType::Int32) return {Value::Kind::Int32, in_.Int32()};
      return {Value::Kind::Boolean, in_.Boolean() ? 1 : 0};
    }
    // Repeats only for library records, any number of which may stand before the value; `continue`
    // goes back to this loop, and the other cases return or fail.
    for (;;) {
      const uint8_t type = in_.Byte();
      switch (static_cast<RecordType>(type)) {
        // The id is not looked up yet, since the target may come later, as it does in streams from
        // EncodePlayer.
        case RecordType::MemberReference: return {Value::Kind::Reference, in_.Int32()};
        case RecordType::ObjectNull: return {Value::Kind::Null, 0};
        case RecordType::BinaryLibrary: ReadLibrary(); continue;
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithId:
        case RecordType::ArraySinglePrimitive:
          // Whether the object suits the member is not checked here: a list found where an array
          // belongs is caught by ResolveList.
          return {Value::Kind::Reference, ReadObject(static_cast<RecordType>(type), depth + 1)};
        default:
          in_.Fail(
              fmt::format("member {} holds record type {}, expected a reference, null or object", member.name, type));
      }
    }
  }

  nrbf::Reader in_;
  Graph graph_;
  // Ids of classes and arrays together, including objects still being read.
  std::set<int32_t> ids_;
  // Class layouts by the id of the record that declared them, for ClassWithId.
  std::map<int32_t, ClassKind> metadata_;
};

// ---- Resolving references ----

[[noreturn]] void Invalid(std::string what) { throw SaveFormatError(std::move(what)); }

bool InGraph(const Graph& graph, int32_t id) { return graph.classes.contains(id) || graph.arrays.contains(id); }

// The callers' lookups fail the same way for a target of the wrong kind and for one that does not
// exist; this tells the two apart in the message.
[[noreturn]] void BadReference(const Graph& graph, std::string_view member, int32_t id, std::string_view expected) {
  if (InGraph(graph, id)) Invalid(fmt::format("{} refers to object {}, which is not {}", member, id, expected));
  Invalid(fmt::format("{} refers to object {}, which is not in the file", member, id));
}

// A null member gives nullopt, and Resolve decides whether that is allowed. Members that refer to
// the same list each get a copy of their own.
std::optional<BoolList> ResolveList(const Graph& graph, std::string_view member, const Value& value) {
  if (value.kind == Value::Kind::Null) return std::nullopt;
  // A list member that is not null is a Reference, as ReadValue gives it nothing else, so number
  // is an id here.
  auto list = graph.classes.find(value.number);
  if (list == graph.classes.end() || list->second.kind != ClassKind::BoolList)
    BadReference(graph, member, value.number, "a Boolean list");
  const Value& items = list->second.values[0];
  const int32_t size = list->second.values[1].number;
  const int32_t version = list->second.values[2].number;
  if (items.kind == Value::Kind::Null) Invalid(fmt::format("{} has no backing array", member));
  auto array = graph.arrays.find(items.number);
  if (array == graph.arrays.end()) BadReference(graph, member, items.number, "a Boolean array");
  const std::vector<bool>& backing = array->second;
  // The array's length is the capacity and _size the part in use. Size 5 in an array of 8 keeps
  // the first 5 entries; size 9 is refused, as begin() + size would pass the end.
  if (size < 0 || static_cast<size_t>(size) > backing.size())
    Invalid(fmt::format("{} has _size {}, outside its backing array of {}", member, size, backing.size()));
  // The array length and version are handed over with the entries, since the writer puts out a
  // capacity and a version for each list.
  return BoolList::FromStored(std::vector<bool>(backing.begin(), backing.begin() + size),
                              static_cast<int32_t>(backing.size()), version);
}

// Follows references from the root only; an object that nothing reachable refers to is parsed but
// has no effect.
PlayerData Resolve(const Graph& graph) {
  auto root = graph.classes.find(graph.rootId);
  if (root == graph.classes.end()) Invalid(fmt::format("the root object {} is not in the file", graph.rootId));
  if (root->second.kind != ClassKind::PlayerData)
    Invalid(fmt::format("the root object {} is not a {} record", graph.rootId, kPlayerDataClassName));
  const std::vector<Value>& values = root->second.values;
  PlayerData data;
  size_t index = 0;
  PlayerData::VisitMembers(data, [&](std::string_view name, auto& field) {
    // Stays in step because the same visiting order built the layout, and ReadObject stored one
    // value for each layout member.
    const Value& value = values[index++];
    if constexpr (kIsInt32<decltype(field)>) {
      field = value.number;
    } else if constexpr (kIsBool<decltype(field)>) {
      field = value.number != 0;
    } else if constexpr (kIsOptionalList<decltype(field)>) {
      field = ResolveList(graph, name, value);
    } else {
      // A plain list field cannot express absence, so null is an error here, while the optional
      // field above simply becomes empty.
      std::optional<BoolList> list = ResolveList(graph, name, value);
      if (!list) Invalid(fmt::format("{} is null, expected a list", name));
      field = std::move(*list);
    }
  });
  return data;
}

// ---- What the player is told ----

// A file system error in a few words, without paths.
std::string PlayerReason(const std::error_code& code) {
  // Values are matched as errno numbers; one not listed falls back to the error category's own
  // text.
  switch (code.value()) {
    case ENOSPC:
    case EDQUOT: return "no space left on the disk";
    case EFBIG: return "the file size limit was reached";
    case EACCES:
    case EPERM: return "the game may not write to its data folder";
    case EROFS: return "the data folder is read-only";
    case EIO: return "the disk reported an error";
    default: return code.message();
  }
}

// Logs a failed save the first time it fails for `reason`, and tells the
// player once a run.
void ReportSaveFailure(std::string& lastFailure, const std::string& reason, const std::string& playerReason) {
  // Repeated automatic saves to a full disk thus log one line. A different reason logs again, and
  // so does the same one after a successful save has cleared lastFailure.
  if (reason != lastFailure)
    Log::Error("Could not save the player record to {}: {}", SaveSystem::SavePath().string(), reason);
  lastFailure = reason;
  PlayerNotices::Post(NoticeKind::SaveFailed, "Progress could not be saved: " + playerReason);
}

}  // namespace

std::filesystem::path SaveSystem::SavePath() { return DataFolder::Path() / "player.zorb"; }

// Ids are written before the objects they name, which works because they follow from position
// alone: the n-th list and the n-th array belong together.
std::vector<uint8_t> SaveSystem::EncodePlayer(const PlayerData& data) {
  nrbf::Writer out;
  out.Record(RecordType::SerializedStreamHeader);
  out.Int32(kRootId);
  out.Int32(-1);  // header id
  out.Int32(1);   // major version
  out.Int32(0);   // minor version

  // Must precede the root, because the reader refuses a class whose library has not been declared
  // yet.
  out.Record(RecordType::BinaryLibrary);
  out.Int32(kLibraryId);
  out.String(kPlayerDataLibraryName);

  WriteClassHeader(out, RecordType::ClassWithMembersAndTypes, kRootId, ClassKind::PlayerData);
  out.Int32(kLibraryId);

  // The lists follow the root, then their arrays, ids given in that order as a
  // .NET writer does; a missing skin list is a null and takes no id.
  std::vector<const BoolList*> lists;
  auto writeList = [&](const BoolList& list) {
    // Points into `data`, which outlives this call, so the two loops below visit the same lists in
    // the same order.
    lists.push_back(&list);
    out.Record(RecordType::MemberReference);
    // The list has already been added, so the first one gets 3 + 1 - 1 = 3 and the second 4.
    out.Int32(kFirstListId + static_cast<int32_t>(lists.size()) - 1);
  };
  // Must follow the order and types of PlayerDataLayout: primitives go out bare, and only their
  // position tells the reader which member they belong to.
  PlayerData::VisitMembers(data, [&](std::string_view, const auto& field) {
    if constexpr (kIsInt32<decltype(field)>) {
      out.Int32(field);
    } else if constexpr (kIsBool<decltype(field)>) {
      out.Boolean(field);
    } else if constexpr (kIsOptionalList<decltype(field)>) {
      if (field)
        writeList(*field);
      else
        out.Record(RecordType::ObjectNull);
    } else {
      writeList(field);
    }
  });

  // Known only now, as absent lists took no id. With two lists present, the lists are 3 and 4 and
  // their arrays 5 and 6.
  const int32_t firstArrayId = kFirstListId + static_cast<int32_t>(lists.size());
  for (size_t i = 0; i < lists.size(); ++i) {
    const int32_t id = kFirstListId + static_cast<int32_t>(i);
    // The first list spells out the header and the others point back to it by its id. It has to
    // come first, because metadata is looked up only among classes already read.
    if (i == 0) {
      WriteClassHeader(out, RecordType::SystemClassWithMembersAndTypes, id, ClassKind::BoolList);
    } else {
      out.Record(RecordType::ClassWithId);
      out.Int32(id);
      out.Int32(kFirstListId);
    }
    // The three values follow BoolListLayout: backing array, size, version.
    out.Record(RecordType::MemberReference);
    out.Int32(firstArrayId + static_cast<int32_t>(i));
    out.Int32(lists[i]->Count());
    out.Int32(lists[i]->Version());
  }
  for (size_t i = 0; i < lists.size(); ++i) {
    const BoolList& list = *lists[i];
    out.Record(RecordType::ArraySinglePrimitive);
    out.Int32(firstArrayId + static_cast<int32_t>(i));
    out.Int32(list.Capacity());
    out.Byte(static_cast<uint8_t>(PrimitiveType::Boolean));
    // The array is written to its full capacity, with false beyond the entries in use: two true
    // entries in a capacity of 4 give true, true, false, false. The count test comes first so that
    // list[j] is read only for entries in use.
    for (int32_t j = 0; j < list.Capacity(); ++j) out.Boolean(j < list.Count() && list[j]);
  }
  out.Record(RecordType::MessageEnd);
  return out.Take();
}

// A fault in either step throws, so a caller never receives a partly filled record.
PlayerData SaveSystem::DecodePlayer(std::span<const uint8_t> bytes) { return Resolve(GraphReader(bytes).Read()); }

// Leaves errors to the caller; unlike LoadPlayer, it sets nothing aside and posts no notice.
PlayerData SaveSystem::ReadPlayerFile(const std::filesystem::path& file) { return DecodePlayer(ReadWholeFile(file)); }

void SaveSystem::WritePlayerFile(const std::filesystem::path& file, const PlayerData& data) {
  // The record is encoded in memory before the write begins, so a failure while encoding leaves
  // the file untouched.
  WriteFileAtomically(file, EncodePlayer(data));
}

bool SaveSystem::SavePlayer(const PlayerData& data) {
  const std::filesystem::path file = SavePath();
  // Non-empty after LoadPlayer found a file it could not read. The record it returned then was a
  // new one, and saving that would replace progress that may still be there.
  if (!unreadableSave_.empty()) {
    ReportSaveFailure(
        lastSaveFailure_,
        fmt::format("{} could not be read at start ({}); it is not saved over", file.string(), unreadableSave_),
        "your saved game could not be read");
    return false;
  }
  try {
    WritePlayerFile(file, data);
    // A remembered failure means this save is the first to succeed since, so recovery is logged
    // once and not at every save.
    if (!lastSaveFailure_.empty()) Log::Info("Saved the player record to {} again", file.string());
    lastSaveFailure_.clear();
    return true;
  } catch (const std::system_error& e) {
    // The log gets the full error text, the player the short reason without paths.
    ReportSaveFailure(lastSaveFailure_, e.what(), PlayerReason(e.code()));
    return false;
  }
}

// A missing, unreadable or damaged file gives a new record, but what follows differs: after a
// missing or damaged file saves go ahead, after an unreadable one SavePlayer refuses.
PlayerData SaveSystem::LoadPlayer() {
  const std::filesystem::path file = SavePath();
  // Cleared at each load, so a later one that can read the file lets saving resume.
  unreadableSave_.clear();
  std::error_code error;
  // Only a save cut short leaves this behind; the file it was to replace is whole.
  const std::filesystem::path temporary = WithSuffix(file, ".tmp");
  // symlink_status does not follow links, so a link or folder of that name is left alone. Errors
  // are ignored here: a leftover that cannot be removed does not stop the load.
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(temporary, error)))
    std::filesystem::remove(temporary, error);
  // Only a definite not_found counts as a new player. A failed lookup, for instance for lack of
  // access, has another type and goes on to the read below instead of passing for a first start.
  if (std::filesystem::symlink_status(file, error).type() == std::filesystem::file_type::not_found) {
    Log::Info("Save file not found in {}", file.string());
    return PlayerData{};
  }
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadWholeFile(file);
  } catch (const std::system_error& e) {
    // This text is also the switch that blocks SavePlayer, which quotes it in its own log entry.
    unreadableSave_ = e.code().message();
    Log::Error("Save file {} cannot be read ({}); it is left as it is and this run does not save over it",
               file.string(), e.what());
    PlayerNotices::Post(NoticeKind::SaveUnreadable,
                        fmt::format("Your saved game could not be read ({}). It is kept as it is, and progress "
                                    "is not saved until the game is started again",
                                    PlayerReason(e.code())));
    return PlayerData{};
  }
  // Kept apart from the read above: the bytes arrived, so a fault here lies in their content.
  // unreadableSave_ stays empty, and the next save may write a new file.
  try {
    return DecodePlayer(bytes);
  } catch (const SaveFormatError& e) {
    // Kept aside rather than overwritten by the next save: it may still be mended by hand.
    const std::optional<std::filesystem::path> aside =
        SetAsideDamagedFile(file, "Save file", e.what(), "started from a new record");
    // The kept file is named only if there is one, and without its folder.
    PlayerNotices::Post(NoticeKind::SaveDamaged,
                        aside ? fmt::format("Your saved game was damaged and has been kept as {}; a new game starts",
                                            aside->filename().string())
                              : std::string("Your saved game was damaged and a new game starts"));
    return PlayerData{};
  }
}

}  // namespace hb
