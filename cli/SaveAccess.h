#pragma once

#include "savedata/SaveFile.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace savecli {

// A failure the program reports in one line on stderr, with exit status 2, having written nothing.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The three slots of a save file, read after the size test the window makes. Inspection opens the
// file for reading only, so a save that nobody may write can still be looked at; the commands that
// write open it as the window does (for reading and writing), so such a file fails before any change.
enum class Access { Inspect, Write };
savedata::SaveFile ReadSave(const std::filesystem::path& path, Access access, savedata::FileServices& files);

// Slot n (1..3) made current; an error unless it holds a save.
void SelectSlot(savedata::SaveFile& save, int slot);
bool SlotHoldsSave(const savedata::SaveFile& save, int slot);

// Seals slot n, which `change` has made, and writes it as the window saves. The write reads the slot
// from the file right before it writes; should another program (an emulator) have written the slot
// since the command read the file, nothing is written, the file is read again and the change made
// afresh on what the slot holds now, so that the other program's save is changed instead of lost.
// Throws savedata::FileError, and CommandError when the slot keeps changing or no longer holds a save.
void WriteSlot(savedata::SaveFile& save, int slot, const std::function<void()>& change);

// "<path>: <what>", the form of every message about a file; the path as UTF-8, however the system
// spells it, and as ShownPath gives it.
std::string AboutFile(const std::filesystem::path& path, std::string_view what);
// The same for a name that is already text: a document's name as typed, or "<stdin>".
std::string AboutFile(const std::string& name, std::string_view what);

// The most characters of outside text (a document's key or string) that a message repeats.
inline constexpr std::size_t kShownCharacters = 64;

// Outside text as a message may repeat it: every control character (C0, DEL, C1) written as \u001b,
// so that nothing in a document can move the cursor, retitle the terminal or forge a second line,
// and anything beyond `longest` characters cut off with "…". Bytes that are no UTF-8 show as \xff.
std::string Shown(std::string_view text, std::size_t longest = kShownCharacters);

// A path (as UTF-8 text) as it stands, or quoted as the shell would need it ($'a\x1bb') when it holds
// a control character or a byte that is no UTF-8. Never cut: the user must be able to find the file.
std::string ShownPath(std::string_view path);

}  // namespace savecli
