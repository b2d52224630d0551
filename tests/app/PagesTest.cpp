// The page commands of the lead character, companion and events pages on the whole form.
#include "FormFixture.h"
#include "SlotOffsets.h"
#include "app/Utf8.h"
#include "savedata/NameTables.h"

#include <set>

namespace {

using slot::kMasteryTable;

// Drives the form through its widgets and checks what they show, the save image in memory and the
// file written from it. A test typically builds a file with SrmBuilder, opens it, clicks or types,
// then compares. Typed text and check marks stay in the widgets until a switch or a save stores
// them, so the image is compared only after such a step. Answers to questions are queued in the
// prompter before the key press or click that raises them.
class PagesTest : public FormTest {
protected:
    // The result has one flag for each entry in the list, so comparing it with MarksOf checks the
    // number of entries as well as their marks.
    std::vector<bool> Marks(TCheckListBox* list) const
    {
        std::vector<bool> marks;
        for (int i = 0; i < list->Count(); ++i)
            marks.push_back(list->Checked(i));
        return marks;
    }
    // MarksOf(18, {0, 5}) gives 18 flags with the first and the sixth true. Each index must lie in
    // 0..count-1, as nothing checks it here.
    static std::vector<bool> MarksOf(int count, std::set<int> checked)
    {
        std::vector<bool> marks(static_cast<std::size_t>(count));
        for (int i : checked)
            marks[static_cast<std::size_t>(i)] = true;
        return marks;
    }
    // The offset counts from the start of the current slot, since SlotBase is added: after
    // SwitchSlot the same offset reads another slot's byte. It reads the image in memory, not the
    // file.
    std::uint8_t ImageByte(int offset) const
    {
        const auto& save = form->SaveData();
        return save.SaveImage[static_cast<std::size_t>(save.SlotBase + offset)];
    }
    // The base colour is how the form shows whether a list is usable: clWindow for a list with
    // entries to mark, another colour for one without.
    bool ListIsWhite(TCheckListBox* list) const
    {
        return list->palette().color(QPalette::Base) == ColorToQColor(clWindow);
    }
};

// ---- lead character page ----

TEST_F(PagesTest, SkillSwitchStoresTheMasteryTypedBeforeIt)
{
    // The table has one byte for each skill, at the skill's index in the list. Skill 4 gets 150,
    // above the 100 the box can show.
    const QString path = SrmBuilder()
                             .Valid(1)
                             .Put(1, kMasteryTable + 0, 1, 30)
                             .Put(1, kMasteryTable + 1, 1, 40)
                             .Put(1, kMasteryTable + 4, 1, 150)
                             .WriteTo(dir, "mastery.srm");
    Open(path);
    TCheckListBox* skills = List("clstOugi");
    EXPECT_TRUE(Box(1)->isEnabled());
    EXPECT_EQ(Box(1)->text(), "30");

    // The 55 belongs to skill 0 but is still only text in the box. The click on entry 2 must store
    // it at table byte 0 before the selection moves, or it would be lost or land in another
    // skill's byte.
    TypeIntoBox(1, "55");
    ClickEntry(skills, 2);  // "03 : 守護方陣" has no mastery
    EXPECT_EQ(form->SkillIndex(), 2);
    EXPECT_FALSE(Box(1)->isEnabled());
    EXPECT_EQ(Box(1)->text(), "0");
    EXPECT_EQ(ImageByte(kMasteryTable + 0), 55);

    ClickEntry(skills, 4);  // a stored 150 shows capped and stays
    EXPECT_TRUE(Box(1)->isEnabled());
    EXPECT_EQ(Box(1)->text(), "100");
    // Leaving skill 4 must not store the capped text: the box showed 100 without being edited, and
    // the byte must still be 150.
    ClickEntry(skills, 0);
    EXPECT_EQ(Box(1)->text(), "55");
    EXPECT_EQ(ImageByte(kMasteryTable + 4), 150);
    // The key goes to the focused widget, so the list needs the focus first; Down then moves from
    // entry 0 to entry 1.
    skills->setFocus();
    Key(Qt::Key_Down);  // the keyboard selects as the mouse does
    EXPECT_EQ(form->SkillIndex(), 1);
    EXPECT_EQ(Box(1)->text(), "40");

    // The save happens with an entry without a mastery selected, so the disabled box must not be
    // written into the table: the three bytes come out as 55, 40 and the uncapped 150.
    ClickEntry(skills, 20);  // the 奥義 entries have no mastery
    EXPECT_FALSE(Box(1)->isEnabled());
    SaveAnswering(MessageAnswer::Yes);
    const auto file = ReadBytes(path);
    EXPECT_EQ(FieldOf(file, 1, kMasteryTable + 0, 1), 55u);
    EXPECT_EQ(FieldOf(file, 1, kMasteryTable + 1, 1), 40u);
    EXPECT_EQ(FieldOf(file, 1, kMasteryTable + 4, 1), 150u);
}

// Entry 1 has a mastery, yet its box stays disabled because there is no save to read it from or
// store it to.
TEST_F(PagesTest, SkillClickWithoutAFileOnlyMovesTheSelection)
{
    ClickEntry(List("clstOugi"), 1);
    EXPECT_EQ(form->SkillIndex(), 1);
    EXPECT_FALSE(Box(1)->isEnabled());
}

// One row gives the entry clicked before the open and the state and text of the mastery box
// expected after it.
struct SkillAtOpenCase {
    int skill;
    bool boxEnabled;
    const char* shown;
};

// Opening a file must keep the selected skill and set up the box for it, not fall back to entry 0.
// The same file is opened once for each row.
TEST_F(PagesTest, TheSkillChosenBeforeAnOpenDecidesTheMasteryBoxAfterIt)
{
    const SkillAtOpenCase cases[] = {
        {1, true, "40"},    // "02 : 魔神剣" has a mastery
        {2, false, "0"},    // "03 : 守護方陣" has none
        {18, true, "100"},  // "19 : 次元斬", stored above 100
        {19, false, "0"},
    };
    // Table byte 2 holds 50 although skill 2 has no mastery, so a shown "0" proves the byte is not
    // read for such a skill. Skill 18 holds 120 and shows as "100".
    const QString path = SrmBuilder()
                             .Valid(1)
                             .Put(1, kMasteryTable + 1, 1, 40)
                             .Put(1, kMasteryTable + 2, 1, 50)
                             .Put(1, kMasteryTable + 18, 1, 120)
                             .WriteTo(dir, "chosen.srm");
    TCheckListBox* skills = List("clstOugi");
    for (const SkillAtOpenCase& c : cases) {
        SCOPED_TRACE(c.skill);
        ClickEntry(skills, c.skill);
        Open(path);
        EXPECT_EQ(form->SkillIndex(), c.skill);
        EXPECT_EQ(skills->ItemIndex(), c.skill);
        EXPECT_EQ(Box(1)->isEnabled(), c.boxEnabled);
        // The background must change together with the enabled state: the window colour when the
        // box can be edited, the button face when it cannot.
        EXPECT_EQ(Box(1)->palette().color(QPalette::Base), ColorToQColor(c.boxEnabled ? clWindow : clBtnFace));
        EXPECT_EQ(Box(1)->text(), QString::fromLatin1(c.shown));
    }
}

TEST_F(PagesTest, F11OnTheMasteryBoxSetsTheTwelveMasteriesOfTheCurrentSlotOnly)
{
    // Slot 1 gets 10 to 28 and slot 2 gets 150 throughout, so any byte set to 100 stands out. Slot
    // 2's skill flags alternate 0 and 1, which shows that a mastery is set whether or not its
    // skill is marked, and that the flags themselves stay untouched.
    SrmBuilder builder;
    builder.Valid(1).Valid(2);
    for (int i = 0; i < 19; ++i) {
        builder.Put(1, kMasteryTable + i, 1, 10 + i);
        builder.Put(2, kMasteryTable + i, 1, 150);
        builder.Put(2, slot::kSkillFlags + i, 1, i % 2);
    }
    const QString path = builder.WriteTo(dir, "f11.srm");
    Open(path);
    SwitchSlot(2);
    // This is a copy, taken after the slot switch so that it holds the image as it was just before
    // the key. A reference would change along with the image and prove nothing.
    const auto before = form->SaveData().SaveImage;

    ShowPage(0);
    Box(1)->setFocus();
    prompter.QueueAnswer(MessageAnswer::No);
    Key(Qt::Key_F11);
    // Answering No must leave the entire image as it was, not just the mastery bytes.
    EXPECT_EQ(form->SaveData().SaveImage, before);
    EXPECT_EQ(Box(1)->text(), "100");  // 150 shown capped

    prompter.QueueAnswer(MessageAnswer::Yes);
    Key(Qt::Key_F11, Qt::ShiftModifier);  // Shift does not matter
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].text, QStringLiteral("全特技を100%に設定します。\nよろしいですか？"));
    EXPECT_EQ(prompter.messages[1].caption, QStringLiteral("変更確認"));
    EXPECT_EQ(prompter.messages[1].icon, MessageIcon::Question);
    EXPECT_EQ(Box(1)->text(), "100");

    // These are the twelve list indexes whose skills have a mastery. The other table bytes, such
    // as 2, 3 and 17, must keep their 150.
    const std::set<int> masterySkills{0, 1, 4, 5, 6, 11, 12, 13, 14, 15, 16, 18};
    const auto& after = form->SaveData().SaveImage;
    for (std::size_t i = 0; i < after.size(); ++i) {
        // The image is read as slots of 2560 bytes. Byte 2560 + kMasteryTable + 4 gives slot 2 and
        // offset 4, which is in the set, so 100 is expected. Bytes before the table give a
        // negative offset, which is never in the set.
        const int slotNo = static_cast<int>(i / 2560) + 1;
        const int offset = static_cast<int>(i % 2560) - kMasteryTable;
        const bool mastery = slotNo == 2 && masterySkills.count(offset) == 1;
        EXPECT_EQ(after[i], mastery ? 100 : before[i]) << "image byte " << i;
    }
}

