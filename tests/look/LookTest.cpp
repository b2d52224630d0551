// The form drawn under a player's desktop settings must be the form drawn under the defaults, face
// for face and pixel for pixel. Each setting takes effect only when a program starts with it, so every
// picture comes from a process of its own (form_portrait).
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

constexpr int kPages = 3;

struct Setting {
    const char* name;
    std::vector<std::pair<const char*, const char*>> environment;
};

struct Portrait {
    QString faces;
    std::vector<QImage> pages;
};

// The environment of a desktop that sets none of what the settings under test set.
QProcessEnvironment PlainEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys()) {
        if (name.startsWith(QStringLiteral("LC_")) || name == QStringLiteral("LANG") ||
            name == QStringLiteral("LANGUAGE") || name.startsWith(QStringLiteral("QT_STYLE")) ||
            name == QStringLiteral("QT_QPA_PLATFORMTHEME") || name.startsWith(QStringLiteral("GTK")))
            environment.remove(name);
    }
    return environment;
}

Portrait Draw(const Setting& setting, const QTemporaryDir& scratch)
{
    Portrait portrait;
    const QString folder = scratch.filePath(QString::fromLatin1(setting.name));
    if (!QDir().mkpath(folder)) {
        ADD_FAILURE() << "cannot make " << folder.toStdString();
        return portrait;
    }
    QProcessEnvironment environment = PlainEnvironment();
    for (const auto& [name, value] : setting.environment)
        environment.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    QProcess portraitist;
    portraitist.setProcessEnvironment(environment);
    portraitist.start(QStringLiteral(PORTRAIT_PATH), {folder});
    const bool finished = portraitist.waitForFinished(120000);
    const QString errors = QString::fromLocal8Bit(portraitist.readAllStandardError());
    if (!finished || portraitist.exitStatus() != QProcess::NormalExit || portraitist.exitCode() != 0) {
        ADD_FAILURE() << setting.name << ": the form was not drawn (exit " << portraitist.exitCode() << ")\n"
                      << errors.toStdString();
        return portrait;
    }
    portrait.faces = QString::fromUtf8(portraitist.readAllStandardOutput()).trimmed();
    for (int page = 1; page <= kPages; ++page)
        portrait.pages.emplace_back(QDir(folder).filePath(QStringLiteral("page%1.png").arg(page)));
    return portrait;
}

// How many pixels differ, and where.
struct Difference {
    qsizetype pixels = 0;
    QRect where;
};

Difference Compare(const QImage& a, const QImage& b)
{
    Difference difference;
    if (a.size() != b.size()) {
        difference.pixels = std::max(a.width() * a.height(), b.width() * b.height());
        return difference;
    }
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            if (first.pixel(x, y) != second.pixel(x, y)) {
                ++difference.pixels;
                difference.where |= QRect(x, y, 1, 1);
            }
        }
    }
    return difference;
}

void ExpectSamePictures(const Portrait& expected, const Portrait& actual, const char* setting)
{
    ASSERT_EQ(expected.pages.size(), static_cast<std::size_t>(kPages));
    ASSERT_EQ(actual.pages.size(), static_cast<std::size_t>(kPages));
    for (int page = 0; page < kPages; ++page) {
        const Difference difference = Compare(expected.pages[page], actual.pages[page]);
        EXPECT_EQ(difference.pixels, 0)
            << setting << ", page " << page + 1 << ": " << difference.pixels << " pixels differ in ("
            << difference.where.x() << ", " << difference.where.y() << ") " << difference.where.width() << " x "
            << difference.where.height() << "; sizes " << expected.pages[page].width() << " x "
            << expected.pages[page].height() << " and " << actual.pages[page].width() << " x "
            << actual.pages[page].height();
    }
}

bool JapaneseLocaleInstalled()
{
    QProcess list;
    list.start(QStringLiteral("locale"), {QStringLiteral("-a")});
    list.waitForFinished();
    const QString locales = QString::fromLocal8Bit(list.readAllStandardOutput());
    return locales.contains(QStringLiteral("ja_JP.utf8"), Qt::CaseInsensitive) ||
           locales.contains(QStringLiteral("ja_JP.UTF-8"), Qt::CaseInsensitive);
}

const Setting kCLocale{"c-locale", {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}}};
const Setting kJapaneseLocale{"ja-locale", {{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}, {"LANGUAGE", "ja"}}};

TEST(FormLook, AJapaneseLocaleDrawsTheSameFacesAndPixelsAsTheCLocale)
{
    ASSERT_TRUE(JapaneseLocaleInstalled()) << "ja_JP.UTF-8 is not installed; scripts/install-deps generates it";
    QTemporaryDir scratch;
    const Portrait c = Draw(kCLocale, scratch);
    const Portrait japanese = Draw(kJapaneseLocale, scratch);
    ASSERT_FALSE(c.faces.isEmpty());
    EXPECT_EQ(japanese.faces.toStdString(), c.faces.toStdString());
    ExpectSamePictures(c, japanese, kJapaneseLocale.name);
}

}  // namespace
