#include "app/SettingsOffDisk.h"

#include <QSettings>
#include <QString>

void KeepSettingsOffDisk()
{
#ifdef _WIN32
    // Windows' native settings are the registry, which no path redirects: every settings object made
    // without a format is an INI file instead, in a folder whose name Windows refuses ('|').
    QSettings::setDefaultFormat(QSettings::IniFormat);
    const QString nowhere = QStringLiteral("|nowhere|/settings");
#else
    // A character device is never a folder, so nothing below it can be made, whoever runs this.
    const QString nowhere = QStringLiteral("/dev/null/settings");
#endif
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, nowhere);
}
