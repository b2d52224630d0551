#include "SaveFileFixture.h"

#include <cerrno>
#include <utility>

namespace savedata {
namespace {

using namespace testing_files;

// --- Size look-up ---------------------------------------------------------------------------------

TEST_F(SaveFileTest, SizeIsReportedWithoutOpeningTheFile)
{
    FaultInjectingFileServices files;
    SaveFile save(files);
    save.SaveFileName = path_;
    for (const std::size_t size : {std::size_t{8191}, std::size_t{8192}, std::size_t{70000}}) {
        WriteFile(Bytes(size));
        EXPECT_EQ(save.GetSaveFileSize(), size);
    }
    EXPECT_EQ(files.Calls(FileStep::Open), 0);
}

// File services whose directory look-up reports a given size; nothing else is expected of them.
class ReportedSize final : public FileServices {
public:
    explicit ReportedSize(std::optional<std::uint64_t> size) : size_(size) {}
    std::optional<std::uint64_t> RegularFileSize(const std::filesystem::path&) override { return size_; }
    int OpenExisting(const std::filesystem::path&, OpenedFile&) override { return ENOSYS; }
    int OpenReadOnly(const std::filesystem::path&, OpenedFile&) override { return ENOSYS; }
    int SizeOf(FileHandle, std::uint64_t&) override { return ENOSYS; }
    IoResult ReadAt(FileHandle, std::span<std::uint8_t>, std::uint64_t) override { return {0, ENOSYS}; }
    IoResult WriteAt(FileHandle, std::span<const std::uint8_t>, std::uint64_t) override { return {0, ENOSYS}; }
    int Flush(FileHandle) override { return ENOSYS; }
    int Close(FileHandle) override { return ENOSYS; }

private:
    std::optional<std::uint64_t> size_;
};

// Like the directory search it stands for, the look-up gives the low 32 bits of a file's size, so a
// file of 4 GiB and more passes the size test only by those bits.
TEST(SaveFileSizeTest, OnlyTheLow32BitsOfTheSizeCount)
{
    struct Case {
        std::optional<std::uint64_t> reported;
        std::uint32_t size;
    };
    constexpr std::uint64_t k4GiB = std::uint64_t{1} << 32;
    for (const Case& c : {Case{8192, 8192}, Case{k4GiB - 1, 0xFFFFFFFFu}, Case{k4GiB, 0}, Case{k4GiB + 100, 100},
                          Case{k4GiB + 8192, 8192}, Case{std::nullopt, 0}}) {
        ReportedSize files(c.reported);
        SaveFile save(files);
        save.SaveFileName = "any.srm";
        EXPECT_EQ(save.GetSaveFileSize(), c.size) << (c.reported ? std::to_string(*c.reported) : "not found");
    }
}

// --- Reading --------------------------------------------------------------------------------------

TEST_F(SaveFileTest, ReadTakesExactlyTheThreeSlots)
{
    const Bytes file = PatternFile(9000);
    const SaveFile save = OpenedSave(file);
    EXPECT_TRUE(std::equal(save.SaveImage.begin(), save.SaveImage.end(), file.begin() + kImageOffset));
}

TEST_F(SaveFileTest, FailedReadKeepsTheImageOfTheFileReadBefore)
{
    SaveFile save = OpenedSave(PatternFile(8192, 7));
    const auto before = save.SaveImage;

    WriteFile(PatternFile(7000, 8));  // ends inside slot 3
    const auto shortRead = RaisedFileError([&] { save.ReadSaveImage(); });
    ASSERT_TRUE(shortRead) << "a short file was read";
    EXPECT_EQ(shortRead->Step(), FileStep::Read);
    EXPECT_STREQ(shortRead->what(), "read: the file ends before its third save slot");
    EXPECT_EQ(save.SaveImage, before);

    save.SaveFileName = dir_ / "消えた.srm";
    const auto missing = RaisedFileError([&] { save.ReadSaveImage(); });
    ASSERT_TRUE(missing) << "a missing file was read";
    EXPECT_EQ(missing->Step(), FileStep::Open);
    EXPECT_EQ(missing->ErrorNumber(), SystemErrorFor(FileProblem::Missing));
    EXPECT_EQ(std::string(missing->what()), "open: " + SystemErrorText(SystemErrorFor(FileProblem::Missing)));
    EXPECT_EQ(save.SaveImage, before);
}

// --- Slot scan --------------------------------------------------------------------------------------

struct ScanCase {
    const char* name;
    std::array<bool, 3> hasSave;
    std::int32_t slotBaseBefore;
    int found;
    std::int32_t slotBaseAfter;
};
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class ScanSaveSlotsTest : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanSaveSlotsTest, FirstSlotWithASaveBecomesCurrent)
{
    const ScanCase& c = GetParam();
    SaveFile save;
    for (int n = 1; n <= 3; ++n) {
        if (c.hasSave[static_cast<std::size_t>(n - 1)]) {
            std::copy(kSlotSignature.begin(), kSlotSignature.end(), save.SaveImage.begin() + (n - 1) * kSlotSize);
        }
    }
    save.SlotBase = c.slotBaseBefore;
    SlotScanResult result;
    result.current = 9;
    EXPECT_EQ(save.ScanSaveSlots(&result), c.found);
    EXPECT_EQ(result.valid, c.hasSave);
    EXPECT_EQ(save.SlotBase, c.slotBaseAfter);
    EXPECT_EQ(result.current, c.found ? c.slotBaseAfter / 2560 + 1 : 0);
    EXPECT_EQ(save.ScanSaveSlots(), c.found);  // no result wanted
}

INSTANTIATE_TEST_SUITE_P(Slots, ScanSaveSlotsTest,
                         testing::Values(ScanCase{"OnlySlot2", {false, true, false}, 0, 1, 2560},
                                         ScanCase{"AllThreeAfterSlot3WasCurrent", {true, true, true}, 5120, 1, 0},
                                         ScanCase{"OnlySlot3", {false, false, true}, 0, 1, 5120},
                                         ScanCase{"NoneLeavesSlotBase", {false, false, false}, 2560, 0, 2560}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ScanSaveSlotsSignatureTest, EverySignatureByteCounts)
{
    for (std::size_t k = 0; k < kSlotSignature.size(); ++k) {
        SaveFile save;
        std::copy(kSlotSignature.begin(), kSlotSignature.end(), save.SaveImage.begin());
        ++save.SaveImage[k];  // 0xB0 becomes 0xB1 for the fifth byte
        SlotScanResult result;
        EXPECT_EQ(save.ScanSaveSlots(&result), 0) << "signature byte " << k;
        EXPECT_FALSE(result.valid[0]);
    }
}

TEST(ScanSaveSlotsSignatureTest, IndexAndChecksumAreNotLookedAt)
{
    SaveFile save;
    std::copy(kSlotSignature.begin(), kSlotSignature.end(), save.SaveImage.begin() + 2 * kSlotSize);
    save.SaveImage[2 * kSlotSize + kSlotIndexOffset] = 0;    // wrong index for slot 3
    save.SaveImage[2 * kSlotSize + kChecksumOffset] = 0x5A;  // wrong checksum
    EXPECT_EQ(save.ScanSaveSlots(), 1);
    EXPECT_EQ(save.CurrentSlotNumber(), 3);
}

// --- Sealing --------------------------------------------------------------------------------------------

TEST(SealSlotTest, ChecksumCompletesTheSumOfTheSlot)
{
    SaveFile save;
    save.SaveImage[10] = 255;
    save.SaveImage[11] = 45;      // with the index byte 0 of slot 1, S = 300
    save.SaveImage[2395] = 0x77;  // outside the checksum
    save.SealSlot();
    EXPECT_EQ(save.SaveImage[kChecksumOffset], 0xD4);
    EXPECT_EQ(save.SaveImage[2395], 0x77);

    save.SaveImage[11] = 1;  // S = 256
    save.SealSlot();
    EXPECT_EQ(save.SaveImage[kChecksumOffset], 0x00);
}

TEST(SealSlotTest, Slot3GetsItsIndexAndOnlySlot3Changes)
{
    SaveFile save;
    std::mt19937 random(3);
    for (auto& b : save.SaveImage)
        b = static_cast<std::uint8_t>(random());
    save.SaveImage[2 * kSlotSize + kSlotIndexOffset] = 0;
    const auto before = save.SaveImage;
    save.SlotBase = 5120;
    save.SealSlot();

    const auto slot = save.CurrentSlot();
    EXPECT_EQ(slot[kSlotIndexOffset], 2);
    unsigned sum = 0;
    for (std::size_t k = 0; k <= kChecksumOffset; ++k)
        sum += slot[k];
    EXPECT_EQ(sum % 256, 0u);
    for (std::size_t i = 0; i < kImageSize; ++i) {
        if (i == 5120 + kSlotIndexOffset || i == 5120 + kChecksumOffset)
            continue;
        ASSERT_EQ(save.SaveImage[i], before[i]) << "image byte " << i;
    }
}

TEST(CurrentSlotTest, SlotBaseMustStartASlot)
{
    SaveFile save;
    save.SlotBase = 100;
    EXPECT_THROW(save.CurrentSlot(), std::logic_error);
    EXPECT_THROW(save.SealSlot(), std::logic_error);
}

// Slot n is SaveImage from (n - 1) * 2560 and SlotBase as it makes n current; no other n is a slot.
TEST(CurrentSlotTest, SlotsAreReachedByNumber)
{
    struct Case {
        int number;
        std::int32_t base;
    };
    for (const Case c : {Case{1, 0}, Case{2, 2560}, Case{3, 5120}}) {
        SCOPED_TRACE(c.number);
        SaveFile save;
        EXPECT_EQ(save.Slot(c.number).data(), save.SaveImage.data() + c.base);
        EXPECT_EQ(std::as_const(save).Slot(c.number).data(), save.SaveImage.data() + c.base);
        save.SelectSlot(c.number);
        EXPECT_EQ(save.SlotBase, c.base);
        EXPECT_EQ(save.CurrentSlotNumber(), c.number);
    }
    for (const int number : {0, 4, -1}) {
        SCOPED_TRACE(number);
        SaveFile save;
        save.SlotBase = 2560;
        EXPECT_THROW(save.Slot(number), std::out_of_range);
        EXPECT_THROW(save.SelectSlot(number), std::out_of_range);
        EXPECT_EQ(save.SlotBase, 2560);
    }
}

// --- Writing ---------------------------------------------------------------------------------------------

// Only the current slot reaches the file; the lead-in, the other slots, the trailer and the length stay.
TEST_F(SaveFileTest, WriteReplacesOnlyTheCurrentSlot)
{
    Bytes file = PatternFile(9000, 11);
    PutSignature(file, 1);
    PutSignature(file, 2);
    SaveFile save = OpenedSave(file);
    std::fill(save.SaveImage.begin(), save.SaveImage.begin() + kSlotSize, 0xEE);  // slot 1 edited, then left
    save.SlotBase = 2560;
    std::fill(save.SaveImage.begin() + 2560 + 6, save.SaveImage.begin() + 2560 + 2394, 0x11);
    save.SealSlot();
    EXPECT_TRUE(save.WriteCurrentSlot());

    Bytes expected = file;
    std::copy(save.SaveImage.begin() + 2560, save.SaveImage.begin() + 5120, expected.begin() + SlotAt(2));
    EXPECT_EQ(ReadFile(), expected);

    // Reading the file back gives the sealed slot.
    SaveFile again = OpenedSave(ReadFile());
    EXPECT_EQ(again.ScanSaveSlots(), 1);
    again.SlotBase = 2560;
    EXPECT_EQ(again.CurrentSlot()[kSlotIndexOffset], 1);
}

TEST_F(SaveFileTest, ShortAndInterruptedWritesAreCompleted)
{
    const Bytes file = PatternFile(8192, 12);
    FaultInjectingFileServices files;
    SaveFile save = OpenedSave(file, files);
    save.SlotBase = 5120;
    std::fill(save.SaveImage.begin() + 5120, save.SaveImage.end(), 0x42);
    files.LimitTransfer(1000);
    files.FailAt(FileStep::Write, SystemErrorFor(FileProblem::Interrupted), 1,
                 2);  // the second and third calls are interrupted
    EXPECT_TRUE(save.WriteCurrentSlot());

    EXPECT_EQ(files.Calls(FileStep::Write), 5);
    Bytes expected = file;
    std::fill(expected.begin() + SlotAt(3), expected.begin() + SlotAt(3) + kSlotSize, 0x42);
    EXPECT_EQ(ReadFile(), expected);
    EXPECT_EQ(files.Calls(FileStep::Flush), 1);
}

TEST_F(SaveFileTest, FileCutShortSinceReadingIsNotLengthened)
{
    SaveFile save = OpenedSave(PatternFile(8192, 13));
    save.SlotBase = 5120;
    const Bytes cut = PatternFile(6000, 14);
    WriteFile(cut);
    const auto error = RaisedFileError([&] { static_cast<void>(save.WriteCurrentSlot()); });
    ASSERT_TRUE(error) << "wrote past the end of the file";
    EXPECT_EQ(error->Step(), FileStep::Write);
    EXPECT_EQ(ReadFile(), cut);
}

// Another program cuts the file short after the save's last read of it and before its write: a write
// past the new end would lengthen the file again, with zeros before the slot. The size is looked at
// once more right before the write, so only a file that still holds the whole slot is written.
TEST_F(SaveFileTest, AFileCutShortRightBeforeTheWriteIsNotLengthened)
{
    struct Case {
        const char* name;
        int slot;
        std::size_t cutTo;
        bool written;
    };
    const Case cases[] = {
        {"to 100 bytes", 3, 100, false},
        {"to before the slot", 3, SlotAt(3), false},
        {"one byte short of the slot's end", 3, SlotAt(3) + kSlotSize - 1, false},
        {"to the slot's end", 3, SlotAt(3) + kSlotSize, true},
        {"to the first slot's end", 1, SlotAt(1) + kSlotSize, true},
        {"by its trailer only", 1, 8000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = PatternFile(8192, 15);
        FaultInjectingFileServices files;
        SaveFile save = OpenedSave(file, files);
        save.SelectSlot(c.slot);
        std::fill(save.CurrentSlot().begin(), save.CurrentSlot().end(), 0x5C);
        Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(c.cutTo));
        files.BeforeSizeOf([&] { fs::resize_file(path_, c.cutTo); });
        const int descriptors = OpenDescriptors();

        const auto error = RaisedFileError([&] { EXPECT_TRUE(save.WriteCurrentSlot()); });
        EXPECT_EQ(files.Calls(FileStep::Read), 2) << "the size was not looked at after the slot's compare";
        EXPECT_EQ(OpenDescriptors(), descriptors);
        if (c.written) {
            EXPECT_FALSE(error) << error->what();
            std::fill(cut.begin() + SlotAt(c.slot), cut.begin() + SlotAt(c.slot) + kSlotSize, 0x5C);
        } else {
            ASSERT_TRUE(error) << "wrote past the end of the file";
            EXPECT_EQ(error->Step(), FileStep::Write);
            EXPECT_EQ(error->ErrorNumber(), 0);
            EXPECT_EQ(error->Path(), path_);
            EXPECT_NE(error->Cause().find("changed under this program"), std::string::npos) << error->Cause();
            EXPECT_EQ(files.Calls(FileStep::Write), 0);
        }
        EXPECT_EQ(ReadFile(), cut);
    }
}

// Another program (an emulator flushing its battery memory) writes the file between the read and the
// save. Only a change to the slot being saved stops the write: then nothing is written, and what the
// file holds counts as read, so the next save writes unless the slot changes yet again.
struct OutsideCase {
    const char* name;
    std::optional<std::size_t> changed;  // the file byte the other program changes; none: it writes the same
    bool slotChanged;
};
void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.name; }

class OutsideWriteTest : public SaveFileTest, public testing::WithParamInterface<OutsideCase> {};

TEST_P(OutsideWriteTest, OnlyAChangedSlotIsLeftAsTheOtherProgramWroteIt)
{
    const OutsideCase& c = GetParam();
    Bytes file = PatternFile(9000, 51);
    PutSignature(file, 1);
    PutSignature(file, 3);
    FaultInjectingFileServices files;
    SaveFile save = OpenedSave(file, files);
    std::fill(save.SaveImage.begin() + 6, save.SaveImage.begin() + kChecksumOffset, 0x33);
    save.SealSlot();
    Bytes outside = file;
    if (c.changed)
        outside[*c.changed] ^= 0xFF;
    WriteFile(outside);

    EXPECT_EQ(save.WriteCurrentSlot(), !c.slotChanged);
    if (c.slotChanged) {
        EXPECT_EQ(ReadFile(), outside) << "the other program's slot was written over";
        EXPECT_EQ(files.Calls(FileStep::Write), 0);
        EXPECT_TRUE(save.WriteCurrentSlot()) << "refused again with nothing new in the file";
    }
    Bytes expected = outside;
    std::copy(save.SaveImage.begin(), save.SaveImage.begin() + kSlotSize, expected.begin() + SlotAt(1));
    EXPECT_EQ(ReadFile(), expected);
    EXPECT_TRUE(save.WriteCurrentSlot()) << "what was written is not what the next save compares with";
}

INSTANTIATE_TEST_SUITE_P(Changes, OutsideWriteTest,
                         testing::Values(OutsideCase{"TheSameBytes", std::nullopt, false},
                                         OutsideCase{"AnotherSlot", SlotAt(3) + 100, false},
                                         OutsideCase{"LeadIn", 10, false}, OutsideCase{"Trailer", 8500, false},
                                         OutsideCase{"TheSlot", SlotAt(1) + 85, true},
                                         OutsideCase{"TheSlotsSignature", SlotAt(1), true},
                                         OutsideCase{"TheSlotPastItsChecksum", SlotAt(1) + 2500, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A save of its own that failed is no other program's write: the next save goes ahead.
TEST_F(SaveFileTest, AFailedSaveIsNotTakenForAnotherProgramsWrite)
{
    struct Case {
        FileStep step;
        int skip;
    };
    for (const Case c : {Case{FileStep::Write, 1}, Case{FileStep::Flush, 0}, Case{FileStep::Close, 0}}) {
        SCOPED_TRACE(FileStepName(c.step));
        FaultInjectingFileServices files;
        SaveFile save = OpenedSave(PatternFile(8192, 61), files);
        std::fill(save.SaveImage.begin(), save.SaveImage.begin() + kSlotSize, 0x6B);
        files.LimitTransfer(1000);
        files.FailAt(c.step, SystemErrorFor(FileProblem::Medium), c.skip);
        EXPECT_THROW(static_cast<void>(save.WriteCurrentSlot()), FileError);
        EXPECT_TRUE(save.WriteCurrentSlot()) << "its own failed save taken for another program's";
        const Bytes now = ReadFile();
        EXPECT_TRUE(std::all_of(now.begin() + SlotAt(1), now.begin() + SlotAt(2), [](auto b) { return b == 0x6B; }));
    }
}

// Every step of a transfer failing: the caller gets the step and the system's text, the file keeps
// every byte that the failing step had not yet written, and no descriptor is left open.
struct FaultCase {
    const char* name;
    FileStep step;
    int error;
    int skip;                 // calls of the step that go through first
    std::size_t transfer;     // largest read or write, 0 for no limit
    std::size_t slotWritten;  // bytes of the slot in the file afterwards
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FaultTest : public SaveFileTest, public testing::WithParamInterface<FaultCase> {
protected:
    // Runs `transfer` with the case's fault injected into `files`: the error it raises names the
    // failing step and its errno, and no descriptor is left open.
    template <typename Call>
    std::optional<FileError> FailingTransfer(FaultInjectingFileServices& files, Call transfer)
    {
        const FaultCase& c = GetParam();
        files.LimitTransfer(c.transfer);
        files.FailAt(c.step, c.error, c.skip);
        const int descriptors = OpenDescriptors();
        auto error = RaisedFileError(transfer);
        if (error) {
            EXPECT_EQ(error->Step(), c.step);
            EXPECT_EQ(error->ErrorNumber(), c.error);
        }
        EXPECT_EQ(OpenDescriptors(), descriptors);
        return error;
    }
};

class WriteFaultTest : public FaultTest {};

TEST_P(WriteFaultTest, FailureIsReportedAndTheFileKeepsWhatWasNotWritten)
{
    const FaultCase& c = GetParam();
    const Bytes file = PatternFile(8192, 21);
    FaultInjectingFileServices files;
    SaveFile save = OpenedSave(file, files);
    std::fill(save.SaveImage.begin(), save.SaveImage.begin() + kSlotSize, 0xA5);

    const auto error = FailingTransfer(files, [&] { static_cast<void>(save.WriteCurrentSlot()); });
    ASSERT_TRUE(error) << "the failure was not reported";
    EXPECT_EQ(error->Path().native(), save.SaveFileName.native()) << "the error does not name the file";
    EXPECT_EQ(std::string(error->what()), std::string(FileStepName(c.step)) + ": " + SystemErrorText(c.error));

    Bytes expected = file;
    std::fill(expected.begin() + SlotAt(1), expected.begin() + SlotAt(1) + static_cast<std::ptrdiff_t>(c.slotWritten),
              0xA5);
    EXPECT_EQ(ReadFile(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WriteFaultTest,
    testing::Values(FaultCase{"Open", FileStep::Open, SystemErrorFor(FileProblem::NotPermitted), 0, 0, 0},
                    // the slot read for the compare and the putting back
                    FaultCase{"ReadBeforeWrite", FileStep::Read, SystemErrorFor(FileProblem::Medium), 0, 0, 0},
                    // the open file's size, looked at again right before the write
                    FaultCase{"SizeBeforeWrite", FileStep::Size, SystemErrorFor(FileProblem::Medium), 0, 0, 0},
                    FaultCase{"FirstWrite", FileStep::Write, SystemErrorFor(FileProblem::Medium), 0, 0, 0},
                    FaultCase{"WritePartWay", FileStep::Write, SystemErrorFor(FileProblem::DiskFull), 1, 1000,
                              0},  // the 1000 bytes put back
                    FaultCase{"Fsync", FileStep::Flush, SystemErrorFor(FileProblem::Medium), 0, 0, kSlotSize},
                    FaultCase{"Close", FileStep::Close, SystemErrorFor(FileProblem::Medium), 0, 0, kSlotSize}),
    [](const auto& param) { return std::string(param.param.name); });

class ReadFaultTest : public FaultTest {};

TEST_P(ReadFaultTest, FailureIsReportedAndTheImageIsKept)
{
    for (const OpenMode mode : {OpenMode::ReadWrite, OpenMode::ReadOnly}) {
        SCOPED_TRACE(mode == OpenMode::ReadWrite ? "read and write" : "read only");
        FaultInjectingFileServices files;
        SaveFile save = OpenedSave(PatternFile(8192, 31), files);
        const auto before = save.SaveImage;
        WriteFile(PatternFile(8192, 32));

        const auto error = FailingTransfer(files, [&] { save.ReadSaveImage(mode); });
        ASSERT_TRUE(error) << "the failure was not reported";
        EXPECT_EQ(error->Path().native(), save.SaveFileName.native()) << "the error does not name the file";
        EXPECT_EQ(save.SaveImage, before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ReadFaultTest,
    testing::Values(FaultCase{"Open", FileStep::Open, SystemErrorFor(FileProblem::NotPermitted), 0, 0, 0},
                    FaultCase{"Read", FileStep::Read, SystemErrorFor(FileProblem::Medium), 0, 0, 0},
                    FaultCase{"ReadPartWay", FileStep::Read, SystemErrorFor(FileProblem::Medium), 2, 100, 0},
                    FaultCase{"Close", FileStep::Close, SystemErrorFor(FileProblem::Medium), 0, 0, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// A file system may hand over fewer bytes than asked without being at the end of the file: the read
// goes on from where it stopped, and only the real end of the file makes the file short.
TEST_F(SaveFileTest, PartialReadsAreCompletedAndOnlyTheRealEndIsShort)
{
    const Bytes file = PatternFile(8192, 42);
    FaultInjectingFileServices files;
    files.LimitTransfer(1000);
    files.FailAt(FileStep::Read, SystemErrorFor(FileProblem::Interrupted), 2,
                 1);  // the third call is interrupted and repeated
    const SaveFile save = OpenedSave(file, files);
    EXPECT_TRUE(std::equal(save.SaveImage.begin(), save.SaveImage.end(), file.begin() + kImageOffset));
    EXPECT_EQ(files.Calls(FileStep::Read), 9);  // eight transfers of up to 1000 bytes and the repeat

    for (const std::size_t size : {std::size_t{7935}, std::size_t{256}, std::size_t{0}}) {
        SCOPED_TRACE(size);
        FaultInjectingFileServices limited;
        limited.LimitTransfer(1000);
        SaveFile cut(limited);
        cut.SaveFileName = path_;
        const auto before = cut.SaveImage;
        WriteFile(PatternFile(size, 43));
        const auto error = RaisedFileError([&] { cut.ReadSaveImage(); });
        ASSERT_TRUE(error) << "a short file was read";
        EXPECT_STREQ(error->what(), "read: the file ends before its third save slot");
        EXPECT_EQ(error->ErrorNumber(), 0);
        EXPECT_EQ(error->Path().native(), cut.SaveFileName.native());
        EXPECT_EQ(cut.SaveImage, before);
    }
}

// A read or write that moves no byte and reports no error (a stalled network or FUSE file system)
// ends the transfer with an error that names the file, never a loop: here the stall lasts one call,
// so a transfer that tried again would go through and report nothing.
TEST_F(SaveFileTest, ATransferThatMovesNothingIsAnErrorNamingTheFile)
{
    struct Case {
        const char* name;
        FileStep step;
        int skip;              // calls of the step that go through first
        std::size_t transfer;  // largest read or write, 0 for no limit
        bool save;             // the transfer is a save, else a read of the file
        std::string what;
    };
    const std::string writeFailed = "write: " + SystemErrorText(SystemErrorFor(FileProblem::Medium));
    const Case cases[] = {
        {"first read", FileStep::Read, 0, 0, false, "read: the file ends before its third save slot"},
        {"read part-way", FileStep::Read, 2, 1000, false, "read: the file ends before its third save slot"},
        {"the save's read of the slot", FileStep::Read, 0, 0, true, "read: the file ends before the save slot"},
        {"first write", FileStep::Write, 0, 0, true, writeFailed},
        {"write part-way", FileStep::Write, 1, 1000, true, writeFailed},
    };
    const Bytes file = PatternFile(8192, 44);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaultInjectingFileServices files;
        SaveFile save = OpenedSave(file, files);
        const auto before = save.SaveImage;
        std::fill(save.SaveImage.begin(), save.SaveImage.begin() + kSlotSize, 0xA5);
        files.LimitTransfer(c.transfer);
        files.MoveNothingAt(c.step, c.skip, 1);
        const int descriptors = OpenDescriptors();
        const auto error = RaisedFileError([&] {
            if (c.save)
                static_cast<void>(save.WriteCurrentSlot());
            else
                save.ReadSaveImage();
        });
        ASSERT_TRUE(error) << "the transfer went on past a call that moved nothing";
        EXPECT_EQ(error->what(), c.what);
        EXPECT_EQ(error->Step(), c.step);
        EXPECT_EQ(error->Path().string(), save.SaveFileName.string()) << "the error does not name the file";
        EXPECT_EQ(OpenDescriptors(), descriptors);
        if (!c.save) {
            EXPECT_TRUE(
                std::equal(save.SaveImage.begin() + kSlotSize, save.SaveImage.end(), before.begin() + kSlotSize));
        }
        EXPECT_EQ(ReadFile(), file) << "the stalled write is put back, or nothing was written";
    }
}

TEST_F(SaveFileTest, InterruptedReadIsRepeated)
{
    WriteFile(PatternFile(8192, 41));
    FaultInjectingFileServices files;
    files.FailAt(FileStep::Read, SystemErrorFor(FileProblem::Interrupted));
    SaveFile save = OpenedSave(PatternFile(8192, 41), files);
    EXPECT_EQ(files.Calls(FileStep::Read), 2);
    EXPECT_EQ(save.SaveImage[0], PatternFile(8192, 41)[kImageOffset]);
}

}  // namespace
}  // namespace savedata
