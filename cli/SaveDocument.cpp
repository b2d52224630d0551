#include "cli/SaveDocument.h"

#include "cli/SlotView.h"
#include "savedata/FieldMap.h"
#include "savedata/Limits.h"
#include "savedata/NameTables.h"

#include <array>
#include <limits>
#include <optional>

namespace savecli {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using savedata::CheckList;
using savedata::Combo;
using savedata::kBoxX, savedata::kBoxY, savedata::kBoxZ, savedata::kHoursBox, savedata::kMinutesBox,
    savedata::kMoneyBox, savedata::kFoodBox, savedata::kEncounterBox, savedata::kMasteryBox;
using savedata::kCodeColumn, savedata::kCountColumn, savedata::kNameColumn, savedata::kValueColumn;
using savedata::kFirstEquipmentRow, savedata::kFirstRangeRow, savedata::kStarsRow;
using savedata::kLeadGrid, savedata::kCompanionGrid, savedata::kInventoryGrid;
using savedata::kLeadSoubiLabel, savedata::kCompanionSoubiLabel;

// ---------------------------------------------------------------------------------------------
// Where each key of the document is shown in the window.

struct RowKey {
    std::string_view key;
    int row;
};
// The stats of a party record, in the order of the grid rows; the lead and the companions share them.
constexpr std::array<RowKey, 12> kStatKeys{{{"level", savedata::kLevelRow},
                                            {"current_hp", savedata::kCurrentHpRow},
                                            {"max_hp", savedata::kMaxHpRow},
                                            {"current_tp", savedata::kCurrentTpRow},
                                            {"max_tp", savedata::kMaxTpRow},
                                            {"experience", savedata::kExperienceRow},
                                            {"strength", savedata::kStrengthRow},
                                            {"constitution", savedata::kConstitutionRow},
                                            {"agility", savedata::kAgilityRow},
                                            {"luck", savedata::kLuckRow},
                                            {"base_hit", savedata::kBaseHitRow},
                                            {"base_evasion", savedata::kBaseEvasionRow}}};
constexpr int kEquipmentSlots = 7;
constexpr std::array<RowKey, 4> kRangeKeys{{{"short_slash", kFirstRangeRow},
                                            {"short_thrust", kFirstRangeRow + 1},
                                            {"long_slash", kFirstRangeRow + 2},
                                            {"long_thrust", kFirstRangeRow + 3}}};

struct BoxKey {
    std::string_view key;
    int box;
};
constexpr std::array<BoxKey, 3> kWorldBoxes{{{"money", kMoneyBox}, {"food", kFoodBox}, {"encounter", kEncounterBox}}};
constexpr std::array<BoxKey, 2> kTimeBoxes{{{"hours", kHoursBox}, {"minutes", kMinutesBox}}};
constexpr std::array<BoxKey, 3> kPositionBoxes{{{"x", kBoxX}, {"y", kBoxY}, {"z", kBoxZ}}};

constexpr int kFirstCompanion = 2, kLastCompanion = 5, kInventoryPlaces = 320;

// The selections the load and store sequences run with: the first position goes with the first
// mastery skill, and every other skill and position is visited once.
struct Selection {
    int companionNo;
    int skillIndex;
};
std::vector<Selection> Selections()
{
    std::vector<Selection> selections;
    const auto& skills = savedata::kMasterySkills;
    for (std::size_t k = 0; k < std::max<std::size_t>(skills.size(), kLastCompanion - kFirstCompanion + 1); ++k) {
        const int position = kFirstCompanion + static_cast<int>(k);
        selections.push_back(
            {position <= kLastCompanion ? position : kFirstCompanion, skills[std::min(k, skills.size() - 1)]});
    }
    return selections;
}

// ---------------------------------------------------------------------------------------------
// Dump

ordered_json Named(int index, std::string_view name) { return ordered_json{{"index", index}, {"name", name}}; }

// Reads the values of a document from views and notes, for each value's JSON pointer, where the load
// sequence showed it: `base` orders the views (the first selection's before the companions').
class Dumper {
public:
    explicit Dumper(WalkOrders* orders) : orders_(orders) {}

