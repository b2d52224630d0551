/*
 * Opens save files for the commands, guards slot selection, writes a changed slot, and turns paths
 * and outside text into something fit for a one-line message. A path goes through cheap file
 * checks before its image is read, and failures there become CommandError with the path in front.
 * A slot must then be selected before it is changed and handed to WriteSlot, which repeats
 * selection and change on fresh data if the file moved on meanwhile. Both text formatters rest on
 * one strict UTF-8 decoder, so they agree on which bytes need escaping.
 */
#include "cli/SaveAccess.h"

#include "savedata/PathText.h"

#include <cstdio>
#include <optional>
#include <system_error>

namespace savecli {

namespace fs = std::filesystem;
using savedata::kMinFileSize;

namespace {

// Why a path cannot be a save file, before anything is opened; empty when it may be one.
std::string NotASaveFile(const fs::path& path, savedata::FileServices& files)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Tested before the error code, which may be set for a missing file too; the other order would
    // give the system's wording instead.
    if (status.type() == fs::file_type::not_found)
        return "no such file";
    if (error)
        return error.message();
    if (status.type() == fs::file_type::directory)
        return "is a directory, not a save file";
    const auto size = files.RegularFileSize(path);
    if (!size)
        return "is not a regular file";
    if (*size < kMinFileSize) {
        return std::to_string(*size) + " bytes; a save memory file holds at least " + std::to_string(kMinFileSize);
    }
    return {};
}

// One character of UTF-8 text: its code point and length in bytes; nullopt for a byte that starts
// no well-formed character (a stray continuation byte, an overlong or cut-off sequence).
struct Character {
    char32_t code;
    std::size_t length;
};
// Needs `at` to be less than the text's size, since the lead byte is read unchecked.
std::optional<Character> CharacterAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return Character{lead, 1};
    // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could begin only overlong forms, and
    // anything above 0xF4 would pass U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4)
        return std::nullopt;
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (at + length > text.size())
        return std::nullopt;
    // The shift leaves the lead byte's payload bits, and each further byte adds six. For E2 82 AC
    // the length is 3 and the mask 0x0F, so the code grows from 0x2 to 0x82 to 0x20AC.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return std::nullopt;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by length: the smallest code that needs that many bytes. E0 80 80 decodes to 0,
    // below 0x800, and is refused as overlong; surrogates are refused as well.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return Character{code, length};
}

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

std::string Hex(const char* format, unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string Shown(std::string_view text, std::size_t longest)
{
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        // Checked while text remains, so text of exactly `longest` characters gets no ellipsis. An
        // escape counts as one character, so the result can be longer than the limit.
        if (characters == longest)
            return shown + "…";
        const auto c = CharacterAt(text, at);
        if (!c) {
            shown += Hex("\\x%02x", static_cast<unsigned char>(text[at]));
            // Moves on by a single byte, so a valid character right after a broken one is still
            // recognised.
            ++at;
            continue;
        }
        if (IsControl(c->code))
            shown += Hex("\\u%04x", static_cast<unsigned>(c->code));
        else
            shown.append(text.substr(at, c->length));
        at += c->length;
    }
    return shown;
}

std::string ShownPath(std::string_view text)
{
    bool plain = true;
    for (std::size_t at = 0; at < text.size() && plain;) {
        const auto c = CharacterAt(text, at);
        plain = c && !IsControl(c->code);
        at += c ? c->length : 1;
    }
    if (plain)
        return std::string(text);
    // Bash's quoting of such a name, which the user can paste back.
    std::string quoted = "$'";
    for (std::size_t at = 0; at < text.size();) {
        const auto c = CharacterAt(text, at);
        if (c && !IsControl(c->code)) {
            // Inside $'...' a bare backslash would start an escape and a bare quote would end the
            // string.
            if (text[at] == '\\' || text[at] == '\'')
                quoted += '\\';
            quoted.append(text.substr(at, c->length));
            at += c->length;
            continue;
        }
        // Controls are escaped byte by byte, not as a code point, so that the shell rebuilds the
        // exact name: U+009B becomes \xc2\x9b.
        const std::size_t length = c ? c->length : 1;
        for (std::size_t i = 0; i < length; ++i)
            quoted += Hex("\\x%02x", static_cast<unsigned char>(text[at + i]));
        at += length;
    }
    return quoted + "'";
}

std::string AboutFile(const fs::path& path, std::string_view what)
{
    return AboutFile(savedata::Utf8FromPath(path), what);
}

std::string AboutFile(const std::string& name, std::string_view what)
{
    std::string message = ShownPath(name);
    message += ": ";
    message += what;
    return message;
}

savedata::SaveFile ReadSave(const fs::path& path, Access access, savedata::FileServices& files)
{
    if (const std::string why = NotASaveFile(path, files); !why.empty())
        throw CommandError(AboutFile(path, why));
    savedata::SaveFile save(files);
    save.SaveFileName = path;
    const bool inspect = access == Access::Inspect;
    try {
        save.ReadSaveImage(inspect ? savedata::OpenMode::ReadOnly : savedata::OpenMode::ReadWrite);
    } catch (const savedata::FileError& e) {
        // Inspection speaks of opening for reading and of a file cut short in its own words; the
        // system's reason follows, so a user can tell a missing permission from a vanished file.
        if (inspect && e.Step() == savedata::FileStep::Open)
            throw CommandError(AboutFile(path, "cannot be opened for reading: " + e.Cause()));
        if (inspect && e.ErrorNumber() == 0)
            throw CommandError(AboutFile(path, e.Cause()));
        throw CommandError(AboutFile(path, e.what()));
    }
    return save;
}

bool SlotHoldsSave(const savedata::SaveFile& save, int slot) { return savedata::HasSlotSignature(save.Slot(slot)); }

void SelectSlot(savedata::SaveFile& save, int slot)
{
    // The range comes first because SlotHoldsSave passes the number on without checking it.
    if (slot < 1 || slot > static_cast<int>(savedata::kSlotCount)) {
        throw CommandError(
            AboutFile(save.SaveFileName, "there is no slot " + std::to_string(slot) + "; slots are 1, 2 and 3"));
    }
    if (!SlotHoldsSave(save, slot)) {
        throw CommandError(AboutFile(save.SaveFileName, "slot " + std::to_string(slot) + " holds no save"));
    }
    save.SelectSlot(slot);
}

// Expects the slot to be selected and `change` already applied once; it is called here only after
// a refused write. It must therefore be repeatable and work from what the slot holds at that
// moment.
void WriteSlot(savedata::SaveFile& save, int slot, const std::function<void()>& change)
{
    // A slot rewritten again between each read and write is another program saving without pause;
    // the command gives up rather than race it.
    constexpr int kAttempts = 3;
    for (int attempt = 1;; ++attempt) {
        // Inside the loop because each new run of `change` alters the slot after the previous
        // seal.
        save.SealSlot();
        if (save.WriteCurrentSlot())
            return;
        // Tested before reading again, so the third refusal ends the command after two repeats of
        // the change.
        if (attempt == kAttempts) {
            throw CommandError(AboutFile(save.SaveFileName, "slot " + std::to_string(slot) +
                                                                " keeps changing under another program; "
                                                                "nothing was written"));
        }
        save.ReadSaveImage();
        // The slot may have been emptied in the meantime; this throws before the change is applied
        // to a slot without a save.
        SelectSlot(save, slot);
        change();
    }
}

}  // namespace savecli
