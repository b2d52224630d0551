// The editor's start as its main block runs it, quitting after the window's first paint.
#include "FirstPaint.h"
#include "app/FormFont.h"
#include "app/FrmMain.h"
#include "app/StartUp.h"

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    std::unique_ptr<QuitAfterFirstPaint> probe;
    const int result = StartUp::Run(argc, argv, [&probe](TFrmMain& form) {
        probe = std::make_unique<QuitAfterFirstPaint>(&form);
        // The families the peers are to use, so that all draw with the same faces.
        std::printf("family %s\n", FormFont::Family().toUtf8().constData());
        std::printf("grid_family %s\n", FormFont::GridFamily().toUtf8().constData());
    });
    // Without a form (another copy holds the marker) there was nothing to measure.
    return probe ? result : 1;
}
