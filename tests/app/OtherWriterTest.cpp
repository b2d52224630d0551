// Another program writing the open save file (an emulator left running flushes its battery memory to
// it): a save over a slot it wrote since the window read or saved it asks first.
#include "FormFixture.h"
#include "SlotOffsets.h"

#include <QFile>

namespace {

const QString kOverwriteCaption = QStringLiteral("上書き確認");

QString OverwriteQuestion(int slot)
{
    return QString::number(slot) +
           QStringLiteral("番目のセーブデータは、ファイルを開いた後にほかのプログラム（エミュレーターなど）が書き換えて"
                          "います。\n表示している内容で上書きしますか？");
}

// Sets the slot's index and checksum bytes as the game does when it saves.
void Seal(std::vector<std::uint8_t>& file, int n)
{
    file[SrmBuilder::FileOffset(n, slot::kSlotIndex)] = static_cast<std::uint8_t>(n - 1);
    std::uint8_t sum = 0;
    for (int k = 0; k < slot::kChecksum; ++k)
        sum = static_cast<std::uint8_t>(sum + file[SrmBuilder::FileOffset(n, k)]);
    file[SrmBuilder::FileOffset(n, slot::kChecksum)] = static_cast<std::uint8_t>(0u - sum);
}

class OtherWriterTest : public FormTest {
protected:
    // Slots 1 and 3 hold saves, the lead at level 11 and 33; the window shows slot 1 with level 90 typed.
    void SetUp() override
    {
        FormTest::SetUp();
        path = SrmBuilder(8192 + 40)
                   .Pattern()
                   .Valid(1)
                   .Valid(3)
                   .Put(1, slot::kLeadLevel, 1, 11)
                   .Put(3, slot::kLeadLevel, 1, 33)
                   .WriteTo(dir, "emulator.srm");
        Open(path);
        TypeIntoCell(1, 1, 1, "90");
    }

    // The other program's save: the whole file written in place, with the level of the given slots
    // changed and those slots sealed.
    std::vector<std::uint8_t> OtherProgramSaves(std::initializer_list<int> changed, std::uint8_t level)
    {
        std::vector<std::uint8_t> bytes = ReadBytes(path);
        for (const int n : changed) {
            bytes[SrmBuilder::FileOffset(n, slot::kLeadLevel)] = level;
            Seal(bytes, n);
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())),
                  static_cast<qint64>(bytes.size()));
        return bytes;
    }

    // A save whose first question is answered Yes and whose second, should it come, `overwrite`.
    void Save(MessageAnswer overwrite)
    {
        prompter.Clear();
        prompter.QueueAnswer(MessageAnswer::Yes);
        prompter.QueueAnswer(overwrite);
        Menu("mnuSave")->trigger();
    }

    // Every byte outside `slot` is as in `expected`; the slot holds the window's values, sealed.
    void ExpectSlotSavedOver(const std::vector<std::uint8_t>& expected, int n, unsigned level)
    {
        const auto file = ReadBytes(path);
        ASSERT_EQ(file.size(), expected.size());
        const std::size_t first = SrmBuilder::FileOffset(n, 0), end = first + SrmBuilder::kSlotSize;
        for (std::size_t i = 0; i < file.size(); ++i) {
            if (i < first || i >= end) {
                ASSERT_EQ(file[i], expected[i]) << "byte " << i << " outside slot " << n;
            }
        }
        EXPECT_EQ(FieldOf(file, n, slot::kLeadLevel, 1), level);
        EXPECT_EQ(SlotSum(file, n), 0);
    }

    QString path;
};

struct OverwriteCase {
    const char* name;
    MessageAnswer answer;
};
void PrintTo(const OverwriteCase& c, std::ostream* os) { *os << c.name; }

class OverwriteAnswerTest : public OtherWriterTest, public ::testing::WithParamInterface<OverwriteCase> {};

// The other program rewrote slot 1 and slot 3. Yes writes the window's slot 1 over its save, No
// writes nothing; either way slot 3 stays as it wrote it, the window keeps its values, and the next
// save, with no new outside change, asks only the save question.
TEST_P(OverwriteAnswerTest, TheSecondQuestionDecidesAndIsNotAskedAgain)
{
    const bool overwrite = GetParam().answer == MessageAnswer::Yes;
    const std::vector<std::uint8_t> emulator = OtherProgramSaves({1, 3}, 50);
    Save(GetParam().answer);

    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].text, OverwriteQuestion(1));
    EXPECT_EQ(prompter.messages[1].caption, kOverwriteCaption);
    EXPECT_EQ(prompter.messages[1].icon, MessageIcon::Question);
    EXPECT_EQ(prompter.messages[1].buttons, MessageButtons::YesNoDefaultNo);
    if (overwrite) {
        ExpectSlotSavedOver(emulator, 1, 90);
    } else {
        EXPECT_EQ(ReadBytes(path), emulator) << "a refused overwrite wrote";
    }
    EXPECT_EQ(Cell(1, 1, 1), "90");

    Save(MessageAnswer::No);
    EXPECT_EQ(prompter.messages.size(), 1u) << "asked again with nothing changed outside";
    ExpectSlotSavedOver(emulator, 1, 90);
    EXPECT_EQ(FieldOf(ReadBytes(path), 3, slot::kLeadLevel, 1), 50u);
}

INSTANTIATE_TEST_SUITE_P(Answers, OverwriteAnswerTest,
                         ::testing::Values(OverwriteCase{"Yes", MessageAnswer::Yes},
                                           OverwriteCase{"No", MessageAnswer::No}),
                         [](const auto& p) { return std::string(p.param.name); });

// Only the slot being saved is compared: the other program's change to another slot survives
// without a question. What the window saved is what it compares with next, so the other program
// writing those same bytes back asks nothing, and writing a new save in the slot asks again.
TEST_F(OtherWriterTest, OnlyAChangeToTheSlotBeingSavedAsks)
{
    std::vector<std::uint8_t> emulator = OtherProgramSaves({3}, 60);
    Save(MessageAnswer::No);
    EXPECT_EQ(prompter.messages.size(), 1u);
    ExpectSlotSavedOver(emulator, 1, 90);

    const std::vector<std::uint8_t> saved = ReadBytes(path);
    OtherProgramSaves({}, 0);  // the same bytes written again
    TypeIntoCell(1, 1, 1, "91");
    Save(MessageAnswer::No);
    EXPECT_EQ(prompter.messages.size(), 1u);
    ExpectSlotSavedOver(saved, 1, 91);

    emulator = OtherProgramSaves({1}, 70);
    Save(MessageAnswer::No);
    EXPECT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(ReadBytes(path), emulator);
}

// The compare reads the slot through the same file services as the write: a failed read there is
// the save's error report naming the file, and nothing is written.
TEST_F(OtherWriterTest, AFailedReadBeforeTheWriteIsReportedAndWritesNothing)
{
    const std::vector<std::uint8_t> before = ReadBytes(path);
    files.FailAt(savedata::FileStep::Read, EIO);
    Save(MessageAnswer::Yes);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].icon, MessageIcon::Error);
    EXPECT_TRUE(prompter.messages[1].text.contains(QStringLiteral("emulator.srm")))
        << prompter.messages[1].text.toStdString();
    EXPECT_EQ(files.Calls(savedata::FileStep::Write), 0);
    EXPECT_EQ(ReadBytes(path), before);
}

}  // namespace
