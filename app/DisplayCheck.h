#pragma once
// Whether Qt will find a display to open the window on, asked before the application object
// exists: without one, Qt's own answer is an abort that advises reinstalling the program.

#include <functional>
#include <string_view>

namespace DisplayCheck {

enum class Outcome {
    Reachable,
    NoDisplay,         // neither display the platforms need is set
    NoWaylandSupport,  // only a Wayland display is there, and Qt's plug-in for it is not installed
};

// Whether Qt's platform plug-in of this name (the part before any ":options") is installed.
using PluginInstalled = std::function<bool(std::string_view name)>;

// platforms: the plug-ins Qt is told to use (a -platform argument or QT_QPA_PLATFORM: names
// separated by ';', each with optional ":options"), empty for Qt's default choice. x11 and wayland:
// the values of DISPLAY and WAYLAND_DISPLAY. X11 and Wayland need their display, and Wayland its
// plug-in, which comes in a package of its own (X11's is part of Qt's GUI library, so it is never
// asked about); any other plug-in named explicitly (offscreen, minimal, vnc, eglfs, ...) needs none
// of ours.
Outcome Check(std::string_view platforms, std::string_view x11, std::string_view wayland,
              const PluginInstalled& installed);

// The same for this process: its arguments, its environment and Qt's plug-in folders.
Outcome Check(int argc, char* argv[]);

// The one line printed instead of opening a window, empty when the window can open.
std::string_view Line(Outcome outcome);

constexpr std::string_view kNoDisplayLine =
    "solmerica-editor: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
    "start it from a desktop session, or under a virtual display with: xvfb-run -a solmerica-editor\n";
constexpr std::string_view kNoWaylandSupportLine =
    "solmerica-editor: this Wayland session has no X server, and Qt's Wayland support is not installed; "
    "install the package qt6-wayland (sudo apt install qt6-wayland)\n";

}  // namespace DisplayCheck
