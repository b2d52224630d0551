// Starting without a display: one clear line and status 1, before Qt would abort.
#include "app/DisplayCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct DisplayCase {
    const char* platforms;
    const char* x11;
    const char* wayland;
    bool reachable;
};

TEST(DisplayCheckTest, AWindowNeedsTheDisplayOfThePlatformItWillUse)
{
    const DisplayCase cases[] = {
        {"", "", "", false},
        {"", ":0", "", true},
        {"", "", "wayland-0", true},
        {"xcb", "", "wayland-0", false},
        {"xcb", ":99", "", true},
        {"wayland", ":0", "", false},
        {"wayland-egl", "", "wayland-1", true},
        {"wayland;xcb", ":0", "", true},
        {"wayland;xcb", "", "", false},
        {"offscreen", "", "", true},
        {"minimal", "", "", true},
        {"offscreen:fontengine=freetype", "", "", true},
        {"vnc:size=800x600", "", "", true},
        {";", "", "", false},
    };
    const auto everyPlugin = [](std::string_view) { return true; };
    for (const DisplayCase& c : cases)
        EXPECT_EQ(DisplayCheck::Check(c.platforms, c.x11, c.wayland, everyPlugin) == DisplayCheck::Outcome::Reachable,
                  c.reachable)
            << "platforms '" << c.platforms << "' DISPLAY '" << c.x11 << "' WAYLAND_DISPLAY '" << c.wayland << "'";
}

struct PluginCase {
    const char* platforms;
    const char* x11;
    const char* wayland;
    const char* installed;  // the Wayland plug-in that is installed, "" for none
    DisplayCheck::Outcome outcome;
};

TEST(DisplayCheckTest, AWaylandSessionWithoutQtsWaylandPluginIsNamedUnlessX11CanStandIn)
{
    using enum DisplayCheck::Outcome;
    const PluginCase cases[] = {
        {"", "", "wayland-0", "", NoWaylandSupport},
        {"", "", "wayland-0", "wayland", Reachable},
        // Xwayland's display is taken instead, as Qt does.
        {"", ":0", "wayland-0", "", Reachable},
        {"wayland", "", "wayland-0", "", NoWaylandSupport},
        {"wayland:options", "", "wayland-0", "wayland", Reachable},
        {"wayland-egl", "", "wayland-0", "wayland", NoWaylandSupport},
        {"wayland-egl", "", "wayland-0", "wayland-egl", Reachable},
        {"wayland;xcb", ":1", "wayland-0", "", Reachable},
        {"wayland;offscreen", "", "wayland-0", "", Reachable},
        // Without a Wayland display the plug-in is not the missing piece.
        {"", "", "", "", NoDisplay},
        {"wayland", ":0", "", "", NoDisplay},
        {"xcb", "", "wayland-0", "", NoDisplay},
    };
    for (const PluginCase& c : cases) {
        std::vector<std::string> asked;
        const auto installed = [&](std::string_view name) {
            asked.emplace_back(name);
            return name == c.installed;
        };
        EXPECT_EQ(DisplayCheck::Check(c.platforms, c.x11, c.wayland, installed), c.outcome)
            << "platforms '" << c.platforms << "' DISPLAY '" << c.x11 << "' WAYLAND_DISPLAY '" << c.wayland
            << "' installed '" << c.installed << "'";
        // X11's plug-in is part of Qt's GUI library: an X11 desktop never reads the plug-in folders.
        for (const std::string& name : asked)
            EXPECT_TRUE(name.starts_with("wayland")) << name;
    }
    // Each outcome but a reachable display has its own line, one line each.
    EXPECT_TRUE(DisplayCheck::Line(Reachable).empty());
    for (const DisplayCheck::Outcome outcome : {NoDisplay, NoWaylandSupport}) {
        const std::string_view line = DisplayCheck::Line(outcome);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
        EXPECT_TRUE(line.ends_with('\n'));
    }
    EXPECT_NE(DisplayCheck::Line(NoWaylandSupport).find("qt6-wayland"), std::string_view::npos);
}

struct StartCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> environment;  // over one with no display at all
    const char* said;
};

TEST(DisplayCheckTest, TheEditorWithoutADisplaySaysSoInOneLineAndEndsWithStatusOne)
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("solmerica-editor"));
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "the editor is not built next to the tests";
    const StartCase cases[] = {
        {"no display", {}, "no display found"},
        // A Wayland session with no X server whose plug-in Qt's plug-in folders lack: Qt's plug-in
        // for Broadcom's graphics is not among those Debian's qt6-wayland brings, so it stands for
        // the missing package without uninstalling anything.
        {"Wayland without its plug-in",
         {{"WAYLAND_DISPLAY", "solmerica-no-compositor"}, {"QT_QPA_PLATFORM", "wayland-brcm"}},
         "qt6-wayland"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir runtime;
        ASSERT_TRUE(runtime.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        for (const auto& [name, value] : c.environment)
            environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));

        QProcess editor;
        editor.setProcessEnvironment(environment);
        editor.start(program, {});
        ASSERT_TRUE(editor.waitForFinished(30000));
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << "Qt aborted instead";
        EXPECT_EQ(editor.exitCode(), 1);
        const QString said =
            QString::fromUtf8(editor.readAllStandardError()) + QString::fromUtf8(editor.readAllStandardOutput());
        EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromLatin1(c.said))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("Reinstalling"))) << said.toStdString();
        // Nothing was left behind, not even the single-copy marker.
        EXPECT_TRUE(QDir(runtime.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
}

}  // namespace
