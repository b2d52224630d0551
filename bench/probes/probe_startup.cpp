// The editor's start as its main block runs it, quitting after the window's first paint.
#include "FirstPaint.h"

#include "app/FormFont.h"
#include "app/FrmMain.h"
#include "app/QtPrompter.h"
#include "app/QtTranslation.h"
#include "app/SingleCopy.h"

#include <QApplication>
#include <QTranslator>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    SingleCopy marker;
    if (!marker.Acquire())
        return 1;
    QTranslator qtTranslation;
    QtTranslation::InstallJapanese(qtTranslation);
    FormFont::UseForApplication();
    QtPrompter prompter;
    TFrmMain form(prompter);
    QuitAfterFirstPaint probe(&form);
    form.show();
    const int result = QApplication::exec();
    // The family the minimal program is to use, so that both draw with the same face.
    std::printf("family %s\n", FormFont::Family().toUtf8().constData());
    return result;
}
