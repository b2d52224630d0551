#pragma once

#include <QString>

class QWidget;

// Windows' own open dialog, owned by `parent`'s window, showing the one filter
// "name(patterns)"; the chosen file's path, or an empty string when cancelled. Called directly
// rather than through QFileDialog, which keeps its last folder and view in the registry
// (HKEY_CURRENT_USER\Software\QtProject) each time it closes, whatever settings path is set.
QString ChooseWithWindowsOpenDialog(QWidget* parent, const QString& filter);
