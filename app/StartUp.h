#pragma once

#include <functional>

class TFrmMain;

namespace StartUp {

// The program's start, from the application object to the end of its event loop: the desktop
// file name, one copy at a time, Qt's Japanese texts, the form's style, palette and face for the
// application, the main form, the loop. Returns the exit status: 0 at once, with no window, when
// another copy runs, once that copy has been asked to come to the front. `beforeShow` sees the
// built form just before it is shown; the main block passes none, the start-up probe watches there
// for the first paint. Every start-up step belongs in here, so that what the probe measures is what
// a user starts.
int Run(int& argc, char* argv[], const std::function<void(TFrmMain&)>& beforeShow = {});

}  // namespace StartUp
