#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace savecli {

// The published forms of the document's table: both come from DocumentRoot, so the format page,
// the schema and what dump and load walk cannot drift apart.

// The key table of docs/save-json.md: a header and one row per path, "| `/lead/level` | number | LV, 0..255 |".
std::string KeyTable();

// A JSON Schema (draft 2020-12) of the document as load takes it: every key optional, no other
// key, whole numbers from 0 to the largest the window's conversion takes, the format's name.
nlohmann::ordered_json DocumentSchema();

}  // namespace savecli
