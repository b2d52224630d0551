#pragma once

#include <string>

namespace savedata {

// What went wrong with a file, in the terms a player can act on. The file services report the
// system's own error values (errno on Linux, GetLastError() codes on Windows); this is what each of
// them means for a save, so that the messages of the window and the companion are one table for both.
enum class FileProblem {
    Other,           // the operating system's own words say it best
    Interrupted,     // a signal cut the call short: it is simply repeated
    NotPermitted,    // no right to write (a read-only file, a file of another user)
    ReadOnlyMedium,  // the disk or card is read-only
    Missing,         // the file is gone
    DiskFull,
    QuotaFull,
    Medium,  // the disk, card or cable failed
    InUse,   // another program holds the file and shares it with nobody
    IsDirectory,
};

// The problem a system error value stands for; FileProblem::Other for any value not in the tables.
FileProblem ProblemOf(int systemError);
// A system error value that stands for `problem` (the first of its kind in the table): what the
// services report when they find a problem themselves, and what tests inject to mean it. 0 for Other.
int SystemErrorFor(FileProblem problem);
// The operating system's text for an error value, in English as the companion's messages are.
std::string SystemErrorText(int systemError);

}  // namespace savedata
