#pragma once

#include "game/core/JsonReader.h"
#include "game/level/StageTemplate.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace hb {

// Reading and writing the template files of assets/stages/ (docs/stage-format.md).
// Two kinds share the folder, told apart by their "format" member: stage
// templates ("hushblade-stage") and the bridge ("hushblade-bridge").
// Every reader throws JsonError naming the file, the field and what was expected.

enum class TemplateKind { Stage, Bridge };

inline constexpr const char* kStageFormat = "hushblade-stage";
inline constexpr const char* kBridgeFormat = "hushblade-bridge";

TemplateKind ReadTemplateKind(const JsonReader& root);

// Parses a stage template document. `expectedName`, when given, must equal its
// "name" (the loaders pass the file's stem, which missions refer to).
StageTemplate ReadStageTemplate(const JsonReader& root, const std::string& expectedName = {});
BridgeTemplate ReadBridgeTemplate(const JsonReader& root, const std::string& expectedName = {});

StageTemplate LoadStageTemplate(const std::filesystem::path& file);
BridgeTemplate LoadBridgeTemplate(const std::filesystem::path& file);

// The documents as written back; StageTemplateText is the canonical file text.
nlohmann::ordered_json StageTemplateToJson(const StageTemplate& stage);
nlohmann::ordered_json BridgeTemplateToJson(const BridgeTemplate& bridge);
std::string StageTemplateText(const StageTemplate& stage);
std::string BridgeTemplateText(const BridgeTemplate& bridge);

// The generated parts alone, for telling a stale template from a badly formatted one.
nlohmann::ordered_json GeneratedPartsToJson(const StageTemplate& stage);
nlohmann::ordered_json GeneratedPartsToJson(const BridgeTemplate& bridge);

}  // namespace hb
