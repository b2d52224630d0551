/*
 * Reduces the common message boxes to fixed pairs of icon and buttons passed to the virtual
 * ShowMessage, so a subclass supplies just the dialog.
 */
#include "app/Prompter.h"

#include "app/AppTitle.h"

QString Prompter::SaveFileFilter()
{
    // Qt reads "name(patterns)": the whole text is shown, the part in parentheses filters.
    return QStringLiteral("セーブデータファイル(*.srm)");
}

void Prompter::Inform(QWidget* parent, const QString& text, const QString& caption)
{
    ShowMessage(parent, text, caption, MessageIcon::Information, MessageButtons::Ok);
}

bool Prompter::AskYesNo(QWidget* parent, const QString& text, const QString& caption, MessageAnswer defaultAnswer)
{
    // The default answer only moves the preselected button; the caller still gets true for Yes
    // alone.
    const MessageButtons buttons =
        defaultAnswer == MessageAnswer::No ? MessageButtons::YesNoDefaultNo : MessageButtons::YesNo;
    return ShowMessage(parent, text, caption, MessageIcon::Question, buttons) == MessageAnswer::Yes;
}

void Prompter::ReportError(QWidget* parent, const QString& text)
{
    ShowMessage(parent, text, ApplicationTitle(), MessageIcon::Error, MessageButtons::Ok);
}
