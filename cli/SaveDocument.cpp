#include "cli/SaveDocument.h"

#include "cli/SaveAccess.h"
#include "savedata/FieldMap.h"
#include "savedata/Limits.h"
#include "savedata/NameTables.h"
#include "savedata/SlotView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

namespace savecli {

using savedata::SlotView;

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using savedata::CheckList;
using savedata::Combo;

// ---------------------------------------------------------------------------------------------
// What dump and load share: where in the document and in the window a node is.

// The name tables by Names; the spell list is that of the character shown.
std::span<const std::string_view> NamesOf(Names names, const SlotView& view)
{
    // The spell list follows the view, so the answer changes when another position is shown or
    // another character is chosen. Ask again after either.
    return names == Names::Spells ? savedata::SpellList(view.ShownCharacter()) : NameTable(names);
}

int EntryCount(const Node& array, const SlotView& view)
{
    // For spells the length is that of the shown character's list, so the position has to be shown
    // before the entries are counted.
    return array.names == Names::Spells ? static_cast<int>(NamesOf(array.names, view).size()) : EntryCount(array);
}

// The window's switch of the party position and of the selected skill: with `storeShown`, what the
// old selection shows goes back into the slot first (as the window does before it switches).
void ShowPosition(savedata::SaveFile& save, SlotView& view, int position, bool storeShown)
{
    // Nothing is stored or loaded when the position is already shown, which also keeps values just
    // entered there from being overwritten by a load.
    if (view.CompanionNo() == position)
        return;
    // Must come before Select: the view would otherwise already stand for the new position and the
    // old values would be stored there. Dump passes false because it has changed nothing.
    if (storeShown) {
        savedata::WalkCompanionFields(save, view, savedata::Direction::Store);
        savedata::TransferCompanionSpells(save, view, savedata::Direction::Store);
    }
    view.Select(position, view.SkillIndex());
    // The fields are loaded before the spell list is refreshed, because that list depends on the
    // character shown.
    savedata::WalkCompanionFields(save, view, savedata::Direction::Load);
    savedata::RefreshSpellList(save, view, true);
}

void ShowSkill(savedata::SaveFile& save, SlotView& view, int skill, bool storeShown)
{
    // Works like ShowPosition, but for the mastery of one skill; the party position stays as it
    // is.
    if (view.SkillIndex() == skill)
        return;
    if (storeShown)
        savedata::TransferSkillMastery(save, view, savedata::Direction::Store);
    view.Select(view.CompanionNo(), skill);
    savedata::TransferSkillMastery(save, view, savedata::Direction::Load);
}

// A skill without mastery gets no such key in the dump. Entry refuses the key for such a skill, so
// the two directions agree.
bool Present(const Node& member, const Place& at)
{
    return member.holds != Holds::Mastery || savedata::IsMasterySkill(at.entry);
}

// ---------------------------------------------------------------------------------------------
// Dump

class Dumper {
public:
    Dumper(savedata::SaveFile& save, SlotView& view) : save_(save), view_(view) {}

    // Reading can switch the view's position and skill, so a value that depends on them is read
    // right after its own switch and never from an earlier one.
    ordered_json Value(const Node& node, const Place& at)
    {
        switch (node.holds) {
        case Holds::Members: return node.type == JsonType::Array ? Entries(node, at) : Members(node, at);
        case Holds::Lead: return Members(node, at.Party(node));
        case Holds::Companion:
            // Cells and boxes show whichever position is selected, so the switch comes before any
            // member is read.
            ShowPosition(save_, view_, at.CompanionPosition(), false);
            return Members(node, at.Party(node));
        case Holds::Choice: {
            // Number and name are both taken from this one index, so they cannot disagree in a
            // dump.
            const int index = view_.ItemIndex(node.combo);
            ordered_json choice;
            for (const Node& m : node.members) {
                choice[std::string(m.key)] =
                    m.holds == Holds::ChoiceIndex
                        ? ordered_json(index)
                        : ordered_json(NamesOf(node.names, view_)[static_cast<std::size_t>(index)]);
            }
            return choice;
        }
        case Holds::Format: return kDocumentFormat;
        case Holds::Slot: return save_.CurrentSlotNumber();
        case Holds::Cell: return view_.CellValue(at.Grid(node), node.column, at.Row(node));
        case Holds::Box: return view_.EditValue(node.number);
        // The box shows the selected skill alone; without the switch every entry would repeat the
        // same mastery.
        case Holds::Mastery: ShowSkill(save_, view_, at.entry, false); return view_.EditValue(node.number);
        case Holds::Flag: return view_.Checked(node.list, at.entry);
        case Holds::Npc: return view_.NpcChecked();
        // node.number is what the first entry is called: with 1, entry 0 gives 1 and entry 4 gives
        // 5.
        case Holds::Ordinal: return node.number + at.entry;
        case Holds::EntryName: return NamesOf(at.names, view_)[static_cast<std::size_t>(at.entry)];
        case Holds::CodeName: return ShownName(node, at);
        case Holds::ChoiceIndex:
        case Holds::ChoiceName: break;  // within their Choice
        }
        // Reached by the two kinds that the Choice case writes itself.
        return nullptr;
    }

