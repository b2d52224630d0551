#pragma once

// The slot's fields, one row per field or per group of fields side by side: where each is in the
// slot, how its load and store treat it, which controls of the window show it, and the key of each
// value the companion's document holds for it. The walks of FieldMap.cpp, the document's shape,
// `fields`, `diff` and the format page are all read from this one table.

#include "savedata/FieldView.h"
#include "savedata/FormCounts.h"
#include "savedata/NameTables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace savedata {

// ---------------------------------------------------------------------------------------------
// Where a field shows up in the window: the first field's control of a group; the group's later
// fields take the rows (Cell), labels or items (Items) that follow.

struct ItemBit {
    int item;
    std::uint8_t mask;
};

struct Showing {
    enum class Kind : std::uint8_t { None, Cell, Box, Items, Combo };
    Kind kind = Kind::None;
    int number = 0;  // grid (Cell), box (Box)
    int index = 0;   // row (Cell), first item (Items)
    int label = 0;   // lblSoubi number beside an equipment cell; 0 for none
    CheckList list = CheckList::clstOugi;
    Combo combo = Combo::cmbChara;
    std::span<const ItemBit> bits{};  // event items and the bits of the byte that show them
};

namespace field_table {

constexpr Showing NoControl() { return {}; }
constexpr Showing Cell(int grid, int row, int label = 0)
{
    return {.kind = Showing::Kind::Cell, .number = grid, .index = row, .label = label};
}
constexpr Showing Box(int box) { return {.kind = Showing::Kind::Box, .number = box}; }
constexpr Showing Item(CheckList list, int item) { return {.kind = Showing::Kind::Items, .index = item, .list = list}; }
constexpr Showing Events(std::span<const ItemBit> bits)
{
    return {.kind = Showing::Kind::Items, .list = CheckList::clstEvnt, .bits = bits};
}
constexpr Showing ComboBox(Combo combo) { return {.kind = Showing::Kind::Combo, .combo = combo}; }

}  // namespace field_table

// The first byte of the MasteryTable: one byte per skill, by skill index.
inline constexpr int kMasteryTableOffset = 550;

// What a field's load shows and its store writes: defined in FieldMap.cpp, side by side.
struct Rule;
namespace rules {
extern const Rule kNumber;
extern const Rule kEquipment;
extern const Rule kExperience;  // a number the grid shows only up to 9999999
extern const Rule kMastery;     // a number the box shows only up to 100
extern const Rule kCharacterByte;
extern const Rule kSpellKindByte;
extern const Rule kSkillFlag;
extern const Rule kSpellFlags;
extern const Rule kStarBits;
extern const Rule kTitle;
extern const Rule kInventoryEntry;
extern const Rule kValuables;
extern const Rule kPositionZ;
extern const Rule kPositionXY;
extern const Rule kFood;
extern const Rule kWorldState;
extern const Rule kEventBits;
extern const Rule kDaosEvent;
extern const Rule kEveOfBattle;
extern const Rule kMidgardEvent;
}  // namespace rules

// The walk that visits a row: the common walk, the companion walk (at offsets in the party record of
// the position shown), the mastery byte of the skill shown, or the spell flags of the position shown.
enum class Walk : std::uint8_t { Common, Companion, Mastery, SpellFlags };

// One value of the companion's document that a field shows: its key, the control that holds it (by
// its place among the controls the field shows, in the order ControlsOf gives them), and its words
// for the format page, where a % stands for what it takes.
struct DocumentValue {
    std::string_view key;
    int control = 0;
    std::string_view meaning{};
};

// A row: `count` fields of one width side by side. `in` is the document's object or array around its
// values, as a pattern ("[]" for an array's entries, "" for a field the document does not hold). The
// values are those of the row's first field, which the array's later entries repeat; only a group in
// an object gives each of its fields a value of its own, in order (the four weapon ranges).
struct FieldGroup {
    std::string_view name;
    int offset;  // in the slot; for the companion walk, in the party record
    int width;
    int count;
    const Rule* rule;
    Showing first;
    Walk walk = Walk::Common;
    std::string_view in{};
    std::array<DocumentValue, 4> values{};
};

