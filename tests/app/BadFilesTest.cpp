// Files a user may pick that are not save files, or stop being one before the save, through the
// form's real open and save path: each is refused or reported in the window's own words, none is
// changed unless saved, none is left half-written, and the window goes on working afterwards.
#include "FormFixture.h"
#include "SlotOffsets.h"
#include "app/AppTitle.h"
#include "app/FilePath.h"
#include "savedata/SystemErrors.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

const QString kNotSupported = QStringLiteral("このセーブデータは対応していません。");

class BadFilesTest : public FormTest {
protected:
    // The window still opens, edits and saves a good file.
    void ExpectUsable()
    {
        const QString good = SrmBuilder().Pattern().Valid(2).WriteTo(dir, "good.srm");
        prompter.Clear();
        Open(good);
        ASSERT_TRUE(form->FileLoaded());
        TypeIntoCell(1, 1, 1, "77");
        SaveAnswering(MessageAnswer::Yes);
        const auto bytes = ReadBytes(good);
        EXPECT_EQ(FieldOf(bytes, 2, slot::kLeadLevel, 1), 77u);
        EXPECT_EQ(SlotSum(bytes, 2), 0);
        EXPECT_EQ(prompter.messages.size(), 1u) << "only the save question";
    }
    void ExpectRefused()
    {
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, kNotSupported);
        EXPECT_EQ(prompter.messages[0].icon, MessageIcon::Information);
        EXPECT_FALSE(form->FileLoaded());
        EXPECT_FALSE(Menu("mnuSave")->isEnabled());
    }
    // Neither Ctrl+S nor the menu saves anything while no file is loaded.
    void ExpectSaveIgnoredFor(const QString& path, const std::vector<std::uint8_t>& before)
    {
        const auto messages = prompter.messages.size();
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        Menu("mnuSave")->trigger();
        EXPECT_EQ(prompter.messages.size(), messages);
        if (QFileInfo(path).isFile()) {
            EXPECT_EQ(ReadBytes(path), before);
        }
    }
    // The default error report: error icon, the application's title, the system's words.
    void ExpectErrorReport(const QString& containing)
    {
        ASSERT_FALSE(prompter.messages.empty());
        const auto& report = prompter.messages.back();
        EXPECT_EQ(report.icon, MessageIcon::Error);
        EXPECT_EQ(report.caption, ApplicationTitle());
        EXPECT_TRUE(report.text.contains(containing)) << report.text.toStdString();
    }
};

struct BadPath {
    const char* name;
    std::function<QString(const QTemporaryDir&)> make;
};

TEST_F(BadFilesTest, WhatIsNoSaveFileIsRefusedWithoutBlockingOrBeingTouched)
{
    const BadPath cases[] = {
        {"an empty file", [](const QTemporaryDir& d) { return SrmBuilder(0).WriteTo(d, "empty.srm"); }},
        {"8191 bytes",
         [](const QTemporaryDir& d) { return SrmBuilder(8191).Pattern().Valid(1).WriteTo(d, "8191.srm"); }},
        {"no slot holds a signature",
         [](const QTemporaryDir& d) { return SrmBuilder(16384).Pattern().WriteTo(d, "unsigned.srm"); }},
        {"a directory",
         [](const QTemporaryDir& d) {
             QDir(d.path()).mkdir("folder.srm");
             return d.filePath("folder.srm");
         }},
#ifndef _WIN32
        // Linux's own kinds of file.
        {"a FIFO with no writer",
         [](const QTemporaryDir& d) {
             const QString path = d.filePath("fifo.srm");
             EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
             return path;
         }},
        {"/dev/zero", [](const QTemporaryDir&) { return QStringLiteral("/dev/zero"); }},
        {"a dangling symbolic link",
         [](const QTemporaryDir& d) {
             const QString path = d.filePath("dangling.srm");
             QFile::link(d.filePath("gone.srm"), path);
             return path;
         }},
#endif
    };
    for (const BadPath& bad : cases) {
        SCOPED_TRACE(bad.name);
        const QString path = bad.make(dir);
        const QFileInfo info(path);
        const auto before = info.isFile() ? ReadBytes(path) : std::vector<std::uint8_t>{};
        prompter.Clear();
        const auto started = std::chrono::steady_clock::now();
        Open(path);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "the open blocked";
        ExpectRefused();
        ExpectSaveIgnoredFor(path, before);
        ExpectUsable();
    }
}

TEST_F(BadFilesTest, ExactlyTheSmallestSizeAndASymbolicLinkToASaveAreSavedInPlace)
{
#ifdef _WIN32
    GTEST_SKIP() << "QFile::link makes a Windows shortcut (.lnk), which the file system does not follow";
#endif
    const QString target = SrmBuilder(8192).Pattern().Valid(1).WriteTo(dir, "target.srm");
    const QString link = dir.filePath("link.srm");
    ASSERT_TRUE(QFile::link(target, link));
    for (const QString& path : {target, link}) {
        SCOPED_TRACE(path.toStdString());
        const auto before = ReadBytes(target);
        prompter.Clear();
        Open(path);
        ASSERT_TRUE(form->FileLoaded());
        TypeIntoCell(1, 1, 1, "12");
        SaveAnswering(MessageAnswer::Yes);
        const auto after = ReadBytes(target);
        ASSERT_EQ(after.size(), 8192u);
        EXPECT_EQ(FieldOf(after, 1, slot::kLeadLevel, 1), 12u);
        EXPECT_EQ(SlotSum(after, 1), 0);
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (i < SrmBuilder::FileOffset(1, 0) || i >= SrmBuilder::FileOffset(2, 0)) {
                ASSERT_EQ(after[i], before[i]) << "byte " << i;
            }
        }
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link was replaced by a file";
}