    std::string ShownName(const Node& node, const Place& at) const
    {
        // A node number of 0 means the name stands in a caption, found by label plus row shift;
        // another value is the grid that shows it. Entry uses the same rule when it sets a name.
        if (node.number == 0)
            return view_.SoubiCaption(at.label + at.rowShift);
        return view_.CellText(node.number, node.column, at.Row(node));
    }

private:
    ordered_json Members(const Node& node, const Place& at)
    {
        // Made as an object from the start, so a node without present members gives {} and not
        // null. An ordered object keeps the keys in the order of the tree.
        ordered_json object = ordered_json::object();
        for (const Node& m : node.members) {
            if (Present(m, at))
                object[std::string(m.key)] = Value(m, at.Member(m.key));
        }
        return object;
    }
    ordered_json Entries(const Node& node, const Place& at)
    {
        ordered_json entries = ordered_json::array();
        const int n = EntryCount(node, view_);
        // An array node has one member, the pattern for its entries; at.Entry moves the place on
        // to entry i.
        for (int i = 0; i < n; ++i)
            entries.push_back(Value(node.members.front(), at.Entry(node, i)));
        return entries;
    }

    savedata::SaveFile& save_;
    SlotView& view_;
};

// ---------------------------------------------------------------------------------------------
// Apply: the document's values entered as the window takes typed values.

// A value of the document and its JSON pointer.
struct Given {
    // Both are references, so a Given is good only while the value and the pointer string live. It
    // is made for a call, not for keeping.
    const json& value;
    const std::string& pointer;

    [[noreturn]] void Fail(const std::string& problem) const { throw DocumentError(pointer, problem); }
};

// The largest number the window's text-to-number conversion takes.
constexpr std::uint64_t kLargestNumber = std::numeric_limits<std::int32_t>::max();

// A whole number, written as an integer or with a fraction of nothing (5.0, 1e3).
std::uint32_t NumberOf(const Given& v)
{
    const json& j = v.value;
    if (!j.is_number())
        v.Fail("must be a number, not " + std::string(j.type_name()));
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // 5.0 passes and 5.5 does not.
        if (!std::isfinite(d) || d != std::floor(d))
            v.Fail("must be a whole number (" + j.dump() + ")");
        if (d < 0)
            v.Fail("must not be negative (" + j.dump() + ")");
        // The limits are tested before the cast because converting a double outside the target's
        // range is undefined.
        if (d > static_cast<double>(kLargestNumber))
            v.Fail("is too large (" + j.dump() + "; at most " + std::to_string(kLargestNumber) + ")");
        return static_cast<std::uint32_t>(d);
    }
    if (!j.is_number_unsigned() && j.get<std::int64_t>() < 0)
        v.Fail("must not be negative (" + j.dump() + ")");
    // Both kinds of integer are brought to 64 unsigned bits before the test, so 2147483648 is
    // refused instead of being cut to 32 bits. The sign was checked above, so the cast cannot
    // wrap.
    const auto n = j.is_number_unsigned() ? j.get<std::uint64_t>() : static_cast<std::uint64_t>(j.get<std::int64_t>());
    if (n > kLargestNumber)
        v.Fail("is too large (" + j.dump() + "; at most " + std::to_string(kLargestNumber) + ")");
    return static_cast<std::uint32_t>(n);
}

bool BoolOf(const Given& v)
{
    // 0 and 1 are refused too; JSON keeps numbers and booleans apart.
    if (!v.value.is_boolean())
        v.Fail("must be true or false, not " + std::string(v.value.type_name()));
    return v.value.get<bool>();
}

void ExpectName(const Given& v, std::string_view expected)
{
    if (!v.value.is_string())
        v.Fail("must be a string");
    if (v.value.get<std::string>() != expected)
        v.Fail("\"" + Shown(v.value.get<std::string>()) + "\" does not match \"" + std::string(expected) + "\"");
}

