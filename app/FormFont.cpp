#include "app/FormFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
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
    auto fits = [&](const QFont& candidate) {
        // The ink, not the advance: the last glyph's side bearing may end outside the control.
        return QFontMetricsF(candidate).tightBoundingRect(caption).right() <= room - 1;
    };
    if (fits(font))
        return font;
    QFont narrower = font;
    for (int stretch = QFont::Unstretched - 1; stretch >= kNarrowestStretch; --stretch) {
        narrower.setStretch(stretch);
        if (fits(narrower))
            break;
    }
    return narrower;
}

}  // namespace FormFont
