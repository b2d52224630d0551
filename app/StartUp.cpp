#include "app/StartUp.h"

#include "app/ComeForward.h"
#include "app/DisplayCheck.h"
#include "app/EmbeddedFaces.h"
#include "app/FormLook.h"
#include "app/FrmMain.h"
#include "app/QtPrompter.h"
#include "app/QtTranslation.h"
#include "app/SettingsOffDisk.h"
#include "app/SingleCopy.h"

#include <QApplication>
#include <QTranslator>

#include <cstdio>

namespace StartUp {

int Run(int& argc, char* argv[], const std::function<void(TFrmMain&)>& beforeShow)
{
#ifndef _WIN32
    // Windows always has its desktop: only Linux may be started where there is no display.
    if (const std::string_view line = DisplayCheck::Line(DisplayCheck::Check(argc, argv)); !line.empty()) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        return 1;
    }
#endif
    KeepSettingsOffDisk();
    // Read before Qt's Wayland plug-in, which takes it for the process's own first window.
    const QString activationToken = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    QApplication application(argc, argv);
    // The installed desktop entry's id, by which Wayland compositors and docks find its icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral(APP_ID));

    // Taken after the application object exists: the lock file records the program's name, by
    // which a later start tells a live holder from a crashed one.
    QString noFolder;
    const QString markerFolder = SingleCopy::MarkerFolder(&noFolder);
    SingleCopy marker;
    if (!marker.Acquire(markerFolder)) {
        if (marker.Problem().isEmpty()) {
            // The running copy comes to the front instead; this one still ends silently.
            SingleCopy::AskHolderForward(activationToken, markerFolder);
            return 0;
        }
        // A marker that no running copy holds must not keep the editor from starting: it runs, only
        // without the guard against a second copy, and says so.
        const QString problem = markerFolder.isEmpty() ? noFolder : marker.Problem();
        const QByteArray line =
            "solmerica-editor: " + problem.toLocal8Bit() + "; starting without the single-copy guard\n";
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    }
    // From here on the application name is the desktop entry's id: X11 gives it to every window as
    // its class (WM_CLASS), which docks match with the entry's StartupWMClass to put the window
    // under its menu entry. The marker already holds the program's file name.
    QCoreApplication::setApplicationName(QStringLiteral(APP_ID));

#ifdef _WIN32
    RegisterEmbeddedFaces();
#endif
    QTranslator qtTranslation;
    QtTranslation::InstallJapanese(qtTranslation);
    FormLook::UseForApplication();

    // The application title (ApplicationTitle) captions the default error report. It is not made
    // Qt's display name, which Qt would append to every window caption.
    QtPrompter prompter;
    TFrmMain form(prompter);
    marker.ListenForLaterStarts([&form](const QString& token) { ComeForward(form, token); });
    if (beforeShow)
        beforeShow(form);
    form.show();
    return QApplication::exec();
}

}  // namespace StartUp