// An object whose keys are all members of `node`.
void ExpectObject(const Given& v, const Node& node)
{
    if (!v.value.is_object())
        v.Fail("must be an object");
    for (const auto& item : v.value.items()) {
        const std::string& key = item.key();
        const bool known =
            std::any_of(node.members.begin(), node.members.end(), [&](const Node& m) { return m.key == key; });
        if (!known)
            throw DocumentError(v.pointer + "/" + Shown(key), "unknown key");
    }
}

class Entry {
public:
    // shown_ works on the same save and view, so the names it reads include what has been entered
    // so far.
    Entry(savedata::SaveFile& save, SlotView& view) : save_(save), view_(view), shown_(save, view) {}

    // Values go into the view as they are met, and a switch of position stores into the save. An
    // exception midway therefore leaves the save partly changed in memory, and the caller must
    // drop it.
    void Enter(const Node& node, const json& value, const Place& at)
    {
        const Given v{value, at.pointer};
        switch (node.holds) {
        case Holds::Members:
            if (node.type == JsonType::Array)
                return Entries(node, v, at);
            return Members(node, v, at);
        case Holds::Lead: return Members(node, v, at.Party(node));
        case Holds::Companion:
            // Stores what was entered for the position being left before this one is loaded over
            // it.
            ShowPosition(save_, view_, at.CompanionPosition(), true);
            visited_.insert(at.CompanionPosition());
            return Members(node, v, at.Party(node));
        case Holds::Choice: return Choose(node, v);
        case Holds::Format:
            // A value that is not a string is unequal as well. A document without the key passes,
            // since only keys that are present reach this function.
            if (value != std::string(kDocumentFormat))
                v.Fail("must be \"" + std::string(kDocumentFormat) + "\"");
            return;
        case Holds::Slot:
            // The slot the document came from; any slot may take it, so it is only checked for its form.
            if (const auto n = NumberOf(v); n < 1 || n > savedata::kSlotCount)
                v.Fail("must be 1, 2 or 3");
            return;
        case Holds::Cell: Cell(v, at.Grid(node), node.column, at.Row(node)); return;
        case Holds::Box: return Box(v, node.number);
        case Holds::Mastery:
            if (!savedata::IsMasterySkill(at.entry))
                v.Fail("this skill has no mastery");
            ShowSkill(save_, view_, at.entry, true);
            return Box(v, node.number);
        case Holds::Flag: return view_.SetChecked(node.list, at.entry, BoolOf(v));
        case Holds::Npc: return view_.SetNpcChecked(BoolOf(v));
        case Holds::Ordinal: {
            const int expected = node.number + at.entry;
            // Catches entries that have moved: with numbers from 0, an entry that says 3 fails
            // once the one before it is removed and it stands at 2. 3.0 equals 3, but the string
            // "3" does not.
            if (!value.is_number() || value != json(expected))
                v.Fail("must be " + std::to_string(expected) + " for this entry");
            return;
        }
        case Holds::EntryName: return ExpectName(v, NamesOf(at.names, view_)[static_cast<std::size_t>(at.entry)]);
        case Holds::CodeName:
        case Holds::ChoiceIndex:
        case Holds::ChoiceName: return;  // with the code or the choice beside them
        }
    }

    // Every position visited once at least, as the window's save after a visit to each, so that a
    // document's bytes do not hang on which positions it names; then the store sequence.
    std::vector<std::string> Finish()
    {
        for (int p = savedata::kFirstCompanion; p <= savedata::kLastCompanion; ++p) {
            // insert() reports true for a position not seen before, so those the document visited
            // are not switched to again.
            if (visited_.insert(p).second)
                ShowPosition(save_, view_, p, true);
        }
        // A switch stores only the position it leaves, so the one still shown depends on this call
        // to reach the slot.
        savedata::StoreSequence(save_, view_);
        // Gives the warnings away, so Finish is to be called once, as the last step.
        return std::move(warnings_);
    }

private:
    void Members(const Node& node, const Given& v, const Place& at)
    {
        // Wrong keys fail here before any of this object's values is entered.
        ExpectObject(v, node);
        // A code's name is checked against the code given, or against the name shown without one.
        const auto code = std::find_if(node.members.begin(), node.members.end(),
                                       [](const Node& m) { return m.holds == Holds::Cell && m.key == "code"; });
        const auto name = std::find_if(node.members.begin(), node.members.end(),
                                       [](const Node& m) { return m.holds == Holds::CodeName; });
        std::optional<std::uint32_t> given;
        for (const Node& m : node.members) {
            const auto it = v.value.find(m.key);
            if (it == v.value.end())
                continue;
            const Place inner = at.Member(m.key);
            if (name != node.members.end() && &m == &*name) {
                // The name is held against the code as the document wrote it, even when that code
                // was above its limit and a smaller one was stored.
                ExpectName({*it, inner.pointer},
                           given ? savedata::ItemName(static_cast<int>(*given)) : shown_.ShownName(m, at));
                continue;
            }
            Enter(m, *it, inner);
            if (name != node.members.end() && &m == &*code) {
                given = NumberOf({*it, inner.pointer});
                // Read back after the entry, so the name shown belongs to the stored code, which
                // may have been clamped.
                const int entered = static_cast<int>(view_.CellValue(at.Grid(m), m.column, at.Row(m)));
                if (name->number == 0)
                    view_.SetSoubiItemName(at.label + at.rowShift, entered);
                else
                    view_.SetCellItemName(name->number, name->column, at.Row(*name), entered);
            }
        }
    }

