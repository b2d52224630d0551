#include "savedata/NameTables.h"

namespace savedata {

namespace {

// Spell list by cmbChara index; the characters after "アーチェ" have none.
constexpr std::array<std::span<const std::string_view>, 4> kSpellLists{{{}, SpellList1, SpellList2, SpellList3}};

}  // namespace

std::size_t ItemNameIndex(int code)
{
    if (code < 0 || code >= static_cast<int>(ItemNames.size()))
        return 0;
    return static_cast<std::size_t>(code);
}

std::string_view ItemName(int code) { return ItemNames[ItemNameIndex(code)]; }

std::span<const std::string_view> SpellList(int charaIndex)
{
    if (charaIndex < 0 || charaIndex >= static_cast<int>(kSpellLists.size()))
        return {};
    return kSpellLists[static_cast<std::size_t>(charaIndex)];
}

}  // namespace savedata