TEST_F(BadFilesTest, AFileCutShortBeforeTheSaveIsReportedAndNotLengthened)
{
    const QString path = SrmBuilder(9000).Pattern().Valid(1).Valid(3).WriteTo(dir, "shrinks.srm");
    Open(path);
    SwitchSlot(3);
    TypeIntoCell(1, 1, 1, "5");
    QFile::resize(path, 6000);  // another program cuts the file into slot 3
    const auto cut = ReadBytes(path);
    prompter.Clear();
    SaveAnswering(MessageAnswer::Yes);
    ExpectErrorReport(QStringLiteral("途中で終わっています"));
    EXPECT_EQ(ReadBytes(path), cut);
    ExpectUsable();
}

TEST_F(BadFilesTest, AFileReplacedBeforeTheSaveGetsTheCurrentSlotAloneOrIsRefusedWhenTooShort)
{
    const QString path = SrmBuilder(8192).Pattern().Valid(1).Valid(2).WriteTo(dir, "replaced.srm");
    Open(path);
    SwitchSlot(2);
    TypeIntoCell(1, 1, 1, "9");

    // Replaced by a file of another program: only slot 2 is written into it, the rest is its own.
    SrmBuilder other(8192, 0x5A);
    other.Valid(1);
    const QString renamed = other.WriteTo(dir, "other.srm");
    // Replacing an existing file, as a rename does on Linux and MoveFileEx on Windows.
    std::error_code renameError;
    std::filesystem::rename(PathFromQString(renamed), PathFromQString(path), renameError);
    ASSERT_FALSE(renameError) << renameError.message();
    prompter.Clear();
    // Slot 2 of the new file is not what the window read, so the save asks before it overwrites.
    prompter.QueueAnswer(MessageAnswer::Yes);
    SaveAnswering(MessageAnswer::Yes);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].caption, QStringLiteral("上書き確認"));
    auto after = ReadBytes(path);
    ASSERT_EQ(after.size(), 8192u);
    EXPECT_EQ(FieldOf(after, 2, slot::kLeadLevel, 1), 9u);
    EXPECT_EQ(SlotSum(after, 2), 0);
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i < SrmBuilder::FileOffset(2, 0) || i >= SrmBuilder::FileOffset(3, 0)) {
            ASSERT_EQ(after[i], other.bytes[i]) << "byte " << i;
        }
    }

    // Replaced by a file too short to hold slot 2: reported, and left as it is.
    const QString shorter = SrmBuilder(4000, 0x33).WriteTo(dir, "short.srm");
    std::filesystem::rename(PathFromQString(shorter), PathFromQString(path), renameError);
    ASSERT_FALSE(renameError) << renameError.message();
    prompter.Clear();
    SaveAnswering(MessageAnswer::Yes);
    ExpectErrorReport(QStringLiteral("途中で終わっています"));
    EXPECT_EQ(ReadBytes(path), std::vector<std::uint8_t>(4000, 0x33));
    ExpectUsable();
}

TEST_F(BadFilesTest, ADiskWithNoSpaceLeftIsReportedAndTheSlotKeepsItsOldBytes)
{
    struct Case {
        const char* name;
        std::size_t transfer;  // largest write; 0 for no limit
        int skip;              // writes that go through first
    };
    const Case cases[] = {{"at the first write", 0, 0}, {"part-way through the slot", 1000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = SrmBuilder(8192).Pattern().Valid(1).WriteTo(dir, "full disk.srm");
        const auto before = ReadBytes(path);
        prompter.Clear();
        Open(path);
        TypeIntoCell(1, 1, 1, "3");
        files.LimitTransfer(c.transfer);
        const int diskFull = savedata::SystemErrorFor(savedata::FileProblem::DiskFull);
        files.FailAt(savedata::FileStep::Write, diskFull, c.skip);
        SaveAnswering(MessageAnswer::Yes);
        ExpectErrorReport(QString::fromStdString(savedata::SystemErrorText(diskFull)));
        EXPECT_EQ(ReadBytes(path), before) << "the slot was left half-written";
        files.LimitTransfer(0);

        // The edit is still there, and a second try saves it.
        EXPECT_EQ(Cell(1, 1, 1), "3");
        prompter.Clear();
        SaveAnswering(MessageAnswer::Yes);
        EXPECT_EQ(FieldOf(ReadBytes(path), 1, slot::kLeadLevel, 1), 3u);
        ExpectUsable();
    }
}

}  // namespace
