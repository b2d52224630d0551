// The form drawn under a player's desktop settings must be the form drawn under the defaults, face
// for face and pixel for pixel. Each setting takes effect only when a program starts with it, so every
// picture comes from a process of its own (form_portrait).
#include "tests/look/PictureDifference.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kPages = 3;

struct Setting {
    const char* name;
    std::vector<std::pair<const char*, const char*>> environment;
};

// What form_portrait drew and said: "key: value" lines (the faces, what the desktop gave) and a
// picture of each page.
struct Portrait {
    std::map<QString, QString> facts;
    std::vector<QImage> pages;

    QString Faces() const
    {
        auto fact = [this](const char* key) {
            const auto found = facts.find(QString::fromLatin1(key));
            return found == facts.end() ? QString() : found->second;
        };
        return fact("form face") + QStringLiteral(" / ") + fact("grid face");
    }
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
    const QStringList lines = QString::fromUtf8(portraitist.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        if (colon > 0)
            portrait.facts[line.left(colon)] = line.mid(colon + 2).trimmed();
    }
    for (int page = 1; page <= kPages; ++page)
        portrait.pages.emplace_back(QDir(folder).filePath(QStringLiteral("page%1.png").arg(page)));
    return portrait;
}

void ExpectSamePictures(const Portrait& expected, const Portrait& actual, const char* setting)
{
    ASSERT_EQ(expected.pages.size(), static_cast<std::size_t>(kPages));
    ASSERT_EQ(actual.pages.size(), static_cast<std::size_t>(kPages));
    for (int page = 0; page < kPages; ++page) {
        const Difference difference = Compare(expected.pages[page], actual.pages[page]);
        EXPECT_EQ(difference.pixels, 0) << setting << ", page " << page + 1 << ": " << difference.pixels
                                        << " pixels differ in (" << difference.where.x() << ", " << difference.where.y()
                                        << ") " << difference.where.width() << " x " << difference.where.height()
                                        << "; sizes " << expected.pages[page].width() << " x "
                                        << expected.pages[page].height() << " and " << actual.pages[page].width()
                                        << " x " << actual.pages[page].height();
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
    ASSERT_FALSE(c.facts.empty());
    EXPECT_EQ(japanese.Faces().toStdString(), c.Faces().toStdString());
    ExpectSamePictures(c, japanese, kJapaneseLocale.name);
}

// A desktop whose theme or style differs from Qt's defaults, in the players' locale.
struct Desktop {
    const char* name;
    std::vector<std::pair<const char*, const char*>> environment;
    // What the portrait says only when the setting reached the application, so that a setting
    // whose plugin is missing cannot pass unseen.
    const char* fact;
    const char* value;
};

void PrintTo(const Desktop& desktop, std::ostream* out) { *out << desktop.name; }

const Desktop kDesktops[] = {
    {"gtk3_dark_theme", {{"QT_QPA_PLATFORMTHEME", "gtk3"}, {"GTK_THEME", "Adwaita:dark"}}, "desktop palette", "dark"},
    {"adwaita_dark_style", {{"QT_STYLE_OVERRIDE", "Adwaita-Dark"}}, "desktop style", "adwaita-dark"},
    {"windows_style", {{"QT_STYLE_OVERRIDE", "windows"}}, "desktop style", "windows"},
    {"gtk3_dark_theme_and_windows_style",
     {{"QT_QPA_PLATFORMTHEME", "gtk3"}, {"GTK_THEME", "Adwaita:dark"}, {"QT_STYLE_OVERRIDE", "windows"}},
     "desktop palette",
     "dark"},
};

class DesktopLook : public ::testing::TestWithParam<Desktop> {
protected:
    static void SetUpTestSuite()
    {
        scratch_ = new QTemporaryDir;
        plain_ = new Portrait(Draw(kJapaneseLocale, *scratch_));
    }
    static void TearDownTestSuite()
    {
        delete plain_;
        delete scratch_;
    }

    static QTemporaryDir* scratch_;
    static Portrait* plain_;
};

QTemporaryDir* DesktopLook::scratch_ = nullptr;
Portrait* DesktopLook::plain_ = nullptr;

TEST_P(DesktopLook, DrawsTheFormAsThePlainDesktopDoes)
{
    const Desktop& desktop = GetParam();
    Setting setting{desktop.name, kJapaneseLocale.environment};
    setting.environment.insert(setting.environment.end(), desktop.environment.begin(), desktop.environment.end());
    const Portrait themed = Draw(setting, *scratch_);
    ASSERT_FALSE(plain_->facts.empty());
    ASSERT_FALSE(themed.facts.empty());
    const auto fact = themed.facts.find(QString::fromLatin1(desktop.fact));
    ASSERT_TRUE(fact != themed.facts.end() && fact->second == QString::fromLatin1(desktop.value))
        << desktop.name << " did not reach the application (" << desktop.fact << " should be " << desktop.value
        << "); scripts/install-deps installs its theme and styles";
    EXPECT_EQ(themed.Faces().toStdString(), plain_->Faces().toStdString());
    ExpectSamePictures(*plain_, themed, desktop.name);
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopLook, ::testing::ValuesIn(kDesktops),
                         [](const ::testing::TestParamInfo<Desktop>& param) { return std::string(param.param.name); });

}  // namespace
