#include "savedata/FieldMap.h"

#include "RoundTripOracle.h"
#include "SlotBuilder.h"
#include "WindowLikeView.h"
#include "savedata/FormCounts.h"
#include "savedata/LittleEndian.h"
#include "savedata/NameTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace savedata {
namespace {

using testing_support::SlotBuilder;
using testing_support::WindowLikeView;

// Records are 47 bytes long and follow each other from the lead's at 71, so position 3 starts at
// 71 + 47 * 2 = 165. The result is an offset within a slot, not within the whole image.
constexpr int Record(int position) { return 71 + 47 * (position - 1); }
// Each companion position has 32 spell bytes. The lead has none, so the count starts at position
// 2: position 2 gives 390 and position 5 gives 390 + 32 * 3 = 486.
constexpr int SpellFlags(int position) { return 390 + 32 * (position - 2); }

// The numbers by which the view tells its grids apart; they are passed as the grid argument of
// Cell and SetCell. Zero is free, and Place uses it for edit boxes.
constexpr int kLead = 1, kCompanion = 2, kInventory = 3;
constexpr auto kEvnt = CheckList::clstEvnt;

// googletest builds a new fixture object for every test, so neither slot contents nor control
// values pass from one test to the next. Within one test they do persist, which is why loops over
// cases reset what the previous case wrote.
class FieldMapTest : public testing::Test {
protected:
    // Hands out a reference, so the same call reads and writes. It follows the current slot: after
    // SlotBase changes, the same offset names a byte of another slot.
    std::uint8_t& At(int offset) { return save.CurrentSlot()[static_cast<std::size_t>(offset)]; }
    std::uint32_t Number(int offset, int width)
    {
        // Decodes the bytes independently of the view, so a store is judged by what the slot holds
        // and not by what the window shows.
        return ReadLE(save.CurrentSlot(), static_cast<std::size_t>(offset), width);
    }
    SlotBuilder Slot() { return SlotBuilder(save); }
    // Runs the single step listed for exactly this offset and width. A pair that the map does not
    // list does nothing at all, so a mistyped offset here shows up as a control that kept its old
    // value.
    void Load(int offset, int width) { LoadField(save, view, offset, width); }
    void Store(int offset, int width) { StoreField(save, view, offset, width); }
    // Covers the common fields, the mastery box and the companion record. The spell flags are not
    // part of it; tests that need them call TransferCompanionSpells themselves.
    void Walks(Direction dir)
    {
        WalkCommonFields(save, view, dir);
        TransferSkillMastery(save, view, dir);
        WalkCompanionFields(save, view, dir);
    }

