/*
 * Logs each dialog call first, then answers it from the front of a queue, so the logs also hold
 * calls the script did not cover.
 */
#include "app/ScriptedPrompter.h"

QString ScriptedPrompter::ChooseOpenFile(QWidget*, const QString& filter)
{
    openFilters.push_back(filter);
    // A queued empty path cancels too, but is not counted here.
    if (openAnswers.empty()) {
        ++unscriptedOpens;
        return QString();
    }
    QString path = openAnswers.front();
    openAnswers.pop_front();
    return path;
}

MessageAnswer ScriptedPrompter::ShowMessage(QWidget*, const QString& text, const QString& caption, MessageIcon icon,
                                            MessageButtons buttons)
{
    messages.push_back({text, caption, icon, buttons});
    // An Ok-only message uses up no scripted answer.
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    if (answers.empty()) {
        ++unscriptedQuestions;
        return MessageAnswer::No;
    }
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedPrompter::Clear()
{
    // Unused answers go too, so none reaches a later question.
    openAnswers.clear();
    answers.clear();
    messages.clear();
    openFilters.clear();
    unscriptedQuestions = 0;
    unscriptedOpens = 0;
}
