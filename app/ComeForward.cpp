/*
 * Restores, shows and raises the window, then requests activation for the active modal dialog, or
 * for the window itself when none is up.
 */
#include "app/ComeForward.h"

#include <QApplication>
#include <QString>
#include <QWidget>

void ComeForward(QWidget& window, const QString& activationToken)
{
    // Clearing just the minimised bit lets a maximised window come back maximised.
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    QWidget* target = QApplication::activeModalWidget();
    if (target == nullptr)
        target = &window;
    target->raise();
    const bool wayland = QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
    // Qt's Wayland plug-in presents the token in the environment with the next activation request.
    if (wayland && !activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toLatin1());
    // The token must already be in the environment here.
    target->activateWindow();
    if (wayland && activationToken.isEmpty())
        QApplication::alert(target);
}
