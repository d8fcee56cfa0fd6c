/*
 * Shows, creates or edits a player record file from the command line. RunSaveTool picks one of
 * three subcommands; file access goes through Read and Write, which turn expected failures into
 * ToolError, reported on the error stream with exit code 1. Both printing and editing walk the
 * record with PlayerData::VisitMembers and choose the handling of a field by its type at compile
 * time, so member names are not repeated here. Edits are made to a record in memory, which is
 * written back after the last one succeeds.
 */
#include "tools/save/SaveTool.h"

#include "game/core/SaveSystem.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <charconv>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <type_traits>

namespace hb::tools {
namespace {

// A command that cannot go on; the message is printed after the program name.
class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Visitors receive fields as references, const ones in RecordJson, so the bare type is needed for
// the is_same_v tests to match.
template <typename Field>
using Plain = std::remove_cvref_t<Field>;

nlohmann::ordered_json ListJson(const BoolList& list) {
  nlohmann::ordered_json flags = nlohmann::ordered_json::array();
  for (bool flag : list.Items()) flags.push_back(flag);
  return flags;
}

nlohmann::ordered_json RecordJson(const PlayerData& data) {
  // The ordered variant keeps keys in the order they are inserted, here the visiting order; plain
  // nlohmann::json would sort them by name.
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  PlayerData::VisitMembers(data, [&](std::string_view name, const auto& field) {
    using Field = Plain<decltype(field)>;
    // An absent list prints as null and an empty one as [], the same distinction Assign accepts as
    // input.
    if constexpr (std::is_same_v<Field, std::optional<BoolList>>)
      json[std::string(name)] = field ? ListJson(*field) : nlohmann::ordered_json(nullptr);
    else if constexpr (std::is_same_v<Field, BoolList>)
      json[std::string(name)] = ListJson(field);
    else
      json[std::string(name)] = field;
  });
  return json;
}

std::optional<bool> ParseBool(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

// Takes the whole text or nothing: "12x" stops before the end, and an empty text, a leading '+' or
// space, or a value beyond 32 bits gives nullopt.
std::optional<int32_t> ParseInt32(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "true,false,..." (an empty text is an empty list). A new list: its capacity
// is its count.
BoolList ParseList(std::string_view member, std::string_view text) {
  std::vector<bool> items;
  size_t start = 0;
  // The text never changes here, so this test only skips an empty list; otherwise the loop ends at
  // the last entry or by throwing. For "true,false" the first comma is at 4, the next entry starts
  // at 5, and no further comma is found. A trailing comma, as in "true,", leaves an empty entry 1,
  // which is refused.
  while (!text.empty()) {
    const size_t comma = text.find(',', start);
    const std::string_view entry = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
    const std::optional<bool> flag = ParseBool(entry);
    if (!flag)
      throw ToolError(fmt::format("member '{}' expects a comma-separated list of true/false; entry {} is '{}'", member,
                                  items.size(), entry));
    items.push_back(*flag);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Counted before the move, since the order in which call arguments are evaluated is not fixed
  // and a moved-from vector may already be empty.
  const auto count = static_cast<int32_t>(items.size());
  return BoolList::FromStored(std::move(items), count, 0);
}

std::string MemberNames() {
  std::string names;
  const PlayerData record;
  PlayerData::VisitMembers(record, [&](std::string_view name, const auto&) {
    names += names.empty() ? "" : ", ";
    names += name;
  });
  return names;
}

// Applies one "member=value" to `data`.
void Assign(PlayerData& data, std::string_view assignment) {
  // Splits at the first '=', so any later one belongs to the value.
  const size_t equals = assignment.find('=');
  if (equals == std::string_view::npos)
    throw ToolError(fmt::format("'{}' is not of the form member=value", assignment));
  const std::string_view member = assignment.substr(0, equals);
  const std::string_view text = assignment.substr(equals + 1);
  bool found = false;
  PlayerData::VisitMembers(data, [&](std::string_view name, auto& field) {
    // Returning only skips this member; the visit goes on, so `found` is what tells an unknown
    // name apart afterwards.
    if (name != member) return;
    found = true;
    using Field = Plain<decltype(field)>;
    if constexpr (std::is_same_v<Field, int32_t>) {
      const std::optional<int32_t> value = ParseInt32(text);
      if (!value) throw ToolError(fmt::format("member '{}' expects a 32-bit integer, got '{}'", member, text));
      field = *value;
    } else if constexpr (std::is_same_v<Field, bool>) {
      const std::optional<bool> value = ParseBool(text);
      if (!value) throw ToolError(fmt::format("member '{}' expects true or false, got '{}'", member, text));
      field = *value;
    } else if constexpr (std::is_same_v<Field, std::optional<BoolList>>) {
      // null: the list is absent from the file, as the game allows for this one.
      field = text == "null" ? std::nullopt : std::optional<BoolList>(ParseList(member, text));
    } else {
      // Every remaining type lands here and must accept a BoolList; a member of another type needs
      // its own branch above.
      field = ParseList(member, text);
    }
  });
  if (!found) throw ToolError(fmt::format("unknown member '{}'; the members are {}", member, MemberNames()));
}

PlayerData Read(const std::string& file) {
  try {
    return SaveSystem::ReadPlayerFile(file);
  } catch (const SaveFormatError& e) {
    throw ToolError(fmt::format("{} is not a readable player record: {}", file, e.what()));
  } catch (const std::system_error& e) {
    throw ToolError(e.what());
  }
}

void Write(const std::string& file, const PlayerData& data) {
  try {
    SaveSystem::WritePlayerFile(file, data);
  } catch (const std::system_error& e) {
    throw ToolError(e.what());
  }
}

}  // namespace

int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app("Shows, creates and edits Hushblade save files (player.zorb).", "hushblade-save");
  app.require_subcommand(1);

  // Shared by the three subcommands, since exactly one can be given. The options keep references
  // to these variables, so they must outlive the parse.
  std::string file;
  CLI::App* show = app.add_subcommand("show", "Print the record as JSON, members in file order");
  show->add_option("FILE", file, "Save file")->required();

  bool force = false;
  CLI::App* create = app.add_subcommand("new", "Write a new record with the default values");
  create->add_option("FILE", file, "Save file")->required();
  create->add_flag("--force", force, "Replace an existing file");

  std::vector<std::string> assignments;
  CLI::App* set = app.add_subcommand("set",
                                     "Change members and write the file: numbers, true/false, lists as true,false,... "
                                     "(skinsUnlockFlags also takes null)");
  set->add_option("FILE", file, "Save file")->required();
  set->add_option("ASSIGNMENT", assignments, "member=value")->required();

  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  try {
    // CLI11 takes argv[0] as the program name and skips it, so `args` must start with that name
    // and not with the subcommand.
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    // A request for help also arrives as a ParseError; exit prints it to `out` and returns 0,
    // while real errors go to `err` with a nonzero code.
    return app.exit(e, out, err);
  }

  try {
    if (show->parsed()) {
      out << RecordJson(Read(file)).dump(2) << '\n';
    } else if (create->parsed()) {
      std::error_code error;
      // symlink_status does not follow links, so a dangling link counts as existing. A failed
      // query yields a type other than not_found and is refused too.
      if (!force && std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found)
        throw ToolError(fmt::format("{} already exists; use --force to replace it", file));
      Write(file, PlayerData{});
    } else {
      PlayerData data = Read(file);
      // Applied in the order given, so the last one wins for a repeated member. A bad one throws
      // before Write, leaving the file as it was.
      for (const std::string& assignment : assignments) Assign(data, assignment);
      Write(file, data);
    }
  } catch (const ToolError& e) {
    err << "hushblade-save: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace hb::tools
