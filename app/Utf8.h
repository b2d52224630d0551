#pragma once

#include <QString>

#include <string>
#include <string_view>

// The name tables and the walks speak UTF-8 std::string; the controls speak QString.
inline QString ToQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string ToUtf8(const QString& text)
{
    return text.toStdString();
}