    std::uint32_t Cell(const SlotView& v, long base, const std::string& path, int grid, int col, int row)
    {
        Note(v, base, path, SlotView::CellKey(grid, col, row));
        return v.CellValue(grid, col, row);
    }
    std::uint32_t Box(const SlotView& v, long base, const std::string& path, int box)
    {
        Note(v, base, path, SlotView::BoxKey(box));
        return v.EditValue(box);
    }
    bool Item(const SlotView& v, long base, const std::string& path, CheckList list, int item)
    {
        Note(v, base, path, SlotView::ListKey(list, item));
        return v.Checked(list, item);
    }
    int Index(const SlotView& v, long base, const std::string& path, Combo combo)
    {
        Note(v, base, path, SlotView::ComboKey(combo));
        return v.ItemIndex(combo);
    }
    bool Npc(const SlotView& v, long base, const std::string& path)
    {
        Note(v, base, path, SlotView::kNpcKey);
        return v.NpcChecked();
    }

    template <std::size_t N>
    ordered_json NameFlags(const SlotView& view, const std::string& path, CheckList list,
                           const std::array<std::string_view, N>& names, const char* flag)
    {
        ordered_json entries = ordered_json::array();
        for (std::size_t i = 0; i < N; ++i) {
            const std::string at = path + "/" + std::to_string(i) + "/" + flag;
            entries.push_back({{"name", names[i]}, {flag, Item(view, 0, at, list, static_cast<int>(i))}});
        }
        return entries;
    }

    ordered_json PartyStats(const SlotView& view, long base, const std::string& path, int grid, int firstLabel)
    {
        ordered_json stats;
        for (const RowKey& k : kStatKeys)
            stats[std::string(k.key)] = Cell(view, base, path + "/" + std::string(k.key), grid, kValueColumn, k.row);
        ordered_json equipment = ordered_json::array();
        for (int i = 0; i < kEquipmentSlots; ++i) {
            const std::string at = path + "/equipment/" + std::to_string(i) + "/code";
            equipment.push_back({{"code", Cell(view, base, at, grid, kValueColumn, kFirstEquipmentRow + i)},
                                 {"name", view.SoubiCaption(firstLabel + i)}});
        }
        stats["equipment"] = equipment;
        return stats;
    }

    ordered_json Lead(savedata::SaveFile& save, const SlotView& view)
    {
        ordered_json lead = PartyStats(view, 0, "/lead", kLeadGrid, kLeadSoubiLabel);
        ordered_json ranges;
        for (const RowKey& k : kRangeKeys)
            ranges[std::string(k.key)] =
                Cell(view, 0, "/lead/ranges/" + std::string(k.key), kLeadGrid, kValueColumn, k.row);
        lead["ranges"] = ranges;
        lead["stars"] = Cell(view, 0, "/lead/stars", kLeadGrid, kValueColumn, kStarsRow);
        const int title = Index(view, 0, "/lead/title/index", Combo::cmbTitle);
        lead["title"] = Named(title, savedata::TitleNames.at(static_cast<std::size_t>(title)));
        ordered_json skills = ordered_json::array();
        for (std::size_t i = 0; i < savedata::SkillNames.size(); ++i) {
            const int skill = static_cast<int>(i);
            const std::string at = "/lead/skills/" + std::to_string(i);
            ordered_json entry{{"number", skill + 1},
                               {"name", savedata::SkillNames[i]},
                               {"learned", Item(view, 0, at + "/learned", CheckList::clstOugi, skill)}};
            if (savedata::IsMasterySkill(skill))
                entry["mastery"] = Box(ShowSlot(save, kFirstCompanion, skill), 0, at + "/mastery", kMasteryBox);
            skills.push_back(entry);
        }
        lead["skills"] = skills;
        return lead;
    }

