#pragma once

#include <QFile>
#include <QString>

#include <filesystem>

// A file's name between Qt's text and the file system's path. On Windows both are UTF-16 and pass
// unchanged; a narrow string there would be the local code page, in which a Japanese name is lost.
// On Linux a path is bytes, in the encoding Qt names files with.
inline std::filesystem::path PathFromQString(const QString& name)
{
#ifdef _WIN32
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

inline QString QStringFromPath(const std::filesystem::path& path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.wstring());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
#endif
}
