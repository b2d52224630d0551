#include "cli/Program.h"

#include "cli/FieldListing.h"
#include "cli/NameListing.h"
#include "cli/SaveAccess.h"
#include "cli/SaveDocument.h"
#include "cli/SlotDiff.h"
#include "cli/SlotReport.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

namespace savecli {

namespace {

constexpr const char* kProgram = "solmerica-save";

// What a command works with once its arguments are parsed.
struct Context {
    Streams io;
    savedata::FileServices& files;
};

// A command declares its arguments on its own sub-application and returns what runs once they are
// parsed; the arguments live in a state of the command's own, shared by the two.
using Runner = std::function<int(const Context&)>;
using Define = Runner (*)(CLI::App& command);

// "1..3", for the help of every option that names a slot.
std::string SlotRange() { return "1.." + std::to_string(savedata::kSlotCount); }

CLI::Option* SlotOption(CLI::App& command, const std::string& name, std::optional<int>& slot, const std::string& help)
{
    return command.add_option(name, slot, help)
        ->check(CLI::Range(1, static_cast<int>(savedata::kSlotCount)))
        ->option_text("N");
}

CLI::Option* FileArgument(CLI::App& command, std::filesystem::path& file, const char* name = "FILE",
                          const char* help = "the save file")
{
    return command.add_option(name, file, help);
}

// The document of `load`, from a file or (for "-") from standard input.
nlohmann::json ParseDocument(const std::string& path, std::istream& in)
{
    const std::string source = path == "-" ? "<stdin>" : path;
    std::ifstream file;
    if (path != "-") {
        file.open(path, std::ios::binary);
        if (!file)
            throw CommandError(AboutFile(source, "cannot be opened for reading"));
    }
    try {
        return nlohmann::json::parse(path == "-" ? in : file);
    } catch (const nlohmann::json::parse_error& e) {
        // Without the library's own prefix: "[json.exception.parse_error.101] parse error at line 1, ..."
        std::string what = e.what();
        if (const auto at = what.find("] "); at != std::string::npos)
            what.erase(0, at + 2);
        throw CommandError(AboutFile(source, "does not parse as JSON: " + what + "; nothing was written"));
    }
}

// Runs `each` on every file in turn. An error is reported and the next file is taken, so a script
// that checks a folder hears of every file; the status is the worst: an error over a no over a yes.
int ForEachFile(const std::vector<std::filesystem::path>& files, const Context& c,
                const std::function<int(const std::filesystem::path&)>& each)
{
    int status = kSuccess;
    for (const std::filesystem::path& file : files) {
        try {
            status = std::max(status, each(file));
        } catch (const CommandError& e) {
            c.io.err << kProgram << ": " << e.what() << '\n';
            status = kError;
        }
    }
    return status;
}

Runner InfoCommand(CLI::App& command)
{
    struct Args {
        std::vector<std::filesystem::path> files;
        bool json = false;
    };
    auto args = std::make_shared<Args>();
    command.add_option("FILE", args->files, "the save files")->required();
    command.add_flag("--json", args->json, "write the same as JSON, one object per file");
    return [args](const Context& c) {
        return ForEachFile(args->files, c, [&](const std::filesystem::path& file) {
            const savedata::SaveFile save = ReadSave(file, Access::Inspect, c.files);
            const auto report = Info(save, c.files.RegularFileSize(file).value_or(0));
            if (args->json)
                c.io.out << report.dump(2) << '\n';
            else
                PrintInfo(report, c.io.out);
            return kSuccess;
        });
    };
}

Runner CheckCommand(CLI::App& command)
{
    struct Args {
        std::vector<std::filesystem::path> files;
        bool quiet = false;
    };
    auto args = std::make_shared<Args>();
    command.add_option("FILE", args->files, "the save files")->required();
    command.add_flag("-q,--quiet", args->quiet, "print nothing; the exit status is the answer");
    return [args](const Context& c) {
        std::ostringstream unheard;
        std::ostream& out = args->quiet ? unheard : c.io.out;
        return ForEachFile(args->files, c, [&](const std::filesystem::path& file) {
            return Check(ReadSave(file, Access::Inspect, c.files), out) ? kSuccess : kAnswerNo;
        });
    };
}

Runner SealCommand(CLI::App& command)
{
    struct Args {
        std::filesystem::path file;
        std::optional<int> slot;
    };
    auto args = std::make_shared<Args>();
    FileArgument(command, args->file)->required();
    SlotOption(command, "--slot", args->slot, "seal only this slot (" + SlotRange() + "), which must hold a save");
    return [args](const Context& c) {
        // A file whose seals are right is only looked at, so sealing a save that may not be written
        // is no failure when there is nothing to write.
        const bool write = NeedsSeal(ReadSave(args->file, Access::Inspect, c.files), args->slot);
        savedata::SaveFile save = ReadSave(args->file, write ? Access::Write : Access::Inspect, c.files);
        SealSlots(save, args->slot, c.io.out);
        return kSuccess;
    };
}

Runner DumpCommand(CLI::App& command)
{
    struct Args {
        std::filesystem::path file;
        std::optional<int> slot;
    };
    auto args = std::make_shared<Args>();
    FileArgument(command, args->file)->required();
    SlotOption(command, "--slot", args->slot, "the slot (" + SlotRange() + "), which must hold a save")->required();
    return [args](const Context& c) {
        savedata::SaveFile save = ReadSave(args->file, Access::Inspect, c.files);
        SelectSlot(save, *args->slot);
        c.io.out << DumpSlot(save).dump(2) << '\n';
        return kSuccess;
    };
}

Runner LoadCommand(CLI::App& command)
{
    struct Args {
        std::filesystem::path file;
        std::optional<int> slot;
        std::string document = "-";
    };
    auto args = std::make_shared<Args>();
    FileArgument(command, args->file)->required();
    SlotOption(command, "--slot", args->slot, "the slot (" + SlotRange() + "), which must hold a save")->required();
    command.add_option("JSON", args->document, "the document, or - (the default) for standard input");
    return [args](const Context& c) {
        savedata::SaveFile save = ReadSave(args->file, Access::Write, c.files);
        SelectSlot(save, *args->slot);
        const std::string source = args->document == "-" ? "<stdin>" : args->document;
        const nlohmann::json document = ParseDocument(args->document, c.io.in);
        std::vector<std::string> warnings;
        try {
            warnings = ApplyDocument(save, document);
        } catch (const DocumentError& e) {
            throw CommandError(AboutFile(source, e.what()) + "; nothing was written");
        }
        try {
            WriteSlot(save, *args->slot, [&] { warnings = ApplyDocument(save, document); });
        } catch (const savedata::FileError& e) {
            throw CommandError(AboutFile(args->file, std::string("slot not written: ") + e.what()));
        }
        for (const std::string& w : warnings)
            c.io.err << kProgram << ": warning: " << AboutFile(source, w) << '\n';
        c.io.out << AboutFile(args->file, "slot " + std::to_string(*args->slot) + " written") << '\n';
        return kSuccess;
    };
}

Runner DiffCommand(CLI::App& command)
{
    struct Args {
        std::filesystem::path a, b;
        std::optional<int> slot, otherSlot;
    };
    auto args = std::make_shared<Args>();
    FileArgument(command, args->a, "A", "the first save file")->required();
    FileArgument(command, args->b, "B", "the second save file (leave out with --other-slot)");
    SlotOption(command, "--slot", args->slot,
               "the slot (" + SlotRange() + ") to compare; without it, every slot that holds a save");
    SlotOption(command, "--other-slot", args->otherSlot, "compare --slot of A with this slot of A");
    return [args](const Context& c) {
        return Diff(args->a, args->b, args->slot, args->otherSlot, c.files, c.io.out) ? kAnswerNo : kSuccess;
    };
}

Runner FieldsCommand(CLI::App& command)
{
    auto json = std::make_shared<bool>(false);
    command.add_flag("--json", *json, "write the same as JSON");
    return [json](const Context& c) {
        if (*json)
            c.io.out << FieldListing().dump(2) << '\n';
        else
            PrintFieldListing(FieldListing(), c.io.out);
        return kSuccess;
    };
}

Runner NamesCommand(CLI::App& command)
{
    struct Args {
        const NameKind* kind = nullptr;
        std::string character;
        bool json = false;
    };
    auto args = std::make_shared<Args>();
    command.require_subcommand(1);
    command.add_flag("--json", args->json, "write the same as JSON");
    for (const NameKind& kind : NameKinds())
        command.add_subcommand(kind.kind, kind.about)->fallthrough()->callback([args, &kind] { args->kind = &kind; });
    CLI::App* spells = command.add_subcommand("spells", "the spells of a character")->fallthrough();
    spells->add_option("CHARACTER", args->character, "the character's index or name (see: names characters)")
        ->required();
    return [args](const Context& c) {
        const NameKind kind = args->kind ? *args->kind : SpellKind(args->character);
        if (args->json)
            c.io.out << NameListing(kind).dump(2) << '\n';
        else
            PrintNameListing(kind, c.io.out);
        return kSuccess;
    };
}

// The commands, in the order the help lists them.
struct Command {
    const char* name;
    const char* about;
    Define define;
};
const Command kCommands[] = {
    {"info",
     "Show the file's size and, for each slot, whether it holds a save, whether its seal is right, and the "
     "lead's level, play time and money.",
     InfoCommand},
    {"check",
     "One line per file: every slot that holds a save is sealed right (slot index byte and checksum byte), or "
     "each bad slot with the found and expected bytes. Exit 0 when every file is sealed right, 1 when any is not.",
     CheckCommand},
    {"seal",
     "Recompute the slot index byte and checksum byte of every slot that holds a save (or of one slot) and "
     "write only the slots whose seal changes, as the window saves; print what changed.",
     SealCommand},
    {"dump",
     "Write the slot's values as JSON on stdout, as the window shows them (format: "
     "/usr/share/doc/solmerica-save/save-json.md).",
     DumpCommand},
    {"load",
     "Enter a JSON document (as dump writes it) into the slot as the window takes typed values, then seal the "
     "slot and write it as the window saves. Keys left out keep the slot's values; a value above its limit is "
     "brought down to it with a warning; anything else that is wrong is an error, and then nothing is written.",
     LoadCommand},
    {"diff",
     "List the values that differ between the same slot of two files, or between two slots of one file "
     "(--other-slot), by name, old -> new; exit 1 when they differ.",
     DiffCommand},
    {"fields",
     "List the save format as the load and store walks define it: name, offset, width, count and limit of "
     "every field.",
     FieldsCommand},
    {"names",
     "List a name table with the numbers a document gives its entries: items (codes 0..319), titles, "
     "characters, skills, spells CHARACTER, events, valuables.",
     NamesCommand},
};

}  // namespace

int Run(int argc, const char* const* argv, Streams io, savedata::FileServices& files)
{
    CLI::App app("Inspect, check, seal, dump, load and compare the save slots of Solmerica (.srm files).", kProgram);
    app.set_version_flag("--version", std::string(kProgram) + " " + SOLMERICA_VERSION);
    app.require_subcommand(1);
    app.footer("Exit status: 0 success, 1 the answer is no (a bad seal, a difference), 2 an error.");

    Runner chosen;
    for (const Command& command : kCommands) {
        CLI::App* sub = app.add_subcommand(command.name, command.about);
        Runner run = command.define(*sub);
        sub->callback([&chosen, run] { chosen = run; });
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e, io.out, io.err);
        return status == 0 ? kSuccess : kError;
    }
    try {
        return chosen({io, files});
    } catch (const CommandError& e) {
        io.err << kProgram << ": " << e.what() << '\n';
        return kError;
    }
}

}  // namespace savecli
