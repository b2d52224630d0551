#pragma once

#include <QString>

// The application's title names the taskbar button and captions the default error report. Unlike the
// window caption it has no blank between "版" and the title word.
inline QString ApplicationTitle() { return QStringLiteral("SFC版ソルメリカ セーブ変更ツール"); }
