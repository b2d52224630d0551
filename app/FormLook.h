#pragma once

#include <QPalette>

// The look of a Windows form: its controls keep the classic light look and their frames whatever
// theme the desktop has, and the form's layout is fixed to the pixel. The desktop's style
// (QT_STYLE_OVERRIDE) or platform theme (a dark GTK theme) would widen frames, cut digits and paint
// captions light on the form's fixed greys, so the form brings its own style and palette.
namespace FormLook {

// The form's light palette; the system colours (clBtnFace, clWindow, ...) resolve through it.
QPalette Palette();

// Makes the form's style, palette and font the application's, dialogs included. Called once the
// application object exists and before any window is made.
void UseForApplication();

}  // namespace FormLook