    ordered_json Companion(const SlotView& view)
    {
        // Each position's values come after everything the first selection shows, positions in order.
        const long base = kPositionOrder * (view.CompanionNo() - 1);
        const std::string path = "/companions/" + std::to_string(view.CompanionNo() - kFirstCompanion);
        ordered_json companion;
        companion["position"] = view.CompanionNo();
        const int chara = Index(view, base, path + "/character/index", Combo::cmbChara);
        companion["character"] = Named(chara, savedata::CharacterNames.at(static_cast<std::size_t>(chara)));
        companion["npc"] = Npc(view, base, path + "/npc");
        companion.update(PartyStats(view, base, path, kCompanionGrid, kCompanionSoubiLabel));
        ordered_json spells = ordered_json::array();
        const auto names = savedata::SpellList(view.ShownCharacter());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string at = path + "/spells/" + std::to_string(i) + "/learned";
            spells.push_back(
                {{"name", names[i]}, {"learned", Item(view, base, at, CheckList::clstJutu, static_cast<int>(i))}});
        }
        companion["spells"] = spells;
        return companion;
    }

    ordered_json World(const SlotView& view)
    {
        ordered_json world;
        for (const BoxKey& k : kWorldBoxes)
            world[std::string(k.key)] = Box(view, 0, "/world/" + std::string(k.key), k.box);
        for (const BoxKey& k : kTimeBoxes)
            world["time"][std::string(k.key)] = Box(view, 0, "/world/time/" + std::string(k.key), k.box);
        for (const BoxKey& k : kPositionBoxes) {
            world["position"][std::string(k.key)] = Box(view, 0, "/world/position/" + std::string(k.key), k.box);
        }
        return world;
    }

    ordered_json Inventory(const SlotView& view)
    {
        ordered_json inventory = ordered_json::array();
        for (int place = 1; place <= kInventoryPlaces; ++place) {
            const std::string at = "/inventory/" + std::to_string(place - 1);
            inventory.push_back({{"place", place},
                                 {"code", Cell(view, 0, at + "/code", kInventoryGrid, kCodeColumn, place)},
                                 {"name", view.CellText(kInventoryGrid, kNameColumn, place)},
                                 {"count", Cell(view, 0, at + "/count", kInventoryGrid, kCountColumn, place)}});
        }
        return inventory;
    }

private:
    static constexpr long kPositionOrder = 100000;  // more than any view shows

    void Note(const SlotView& view, long base, const std::string& path, const std::string& control)
    {
        if (orders_ != nullptr)
            (*orders_)[path] = base + view.WalkOrder(control);
    }

    WalkOrders* orders_;
};

// ---------------------------------------------------------------------------------------------
// Apply: the document's values entered as the window takes typed values.

// A value of the document and its JSON pointer.
struct Node {
    const json& value;
    std::string pointer;

    [[noreturn]] void Fail(const std::string& problem) const { throw DocumentError(pointer, problem); }
    const json* Find(std::string_view key) const
    {
        const auto it = value.find(key);
        return it == value.end() ? nullptr : &*it;
    }
    Node At(std::string_view key) const { return {value.at(std::string(key)), pointer + "/" + std::string(key)}; }
    Node At(std::size_t index) const { return {value.at(index), pointer + "/" + std::to_string(index)}; }
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
};

// An object whose keys are all among `allowed`.
void ExpectObject(const Node& node, std::initializer_list<std::string_view> allowed)
{
    if (!node.value.is_object())
        node.Fail("must be an object");
    for (const auto& [key, unused] : node.value.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            throw DocumentError(node.pointer + "/" + key, "unknown key");
        }
    }
}

// An array of at most `most` entries; entry i stands for the window's entry i.
void ExpectArray(const Node& node, std::size_t most, std::string_view what)
{
    if (!node.value.is_array())
        node.Fail("must be an array");
    if (node.value.size() > most)
        node.Fail("has " + std::to_string(node.value.size()) + " entries; there are " + std::to_string(most) + " " +
                  std::string(what));
}

