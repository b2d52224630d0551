#pragma once

#include "app/Prompter.h"

#include <deque>
#include <vector>

// A prompter for tests and benchmarks: it records every step and answers from a script. A question
// without a scripted answer is answered No and counted, so a test can tell an unexpected question.
class ScriptedPrompter : public Prompter {
public:
    struct Message {
        QString text;
        QString caption;
        MessageIcon icon;
        MessageButtons buttons;
    };

    QString ChooseOpenFile(QWidget* parent, const QString& filter) override;
    MessageAnswer ShowMessage(QWidget* parent, const QString& text, const QString& caption, MessageIcon icon,
                              MessageButtons buttons) override;

    // The next open dialog returns this path; an empty path cancels.
    void QueueOpen(const QString& path) { openAnswers.push_back(path); }
    void QueueAnswer(MessageAnswer answer) { answers.push_back(answer); }
    void Clear();

    std::deque<QString> openAnswers;
    std::deque<MessageAnswer> answers;
    std::vector<Message> messages;
    std::vector<QString> openFilters;  // the filter of every open dialog shown
    int unscriptedQuestions = 0;
    int unscriptedOpens = 0;
};
