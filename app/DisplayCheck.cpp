#include "app/DisplayCheck.h"

#include <cstdlib>
#include <cstring>

namespace DisplayCheck {

namespace {

std::string_view Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

bool PluginReachable(std::string_view plugin, std::string_view x11, std::string_view wayland)
{
    plugin = plugin.substr(0, plugin.find(':'));
    if (plugin == "xcb")
        return !x11.empty();
    if (plugin.starts_with("wayland"))
        return !wayland.empty();
    return !plugin.empty();
}

}  // namespace

bool Reachable(std::string_view platforms, std::string_view x11, std::string_view wayland)
{
    if (platforms.empty())
        return !x11.empty() || !wayland.empty();
    // Qt tries the listed plug-ins in turn and takes the first that starts.
    while (!platforms.empty()) {
        const std::size_t end = platforms.find(';');
        if (PluginReachable(platforms.substr(0, end), x11, wayland))
            return true;
        platforms = end == std::string_view::npos ? std::string_view() : platforms.substr(end + 1);
    }
    return false;
}

bool Reachable(int argc, char* argv[])
{
    // Qt's own -platform argument comes before the environment, as in QGuiApplication.
    std::string_view platforms = Env("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            platforms = argv[i + 1];
    }
    return Reachable(platforms, Env("DISPLAY"), Env("WAYLAND_DISPLAY"));
}

}  // namespace DisplayCheck