// The largest number the window's text-to-number conversion takes.
constexpr std::uint64_t kLargestNumber = std::numeric_limits<std::int32_t>::max();

std::uint32_t NumberOf(const Node& node)
{
    const json& v = node.value;
    if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() < 0)
        node.Fail("must not be negative (" + v.dump() + ")");
    if (v.is_number_integer()) {
        const auto n =
            v.is_number_unsigned() ? v.get<std::uint64_t>() : static_cast<std::uint64_t>(v.get<std::int64_t>());
        if (n > kLargestNumber)
            node.Fail("is too large (" + v.dump() + "; at most " + std::to_string(kLargestNumber) + ")");
        return static_cast<std::uint32_t>(n);
    }
    if (v.is_number_float())
        node.Fail("must be a whole number (" + v.dump() + ")");
    node.Fail("must be a number, not " + std::string(v.type_name()));
}

bool BoolOf(const Node& node)
{
    if (!node.value.is_boolean())
        node.Fail("must be true or false, not " + std::string(node.value.type_name()));
    return node.value.get<bool>();
}

void ExpectName(const Node& parent, std::string_view expected)
{
    if (!parent.Has("name"))
        return;
    const Node name = parent.At("name");
    if (!name.value.is_string())
        name.Fail("must be a string");
    if (name.value.get<std::string>() != expected) {
        name.Fail("\"" + name.value.get<std::string>() + "\" does not match \"" + std::string(expected) + "\"");
    }
}

void ExpectIdentity(const Node& parent, std::string_view key, int expected)
{
    if (!parent.Has(key))
        return;
    const Node node = parent.At(key);
    if (!node.value.is_number_integer() || node.value.get<std::int64_t>() != expected) {
        node.Fail("must be " + std::to_string(expected) + " for this entry");
    }
}

// Enters values into one view, collecting a warning for each value brought down to its limit.
class Entry {
public:
    Entry(savedata::SaveFile& save, SlotView& view, std::vector<std::string>& warnings)
        : save_(save), view_(view), warnings_(warnings)
    {}

    // A grid cell, clamped as a finished edit in the window clamps it. A value equal to what the
    // cell shows is no edit: a loaded value above the limit stays, as it does in the window.
    std::uint32_t Cell(const Node& node, int grid, int col, int row)
    {
        std::uint32_t value = NumberOf(node);
        if (value == view_.CellValue(grid, col, row))
            return value;
        if (const auto rule = savedata::CellRuleOf(grid, col, row); rule && value > rule->largest) {
            Warn(node, value, rule->largest);
            value = rule->largest;
        }
        view_.SetCellValue(grid, col, row, value);
        return value;
    }
    // An edit box, which clamps every change itself.
    void Box(const Node& node, int box)
    {
        const std::uint32_t value = NumberOf(node);
        if (value == view_.EditValue(box))
            return;
        if (const auto limit = savedata::EditBoxLimit(box); limit && value > *limit)
            Warn(node, value, *limit);
        view_.SetEditValue(box, value);
    }
    void Check(const Node& node, CheckList list, int item) { view_.SetChecked(list, item, BoolOf(node)); }

    template <std::size_t N>
    void Choice(const Node& parent, std::string_view key, Combo combo, const std::array<std::string_view, N>& names)
    {
        if (!parent.Has(key))
            return;
        const Node node = parent.At(key);
        ExpectObject(node, {"index", "name"});
        int index = view_.ItemIndex(combo);
        if (node.Has("index")) {
            const Node at = node.At("index");
            const std::uint32_t wanted = NumberOf(at);
            if (wanted >= N)
                at.Fail("must be 0.." + std::to_string(N - 1) + " (" + std::to_string(wanted) + ")");
            index = static_cast<int>(wanted);
        }
        if (index < 0)
            node.Fail("nothing is selected; give an index");
        ExpectName(node, names[static_cast<std::size_t>(index)]);
        if (index == view_.ItemIndex(combo))
            return;
        view_.SetItemIndex(combo, index);
        // A new character brings its own spell list, loaded from the position's spell flags, as
        // choosing it in the window does.
        if (combo == Combo::cmbChara)
            savedata::RefreshSpellList(save_, view_, false);
    }

