#pragma once

#include "savedata/SaveFile.h"

#include <nlohmann/json.hpp>

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace savecli {

inline constexpr std::string_view kDocumentFormat = "solmerica-save/1";

// A fault in a document: the JSON pointer of the value (e.g. "/inventory/12/count") and what is wrong.
class DocumentError : public std::runtime_error {
public:
    DocumentError(const std::string& pointer, const std::string& problem)
        : std::runtime_error((pointer.empty() ? std::string("/") : pointer) + ": " + problem)
    {}
};

// Where each value of a document comes in the walks, by its JSON pointer: a lower number is shown
// earlier by the load sequence (the first selection's walks, then each companion position in turn).
using WalkOrders = std::map<std::string, long>;

// The current slot's values as the window shows them: the load sequence runs once for every
// companion position and once for every skill with a mastery, and the document takes what each shows.
nlohmann::ordered_json DumpSlot(savedata::SaveFile& save, WalkOrders* orders = nullptr);

// The reverse, into the current slot of `save` (in memory): for each companion position and each
// skill with a mastery in turn, the slot is loaded into a view, the document's values for what that
// view shows are entered as the window takes typed values, and the store sequence writes them back.
// Keys left out keep the slot's values. Returns one warning per value brought down to its limit.
// Throws DocumentError for anything else the window could not take; the caller then writes nothing.
std::vector<std::string> ApplyDocument(savedata::SaveFile& save, const nlohmann::json& document);

}  // namespace savecli
