#include "app/EmbeddedFaces.h"

#include <QFontDatabase>
#include <QString>

// Resources of a static library are registered by the code that uses them.
static void InitWindowsResources() { Q_INIT_RESOURCE(windows_resources); }

void RegisterEmbeddedFaces()
{
    InitWindowsResources();
    for (const char* face : {":/fonts/ipagp.ttf", ":/fonts/ipag.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(face));
}
