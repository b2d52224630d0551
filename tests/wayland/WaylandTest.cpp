// The window under a Wayland compositor is the window under X11: weston runs headless with its pixman
// renderer (no graphics hardware needed), with a runtime folder and socket of this run's own, beside
// the virtual X server xvfb-run gives the test.
#include "tests/look/PictureDifference.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>

namespace {

constexpr int kPages = 3;
constexpr int kWaitMs = 60000;

// Polls `done` until it holds or a generous bound passes (a bound, not a measured time).
bool WaitUntil(const std::function<bool()>& done)
{
    for (int waited = 0; waited < kWaitMs; waited += 100) {
        if (done())
            return true;
        QThread::msleep(100);
    }
    return done();
}

class Weston : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(runtime_.isValid());
        QFile::setPermissions(runtime_.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        socket_ = QStringLiteral("solmerica-%1").arg(QCoreApplication::applicationPid());
        weston_.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        weston_.setProcessEnvironment(environment);
        // --debug lets weston-screenshooter take the screen; the proto scope logs every request,
        // the app id among them.
        weston_.start(QStringLiteral("weston"),
                      {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                       QStringLiteral("--width=1024"), QStringLiteral("--height=768"), QStringLiteral("--debug"),
                       QStringLiteral("--socket=") + socket_, QStringLiteral("--logger-scopes=log,proto"),
                       QStringLiteral("--log=") + Log()});
        ASSERT_TRUE(weston_.waitForStarted()) << "weston did not start; scripts/install-deps installs it";
        ASSERT_TRUE(WaitUntil([this] { return QFileInfo::exists(QDir(runtime_.path()).filePath(socket_)); }))
            << "weston opened no socket";
    }
    void TearDown() override
    {
        weston_.terminate();
        if (!weston_.waitForFinished(30000))
            weston_.kill();
    }

    // An environment that reaches this compositor only: no X server, the run's own runtime folder.
    QProcessEnvironment Client() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket_);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        return environment;
    }
    QString Log() const { return QDir(runtime_.path()).filePath(QStringLiteral("weston.log")); }

private:
    QTemporaryDir runtime_;
    QString socket_;
    QProcess weston_;
};

Weston* const kWeston = static_cast<Weston*>(::testing::AddGlobalTestEnvironment(new Weston));

