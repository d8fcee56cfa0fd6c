#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace hb {

// Writes JSON in one stable layout, so a file rewritten by a tool changes only
// where its content changed: two-space indents, members in insertion order, an
// object or array kept on one line when it fits in 100 columns, and numbers
// rounded to three decimals and printed in their shortest form (2 rather than
// 2.0, 0.1 rather than 0.10000000149). The text ends with a newline.
std::string WriteJsonText(const nlohmann::ordered_json& value);

// The number as WriteJsonText prints it.
std::string FormatJsonNumber(double value);

// Rounds to the three decimals files keep.
double RoundForFile(double value);

}  // namespace hb