    void Entries(const Node& node, const Given& v, const Place& at)
    {
        if (!v.value.is_array())
            v.Fail("must be an array");
        const int n = EntryCount(node, view_);
        // Entries are matched by position. A shorter array is allowed and leaves the rest alone:
        // two entries for a list of five set entries 0 and 1, and an empty array changes nothing.
        if (v.value.size() > static_cast<std::size_t>(n)) {
            const std::string has = "has " + std::to_string(v.value.size()) + " entries; ";
            if (node.names == Names::Spells)
                v.Fail(has + "the character's spell list has " + std::to_string(n));
            v.Fail(has + "there are " + std::to_string(n) + " " + std::string(node.entries));
        }
        for (std::size_t i = 0; i < v.value.size(); ++i)
            Enter(node.members.front(), v.value[i], at.Entry(node, static_cast<int>(i)));
    }

    void Choose(const Node& node, const Given& v)
    {
        ExpectObject(v, node);
        const auto names = NamesOf(node.names, view_);
        // Starts from the present selection, so a document with a name and no index has its name
        // checked against what is selected now.
        int index = view_.ItemIndex(node.combo);
        if (const auto it = v.value.find("index"); it != v.value.end()) {
            const std::string at = v.pointer + "/index";
            const std::uint32_t wanted = NumberOf({*it, at});
            // With eight names the largest index is 7. The test also keeps the lookup by index
            // below within the table.
            if (wanted >= names.size())
                Given{*it, at}.Fail("must be 0.." + std::to_string(names.size() - 1) + " (" + std::to_string(wanted) +
                                    ")");
            index = static_cast<int>(wanted);
        }
        // A negative index means that no entry is selected, and there is no name to compare with.
        if (index < 0)
            v.Fail("nothing is selected; give an index");
        if (const auto it = v.value.find("name"); it != v.value.end())
            ExpectName({*it, v.pointer + "/name"}, names[static_cast<std::size_t>(index)]);
        // Choosing what is already chosen must not refresh the spell list, since that would be a
        // change the document did not ask for.
        if (index == view_.ItemIndex(node.combo))
            return;
        view_.SetItemIndex(node.combo, index);
        // A new character brings its own spell list, loaded from the position's spell flags, as
        // choosing it in the window does.
        if (node.combo == Combo::cmbChara)
            savedata::RefreshSpellList(save_, view_, false);
    }

    // A grid cell, clamped as a finished edit in the window clamps it. A value equal to what the
    // cell shows is no edit: a loaded value above the limit stays, as it does in the window.
    void Cell(const Given& v, int grid, int col, int row)
    {
        std::uint32_t value = NumberOf(v);
        // Comes before the limit test on purpose. With a limit of 99 and a cell showing 120, a
        // document saying 120 leaves 120, while 121 is stored as 99 with a warning.
        if (value == view_.CellValue(grid, col, row))
            return;
        // A cell without a rule takes the number as given, up to what NumberOf lets through.
        if (const auto rule = savedata::CellRuleOf(grid, col, row); rule && value > rule->largest) {
            Warn(v, value, rule->largest);
            value = rule->largest;
        }
        view_.SetCellValue(grid, col, row, value);
    }
    // An edit box, which clamps every change itself.
    void Box(const Given& v, int box)
    {
        const std::uint32_t value = NumberOf(v);
        if (value == view_.EditValue(box))
            return;
        // Only the warning is decided here; the value is passed on unclamped because the box does
        // that itself.
        if (const auto limit = savedata::EditBoxLimit(box); limit && value > *limit)
            Warn(v, value, *limit);
        view_.SetEditValue(box, value);
    }

