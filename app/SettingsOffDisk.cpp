#include "app/SettingsOffDisk.h"

#include <QSettings>
#include <QString>

void KeepSettingsOffDisk()
{
    // A character device is never a folder, so nothing below it can be made, whoever runs this.
    const QString nowhere = QStringLiteral("/dev/null/settings");
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, nowhere);
}
