#pragma once
// Switching a widget's input method by the form library's input modes.

#include "platform/Types.h"

#include <Qt>

class QWidget;

// imDisable turns the input method off for the widget, imDontCare leaves it as it is, every
// other mode turns it on with the nearest input-method hints. Safe on a null widget.
void ApplyImeMode(QWidget* widget, TImeMode mode);

// The hints that ApplyImeMode gives for a mode that turns the input method on.
Qt::InputMethodHints ImeModeHints(TImeMode mode);