    void Warn(const Given& v, std::uint32_t value, std::uint32_t limit)
    {
        warnings_.push_back(v.pointer + ": " + std::to_string(value) + " is above its limit; " + std::to_string(limit) +
                            " is stored");
    }

    savedata::SaveFile& save_;
    SlotView& view_;
    Dumper shown_;
    // Holds the first position from the start, so Finish by itself switches only to the later
    // ones.
    std::set<int> visited_{savedata::kFirstCompanion};
    std::vector<std::string> warnings_;
};

// The parser takes a NUL byte outside a string for the end of its input, and so would take a
// document followed by a NUL and anything at all. A NUL inside a string, or before the document is
// complete, already fails the parse; one after it is refused as any other text after the document is.
json::parse_error NulAfterTheDocument(std::string_view text, std::size_t at)
{
    const std::string_view before = text.substr(0, at);
    const std::size_t lineStart = before.rfind('\n');
    nlohmann::detail::position_t position;
    position.chars_read_total = at + 1;
    position.lines_read = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    position.chars_read_current_line = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
    return json::parse_error::create(
        101, position,
        "syntax error while parsing value - invalid literal; last read: '<U+0000>'; expected end of input", nullptr);
}

}  // namespace

json ParseDocument(std::string_view text)
{
    // The keys seen so far in each object being read, and the entry reached in each array.
    struct Level {
        bool object;
        std::set<std::string> keys;
        std::string key;
        std::size_t entry = 0;
    };
    std::vector<Level> levels;
    const auto pointer = [&levels](std::size_t depth) {
        std::string p;
        for (std::size_t i = 0; i < depth; ++i)
            p += "/" + (levels[i].object ? Shown(levels[i].key) : std::to_string(levels[i].entry));
        return p;
    };
    // The library frees a container by moving its members onto a list it allocates, in a destructor
    // that may not throw: memory that runs out there aborts the program. No document is nested deeper
    // than a few levels or holds more than a few hundred members in one place, so anything far beyond
    // that is refused as it is read, before it takes memory.
    const auto entered = [&levels, &pointer] {
        if (levels.size() >= kMaxDocumentDepth) {
            throw DocumentError(pointer(levels.size()),
                                "is nested deeper than " + std::to_string(kMaxDocumentDepth) + " levels");
        }
    };
    const auto valueDone = [&levels, &pointer] {
        if (levels.empty() || levels.back().object)
            return;
        if (++levels.back().entry > kMaxMembers) {
            throw DocumentError(pointer(levels.size() - 1),
                                "has more than " + std::to_string(kMaxMembers) + " entries");
        }
    };
    using Event = json::parse_event_t;
    try {
        json document = json::parse(text, [&](int, Event event, json& parsed) {
            switch (event) {
            case Event::object_start:
                entered();
                levels.push_back({true, {}, {}});
                break;
            case Event::array_start:
                entered();
                levels.push_back({false, {}, {}});
                break;
            case Event::key: {
                Level& level = levels.back();
                level.key = parsed.get<std::string>();
                if (!level.keys.insert(level.key).second)
                    throw DocumentError(pointer(levels.size()), "appears twice in its object");
                if (level.keys.size() > kMaxMembers)
                    throw DocumentError(pointer(levels.size() - 1),
                                        "has more than " + std::to_string(kMaxMembers) + " keys");
                break;
            }
            case Event::object_end:
            case Event::array_end:
                levels.pop_back();
                valueDone();
                break;
            case Event::value: valueDone(); break;
            }
            return true;
        });
        if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
            throw NulAfterTheDocument(text, nul);
        return document;
    } catch (const json::out_of_range&) {
        // A number beyond a double's range fails as it is read, before the callback sees it; the
        // levels still say where it stands.
        throw DocumentError(pointer(levels.size()), "is too large");
    }
}

// The slot must have been selected before. The save is not const because showing other positions
// goes through it, but this walk asks for no store.
ordered_json DumpSlot(savedata::SaveFile& save)
{
    SlotView view = ShowSlot(save);
    return Dumper(save, view).Value(DocumentRoot(), {});
}

std::vector<std::string> ApplyDocument(savedata::SaveFile& save, const json& document)
{
    SlotView view = ShowSlot(save);
    Entry entry(save, view);
    // Finish must follow even when the document names no position, since it is what brings the
    // view's values into the save.
    entry.Enter(DocumentRoot(), document, {});
    return entry.Finish();
}

}  // namespace savecli
