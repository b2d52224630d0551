// Draws the program's SVG icon at one size at build time: into a PNG for the hicolor theme, or, for
// an output named *.argb, into the premultiplied ARGB32 pixels as they lie in memory, which the
// window icon wraps without decoding anything. Both come from the one picture and never drift apart.
// With the size "ico" it writes a Windows icon file holding the picture at the sizes Windows shows a
// program's icon at, each as a PNG inside, as Windows Vista and later read them.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

QImage Draw(QSvgRenderer& renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image;
}

void Append16(QByteArray& out, int value)
{
    out.append(static_cast<char>(value & 0xff)).append(static_cast<char>((value >> 8) & 0xff));
}

void Append32(QByteArray& out, qint64 value)
{
    Append16(out, static_cast<int>(value & 0xffff));
    Append16(out, static_cast<int>((value >> 16) & 0xffff));
}

// The icon file: its header, one directory entry per picture, then the pictures.
int WriteIco(QSvgRenderer& renderer, const QString& out)
{
    const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 256};
    constexpr int kCount = sizeof sizes / sizeof sizes[0];
    QByteArray head;
    QByteArray pictures;
    Append16(head, 0);
    Append16(head, 1);  // an icon, not a cursor
    Append16(head, kCount);
    qint64 offset = 6 + 16 * kCount;
    for (const int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!Draw(renderer, size).save(&buffer, "PNG"))
            return 1;
        head.append(static_cast<char>(size % 256)).append(static_cast<char>(size % 256));  // 0 means 256
        head.append('\0').append('\0');                                                    // no palette
        Append16(head, 1);                                                                 // planes
        Append16(head, 32);                                                                // bits per pixel
        Append32(head, png.size());
        Append32(head, offset);
        offset += png.size();
        pictures.append(png);
    }
    QFile file(out);
    return file.open(QIODevice::WriteOnly) && file.write(head + pictures) == head.size() + pictures.size() ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: render-icon SVG SIZE|ico PNG|ARGB|ICO\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (QByteArray(argv[2]) == "ico")
        return renderer.isValid() ? WriteIco(renderer, QString::fromLocal8Bit(argv[3])) : 1;
    const int size = QByteArray(argv[2]).toInt();
    if (!renderer.isValid() || size <= 0) {
        std::fprintf(stderr, "render-icon: cannot draw %s at size %s\n", argv[1], argv[2]);
        return 1;
    }
    const QImage image = Draw(renderer, size);
    const QString out = QString::fromLocal8Bit(argv[3]);
    if (!out.endsWith(QLatin1String(".argb")))
        return image.save(out, "PNG") ? 0 : 1;
    QFile raw(out);
    const auto bytes = static_cast<qint64>(image.sizeInBytes());
    return raw.open(QIODevice::WriteOnly) && raw.write(reinterpret_cast<const char*>(image.constBits()), bytes) == bytes
               ? 0
               : 1;
}