// Entry 17 has its own columns because the two buttons treat it differently from the rest of the
// list.
struct SelectAllCase {
    const char* button;
    bool entry17Before;
    bool othersAfter;
    bool entry17After;
};

// Checking all skips entry 17, so it stays as it was, checked or clear. Clearing all includes it,
// so a mark there does not survive.
TEST_F(PagesTest, CheckAllSkillsLeavesTheBlankEntryAloneAndClearAllClearsIt)
{
    const SelectAllCase cases[] = {
        {"btnSelClst1", true, true, true},
        {"btnSelClst1", false, true, false},
        {"btnSelClst2", true, false, false},
    };
    Open(SrmBuilder().Valid(1).WriteTo(dir, "skills.srm"));
    TCheckListBox* skills = List("clstOugi");
    for (const SelectAllCase& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.entry17Before ? " with 17 checked" : " with 17 clear"));
        // Every third entry starts checked, apart from 17, so each button meets both checked and
        // clear entries and has to change some of them.
        for (int i = 0; i < skills->Count(); ++i)
            skills->SetChecked(i, i == 17 ? c.entry17Before : i % 3 == 0);
        Button(c.button)->click();
        for (int i = 0; i < skills->Count(); ++i)
            EXPECT_EQ(skills->Checked(i), i == 17 ? c.entry17After : c.othersAfter) << i;
    }
}

