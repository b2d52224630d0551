#pragma once
// Whether Qt will find a display to open the window on, asked before the application object
// exists: without one, Qt's own answer is an abort that advises reinstalling the program.

#include <string_view>

namespace DisplayCheck {

// platforms: the plug-ins Qt is told to use (a -platform argument or QT_QPA_PLATFORM: names
// separated by ';', each with optional ":options"), empty for Qt's default choice. x11 and wayland:
// the values of DISPLAY and WAYLAND_DISPLAY. X11 and Wayland need their display; any other
// plug-in named explicitly (offscreen, minimal, vnc, eglfs, ...) needs none of ours.
bool Reachable(std::string_view platforms, std::string_view x11, std::string_view wayland);

// The same for this process: its arguments and its environment.
bool Reachable(int argc, char* argv[]);

// The one line printed instead of opening a window.
constexpr std::string_view kNoDisplayLine =
    "solmerica-editor: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
    "start it from a desktop session, or under a virtual display with: xvfb-run -a solmerica-editor\n";

}  // namespace DisplayCheck