    void PartyRecord(const Node& node, int grid, int firstLabel)
    {
        for (const RowKey& k : kStatKeys) {
            if (node.Has(k.key))
                Cell(node.At(k.key), grid, kValueColumn, k.row);
        }
        if (!node.Has("equipment"))
            return;
        const Node equipment = node.At("equipment");
        ExpectArray(equipment, kEquipmentSlots, "equipment slots");
        for (std::size_t i = 0; i < equipment.value.size(); ++i) {
            const Node slot = equipment.At(i);
            ExpectObject(slot, {"code", "name"});
            const int row = kFirstEquipmentRow + static_cast<int>(i);
            if (!slot.Has("code")) {
                ExpectName(slot, view_.SoubiCaption(firstLabel + static_cast<int>(i)));
                continue;
            }
            const std::uint32_t code = NumberOf(slot.At("code"));
            ExpectName(slot, savedata::ItemName(static_cast<int>(code)));
            const std::uint32_t entered = Cell(slot.At("code"), grid, kValueColumn, row);
            view_.SetSoubiItemName(firstLabel + static_cast<int>(i), static_cast<int>(entered));
        }
    }

    template <std::size_t N>
    void NameFlags(const Node& parent, std::string_view key, CheckList list,
                   const std::array<std::string_view, N>& names, std::string_view flag, std::string_view what)
    {
        if (!parent.Has(key))
            return;
        const Node node = parent.At(key);
        ExpectArray(node, N, what);
        for (std::size_t i = 0; i < node.value.size(); ++i) {
            const Node entry = node.At(i);
            ExpectObject(entry, {"name", flag});
            ExpectName(entry, names[i]);
            if (entry.Has(flag))
                Check(entry.At(flag), list, static_cast<int>(i));
        }
    }

    SlotView& View() { return view_; }

private:
    void Warn(const Node& node, std::uint32_t value, std::uint32_t limit)
    {
        warnings_.push_back(node.pointer + ": " + std::to_string(value) + " is above its limit; " +
                            std::to_string(limit) + " is stored");
    }

    savedata::SaveFile& save_;
    SlotView& view_;
    std::vector<std::string>& warnings_;
};

void ApplyLead(Entry& entry, const Node& lead, int skillIndex)
{
    ExpectObject(lead,
                 {"level", "current_hp", "max_hp", "current_tp", "max_tp", "experience", "strength", "constitution",
                  "agility", "luck", "base_hit", "base_evasion", "equipment", "ranges", "stars", "title", "skills"});
    entry.PartyRecord(lead, kLeadGrid, kLeadSoubiLabel);
    if (lead.Has("ranges")) {
        const Node ranges = lead.At("ranges");
        ExpectObject(ranges, {"short_slash", "short_thrust", "long_slash", "long_thrust"});
        for (const RowKey& k : kRangeKeys) {
            if (ranges.Has(k.key))
                entry.Cell(ranges.At(k.key), kLeadGrid, kValueColumn, k.row);
        }
    }
    if (lead.Has("stars"))
        entry.Cell(lead.At("stars"), kLeadGrid, kValueColumn, kStarsRow);
    entry.Choice(lead, "title", Combo::cmbTitle, savedata::TitleNames);
    if (!lead.Has("skills"))
        return;
    const Node skills = lead.At("skills");
    ExpectArray(skills, savedata::SkillNames.size(), "skills");
    for (std::size_t i = 0; i < skills.value.size(); ++i) {
        const Node skill = skills.At(i);
        const int index = static_cast<int>(i);
        ExpectObject(skill, {"number", "name", "learned", "mastery"});
        ExpectIdentity(skill, "number", index + 1);
        ExpectName(skill, savedata::SkillNames[i]);
        if (skill.Has("learned"))
            entry.Check(skill.At("learned"), CheckList::clstOugi, index);
        if (!skill.Has("mastery"))
            continue;
        if (!savedata::IsMasterySkill(index))
            skill.At("mastery").Fail("this skill has no mastery");
        if (index == skillIndex)
            entry.Box(skill.At("mastery"), kMasteryBox);
        else
            NumberOf(skill.At("mastery"));  // entered when its skill is selected; its type is checked now
    }
}