    SaveFile save;
    // The view reports misuse, such as a check of a list item that does not exist, through this
    // callback, which turns it into a failure of the running test.
    WindowLikeView view{[](const std::string& what) { ADD_FAILURE() << what; }};
};

// --- Which control shows which field --------------------------------------------------------------------

struct Place {
    const char* name;
    int offset;
    int width;
    int grid;  // 0: an edit box
    // A row of the grid's value column, or the number of the edit box when grid is 0.
    int rowOrBox;
};

// Fields that are one number in one cell or box, in the lead's record, the companion's record at
// position 3, and the world fields.
const std::vector<Place> kNumberPlaces{
    {"TimeHours", 8, 1, 0, 5},
    {"TimeMinutes", 9, 1, 0, 6},
    {"EncounterValue", 12, 3, 0, 9},
    {"lead MaxHp", 73, 2, kLead, 3},
    {"lead CurrentHp", 77, 2, kLead, 2},
    {"lead MaxTp", 79, 2, kLead, 5},
    {"lead CurrentTp", 83, 2, kLead, 4},
    {"lead Level", 85, 1, kLead, 1},
    {"lead Strength", 86, 2, kLead, 7},
    {"lead Constitution", 88, 1, kLead, 8},
    {"lead Agility", 89, 1, kLead, 9},
    {"lead Luck", 90, 1, kLead, 10},
    {"lead BaseEvasion", 91, 1, kLead, 12},
    {"lead BaseHit", 92, 1, kLead, 11},
    {"lead weapon", 93, 2, kLead, 13},
    {"lead other 2", 105, 2, kLead, 19},
    {"lead Experience", 107, 3, kLead, 6},
    {"PositionZ", 2299, 2, 0, 4},
    {"PositionX", 2301, 1, 0, 2},
    {"PositionY", 2302, 1, 0, 3},
    {"Money", 2303, 3, 0, 7},
    {"RangeStats 0", 2312, 1, kLead, 20},
    {"RangeStats 3", 2315, 1, kLead, 23},
    {"MaxHp", Record(3) + 2, 2, kCompanion, 3},
    {"CurrentHp", Record(3) + 6, 2, kCompanion, 2},
    {"MaxTp", Record(3) + 8, 2, kCompanion, 5},
    {"CurrentTp", Record(3) + 12, 2, kCompanion, 4},
    {"Level", Record(3) + 14, 1, kCompanion, 1},
    {"Strength", Record(3) + 15, 2, kCompanion, 7},
    {"Constitution", Record(3) + 17, 1, kCompanion, 8},
    {"Agility", Record(3) + 18, 1, kCompanion, 9},
    {"Luck", Record(3) + 19, 1, kCompanion, 10},
    {"BaseEvasion", Record(3) + 20, 1, kCompanion, 12},
    {"BaseHit", Record(3) + 21, 1, kCompanion, 11},
    {"weapon", Record(3) + 22, 2, kCompanion, 13},
    {"other 2", Record(3) + 34, 2, kCompanion, 19},
    {"Experience", Record(3) + 36, 3, kCompanion, 6},
};

// A value per field that no other field of the list shares and no control clamps, and that needs
// every byte of the field: a field taken narrower than it is shows a wrong number.
std::uint32_t DistinctValue(const Place& p, std::uint32_t bump = 0)
{
    // The range is 1 to 250, never 0, so a field that was not loaded cannot pass for a loaded one.
    // PositionX at 2301 gives 2301 % 250 + 1 = 52, and its neighbour PositionY gives 53.
    if (p.width == 1)
        return (static_cast<std::uint32_t>(p.offset) + bump) % 250 + 1;
    // The smallest offset of this width is 73, which gives 730. That is already above 255, so
    // reading the low byte alone is noticed; the largest, 2299, gives 22990 and still fits two
    // bytes.
    if (p.width == 2)
        return static_cast<std::uint32_t>(p.offset) * 10 + bump;
    // Adding 0x10000 puts every value above 65535, so the third byte is needed: offset 12 gives
    // 65536 + 12000 + 1 = 77537. The largest, for Money, is 2368537, well below the 9999999 at
    // which experience is clamped.
    return 0x10000u + static_cast<std::uint32_t>(p.offset) * 1000 + 1 + bump;
}

std::string Shown(const WindowLikeView& view, const Place& p)
{
    // Lets the tests treat both kinds of control alike; Place says which of the two numbers
    // applies.
    return p.grid == 0 ? view.Box(p.rowOrBox) : view.Cell(p.grid, p.rowOrBox);
}

TEST_F(FieldMapTest, EveryNumberLoadsIntoItsControlAndStoresBackFromIt)
{
    // Other bytes lie around every field, also where the record has unused bytes, so that a field
    // read wider than it is shows a wrong number.
    std::mt19937 random(4);
    // The generator has a fixed seed, so a failure repeats with the same bytes.
    for (auto& b : save.CurrentSlot())
        b = static_cast<std::uint8_t>(random());
    view.SelectPosition(3);
    // The known values have to go in after the random fill, which would otherwise overwrite them.
    for (const Place& p : kNumberPlaces)
        Slot().Number(p.offset, p.width, DistinctValue(p));
    Walks(Direction::Load);
    for (const Place& p : kNumberPlaces)
        EXPECT_EQ(Shown(view, p), std::to_string(DistinctValue(p))) << p.name;

    // Every value is raised by one before the store. A field that the store skips keeps its old
    // number and fails below, which an unchanged value would not reveal.
    for (const Place& p : kNumberPlaces) {
        const std::string text = std::to_string(DistinctValue(p, 1));
        if (p.grid == 0)
            view.SetBox(p.rowOrBox, text);
        else
            view.SetCell(p.grid, p.rowOrBox, text);
    }
    Walks(Direction::Store);
    for (const Place& p : kNumberPlaces)
        EXPECT_EQ(Number(p.offset, p.width), DistinctValue(p, 1)) << p.name;
}

TEST_F(FieldMapTest, NumbersAreLittleEndianAndKeepOnlyTheLowBytes)
{
    // The low byte comes first, so the two bytes read as 0x1234, which is 4660. Read the other way
    // round they would show 13330.
    Slot().Bytes(73, {0x34, 0x12});
    Load(73, 2);
    EXPECT_EQ(view.Cell(kLead, 3), "4660");

    struct Case {
        const char* text;
        std::uint32_t stored;
    };
    // Only the low 16 bits are kept: 65536 is 0x10000 and leaves 0, 65537 leaves 1. Text that is
    // no number and negative numbers count as 0, and a leading $ marks hexadecimal, so $FF is 255.
    for (const Case c : {Case{"65536", 0}, Case{"65537", 1}, Case{"abc", 0}, Case{"-5", 0}, Case{"$FF", 255}}) {
        view.SetCell(kLead, 3, c.text);
        Store(73, 2);
        EXPECT_EQ(Number(73, 2), c.stored) << c.text;
        // A store three bytes wide would put the top byte of 65536 or 65537, a 1, into byte 75.
        EXPECT_EQ(At(75), 0) << "the byte after the field";
    }
}

TEST_F(FieldMapTest, EquipmentShowsItsNameBesideTheCell)
{
    // Each record has seven equipment words, two bytes apart from offset 22 of the record. The
    // lead's use labels 1 to 7 and the companion's 8 to 14, so the words at 93 and 105 = 93 + 2 *
    // 6 belong to labels 1 and 7, and the companion's first and last to 8 and 14.
    view.SelectPosition(5);
    Slot().Number(93, 2, 5).Number(105, 2, 319).Number(Record(5) + 22, 2, 400).Number(Record(5) + 34, 2, 62);
    Walks(Direction::Load);
    EXPECT_EQ(view.SoubiCaption(1), "!エメラルド");
    EXPECT_EQ(view.SoubiCaption(7), "ソーサラーリング");
    // The code 400 has no name of its own: the cell still shows the number as stored, and only the
    // label falls back to the text for nothing.
    EXPECT_EQ(view.Cell(kCompanion, 13), "400");
    EXPECT_EQ(view.SoubiCaption(8), "（なし）");
    EXPECT_EQ(view.SoubiCaption(14), "パイングミ");

    view.SetSoubiCaption(1, "stale");  // the label is never read back
    view.SetCell(kLead, 13, "7");
    Store(93, 2);
    EXPECT_EQ(Number(93, 2), 7u);
}

// --- Values shown clamped and kept above the clamp ---------------------------------------------------------

enum class Kept { LeadExperience, CompanionExperience, Mastery, Title };

// One load, edit and store of a field whose control has an upper limit. While the stored number is
// above that limit, the edit is dropped and the field stays as it was; at or below the limit the
// edit is written.
struct KeptCase {
    const char* name;
    Kept field;
    std::uint32_t stored;
    std::string shown;      // text or combo index after Load
    std::string edited;     // text or combo index before Store
    std::uint32_t written;  // field after Store
};
// googletest finds this overload by argument lookup and prints the case's name in messages in
// place of the raw bytes of the struct.
void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

class KeptAboveShownTest : public FieldMapTest, public testing::WithParamInterface<KeptCase> {};

TEST_P(KeptAboveShownTest, LoadClampsAndStoreKeepsWhatTheControlCannotShow)
{
    const KeptCase& c = GetParam();
    view.SelectPosition(4);
    view.SelectSkill(11);
    // The lead's experience lies at offset 36 of the record at 71, and the companion's at the same
    // place in the record of position 4: 212 + 36 = 248. The mastery byte is the one of skill 11,
    // the skill selected above, because the box shows only the selected skill.
    const int offset = c.field == Kept::LeadExperience        ? 107
                       : c.field == Kept::CompanionExperience ? Record(4) + 36
                       : c.field == Kept::Mastery             ? 550 + 11
                                                              : 2362;
    const int width = c.field == Kept::Mastery || c.field == Kept::Title ? 1 : 3;
    // A byte of another value right after the field: a field taken wider than it is shows here.
    Slot().Number(offset, width, c.stored).Bytes(offset + width, {0xFF});
    // The load has to come first, since it is what fills the control with the clamped text checked
    // below.
    Walks(Direction::Load);

    switch (c.field) {
    case Kept::LeadExperience:
        EXPECT_EQ(view.Cell(kLead, 6), c.shown);
        view.SetCell(kLead, 6, c.edited);
        break;
    case Kept::CompanionExperience:
        EXPECT_EQ(view.Cell(kCompanion, 6), c.shown);
        view.SetCell(kCompanion, 6, c.edited);
        break;
    case Kept::Mastery:
        EXPECT_EQ(view.Box(1), c.shown);
        view.SetBox(1, c.edited);
        break;
    case Kept::Title:
        EXPECT_EQ(std::to_string(view.ItemIndex(Combo::cmbTitle)), c.shown);
        // Choosing -1 leaves the combo with nothing selected, and the store must then keep the
        // stored title.
        view.Choose(Combo::cmbTitle, std::stoi(c.edited));
        break;
    }
    // All walks run, not just the one field's step, so the result also shows that no other step
    // writes into this field or into the byte after it.
    Walks(Direction::Store);
    EXPECT_EQ(Number(offset, width), c.written);
    EXPECT_EQ(At(offset + width), 0xFF);
}

// The cases stand on both sides of each limit. With 10000000 stored the cell shows 9999999 and
// typing 5 changes nothing, while with 9999999 stored the same edit writes 5. 16777215 is the
// largest number three bytes hold. Test names may not repeat within the suite, and googletest
// accepts only letters, digits and underscores in them, so the case names have no spaces.
INSTANTIATE_TEST_SUITE_P(
    Fields, KeptAboveShownTest,
    testing::Values(KeptCase{"ExperienceAboveClamp", Kept::LeadExperience, 10000000, "9999999", "5", 10000000},
                    KeptCase{"ExperienceTop", Kept::LeadExperience, 16777215, "9999999", "0", 16777215},
                    KeptCase{"ExperienceAtClamp", Kept::LeadExperience, 9999999, "9999999", "5", 5},
                    KeptCase{"CompanionExperienceAboveClamp", Kept::CompanionExperience, 12345678, "9999999", "1",
                             12345678},
                    KeptCase{"CompanionExperienceEdited", Kept::CompanionExperience, 42, "42", "9999999", 9999999},
                    KeptCase{"MasteryAboveClamp", Kept::Mastery, 150, "100", "30", 150},
                    KeptCase{"MasteryAtClamp", Kept::Mastery, 100, "100", "30", 30},
                    KeptCase{"TitleAboveLast", Kept::Title, 20, "13", "4", 20},
                    KeptCase{"TitleLast", Kept::Title, 13, "13", "4", 4},
                    KeptCase{"TitleToTheFirst", Kept::Title, 6, "6", "0", 0},
                    KeptCase{"TitleNothingSelected", Kept::Title, 6, "6", "-1", 6}),
    [](const auto& param) { return std::string(param.param.name); });

// --- Mastery box -----------------------------------------------------------------------------------------

TEST_F(FieldMapTest, OnlyMasterySkillsHaveAMasteryByte)
{
    // The table has 19 bytes, one per skill number from 0 to 18, but skills 2, 3, 7 to 10 and 17
    // have no mastery although their bytes exist. Skills from 19 on lie beyond the table
    // altogether, so treating the number as a plain index would touch the bytes behind it.
    const std::vector<int> mastery{0, 1, 4, 5, 6, 11, 12, 13, 14, 15, 16, 18};
    for (int skill = 0; skill < 37; ++skill) {
        const bool hasMastery = std::find(mastery.begin(), mastery.end(), skill) != mastery.end();
        EXPECT_EQ(IsMasterySkill(skill), hasMastery) << skill;
        save.SaveImage.fill(0);
        // Every table byte gets its own value, 40 to 58, so that reading or writing the byte of a
        // neighbouring skill is noticed.
        for (int i = 0; i < 19; ++i)
            At(550 + i) = static_cast<std::uint8_t>(40 + i);
        view.SelectSkill(skill);
        // The box holds a number that occurs nowhere in the table, so the 0 expected for a skill
        // without mastery must come from the load and cannot be left over.
        view.SetBox(1, "55");
        TransferSkillMastery(save, view, Direction::Load);
        EXPECT_EQ(view.masteryEnabled, hasMastery) << skill;
        EXPECT_EQ(view.Box(1), hasMastery ? std::to_string(40 + skill) : "0") << skill;

        view.SetBox(1, "77");
        TransferSkillMastery(save, view, Direction::Store);
        for (int i = 0; i < 19; ++i) {
            // For a skill without mastery the 77 in the box goes nowhere and the table keeps 40 to
            // 58; for skill 4 only byte 554 changes.
            const int expected = hasMastery && i == skill ? 77 : 40 + i;
            ASSERT_EQ(At(550 + i), expected) << "skill " << skill << ", table byte " << i;
        }
    }
}

TEST_F(FieldMapTest, FillingTheMasteryTableWritesOnlyTheMasterySkillsOfTheCurrentSlot)
{
    std::mt19937 random(8);
    for (auto& b : save.SaveImage)
        b = static_cast<std::uint8_t>(random());
    // The slot is switched before the 150 is written, because At follows SlotBase: the byte
    // changed is image byte 2560 + 550 = 3110. The copy for comparison is taken after both steps,
    // so it contains the 150.
    save.SlotBase = 2560;
    At(550) = 150;  // a mastery above 100 is replaced too
    const auto before = save.SaveImage;
    FillMasteryTable(save, view);
    const std::vector<int> mastery{0, 1, 4, 5, 6, 11, 12, 13, 14, 15, 16, 18};
    for (std::size_t i = 0; i < kImageSize; ++i) {
        // Turns an image byte into its index in the second slot's table. Bytes before the table
        // give negative numbers and later ones numbers above 18, and neither is found in the list,
        // so the loop covers all other slots as well.
        const int table = static_cast<int>(i) - 2560 - 550;
        const bool filled = std::find(mastery.begin(), mastery.end(), table) != mastery.end();
        ASSERT_EQ(save.SaveImage[i], filled ? 100 : before[i]) << "image byte " << i;
    }
    // Filling the table also renews the box, which would otherwise still show the old mastery and
    // write it back with the next store.
    EXPECT_EQ(view.Box(1), "100");
}

// --- Lead skills ---------------------------------------------------------------------------------------------

TEST_F(FieldMapTest, SkillFlagsKeepWhatTheGameStoresBeyondLearned)
{
    // Any byte other than 0 shows as checked. A check that agrees with the byte leaves it alone,
    // so 2, 3 and 255 survive; only a change writes, and then it writes plain 0 or 1.
    struct Case {
        std::uint8_t stored;
        bool shown;
        bool checked;
        std::uint8_t written;
    };
    const Case cases[] = {{0, false, false, 0}, {0, false, true, 1}, {1, true, true, 1},  {1, true, false, 0},
                          {2, true, true, 2},   {3, true, true, 3},  {3, true, false, 0}, {255, true, true, 255}};
    // The first, a middle and the last of the 37 flags, which occupy the bytes 353 to 389.
    for (const int skill : {0, 17, 36}) {
        for (const Case& c : cases) {
            // The byte is set again for each case, as the store of the case before has changed it.
            At(353 + skill) = c.stored;
            Load(353 + skill, 1);
            EXPECT_EQ(view.Item(CheckList::clstOugi, skill), c.shown) << skill << " " << int{c.stored};
            view.Check(CheckList::clstOugi, skill, c.checked);
            Store(353 + skill, 1);
            EXPECT_EQ(At(353 + skill), c.written) << skill << " " << int{c.stored} << " " << c.checked;
        }
    }
}

// --- Stars ---------------------------------------------------------------------------------------------------

TEST_F(FieldMapTest, StarBitsAreRebuiltOnlyWhenTheCountChanges)
{
    // The field is 16 bits wide, but the stars are only the bits 0, 3 and 5 to 10, together
    // 0x07E9. The cell shows how many of them are set.
    struct Case {
        std::uint16_t stored;
        const char* shown;
        const char* wanted;
        std::uint16_t written;
    };
    // A rebuild fills the star bits from the lowest up and drops everything else: from 0x0012
    // three stars give bits 0, 3 and 5, which is 0x0029, and the old bits 1 and 4 are gone. An
    // equal count must therefore not rebuild, or 0xF812 would lose its other bits.
    const Case cases[] = {
        {0x0009, "2", "2", 0x0009},  // bits 0 and 3: unchanged count keeps the field
        {0xF812, "0", "0", 0xF812},  // no star bits among bits 1, 4, 11..15: kept while the count stays 0
        {0x0012, "0", "3", 0x0029},  // changed count: bits 0, 3, 5 from nothing
        {0xFFFF, "8", "8", 0xFFFF}, {0xFFFF, "8", "0", 0x0000},
        {0x0001, "1", "8", 0x07E9}, {0x0001, "1", "9", 0x07E9},  // more than eight sets all eight
    };
    for (const Case& c : cases) {
        Slot().Number(2360, 2, c.stored);
        Load(2360, 2);
        EXPECT_EQ(view.Cell(kLead, 24), c.shown) << std::hex << c.stored;
        view.SetCell(kLead, 24, c.wanted);
        Store(2360, 2);
        EXPECT_EQ(Number(2360, 2), c.written) << std::hex << c.stored << " wanted " << c.wanted;
    }
}

// --- Companion character -----------------------------------------------------------------------------------

TEST_F(FieldMapTest, CharacterCodeSelectsItsEntry)
{
    // Indexed by the low four bits of the character byte; the value is the combo entry. The codes
    // do not follow the order of the entries: code 6 is entry 2 and code 5 is entry 6. Code 1 and
    // the codes from 8 on all share entry 7, the unknown one.
    const int chara[16] = {0, 7, 1, 3, 4, 6, 2, 5, 7, 7, 7, 7, 7, 7, 7, 7};
    for (int code = 0; code < 16; ++code) {
        // 0x40 is the bit behind the NPC check box, and 0xB0 is every other high bit. The byte
        // 0x45 thus gives entry 6 with the box checked, and 0xB5 the same entry with it unchecked.
        for (const std::uint8_t high : {0x00, 0x40, 0xB0}) {
            At(Record(2)) = static_cast<std::uint8_t>(high | code);
            Load(Record(2), 1);
            EXPECT_EQ(view.ItemIndex(Combo::cmbChara), chara[code]) << code;
            EXPECT_EQ(view.NpcChecked(), (high & 0x40) != 0) << code;
        }
    }
}

// The two bytes at the start of a companion record before and after a store. The entry chosen in
// the combo and the NPC box decide the code, bit 6 and bit 7 of the first byte and bit 0 of the
// second.
struct CharacterCase {
    const char* name;
    std::uint8_t characterByte;
    std::uint8_t spellKindByte;
    int chosen;
    bool npc;
    std::uint8_t characterAfter;
    std::uint8_t spellKindAfter;
};
void PrintTo(const CharacterCase& c, std::ostream* os) { *os << c.name; }

class CharacterStoreTest : public FieldMapTest, public testing::WithParamInterface<CharacterCase> {};

TEST_P(CharacterStoreTest, CodeNpcAndSpellKindBitsFollowTheChoice)
{
    const CharacterCase& c = GetParam();
    view.SelectPosition(4);
    // No load runs here: the combo and the box are set directly, so the stored bytes and the
    // choice can be combined freely.
    Slot().Bytes(Record(4), {c.characterByte, c.spellKindByte});
    view.Choose(Combo::cmbChara, c.chosen);
    view.SetNpc(c.npc);
    WalkCompanionFields(save, view, Direction::Store);
    EXPECT_EQ(At(Record(4)), c.characterAfter);
    EXPECT_EQ(At(Record(4) + 1), c.spellKindAfter);
}

// Bit 7 of the first byte and bit 0 of the second form the spell kind: entry 1 sets the second
// only, entry 2 both, entry 3 the first only and the others neither. For entry 2 with NPC, 0x80,
// 0x40 and code 6 make 0xC6. Bits 4 and 5 of the first byte and bits 1 to 7 of the second are
// kept, as 0xB3 with 0xFF turning into 0x30 with 0xFE shows. The unknown entry keeps a code that
// is already unknown and replaces a known one by 8.
INSTANTIATE_TEST_SUITE_P(
    Choices, CharacterStoreTest,
    testing::Values(CharacterCase{"UnknownKeepsUnknownCode", 0x09, 0x00, 7, false, 0x09, 0x00},
                    CharacterCase{"UnknownKeepsCode1", 0x41, 0x00, 7, true, 0x41, 0x00},
                    CharacterCase{"UnknownReplacesKnownCode", 0x03, 0x00, 7, false, 0x08, 0x00},
                    CharacterCase{"UnknownReplacesEmptyCode", 0x00, 0x00, 7, false, 0x08, 0x00},
                    CharacterCase{"NotJoinedKeepsBits4And5", 0xB3, 0xFF, 0, false, 0x30, 0xFE},
                    CharacterCase{"NpcFollowsTheCheckBox", 0x32, 0x00, 1, true, 0x72, 0x01},
                    CharacterCase{"KlarthSetsBothSpellKindBits", 0x00, 0x00, 2, true, 0xC6, 0x01},
                    CharacterCase{"ChesterClearsBothSpellKindBits", 0xC6, 0xFF, 4, true, 0x44, 0xFE},
                    CharacterCase{"MintSetsOnlyTheKindByteBit", 0x83, 0x00, 1, false, 0x02, 0x01},
                    CharacterCase{"ArcheSetsOnlyTheCharacterByteBit", 0x02, 0x01, 3, false, 0x83, 0x00},
                    CharacterCase{"RiaAndPrambaldHaveCodes7And5", 0x00, 0x00, 5, false, 0x07, 0x00},
                    CharacterCase{"Prambald", 0x40, 0x00, 6, false, 0x05, 0x00},
                    CharacterCase{"NothingSelectedGivesCode0", 0x85, 0x01, -1, false, 0x00, 0x00}),
    [](const auto& param) { return std::string(param.param.name); });

// --- Spell flags --------------------------------------------------------------------------------------------

TEST_F(FieldMapTest, SpellFlagsLoadAsFarAsTheShownListGoes)
{
    view.SelectPosition(3);
    // A 2 must show as checked just like a 1, so the load tests for non-zero and not for bit 0.
    for (int i = 0; i < 32; ++i)
        At(SpellFlags(3) + i) = static_cast<std::uint8_t>(i % 3);  // 0, 1, 2, ...
    view.ShowSpellListOf(1);                                       // 18 entries; the view fails on a check of a 19th
    TransferCompanionSpells(save, view, Direction::Load);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(view.Item(CheckList::clstJutu, i), i % 3 != 0) << i;

    view.ShowSpellListOf(4);  // no list: nothing loaded
    // The view counts its changes, and comparing the count proves that the load made no setter
    // call, which comparing the items of an empty list could not.
    const int changes = view.changes;
    TransferCompanionSpells(save, view, Direction::Load);
    EXPECT_EQ(view.changes, changes);
}

TEST_F(FieldMapTest, SpellFlagsStoreBitZeroWithinTheListAndZeroBeyond)
{
    // listLength documents the number of entries for the character; the checks below depend only
    // on checkedUpTo.
    struct Case {
        const char* name;
        int chara;
        int checkedUpTo;  // items 0..checkedUpTo-1 checked
        int listLength;
    };
    for (const Case& c :
         {Case{"Mint", 1, 18, 18}, Case{"Klarth half", 2, 6, 12}, Case{"Arche", 3, 24, 24}, Case{"Chester", 4, 0, 0}}) {
        view.SelectPosition(5);
        // Bit 0 is clear in all 32 bytes while the high bits are set, so a kept byte, a cleared
        // byte and a byte with only bit 0 set can be told apart afterwards.
        for (int i = 0; i < 32; ++i)
            At(SpellFlags(5) + i) = static_cast<std::uint8_t>(0xF0 | (i & 0x0E));
        At(SpellFlags(5) + 1) = 0x02;   // a 2 stores as 3 when checked
        At(SpellFlags(4) + 31) = 0x99;  // the position before is not touched
        // The zeros expected for unchecked entries rely on the newly shown list starting without
        // checks; with the second case, six of Klarth's twelve entries stay unchecked.
        view.ShowSpellListOf(c.chara);
        for (int i = 0; i < c.checkedUpTo; ++i)
            view.Check(CheckList::clstJutu, i);
        TransferCompanionSpells(save, view, Direction::Store);
        for (int i = 0; i < 32; ++i) {
            // A checked entry keeps its other bits and gains bit 0: byte 6 goes from 0xF6 to 0xF7.
            // Unchecked entries and the bytes beyond the list become 0 as a whole, so for Chester,
            // who has no list, all 32 bytes are cleared.
            std::uint8_t expected = 0;
            if (i < c.checkedUpTo)
                expected = static_cast<std::uint8_t>((i == 1 ? 0x02 : 0xF0 | (i & 0x0E)) | 0x01);
            EXPECT_EQ(At(SpellFlags(5) + i), expected) << c.name << " byte " << i;
        }
        EXPECT_EQ(At(SpellFlags(4) + 31), 0x99) << c.name;
        // The byte behind the last flag of position 5, at 518, shows that the clearing stops after
        // 32 bytes.
        EXPECT_EQ(At(SpellFlags(5) + 32), 0) << c.name;
    }
}

// --- Inventory and valuables ------------------------------------------------------------------------------------

TEST_F(FieldMapTest, InventoryCodeSpreadsOverTwoBytesAndKeepsAttributeBits4To6)
{
    // An item code has nine bits. The low eight have a byte of their own, and the ninth is bit 7
    // of an attribute byte 320 bytes further on, whose bits 0 to 3 hold the count.
    struct Case {
        std::uint8_t code;
        std::uint8_t attribute;
        const char* shownCode;
        const char* shownCount;
        const char* newCode;
        const char* newCount;
        std::uint8_t codeAfter;
        std::uint8_t attributeAfter;
    };
    // In the first case the code is 0x10 plus 256 for the set bit 7, which is 272, and the count
    // is 0x95 & 0x0F = 5. Code 17 needs no ninth bit, so bit 7 goes while bit 4 stays: 0x15. In
    // the third, 300 is 256 + 44, so 44 is stored and 0x70 becomes 0xF3. A count of 20 is cut to
    // 15, not to its low four bits, which would give 4.
    const Case cases[] = {
        {0x10, 0x95, "272", "5", "17", "5", 17, 0x15}, {0x10, 0xF5, "272", "5", "17", "5", 17, 0x75},
        {0x00, 0x70, "0", "0", "300", "3", 44, 0xF3},  {0xFF, 0x8F, "511", "15", "256", "15", 0, 0x8F},
        {0x01, 0x61, "1", "1", "5", "20", 5, 0x6F},  // a count above 15 never spills into bits 4..6
    };
    // The first and the last place, which reach both ends of the two 320-byte tables.
    for (const int entry : {0, 319}) {
        for (const Case& c : cases) {
            Slot().Bytes(569 + entry, {c.code}).Bytes(889 + entry, {c.attribute});
            // One step at the code byte's offset carries both bytes; the attribute byte has no
            // step of its own.
            Load(569 + entry, 1);
            const int row = entry + 1;
            EXPECT_EQ(view.Cell(kInventory, row, 1), c.shownCode);
            EXPECT_EQ(view.Cell(kInventory, row, 2), c.shownCount);
            EXPECT_EQ(view.Cell(kInventory, row, 3), ItemName(std::stoi(c.shownCode)));
            view.SetCell(kInventory, row, c.newCode, 1);
            view.SetCell(kInventory, row, c.newCount, 2);
            // The name is derived from the code, so whatever its cell holds must not influence the
            // store.
            view.SetCell(kInventory, row, "not read", 3);
            Store(569 + entry, 1);
            EXPECT_EQ(At(569 + entry), c.codeAfter) << entry << " " << c.newCode;
            EXPECT_EQ(At(889 + entry), c.attributeAfter) << entry << " " << c.newCode;
        }
    }
}

TEST_F(FieldMapTest, ValuablesLoadBits0To20AndStoreWithBits21To23Cleared)
{
    // The list has 21 items for 24 bits. Bit 22 has no item, so it cannot be shown and is gone
    // after the store.
    Slot().Number(1209, 3, 0x400005);  // items 0 and 2, and bit 22
    Load(1209, 3);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(view.Item(CheckList::clstItem, i), i == 0 || i == 2) << i;
    Store(1209, 3);
    EXPECT_EQ(Number(1209, 3), 0x000005u);

    // Checking item 20 and unchecking item 0 leaves bits 20 and 2, which is 0x100000 + 0x4 =
    // 0x100004; this also reaches the highest bit the list can show.
    view.Check(CheckList::clstItem, 20);
    view.Check(CheckList::clstItem, 0, false);
    Store(1209, 3);
    EXPECT_EQ(Number(1209, 3), 0x100004u);
}

// --- Position and food -------------------------------------------------------------------------------------------

TEST_F(FieldMapTest, PositionCopyFollowsOnlyAMove)
{
    // The bytes 2306 and 2308 hold a second copy of X and Y. A change of any of the three
    // coordinates renews the whole copy: moving only Z from 300 to 301 still replaces 0xAA and
    // 0xCC by 7 and 9.
    struct Case {
        const char* name;
        const char* z;
        const char* x;
        const char* y;
        bool copied;
    };
    for (const Case& c : {Case{"unchanged", "300", "7", "9", false}, Case{"only Z", "301", "7", "9", true},
                          Case{"only X", "300", "8", "9", true}, Case{"only Y", "300", "7", "255", true}}) {
        // The image is cleared and refilled for each case, because a copy made in one case would
        // hide whether the next one made it.
        save.SaveImage.fill(0);
        Slot().Number(2299, 2, 300).Bytes(2301, {7, 9}).Bytes(2306, {0xAA, 0xBB, 0xCC});
        WalkCommonFields(save, view, Direction::Load);
        EXPECT_EQ(view.Box(4), "300");
        EXPECT_EQ(view.Box(2), "7");
        EXPECT_EQ(view.Box(3), "9");
        view.SetBox(4, c.z);
        view.SetBox(2, c.x);
        view.SetBox(3, c.y);
        // The whole walk is stored rather than one field, since whether the position moved depends
        // on three fields together.
        WalkCommonFields(save, view, Direction::Store);
        EXPECT_EQ(Number(2299, 2), std::stoul(c.z)) << c.name;
        EXPECT_EQ(At(2301), std::stoi(c.x)) << c.name;
        EXPECT_EQ(At(2302), std::stoi(c.y)) << c.name;
        EXPECT_EQ(At(2306), c.copied ? std::stoi(c.x) : 0xAA) << c.name;
        // The byte between the two copied ones belongs to neither and must keep its value, so
        // copying three bytes in a row would be wrong.
        EXPECT_EQ(At(2307), 0xBB) << c.name;
        EXPECT_EQ(At(2308), c.copied ? std::stoi(c.y) : 0xCC) << c.name;
    }
}

TEST_F(FieldMapTest, FoodIsTheSumOfThreeWordsAndStoresIntoTheGamesSplits)
{
    struct Case {
        std::array<std::uint16_t, 3> words;
        const char* given;  // the text Load hands to the box
        const char* shown;  // after the box's own clamp
        const char* typed;
        std::array<std::uint16_t, 3> stored;
    };
    // The split follows from the total alone, not from the words stored before: {1, 2, 3} with
    // 22200 typed becomes 200, 2000 and 20000. A total that matches none of the splits goes into
    // the first word, as 2201 does, and the others become 0. Three full words add up to 196605,
    // which does not fit one word; the load limits the sum to 62000 before the box applies its own
    // 60000.
    const Case cases[] = {
        {{200, 2000, 0}, "2200", "2200", "2200", {200, 2000, 0}},
        {{1, 2, 3}, "6", "6", "22200", {200, 2000, 20000}},
        {{1, 2, 3}, "6", "6", "2201", {2201, 0, 0}},
        {{60000, 2200, 0}, "62000", "60000", "60000", {60000, 0, 0}},  // 62200 shows as 62000, the box makes it 60000
        {{65535, 65535, 65535}, "62000", "60000", "0", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (int w = 0; w < 3; ++w)
            Slot().Number(2343 + 2 * w, 2, c.words[static_cast<std::size_t>(w)]);
        At(2342) = 0x5A;
        At(2349) = 0xA5;
        Load(2343, 2);
        // The view remembers the text before its own clamp. Without this check the limit of 62000
        // would be invisible, since the box shows 60000 either way.
        EXPECT_EQ(view.textsGiven[8], c.given);
        EXPECT_EQ(view.Box(8), c.shown);
        view.SetBox(8, c.typed);
        Store(2343, 2);
        for (int w = 0; w < 3; ++w) {
            EXPECT_EQ(Number(2343 + 2 * w, 2), c.stored[static_cast<std::size_t>(w)]) << c.typed << " word " << w;
        }
        // The words fill the bytes 2343 to 2348, so these two are the nearest ones that a store
        // must not reach.
        EXPECT_EQ(At(2342), 0x5A);
        EXPECT_EQ(At(2349), 0xA5);
    }
}

// --- World state, hard mode and story events ---------------------------------------------------------------

TEST_F(FieldMapTest, WorldStateNibbleIsClampedAndPastMarksByte1361)
{
    // Only the low nibble is the world state; the high one is kept. The value 1 checks item 0, 2
    // and above check item 1, and 0 checks neither.
    struct Case {
        std::uint8_t stored;
        bool past;
        bool future;
        std::uint8_t written;  // stored back unchanged from the window
    };
    // A nibble above 2 comes back as 2 even without an edit: 0x35 is stored as 0x32 and 0xFF as
    // 0xF2.
    const Case cases[] = {{0x00, false, false, 0x00},
                          {0x71, true, false, 0x71},
                          {0x02, false, true, 0x02},
                          {0x35, false, true, 0x32},
                          {0xFF, false, true, 0xF2}};
    for (const Case& c : cases) {
        // Cleared in every round, so the mark checked at the end can only come from this round's
        // store.
        At(1361) = 0x00;
        At(2354) = c.stored;
        Load(2354, 1);
        EXPECT_EQ(view.Item(kEvnt, 0), c.past) << std::hex << int{c.stored};
        EXPECT_EQ(view.Item(kEvnt, 1), c.future) << std::hex << int{c.stored};
        Store(2354, 1);
        EXPECT_EQ(At(2354), c.written) << std::hex << int{c.stored};
        EXPECT_EQ(At(1361), c.past ? 0x04 : 0x00) << std::hex << int{c.stored};
    }

    // Leaving the past never clears the mark; both items checked count as the past.
    At(1361) = 0xFF;
    // The byte still holds 0xF2 from the last case above. With neither item checked the nibble
    // becomes 0 and the high one stays, which gives 0xF0.
    view.Check(kEvnt, 0, false);
    view.Check(kEvnt, 1, false);
    Store(2354, 1);
    EXPECT_EQ(At(2354), 0xF0);
    EXPECT_EQ(At(1361), 0xFF);
    At(1361) = 0x00;
    view.Check(kEvnt, 0);
    view.Check(kEvnt, 1);
    Store(2354, 1);
    EXPECT_EQ(At(2354), 0xF1);
    EXPECT_EQ(At(1361), 0x04);
}

// One story item, the byte it is read from and the single bit it stands for.
struct EventBit {
    const char* name;
    int offset;
    int item;
    std::uint8_t mask;
};
void PrintTo(const EventBit& e, std::ostream* os) { *os << e.name; }

// Items shown by one bit of a byte; every other bit of the byte survives.
class SingleBitEventTest : public FieldMapTest, public testing::WithParamInterface<EventBit> {};

TEST_P(SingleBitEventTest, ItemFollowsItsBitAlone)
{
    const EventBit& e = GetParam();
    // Four starting bytes: nothing set, everything set, the item's own bit alone and every bit but
    // that one. Together they tell a wrong mask from a store that overwrites the byte.
    for (const std::uint8_t stored :
         {std::uint8_t{0x00}, std::uint8_t{0xFF}, e.mask, static_cast<std::uint8_t>(~e.mask)}) {
        At(e.offset) = stored;
        // The load sets all items that share the byte, not only the tested one. The later stores
        // need that: at 1386 item 8 must agree with its bit, or its whole group of bits would
        // change along with item 10.
        Load(e.offset, 1);
        EXPECT_EQ(view.Item(kEvnt, e.item), (stored & e.mask) != 0);
        for (const bool checked : {false, true}) {
            // Restored before each store, because the store with the item unchecked has already
            // changed the byte.
            At(e.offset) = stored;
            view.Check(kEvnt, e.item, checked);
            Store(e.offset, 1);
            // With mask 0x04 and 0xFB stored, unchecking gives 0xFB again and checking gives 0xFF.
            const auto expected = static_cast<std::uint8_t>(checked ? stored | e.mask : stored & ~e.mask);
            EXPECT_EQ(At(e.offset), expected) << std::hex << int{stored} << " checked " << checked;
        }
    }
}

// Three of the items share byte 1385 with different masks, so a store for one of them also passes
// through the other two.
INSTANTIATE_TEST_SUITE_P(Items, SingleBitEventTest,
                         testing::Values(EventBit{"HardMode", 2358, 2, 0x01}, EventBit{"Daos", 1379, 4, 0x40},
                                         EventBit{"FenBeast", 1385, 5, 0x04}, EventBit{"Flamberge", 1383, 6, 0x08},
                                         EventBit{"EternalSword", 1385, 7, 0x08}, EventBit{"WestMine", 1385, 9, 0x20},
                                         EventBit{"DwarfRuins", 1386, 10, 0x80}, EventBit{"Wyvern", 1401, 11, 0x10}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(FieldMapTest, Byte1385CarriesThreeItemsInOneStep)
{
    // Bit 7 stands for none of the three items. It is set so that a store which builds the byte
    // from the items alone would lose it.
    At(1385) = 0x04 | 0x20 | 0x80;
    Load(1385, 1);
    EXPECT_TRUE(view.Item(kEvnt, 5));
    EXPECT_FALSE(view.Item(kEvnt, 7));
    EXPECT_TRUE(view.Item(kEvnt, 9));
    view.Check(kEvnt, 5, false);
    view.Check(kEvnt, 7);
    Store(1385, 1);
    // Item 5 is dropped, item 7 added and item 9 kept, so 0xA4 becomes 0xA8 in a single store.
    EXPECT_EQ(At(1385), 0x08 | 0x20 | 0x80);
}

TEST_F(FieldMapTest, UncheckingDaosAlsoClearsBit4OfByte1382)
{
    At(1382) = 0xFF;
    view.Check(kEvnt, 4);
    Store(1379, 1);
    EXPECT_EQ(At(1382), 0xFF);  // checking leaves it alone
    // With the item still checked, a clear bit 4 must also stay clear: the link between the two
    // bytes works only when the item is unchecked.
    At(1382) = 0x00;
    Store(1379, 1);
    EXPECT_EQ(At(1382), 0x00);
    At(1382) = 0xFF;
    view.Check(kEvnt, 4, false);
    Store(1379, 1);
    EXPECT_EQ(At(1382), 0xEF);
}

// Item 8 is shown by bit 1 alone but stands for the bits 0 to 6 as a group. The group is written
// only when the check differs from bit 1; item 10 is bit 7 and is handled separately.
TEST_F(FieldMapTest, EveOfBattleSetsAndClearsItsGroupOfSevenBits)
{
    struct Case {
        std::uint8_t stored;
        bool item8;
        bool item10;
        std::uint8_t written;
    };
    // Newly checking fills the group, so 0x00 becomes 0x7F, and unchecking a seen event empties
    // it, so 0xFF becomes 0x80 while item 10 stays checked. In 0x7D bit 1 is clear, so the event
    // counts as not seen although the six other bits are set.
    const Case cases[] = {
        {0x80, true, true, 0xFF},   {0xFF, false, true, 0x80},
        {0xFF, false, false, 0x00}, {0x02, true, false, 0x02},  // already seen: bits 0..6 stay
        {0x7D, false, false, 0x7D},                             // not seen and unchecked: bits 0..6 stay
        {0x00, true, false, 0x7F},
    };
    for (const Case& c : cases) {
        At(1386) = c.stored;
        Load(1386, 1);
        EXPECT_EQ(view.Item(kEvnt, 8), (c.stored & 0x02) != 0);
        EXPECT_EQ(view.Item(kEvnt, 10), (c.stored & 0x80) != 0);
        view.Check(kEvnt, 8, c.item8);
        view.Check(kEvnt, 10, c.item10);
        Store(1386, 1);
        EXPECT_EQ(At(1386), c.written) << std::hex << int{c.stored} << " " << c.item8 << c.item10;
    }
}

TEST_F(FieldMapTest, MidgardEventSetsByte1376AndItsSideEffectBits)
{
    // Here the item stands for a whole byte: 0 and 1 show as unchecked and larger values as
    // checked. A checked item writes 255 even over a 2. An unchecked one writes 0 over a 5 but
    // keeps a 1, which already counts as unchecked.
    struct Case {
        std::uint8_t stored;
        bool shown;
        bool checked;
        std::uint8_t written;
    };
    const Case cases[] = {
        {1, false, false, 1}, {0, false, false, 0}, {5, true, false, 0}, {2, true, true, 255}, {0, false, true, 255}};
    for (const Case& c : cases) {
        At(1376) = c.stored;
        // The starting bytes lack the bits that checking has to set and carry others that should
        // survive, so both a missing bit and an overwritten byte are noticed.
        Slot().Bytes(1374, {0x02, 0xF0}).Bytes(1391, {0x81}).Bytes(1397, {0xFB});
        Load(1376, 1);
        EXPECT_EQ(view.Item(kEvnt, 3), c.shown) << int{c.stored};
        view.Check(kEvnt, 3, c.checked);
        Store(1376, 1);
        EXPECT_EQ(At(1376), c.written) << int{c.stored};
        // This byte changes in both directions: the check turns 0x02 into 0x06, and a store with
        // the item unchecked clears bit 1 as well. The three bytes below only gain bits with the
        // check, bit 2, bits 5 and 6, and bit 2, and are left alone without it.
        EXPECT_EQ(At(1374), c.checked ? 0x06 : 0x00);
        EXPECT_EQ(At(1375), c.checked ? 0xF4 : 0xF0);
        EXPECT_EQ(At(1391), c.checked ? 0xE1 : 0x81);
        EXPECT_EQ(At(1397), c.checked ? 0xFF : 0xFB);
    }
}

// --- The store sequence ----------------------------------------------------------------------------------

TEST_F(FieldMapTest, StoreSequenceTakesEveryPartOfTheWindow)
{
    // Nothing is loaded first, so each of the numbers checked at the end can only have come from
    // the window. Each edit belongs to a different part of the sequence, and a part left out
    // leaves its byte without the edit.
    view.SelectPosition(3);
    // It has to be a skill with a mastery, or the 77 in the box would not be stored at all.
    view.SelectSkill(4);
    view.SetCell(kLead, 1, "42");      // the lead's level: common walk
    view.SetBox(1, "77");              // mastery of skill 4
    view.SetCell(kCompanion, 1, "9");  // the level of position 3: companion walk
    view.Choose(Combo::cmbChara, 1);
    view.ShowSpellListOf(1);
    view.Check(CheckList::clstJutu, 5);  // a spell of position 3
    StoreSequence(save, view);
    EXPECT_EQ(At(85), 42);
    EXPECT_EQ(At(550 + 4), 77);
    EXPECT_EQ(At(Record(3) + 14), 9);
    EXPECT_EQ(At(SpellFlags(3) + 5), 1);
}

// --- Every field of the walks at its full width -------------------------------------------------------

// The fields that the format gives more than one byte; every other field of the walks is one byte.
const std::map<std::string, int> kWiderThanAByte{
    {"EncounterValue", 3}, {"MaxHp", 2},     {"CurrentHp", 2},  {"MaxTp", 2},     {"CurrentTp", 2},
    {"Strength", 2},       {"Equipment", 2}, {"Experience", 3}, {"Valuables", 3}, {"PositionZ", 2},
    {"Money", 3},          {"FoodWords", 2}, {"StarBits", 2},
};

// One field of the walks' tables, at its offset in the slot.
struct TableField {
    std::string name;  // the row's name, with the field's number in a row of several
    std::string row;
    int offset;
    int width;
};

// The companion and the skill selected in all full-width tests. Skill 11 has a mastery byte; with
// one that has none, the mastery field would never reach the box.
constexpr int kShownPosition = 3, kShownSkill = 11;

std::vector<TableField> WalkFields()
{
    std::vector<TableField> fields;
    // Turns each row into single fields: a row with a count above 1 gives one field per element,
    // each r.width bytes after the one before. Companion rows count from the start of the record,
    // so their start is added here.
    const auto add = [&fields](const std::vector<WalkRow>& rows, int start) {
        for (const WalkRow& r : rows) {
            for (int i = 0; i < r.count; ++i) {
                const std::string name(r.name);
                fields.push_back({r.count > 1 ? name + " " + std::to_string(i) : name, name,
                                  start + r.offset + i * r.width, r.width});
            }
        }
    };
    add(CommonWalkRows(), 0);
    add(CompanionWalkRows(), CompanionRecordStart(kShownPosition));
    const WalkRow mastery = MasteryRow();
    // The row is rebuilt for one byte only, since the box shows just the selected skill and the
    // other table bytes appear in no control.
    add({WalkRow{mastery.name, mastery.offset + kShownSkill, mastery.width, 1}}, 0);
    return fields;
}

// A value that needs the field's top byte: the top byte alone, or for the stars the lowest six star
// bits, the sixth in the second byte (a changed count rebuilds the stars from the lowest bit).
std::uint32_t FullWidthValue(const TableField& f)
{
    // 0x01E9 is the bits 0, 3 and 5 to 8. Bit 8 is the sixth star and the only one in the top
    // byte; without that byte the cell would show 5.
    if (f.row == "StarBits")
        return 0x01E9;
    // For two bytes this is 0x100 and for three 0x10000, so a control that misses the top byte
    // shows 0.
    return f.width == 1 ? 0xFFu : 1u << (8 * (f.width - 1));
}

// The bytes a field's control shows: its own, except the food box, which shows the sum of three words.
int ShownExtent(const TableField& f) { return f.row == "FoodWords" ? 6 : f.width; }

// Every control the walks set, as text, by name.
using Controls = std::map<std::string, std::string>;

// Takes a copy of the window as plain text, so two states can be compared by control without
// knowing which kind of control changed.
Controls Everything(const WindowLikeView& v)
{
    Controls c;
    for (const int grid : {kLead, kCompanion}) {
        for (int row = 1; row <= kStarsRow; ++row)
            c["sGrid" + std::to_string(grid) + " row " + std::to_string(row)] = v.Cell(grid, row);
    }
    for (int row = 1; row <= kInventoryPlaces; ++row) {
        for (int col = kCodeColumn; col <= kNameColumn; ++col)
            c["sGrid3 row " + std::to_string(row) + " col " + std::to_string(col)] = v.Cell(kInventory, row, col);
    }
    for (int box = 1; box <= kBoxCount; ++box)
        c["txtValue" + std::to_string(box)] = v.Box(box);
    for (const CheckList list : {CheckList::clstOugi, CheckList::clstJutu, CheckList::clstItem, CheckList::clstEvnt}) {
        const std::string name(CheckListName(list));
        // The number of items is kept too, because the spell list depends on the character and can
        // change in length without any check changing.
        c[name + " items"] = std::to_string(v.ItemCount(list));
        for (int i = 0; i < v.ItemCount(list); ++i)
            c[name + " " + std::to_string(i)] = v.Item(list, i) ? "checked" : "";
    }
    c["cmbChara"] = std::to_string(v.ItemIndex(Combo::cmbChara));
    c["cmbTitle"] = std::to_string(v.ItemIndex(Combo::cmbTitle));
    c["chkNpc"] = v.NpcChecked() ? "checked" : "";
    for (int label = 1; label <= kSoubiLabelCount; ++label)
        c["lblSoubi" + std::to_string(label)] = v.SoubiCaption(label);
    return c;
}

std::set<std::string> Changed(const Controls& a, const Controls& b)
{
    std::set<std::string> changed;
    for (const auto& [name, text] : a) {
        // Looks up every name of the first state in the second, and at() throws for a name missing
        // there. A name that only the second state has is not reported, though a list of another
        // length still shows in its item count.
        if (b.at(name) != text)
            changed.insert(name);
    }
    return changed;
}

// Has a save but no lasting view: each load gets a new window, so nothing shown for one set of
// bytes can pass for the result of another.
class FullWidthTest : public testing::Test {
protected:
    WindowLikeView NewView() const
    {
        return WindowLikeView(kShownPosition, kShownSkill, [](const std::string& what) { ADD_FAILURE() << what; });
    }
    // Replaces the whole current slot, so nothing of an earlier field remains in it.
    void Put(const SlotBytes& bytes) { std::copy(bytes.begin(), bytes.end(), save.CurrentSlot().begin()); }
    Controls Shown(const SlotBytes& bytes)
    {
        Put(bytes);
        WindowLikeView view = NewView();
        LoadSequence(save, view);
        return Everything(view);
    }
    // The window's open and save of `bytes` without an edit, the slot's top byte of `f` cleared in
    // between when `clearTop` (as if it had never been there): what the slot holds afterwards.
    SlotBytes OpenAndSave(const SlotBytes& bytes, const TableField* clearTop = nullptr)
    {
        Put(bytes);
        WindowLikeView view = NewView();
        LoadSequence(save, view);
        // The byte is cleared after the window was filled and before it is stored, so a store that
        // merely leaves the stored byte in place is told apart from one that writes it.
        if (clearTop != nullptr)
            save.CurrentSlot()[static_cast<std::size_t>(clearTop->offset + clearTop->width - 1)] = 0;
        StoreSequence(save, view);
        SlotBytes after{};
        std::copy(save.CurrentSlot().begin(), save.CurrentSlot().end(), after.begin());
        return after;
    }

    SaveFile save;
};

TEST_F(FullWidthTest, TheFormatsWidthsAreTheWalks)
{
    for (const TableField& f : WalkFields()) {
        // The lookup uses the row's name without a number, so every element of a repeated row is
        // held to the same width. A row that is not listed must be one byte wide.
        const auto wide = kWiderThanAByte.find(f.row);
        EXPECT_EQ(f.width, wide == kWiderThanAByte.end() ? 1 : wide->second) << f.name;
    }
}

// Each field of the walks' tables, given a value that needs its top byte: that byte shows in the
// window, no byte beside the field shows in its controls, a save without an edit writes the top byte
// back from the window and leaves the bytes around it as the round trip does.
TEST_F(FullWidthTest, EveryFieldCarriesItsTopByteBothWaysAndLeavesItsNeighbours)
{
    const std::vector<TableField> fields = WalkFields();
    // The common, companion and mastery fields in this order. The loop below checks only what the
    // tables list, so a row dropped from them would go unnoticed without this count.
    ASSERT_EQ(fields.size(), 399u + 21u + 1u);
    for (const TableField& f : fields) {
        const auto top = static_cast<std::size_t>(f.offset + f.width - 1);
        // All other bytes are zero, so the two states compared below differ in the field's top
        // byte and nothing else.
        SlotBytes value{};
        WriteLE(value, static_cast<std::size_t>(f.offset), f.width, FullWidthValue(f));
        SlotBytes withoutTop = value;
        withoutTop[top] = 0;

        const Controls shown = Shown(value);
        // The controls that react to the top byte. They are the reference for the check of the
        // neighbours further down.
        const std::set<std::string> showTop = Changed(Shown(withoutTop), shown);
        if (f.row != "SpellKindByte") {  // shown by no control; the character's choice writes it
            EXPECT_FALSE(showTop.empty()) << f.name << ": the byte at " << top << " shows nowhere";
        }

        SlotBytes around = value;
        // The subtraction is unsigned and relies on no field starting at offset 0. For the food
        // box the byte after is 2343 + 6 = 2349, since the words at 2345 and 2347 rightly change
        // the same box.
        const std::size_t before = static_cast<std::size_t>(f.offset) - 1,
                          after = static_cast<std::size_t>(f.offset + ShownExtent(f));
        around[before] = 0x5A;
        if (after < kSlotSize)
            around[after] = 0x5A;
        // The neighbours may be fields themselves and change controls of their own. Only a change
        // in a control that also shows this field's top byte means that the field was read too
        // wide.
        for (const std::string& control : Changed(shown, Shown(around))) {
            EXPECT_EQ(showTop.count(control), 0u) << f.name << " shows the bytes beside it in " << control;
        }

        // The model is needed because even a save without an edit is not an exact copy: the world
        // state, for one, comes back clamped.
        const SlotBytes expected = ExpectedAfterRoundTrip(around, kShownPosition);
        const SlotBytes saved = OpenAndSave(around);
        for (std::size_t i = 0; i < kSlotSize; ++i) {
            ASSERT_EQ(saved[i], expected[i]) << f.name << ": slot offset " << i << " after a save without an edit";
        }
        // Fields of one byte are left out: clearing the top byte would clear all of the field, and
        // some stores rely on the old byte. A learned flag of 255, for instance, would come back
        // as 1.
        if (f.width > 1) {
            // For the stars the slot now holds five and the window six, so the count differs and
            // the rebuild has to arrive at 0x01E9 again.
            const SlotBytes rewritten = OpenAndSave(around, &f);
            for (int i = 0; i < f.width; ++i) {
                const auto at = static_cast<std::size_t>(f.offset + i);
                EXPECT_EQ(rewritten[at], expected[at]) << f.name << ": byte " << i << " is not written from the window";
            }
        }
    }
}

// --- Offsets the map does not know ----------------------------------------------------------------------

TEST_F(FieldMapTest, UnlistedOffsetsAndWidthsDoNothing)
{
    // Random contents make a stray write of a fixed value stand out in the comparison of the whole
    // image at the end.
    std::mt19937 random(5);
    for (auto& b : save.SaveImage)
        b = static_cast<std::uint8_t>(random());
    const auto before = save.SaveImage;
    view.ShowSpellListOf(3);
    struct Call {
        int offset;
        int width;
    };
    // Besides plain gaps, these are places that look valid: the second byte of a wider field such
    // as 74, mastery bytes of skills 2 and 17, the first attribute byte at 889, and bytes written
    // only as side effects, such as 1361, 1382 and 2306. The second food word at 2345 is reached
    // only through the first. The rest lie outside the slot or pair a known offset with a wrong
    // width.
    const Call calls[] = {{0, 1},    {5, 1},       {74, 1},        {71, 1},   {72, 1},   {118 + 3, 1},
                          {552, 1},  {567, 1},     {569 + 320, 1}, {1361, 1}, {1382, 1}, {2300, 1},
                          {2306, 1}, {2307, 1},    {2345, 2},      {2394, 1}, {2559, 1}, {-1, 1},
                          {2560, 1}, {1 << 20, 1}, {73, 0},        {73, 4},   {2362, -1}};
    for (const Call& c : calls) {
        Load(c.offset, c.width);
        Store(c.offset, c.width);
        EXPECT_EQ(view.changes, 0) << c.offset << "/" << c.width;
    }
    EXPECT_EQ(save.SaveImage, before);
}

// --- Selection state --------------------------------------------------------------------------------------

TEST_F(FieldMapTest, WalksWorkOnTheSlotAndPositionCurrentAtTheCall)
{
    std::mt19937 random(6);
    for (auto& b : save.SaveImage)
        b = static_cast<std::uint8_t>(random());
    const auto before = save.SaveImage;
    // Selects another slot after the copy was taken. From here on At works on the image bytes from
    // 5120 on, and so must the walks.
    save.SlotBase = 5120;
    view.SelectPosition(5);
    view.ShowSpellListOf(0);
    WalkCompanionFields(save, view, Direction::Load);
    EXPECT_EQ(view.Cell(kCompanion, 1), std::to_string(At(Record(5) + 14)));

    view.SetCell(kCompanion, 1, "0");
    // Entry 0 goes with the list shown above, in which nothing is checked, so the spell store has
    // to clear the flags.
    view.Choose(Combo::cmbChara, 0);
    WalkCompanionFields(save, view, Direction::Store);
    TransferCompanionSpells(save, view, Direction::Store);
    for (std::size_t i = 0; i < kImageSize; ++i) {
        // The only two ranges that may change: 47 bytes from 5120 + 259 = 5379 and 32 bytes from
        // 5120 + 486 = 5606. Every other byte of the image, the same places in other slots
        // included, is compared with the copy.
        const auto record = static_cast<std::size_t>(5120 + Record(5));
        const auto spells = static_cast<std::size_t>(5120 + SpellFlags(5));
        const bool inRecord = i >= record && i < record + 47;
        const bool inSpells = i >= spells && i < spells + 32;
        if (!inRecord && !inSpells) {
            ASSERT_EQ(save.SaveImage[i], before[i]) << "image byte " << i;
        }
    }
    EXPECT_EQ(At(Record(5) + 14), 0);
    EXPECT_EQ(At(SpellFlags(5)), 0);

    view.SelectPosition(9);  // no such position: nothing happens
    // A new copy is needed here, since the stores above have changed the image on purpose.
    const auto after = save.SaveImage;
    WalkCompanionFields(save, view, Direction::Store);
    TransferCompanionSpells(save, view, Direction::Store);
    EXPECT_EQ(save.SaveImage, after);
}

}  // namespace
}  // namespace savedata