// ---- companion page ----

TEST_F(PagesTest, SwitchingPositionStoresTheOldRecordAndShowsTheNewOne)
{
    // The two positions differ in level, marks and list length: 18 spells for Mint, 12 for Klarth.
    // The 0x40 beside Klarth's number must show as the checked chkNpc and must not disturb the
    // character shown in the combo box.
    const QString path = SrmBuilder()
                             .Valid(1)
                             .Put(1, slot::Companion(2), 1, slot::kMint)
                             .Put(1, slot::Companion(2) + slot::kCompanionLevel, 1, 12)
                             .Put(1, slot::SpellFlags(2), 1, 1)
                             .Put(1, slot::Companion(3), 1, slot::kKlarth | 0x40)
                             .Put(1, slot::Companion(3) + slot::kCompanionLevel, 1, 13)
                             .Put(1, slot::SpellFlags(3) + 11, 1, 1)
                             .WriteTo(dir, "party.srm");
    Open(path);
    EXPECT_EQ(Combo("cmbChara")->currentIndex(), 1);
    EXPECT_EQ(Marks(List("clstJutu")), MarksOf(18, {0}));
    EXPECT_TRUE(Button("btnSelClst3")->isEnabled());

    // Both edits exist only in the widgets. Choosing position 3 must store them in position 2's
    // record before it loads the new one; the other order would put position 3's values into
    // position 2.
    TypeIntoCell(2, 1, 1, "40");
    List("clstJutu")->SetChecked(5, true);
    ChoosePosition(3);
    EXPECT_EQ(form->CompanionNo(), 3);
    EXPECT_EQ(Cell(2, 1, 1), "13");
    EXPECT_EQ(Combo("cmbChara")->currentIndex(), 2);
    EXPECT_TRUE(Control<QCheckBox>(QStringLiteral("chkNpc"))->isChecked());
    EXPECT_EQ(Marks(List("clstJutu")), MarksOf(12, {11}));
    EXPECT_EQ(ImageByte(slot::Companion(2) + slot::kCompanionLevel), 40);
    EXPECT_EQ(ImageByte(slot::SpellFlags(2) + 5), 1);

    // Going back reads position 2 from the image again, so 40 and the mark at 5 appear only if the
    // switch stored them.
    ChoosePosition(2);
    EXPECT_EQ(Cell(2, 1, 1), "40");
    EXPECT_EQ(Marks(List("clstJutu")), MarksOf(18, {0, 5}));
}

