#include "savedata/FieldMap.h"

#include "savedata/FormCounts.h"
#include "savedata/Limits.h"
#include "savedata/LittleEndian.h"
#include "savedata/NameTables.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <map>
#include <span>
#include <string_view>

namespace savedata {

namespace {

using Slot = std::span<std::uint8_t, kSlotSize>;
using namespace field_table;

// ---------------------------------------------------------------------------------------------
// Rules: what Load shows and what Store writes for one kind of field, side by side.

struct Field;

// One call of LoadField or StoreField: the field's row, and the offset and width the caller gave.
struct FieldCall {
    Slot slot;
    FieldView& view;
    const Field& field;
    int offset;
    int width;

    std::uint8_t& Byte(int at) const { return slot[static_cast<std::size_t>(at)]; }
    std::uint32_t Stored() const { return ReadLE(slot, static_cast<std::size_t>(offset), width); }
    void Write(std::uint32_t c) const { WriteLE(slot, static_cast<std::size_t>(offset), width, c); }
};

// What a field's Load shows, in the order it first sets each control, beside what it does.
using Shows = void (*)(const Field&, std::vector<Control>&);

}  // namespace

struct Rule {
    void (*load)(const FieldCall&);
    void (*store)(const FieldCall&);
    Shows shows;
};

namespace {

struct Field {
    std::string_view name;
    int offset = 0;  // in the slot, or in the party record for the companion list
    int width = 1;
    const Rule* rule = nullptr;
    Showing control{};
};

// The number a cell or a box shows: "not a number" and negatives read as 0.
std::uint32_t Shown(const FieldCall& a)
{
    const Showing& c = a.field.control;
    if (c.kind == Showing::Kind::Box)
        return a.view.EditValue(c.number);
    return a.view.CellValue(c.number, kValueColumn, c.index);
}

// The cell or box that Shown reads and Show sets.
Control ShownControl(const Field& f)
{
    const Showing& c = f.control;
    if (c.kind == Showing::Kind::Box)
        return {Control::Kind::Box, c.number};
    return {Control::Kind::Cell, c.number, kValueColumn, c.index};
}
void ShowsShown(const Field& f, std::vector<Control>& out) { out.push_back(ShownControl(f)); }
Control ItemControl(CheckList list, int item) { return {Control::Kind::Item, static_cast<int>(list), 0, item}; }
Control ComboControl(Combo combo) { return {Control::Kind::Combo, static_cast<int>(combo)}; }

void Show(const FieldCall& a, std::uint32_t value)
{
    const Showing& c = a.field.control;
    if (c.kind == Showing::Kind::Box)
        a.view.SetEditValue(c.number, value);
    else
        a.view.SetCellValue(c.number, kValueColumn, c.index, value);
}

constexpr Rule kNumber{
    [](const FieldCall& a) { Show(a, a.Stored()); },
    [](const FieldCall& a) { a.Write(Shown(a)); },
    ShowsShown,
};

constexpr Rule kEquipment{
    [](const FieldCall& a) {
        const std::uint32_t code = a.Stored();
        Show(a, code);
        a.view.SetSoubiItemName(a.field.control.label, static_cast<int>(code));
    },
    [](const FieldCall& a) { a.Write(Shown(a)); },  // the label is never read back
    [](const Field& f, std::vector<Control>& out) {
        out.push_back(ShownControl(f));
        out.push_back({Control::Kind::Label, f.control.label});
    },
};

// A number that its control can show only up to `Max`: a larger stored value is shown as `Max` and
// survives a Store untouched, whatever the control holds.
template <std::uint32_t Max>
constexpr Rule kKeptAboveShown{
    [](const FieldCall& a) { Show(a, std::min(a.Stored(), Max)); },
    [](const FieldCall& a) { a.Write(a.Stored() > Max ? a.Stored() : Shown(a)); },
    ShowsShown,
};
constexpr std::uint32_t kExperienceShownMax = 9999999;
constexpr std::uint32_t kMasteryShownMax = kFullMastery;

// --- Companion character -----------------------------------------------------------------------

constexpr int kUnknownCharacter = 7;  // "？？？？"
constexpr std::uint8_t kNpcBit = 0x40, kCharaSpellKindBit = 0x80, kKindSpellKindBit = 0x01;
// cmbChara index of each CharacterCode 0..15, and back for the indices 0..6.
constexpr std::array<int, 16> kCodeToChara{0, 7, 1, 3, 4, 6, 2, 5, 7, 7, 7, 7, 7, 7, 7, 7};
constexpr std::array<std::uint8_t, 7> kCharaToCode{0, 2, 6, 3, 4, 7, 5};
constexpr std::uint8_t kNewUnknownCode = 8;

// The two spell-kind bits (SpellKindByte bit 0, CharacterByte bit 7) by cmbChara index.
struct SpellKind {
    bool kindBit;
    bool charaBit;
};
constexpr std::array<SpellKind, 8> kSpellKinds{{{false, false}, {true, false}, {true, true}, {false, true}}};

constexpr Rule kCharacterByte{
    [](const FieldCall& a) {
        const std::uint32_t byte = a.Stored();
        a.view.SetItemIndex(Combo::cmbChara, kCodeToChara[byte & 0x0F]);
        a.view.SetNpcChecked((byte & kNpcBit) != 0);
    },
    [](const FieldCall& a) {
        const std::uint32_t stored = a.Stored();
        const std::uint32_t storedCode = stored & 0x0F;
        const int index = a.view.ItemIndex(Combo::cmbChara);
        std::uint32_t code = 0;  // nothing selected
        if (index >= 0 && index < kUnknownCharacter) {
            code = kCharaToCode[static_cast<std::size_t>(index)];
        } else if (index == kUnknownCharacter) {
            // Keep a code that already reads as "？？？？"; a known character becomes the first unknown code.
            code = kCodeToChara[storedCode] == kUnknownCharacter ? storedCode : kNewUnknownCode;
        }
        std::uint8_t high = static_cast<std::uint8_t>(stored & 0xF0);
        SetBits(high, kNpcBit, a.view.NpcChecked());
        a.Write(code + high);
    },
    [](const Field&, std::vector<Control>& out) {
        out.push_back(ComboControl(Combo::cmbChara));
        out.push_back({Control::Kind::Npc});
    },
};

constexpr Rule kSpellKindByte{
    [](const FieldCall&) {},
    [](const FieldCall& a) {
        // Runs after the CharacterByte step of the same walk, so bit 7 there ends as this table says.
        const int index = a.view.ItemIndex(Combo::cmbChara);
        const SpellKind kind = index >= 0 && index < static_cast<int>(kSpellKinds.size())
                                   ? kSpellKinds[static_cast<std::size_t>(index)]
                                   : SpellKind{false, false};
        SetBits(a.Byte(a.offset), kKindSpellKindBit, kind.kindBit);
        SetBits(a.Byte(a.offset - 1), kCharaSpellKindBit, kind.charaBit);
    },
    [](const Field&, std::vector<Control>&) {},
};

// --- Lead skills, spells, stars, title ----------------------------------------------------------

constexpr Rule kSkillFlag{
    [](const FieldCall& a) { a.view.SetChecked(a.field.control.list, a.field.control.index, a.Stored() != 0); },
    [](const FieldCall& a) {
        // The game keeps more than "learned" in some of these bytes; a checked item keeps them.
        if (!a.view.Checked(a.field.control.list, a.field.control.index))
            a.Write(0);
        else
            a.Write(a.Stored() >= 2 ? a.Stored() : 1);
    },
    [](const Field& f, std::vector<Control>& out) { out.push_back(ItemControl(f.control.list, f.control.index)); },
};

constexpr Rule kSpellFlags{
    [](const FieldCall& a) {
        const auto entries = static_cast<int>(SpellList(a.view.ShownCharacter()).size());
        for (int i = 0; i < std::min(entries, kSpellFlagBytes); ++i) {
            a.view.SetChecked(CheckList::clstJutu, i, a.Byte(a.offset + i) != 0);
        }
    },
    [](const FieldCall& a) {
        const int count = a.view.ItemCount(CheckList::clstJutu);
        for (int i = 0; i < kSpellFlagBytes; ++i) {
            std::uint8_t& byte = a.Byte(a.offset + i);
            if (i < count && a.view.Checked(CheckList::clstJutu, i))
                byte |= 0x01;
            else
                byte = 0;
        }
    },
    [](const Field&, std::vector<Control>& out) {
        const auto entries = static_cast<int>(SpellList(kLongestSpellList).size());
        for (int i = 0; i < std::min(entries, kSpellFlagBytes); ++i)
            out.push_back(ItemControl(CheckList::clstJutu, i));
    },
};

constexpr std::array<int, 8> kStarBitNumbers{0, 3, 5, 6, 7, 8, 9, 10};
constexpr std::uint32_t kStarMask = [] {
    std::uint32_t mask = 0;
    for (const int bit : kStarBitNumbers)
        mask |= 1u << bit;
    return mask;
}();

constexpr Rule kStarBits{
    [](const FieldCall& a) { Show(a, static_cast<std::uint32_t>(std::popcount(a.Stored() & kStarMask))); },
    [](const FieldCall& a) {
        const std::uint32_t wanted = Shown(a);
        const std::uint32_t stored = a.Stored();
        if (wanted == static_cast<std::uint32_t>(std::popcount(stored & kStarMask)))
            return a.Write(stored);
        // A changed count rebuilds the field from nothing, lowest star bits first.
        std::uint32_t c = 0;
        for (std::size_t k = 0; k < kStarBitNumbers.size() && k < wanted; ++k)
            c |= 1u << kStarBitNumbers[k];
        a.Write(c);
    },
    ShowsShown,
};

constexpr auto kLastTitle = static_cast<std::uint32_t>(TitleNames.size() - 1);  // "（空白）"

constexpr Rule kTitle{
    [](const FieldCall& a) {
        a.view.SetItemIndex(Combo::cmbTitle, static_cast<int>(std::min(a.Stored(), kLastTitle)));
    },
    [](const FieldCall& a) {
        const int index = a.view.ItemIndex(Combo::cmbTitle);
        // With nothing selected there is no title to write; keeping the byte loses nothing.
        if (a.Stored() > kLastTitle || index < 0)
            return a.Write(a.Stored());
        a.Write(static_cast<std::uint32_t>(index));
    },
    [](const Field&, std::vector<Control>& out) { out.push_back(ComboControl(Combo::cmbTitle)); },
};

// --- Inventory and valuables ----------------------------------------------------------------------

constexpr int kInventoryEntries = kInventoryPlaces;
constexpr int kInventoryAttributesOffset = kInventoryCodesOffset + kInventoryEntries;  // 889
constexpr std::uint8_t kCountBits = 0x0F, kKeptAttributeBits = 0x70, kCodeBit8 = 0x80;
constexpr std::uint32_t kMaxCount = kCountBits;

constexpr Rule kInventoryEntry{
    [](const FieldCall& a) {
        const int row = a.field.control.index;
        const std::uint8_t attribute = a.Byte(kInventoryAttributesOffset + (a.offset - kInventoryCodesOffset));
        const std::uint32_t code = a.Stored() + ((attribute & kCodeBit8) != 0 ? 256u : 0u);
        a.view.SetCellValue(kInventoryGrid, kCodeColumn, row, code);
        a.view.SetCellValue(kInventoryGrid, kCountColumn, row, attribute & kCountBits);
        a.view.SetCellItemName(kInventoryGrid, kNameColumn, row, static_cast<int>(code));
    },
    [](const FieldCall& a) {
        const int row = a.field.control.index;
        std::uint32_t code = a.view.CellValue(kInventoryGrid, kCodeColumn, row);
        // A count above 15 would spill into the kept bits 4..6, so it is held to the count's range.
        const std::uint32_t count = std::min(a.view.CellValue(kInventoryGrid, kCountColumn, row), kMaxCount);
        std::uint8_t& attribute = a.Byte(kInventoryAttributesOffset + (a.offset - kInventoryCodesOffset));
        std::uint32_t newAttribute = count | (attribute & kKeptAttributeBits);
        if (code > 255) {
            newAttribute |= kCodeBit8;
            code -= 256;
        }
        attribute = static_cast<std::uint8_t>(newAttribute);
        a.Write(code);
    },
    [](const Field& f, std::vector<Control>& out) {
        for (const int col : {kCodeColumn, kCountColumn, kNameColumn})
            out.push_back({Control::Kind::Cell, kInventoryGrid, col, f.control.index});
    },
};

constexpr Rule kValuables{
    [](const FieldCall& a) {
        const std::uint32_t bits = a.Stored();
        for (std::size_t i = 0; i < ValuableNames.size(); ++i) {
            a.view.SetChecked(CheckList::clstItem, static_cast<int>(i), (bits >> i & 1u) != 0);
        }
    },
    [](const FieldCall& a) {
        std::uint32_t c = 0;  // bits 21..23 belong to no item and end as 0
        for (std::size_t i = 0; i < ValuableNames.size(); ++i) {
            if (a.view.Checked(CheckList::clstItem, static_cast<int>(i)))
                c |= 1u << i;
        }
        a.Write(c);
    },
    [](const Field&, std::vector<Control>& out) {
        for (std::size_t i = 0; i < ValuableNames.size(); ++i)
            out.push_back(ItemControl(CheckList::clstItem, static_cast<int>(i)));
    },
};

// --- Position and food ------------------------------------------------------------------------------

constexpr int kPositionCopyXOffset = 2306, kPositionCopyYOffset = 2308;

constexpr Rule kPositionZ{
    [](const FieldCall& a) { Show(a, a.Stored()); },
    [](const FieldCall& a) {
        // The whole position is stored here; the game's second copy of X and Y follows only a move.
        const std::uint32_t z = a.view.EditValue(kBoxZ);
        const std::uint32_t x = a.view.EditValue(kBoxX);
        const std::uint32_t y = a.view.EditValue(kBoxY);
        const bool moved =
            z != ReadLE(a.slot, kPositionZOffset, 2) || x != a.Byte(kPositionXOffset) || y != a.Byte(kPositionYOffset);
        if (moved) {
            a.Byte(kPositionCopyXOffset) = static_cast<std::uint8_t>(x);
            a.Byte(kPositionCopyYOffset) = static_cast<std::uint8_t>(y);
        }
        a.Byte(kPositionXOffset) = static_cast<std::uint8_t>(x);
        a.Byte(kPositionYOffset) = static_cast<std::uint8_t>(y);
        a.Write(z);
    },
    ShowsShown,
};

constexpr Rule kPositionXY{
    [](const FieldCall& a) { Show(a, a.Stored()); },
    [](const FieldCall&) {},  // stored by the PositionZ step
    ShowsShown,
};

constexpr std::uint32_t kFoodShownMax = 62000;
constexpr int kFoodWords = 3;

// Food sums the game splits over three words instead of the first word alone.
struct FoodSplit {
    std::uint32_t food;
    std::array<std::uint16_t, kFoodWords> words;
};
constexpr std::array<FoodSplit, 2> kFoodSplits{{{2200, {200, 2000, 0}}, {22200, {200, 2000, 20000}}}};

constexpr Rule kFood{
    [](const FieldCall& a) {
        std::uint32_t sum = 0;
        for (int w = 0; w < kFoodWords; ++w)
            sum += ReadLE(a.slot, static_cast<std::size_t>(a.offset + 2 * w), 2);
        Show(a, std::min(sum, kFoodShownMax));
    },
    [](const FieldCall& a) {
        const std::uint32_t food = Shown(a);
        for (int w = 0; w < kFoodWords; ++w)
            WriteLE(a.slot, static_cast<std::size_t>(a.offset + 2 * w), 2, 0);
        const auto split =
            std::find_if(kFoodSplits.begin(), kFoodSplits.end(), [food](const FoodSplit& s) { return s.food == food; });
        if (split == kFoodSplits.end())
            return a.Write(food);
        for (int w = 0; w < kFoodWords; ++w) {
            WriteLE(a.slot, static_cast<std::size_t>(a.offset + 2 * w), 2, split->words[static_cast<std::size_t>(w)]);
        }
    },
    ShowsShown,
};

// --- World state and story events ----------------------------------------------------------------------

constexpr std::uint32_t kPastWorld = 1, kFutureWorld = 2;
constexpr int kPastMarkOffset = 1361;
constexpr std::uint8_t kPastMarkBit = 0x04;

constexpr Rule kWorldState{
    [](const FieldCall& a) {
        const std::uint32_t world = std::min(a.Stored() & 0x0Fu, kFutureWorld);
        a.view.SetChecked(CheckList::clstEvnt, kPastItem, world == kPastWorld);
        a.view.SetChecked(CheckList::clstEvnt, kFutureItem, world == kFutureWorld);
    },
    [](const FieldCall& a) {
        const bool past = a.view.Checked(CheckList::clstEvnt, kPastItem);
        const std::uint32_t world = past                                               ? kPastWorld
                                    : a.view.Checked(CheckList::clstEvnt, kFutureItem) ? kFutureWorld
                                                                                       : 0;
        if (past)
            a.Byte(kPastMarkOffset) |= kPastMarkBit;  // set with the past world, never cleared here
        a.Write((a.Stored() & 0xF0u) + world);
    },
    [](const Field&, std::vector<Control>& out) {
        out.push_back(ItemControl(CheckList::clstEvnt, kPastItem));
        out.push_back(ItemControl(CheckList::clstEvnt, kFutureItem));
    },
};

// Event bytes whose items are single bits; every other bit of the byte is kept.
void LoadEventBits(const FieldCall& a)
{
    for (const ItemBit& b : a.field.control.bits)
        a.view.SetChecked(CheckList::clstEvnt, b.item, (a.Stored() & b.mask) != 0);
}
std::uint32_t StoredEventBits(const FieldCall& a, std::uint32_t byte)
{
    for (const ItemBit& b : a.field.control.bits) {
        byte = a.view.Checked(CheckList::clstEvnt, b.item) ? (byte | b.mask) : (byte & ~std::uint32_t{b.mask});
    }
    return byte;
}
void ShowsEventBits(const Field& f, std::vector<Control>& out)
{
    for (const ItemBit& b : f.control.bits)
        out.push_back(ItemControl(CheckList::clstEvnt, b.item));
}

constexpr Rule kEventBits{
    LoadEventBits,
    [](const FieldCall& a) { a.Write(StoredEventBits(a, a.Stored())); },
    ShowsEventBits,
};

constexpr int kDaosSideOffset = 1382;
constexpr std::uint8_t kDaosSideBit = 0x10;

constexpr Rule kDaosEvent{
    LoadEventBits,
    [](const FieldCall& a) {
        a.Write(StoredEventBits(a, a.Stored()));
        if (!a.view.Checked(CheckList::clstEvnt, kDaosItem))
            a.Byte(kDaosSideOffset) &= static_cast<std::uint8_t>(~kDaosSideBit);
    },
    ShowsEventBits,
};

constexpr std::uint8_t kEveOfBattleBit = 0x02, kEveOfBattleGroup = 0x7F;

constexpr Rule kEveOfBattle{
    [](const FieldCall& a) {
        a.view.SetChecked(CheckList::clstEvnt, kEveOfBattleItem, (a.Stored() & kEveOfBattleBit) != 0);
        LoadEventBits(a);
    },
    [](const FieldCall& a) {
        // The event stands for a group of seven flags that the game sets together.
        std::uint32_t byte = a.Stored();
        const bool seen = (byte & kEveOfBattleBit) != 0;
        const bool checked = a.view.Checked(CheckList::clstEvnt, kEveOfBattleItem);
        if (checked && !seen)
            byte |= kEveOfBattleGroup;
        if (!checked && seen)
            byte &= ~std::uint32_t{kEveOfBattleGroup};
        a.Write(StoredEventBits(a, byte));
    },
    [](const Field& f, std::vector<Control>& out) {
        out.push_back(ItemControl(CheckList::clstEvnt, kEveOfBattleItem));
        ShowsEventBits(f, out);
    },
};

constexpr std::uint32_t kMidgardCleared = 2, kMidgardDone = 255;
struct SideBits {
    int offset;
    std::uint8_t mask;
};
constexpr std::array<SideBits, 4> kMidgardSideBits{{{1374, 0x06}, {1375, 0x04}, {1391, 0x60}, {1397, 0x04}}};

constexpr Rule kMidgardEvent{
    [](const FieldCall& a) { a.view.SetChecked(CheckList::clstEvnt, kMidgardItem, a.Stored() >= kMidgardCleared); },
    [](const FieldCall& a) {
        const bool checked = a.view.Checked(CheckList::clstEvnt, kMidgardItem);
        if (checked)
            a.Write(kMidgardDone);
        else
            a.Write(a.Stored() < kMidgardCleared ? a.Stored() : 0);
        for (const SideBits& s : kMidgardSideBits)
            SetBits(a.Byte(s.offset), s.mask, checked);
    },
    [](const Field&, std::vector<Control>& out) { out.push_back(ItemControl(CheckList::clstEvnt, kMidgardItem)); },
};

// ---------------------------------------------------------------------------------------------
// The walks, read from kFieldTable. A group is `count` fields of one width side by side, shown by
// consecutive rows or items.

}  // namespace

namespace rules {
const Rule kNumber = savedata::kNumber;
const Rule kEquipment = savedata::kEquipment;
const Rule kExperience = kKeptAboveShown<kExperienceShownMax>;
const Rule kMastery = kKeptAboveShown<kMasteryShownMax>;
const Rule kCharacterByte = savedata::kCharacterByte;
const Rule kSpellKindByte = savedata::kSpellKindByte;
const Rule kSkillFlag = savedata::kSkillFlag;
const Rule kSpellFlags = savedata::kSpellFlags;
const Rule kStarBits = savedata::kStarBits;
const Rule kTitle = savedata::kTitle;
const Rule kInventoryEntry = savedata::kInventoryEntry;
const Rule kValuables = savedata::kValuables;
const Rule kPositionZ = savedata::kPositionZ;
const Rule kPositionXY = savedata::kPositionXY;
const Rule kFood = savedata::kFood;
const Rule kWorldState = savedata::kWorldState;
const Rule kEventBits = savedata::kEventBits;
const Rule kDaosEvent = savedata::kDaosEvent;
const Rule kEveOfBattle = savedata::kEveOfBattle;
const Rule kMidgardEvent = savedata::kMidgardEvent;
}  // namespace rules

namespace {

// Field `i` of a group: the rows, labels and items after the first field's.
constexpr Field FieldOf(const FieldGroup& g, int i)
{
    Showing control = g.first;
    control.index += i;
    if (control.label != 0)
        control.label += i;
    return Field{g.name, g.offset + i * g.width, g.width, g.rule, control};
}

constexpr std::size_t RowCount(Walk walk)
{
    return static_cast<std::size_t>(
        std::count_if(kFieldTable.begin(), kFieldTable.end(), [walk](const FieldGroup& g) { return g.walk == walk; }));
}

// The rows of one walk, in the order it visits them: ascending offsets.
template <Walk W>
constexpr auto RowsOf()
{
    std::array<FieldGroup, RowCount(W)> rows{};
    std::copy_if(kFieldTable.begin(), kFieldTable.end(), rows.begin(), [](const FieldGroup& g) { return g.walk == W; });
    std::sort(rows.begin(), rows.end(), [](const FieldGroup& x, const FieldGroup& y) { return x.offset < y.offset; });
    return rows;
}

template <std::size_t N>
constexpr std::size_t FieldCount(const std::array<FieldGroup, N>& groups)
{
    std::size_t n = 0;
    for (const FieldGroup& g : groups)
        n += static_cast<std::size_t>(g.count);
    return n;
}

template <std::size_t Total, std::size_t N>
constexpr std::array<Field, Total> Expand(const std::array<FieldGroup, N>& groups)
{
    std::array<Field, Total> fields{};
    std::size_t k = 0;
    for (const FieldGroup& g : groups) {
        for (int i = 0; i < g.count; ++i)
            fields[k++] = FieldOf(g, i);
    }
    return fields;
}

template <std::size_t N>
constexpr bool AscendingOffsets(const std::array<Field, N>& fields)
{
    for (std::size_t k = 1; k < N; ++k) {
        if (fields[k].offset <= fields[k - 1].offset)
            return false;
    }
    return true;
}

constexpr int SpellFlagsOffset(int companionNo) { return kSpellFlagsOffset + kSpellFlagBytes * (companionNo - 2); }
constexpr bool IsCompanion(int companionNo) { return companionNo >= kFirstCompanion && companionNo <= kLastCompanion; }

// WalkCommonFields, in ascending order of offset.
constexpr auto kCommonGroups = RowsOf<Walk::Common>();
constexpr auto kCommonFields = Expand<FieldCount(kCommonGroups)>(kCommonGroups);
static_assert(kCommonFields.size() == 399);
static_assert(AscendingOffsets(kCommonFields));

// WalkCompanionFields, at record offsets in the record of position CompanionNo.
constexpr auto kCompanionGroups = RowsOf<Walk::Companion>();
constexpr auto kCompanionFields = Expand<FieldCount(kCompanionGroups)>(kCompanionGroups);
static_assert(kCompanionFields.size() == 21);
static_assert(AscendingOffsets(kCompanionFields));
// The SpellKindByte step must follow the CharacterByte step: ascending offsets keep it so.
static_assert(kCompanionGroups[0].rule == &rules::kCharacterByte && kCompanionGroups[1].rule == &rules::kSpellKindByte);

// The spell flags are one field of kSpellFlagBytes bytes; the mastery byte one field at the skill's byte.
constexpr FieldGroup kSpellFlagsRow = RowsOf<Walk::SpellFlags>()[0];
constexpr FieldGroup kMasteryRow = RowsOf<Walk::Mastery>()[0];
static_assert(RowCount(Walk::SpellFlags) == 1 && RowCount(Walk::Mastery) == 1);
constexpr Field kSpellFlagsField = FieldOf(kSpellFlagsRow, 0);
constexpr Field kMasteryField = FieldOf(kMasteryRow, 0);

// Every offset that LoadField and StoreField know: the common list, the companion list in each of
// the four records, the spell flags of each position and the mastery bytes of the mastery skills.
constexpr std::array<const Field*, kSlotSize> kFieldAt = [] {
    std::array<const Field*, kSlotSize> at{};
    for (const Field& f : kCommonFields)
        at[static_cast<std::size_t>(f.offset)] = &f;
    for (int p = kFirstCompanion; p <= kLastCompanion; ++p) {
        for (const Field& f : kCompanionFields)
            at[static_cast<std::size_t>(RecordOffset(p) + f.offset)] = &f;
        at[static_cast<std::size_t>(SpellFlagsOffset(p))] = &kSpellFlagsField;
    }
    for (const int skill : kMasterySkills)
        at[static_cast<std::size_t>(kMasteryTableOffset + skill)] = &kMasteryField;
    return at;
}();

const Field* FieldAt(int offset, int width)
{
    if (offset < 0 || offset >= static_cast<int>(kSlotSize) || width < 1 || width > 3)
        return nullptr;
    return kFieldAt[static_cast<std::size_t>(offset)];
}

// LoadField or StoreField on a slot found once per walk: finding it checks SlotBase, which no
// field of a walk changes.
void Transfer(Slot slot, FieldView& view, Direction dir, int offset, int width)
{
    const Field* field = FieldAt(offset, width);
    if (field == nullptr)
        return;
    const FieldCall call{slot, view, *field, offset, width};
    if (dir == Direction::Load)
        field->rule->load(call);
    else
        field->rule->store(call);
}

}  // namespace

void LoadField(SaveFile& save, FieldView& view, int offset, int width)
{
    Transfer(save.CurrentSlot(), view, Direction::Load, offset, width);
}

void StoreField(SaveFile& save, FieldView& view, int offset, int width)
{
    Transfer(save.CurrentSlot(), view, Direction::Store, offset, width);
}

void WalkCommonFields(SaveFile& save, FieldView& view, Direction dir)
{
    const Slot slot = save.CurrentSlot();
    for (const Field& f : kCommonFields)
        Transfer(slot, view, dir, f.offset, f.width);
}

void WalkCompanionFields(SaveFile& save, FieldView& view, Direction dir)
{
    const int companion = view.CompanionNo();
    if (!IsCompanion(companion))
        return;
    const Slot slot = save.CurrentSlot();
    for (const Field& f : kCompanionFields)
        Transfer(slot, view, dir, RecordOffset(companion) + f.offset, f.width);
}

void TransferSkillMastery(SaveFile& save, FieldView& view, Direction dir)
{
    const int skill = view.SkillIndex();
    if (!IsMasterySkill(skill)) {
        if (dir == Direction::Load) {
            view.SetMasteryBoxEnabled(false);
            view.SetEditValue(kMasteryBox, 0);
        }
        return;
    }
    if (dir == Direction::Load)
        view.SetMasteryBoxEnabled(true);
    Transfer(save.CurrentSlot(), view, dir, kMasteryTableOffset + skill, 1);
}

void TransferCompanionSpells(SaveFile& save, FieldView& view, Direction dir)
{
    const int companion = view.CompanionNo();
    if (!IsCompanion(companion))
        return;
    Transfer(save.CurrentSlot(), view, dir, SpellFlagsOffset(companion), 1);
}

void RefreshSpellList(SaveFile& save, FieldView& view, bool rebuild)
{
    if (view.FillSpellList(rebuild))
        TransferCompanionSpells(save, view, Direction::Load);
}

void LoadSequence(SaveFile& save, FieldView& view)
{
    WalkCommonFields(save, view, Direction::Load);
    TransferSkillMastery(save, view, Direction::Load);
    WalkCompanionFields(save, view, Direction::Load);
    // The list of the character the record just selected, whatever list was shown before.
    RefreshSpellList(save, view, true);
}

void StoreSequence(SaveFile& save, FieldView& view)
{
    WalkCommonFields(save, view, Direction::Store);
    TransferSkillMastery(save, view, Direction::Store);
    WalkCompanionFields(save, view, Direction::Store);
    TransferCompanionSpells(save, view, Direction::Store);
}

void FillMasteryTable(SaveFile& save, FieldView& view)
{
    const Slot slot = save.CurrentSlot();
    // Only the twelve skills' bytes: the table's other seven bytes belong to no skill.
    for (const int skill : kMasterySkills)
        slot[static_cast<std::size_t>(kMasteryTableOffset + skill)] = kFullMastery;
    view.SetEditValue(kMasteryBox, kFullMastery);
}

namespace {

template <std::size_t N>
std::vector<WalkRow> WalkRowsOf(const std::array<FieldGroup, N>& groups)
{
    std::vector<WalkRow> rows;
    for (const FieldGroup& g : groups)
        rows.push_back(WalkRow{g.name, g.offset, g.width, g.count});
    return rows;
}

}  // namespace

std::vector<WalkRow> CommonWalkRows() { return WalkRowsOf(kCommonGroups); }
std::vector<WalkRow> CompanionWalkRows() { return WalkRowsOf(kCompanionGroups); }
WalkRow MasteryRow() { return WalkRow{kMasteryField.name, kMasteryField.offset, kMasteryField.width, 1}; }
WalkRow SpellFlagsRow()
{
    return WalkRow{kSpellFlagsField.name, kSpellFlagsField.offset, kSpellFlagsField.width, kSpellFlagBytes};
}
int CompanionRecordStart(int companionNo) { return RecordOffset(companionNo); }
int SpellFlagsStart(int companionNo) { return SpellFlagsOffset(companionNo); }

namespace {

// A control set twice by one Load is shown once, where it was first set.
std::vector<Control> ShownOnce(const Field* field)
{
    std::vector<Control> controls;
    if (field != nullptr)
        field->rule->shows(*field, controls);
    std::vector<Control> once;
    for (const Control& c : controls) {
        if (std::find(once.begin(), once.end(), c) == once.end())
            once.push_back(c);
    }
    return once;
}

}  // namespace

std::vector<Control> ControlsOf(int offset, int width) { return ShownOnce(FieldAt(offset, width)); }

std::vector<Control> ControlsOf(const FieldGroup& row, int field)
{
    const Field f = FieldOf(row, field);
    return ShownOnce(&f);
}

Control ControlOfValue(const FieldGroup& row, std::size_t value)
{
    const bool entries = row.in.ends_with("[]");
    const int field = !entries && row.count > 1 ? static_cast<int>(value) : 0;
    return ControlsOf(row, field).at(static_cast<std::size_t>(row.values.at(value).control));
}

namespace {

// Every control of a list of walk rows, in the walk's order, from `start`.
template <std::size_t N>
void Collect(const std::array<FieldGroup, N>& groups, int start, std::map<Control, long>& order)
{
    for (const FieldGroup& g : groups) {
        for (int i = 0; i < g.count; ++i) {
            for (const Control& c : ControlsOf(start + g.offset + i * g.width, g.width))
                order.emplace(c, static_cast<long>(order.size()));
        }
    }
}

struct Orders {
    std::map<Control, long> first;      // the common walk and the mastery box
    std::map<Control, long> companion;  // the companion walk and the spell list
};

const Orders& TheOrders()
{
    static const Orders orders = [] {
        Orders o;
        Collect(kCommonGroups, 0, o.first);
        for (const Control& c : ControlsOf(kMasteryTableOffset + kMasterySkills.front(), kMasteryField.width))
            o.first.emplace(c, static_cast<long>(o.first.size()));
        Collect(kCompanionGroups, RecordOffset(kFirstCompanion), o.companion);
        for (const Control& c : ControlsOf(SpellFlagsOffset(kFirstCompanion), kSpellFlagsField.width))
            o.companion.emplace(c, static_cast<long>(o.companion.size()));
        return o;
    }();
    return orders;
}

}  // namespace

long WalkOrder(const Control& control, int position)
{
    const Orders& o = TheOrders();
    const auto& map = position == 0 ? o.first : o.companion;
    const auto it = map.find(control);
    if (it == map.end())
        return std::numeric_limits<long>::max();
    if (position == 0)
        return it->second;
    const auto first = static_cast<long>(o.first.size()), each = static_cast<long>(o.companion.size());
    return first + each * (position - kFirstCompanion) + it->second;
}

bool IsMasterySkill(int skillIndex)
{
    return std::find(kMasterySkills.begin(), kMasterySkills.end(), skillIndex) != kMasterySkills.end();
}

}  // namespace savedata
