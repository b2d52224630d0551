#pragma once

#include "app/Prompter.h"

// The prompter of the running program, on QFileDialog and QMessageBox.
class QtPrompter : public Prompter {
public:
    QString ChooseOpenFile(QWidget* parent, const QString& filter) override;
    MessageAnswer ShowMessage(QWidget* parent, const QString& text, const QString& caption, MessageIcon icon,
                              MessageButtons buttons) override;

private:
    // The folder of the file chosen last, for this run only: the next open starts there, as the
    // Windows open dialog does. Empty until the first choice, which starts in the dialog's default.
    QString lastFolder_;
};
