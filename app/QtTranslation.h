#pragma once

class QTranslator;

namespace QtTranslation {

// Loads Qt's own Japanese texts into `translator` and installs it, so that standard buttons and the
// file dialog speak Japanese like the rest of the window. Without the translation installed, Qt's
// English texts stay. `translator` must outlive the application's use of it.
void InstallJapanese(QTranslator& translator);

}  // namespace QtTranslation
