#include "app/DisplayCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>

#include <cstdlib>
#include <cstring>

namespace DisplayCheck {

namespace {

std::string_view Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

QString FromView(std::string_view text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

// The folders Qt looks for platform plug-ins in, in its order: the one it is told of, those of
// QT_PLUGIN_PATH, its own, and the program's.
QStringList PluginFolders(std::string_view toldOf)
{
    QStringList folders;
    if (!toldOf.empty())
        folders << FromView(toldOf);
    for (const QString& path : FromView(Env("QT_PLUGIN_PATH")).split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    folders << QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/platforms");
    return folders;
}

// Qt matches a platform by the keys in a plug-in's metadata, read here from the files without
// loading them.
bool PluginIn(const QStringList& folders, std::string_view name)
{
    const QString key = FromView(name);
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files)) {
            if (!QLibrary::isLibrary(file))
                continue;
            const QPluginLoader plugin(dir.filePath(file));
            const QJsonArray keys =
                plugin.metaData().value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
            for (const auto& value : keys) {
                if (value.toString().compare(key, Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
    }
    return false;
}

}  // namespace

Outcome Check(std::string_view platforms, std::string_view x11, std::string_view wayland,
              const PluginInstalled& installed)
{
    // Qt's own choice: Wayland first when its display is set, then X11.
    if (platforms.empty())
        platforms = "wayland;xcb";
    bool waylandMissing = false;
    // Qt tries the listed plug-ins in turn and takes the first that starts.
    while (!platforms.empty()) {
        const std::size_t end = platforms.find(';');
        std::string_view plugin = platforms.substr(0, end);
        plugin = plugin.substr(0, plugin.find(':'));
        if (plugin == "xcb") {
            if (!x11.empty())
                return Outcome::Reachable;
        } else if (plugin.starts_with("wayland")) {
            if (!wayland.empty()) {
                if (installed(plugin))
                    return Outcome::Reachable;
                waylandMissing = true;
            }
        } else if (!plugin.empty()) {
            return Outcome::Reachable;
        }
        platforms = end == std::string_view::npos ? std::string_view() : platforms.substr(end + 1);
    }
    return waylandMissing ? Outcome::NoWaylandSupport : Outcome::NoDisplay;
}

Outcome Check(int argc, char* argv[])
{
    // Qt's own arguments come before the environment, as in QGuiApplication.
    std::string_view platforms = Env("QT_QPA_PLATFORM");
    std::string_view pluginPath = Env("QT_QPA_PLATFORM_PLUGIN_PATH");
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            platforms = argv[i + 1];
        if (std::strcmp(argv[i], "-platformpluginpath") == 0 || std::strcmp(argv[i], "--platformpluginpath") == 0)
            pluginPath = argv[i + 1];
    }
    // The folders are read only when a Wayland plug-in is asked about, which an X11 desktop never does.
    return Check(platforms, Env("DISPLAY"), Env("WAYLAND_DISPLAY"),
                 [pluginPath](std::string_view name) { return PluginIn(PluginFolders(pluginPath), name); });
}

std::string_view Line(Outcome outcome)
{
    switch (outcome) {
    case Outcome::NoDisplay: return kNoDisplayLine;
    case Outcome::NoWaylandSupport: return kNoWaylandSupportLine;
    case Outcome::Reachable: break;
    }
    return {};
}

}  // namespace DisplayCheck