// A store would put 40 in the image and a load would put 12 back in the cell. The image still
// holding 12 while the cell shows 40 rules out both.
TEST_F(PagesTest, ChoosingThePositionAlreadyShownNeitherStoresNorLoads)
{
    Open(SrmBuilder()
             .Valid(1)
             .Put(1, slot::Companion(2), 1, slot::kMint)
             .Put(1, slot::Companion(2) + slot::kCompanionLevel, 1, 12)
             .WriteTo(dir, "same.srm"));
    TypeIntoCell(2, 1, 1, "40");
    List("clstJutu")->SetChecked(4, true);
    ChoosePosition(2);
    EXPECT_EQ(form->CompanionNo(), 2);
    EXPECT_EQ(ImageByte(slot::Companion(2) + slot::kCompanionLevel), 12);
    EXPECT_EQ(ImageByte(slot::SpellFlags(2) + 4), 0);
    EXPECT_EQ(Cell(2, 1, 1), "40");
    EXPECT_TRUE(List("clstJutu")->Checked(4));
}

TEST_F(PagesTest, TheSameCharacterInTwoSlotsShowsAndSavesTheCurrentSlotsMarks)
{
    // Both slots have the same character in position 2, so a list refreshed only when the
    // character changes would keep slot 1's marks after the switch.
    SrmBuilder builder;
    builder.Valid(1).Valid(3);
    builder.Put(1, slot::Companion(2), 1, slot::kArche)
        .Put(1, slot::SpellFlags(2) + 0, 1, 1)
        .Put(1, slot::SpellFlags(2) + 1, 1, 1);
    // The flag byte 3 has bit 0 set, so spell 5 shows as checked. It must be saved as 3 again and
    // not be reduced to 1.
    builder.Put(3, slot::Companion(2), 1, slot::kArche)
        .Put(3, slot::SpellFlags(2) + 5, 1, 3)
        .Put(3, slot::SpellFlags(2) + 23, 1, 1);
    const QString path = builder.WriteTo(dir, "same.srm");
    Open(path);
    EXPECT_EQ(Marks(List("clstJutu")), MarksOf(24, {0, 1}));
    SwitchSlot(3);
    EXPECT_EQ(Marks(List("clstJutu")), MarksOf(24, {5, 23}));
    SaveAnswering(MessageAnswer::Yes);
    const auto file = ReadBytes(path);
    // All 32 flag bytes are compared with those the builder put in, so an unedited slot must come
    // through a save unchanged.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(FieldOf(file, 3, slot::SpellFlags(2) + i, 1), FieldOf(builder.bytes, 3, slot::SpellFlags(2) + i, 1))
            << i;
}

