#pragma once

#include "app/Prompter.h"

// The prompter of the running program, on QFileDialog and QMessageBox.
class QtPrompter : public Prompter {
public:
    QString ChooseOpenFile(QWidget* parent, const QString& filter) override;
    MessageAnswer ShowMessage(QWidget* parent, const QString& text, const QString& caption,
                              MessageIcon icon, MessageButtons buttons) override;
};
