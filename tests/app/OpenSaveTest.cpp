// Opening, switching slots, saving and exiting with the whole form on temporary save files.
#include "FormFixture.h"
#include "SlotOffsets.h"
#include "app/AppTitle.h"
#include "app/FormLayout.h"
#include "platform/Application.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

// Drives the whole form through its menu entries, keys, grids and boxes, against save files built
// in a temporary folder. A typical test builds a file with SrmBuilder, opens it through the
// scripted prompter, edits or switches slots, and then compares the controls, the recorded
// messages and the bytes on disk. Failures come from unfit files, injected file faults or file
// permissions. Recorded messages pile up, so a test that counts them after earlier ones clears the
// list first or compares with an earlier count. The text below tells a refused file from an
// input/output error, which carries another message.
const QString kNotSupported = QStringLiteral("このセーブデータは対応していません。");

// Adds to the form fixture the two checks that the failure tests share: what an empty window looks
// like, and that saving from it does nothing. Both use EXPECT, so a failed line does not hide the
// ones after it.
class OpenSaveTest : public FormTest {
protected:
    // The empty state as the user meets it: nothing to save, nothing to switch to, values zeroed.
    void ExpectEmptyState()
    {
        EXPECT_FALSE(form->FileLoaded());
        EXPECT_FALSE(Menu("mnuSave")->isEnabled());
        for (int n = 1; n <= 3; ++n) {
            // The name is built inside the call because constData() points into a temporary byte
            // array that lives only until the end of the full expression; a pointer kept in a
            // variable would dangle.
            EXPECT_FALSE(Menu(QStringLiteral("mnuSave%1").arg(n).toLatin1().constData())->isEnabled()) << n;
            EXPECT_FALSE(Menu(QStringLiteral("mnuSave%1").arg(n).toLatin1().constData())->isChecked()) << n;
        }
        for (int n = 1; n <= 6; ++n) {
            EXPECT_FALSE(Button(QStringLiteral("btnStatus%1").arg(n).toLatin1().constData())->isEnabled()) << n;
            EXPECT_FALSE(Button(QStringLiteral("btnSelClst%1").arg(n).toLatin1().constData())->isEnabled()) << n;
        }
        for (int n = 2; n <= 5; ++n)
            EXPECT_FALSE(Radio(n)->isEnabled()) << n;
        EXPECT_FALSE(Button("btnSetItem")->isEnabled());
        // Box 1 is the one value box disabled without a file. Boxes 2 to 10 stay enabled, as the
        // failed-open test below checks.
        EXPECT_FALSE(Box(1)->isEnabled());
        // One sample cell per grid, given as grid, column, row. Column 0 holds the row captions,
        // so values start at column 1.
        EXPECT_EQ(Cell(1, 1, 1), "0");
        EXPECT_EQ(Cell(2, 1, 1), "0");
        EXPECT_EQ(Cell(3, 1, 5), "0");
        EXPECT_EQ(Label(QStringLiteral("lblSoubi1"))->text(), QStringLiteral("（なし）"));
        EXPECT_EQ(List("clstJutu")->Count(), 0);
    }

    // A file whose slots 1 and 3 hold saves, with the lead's level 11 in slot 1 and 33 in slot 3.
    QString SlotsOneAndThree() const
    {
        // Slot 2 is left without a save, and the two levels differ, so a cell showing 11 or 33
        // tells which slot is loaded.
        return SrmBuilder()
            .Valid(1)
            .Valid(3)
            .Put(1, slot::kLeadLevel, 1, 11)
            .Put(3, slot::kLeadLevel, 1, 33)
            .WriteTo(dir, "13.srm");
    }

    // A save attempt that must do nothing at all: no question, no write.
    void ExpectSaveIgnored(const QString& path)
    {
        // The whole file is compared, so the path must name a readable file. It need not be the
        // one last opened: callers also pass a file loaded earlier or one whose opening failed.
        const auto before = ReadBytes(path);
        // Compared as a count before and after, because the caller may already have messages
        // recorded.
        const auto messages = prompter.messages.size();
        // Both ways to the save command are tried, the shortcut and the menu entry.
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        Menu("mnuSave")->trigger();  // a disabled entry does not trigger
        EXPECT_EQ(prompter.messages.size(), messages);
        EXPECT_EQ(ReadBytes(path), before);
    }
};

