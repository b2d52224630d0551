#include "cli/Program.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <functional>
#include <optional>

#include "cli/SaveAccess.h"
#include "cli/SlotReport.h"

namespace savecli {

namespace {

constexpr const char* kProgram = "solmerica-save";

// The option that names a slot, 1..3.
CLI::Option* SlotOption(CLI::App& command, std::optional<int>& slot, const std::string& help) {
    return command.add_option("--slot", slot, help)->check(CLI::Range(1, 3))->option_text("N");
}

}  // namespace

int Run(int argc, const char* const* argv, Streams io, savedata::FileServices& files) {
    CLI::App app("Inspect, check, seal, dump, load and compare the save slots of Solmerica (.srm files).", kProgram);
    app.set_version_flag("--version", std::string(kProgram) + " " + SOLMERICA_VERSION);
    app.require_subcommand(1);
    app.footer("Exit status: 0 success, 1 the answer is no (a bad seal, a difference), 2 an error.");

    std::filesystem::path file;
    std::optional<int> slot;
    bool json = false;
    std::function<int()> action;

    CLI::App* info = app.add_subcommand("info", "Show the file's size and, for each slot, whether it holds a save, "
                                                "whether its seal is right, and the lead's level, play time and money.");
    info->add_option("FILE", file, "the save file")->required();
    info->add_flag("--json", json, "write the same as JSON");
    info->callback([&] {
        action = [&] {
            const savedata::SaveFile save = ReadSave(file, Access::Inspect, files);
            const auto report = Info(save, files.RegularFileSize(file).value_or(0));
            if (json) io.out << report.dump(2) << '\n';
            else PrintInfo(report, io.out);
            return kSuccess;
        };
    });

    CLI::App* check = app.add_subcommand("check", "Exit 0 when every slot that holds a save is sealed right (slot "
                                                  "index byte and checksum byte); otherwise name each bad slot with "
                                                  "the found and expected bytes and exit 1.");
    check->add_option("FILE", file, "the save file")->required();
    check->callback([&] {
        action = [&] { return Check(ReadSave(file, Access::Inspect, files), io.out) ? kSuccess : kAnswerNo; };
    });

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
