#include "cli/Program.h"

#include "cli/DocumentFormat.h"
#include "cli/FieldListing.h"
#include "cli/NameListing.h"
#include "cli/SaveAccess.h"
#include "cli/SaveDocument.h"
#include "cli/SlotDiff.h"
#include "cli/SlotReport.h"
#include "savedata/PathText.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

namespace savecli {

namespace {

// Starts the error and warning lines and names the program in the usage and version texts.
constexpr const char* kProgram = "solmerica-save";

// A path as typed. The command line's text is UTF-8 (on Windows made so from the wide command line),
// and a path must not be made from it as a narrow string, which Windows takes in its local code page.
struct TypedPath : std::filesystem::path {
    TypedPath& operator=(const std::string& text)
    {
        std::filesystem::path::operator=(savedata::PathFromUtf8(text));
        return *this;
    }
};
using TypedPaths = std::vector<TypedPath>;

// What a command works with once its arguments are parsed.
struct Context {
    // References only, so a Context copies cheaply but must not outlive the streams and file
    // services handed to Run.
    Streams io;
    savedata::FileServices& files;
};

// A command declares its arguments on its own sub-application and returns what runs once they are
// parsed; the arguments live in a state of the command's own, shared by the two.
using Runner = std::function<int(const Context&)>;
using Define = Runner (*)(CLI::App& command);

// "1..3", for the help of every option that names a slot.
std::string SlotRange() { return "1.." + std::to_string(savedata::kSlotCount); }

// CLI11 keeps a reference to `slot` and writes it during the parse, so it must live in the
// command's shared state. It stays empty when the option is not given, which is how a command
// tells "no slot named" from a number.
CLI::Option* SlotOption(CLI::App& command, const std::string& name, std::optional<int>& slot, const std::string& help)
{
    // The range is checked while parsing: with three slots, 0 or 4 ends as a usage error before a
    // file is opened. The option is returned so that a caller can chain required().
    return command.add_option(name, slot, help)
        ->check(CLI::Range(1, static_cast<int>(savedata::kSlotCount)))
        ->option_text("N");
}

CLI::Option* FileArgument(CLI::App& command, TypedPath& file, const char* name = "FILE",
                          const char* help = "the save file")
{
    return command.add_option(name, file, help);
}

// The most a document of `load` may hold. A dump is some 30 KB; anything this long is no document,
// and reading it whole (a device that never ends, a file of gigabytes) would take all memory first.
constexpr std::size_t kMaxDocument = std::size_t{1} << 20;

// At most kMaxDocument bytes, and one more to tell a longer stream: nothing beyond it is read.
std::string ReadAtMost(std::istream& in)
{
    std::string text(kMaxDocument + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// The text of `load`'s document, from a file or (for "-") from standard input.
std::string DocumentText(const std::string& path, std::istream& in)
{
    const bool fromInput = path == "-";
    const std::filesystem::path documentPath = fromInput ? std::filesystem::path() : savedata::PathFromUtf8(path);
    std::string text;
    if (fromInput) {
        text = ReadAtMost(in);
    } else {
        std::error_code error;
        if (std::filesystem::is_directory(documentPath, error))
            throw CommandError(AboutFile(documentPath, "is a directory, not a document"));
        std::ifstream file(documentPath, std::ios::binary);
        if (!file)
            throw CommandError(
                AboutFile(documentPath, std::string("cannot be opened for reading: ") + std::strerror(errno)));
        text = ReadAtMost(file);
        if (file.bad())
            throw CommandError(AboutFile(documentPath, std::string("cannot be read: ") + std::strerror(errno)));
    }
    if (text.size() > kMaxDocument) {
        const std::string tooLong = "is longer than " + std::to_string(kMaxDocument) + " bytes (" +
                                    std::to_string(kMaxDocument >> 20) +
                                    " MiB), the most a document may hold; nothing was written";
        throw CommandError(fromInput ? AboutFile(std::string("<stdin>"), tooLong) : AboutFile(documentPath, tooLong));
    }
    return text;
}

// The parser's message, without its own prefix ("[json.exception.parse_error.101] ") and with the
// text it last read (a key or a string of any length) cut short and its control characters shown.
std::string ParseMessage(const nlohmann::json::parse_error& e)
{
    std::string what = e.what();
    if (const auto at = what.find("] "); at != std::string::npos)
        what.erase(0, at + 2);
    constexpr std::string_view kLastRead = "; last read: '";
    const auto start = what.find(kLastRead);
    if (start == std::string::npos)
        return Shown(what, std::string::npos);
    const auto from = start + kLastRead.size();
    const auto end = what.rfind('\'');
    if (end == std::string::npos || end < from)
        return Shown(what, std::string::npos);
    return what.substr(0, from) + Shown(std::string_view(what).substr(from, end - from)) + what.substr(end);
}

// The document of `load`; a fault in it names the source and ends the command before anything is written.
nlohmann::json ReadDocument(const std::string& path, std::istream& in)
{
    const std::string source = path == "-" ? "<stdin>" : path;
    try {
        return ParseDocument(DocumentText(path, in));
    } catch (const nlohmann::json::parse_error& e) {
        throw CommandError(AboutFile(source, "does not parse as JSON: " + ParseMessage(e) + "; nothing was written"));
    } catch (const DocumentError& e) {
        throw CommandError(AboutFile(source, e.what()) + "; nothing was written");
    }
}

// A message as one line, whatever outside text reached it unshown: the paths in it are already
// quoted, the keys and strings shown and cut.
std::string OneLine(std::string_view message) { return Shown(message, std::string::npos); }

// Runs `each` on every file in turn. An error is reported and the next file is taken, so a script
// that checks a folder hears of every file; the status is the worst: an error over a no over a yes.
int ForEachFile(const TypedPaths& files, const Context& c, const std::function<int(const std::filesystem::path&)>& each)
{
    int status = kSuccess;
    for (const std::filesystem::path& file : files) {
        try {
            status = std::max(status, each(file));
        } catch (const CommandError& e) {
            c.io.err << kProgram << ": " << OneLine(e.what()) << '\n';
            status = kError;
        }
    }
    return status;
}

Runner InfoCommand(CLI::App& command)
{
    struct Args {
        TypedPaths files;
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
        TypedPaths files;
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
        TypedPath file;
        std::optional<int> slot;
    };
    auto args = std::make_shared<Args>();
    FileArgument(command, args->file)->required();
    SlotOption(command, "--slot", args->slot, "seal only this slot (" + SlotRange() + "), which must hold a save");
    return [args](const Context& c) {
        // A file whose seals are right is only looked at, so sealing a save that may not be written
        // is no failure when there is nothing to write.
        savedata::SaveFile looked = ReadSave(args->file, Access::Inspect, c.files);
        if (!NeedsSeal(looked, args->slot)) {
            SealSlots(looked, args->slot, c.io.out);
            return kSuccess;
        }
        savedata::SaveFile save = ReadSave(args->file, Access::Write, c.files);
        SealSlots(save, args->slot, c.io.out);
        return kSuccess;
    };
}

Runner DumpCommand(CLI::App& command)
{
    struct Args {
        TypedPath file;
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
        TypedPath file;
        std::optional<int> slot;
        std::string document = "-";
        bool dryRun = false;
    };
    auto args = std::make_shared<Args>();
    FileArgument(command, args->file)->required();
    SlotOption(command, "--slot", args->slot, "the slot (" + SlotRange() + "), which must hold a save")->required();
    command.add_option("JSON", args->document, "the document, or - (the default) for standard input");
    command.add_flag("--dry-run,-n", args->dryRun, "write nothing; print what the load would change, as diff does");
    return [args](const Context& c) {
        savedata::SaveFile save = ReadSave(args->file, args->dryRun ? Access::Inspect : Access::Write, c.files);
        SelectSlot(save, *args->slot);
        const std::string source = args->document == "-" ? "<stdin>" : args->document;
        const nlohmann::json document = ReadDocument(args->document, c.io.in);
        const savedata::SaveFile before = save;
        std::vector<std::string> warnings;
        try {
            warnings = ApplyDocument(save, document);
        } catch (const DocumentError& e) {
            throw CommandError(AboutFile(source, e.what()) + "; nothing was written");
        }
        save.SealSlot();
        for (const std::string& w : warnings)
            c.io.err << kProgram << ": warning: " << AboutFile(source, w) << '\n';
        const std::string slot = "slot " + std::to_string(*args->slot);
        if (args->dryRun) {
            savedata::SaveFile shown = before;
            for (const std::string& line : Differences(DumpSlot(shown), DumpSlot(save)))
                c.io.out << slot << ": " << line << '\n';
            return kSuccess;
        }
        const auto bytes = save.CurrentSlot();
        if (std::equal(bytes.begin(), bytes.end(), before.CurrentSlot().begin())) {
            c.io.out << AboutFile(args->file, slot + " unchanged; nothing written") << '\n';
            return kSuccess;
        }
        try {
            WriteSlot(save, *args->slot, [&] { warnings = ApplyDocument(save, document); });
        } catch (const savedata::FileError& e) {
            throw CommandError(AboutFile(args->file, std::string("slot not written: ") + e.what()));
        }
        c.io.out << AboutFile(args->file, slot + " written") << '\n';
        return kSuccess;
    };
}

Runner DiffCommand(CLI::App& command)
{
    struct Args {
        TypedPath a, b;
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
    // A single flag needs no struct, but it lives on the heap for the same reason as the other
    // commands' arguments.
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
        // Stays null when `spells` was chosen, because that table depends on the character and is
        // not among NameKinds().
        const NameKind* kind = nullptr;
        std::string character;
        bool json = false;
    };
    auto args = std::make_shared<Args>();
    // Exactly one table must be named; the closure below relies on it when it takes a null kind to
    // mean `spells`.
    command.require_subcommand(1);
    command.add_flag("--json", args->json, "write the same as JSON");
    // The callback keeps the address of the table's own entry, so the storage behind NameKinds()
    // must last past the parse. fallthrough() passes options the table does not know up to
    // `names`, which is how --json may follow the table, as in "names spells 3 --json".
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

// Takes no arguments, so nothing is declared and the closure has no state to share.
Runner SchemaCommand(CLI::App&)
{
    return [](const Context& c) {
        c.io.out << DocumentSchema().dump(2) << '\n';
        return kSuccess;
    };
}

// The commands, in the order the help lists them: a line for the list of commands, the command's
// own description and its examples.
struct Command {
    // The word the user types: registered with CLI11 and compared exactly by Find.
    const char* name;
    const char* summary;
    // Wrapped when the help is built, so it is written without line breaks.
    const char* about;
    // Indented but never wrapped, so that each line can be copied to a shell; the lines are
    // separated by \n.
    const char* examples;
    Define define;
};
// The one list of commands. Registration, the suggestion for a mistyped command and the list shown
// when none is given all read it, so a new command needs an entry here and its define function.
const Command kCommands[] = {
    {"info", "each slot: its save, seal, level, play time, money",
     "Show the file's size and, for each slot, whether it holds a save, whether its seal is right, and the "
     "lead's level, play time and money.",
     "solmerica-save info game.srm\nsolmerica-save info --json game.srm | jq '.slots[0]'", InfoCommand},
    {"check", "exit 0 when every save is sealed right, 1 when not",
     "One line per file: every slot that holds a save is sealed right (slot index byte and checksum byte), or "
     "each bad slot with the found and expected bytes. Exit 0 when every file is sealed right, 1 when any is not.",
     "solmerica-save check game.srm && echo sealed\nsolmerica-save check --quiet *.srm || echo 'a save needs: seal'",
     CheckCommand},
    {"seal", "seal the saves anew after an edit in a hex editor",
     "Recompute the slot index byte and checksum byte of every slot that holds a save (or of one slot) and "
     "write only the slots whose seal changes, as the window saves; print what changed.",
     "solmerica-save seal game.srm\nsolmerica-save seal game.srm --slot 2", SealCommand},
    {"dump", "write a slot's values as JSON",
     "Write the slot's values as JSON on stdout, as the window shows them (format: "
     "/usr/share/doc/solmerica-save/save-json.md; "
     "solmerica-save schema prints its JSON Schema).",
     "solmerica-save dump game.srm --slot 1 > slot1.json", DumpCommand},
    {"load", "enter a JSON document into a slot, as typed values",
     "Enter a JSON document (as dump writes it) into the slot as the window takes typed values, then seal the "
     "slot and write it as the window saves. Keys left out keep the slot's values; a value above its limit is "
     "brought down to it with a warning; anything else that is wrong is an error, and then nothing is written. "
     "A load that changes no byte writes nothing.",
     "solmerica-save dump game.srm --slot 1 | jq '.world.money = 50000' > edit.json\n"
     "solmerica-save load game.srm --slot 1 edit.json --dry-run\n"
     "solmerica-save load game.srm --slot 1 edit.json",
     LoadCommand},
    {"diff", "list the values that differ between two slots",
     "List the values that differ between the same slot of two files, or between two slots of one file "
     "(--other-slot), by name, old -> new; exit 1 when they differ.",
     "solmerica-save diff before.srm after.srm --slot 1\nsolmerica-save diff game.srm --slot 1 --other-slot 2",
     DiffCommand},
    {"fields", "list the save format: every field of the walks",
     "List the save format as the load and store walks define it: name, offset, width, count, the controls "
     "and JSON paths that show it, and the limit of every field.",
     "solmerica-save fields\nsolmerica-save fields --json | jq '.common[] | select(.name == \"Money\")'",
     FieldsCommand},
    {"names", "list one of the game's name tables, items among them",
     "List a name table with the numbers a document gives its entries: items (codes 0..319), titles, "
     "characters, skills, spells CHARACTER, events, valuables.",
     "solmerica-save names items | grep グミ\nsolmerica-save names spells 3 --json", NamesCommand},
    {"schema", "print the JSON Schema of dump's and load's documents",
     "Print the JSON Schema (draft 2020-12) of the document that dump writes and load takes.",
     "solmerica-save schema > solmerica-save.schema.json", SchemaCommand},
};

// Text laid out in lines of at most `width` characters, broken between words.
std::string Wrapped(std::string_view text, std::size_t width = 80)
{
    std::string out, line;
    std::istringstream words{std::string(text)};
    for (std::string word; words >> word;) {
        // The extra 1 is the space before the word. At width 80, a line of 75 takes a word of 4
        // (exactly 80), while a word of 5 starts a new line. A word longer than the width gets a
        // line of its own, because an empty line is never broken.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + '\n';
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line;
}

// Two spaces go before the first line and after every line break: "a\nb" becomes "  a\n  b".
std::string Indented(std::string_view lines)
{
    std::string out = "  ";
    for (const char c : lines)
        out += c == '\n' ? std::string("\n  ") : std::string(1, c);
    return out;
}

// The edits that turn one word into another, for suggesting the command meant.
std::size_t Distance(std::string_view a, std::string_view b)
{
    // One row of the edit distance table is kept: after round i, row[j] is the distance from the
    // first i letters of `a` to the first j of `b`. The first row is 0, 1, 2, ..., the letters to
    // add to an empty word.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // The cheapest of dropping a letter of `a`, adding one of `b`, or replacing one, which
            // is free when they match. `diagonal` holds the previous row's value one column back,
            // already overwritten in `row`. Swapped letters cost two edits: "laod" to "load" gives
            // 2.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// A usage error: what was typed, and where to read how the command is used.
class UsageError : public std::runtime_error {
public:
    UsageError(const std::string& what, const std::string& command)
        : std::runtime_error(Shown(what, std::string::npos) + "\nsee '" + std::string(kProgram) +
                             (command.empty() ? "" : " " + command) + " --help'")
    {}
};

// Whether nothing was taken at the program's own level yet: neither its options nor anything it
// could not place, such as "--" or an unknown option.
bool NothingBefore(const CLI::App& app) { return app.parse_order().empty() && app.remaining().empty(); }

// A word that comes first on the command line and names no command: the closest command (at most
// two edits away) is suggested. CLI11 offers every such word to the program's positionals, so a
// hidden one, which never takes a word, hears of it before CLI11 sets it aside; later on, or after
// an option, the word is left to CLI11 as any other extra argument. A word that starts with "-" was
// meant as an option (or standard input), not as a command.
void RefuseUnknownCommand(CLI::App& app)
{
    CLI::App* hidden = app.add_option_group("");
    hidden->set_help_flag();
    hidden->validate_positionals();
    const auto unknownCommand = [&app, hidden](std::string& typed) {
        if (!app.get_subcommands().empty() || !NothingBefore(app) || (!typed.empty() && typed.front() == '-')) {
            // Nothing later is typed first, so the group has no more to hear; and CLI11 would take an
            // empty word for the name of this nameless group and hand it the rest of the command line.
            hidden->disabled();
            return std::string("not a command typed first");
        }
        std::string message = "'" + typed + "' is not a subcommand";
        const Command* closest = nullptr;
        std::size_t best = 3;  // at most two edits away
        for (const Command& c : kCommands) {
            if (const std::size_t d = Distance(typed, c.name); d < best)
                best = d, closest = &c;
        }
        if (closest != nullptr)
            message += "; did you mean '" + std::string(closest->name) + "'?";
        throw UsageError(message, {});
    };
    hidden->add_option("COMMAND")->check(CLI::Validator(unknownCommand, ""));
}

// Whether a text reads as an option: a "-" and more ("-" alone is standard input).
bool LooksLikeOption(std::string_view text) { return text.size() >= 2 && text.front() == '-'; }

// The option an argument names, as the user reads it: a long one up to its "=".
std::string OptionNamed(std::string_view argument) { return std::string(argument.substr(0, argument.find('='))); }

// Whether the command has the option: a long one by its name, a short one by its first letter (the
// letters after it are more flags, or its value).
bool HasOption(const CLI::App& command, const std::string& name)
{
    return command.get_option_no_throw(name.starts_with("--") ? name : name.substr(0, 2)) != nullptr;
}

// CLI11 keeps what it took from the command line, not how it was typed: "-qx" leaves "-x" over as
// "-q -x" does, "--slot=-z" gives --slot the value "-z" as "--slot -z" does, and nothing tells which
// of two came first. Only an argument typed as it stands, after the command (the first argument) and
// before "--", names an option, so that is where the option a text CLI11 holds names is looked for;
// nothing else of the arguments is read.
std::optional<int> TypedAt(int argc, const char* const* argv, const std::string& name)
{
    for (int i = 2; i < argc && std::string_view(argv[i]) != "--"; ++i) {
        if (LooksLikeOption(argv[i]) && OptionNamed(argv[i]) == name)
            return i;
    }
    return std::nullopt;
}

// The first option the command does not have among what CLI11 took after it: what it could not place
// (in the command, in one of the command's own commands, or back at the program's level after "++"),
// the program's own options it took there, and every value it gave an option or a positional
// ("--slot -z" is an unknown option, not a slot). An unknown option is named before anything else
// CLI11 found: it is what the user has to mend first.
void RefuseUnknownOption(const CLI::App& app, const CLI::App& command, int argc, const char* const* argv)
{
    std::vector<std::string> held = app.remaining(true);
    for (const CLI::Option* option : app.parse_order())
        held.push_back(option->get_name());
    for (const CLI::App* parsed = &command; parsed != nullptr;
         parsed = parsed->get_subcommands().empty() ? nullptr : parsed->get_subcommands().front()) {
        for (const CLI::Option* option : parsed->get_options()) {
            const auto& results = option->results();
            held.insert(held.end(), results.begin(), results.end());
        }
    }
    std::optional<int> first;
    for (const std::string& text : held) {
        const std::string name = OptionNamed(text);
        if (!LooksLikeOption(text) || HasOption(command, name))
            continue;
        if (const auto at = TypedAt(argc, argv, name); at && (!first || *at < *first))
            first = at;
    }
    if (first)
        throw UsageError("unknown option '" + OptionNamed(argv[*first]) + "' for " + command.get_name(),
                         command.get_name());
}

// Whether the command line stopped where a command was still to be named: after the program's name,
// or after a command such as `names` that has commands of its own.
bool LacksSubcommand(const CLI::App& app)
{
    const CLI::App* deepest = &app;
    while (!deepest->get_subcommands().empty())
        deepest = deepest->get_subcommands().front();
    return deepest->get_require_subcommand_min() > 0 && deepest->get_subcommands().empty();
}

std::string CommandNames()
{
    std::string names;
    for (const Command& c : kCommands)
        names += (names.empty() ? "" : ", ") + std::string(c.name);
    return names;
}

}  // namespace

int Run(int argc, const char* const* argv, Streams io, savedata::FileServices& files)
{
    CLI::App app(Wrapped("Inspect, check, seal, dump, load and compare the save slots of Solmerica (.srm files). "
                         "Exit status: 0 success, 1 the answer is no (a bad seal, a difference), 2 an error."),
                 kProgram);
    // A save named /… (a path on Linux, or one typed in a Windows console) is a file, not an option.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", std::string(kProgram) + " " + SOLMERICA_VERSION);
    app.require_subcommand(1);
    app.get_formatter()->column_width(22);  // shared by the commands' help
    app.footer(Wrapped("Each command's --help describes it, with examples. The format of dump and load: "
                       "docs/save-json.md."));

    Runner chosen;
    const CLI::App* typedFirst = nullptr;  // the command, when it is the first argument
    for (const Command& command : kCommands) {
        CLI::App* sub = app.add_subcommand(command.name, command.summary);
        sub->footer(Wrapped(command.about) + "\n\nExamples:\n" + Indented(command.examples));
        Runner run = command.define(*sub);
        sub->callback([&chosen, run] { chosen = run; });
        sub->preparse_callback([&app, &typedFirst, sub](std::size_t) {
            if (NothingBefore(app))
                typedFirst = sub;
        });
    }
    RefuseUnknownCommand(app);
    const auto refuseUnknownOption = [&] {
        if (typedFirst != nullptr)
            RefuseUnknownOption(app, *typedFirst, argc, argv);
    };

    int status = kError;
    try {
        try {
            app.parse(argc, argv);
        } catch (const CLI::ParseError& e) {
            refuseUnknownOption();
            const bool asked = dynamic_cast<const CLI::CallForHelp*>(&e) != nullptr ||
                               dynamic_cast<const CLI::CallForVersion*>(&e) != nullptr;
            if (!asked) {
                const bool lacksCommand =
                    dynamic_cast<const CLI::RequiredError*>(&e) != nullptr && LacksSubcommand(app);
                throw UsageError(lacksCommand ? "a subcommand is required: " + CommandNames() : std::string(e.what()),
                                 typedFirst != nullptr ? typedFirst->get_name() : "");
            }
            status = app.exit(e, io.out, io.err);
        }
        // A command is chosen only once the whole command line parsed.
        if (chosen) {
            refuseUnknownOption();
            status = chosen({io, files});
        }
    } catch (const UsageError& e) {
        // Its own lines: what was typed, then where to read how the command is used.
        io.err << kProgram << ": " << e.what() << '\n';
        status = kError;
    } catch (const std::bad_alloc&) {
        io.err << kProgram << ": out of memory\n";
        status = kError;
    } catch (const std::exception& e) {
        // A command's error and whatever else stops a command alike: one line, an error, never an abort.
        io.err << kProgram << ": " << OneLine(e.what()) << '\n';
        status = kError;
    }
    // Output that cannot be written is an error, as it is for cat and git: nothing may pass for printed.
    io.out.flush();
    if (!io.out) {
        const int error = errno;
        io.err << kProgram << ": write error: " << (error != 0 ? std::strerror(error) : "output failed") << '\n';
        return kError;
    }
    return status;
}

}  // namespace savecli