TEST_F(OpenSaveTest, StartsOnTheFirstPageInTheEmptyStateWithTheFormsFrame)
{
    EXPECT_EQ(Control<QTabWidget>(QStringLiteral("pCtrl"))->currentIndex(), 0);
    ExpectEmptyState();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("SFC版 ソルメリカ セーブ変更ツール"));
    EXPECT_EQ(form->centralWidget()->size(), QSize(FormLayout::kClientWidth, FormLayout::kClientHeight));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes are what keep the window from being resized; the missing
    // maximize button alone would not.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->font().pixelSize(), 12);
    const QImage icon = form->windowIcon().pixmap(32, 32).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_NE(icon.pixelColor(16, 16).alpha(), 0);  // drawn from the SVG, not an empty picture
    // Companion positions run from 2 to 5, so 2 is the first one, and its radio button must agree
    // with the number.
    EXPECT_EQ(form->CompanionNo(), 2);
    EXPECT_TRUE(Radio(2)->isChecked());
    EXPECT_EQ(Cell(1, 0, 1), QStringLiteral("LV"));
    EXPECT_EQ(Cell(1, 0, 24), QStringLiteral("★の数"));
    EXPECT_EQ(Cell(2, 0, 19), QStringLiteral("そのた2"));
    EXPECT_EQ(Cell(3, 0, 1), QStringLiteral("持物001"));
    // The last of the 320 item rows is checked as well as the first, so a grid built too short or
    // captioned off by one shows up here.
    EXPECT_EQ(Cell(3, 0, 320), QStringLiteral("持物320"));
    EXPECT_EQ(Cell(3, 3, 320), QStringLiteral("（なし）"));
}

TEST_F(OpenSaveTest, CtrlOOpensTheDialogOnSaveFilesAndCtrlSIsIgnoredWithoutAFile)
{
    // The file is there to be watched: it is never handed to the form, so any change to its bytes
    // would come from a save without a loaded file.
    const QString path = SrmBuilder().Valid(1).WriteTo(dir, QStringLiteral("a.srm"));
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(prompter.openFilters.size(), 1u);
    EXPECT_EQ(prompter.openFilters[0], QStringLiteral("セーブデータファイル(*.srm)"));
    ExpectSaveIgnored(path);
}

// Each refused file leaves the window empty, even when another file was loaded before.
struct RefusedFile {
    const char* name;
    // Called inside the loop, after the good file has been loaded. The folder comes in as an
    // argument, so the lambdas need no capture.
    std::function<QString(const QTemporaryDir&)> make;
};

TEST_F(OpenSaveTest, RefusedFilesLeaveTheEmptyStateWithNoFileNamed)
{
    // Each case has one thing wrong. The 8191-byte file is one byte short of 8192 but does hold a
    // valid slot 1, so only its size can refuse it; the patterned file has the builder's default
    // size but no valid slot.
    const RefusedFile cases[] = {
        {"one byte too small",
         [](const QTemporaryDir& d) { return SrmBuilder(8191).Valid(1).WriteTo(d, "small.srm"); }},
        {"no slot holds a save", [](const QTemporaryDir& d) { return SrmBuilder().Pattern().WriteTo(d, "none.srm"); }},
        {"a directory",
         [](const QTemporaryDir& d) {
             QDir(d.path()).mkdir("folder.srm");
             return d.filePath("folder.srm");
         }},
        {"a missing path", [](const QTemporaryDir& d) { return d.filePath("missing.srm"); }},
    };
    const QString loaded = SrmBuilder().Valid(1).Put(1, slot::kLeadLevel, 1, 42).WriteTo(dir, "loaded.srm");
    for (const RefusedFile& refused : cases) {
        SCOPED_TRACE(refused.name);
        // Loaded afresh in each round, so the refusal has something to clear: level 42 must be
        // seen before it and 0 after it.
        Open(loaded);
        ASSERT_TRUE(form->FileLoaded());
        ASSERT_EQ(Cell(1, 1, 1), "42");
        // Leaves the refusal's own message as the only one counted below.
        prompter.messages.clear();

        Open(refused.make(dir));
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, kNotSupported);
        EXPECT_EQ(prompter.messages[0].caption, QStringLiteral("Error"));
        // A refusal is an information box captioned "Error", while an input/output error has the
        // error icon and the application title as its caption.
        EXPECT_EQ(prompter.messages[0].icon, MessageIcon::Information);
        EXPECT_EQ(prompter.messages[0].buttons, MessageButtons::Ok);
        ExpectEmptyState();
        // The file loaded before the refusal must not be written either, which would happen if the
        // form still remembered its path.
        ExpectSaveIgnored(loaded);
    }
}

