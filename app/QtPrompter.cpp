#include "app/QtPrompter.h"

#ifdef _WIN32
#include "app/OpenDialogWindows.h"
#endif

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

QString QtPrompter::ChooseOpenFile(QWidget* parent, const QString& filter)
{
#ifdef _WIN32
    // Windows' own dialog, which remembers the last folder by itself.
    return ChooseWithWindowsOpenDialog(parent, filter);
#else
    // No title or default extension of our own: the dialog's defaults.
    const QString path = QFileDialog::getOpenFileName(parent, QString(), lastFolder_, filter);
    if (!path.isEmpty())
        lastFolder_ = QFileInfo(path).absolutePath();
    return path;
#endif
}

MessageAnswer QtPrompter::ShowMessage(QWidget* parent, const QString& text, const QString& caption, MessageIcon icon,
                                      MessageButtons buttons)
{
    struct IconRow {
        MessageIcon icon;
        QMessageBox::Icon qt;
    };
    static constexpr IconRow kIcons[] = {
        {MessageIcon::Information, QMessageBox::Information},
        {MessageIcon::Question, QMessageBox::Question},
        {MessageIcon::Error, QMessageBox::Critical},
    };
    // Stays in force if no row matches, giving a box without an icon.
    QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
    for (const IconRow& row : kIcons) {
        if (row.icon == icon)
            qtIcon = row.qt;
    }
    const bool yesNo = buttons != MessageButtons::Ok;
    QMessageBox box(qtIcon, caption, text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::StandardButtons(QMessageBox::Ok), parent);
    // Escape answers No in either kind of question: Qt makes the one No button the escape button.
    box.setDefaultButton(!yesNo                                      ? QMessageBox::Ok
                         : buttons == MessageButtons::YesNoDefaultNo ? QMessageBox::No
                                                                     : QMessageBox::Yes);
    const int answer = box.exec();
    // With a single OK button, closing the box by Escape or its frame counts as Ok too.
    if (!yesNo)
        return MessageAnswer::Ok;
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}
