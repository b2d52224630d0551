#pragma once

#include <QIcon>

// The form's icon: the bitmaps drawn from its SVG when the program was built, at the sizes the
// window system is given.
QIcon FormIcon();
