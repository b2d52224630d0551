#include "app/FormFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>

namespace FormFont {

namespace {

// The first of `candidates` that is installed, or an empty string.
QString FirstInstalled(const QStringList& candidates)
{
    // A face is listed under one of its names only, the one of the user's language: under a Japanese
    // locale fontconfig lists IPAPGothic as "IPA Pゴシック". hasFamily() knows every name of an
    // installed face, and, unlike matching a font, asks fontconfig nothing for a face that is not.
    for (const QString& candidate : candidates) {
        if (QFontDatabase::hasFamily(candidate))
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

void UseForApplication()
{
    const QString family = Family();
    if (family.isEmpty())
        return;
    QFont font = QApplication::font();
    font.setFamilies({family});
    QApplication::setFont(font);
}

QFont FittedTo(const QFont& font, const QString& caption, int room)
{
    // Below this the glyphs turn hard to read; a caption that still does not fit keeps it.
    constexpr int kNarrowestStretch = 70;
    constexpr int kWidestNarrowing = QFont::Unstretched - 1;
    // The ink, not the advance: the last glyph's side bearing may end outside the control.
    auto inkRight = [&](const QFont& candidate) {
        return QFontMetricsF(candidate).tightBoundingRect(caption).right();
    };
    const qreal right = inkRight(font);
    if (right <= room - 1)
        return font;
    // The widest stretch at which the caption fits. Most captions that run over do so by a pixel,
    // and the first step fits them. Beyond that the ink narrows with the stretch, give or take a
    // pixel of rounding, so the search goes on where the proportion puts it and steps from there:
    // a few stretches tried instead of every one down from the top, each a font of its own to load.
    QFont narrower = font;
    auto fitsAt = [&](int stretch) {
        narrower.setStretch(stretch);
        return inkRight(narrower) <= room - 1;
    };
    if (fitsAt(kWidestNarrowing))
        return narrower;
    int stretch = std::clamp(static_cast<int>(QFont::Unstretched * (room - 1) / right), kNarrowestStretch,
                             kWidestNarrowing - 1);
    if (fitsAt(stretch)) {
        while (stretch < kWidestNarrowing - 1 && fitsAt(stretch + 1))
            ++stretch;
    } else {
        while (stretch > kNarrowestStretch && !fitsAt(--stretch)) {
        }
    }
    narrower.setStretch(stretch);
    return narrower;
}

}  // namespace FormFont
