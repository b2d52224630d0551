#include "app/FormFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

namespace FormFont {

namespace {

// The first of `candidates` that is installed, or an empty string.
QString FirstInstalled(const QStringList& candidates)
{
    // families() lists what is installed without resolving aliases.
    const QStringList installed = QFontDatabase::families();
    for (const QString& candidate : candidates) {
        if (installed.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    }
    return QString();
}

}  // namespace

QString Family()
{
    // Proportional Gothic faces first, as the design's face is proportional.
    static const QStringList kCandidates = {
        QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
        QStringLiteral("IPAexGothic"),     QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic"),
        QStringLiteral("IPAGothic"),       QStringLiteral("Noto Sans CJK JP"),
    };
    static const QString chosen = FirstInstalled(kCandidates);
    return chosen;
}

QString GridFamily()
{
    static const QStringList kCandidates = {
        QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAGothic"),
        QStringLiteral("VL Gothic"),       QStringLiteral("TakaoGothic"),
    };
    static const QString chosen = [] {
        const QString family = FirstInstalled(kCandidates);
        return family.isEmpty() ? Family() : family;
    }();
    return chosen;
}

QFont Font()
{
    QFont font = QApplication::font();
    const QString family = Family();
    if (!family.isEmpty())
        font.setFamilies({family});
    font.setPixelSize(kPixelHeight);
    font.setStyle(QFont::StyleNormal);
    font.setWeight(QFont::Normal);
    return font;
}

}  // namespace FormFont