TEST_F(OpenSaveTest, AFailedOpenEmptiesTheValuesButKeepsPositionSlotPageAndWhatStaysEnabled)
{
    // Everything the test expects to be emptied is first given a value other than its empty one,
    // since a control already at 0 or unchecked would prove nothing. Slot 3, position 4 and the
    // third page likewise differ from the starting slot, position and page.
    SrmBuilder builder;
    builder.Valid(1).Valid(3).Put(3, slot::Companion(4), 1, slot::kMint | 0x40).Put(3, slot::SpellFlags(4), 1, 1);
    for (int i = 0; i < 37; ++i)
        builder.Put(3, slot::kSkillFlags + i, 1, 1);
    Open(builder.WriteTo(dir, "full.srm"));
    SwitchSlot(3);
    ChoosePosition(4);
    // Guards the later count of 0: the chosen character must really have filled the spell list
    // with 18 entries.
    ASSERT_EQ(List("clstJutu")->Count(), 18);
    ShowPage(0);
    ClickEntry(List("clstOugi"), 4);
    ASSERT_EQ(form->SkillIndex(), 4);
    List("clstItem")->SetChecked(3, true);
    List("clstEvnt")->SetChecked(5, true);
    List("clstItem")->SetItemIndex(6);
    List("clstEvnt")->SetItemIndex(7);
    Combo("cmbTitle")->setCurrentIndex(5);
    TypeIntoBox(10, "7");
    ShowPage(2);
    ASSERT_TRUE(Control<QCheckBox>(QStringLiteral("chkNpc"))->isChecked());

    // At 100 bytes the file is refused for its size, so the open fails after the dialog has
    // already been answered.
    Open(SrmBuilder(100).WriteTo(dir, "tiny.srm"));
    ASSERT_FALSE(form->FileLoaded());

    // Emptied: values, marks, selections, the skill, the spell list and the shown character.
    EXPECT_EQ(form->SkillIndex(), 0);
    // Character 0 stands for nobody shown, although position 4 stays selected below.
    EXPECT_EQ(form->ShownCharacter(), 0);
    for (const char* name : {"clstOugi", "clstItem", "clstEvnt"}) {
        SCOPED_TRACE(name);
        TCheckListBox* list = List(name);
        EXPECT_EQ(list->ItemIndex(), 0);
        for (int i = 0; i < list->Count(); ++i)
            EXPECT_FALSE(list->Checked(i)) << i;
    }
    EXPECT_EQ(List("clstJutu")->Count(), 0);
    // The empty spell list and box 1 take the button-face colour as background. The list keeps its
    // enabled state, so the colour is what shows it as unavailable.
    EXPECT_EQ(List("clstJutu")->palette().color(QPalette::Base), ColorToQColor(clBtnFace));
    EXPECT_EQ(Box(1)->palette().color(QPalette::Base), ColorToQColor(clBtnFace));
    EXPECT_EQ(Combo("cmbChara")->currentIndex(), 0);
    EXPECT_EQ(Combo("cmbTitle")->currentIndex(), 0);
    EXPECT_FALSE(Control<QCheckBox>(QStringLiteral("chkNpc"))->isChecked());
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(Box(n)->text(), "0") << n;

    // Left alone: the position and its radio button, the slot base, the page shown, and the
    // controls that are never disabled.
    EXPECT_EQ(form->CompanionNo(), 4);
    EXPECT_TRUE(Radio(4)->isChecked());
    // The base is the slot number less one, times 2560: slot 3 gives 5120. It outlives the failed
    // open, so it does not tell whether a file is loaded.
    EXPECT_EQ(form->SaveData().SlotBase, 2 * 2560);
    EXPECT_EQ(Control<QTabWidget>(QStringLiteral("pCtrl"))->currentIndex(), 2);
    for (const char* name : {"sGrid1", "sGrid2", "sGrid3", "clstOugi", "clstJutu", "clstItem", "clstEvnt", "cmbTitle",
                             "cmbChara", "chkNpc"})
        EXPECT_TRUE(Control<QWidget>(QString::fromLatin1(name))->isEnabled()) << name;
    for (int n = 2; n <= 10; ++n)
        EXPECT_TRUE(Box(n)->isEnabled()) << n;
}