namespace field_table {

// The values of a row, so that a row reads as one line: the keys of values that need no words, or
// whole values.
constexpr std::array<DocumentValue, 4> Keys(std::string_view a, std::string_view b = {}, std::string_view c = {},
                                            std::string_view d = {})
{
    return {{{a}, {b}, {c}, {d}}};
}
constexpr std::array<DocumentValue, 4> Values(DocumentValue a, DocumentValue b = {}, DocumentValue c = {})
{
    return {{a, b, c, {}}};
}

inline constexpr int kPartyRecordsOffset = 71, kPartyRecordSize = 47;
inline constexpr int kSpellFlagsOffset = 390;
inline constexpr int kSpellFlagBytes = 32;
inline constexpr int kInventoryCodesOffset = 569;
inline constexpr int kPositionZOffset = 2299, kPositionXOffset = 2301, kPositionYOffset = 2302;

// Record p of the five PartyRecords: 1 is the lead character, 2..5 the companion positions.
constexpr int RecordOffset(int position) { return kPartyRecordsOffset + kPartyRecordSize * (position - 1); }

// The clstEvnt items that single rules name, and the bits of the event bytes whose items are bits.
inline constexpr int kPastItem = 0, kFutureItem = 1, kMidgardItem = 3, kDaosItem = 4, kEveOfBattleItem = 8;
inline constexpr std::array<ItemBit, 1> kHardModeBits{{{2, 0x01}}};
inline constexpr std::array<ItemBit, 1> kEvents1379{{{kDaosItem, 0x40}}};
inline constexpr std::array<ItemBit, 1> kEvents1383{{{6, 0x08}}};
inline constexpr std::array<ItemBit, 3> kEvents1385{{{5, 0x04}, {7, 0x08}, {9, 0x20}}};
inline constexpr std::array<ItemBit, 1> kEvents1386{{{10, 0x80}}};  // besides the group of item 8
inline constexpr std::array<ItemBit, 1> kEvents1401{{{11, 0x10}}};

// The fields of a PartyRecord from record offset 2 on, in the order of the grid's rows. The lead's
// record and every companion's share this layout and these rows; only the grid, the labels, the walk
// and the document's object differ. `record` is the record's offset as the walk counts it.
constexpr auto PartyRecordStats(int record, int grid, int firstSoubiLabel, Walk walk, std::string_view in,
                                std::string_view equipment)
{
    using namespace rules;
    return std::to_array<FieldGroup>({
        {"Level", record + 14, 1, 1, &kNumber, Cell(grid, kLevelRow), walk, in, Keys("level")},
        {"CurrentHp", record + 6, 2, 1, &kNumber, Cell(grid, kCurrentHpRow), walk, in, Keys("current_hp")},
        {"MaxHp", record + 2, 2, 1, &kNumber, Cell(grid, kMaxHpRow), walk, in, Keys("max_hp")},
        {"CurrentTp", record + 12, 2, 1, &kNumber, Cell(grid, kCurrentTpRow), walk, in, Keys("current_tp")},
        {"MaxTp", record + 8, 2, 1, &kNumber, Cell(grid, kMaxTpRow), walk, in, Keys("max_tp")},
        {"Experience", record + 36, 3, 1, &kExperience, Cell(grid, kExperienceRow), walk, in, Keys("experience")},
        {"Strength", record + 15, 2, 1, &kNumber, Cell(grid, kStrengthRow), walk, in, Keys("strength")},
        {"Constitution", record + 17, 1, 1, &kNumber, Cell(grid, kConstitutionRow), walk, in, Keys("constitution")},
        {"Agility", record + 18, 1, 1, &kNumber, Cell(grid, kAgilityRow), walk, in, Keys("agility")},
        {"Luck", record + 19, 1, 1, &kNumber, Cell(grid, kLuckRow), walk, in, Keys("luck")},
        {"BaseHit", record + 21, 1, 1, &kNumber, Cell(grid, kBaseHitRow), walk, in, Keys("base_hit")},
        {"BaseEvasion", record + 20, 1, 1, &kNumber, Cell(grid, kBaseEvasionRow), walk, in, Keys("base_evasion")},
        {"Equipment", record + 22, 2, kEquipmentSlots, &kEquipment, Cell(grid, kFirstEquipmentRow, firstSoubiLabel),
         walk, equipment,
         Values({"code", 0, "item code: dump shows it as stored (up to 65535); the window takes %"},
                {"name", 1, "the item's name"})},
    });
}

template <std::size_t... N>
constexpr auto Concat(const std::array<FieldGroup, N>&... parts)
{
    std::array<FieldGroup, (N + ...)> all{};
    std::size_t k = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + static_cast<std::ptrdiff_t>(k)), k += N), ...);
    return all;
}

inline constexpr auto kLeadSkillCount = static_cast<int>(SkillNames.size());
inline constexpr int kCompanionRecord = 0;  // the companion walk counts in the record of the position shown

}  // namespace field_table

