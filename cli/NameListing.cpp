/*
 * Lists the names that the save format gives to codes and indexes, as JSON or as numbered lines.
 * NameKinds offers the fixed tables, while SpellKind makes a kind for one character's spells on
 * request. NameListing and PrintNameListing take either and count up from its first number.
 */
#include "cli/NameListing.h"

#include "cli/SaveAccess.h"
#include "savedata/NameTables.h"

#include <charconv>
#include <iomanip>

namespace savecli {

namespace {

using savedata::CharacterNames;

const NameKind kKinds[] = {
    {"items", "item codes 0..319 and their names", "code", 0, savedata::ItemNames},
    {"titles", "the lead's titles", "index", 0, savedata::TitleNames},
    {"characters", "the characters of a companion position", "index", 0, CharacterNames},
    {"skills", "the lead's skills, by number", "number", 1, savedata::SkillNames},
    {"events", "the story and world flags", "index", 0, savedata::EventNames},
    {"valuables", "the valuables", "index", 0, savedata::ValuableNames},
};

}  // namespace

std::span<const NameKind> NameKinds() { return kKinds; }

NameKind SpellKind(const std::string& character)
{
    int index = -1;
    const char* end = character.data() + character.size();
    // Text such as "3x" is read only in part, so it is reset to -1 and looked up as a name below.
    if (const auto [at, ec] = std::from_chars(character.data(), end, index); ec != std::errc() || at != end)
        index = -1;
    for (std::size_t i = 0; i < CharacterNames.size() && index < 0; ++i)
        if (CharacterNames[i] == character)
            index = static_cast<int>(i);
    // A number past the end of the table is refused here too, as it skipped the search by name.
    if (index < 0 || static_cast<std::size_t>(index) >= CharacterNames.size())
        throw CommandError("\"" + character + "\" is not a character: give its index (0.." +
                           std::to_string(CharacterNames.size() - 1) +
                           ") or its name as `solmerica-save names characters` lists them");
    return {"spells", "the spells of a character", "index", 0, savedata::SpellList(index)};
}

nlohmann::ordered_json NameListing(const NameKind& kind)
{
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    int number = kind.first;
    for (const std::string_view name : kind.names)
        entries.push_back({{kind.key, number++}, {"name", name}});
    return entries;
}

void PrintNameListing(const NameKind& kind, std::ostream& out)
{
    // 320 items counted from 0 end at 319, so their numbers are padded to three places. An empty
    // list prints nothing.
    const int last = kind.first + static_cast<int>(kind.names.size()) - 1;
    const int width = static_cast<int>(std::to_string(last).size());
    int number = kind.first;
    for (const std::string_view name : kind.names)
        out << std::setw(width) << number++ << "  " << name << '\n';
}

}  // namespace savecli
