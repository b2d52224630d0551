#pragma once

#include "savedata/FieldView.h"

#include <compare>
#include <cstdint>
#include <vector>

namespace savecli {

// A control of the window that a field's Load shows a value in. `number` is the grid, box, label,
// check list or combo box; a cell has a column and a row, a list item its item in `row`.
struct Control {
    enum class Kind : std::uint8_t { Cell, Box, Item, Combo, Npc, Label };
    Kind kind;
    int number = 0;
    int column = 0;
    int row = 0;
    auto operator<=>(const Control&) const = default;
};

// The controls the field at `offset` (in the slot) shows, in the order its Load first sets them:
// found by running the Load on a window that notes them, so that they are what the rules do. A
// companion's spell list is that of cmbChara index `character`.
std::vector<Control> ControlsOf(int offset, int width, int character = 3);

// Where a control comes in the order in which the load sequence shows the slot: the first
// selection's controls (the common walk, then the mastery box) in the order of the walk, then the
// companion walk and spell list of each position 2..5 in turn. `position` is 0 for the first
// selection's controls; unknown controls come last.
long WalkOrder(const Control& control, int position = 0);

}  // namespace savecli