TEST_F(OpenSaveTest, SlotsOneAndThreeOnlyMakeSlotOneCurrent)
{
    // Nobody chooses a slot here. Slot 1 becomes current by the load itself, while slot 3 is
    // merely offered.
    Open(SlotsOneAndThree());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(Menu("mnuSave1")->isEnabled());
    EXPECT_TRUE(Menu("mnuSave1")->isChecked());
    EXPECT_FALSE(Menu("mnuSave2")->isEnabled());
    EXPECT_TRUE(Menu("mnuSave3")->isEnabled());
    EXPECT_FALSE(Menu("mnuSave3")->isChecked());
    EXPECT_EQ(Cell(1, 1, 1), "11");
    EXPECT_TRUE(Menu("mnuSave")->isEnabled());
    for (const char* name : {"btnSelClst1", "btnSelClst2", "btnSelClst5", "btnSelClst6", "btnSetItem", "btnStatus4"})
        EXPECT_TRUE(Button(name)->isEnabled()) << name;
    EXPECT_TRUE(Radio(5)->isEnabled());
}

TEST_F(OpenSaveTest, CancellingTheDialogWhileLoadedKeepsFileSlotAndEdits)
{
    const QString path = SrmBuilder().Valid(1).Valid(2).Put(2, slot::kLeadLevel, 1, 22).WriteTo(dir, "a.srm");
    Open(path);
    SwitchSlot(2);
    TypeIntoCell(1, 1, 1, "77");
    // An empty path is how the scripted dialog reports a cancel. It must return before anything is
    // cleared, unlike a file that is refused.
    Open(QString());  // cancelled
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(form->FileLoaded());
    EXPECT_TRUE(Menu("mnuSave2")->isChecked());
    EXPECT_EQ(Cell(1, 1, 1), "77");
    // Saving afterwards shows that the path and the slot survived too: 77 lands in slot 2 of the
    // same file.
    SaveAnswering(MessageAnswer::Yes);
    EXPECT_EQ(FieldOf(ReadBytes(path), 2, slot::kLeadLevel, 1), 77u);
}

TEST_F(OpenSaveTest, ANewFileReplacesTheLoadedOneAndItsUnsavedEdits)
{
    const QString first = SrmBuilder().Valid(1).Put(1, slot::kLeadLevel, 1, 10).WriteTo(dir, "first.srm");
    // This file has slot 2 only, so the current slot has to move from 1 to 2 and slot 1's menu
    // entry has to be disabled.
    const QString second = SrmBuilder().Valid(2).Put(2, slot::kLeadLevel, 1, 20).WriteTo(dir, "second.srm");
    Open(first);
    TypeIntoCell(1, 1, 1, "99");
    Open(second);
    // Shows 20 from the new file; 99 here would mean the edit of the first file had survived the
    // load.
    EXPECT_EQ(Cell(1, 1, 1), "20");
    EXPECT_FALSE(Menu("mnuSave1")->isEnabled());
    EXPECT_TRUE(Menu("mnuSave2")->isChecked());

    const auto firstBefore = ReadBytes(first);
    TypeIntoCell(1, 1, 1, "21");
    SaveAnswering(MessageAnswer::Yes);
    EXPECT_EQ(FieldOf(ReadBytes(second), 2, slot::kLeadLevel, 1), 21u);
    EXPECT_EQ(ReadBytes(first), firstBefore);
}