// Marks set by hand are not in the image yet, so reloading on a choice that changes nothing would
// lose them.
TEST_F(PagesTest, ChoosingTheShownCharacterAgainKeepsHandSetMarks)
{
    Open(SrmBuilder()
             .Valid(1)
             .Put(1, slot::Companion(2), 1, slot::kMint)
             .Put(1, slot::SpellFlags(2) + 2, 1, 1)
             .WriteTo(dir, "m.srm"));
    TCheckListBox* spells = List("clstJutu");
    spells->SetChecked(7, true);
    ChooseCharacter(1);  // "ミント", already shown
    EXPECT_EQ(Marks(spells), MarksOf(18, {2, 7}));

    // A real change of character reads the flags from the image. The mark at 7 was never stored,
    // so only 2 appears, and it does not come back with Mint either.
    ChooseCharacter(3);  // "アーチェ": the position's stored flags read against her 24 names
    EXPECT_EQ(form->ShownCharacter(), 3);
    EXPECT_EQ(Marks(spells), MarksOf(24, {2}));
    ChooseCharacter(1);
    EXPECT_EQ(Marks(spells), MarksOf(18, {2}));
}

TEST_F(PagesTest, ACharacterWithoutAListEmptiesItAndTheNextStoreClearsAll32Bytes)
{
    // All 32 bytes start at 1, including those past Arche's 24 names, so any byte the store skips
    // will show.
    SrmBuilder builder;
    builder.Valid(1).Put(1, slot::Companion(2), 1, slot::kArche);
    for (int i = 0; i < 32; ++i)
        builder.Put(1, slot::SpellFlags(2) + i, 1, 1);
    const QString path = builder.WriteTo(dir, "chester.srm");
    Open(path);
    ChooseCharacter(4);  // "チェスター"
    TCheckListBox* spells = List("clstJutu");
    EXPECT_EQ(spells->Count(), 0);
    EXPECT_FALSE(ListIsWhite(spells));
    EXPECT_FALSE(Button("btnSelClst3")->isEnabled());
    EXPECT_FALSE(Button("btnSelClst4")->isEnabled());
    SaveAnswering(MessageAnswer::Yes);
    const auto file = ReadBytes(path);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(FieldOf(file, 1, slot::SpellFlags(2) + i, 1), 0u) << i;
    // Only the low four bits are compared, as they hold the character number; the higher bits of
    // the byte, such as 0x40, carry other settings.
    EXPECT_EQ(FieldOf(file, 1, slot::Companion(2), 1) & 0x0F, static_cast<std::uint32_t>(slot::kChester));
}

// Without a file the names still follow the chosen character, but there are no flags to load, so
// nothing is marked and the button stays disabled.
TEST_F(PagesTest, SpellListFollowsTheCharacterWithoutAFileButStaysUnmarkedAndLocked)
{
    ChooseCharacter(1);
    TCheckListBox* spells = List("clstJutu");
    EXPECT_EQ(spells->Count(), 18);
    EXPECT_TRUE(ListIsWhite(spells));
    EXPECT_EQ(Marks(spells), MarksOf(18, {}));
    EXPECT_FALSE(Button("btnSelClst3")->isEnabled());

    // Opening a file whose shown companion is that character loads its marks and unlocks the buttons.
    Open(SrmBuilder()
             .Valid(1)
             .Put(1, slot::Companion(2), 1, slot::kMint)
             .Put(1, slot::SpellFlags(2) + 3, 1, 1)
             .WriteTo(dir, "m.srm"));
    EXPECT_EQ(Marks(spells), MarksOf(18, {3}));
    EXPECT_TRUE(Button("btnSelClst3")->isEnabled());
    EXPECT_TRUE(Button("btnSelClst4")->isEnabled());
}

