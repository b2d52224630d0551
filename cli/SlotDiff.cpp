#include "cli/SlotDiff.h"

#include "cli/SaveAccess.h"
#include "cli/SaveDocument.h"

#include <algorithm>
#include <limits>

namespace savecli {

namespace {

using nlohmann::ordered_json;

// A value with the name beside it, when its object names what the value is the code of.
std::string Shown(const ordered_json& value, const ordered_json& object)
{
    std::string text = value.dump();
    const auto name = object.find("name");
    if (name != object.end() && name->is_string())
        text += " (" + name->get<std::string>() + ")";
    return text;
}

using Lines = std::vector<std::pair<std::string, std::string>>;  // JSON pointer, line

void Compare(const ordered_json& a, const ordered_json& b, const std::string& pointer, Lines& out)
{
    if (a.is_object() && b.is_object()) {
        for (const auto& [key, value] : a.items()) {
            if (key == "name" || !b.contains(key))
                continue;
            const ordered_json& other = b.at(key);
            const std::string at = pointer + "/" + key;
            if (value.is_structured() || other.is_structured()) {
                Compare(value, other, at, out);
                continue;
            }
            if (value == other)
                continue;
            const bool sameName = a.value("name", ordered_json()) == b.value("name", ordered_json());
            if (sameName && a.contains("name")) {
                // A flag or count of a named entry: the name says which entry, once.
                out.emplace_back(at, at + " (" + a.at("name").get<std::string>() + "): " + value.dump() + " → " +
                                         other.dump());
            } else {
                out.emplace_back(at, at + ": " + Shown(value, a) + " → " + Shown(other, b));
            }
        }
        return;
    }
    if (a.is_array() && b.is_array()) {
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            Compare(a[i], b[i], pointer + "/" + std::to_string(i), out);
        // Spell lists differ in length when the character does; the character's line says so.
        return;
    }
    if (a != b)
        out.emplace_back(pointer, pointer + ": " + a.dump() + " → " + b.dump());
}

}  // namespace

std::vector<std::string> Differences(const ordered_json& before, const ordered_json& after,
                                     const std::map<std::string, long>& orders)
{
    Lines lines;
    for (const auto& [key, value] : before.items()) {
        if (key == "format" || key == "slot" || !after.contains(key))
            continue;
        Compare(value, after.at(key), "/" + key, lines);
    }
    const auto order = [&orders](const std::string& pointer) {
        const auto it = orders.find(pointer);
        return it == orders.end() ? std::numeric_limits<long>::max() : it->second;
    };
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const auto& x, const auto& y) { return order(x.first) < order(y.first); });
    std::vector<std::string> out;
    for (auto& [pointer, line] : lines)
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
    const savedata::SaveFile second = b.empty() ? first : ReadSave(b, Access::Inspect, files);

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
        if (!slot && !inFirst && !inSecond)
            continue;
        if (!slot && inFirst != inSecond) {
            out << label << ": a save only in " << (inFirst ? a : b).string() << '\n';
            differ = true;
            continue;
        }
        savedata::SaveFile x = first, y = second;
        SelectSlot(x, left);  // an error for a chosen slot without a save
        SelectSlot(y, right);
        WalkOrders orders;
        const auto before = DumpSlot(x, &orders);
        for (const std::string& line : Differences(before, DumpSlot(y), orders)) {
            out << label << ": " << line << '\n';
            differ = true;
        }
    }
    return differ;
}

}  // namespace savecli