// The mastery of the selected skill alone, for the selections after the first.
void ApplyMastery(Entry& entry, const Node& document, int skillIndex)
{
    if (!document.Has("lead"))
        return;
    const Node lead = document.At("lead");
    if (!lead.Has("skills"))
        return;
    const Node skills = lead.At("skills");
    const auto at = static_cast<std::size_t>(skillIndex);
    if (at >= skills.value.size())
        return;
    const Node skill = skills.At(at);
    if (skill.Has("mastery"))
        entry.Box(skill.At("mastery"), kMasteryBox);
}

void ApplyCompanion(Entry& entry, const Node& companion, int position)
{
    ExpectObject(companion,
                 {"position", "character", "npc", "level", "current_hp", "max_hp", "current_tp", "max_tp", "experience",
                  "strength", "constitution", "agility", "luck", "base_hit", "base_evasion", "equipment", "spells"});
    ExpectIdentity(companion, "position", position);
    entry.Choice(companion, "character", Combo::cmbChara, savedata::CharacterNames);
    if (companion.Has("npc"))
        entry.View().SetNpcChecked(BoolOf(companion.At("npc")));
    entry.PartyRecord(companion, kCompanionGrid, kCompanionSoubiLabel);
    if (!companion.Has("spells"))
        return;
    const Node spells = companion.At("spells");
    const auto names = savedata::SpellList(entry.View().ShownCharacter());
    if (!spells.value.is_array())
        spells.Fail("must be an array");
    if (spells.value.size() > names.size()) {
        spells.Fail("has " + std::to_string(spells.value.size()) + " entries; the character's spell list has " +
                    std::to_string(names.size()));
    }
    for (std::size_t i = 0; i < spells.value.size(); ++i) {
        const Node spell = spells.At(i);
        ExpectObject(spell, {"name", "learned"});
        ExpectName(spell, names[i]);
        if (spell.Has("learned"))
            entry.Check(spell.At("learned"), CheckList::clstJutu, static_cast<int>(i));
    }
}

void ApplyWorld(Entry& entry, const Node& world)
{
    ExpectObject(world, {"money", "food", "encounter", "time", "position"});
    for (const BoxKey& k : kWorldBoxes) {
        if (world.Has(k.key))
            entry.Box(world.At(k.key), k.box);
    }
    if (world.Has("time")) {
        const Node time = world.At("time");
        ExpectObject(time, {"hours", "minutes"});
        for (const BoxKey& k : kTimeBoxes) {
            if (time.Has(k.key))
                entry.Box(time.At(k.key), k.box);
        }
    }
    if (world.Has("position")) {
        const Node position = world.At("position");
        ExpectObject(position, {"x", "y", "z"});
        for (const BoxKey& k : kPositionBoxes) {
            if (position.Has(k.key))
                entry.Box(position.At(k.key), k.box);
        }
    }
}

void ApplyInventory(Entry& entry, const Node& inventory)
{
    ExpectArray(inventory, kInventoryPlaces, "inventory places");
    for (std::size_t i = 0; i < inventory.value.size(); ++i) {
        const Node place = inventory.At(i);
        const int row = static_cast<int>(i) + 1;
        ExpectObject(place, {"place", "code", "name", "count"});
        ExpectIdentity(place, "place", row);
        if (place.Has("code")) {
            const std::uint32_t code = NumberOf(place.At("code"));
            ExpectName(place, savedata::ItemName(static_cast<int>(code)));
            const std::uint32_t entered = entry.Cell(place.At("code"), kInventoryGrid, kCodeColumn, row);
            entry.View().SetCellItemName(kInventoryGrid, kNameColumn, row, static_cast<int>(entered));
        } else {
            ExpectName(place, entry.View().CellText(kInventoryGrid, kNameColumn, row));
        }
        if (place.Has("count"))
            entry.Cell(place.At("count"), kInventoryGrid, kCountColumn, row);
    }
}