// Every field, in the order of the companion's document: the lead, the companion positions, the
// world's boxes, the events, the valuables and the inventory. Each walk visits its own rows in
// ascending order of offset.
inline constexpr auto kFieldTable = [] {
    using namespace field_table;
    using namespace rules;
    using enum Walk;
    constexpr auto kLearned = Values({"learned", 0, "checked in the list"});
    constexpr auto kSet = Values({"set", 0, "checked in the list"});
    return Concat(
        PartyRecordStats(RecordOffset(1), kLeadGrid, kLeadSoubiLabel, Common, "/lead", "/lead/equipment[]"),
        std::to_array<FieldGroup>({
            {"RangeStats", 2312, 1, 4, &kNumber, Cell(kLeadGrid, kFirstRangeRow), Common, "/lead/ranges",
             Keys("short_slash", "short_thrust", "long_slash", "long_thrust")},
            {"StarBits", 2360, 2, 1, &kStarBits, Cell(kLeadGrid, kStarsRow), Common, "/lead", Keys("stars")},
            {"TitleIndex", 2362, 1, 1, &kTitle, ComboBox(Combo::cmbTitle), Common, "/lead", Keys("title")},
            {"LeadSkillFlags", 353, 1, kLeadSkillCount, &kSkillFlag, Item(CheckList::clstOugi, 0), Common,
             "/lead/skills[]", kLearned},
            {"MasteryTable", kMasteryTableOffset, 1, 1, &kMastery, Box(kMasteryBox), Mastery, "/lead/skills[]",
             Values({"mastery", 0, "修得率, %; only for the twelve skills that have one"})},
            // The SpellKindByte step must follow the CharacterByte step: it rewrites bit 7 of the byte
            // that step has just written.
            {"CharacterByte", kCompanionRecord + 0, 1, 1, &kCharacterByte, ComboBox(Combo::cmbChara), Companion,
             "/companions[]", Values({"character"}, {"npc", 1, "the NPC mark"})},
            {"SpellKindByte", kCompanionRecord + 1, 1, 1, &kSpellKindByte, NoControl(), Companion},
        }),
        PartyRecordStats(kCompanionRecord, kCompanionGrid, kCompanionSoubiLabel, Companion, "/companions[]",
                         "/companions[]/equipment[]"),
        std::to_array<FieldGroup>({
            {"SpellFlags", kSpellFlagsOffset, 1, kSpellFlagBytes, &kSpellFlags, Item(CheckList::clstJutu, 0),
             SpellFlags, "/companions[]/spells[]", kLearned},
            {"Money", 2303, 3, 1, &kNumber, Box(kMoneyBox), Common, "/world", Values({"money", 0, "ガルド"})},
            {"FoodWords", 2343, 2, 1, &kFood, Box(kFoodBox), Common, "/world",
             Values({"food", 0,
                     "フード, %; a sum of the three words above 60000 is dumped as 60000, and a load stores the "
                     "food as the window's save does: 60000 in the first word, 0 in the others"})},
            {"EncounterValue", 12, 3, 1, &kNumber, Box(kEncounterBox), Common, "/world",
             Values({"encounter", 0, "ｴﾝｶｳﾝﾄ"})},
            {"TimeHours", 8, 1, 1, &kNumber, Box(kHoursBox), Common, "/world/time", Keys("hours")},
            {"TimeMinutes", 9, 1, 1, &kNumber, Box(kMinutesBox), Common, "/world/time", Keys("minutes")},
            {"PositionX", kPositionXOffset, 1, 1, &kPositionXY, Box(kBoxX), Common, "/world/position", Keys("x")},
            {"PositionY", kPositionYOffset, 1, 1, &kPositionXY, Box(kBoxY), Common, "/world/position", Keys("y")},
            {"PositionZ", kPositionZOffset, 2, 1, &kPositionZ, Box(kBoxZ), Common, "/world/position", Keys("z")},
            {"WorldStateByte", 2354, 1, 1, &kWorldState, Item(CheckList::clstEvnt, kPastItem), Common, "/events[]",
             kSet},
            {"HardModeByte", 2358, 1, 1, &kEventBits, Events(kHardModeBits), Common, "/events[]", kSet},
            {"event byte 1376", 1376, 1, 1, &kMidgardEvent, Item(CheckList::clstEvnt, kMidgardItem), Common,
             "/events[]", kSet},
            {"event byte 1379", 1379, 1, 1, &kDaosEvent, Events(kEvents1379), Common, "/events[]", kSet},
            {"event byte 1383", 1383, 1, 1, &kEventBits, Events(kEvents1383), Common, "/events[]", kSet},
            {"event byte 1385", 1385, 1, 1, &kEventBits, Events(kEvents1385), Common, "/events[]", kSet},
            {"event byte 1386", 1386, 1, 1, &kEveOfBattle, Events(kEvents1386), Common, "/events[]", kSet},
            {"event byte 1401", 1401, 1, 1, &kEventBits, Events(kEvents1401), Common, "/events[]", kSet},
            {"Valuables", 1209, 3, 1, &kValuables, Item(CheckList::clstItem, 0), Common, "/valuables[]", kSet},
            {"InventoryCodes", kInventoryCodesOffset, 1, kInventoryPlaces, &kInventoryEntry, Cell(kInventoryGrid, 1),
             Common, "/inventory[]",
             Values({"code", 0, "item code: dump shows it as stored (up to 511); the window takes %"},
                    {"name", 2, "the item's name"}, {"count", 1})},
        }));
}();

}  // namespace savedata
