#pragma once
// What the player reads when the save file cannot be read or written: the file's name, the step
// that failed, the cause in plain Japanese and, for a save, that the save is not done. The save data
// raises the step, the path and the error number; the words belong to the window.

#include <QString>

namespace savedata {
class FileError;
}

enum class FileCommand { Open, Save };

QString FileErrorText(const savedata::FileError& error, FileCommand command);

// Called inside a catch block: a FileError goes on as an error carrying FileErrorText, so that the
// application's default error report shows it; any other error goes on unchanged.
[[noreturn]] void RethrowForPlayer(FileCommand command);