// Only bit 0 of a flag byte stands for the mark. Byte 3 starts as 0x82 and must become 0x83,
// keeping its other bits.
TEST_F(PagesTest, CheckAllSpellsOfKlarthStoresBitZeroOfHisTwelveBytes)
{
    SrmBuilder builder;
    builder.Valid(1).Put(1, slot::Companion(2), 1, slot::kKlarth).Put(1, slot::SpellFlags(2) + 3, 1, 0x82);
    // Byte 20 lies past Klarth's twelve names, so no entry shows it; the save must still clear it
    // to 0.
    builder.Put(1, slot::SpellFlags(2) + 20, 1, 1);
    const QString path = builder.WriteTo(dir, "klarth.srm");
    Open(path);
    Button("btnSelClst3")->click();
    EXPECT_EQ(Marks(List("clstJutu")), std::vector<bool>(12, true));
    SaveAnswering(MessageAnswer::Yes);
    const auto file = ReadBytes(path);
    for (int i = 0; i < 32; ++i) {
        const std::uint32_t expected = i == 3 ? 0x83u : i < 12 ? 1u : 0u;
        EXPECT_EQ(FieldOf(file, 1, slot::SpellFlags(2) + i, 1), expected) << i;
    }
    Button("btnSelClst4")->click();
    EXPECT_EQ(Marks(List("clstJutu")), std::vector<bool>(12, false));
}

// ---- events and items page ----

struct WorldCase {
    // Entry 0 of the list is the past state and entry 1 the future state; toggled is the index of
    // the entry the user flips.
    const char* name;
    bool pastBefore, futureBefore;
    int toggled;
    bool pastAfter, futureAfter;
};

// Checking one state clears the other, but unchecking one must not check the other, so both may
// end up clear. Other events, such as entry 6, do not touch the pair.
TEST_F(PagesTest, TheTwoWorldStatesExcludeEachOtherOnlyWhenTheUserChecksOne)
{
    const WorldCase cases[] = {
        {"checking past clears future", false, true, 0, true, false},
        {"checking future clears past", true, false, 1, false, true},
        {"unchecking past leaves both clear", true, false, 0, false, false},
        {"unchecking future leaves past", false, true, 1, false, false},
        {"another event leaves both", true, false, 6, true, false},
    };
    TCheckListBox* events = List("clstEvnt");
    ShowPage(2);
    for (const WorldCase& c : cases) {
        SCOPED_TRACE(c.name);
        events->SetChecked(0, c.pastBefore);
        events->SetChecked(1, c.futureBefore);
        ToggleEntry(events, c.toggled);
        EXPECT_EQ(events->Checked(0), c.pastAfter);
        EXPECT_EQ(events->Checked(1), c.futureAfter);
    }
    // A program's change raises nothing: both may be set by code.
    events->SetItemIndex(0);
    // Both marks stay although entry 0 is the selected one, so loading a save that has both flags
    // set does not alter it.
    events->SetChecked(0, true);
    events->SetChecked(1, true);
    EXPECT_TRUE(events->Checked(0));
    EXPECT_TRUE(events->Checked(1));
}

TEST_F(PagesTest, AMouseToggleOfTheCheckBoxRaisesTheWorldStateRule)
{
    TCheckListBox* events = List("clstEvnt");
    ShowPage(2);
    events->SetChecked(1, true);
    // The check box sits at the left of the entry.
    const QRect rect = events->visualItemRect(events->item(0));
    // The style finds the check box from this option. It needs the entry's rectangle and the
    // HasCheckIndicator feature, without which it reserves no place for a check box.
    QStyleOptionViewItem option;
    option.initFrom(events);
    option.rect = rect;
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = events->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, events);
    // The click goes to the viewport because that widget receives an item view's mouse events, and
    // visualItemRect gives its rectangle in viewport coordinates.
    QTest::mouseClick(events->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_TRUE(events->Checked(0));
    EXPECT_FALSE(events->Checked(1));
}

