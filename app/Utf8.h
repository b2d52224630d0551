#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// The name tables and the walks speak UTF-8 std::string; the controls speak QString.
inline QString ToQString(std::string_view utf8)
{
    // A load sets a thousand cells, mostly to digits: ASCII is taken as Latin-1, which needs no
    // decoding and no second pass to size the result.
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }
    return QString::fromLatin1(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The characters of a QString as they are, for the number conversions that take UTF-16; valid while
// the string is neither changed nor destroyed.
inline std::u16string_view Utf16(QStringView text) { return {text.utf16(), static_cast<std::size_t>(text.size())}; }

inline std::string ToUtf8(const QString& text)
{
    // Cell texts are mostly digits, and a store reads a thousand of them: ASCII is its own UTF-8,
    // so it is copied straight into the string without the intermediate byte array.
    std::string ascii(static_cast<std::size_t>(text.size()), '\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return text.toStdString();
        ascii[static_cast<std::size_t>(i)] = static_cast<char>(c);
    }
    return ascii;
}
