#pragma once

#include "cli/DocumentShape.h"
#include "savedata/SaveFile.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace savecli {

// A fault in a document: the JSON pointer of the value (e.g. "/inventory/12/count") and what is wrong.
class DocumentError : public std::runtime_error {
public:
    DocumentError(const std::string& pointer, const std::string& problem)
        : std::runtime_error((pointer.empty() ? std::string("/") : pointer) + ": " + problem)
    {}
};

// The deepest nesting and the most members of one object or array that a document may have: far
// beyond any document's (a few levels, 320 inventory places).
inline constexpr std::size_t kMaxDocumentDepth = 64, kMaxMembers = 4096;

// The text of a document. A key given twice in one object, a number beyond a double's range, or a
// document nested or filled beyond the limits above, is a DocumentError that names it; text that is
// not JSON throws nlohmann::json::parse_error.
nlohmann::json ParseDocument(std::string_view text);

// The current slot's values as the window shows them, read once each: the load sequence shows the
// first selection, and the document selects each companion position and each skill with a mastery
// in turn, as the window's radio buttons and skill list do.
nlohmann::ordered_json DumpSlot(savedata::SaveFile& save);

// The reverse, into the current slot of `save` (in memory): the slot is shown as the window shows
// it, the document's values are entered as the window takes typed values (selecting positions and
// skills as they come, every position once at least), and the store sequence writes them back.
// Keys left out keep the slot's values. Returns one warning per value brought down to its limit.
// Throws DocumentError for anything else the window could not take; the caller then writes nothing.
std::vector<std::string> ApplyDocument(savedata::SaveFile& save, const nlohmann::json& document);

}  // namespace savecli