TEST_F(PagesTest, F11FillsAndF12EmptiesTheInventoryAfterTheQuestion)
{
    // Offset 319 is row 320, the last one. There are 319 items to hand out, so F11 must empty this
    // row instead of leaving code 5 in it.
    Open(SrmBuilder()
             .Valid(1)
             .Put(1, slot::kInventoryCodes + 319, 1, 5)
             .Put(1, slot::kInventoryAttributes + 319, 1, 3)
             .WriteTo(dir, "inv.srm"));
    TStrColGrid* inventory = Grid(3);
    FocusCell(3, 1, 1);

    prompter.QueueAnswer(MessageAnswer::No);
    Key(Qt::Key_F11);
    EXPECT_EQ(Cell(3, 1, 320), "5");
    EXPECT_EQ(Cell(3, 1, 1), "0");

    prompter.QueueAnswer(MessageAnswer::Yes);
    Key(Qt::Key_F11);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].text, QStringLiteral("全アイテム取得 & 個数MAXにします。\nよろしいですか？"));
    EXPECT_EQ(prompter.messages[1].caption, QStringLiteral("変更確認"));
    // Row n receives item code n with a count of 15, and its name must follow the new code.
    for (int row = 1; row <= 319; ++row) {
        ASSERT_EQ(inventory->Cells(1, row), QString::number(row));
        ASSERT_EQ(inventory->Cells(2, row), "15");
        ASSERT_EQ(inventory->Cells(3, row), ToQString(savedata::ItemName(row)));
    }
    EXPECT_EQ(Cell(3, 1, 320), "0");
    EXPECT_EQ(Cell(3, 2, 320), "0");
    EXPECT_EQ(Cell(3, 3, 320), QStringLiteral("（なし）"));

    prompter.QueueAnswer(MessageAnswer::No);
    Key(Qt::Key_F12);
    // After the refused F12, row 7 still holds the code 7 that F11 gave it.
    EXPECT_EQ(Cell(3, 1, 7), "7");
    prompter.QueueAnswer(MessageAnswer::Yes);
    Key(Qt::Key_F12);
    EXPECT_EQ(prompter.messages.back().text, QStringLiteral("全アイテムを削除します。\nよろしいですか？"));
    for (int row = 1; row <= 320; ++row) {
        ASSERT_EQ(inventory->Cells(1, row), "0");
        ASSERT_EQ(inventory->Cells(2, row), "0");
        ASSERT_EQ(inventory->Cells(3, row), QStringLiteral("（なし）"));
    }
}

// No answer is queued, and none is needed: without a file the keys must not even ask.
TEST_F(PagesTest, InventoryKeysDoNothingWithoutAFile)
{
    FocusCell(3, 1, 1);
    Key(Qt::Key_F11);
    Key(Qt::Key_F12);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(Cell(3, 1, 1), "0");
}

// An item is held when its full code is not 0. The attribute byte carries the count in its low
// bits and, at 0x80, the ninth bit of the code, so the third row with code byte 0 is item 256 and
// gets the new count.
TEST_F(PagesTest, TheCountButtonGivesEveryHeldItemTheBoxsCount)
{
    Open(SrmBuilder()
             .Valid(1)
             .Put(1, slot::kInventoryCodes + 0, 1, 12)
             .Put(1, slot::kInventoryAttributes + 0, 1, 2)
             .Put(1, slot::kInventoryAttributes + 1, 1, 4)  // code 0: keeps its count
             .Put(1, slot::kInventoryCodes + 2, 1, 0)
             .Put(1, slot::kInventoryAttributes + 2, 1, 0x80 | 9)  // code 256
             .WriteTo(dir, "count.srm"));
    // A count of 0 is applied like any other. Row 2 has a count but no item and keeps its 4 both
    // times; the empty row 4 stays at 0.
    for (const char* count : {"7", "0"}) {
        SCOPED_TRACE(count);
        TypeIntoBox(10, QString::fromLatin1(count));
        Button("btnSetItem")->click();
        EXPECT_EQ(Cell(3, 2, 1), count);
        EXPECT_EQ(Cell(3, 2, 2), "4");
        EXPECT_EQ(Cell(3, 2, 3), count);
        EXPECT_EQ(Cell(3, 2, 4), "0");
    }
    TypeIntoBox(10, "20");  // the box holds at most 15, so no count above 15 is ever written
    EXPECT_EQ(Box(10)->text(), "15");
}

}  // namespace
