#include "cli/FieldListing.h"

#include "savedata/FieldMap.h"
#include "savedata/Limits.h"
#include "savedata/NameTables.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace savecli {

namespace {

using nlohmann::ordered_json;
using savedata::WalkRow;

constexpr std::array<std::string_view, 2> kComboNames{"cmbChara", "cmbTitle"};

// A window that notes every control a field's Load shows it in, so that the listing says what the
// rules do rather than what a second table claims.
class ShownIn final : public savedata::FieldView {
public:
    // The controls the field at `offset` (in the slot) shows in, as "sGrid1 row 3", "clstEvnt items 5, 7, 9".
    static std::string Of(int offset, int width)
    {
        savedata::SaveFile save;
        ShownIn view;
        savedata::LoadField(save, view, offset, width);
        std::string text;
        for (const auto& [control, numbers] : view.shown_) {
            if (!text.empty())
                text += ", ";
            text += control + Numbers(numbers);
        }
        return text;
    }

    // " item 3", " items 5, 7, 9", " items 0..20"; the word comes with the control's name.
    static std::string Numbers(const std::vector<int>& numbers)
    {
        if (numbers.empty())
            return {};
        std::string text = numbers.size() == 1 ? " " : "s ";
        for (std::size_t i = 0; i < numbers.size();) {
            std::size_t j = i;
            while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
                ++j;
            if (i != 0)
                text += ", ";
            text += std::to_string(numbers[i]);
            if (j >= i + 2)
                text += ".." + std::to_string(numbers[j]);
            else if (j == i + 1)
                text += ", " + std::to_string(numbers[j]);
            i = j + 1;
        }
        return text;
    }

    std::string CellText(int, int, int) const override { return {}; }
    void SetCellText(int grid, int col, int row, std::string_view) override
    {
        Note("sGrid" + std::to_string(grid) + " row " + std::to_string(row) + " col", col);
    }
    std::string EditText(int) const override { return {}; }
    void SetEditText(int box, std::string_view) override { Note("txtValue" + std::to_string(box)); }
    bool Checked(savedata::CheckList, int) const override { return false; }
    void SetChecked(savedata::CheckList list, int item, bool) override
    {
        Note(std::string(savedata::CheckListName(list)) + " item", item);
    }
    int ItemCount(savedata::CheckList) const override { return 0; }
    int ItemIndex(savedata::Combo) const override { return 0; }
    void SetItemIndex(savedata::Combo combo, int) override
    {
        Note(std::string(kComboNames[static_cast<std::size_t>(combo)]));
    }
    bool NpcChecked() const override { return false; }
    void SetNpcChecked(bool) override { Note("chkNpc"); }
    void SetSoubiCaption(int number, std::string_view) override { Note("lblSoubi" + std::to_string(number)); }
    void SetMasteryBoxEnabled(bool) override {}
    bool FillSpellList(bool) override { return false; }
    int CompanionNo() const override { return 2; }
    int SkillIndex() const override { return 0; }
    int ShownCharacter() const override { return kLongestSpellList; }

private:
    static constexpr int kLongestSpellList = 3;  // アーチェ, 24 spells
    void Note(const std::string& control, int number = -1)
    {
        auto it = std::find_if(shown_.begin(), shown_.end(), [&](const auto& s) { return s.first == control; });
        if (it == shown_.end())
            it = shown_.insert(shown_.end(), {control, {}});
        if (number >= 0 && std::find(it->second.begin(), it->second.end(), number) == it->second.end())
            it->second.push_back(number);
    }
    std::vector<std::pair<std::string, std::vector<int>>> shown_;
};

// The largest value the window lets the row's control hold; null where it shows flags or nothing.
ordered_json LimitOf(const WalkRow& row)
{
    switch (row.shown) {
    case WalkRow::Shown::Cell: return savedata::CellRuleOf(row.number, savedata::kValueColumn, row.index)->largest;
    case WalkRow::Shown::Box: return *savedata::EditBoxLimit(row.number);
    case WalkRow::Shown::Combo:
        return row.combo == savedata::Combo::cmbChara ? savedata::CharacterNames.size() - 1
                                                      : savedata::TitleNames.size() - 1;
    default: return nullptr;
    }
}

// `base` is where the row's offsets start in the slot: 0, or the first companion's record or spell flags.
ordered_json Entry(const WalkRow& row, int offset, int base = 0)
{
    return ordered_json{{"name", row.name},
                        {"offset", offset},
                        {"width", row.width},
                        {"count", row.count},
                        {"shown_in", ShownIn::Of(base + offset, row.width)},
                        {"limit", LimitOf(row)}};
}

ordered_json Entries(const std::vector<WalkRow>& rows, int base = 0)
{
    ordered_json entries = ordered_json::array();
    for (const WalkRow& row : rows)
        entries.push_back(Entry(row, row.offset, base));
    return entries;
}

}  // namespace

ordered_json FieldListing()
{
    ordered_json listing;
    listing["common"] = Entries(savedata::CommonWalkRows());

    const WalkRow mastery = savedata::MasteryRow();
    ordered_json masteries = ordered_json::array();
    for (const int skill : savedata::kMasterySkills) {
        WalkRow row = mastery;
        row.name = "MasteryTable";
        masteries.push_back(Entry(row, mastery.offset + skill));
        masteries.back()["skill"] = skill;
    }
    listing["mastery"] = masteries;

    ordered_json positions = ordered_json::array();
    for (int p = savedata::kFirstCompanion; p <= savedata::kLastCompanion; ++p) {
        positions.push_back({{"position", p},
                             {"record", savedata::CompanionRecordStart(p)},
                             {"spell_flags", savedata::SpellFlagsStart(p)}});
    }
    listing["companion_positions"] = positions;
    listing["companion"] = Entries(savedata::CompanionWalkRows(), savedata::CompanionRecordStart(2));
    listing["spell_flags"] = Entry(savedata::SpellFlagsRow(), 0, savedata::SpellFlagsStart(2));
    return listing;
}

void PrintFieldListing(const ordered_json& listing, std::ostream& out)
{
    const auto print = [&out](const ordered_json& e) {
        const std::string limit = e["limit"].is_null() ? "-" : e["limit"].dump();
        char line[256];
        const auto offset = e["offset"].get<int>();
        std::string name = e["name"].get<std::string>();
        if (e.contains("skill"))
            name += "[" + std::to_string(e["skill"].get<int>()) + "]";
        std::snprintf(line, sizeof line, "  %-16s %5d (0x%03X) %5d %5d  %-30s %s", name.c_str(), offset, offset,
                      e["width"].get<int>(), e["count"].get<int>(), e["shown_in"].get<std::string>().c_str(),
                      limit.c_str());
        out << line << '\n';
    };
    const char* header = "  name             offset         width count  shown in (the first field)     limit\n";
    out << "WalkCommonFields, offsets in the slot:\n" << header;
    for (const auto& e : listing["common"])
        print(e);
    out << "\nTransferSkillMastery, byte of the selected skill:\n" << header;
    for (const auto& e : listing["mastery"])
        print(e);
    out << "\nWalkCompanionFields, offsets in the party record of the companion position:\n";
    for (const auto& p : listing["companion_positions"]) {
        out << "  position " << p["position"].get<int>() << ": record at " << p["record"].get<int>()
            << ", spell flags at " << p["spell_flags"].get<int>() << '\n';
    }
    out << header;
    for (const auto& e : listing["companion"])
        print(e);
    out << "\nTransferCompanionSpells, offsets from the position's spell flags:\n" << header;
    print(listing["spell_flags"]);
}

}  // namespace savecli
