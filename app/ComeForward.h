#pragma once

class QString;
class QWidget;

// Brings the program's window to the front at the request of a later start: restores it when
// minimised, raises it and asks for the focus, for the modal dialog in front of it if one is up.
// X11 hands the request to the window manager. Wayland lets a window take the focus only with
// an activation token from the compositor, which the later start's launcher gave it
// (`activationToken`); without one the window is marked as demanding attention.
void ComeForward(QWidget& window, const QString& activationToken);
