#pragma once

#include <QFont>
#include <QString>

// The form's font: a Japanese Gothic at a character height of 12 pixels. The form was designed
// for "ＭＳ Ｐゴシック"; the first installed family of a short list of look-alikes stands in for it.
namespace FormFont {

inline constexpr int kPixelHeight = 12;

// The form's text is drawn unhinted, as Qt draws it at every scale above 1. FreeType's auto-hinter,
// which the desktop's usual light hinting calls up, reads the whole character map of each Japanese
// face and fits every glyph twice (measured, then drawn): about 12 of the 109 million instructions
// before the window's first paint. Light hinting moves strokes only vertically, so advances and
// places stay as they are; at 12 pixels some horizontal strokes are a shade softer.
inline constexpr QFont::HintingPreference kHinting = QFont::PreferNoHinting;

// The family to use, chosen among installed families only: asking Qt for a family that is not
// installed makes fontconfig populate every alias, which costs start-up time and prints a warning.
// Empty when none of the candidates is installed (the application's default family is kept).
QString Family();

// The family of the three grids. The design face's half-width digits are 6 pixels wide, so seven
// digits fit a 50-pixel value column; the proportional stand-ins draw them wider and the column
// would cut the leading digit off. A fixed-pitch Gothic keeps the design's digit width. Falls back
// to Family().
QString GridFamily();

QFont Font();

// Makes the form's family the application's, at the platform's size: message boxes and the file
// dialog then show their Japanese texts in the form's face instead of a fallback behind a Latin
// default, and start-up loads one face less (every line edit lays out its first, empty text in the
// application's font before it takes its own).
void UseForApplication();

// `font` drawn narrower, just enough for `caption` to end at least one pixel before `room`, the
// width a fixed-size control leaves its caption; `font` itself when the caption fits already. The
// design face is narrower than its stand-ins, so a caption that filled its control in the design
// face runs into the control's edge in a stand-in and loses its last character. Narrowing keeps the
// face and the height of the neighbouring captions, and the control keeps its size.
QFont FittedTo(const QFont& font, const QString& caption, int room);

}  // namespace FormFont
