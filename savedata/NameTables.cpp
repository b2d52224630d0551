#include "savedata/NameTables.h"

namespace savedata {

std::string_view ItemName(int code) {
    if (code < 0 || code >= static_cast<int>(ItemNames.size())) return ItemNames[0];
    return ItemNames[static_cast<std::size_t>(code)];
}

std::span<const std::string_view> SpellList(int charaIndex) {
    switch (charaIndex) {
        case 1: return SpellList1;
        case 2: return SpellList2;
        case 3: return SpellList3;
        default: return {};
    }
}

}  // namespace savedata