TEST_F(OpenSaveTest, EditsOfASlotComeBackAfterASwitchButOnlyTheCurrentSlotIsSaved)
{
    const QString path = SlotsOneAndThree();
    Open(path);
    TypeIntoCell(1, 1, 1, "50");
    SwitchSlot(3);
    EXPECT_EQ(Cell(1, 1, 1), "33");
    EXPECT_FALSE(Menu("mnuSave1")->isChecked());
    EXPECT_TRUE(Menu("mnuSave3")->isChecked());
    SwitchSlot(1);
    // The switch to slot 3 stored 50 in the image in memory, and the switch back reads it from
    // there; the file still holds 11.
    EXPECT_EQ(Cell(1, 1, 1), "50");

    SwitchSlot(3);
    SaveAnswering(MessageAnswer::Yes);
    const auto file = ReadBytes(path);
    // Slot 1's 50 is in memory when slot 3 is saved, yet the file keeps 11: a save writes the
    // current slot and leaves edits of other slots unwritten.
    EXPECT_EQ(FieldOf(file, 1, slot::kLeadLevel, 1), 11u);
    EXPECT_EQ(FieldOf(file, 3, slot::kLeadLevel, 1), 33u);
}

TEST_F(OpenSaveTest, SaveAsksNamingTheSlotAndWritesOnlyThatSlotSealed)
{
    SrmBuilder builder(8192 + 100);  // a longer file keeps its length and its trailer
    // Slot 3 gets a wrong index of 0 on purpose, so the value 2 found after the save must have
    // been written by it.
    builder.Pattern().Valid(1).Valid(3).Put(3, slot::kSlotIndex, 1, 0).Put(3, slot::kLeadLevel, 1, 5);
    const QString path = builder.WriteTo(dir, "sealed.srm");
    Open(path);
    SwitchSlot(3);
    TypeIntoCell(1, 1, 1, "123");
    SaveAnswering(MessageAnswer::Yes);

    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("3番目のセーブデータを保存します。\nよろしいですか？"));
    EXPECT_EQ(prompter.messages[0].caption, QStringLiteral("保存確認"));
    EXPECT_EQ(prompter.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(prompter.messages[0].buttons, MessageButtons::YesNo);

    const auto file = ReadBytes(path);
    // Must stop the test on failure, because the loop below uses the file's length to index the
    // builder's bytes.
    ASSERT_EQ(file.size(), builder.bytes.size());
    const std::size_t first = SrmBuilder::FileOffset(3, 0);
    for (std::size_t i = 0; i < file.size(); ++i) {
        // Skips the 2395 bytes from the start of slot 3 that a save may change. With slots 2560
        // bytes apart, the last 165 bytes of the slot are still compared, as are the other slots
        // and the 100-byte trailer.
        if (i < first || i >= first + 2395) {  // the slot's tail past the checksum goes back as read
            ASSERT_EQ(file[i], builder.bytes[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(FieldOf(file, 3, slot::kLeadLevel, 1), 123u);
    // The stored index counts from 0, so slot 3 is written as 2.
    EXPECT_EQ(FieldOf(file, 3, slot::kSlotIndex, 1), 2u);
    // A sealed slot sums to 0 with its checksum included, so the checksum must be computed after
    // the level and the index are in place.
    EXPECT_EQ(SlotSum(file, 3), 0);
}

TEST_F(OpenSaveTest, AnsweringNoStoresNothingAndWritesNothing)
{
    const QString path = SrmBuilder().Valid(1).Put(1, slot::kLeadLevel, 1, 8).WriteTo(dir, "no.srm");
    Open(path);
    const auto before = ReadBytes(path);
    TypeIntoCell(1, 1, 1, "90");
    SaveAnswering(MessageAnswer::No);
    EXPECT_EQ(ReadBytes(path), before);
    // What is typed reaches the image only on a confirmed save or a switch of slots. After No the
    // image still holds 8 while the cell keeps 90.
    EXPECT_EQ(form->SaveData().SaveImage[slot::kLeadLevel], 8);
    EXPECT_EQ(Cell(1, 1, 1), "90");
    EXPECT_EQ(prompter.unscriptedQuestions, 0);
}

TEST_F(OpenSaveTest, ChoosingTheCurrentSlotNeitherStoresNorLoads)
{
    const QString path = SrmBuilder().Valid(1).Valid(2).Put(1, slot::kLeadLevel, 1, 8).WriteTo(dir, "cur.srm");
    Open(path);
    TypeIntoCell(1, 1, 1, "90");
    SwitchSlot(1);
    EXPECT_TRUE(Menu("mnuSave1")->isChecked());
    // The two values separate the two possible mistakes: storing would put 90 into the image, and
    // loading would put 8 back into the cell.
    EXPECT_EQ(form->SaveData().SaveImage[slot::kLeadLevel], 8);
    EXPECT_EQ(Cell(1, 1, 1), "90");
}

TEST_F(OpenSaveTest, AnInputOutputErrorWhileOpeningReportsAndEmptiesTheWindow)
{
    const QString loaded = SrmBuilder().Valid(1).Put(1, slot::kLeadLevel, 1, 42).WriteTo(dir, "loaded.srm");
    const QString locked = SrmBuilder().Valid(2).Put(2, slot::kLeadLevel, 1, 7).WriteTo(dir, "locked.srm");
    // Opening and reading fail at different moments, but both must end in the same empty window.
    // The good file is loaded again before each, so there are old contents to lose.
    for (savedata::FileStep step : {savedata::FileStep::Open, savedata::FileStep::Read}) {
        SCOPED_TRACE(std::string(savedata::FileStepName(step)));
        Open(loaded);
        prompter.messages.clear();
        // Armed after the good file is loaded, so the fault hits the second file.
        files.FailAt(step, EACCES);
        Open(locked);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].caption, ApplicationTitle());
        EXPECT_EQ(prompter.messages[0].icon, MessageIcon::Error);
        EXPECT_EQ(prompter.messages[0].buttons, MessageButtons::Ok);
        EXPECT_FALSE(prompter.messages[0].text.isEmpty());
        // No slot of the previous file may be saved into the file whose slots were not read.
        ExpectEmptyState();
        ExpectSaveIgnored(locked);
    }
}

TEST_F(OpenSaveTest, AnInputOutputErrorWhileSavingReportsAndKeepsTheWindowForARetry)
{
    const QString path = SrmBuilder().Valid(1).Put(1, slot::kLeadLevel, 1, 8).WriteTo(dir, "save.srm");
    Open(path);
    TypeIntoCell(1, 1, 1, "90");
    // The save can break before, during or after the bytes are written, and the window must come
    // through all three unchanged.
    for (savedata::FileStep step : {savedata::FileStep::Open, savedata::FileStep::Write, savedata::FileStep::Flush}) {
        SCOPED_TRACE(std::string(savedata::FileStepName(step)));
        prompter.messages.clear();
        files.FailAt(step, EIO);
        SaveAnswering(MessageAnswer::Yes);
        // The confirmation question is message 0 and the error report is message 1.
        ASSERT_EQ(prompter.messages.size(), 2u);
        EXPECT_EQ(prompter.messages[1].caption, ApplicationTitle());
        EXPECT_EQ(prompter.messages[1].icon, MessageIcon::Error);
        EXPECT_TRUE(form->FileLoaded());
        EXPECT_EQ(Cell(1, 1, 1), "90");
        EXPECT_TRUE(Menu("mnuSave")->isEnabled());
    }
    // The retry after the last fault succeeds without any reset, so a fault set by FailAt is used
    // up once it has struck, and the edit was still there to be written.
    SaveAnswering(MessageAnswer::Yes);
    EXPECT_EQ(FieldOf(ReadBytes(path), 1, slot::kLeadLevel, 1), 90u);
}

// A file that grants nobody write permission is read-only even though the tests run as root: a save
// into it after it became read-only and an open of it both end in the input/output error report.
TEST_F(OpenSaveTest, AReadOnlyFileIsAnInputOutputErrorOnSaveAndOnOpen)
{
    const QString path = SrmBuilder().Valid(1).Put(1, slot::kLeadLevel, 1, 8).WriteTo(dir, "読み取り専用.srm");
    const auto original = ReadBytes(path);
    Open(path);
    TypeIntoCell(1, 1, 1, "90");
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Done after the file was opened and edited, so the save is the first step to meet the missing
    // permission.
    ASSERT_TRUE(QFile::setPermissions(path, readOnly));
#ifdef _WIN32
    // Wine keeps the read-only attribute as Unix permissions, which do not stop root.
    if (QFile probe(path); probe.open(QIODevice::ReadWrite))
        GTEST_SKIP() << "this system lets the user write a read-only file (Wine run as root)";
#endif
    // The C library gives its text in the local encoding, hence fromLocal8Bit. The report is
    // searched for this text, not compared with it, so it may say more around it.
    const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));

    prompter.messages.clear();
    SaveAnswering(MessageAnswer::Yes);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].caption, ApplicationTitle());
    EXPECT_EQ(prompter.messages[1].icon, MessageIcon::Error);
    EXPECT_EQ(prompter.messages[1].buttons, MessageButtons::Ok);
    EXPECT_TRUE(prompter.messages[1].text.contains(denied)) << prompter.messages[1].text.toStdString();
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_TRUE(form->FileLoaded());

    prompter.messages.clear();
    // Opening fails as well, although reading is still permitted: the form refuses at once a file
    // it could not save to.
    Open(path);
    ASSERT_EQ(prompter.messages.size(), 1u);
    // The contents are a valid save, so the message about unsupported data would mislead the user
    // here.
    EXPECT_NE(prompter.messages[0].text, kNotSupported);
    EXPECT_TRUE(prompter.messages[0].text.contains(denied)) << prompter.messages[0].text.toStdString();
    EXPECT_EQ(prompter.messages[0].caption, ApplicationTitle());
    EXPECT_EQ(prompter.messages[0].icon, MessageIcon::Error);
    ExpectEmptyState();
    ExpectSaveIgnored(path);
    EXPECT_EQ(ReadBytes(path), original);
}

