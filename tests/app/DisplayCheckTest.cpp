// Starting without a display: one clear line and status 1, before Qt would abort.
#include "app/DisplayCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    for (const DisplayCase& c : cases)
        EXPECT_EQ(DisplayCheck::Reachable(c.platforms, c.x11, c.wayland), c.reachable)
            << "platforms '" << c.platforms << "' DISPLAY '" << c.x11 << "' WAYLAND_DISPLAY '" << c.wayland << "'";
}

TEST(DisplayCheckTest, TheEditorWithoutADisplaySaysSoInOneLineAndEndsWithStatusOne)
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("solmerica-editor"));
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "the editor is not built next to the tests";
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    QProcess editor;
    editor.setProcessEnvironment(environment);
    editor.start(program, {});
    ASSERT_TRUE(editor.waitForFinished(30000));
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << "Qt aborted instead";
    EXPECT_EQ(editor.exitCode(), 1);
    const QString said =
        QString::fromUtf8(editor.readAllStandardError()) + QString::fromUtf8(editor.readAllStandardOutput());
    EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("no display found"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Reinstalling"))) << said.toStdString();
    // Nothing was left behind, not even the single-copy marker.
    EXPECT_TRUE(QDir(runtime.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

}  // namespace
