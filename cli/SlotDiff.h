#pragma once

#include "savedata/FileServices.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace savecli {

// The values that differ between two documents, one line each, by name, in the order in which the
// load sequence shows them: "/lead/level: 12 → 15", "/inventory/4/code: 5 (!エメラルド) → 7 (!ルビー)",
// "/events/3/set (ミッドガルズ空中戦クリア済): false → true". Names that follow a code are not listed
// by themselves; the slot number and the format are not compared.
std::vector<std::string> Differences(const nlohmann::ordered_json& before, const nlohmann::ordered_json& after);

// `diff`: the differences between slot `slot` of file A and the same slot of file B, or slot
// `otherSlot` of A; without a slot, every slot that holds a save in either file. True when any differ.
bool Diff(const std::filesystem::path& a, const std::filesystem::path& b, std::optional<int> slot,
          std::optional<int> otherSlot, savedata::FileServices& files, std::ostream& out);

}  // namespace savecli