// The virtual X server's environment, with a runtime folder of the caller's.
QProcessEnvironment X11Client(const QString& runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

// Where `part` appears pixel for pixel inside `whole`, if it does.
std::optional<QPoint> Find(const QImage& whole, const QImage& part)
{
    const QImage screen = whole.convertToFormat(QImage::Format_RGB32);
    const QImage window = part.convertToFormat(QImage::Format_RGB32);
    const auto row = [](const QImage& image, int y, int x) {
        return reinterpret_cast<const QRgb*>(image.constScanLine(y)) + x;
    };
    const std::size_t bytes = sizeof(QRgb) * static_cast<std::size_t>(window.width());
    for (int y = 0; y + window.height() <= screen.height(); ++y) {
        for (int x = 0; x + window.width() <= screen.width(); ++x) {
            bool same = true;
            for (int line = 0; same && line < window.height(); ++line)
                same = std::memcmp(row(screen, y + line, x), row(window, line, 0), bytes) == 0;
            if (same)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

// The form with a save in progress open, each page drawn by form_portrait into `folder`.
std::vector<QImage> Pages(const QProcessEnvironment& environment, const QString& folder)
{
    std::vector<QImage> pages;
    QProcess portraitist;
    portraitist.setProcessEnvironment(environment);
    portraitist.start(QStringLiteral(PORTRAIT_PATH), {folder});
    if (!portraitist.waitForFinished(120000) || portraitist.exitStatus() != QProcess::NormalExit ||
        portraitist.exitCode() != 0) {
        ADD_FAILURE() << "the form was not drawn (exit " << portraitist.exitCode() << ")\n"
                      << portraitist.readAllStandardError().toStdString();
        return pages;
    }
    for (int page = 1; page <= kPages; ++page)
        pages.emplace_back(QDir(folder).filePath(QStringLiteral("page%1.png").arg(page)));
    return pages;
}

TEST(Wayland, TheThreePagesArePixelIdenticalToX11s)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString x11 = scratch.filePath(QStringLiteral("x11"));
    const QString wayland = scratch.filePath(QStringLiteral("wayland"));
    ASSERT_TRUE(QDir().mkpath(x11) && QDir().mkpath(wayland));
    const std::vector<QImage> expected = Pages(X11Client(scratch.path()), x11);
    const std::vector<QImage> actual = Pages(kWeston->Client(), wayland);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kPages));
    ASSERT_EQ(actual.size(), static_cast<std::size_t>(kPages));
    for (int page = 0; page < kPages; ++page) {
        ASSERT_FALSE(expected[page].isNull());
        const Difference difference = Compare(expected[page], actual[page]);
        EXPECT_EQ(difference.pixels, 0) << "page " << page + 1 << ": " << difference.pixels << " pixels differ in ("
                                        << difference.where.x() << ", " << difference.where.y() << ") "
                                        << difference.where.width() << " x " << difference.where.height();
    }
}

// A started editor, ended with the test.
class Editor {
public:
    explicit Editor(const QProcessEnvironment& environment)
    {
        process_.setProcessEnvironment(environment);
        process_.start(QStringLiteral(EDITOR_PATH), {});
    }
    ~Editor()
    {
        process_.kill();
        process_.waitForFinished(30000);
    }
    QProcess& process() { return process_; }

private:
    QProcess process_;
};

// The app ids windows gave the compositor so far, as it logged their requests, in order.
QStringList AppIds()
{
    QStringList ids;
    QFile log(kWeston->Log());
    if (!log.open(QIODevice::ReadOnly))
        return ids;
    static const QRegularExpression request(QStringLiteral("xdg_toplevel@\\d+\\.set_app_id\\(\"([^\"]*)\"\\)"));
    for (const QRegularExpressionMatch& match : request.globalMatch(QString::fromUtf8(log.readAll())))
        ids << match.captured(1);
    return ids;
}

// What X11 shows of the editor's window: its client area, menu bar included.
QImage X11Window(const QString& runtime)
{
    Editor editor(X11Client(runtime));
    QString id;
    WaitUntil([&id] {
        QProcess search;
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--name"), QStringLiteral("ソルメリカ")});
        search.waitForFinished();
        id = QString::fromLatin1(search.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
        return !id.isEmpty();
    });
    if (id.isEmpty())
        return {};
    // Focused as the compositor focuses the new window, so both draw the active look.
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    QImage last;
    QImage shown;
    // Settled once two pictures in a row agree.
    WaitUntil([&] {
        QProcess import;
        import.start(QStringLiteral("import"), {QStringLiteral("-window"), id, QStringLiteral("png:-")});
        import.waitForFinished();
        QImage now = QImage::fromData(import.readAllStandardOutput(), "PNG");
        const bool still = !now.isNull() && now == last;
        last = now;
        shown = now;
        return still;
    });
    return shown;
}

TEST(Wayland, TheCompositorShowsWhatX11ShowsAndKnowsTheWindowByTheDesktopEntrysId)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QImage x11 = X11Window(scratch.path());
    ASSERT_FALSE(x11.isNull()) << "the window did not appear under X11";

    const qsizetype before = AppIds().size();
    Editor editor(kWeston->Client());
    ASSERT_TRUE(WaitUntil([before] { return AppIds().size() > before; })) << "the window gave the compositor no app id";
    EXPECT_EQ(AppIds().at(before).toStdString(),
              QFileInfo(QStringLiteral(DESKTOP_ENTRY)).completeBaseName().toStdString());

    // weston-screenshooter writes the screen into its working folder.
    QImage screen;
    const bool found = WaitUntil([&] {
        QProcess shooter;
        shooter.setProcessEnvironment(kWeston->Client());
        shooter.setWorkingDirectory(scratch.path());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        shooter.waitForFinished(30000);
        const QStringList shots = QDir(scratch.path()).entryList({QStringLiteral("wayland-screenshot*.png")});
        for (const QString& shot : shots) {
            screen = QImage(QDir(scratch.path()).filePath(shot));
            QFile::remove(QDir(scratch.path()).filePath(shot));
        }
        return !screen.isNull() && Find(screen, x11).has_value();
    });
    if (!found) {
        screen.save(scratch.filePath(QStringLiteral("wayland.png")));
        x11.save(scratch.filePath(QStringLiteral("x11.png")));
        scratch.setAutoRemove(false);
    }
    EXPECT_TRUE(found) << "the compositor does not show the window X11 shows; pictures in "
                       << scratch.path().toStdString();
}

}  // namespace
