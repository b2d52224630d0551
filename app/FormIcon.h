#pragma once

#include <QIcon>

// The form's icon, drawn from its SVG at the size the window system asks for, when it asks.
QIcon FormIcon();
