#include "app/QtTranslation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#ifdef _WIN32
// A static Qt has no folder of translations beside it: the program carries Qt's Japanese texts.
static void InitWindowsResources() { Q_INIT_RESOURCE(windows_resources); }
static QString TranslationsFolder()
{
    InitWindowsResources();
    return QStringLiteral(":/qt/translations");
}
#else
static QString TranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }
#endif

namespace QtTranslation {

void InstallJapanese(QTranslator& translator)
{
    if (translator.load(QStringLiteral("qtbase_ja"), TranslationsFolder()))
        QApplication::installTranslator(&translator);
}

}  // namespace QtTranslation
