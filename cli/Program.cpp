#include "cli/Program.h"

#include "cli/FieldListing.h"
#include "cli/SaveAccess.h"
#include "cli/SaveDocument.h"
#include "cli/SlotDiff.h"
#include "cli/SlotReport.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace savecli {

namespace {

constexpr const char* kProgram = "solmerica-save";

// The option that names a slot, 1..3.
CLI::Option* SlotOption(CLI::App& command, std::optional<int>& slot, const std::string& help)
{
    return command.add_option("--slot", slot, help)->check(CLI::Range(1, 3))->option_text("N");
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

}  // namespace

int Run(int argc, const char* const* argv, Streams io, savedata::FileServices& files)
{
    CLI::App app("Inspect, check, seal, dump, load and compare the save slots of Solmerica (.srm files).", kProgram);
    app.set_version_flag("--version", std::string(kProgram) + " " + SOLMERICA_VERSION);
    app.require_subcommand(1);
    app.footer("Exit status: 0 success, 1 the answer is no (a bad seal, a difference), 2 an error.");

    std::filesystem::path file;
    std::optional<int> slot;
    bool json = false;
    std::function<int()> action;

    CLI::App* info =
        app.add_subcommand("info", "Show the file's size and, for each slot, whether it holds a save, "
                                   "whether its seal is right, and the lead's level, play time and money.");
    info->add_option("FILE", file, "the save file")->required();
    info->add_flag("--json", json, "write the same as JSON");
    info->callback([&] {
        action = [&] {
            const savedata::SaveFile save = ReadSave(file, Access::Inspect, files);
            const auto report = Info(save, files.RegularFileSize(file).value_or(0));
            if (json)
                io.out << report.dump(2) << '\n';
            else
                PrintInfo(report, io.out);
            return kSuccess;
        };
    });

    CLI::App* check = app.add_subcommand("check", "Exit 0 when every slot that holds a save is sealed right (slot "
                                                  "index byte and checksum byte); otherwise name each bad slot with "
                                                  "the found and expected bytes and exit 1.");
    check->add_option("FILE", file, "the save file")->required();
    check->callback(
        [&] { action = [&] { return Check(ReadSave(file, Access::Inspect, files), io.out) ? kSuccess : kAnswerNo; }; });

    CLI::App* seal = app.add_subcommand("seal", "Recompute the slot index byte and checksum byte of every slot that "
                                                "holds a save (or of one slot) and write only the slots whose seal "
                                                "changes, as the window saves; print what changed.");
    seal->add_option("FILE", file, "the save file")->required();
    SlotOption(*seal, slot, "seal only this slot (1..3), which must hold a save");
    seal->callback([&] {
        action = [&] {
            savedata::SaveFile save = ReadSave(file, Access::Write, files);
            SealSlots(save, slot, io.out);
            return kSuccess;
        };
    });

    CLI::App* dump = app.add_subcommand("dump", "Write the slot's values as JSON on stdout, as the window shows them "
                                                "(format: docs/save-json.md).");
    dump->add_option("FILE", file, "the save file")->required();
    SlotOption(*dump, slot, "the slot (1..3), which must hold a save")->required();
    dump->callback([&] {
        action = [&] {
            savedata::SaveFile save = ReadSave(file, Access::Inspect, files);
            SelectSlot(save, *slot);
            io.out << DumpSlot(save).dump(2) << '\n';
            return kSuccess;
        };
    });

    std::string documentPath = "-";
    CLI::App* load = app.add_subcommand("load", "Enter a JSON document (as dump writes it) into the slot as the window "
                                                "takes typed values, then seal the slot and write it as the window "
                                                "saves. Keys left out keep the slot's values; a value above its limit "
                                                "is brought down to it with a warning; anything else that is wrong is "
                                                "an error, and then nothing is written.");
    load->add_option("FILE", file, "the save file")->required();
    SlotOption(*load, slot, "the slot (1..3), which must hold a save")->required();
    load->add_option("JSON", documentPath, "the document, or - (the default) for standard input");
    load->callback([&] {
        action = [&] {
            savedata::SaveFile save = ReadSave(file, Access::Write, files);
            SelectSlot(save, *slot);
            const std::string source = documentPath == "-" ? "<stdin>" : documentPath;
            const nlohmann::json document = ParseDocument(documentPath, io.in);
            std::vector<std::string> warnings;
            try {
                warnings = ApplyDocument(save, document);
            } catch (const DocumentError& e) {
                throw CommandError(AboutFile(source, e.what()) + "; nothing was written");
            }
            save.SealSlot();
            try {
                save.WriteCurrentSlot();
            } catch (const savedata::FileError& e) {
                throw CommandError(AboutFile(file, std::string("slot not written: ") + e.what()));
            }
            for (const std::string& w : warnings)
                io.err << kProgram << ": warning: " << AboutFile(source, w) << '\n';
            io.out << AboutFile(file, "slot " + std::to_string(*slot) + " written") << '\n';
            return kSuccess;
        };
    });

    std::filesystem::path other;
    std::optional<int> otherSlot;
    CLI::App* diff = app.add_subcommand("diff", "List the values that differ between the same slot of two files, or "
                                                "between two slots of one file (--other-slot), by name, old -> new; "
                                                "exit 1 when they differ.");
    diff->add_option("A", file, "the first save file")->required();
    diff->add_option("B", other, "the second save file (leave out with --other-slot)");
    SlotOption(*diff, slot, "the slot (1..3) to compare; without it, every slot that holds a save");
    diff->add_option("--other-slot", otherSlot, "compare --slot of A with this slot of A")
        ->check(CLI::Range(1, 3))
        ->option_text("N");
    diff->callback(
        [&] { action = [&] { return Diff(file, other, slot, otherSlot, files, io.out) ? kAnswerNo : kSuccess; }; });

    CLI::App* fields = app.add_subcommand("fields", "List the save format as the load and store walks define it: name, "
                                                    "offset, width, count and limit of every field.");
    fields->add_flag("--json", json, "write the same as JSON");
    fields->callback([&] {
        action = [&] {
            if (json)
                io.out << FieldListing().dump(2) << '\n';
            else
                PrintFieldListing(FieldListing(), io.out);
            return kSuccess;
        };
    });

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e, io.out, io.err);
        return status == 0 ? kSuccess : kError;
    }
    try {
        return action();
    } catch (const CommandError& e) {
        io.err << kProgram << ": " << e.what() << '\n';
        return kError;
    }
}

}  // namespace savecli
