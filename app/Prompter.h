#pragma once

#include <QString>

class QWidget;

enum class MessageIcon { Information, Question, Error };
enum class MessageButtons { Ok, YesNo, YesNoDefaultNo };  // YesNo's default button is Yes
enum class MessageAnswer { Ok, Yes, No };

// Every modal step of the window goes through this seam: the open dialog, the message boxes and the
// default error report. The real one shows Qt dialogs; tests install a scripted one, so no test ever
// blocks in a modal loop.
class Prompter {
public:
    virtual ~Prompter() = default;

    // The open dialog on save files; an empty result means the user cancelled.
    virtual QString ChooseOpenFile(QWidget* parent, const QString& filter) = 0;
    virtual MessageAnswer ShowMessage(QWidget* parent, const QString& text, const QString& caption, MessageIcon icon,
                                      MessageButtons buttons) = 0;

    // The one filter of the open dialog: files matching *.srm under the name below.
    static QString SaveFileFilter();

    void Inform(QWidget* parent, const QString& text, const QString& caption);
    // A question with the question icon; Yes is its default button unless `defaultAnswer` says No.
    bool AskYesNo(QWidget* parent, const QString& text, const QString& caption,
                  MessageAnswer defaultAnswer = MessageAnswer::Yes);
    // The application's default error report: error icon, the application title as caption, OK.
    void ReportError(QWidget* parent, const QString& text);
};
