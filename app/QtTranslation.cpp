/*
 * Switches Qt's built-in texts to Japanese if their translation file loads.
 */
#include "app/QtTranslation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace QtTranslation {

void InstallJapanese(QTranslator& translator)
{
    // Qt stores just the pointer, so the translator must outlive its use.
    if (translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);
}

}  // namespace QtTranslation
