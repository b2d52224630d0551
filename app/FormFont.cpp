#include "app/FormFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <initializer_list>

namespace FormFont {

namespace {

// A face by its names: fontconfig lists an installed face under one of them only, the one of the
// user's language (under a Japanese locale IPAPGothic is listed as "IPA Pゴシック").
using Face = std::initializer_list<const char*>;

// The first of `faces` that is installed, by the first of its names, or an empty string. One look
// at the list of installed families: asking fontconfig whether a face is installed matches a font
// for each name (about a million instructions each, at start-up). A face whose other names are not
// in its entry here is still found, through hasFamily(), which knows every name of an installed face
// and asks fontconfig nothing for a face that is not installed.
QString FirstInstalled(std::initializer_list<Face> faces)
{
    const QStringList installed = QFontDatabase::families();
    for (const Face& face : faces) {
        for (const char* name : face) {
            if (installed.contains(QString::fromUtf8(name)))
                return QString::fromUtf8(*face.begin());
        }
    }
    for (const Face& face : faces) {
        const QString candidate = QString::fromUtf8(*face.begin());
        if (QFontDatabase::hasFamily(candidate))
            return candidate;
    }
    return QString();
}

}  // namespace

QString Family()
{
    // Proportional Gothic faces first, as the design's face is proportional.
    static const QString chosen = FirstInstalled({
        {"ＭＳ Ｐゴシック", "MS PGothic"},
        {"IPAPGothic", "IPA Pゴシック"},
        {"IPAexGothic", "IPAexゴシック"},
        {"VL PGothic", "VL Pゴシック"},
        {"TakaoPGothic", "TakaoPゴシック"},
        {"IPAGothic", "IPAゴシック"},
        {"Noto Sans CJK JP"},
    });
    return chosen;
}

QString GridFamily()
{
    static const QString chosen = [] {
        const QString family = FirstInstalled({
            {"ＭＳ Ｐゴシック", "MS PGothic"},
            {"IPAGothic", "IPAゴシック"},
            {"VL Gothic", "VL ゴシック"},
            {"TakaoGothic", "Takaoゴシック"},
        });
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
    font.setHintingPreference(kHinting);
    return font;
}

void UseForApplication()
{
    const QString family = Family();
    if (family.isEmpty())
        return;
    QFont font = QApplication::font();
    font.setFamilies({family});
    font.setHintingPreference(kHinting);
    QApplication::setFont(font);
}

QFont FittedTo(const QFont& font, const QString& caption, int room)
{
    // Below this the glyphs turn hard to read; a caption that still does not fit keeps it.
    constexpr int kNarrowestStretch = 70;
    constexpr int kWidestNarrowing = QFont::Unstretched - 1;
    // The ink, not the advance: the last glyph's side bearing may end outside the control.
    auto inkRight = [&](const QFont& candidate) { return QFontMetricsF(candidate).tightBoundingRect(caption).right(); };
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
    int stretch =
        std::clamp(static_cast<int>(QFont::Unstretched * (room - 1) / right), kNarrowestStretch, kWidestNarrowing - 1);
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
