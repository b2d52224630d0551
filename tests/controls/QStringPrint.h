#pragma once
// Lets GoogleTest show QStrings as text in failure messages (found through argument-dependent lookup).

#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