TEST_F(OpenSaveTest, AnErrorInsideAGridsOwnEventHandlingIsReportedLikeOneFromACommand)
{
    Open(SrmBuilder().Valid(1).WriteTo(dir, "grid.srm"));
    FocusCell(1, 1, 1);
    const QString message = QStringLiteral("行 2 は選べません");
    // Throws for row 2 only, so the focus on row 1 stands and the next Down key is the one that
    // fails. The handler refers to a local string and is removed before the test ends.
    Grid(1)->OnSelectCell = [&](QObject*, int, int row, bool&) {
        if (row == 2)
            throw std::runtime_error(message.toStdString());
    };
    Key(Qt::Key_Down);  // the grid's own key handling asks for the move, which raises
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, message);
    EXPECT_EQ(prompter.messages[0].caption, ApplicationTitle());
    EXPECT_EQ(prompter.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(prompter.messages[0].buttons, MessageButtons::Ok);
    // The exception left the handler before the grid changed its row, so the selection is still
    // where it was.
    EXPECT_EQ(Grid(1)->Row(), 1);  // the move stopped where the error arose

    Grid(1)->OnSelectCell = nullptr;
    Key(Qt::Key_Down);  // and the window goes on
    EXPECT_EQ(Grid(1)->Row(), 2);

    // The report belongs to the form: once the form is gone, an error is no longer shown through it.
    form.reset();
    // Called directly, as no window is left to raise an error. The count stays at 1, so the
    // destroyed form's prompter link is no longer used.
    HandleApplicationException(std::runtime_error("after the form"));
    EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST_F(OpenSaveTest, ExitClosesAtOnceWithoutAQuestion)
{
    const QString path = SrmBuilder().Valid(1).WriteTo(dir, "exit.srm");
    Open(path);
    // Leaves an unsaved edit behind, the case in which a question might be expected; Exit drops it
    // and the file keeps its bytes.
    TypeIntoCell(1, 1, 1, "90");
    const auto before = ReadBytes(path);
    Menu("mnuExit")->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(ReadBytes(path), before);
}

}  // namespace

namespace {

// Tearing the window down while a grid editor is open makes the editor report as it loses the
// focus; the report must not reach a handler of the half-destroyed form (sanitizer builds see it).
TEST_F(OpenSaveTest, DestroyingTheFormWithAnOpenGridEditorIsSafe)
{
    Open(SrmBuilder().Valid(1).WriteTo(dir, "teardown.srm"));
    FocusCell(1, 1, 1);
    Keys("12");
    // Without an open editor the teardown below would not exercise the loss of focus, so the test
    // stops here if typing did not open one.
    ASSERT_TRUE(Grid(1)->EditorMode());
    // Destroys the form with the editor still open. The test passes by getting past this line
    // without a crash.
    form.reset();
    SUCCEED();
}

}  // namespace