// Everything that the first selection shows besides the companion: the lead, the world, the lists.
void ApplyCommon(Entry& entry, const Node& document, int skillIndex)
{
    if (document.Has("lead"))
        ApplyLead(entry, document.At("lead"), skillIndex);
    if (document.Has("world"))
        ApplyWorld(entry, document.At("world"));
    entry.NameFlags(document, "events", CheckList::clstEvnt, savedata::EventNames, "set", "events");
    entry.NameFlags(document, "valuables", CheckList::clstItem, savedata::ValuableNames, "set", "valuables");
    if (document.Has("inventory"))
        ApplyInventory(entry, document.At("inventory"));
}

}  // namespace

ordered_json DumpSlot(savedata::SaveFile& save, WalkOrders* orders)
{
    const std::vector<Selection> selections = Selections();
    const SlotView first = ShowSlot(save, selections.front().companionNo, selections.front().skillIndex);
    Dumper dumper(orders);
    ordered_json document;
    document["format"] = kDocumentFormat;
    document["slot"] = save.CurrentSlotNumber();
    document["lead"] = dumper.Lead(save, first);
    document["companions"] = ordered_json::array();
    for (int position = kFirstCompanion; position <= kLastCompanion; ++position) {
        document["companions"].push_back(dumper.Companion(ShowSlot(save, position, selections.front().skillIndex)));
    }
    document["world"] = dumper.World(first);
    document["events"] = dumper.NameFlags(first, "/events", CheckList::clstEvnt, savedata::EventNames, "set");
    document["valuables"] = dumper.NameFlags(first, "/valuables", CheckList::clstItem, savedata::ValuableNames, "set");
    document["inventory"] = dumper.Inventory(first);
    return document;
}

std::vector<std::string> ApplyDocument(savedata::SaveFile& save, const json& document)
{
    const Node root{document, ""};
    ExpectObject(root, {"format", "slot", "lead", "companions", "world", "events", "valuables", "inventory"});
    if (root.Has("format") && root.At("format").value != kDocumentFormat) {
        root.At("format").Fail("must be \"" + std::string(kDocumentFormat) + "\"");
    }
    // The slot the document came from; any slot may take it, so it is only checked for its form.
    if (root.Has("slot") && (NumberOf(root.At("slot")) < 1 || NumberOf(root.At("slot")) > savedata::kSlotCount)) {
        root.At("slot").Fail("must be 1, 2 or 3");
    }
    std::optional<Node> companions;
    if (root.Has("companions")) {
        companions.emplace(root.At("companions"));
        ExpectArray(*companions, kLastCompanion - kFirstCompanion + 1, "companion positions");
    }

    std::vector<std::string> warnings;
    const std::vector<Selection> selections = Selections();
    for (std::size_t k = 0; k < selections.size(); ++k) {
        const Selection s = selections[k];
        SlotView view = ShowSlot(save, s.companionNo, s.skillIndex);
        Entry entry(save, view, warnings);
        const bool firstVisit = k <= static_cast<std::size_t>(kLastCompanion - kFirstCompanion);
        if (k == 0)
            ApplyCommon(entry, root, s.skillIndex);
        else
            ApplyMastery(entry, root, s.skillIndex);
        const auto index = static_cast<std::size_t>(s.companionNo - kFirstCompanion);
        if (firstVisit && companions && index < companions->value.size())
            ApplyCompanion(entry, companions->At(index), s.companionNo);
        savedata::StoreSequence(save, view);
    }
    return warnings;
}

}  // namespace savecli
