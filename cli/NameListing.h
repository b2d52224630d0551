#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace savecli {

// `names`: one of the game's name tables, each entry with the number a document gives it (an item's
// code, a skill's number from 1, otherwise its index from 0) under the key the document uses.
struct NameKind {
    const char* kind;   // as typed after `names`
    const char* about;  // for the help
    const char* key;    // "code", "number" or "index"
    int first;          // the number of the first entry
    std::span<const std::string_view> names;
};
std::span<const NameKind> NameKinds();

// The spell list of a character, given by its index (0..7) or its name as the window shows it; an
// unknown character is a CommandError.
NameKind SpellKind(const std::string& character);

// The entries of a table as JSON, [{key: number, "name": name}, ...], and as lines "number  name"
// with the numbers right-aligned.
nlohmann::ordered_json NameListing(const NameKind& kind);
void PrintNameListing(const NameKind& kind, std::ostream& out);

}  // namespace savecli
