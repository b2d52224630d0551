#pragma once

class QComboBox;

// A drop-down list of the form as a screen reader hears it. Qt 6.4's combo box gives assistive
// technology neither its chosen entry as text nor any announcement that a screen reader speaks
// when the choice changes: Orca reads its label and role, never its value. This one reads as a
// combo box named by its caption whose text is the chosen entry and whose children are its
// entries; while it holds the focus, every change of the choice (keys, wheel, a load) moves the
// screen reader's focus to the newly chosen entry, which it then reads.
namespace ComboAccessible {

// Makes `combo` read so; once, right after the combo box is made.
void Install(QComboBox* combo);

}  // namespace ComboAccessible
