/*
 * Puts scripted failures in front of real file services. Each call is counted under its step and
 * checked against that step's fault; when the fault is due, the error comes back and the real
 * services are not reached, except by Close. Reads and writes that get past this can still be
 * stalled or shortened. Plans and counters belong to a step, so calls sharing a step use up the
 * same plan.
 */
#include "testsupport/FaultInjectingFileServices.h"

#include <algorithm>

namespace savedata {

FaultInjectingFileServices::FaultInjectingFileServices(FileServices& real) : real_(real) {}

void FaultInjectingFileServices::FailAt(FileStep step, int error, int skip, int times)
{
    // Replaces the step's earlier plan, even one not yet used up; the call count runs on.
    faults_[Index(step)] = Fault{error, skip, times};
}

void FaultInjectingFileServices::MoveNothingAt(FileStep step, int skip, int times)
{
    stalls_[Index(step)] = Fault{0, skip, times};
}

// Uses up the plan as it answers: with skip 2 and times 1, two calls pass, the third is due, and
// later ones pass. A negative times is never decremented, so it stays due.
bool FaultInjectingFileServices::Due(Fault& fault)
{
    if (fault.times == 0)
        return false;
    if (fault.skip > 0) {
        --fault.skip;
        return false;
    }
    if (fault.times > 0)
        --fault.times;
    return true;
}

int FaultInjectingFileServices::Injected(FileStep step)
{
    ++calls_[Index(step)];
    Fault& fault = faults_[Index(step)];
    return Due(fault) ? fault.error : 0;
}

std::optional<std::uint64_t> FaultInjectingFileServices::RegularFileSize(const std::filesystem::path& path)
{
    // The result has no place for an errno, so any injected error becomes an empty size.
    if (Injected(FileStep::Size) != 0)
        return std::nullopt;
    return real_.RegularFileSize(path);
}

int FaultInjectingFileServices::OpenExisting(const std::filesystem::path& path, OpenedFile& file)
{
    if (const int error = Injected(FileStep::Open); error != 0)
        return error;
    return real_.OpenExisting(path, file);
}

int FaultInjectingFileServices::OpenReadOnly(const std::filesystem::path& path, OpenedFile& file)
{
    if (const int error = Injected(FileStep::Open); error != 0)
        return error;
    return real_.OpenReadOnly(path, file);
}

int FaultInjectingFileServices::SizeOf(FileHandle handle, std::uint64_t& size)
{
    // Runs ahead of the fault check, so the change happens even when the query then fails.
    if (beforeSizeOf_)
        beforeSizeOf_();
    if (const int error = Injected(FileStep::Size); error != 0)
        return error;
    return real_.SizeOf(handle, size);
}

IoResult FaultInjectingFileServices::ReadAt(FileHandle handle, std::span<std::uint8_t> bytes, std::uint64_t offset)
{
    if (const int error = Injected(FileStep::Read); error != 0)
        return {0, error};
    // Calls failed above never get here, so they use up none of the stall's skip or times.
    if (MovesNothing(FileStep::Read))
        return {0, 0};
    // The minimum keeps first() within the span: with a limit of 4, 10 bytes become 4 and 3 stay
    // 3.
    if (maxTransfer_ != 0)
        bytes = bytes.first(std::min(bytes.size(), maxTransfer_));
    return real_.ReadAt(handle, bytes, offset);
}

IoResult FaultInjectingFileServices::WriteAt(FileHandle handle, std::span<const std::uint8_t> bytes,
                                             std::uint64_t offset)
{
    if (const int error = Injected(FileStep::Write); error != 0)
        return {0, error};
    if (MovesNothing(FileStep::Write))
        return {0, 0};
    if (maxTransfer_ != 0)
        bytes = bytes.first(std::min(bytes.size(), maxTransfer_));
    return real_.WriteAt(handle, bytes, offset);
}

int FaultInjectingFileServices::Flush(FileHandle handle)
{
    if (const int error = Injected(FileStep::Flush); error != 0)
        return error;
    return real_.Flush(handle);
}

int FaultInjectingFileServices::Close(FileHandle handle)
{
    const int error = Injected(FileStep::Close);
    const int realError = real_.Close(handle);  // the handle is released whatever is reported
    // An injected error hides the real one.
    return error != 0 ? error : realError;
}

}  // namespace savedata
