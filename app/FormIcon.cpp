#include "app/FormIcon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>

// Resources of a static library are registered by the code that uses them.
static void InitIconResources() { Q_INIT_RESOURCE(form_icon); }

QIcon FormIcon()
{
    InitIconResources();
    QIcon icon;
    for (const int size : {16, 32, 64, 128}) {
        // Premultiplied ARGB32 pixels drawn from the SVG by the build, as they lie in memory.
        const QResource pixels(QStringLiteral(":/app/icon/%1.argb").arg(size));
        if (pixels.size() != qint64{size} * size * 4)
            continue;
        const QImage image(pixels.data(), size, size, size * 4, QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
