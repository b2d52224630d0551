// A thousand open, edit, switch and save cycles on one file through the form: every save leaves its
// slot sealed and every other byte as it was, and the process does not grow while doing it.
#include "FormFixture.h"
#include "SlotOffsets.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

// Resident memory of this process, from the kernel's own count.
long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

class EnduranceTest : public FormTest {};

TEST_F(EnduranceTest, AThousandCyclesKeepTheFileSoundAndTheMemoryFlat)
{
    constexpr int kCycles = 1000, kWarmUp = 100;
    const QString path = SrmBuilder(8192 + 512).Pattern().Valid(1).Valid(2).Valid(3).WriteTo(dir, "endurance.srm");
    auto onDisk = ReadBytes(path);
    long residentAfterWarmUp = 0;

    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SCOPED_TRACE(cycle);
        if (cycle == kWarmUp)
            residentAfterWarmUp = ResidentBytes();
        prompter.Clear();
        Open(path);
        ASSERT_TRUE(form->FileLoaded());
        const int slot = 1 + cycle % 3;
        if (slot != 1)
            SwitchSlot(slot);
        ChoosePosition(2 + cycle % 4);
        ShowPage(1);
        ChooseCharacter(cycle % 8);
        const int level = cycle % 256;
        TypeIntoCell(1, 1, 1, QString::number(level));
        TypeIntoCell(3, 2, 1 + cycle % 320, QString::number(cycle % 16));
        TypeIntoBox(7, QString::number(cycle * 997));
        ToggleEntry(List("clstEvnt"), cycle % 12);
        SaveAnswering(MessageAnswer::Yes);
        ASSERT_EQ(prompter.messages.size(), 1u) << "only the save question";

        const auto now = ReadBytes(path);
        ASSERT_EQ(now.size(), onDisk.size());
        const std::size_t first = SrmBuilder::FileOffset(slot, 0), end = first + SrmBuilder::kSlotSize;
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (i < first || i >= end) {
                ASSERT_EQ(now[i], onDisk[i]) << "byte " << i << " outside slot " << slot;
            }
        }
        ASSERT_EQ(SlotSum(now, slot), 0);
        ASSERT_EQ(now[first + slot::kSlotIndex], slot - 1);
        ASSERT_EQ(FieldOf(now, slot, slot::kLeadLevel, 1), static_cast<std::uint32_t>(level));
        ASSERT_EQ(FieldOf(now, slot, 2303, 3), static_cast<std::uint32_t>(cycle * 997));  // the money
        onDisk = now;
    }

    const long growth = ResidentBytes() - residentAfterWarmUp;
    std::printf("endurance: %d cycles, resident memory %+ld bytes after the %d-cycle warm-up\n", kCycles, growth,
                kWarmUp);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory in quarantine, so the resident size says nothing here; its
    // leak check at exit takes the place of this one.
#else
    EXPECT_LT(growth, 1024 * 1024);
#endif
}

}  // namespace
