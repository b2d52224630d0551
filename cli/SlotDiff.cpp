/*
 * Turns two save slots into documents and prints one line for each value that differs. Diff checks
 * the options before it reads a file, makes a list of slot pairs, and passes each pair through
 * DumpSlot to Differences. Differences walks the leaves of the document shape rather than the two
 * JSON trees, then sorts its lines into window order.
 */
#include "cli/SlotDiff.h"

#include "cli/SaveAccess.h"
#include "cli/SaveDocument.h"
#include "savedata/PathText.h"

#include <algorithm>

namespace savecli {

namespace {

using nlohmann::ordered_json;

// The value at a JSON pointer, or nullptr where the document has none.
const ordered_json* Find(const ordered_json& document, const std::string& pointer)
{
    // The result points into `document`, which must outlive it. The contains test comes first
    // because at() throws for a pointer that leads nowhere.
    const ordered_json::json_pointer at(pointer);
    return document.contains(at) ? &document.at(at) : nullptr;
}

// The name beside a value in its object (a code's item, an entry's name), or nullptr.
const ordered_json* NameBeside(const ordered_json& document, const std::string& pointer)
{
    // The last step of the pointer is replaced: "/inventory/4/code" looks up "/inventory/4/name".
    const ordered_json* name = Find(document, pointer.substr(0, pointer.rfind('/')) + "/name");
    return name != nullptr && name->is_string() ? name : nullptr;
}

std::string WithName(const ordered_json& value, const ordered_json* name)
{
    return value.dump() + (name != nullptr ? " (" + name->get<std::string>() + ")" : "");
}

}  // namespace

// A leaf that either document lacks is passed over, so only values present on both sides can give
// a line.
std::vector<std::string> Differences(const ordered_json& before, const ordered_json& after)
{
    std::vector<std::pair<long, std::string>> lines;
    ForEachLeaf([&](const Node& leaf, const Place& at) {
        const auto control = ControlOf(leaf, at);
        if (!control)
            return;
        // A choice differs in its index; its name goes with it.
        const std::string pointer = leaf.holds == Holds::Choice ? at.pointer + "/index" : at.pointer;
        const ordered_json* a = Find(before, pointer);
        const ordered_json* b = Find(after, pointer);
        // The null tests must stay ahead of the comparison, which dereferences both.
        if (a == nullptr || b == nullptr || *a == *b)
            return;
        const ordered_json *nameA = NameBeside(before, pointer), *nameB = NameBeside(after, pointer);
        std::string line;
        if (nameA != nullptr && nameB != nullptr && *nameA == *nameB) {
            // A flag or count of a named entry: the name says which entry, once.
            line = pointer + " (" + nameA->get<std::string>() + "): " + a->dump() + " → " + b->dump();
        } else {
            line = pointer + ": " + WithName(*a, nameA) + " → " + WithName(*b, nameB);
        }
        // The walk order is kept beside the text only as a sort key and is dropped below.
        lines.emplace_back(savedata::WalkOrder(*control, at.position), std::move(line));
    });
    // Stable, so lines with an equal key stay in the order of the leaf walk.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> out;
    for (auto& [order, line] : lines)
        out.push_back(std::move(line));
    return out;
}

bool Diff(const std::filesystem::path& a, const std::filesystem::path& b, std::optional<int> slot,
          std::optional<int> otherSlot, savedata::FileServices& files, std::ostream& out)
{
    if (b.empty() && !otherSlot)
        throw CommandError("diff needs a second file, or --slot and --other-slot for two slots of one file");
    if (!b.empty() && otherSlot)
        throw CommandError("--other-slot compares two slots of one file; leave out the second file");
    if (otherSlot && !slot)
        throw CommandError("--other-slot needs --slot");
    const savedata::SaveFile first = ReadSave(a, Access::Inspect, files);
    // With one file, the second save is a copy of the first, so the file is read once.
    const savedata::SaveFile second = b.empty() ? first : ReadSave(b, Access::Inspect, files);

    // Slot 2 alone gives the pair (2, 2), slot 2 with other slot 5 gives (2, 5), and no slot gives
    // each slot paired with itself.
    std::vector<std::pair<int, int>> pairs;
    if (slot) {
        pairs.emplace_back(*slot, otherSlot.value_or(*slot));
    } else {
        for (int n = 1; n <= static_cast<int>(savedata::kSlotCount); ++n)
            pairs.emplace_back(n, n);
    }
    bool differ = false;
    for (const auto& [left, right] : pairs) {
        const std::string label = left == right ? "slot " + std::to_string(left)
                                                : "slot " + std::to_string(left) + " / " + std::to_string(right);
        const bool inFirst = SlotHoldsSave(first, left), inSecond = SlotHoldsSave(second, right);
        // Both tests apply only when no slot was chosen. A chosen slot goes on to SelectSlot, so
        // that an empty one is an error and not a silent match.
        if (!slot && !inFirst && !inSecond)
            continue;
        if (!slot && inFirst != inSecond) {
            out << label << ": a save only in " << savedata::Utf8FromPath(inFirst ? a : b) << '\n';
            differ = true;
            continue;
        }
        // Fresh copies for each pair: selecting and dumping need a save that can be changed, and
        // two slots of one file need separate selections.
        savedata::SaveFile x = first, y = second;
        SelectSlot(x, left);  // an error for a chosen slot without a save
        SelectSlot(y, right);
        for (const std::string& line : Differences(DumpSlot(x), DumpSlot(y))) {
            out << label << ": " << line << '\n';
            differ = true;
        }
    }
    return differ;
}

}  // namespace savecli
