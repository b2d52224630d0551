// An input/output failure reads as something a player can act on: which file, which step, why, and
// for a save that it is not done.
#include "FormFixture.h"
#include "SlotOffsets.h"
#include "app/AppTitle.h"
#include "app/FileErrorText.h"
#include "savedata/SystemErrors.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace {

struct FailureCase {
    FileCommand command;
    savedata::FileStep step;
    int error;          // the operating system's value (errno, or a Windows error code)
    const char* doing;  // what the report says was being done
    const char* cause;  // and why, in plain words
};

class FileErrorTest : public FormTest {};
class FileErrorReportTest : public FileErrorTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FileErrorReportTest, TheReportNamesTheFileTheStepAndTheCause)
{
    const FailureCase& c = GetParam();
    const QString path = SrmBuilder().Valid(1).Put(1, slot::kLeadLevel, 1, 8).WriteTo(dir, "セーブ データ.srm");
    if (c.command == FileCommand::Save)
        Open(path);
    prompter.messages.clear();
    files.FailAt(c.step, c.error);
    if (c.command == FileCommand::Save)
        SaveAnswering(MessageAnswer::Yes);
    else
        Open(path);

    ASSERT_FALSE(prompter.messages.empty());
    const ScriptedPrompter::Message& report = prompter.messages.back();
    const std::string text = report.text.toStdString();
    EXPECT_EQ(report.caption, ApplicationTitle());
    EXPECT_EQ(report.icon, MessageIcon::Error);
    // The file as the system writes its names, with backslashes on Windows.
    EXPECT_TRUE(report.text.contains(QStringLiteral("「") + QDir::toNativeSeparators(path) + QStringLiteral("」")))
        << text;
    EXPECT_TRUE(report.text.contains(QString::fromUtf8(c.doing))) << text;
    EXPECT_TRUE(report.text.contains(QString::fromUtf8(c.cause))) << text;
    EXPECT_EQ(report.text.contains(QStringLiteral("保存は完了していません")), c.command == FileCommand::Save) << text;
    // No bare step name of the program's own vocabulary reaches the player.
    for (const char* word : {"open:", "read:", "write:", "fsync:", "close:"})
        EXPECT_FALSE(report.text.contains(QString::fromLatin1(word))) << text;
}

using savedata::FileProblem;
using savedata::FileStep;
using savedata::SystemErrorFor;
#ifdef _WIN32
constexpr int kFileTooLarge = 223;  // ERROR_FILE_TOO_LARGE
#else
constexpr int kFileTooLarge = EFBIG;
#endif
INSTANTIATE_TEST_SUITE_P(
    Steps, FileErrorReportTest,
    ::testing::Values(FailureCase{FileCommand::Open, FileStep::Open, SystemErrorFor(FileProblem::NotPermitted),
                                  "読み書きのために開けませんでした", "読み取り専用"},
                      FailureCase{FileCommand::Open, FileStep::Open, SystemErrorFor(FileProblem::Missing),
                                  "読み書きのために開けませんでした", "見つかりません"},
                      FailureCase{FileCommand::Open, FileStep::Read, SystemErrorFor(FileProblem::Medium),
                                  "読み込めませんでした", "ディスク"},
                      FailureCase{FileCommand::Save, FileStep::Open, SystemErrorFor(FileProblem::NotPermitted),
                                  "読み書きのために開けませんでした", "読み取り専用"},
                      FailureCase{FileCommand::Save, FileStep::Read, SystemErrorFor(FileProblem::Medium),
                                  "読み込めませんでした", "ディスク"},
                      FailureCase{FileCommand::Save, FileStep::Write, SystemErrorFor(FileProblem::DiskFull),
                                  "書き込めませんでした", "空きがありません"},
                      FailureCase{FileCommand::Save, FileStep::Flush, SystemErrorFor(FileProblem::Medium),
                                  "ディスクへ書き出せませんでした", "ディスク"},
                      FailureCase{FileCommand::Save, FileStep::Close, SystemErrorFor(FileProblem::Medium),
                                  "閉じられませんでした", "ディスク"},
                      // A cause without words of our own still says the system's.
                      FailureCase{FileCommand::Save, FileStep::Write, kFileTooLarge, "書き込めませんでした",
                                  "原因: "}));

// A file cut short after it was chosen fails without an error number, and says so.
TEST_F(FileErrorTest, AFileCutShortBeforeTheSaveSaysSo)
{
    const QString path = SrmBuilder().Valid(1).WriteTo(dir, "short.srm");
    Open(path);
    ASSERT_TRUE(QFile::resize(path, 1000));
    prompter.messages.clear();
    SaveAnswering(MessageAnswer::Yes);
    ASSERT_EQ(prompter.messages.size(), 2u);
    const QString& text = prompter.messages[1].text;
    EXPECT_TRUE(text.contains(QStringLiteral("途中で終わっています"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("保存は完了していません"))) << text.toStdString();
    EXPECT_EQ(QFileInfo(path).size(), 1000);
}

// Cut short after the save's last look at the slot and before its write: the save writes nothing,
// the file keeps its new length, and the report names the file and what happened to it.
TEST_F(FileErrorTest, AFileCutShortRightBeforeTheWriteIsNotLengthenedAndTheReportSaysSo)
{
    const QString path = SrmBuilder().Valid(3).WriteTo(dir, "セーブ 短く.srm");
    Open(path);
    files.BeforeSizeOf([&] { ASSERT_TRUE(QFile::resize(path, 100)); });
    prompter.messages.clear();
    SaveAnswering(MessageAnswer::Yes);
    ASSERT_EQ(prompter.messages.size(), 2u);
    const QString& text = prompter.messages[1].text;
    EXPECT_TRUE(text.contains(QStringLiteral("「") + QDir::toNativeSeparators(path) + QStringLiteral("」")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("書き込めませんでした"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ほかのプログラムが短くした"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("保存は完了していません"))) << text.toStdString();
    EXPECT_EQ(QFileInfo(path).size(), 100) << "the save lengthened the file";
}

}  // namespace
