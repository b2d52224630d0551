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

#include <algorithm>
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

// A player's display scale, as QT_SCALE_FACTOR gives it (Xft.dpi 120, 144 and 168 give the fractional ones).
struct Scale {
    const char* name;
    const char* factor;
    double ratio;
};

void PrintTo(const Scale& scale, std::ostream* out) { *out << scale.factor; }

const Scale kScales[] = {
    {"x100", "1", 1.0}, {"x125", "1.25", 1.25}, {"x150", "1.5", 1.5}, {"x175", "1.75", 1.75}, {"x200", "2", 2.0},
};

// The colours of a fixed cell's raised edge and of the grid lines, which the form keeps on every desktop.
constexpr QRgb kLight = 0xFFFFFFFFu;
constexpr QRgb kDark = 0xFF808080u;
constexpr QRgb kLine = 0xFF000000u;
constexpr QRgb kFace = 0xFFEFEFEFu;
constexpr QRgb kGridLine = 0xFFC0C0C0u;  // between two cells that are not fixed

// Logical form coordinates as they land in a picture of the given scale, give or take a device pixel.
int Device(int logical, double ratio) { return static_cast<int>(logical * ratio + 0.5); }

// One straight run of device pixels across a picture: a row (from x0 to x1 at y) or a column.
class Strip {
public:
    Strip(const QImage& image, bool horizontal, int from, int to)
        : image_(image), horizontal_(horizontal), from_(from), to_(to)
    {}

    QRgb At(int position, int along) const
    {
        return horizontal_ ? image_.pixel(along, position) : image_.pixel(position, along);
    }
    bool All(int position, QRgb colour) const
    {
        for (int along = from_; along <= to_; ++along)
            if (At(position, along) != colour)
                return false;
        return true;
    }
    bool Any(int position, QRgb colour) const
    {
        for (int along = from_; along <= to_; ++along)
            if (At(position, along) == colour)
                return true;
        return false;
    }
    // How many strips in a row, starting at position and going in step, are all of colour.
    int Run(int position, int step, QRgb colour) const
    {
        int n = 0;
        while (All(position + n * step, colour))
            ++n;
        return n;
    }

private:
    const QImage& image_;
    bool horizontal_;
    int from_, to_;
};

// What is wrong with one side pair of a fixed cell's raised edge, empty when nothing is: the light
// edge on the near side (top or left) and the dark edge on the far side (bottom or right), each
// exactly `thickness` device pixels, the dark one touching the grid line beyond it and the light one
// with no face-coloured seam before it.
std::string EdgeFaults(const Strip& strip, int nearEdge, int farEdge, int thickness, double ratio)
{
    std::string faults;
    int line = farEdge - 2;
    while (line <= farEdge + 3 && !strip.All(line, kLine))
        ++line;
    if (line > farEdge + 3) {
        faults += " no grid line beyond the dark edge;";
    } else {
        const int dark = strip.Run(line - 1, -1, kDark);
        if (dark != thickness)
            faults += " dark edge " + std::to_string(dark) +
                      " px (face before the grid line: " + (strip.Any(line - 1, kFace) ? "a seam" : "no") + ");";
        const int lineWidth = strip.Run(line, 1, kLine);
        if (lineWidth < static_cast<int>(ratio) || lineWidth > static_cast<int>(ratio + 0.999))
            faults += " grid line " + std::to_string(lineWidth) + " px;";
    }
    int light = nearEdge - 2;
    while (light <= nearEdge + 3 && !strip.All(light, kLight))
        ++light;
    if (light > nearEdge + 3) {
        faults += " no light edge;";
    } else {
        const int width = strip.Run(light, 1, kLight);
        if (width != thickness)
            faults += " light edge " + std::to_string(width) + " px;";
        if (strip.Any(light - 1, kFace))
            faults += " a seam before the light edge;";
    }
    return faults;
}

class ScaledLook : public ::testing::TestWithParam<Scale> {
protected:
    static void SetUpTestSuite() { scratch_ = new QTemporaryDir; }
    static void TearDownTestSuite()
    {
        delete scratch_;
        drawn_.clear();
    }

    // The form at this scale, drawn once for all the tests of the scale.
    static const Portrait& Drawn()
    {
        const Scale& scale = GetParam();
        const auto found = drawn_.find(scale.name);
        if (found != drawn_.end())
            return found->second;
        Setting setting{scale.name, kJapaneseLocale.environment};
        setting.environment.emplace_back("QT_SCALE_FACTOR", scale.factor);
        const Portrait& portrait = drawn_[scale.name] = Draw(setting, *scratch_);
        const auto said = portrait.facts.find(QStringLiteral("scale"));
        EXPECT_TRUE(said != portrait.facts.end() && said->second.toDouble() == scale.ratio)
            << "the scale did not reach the application";
        return portrait;
    }

    static QTemporaryDir* scratch_;
    static std::map<std::string, Portrait> drawn_;
};

QTemporaryDir* ScaledLook::scratch_ = nullptr;
std::map<std::string, Portrait> ScaledLook::drawn_;

// At every scale every fixed cell keeps its raised edge: light top and left, dark bottom and right,
// each as thick as the scale rounds to on every cell, with no seam against the grid lines. At 1x and
// 2x this is the exact look the grids have always had.
TEST_P(ScaledLook, EveryFixedCellOfTheThreeGridsHasEvenRaisedEdges)
{
    const double ratio = GetParam().ratio;
    const int thickness = std::max(1, static_cast<int>(ratio + 0.5));
    const Portrait& portrait = Drawn();
    ASSERT_EQ(portrait.pages.size(), static_cast<std::size_t>(kPages));
    for (const char* grid : {"sGrid1", "sGrid2", "sGrid3"}) {
        const auto fact = portrait.facts.find(QStringLiteral("fixed cells ") + QString::fromLatin1(grid));
        ASSERT_TRUE(fact != portrait.facts.end()) << grid;
        const QStringList fields = fact->second.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(fields.size(), 10) << grid << ": too few fixed cells in view";
        const QImage page =
            portrait.pages.at(static_cast<std::size_t>(fields[0].toInt() - 1)).convertToFormat(QImage::Format_RGB32);
        int faulty = 0;
        for (qsizetype i = 1; i < fields.size(); ++i) {
            const QStringList n = fields[i].split(QLatin1Char(','));
            ASSERT_EQ(n.size(), 4);
            const int left = Device(n[0].toInt(), ratio), top = Device(n[1].toInt(), ratio);
            const int right = Device(n[0].toInt() + n[2].toInt(), ratio),
                      bottom = Device(n[1].toInt() + n[3].toInt(), ratio);
            // The middle of each side, clear of the corners.
            const int margin = 2 * thickness + 2;
            const std::string faults =
                EdgeFaults(Strip(page, true, left + margin, right - margin), top, bottom, thickness, ratio) +
                EdgeFaults(Strip(page, false, top + margin, bottom - margin), left, right, thickness, ratio);
            if (!faults.empty()) {
                ++faulty;
                ADD_FAILURE() << grid << " cell at " << fields[i].toStdString() << ":" << faults;
            }
        }
        EXPECT_EQ(faulty, 0) << grid << ": " << faulty << " of " << fields.size() - 1 << " fixed cells";
    }
}

// The open editor covers its cell whole: no dot of the focus frame drawn before it opened shows
// beside it. The picture is the window as the X server shows it after a click on the cell and a
// typed digit; the cell's left edge is the row header's dark line, its top the grid line above it.
TEST_P(ScaledLook, TheOpenEditorLeavesNoDotOfTheFocusFrame)
{
    const double ratio = GetParam().ratio;
    const Portrait& portrait = Drawn();
    const auto fact = portrait.facts.find(QStringLiteral("edited cell"));
    ASSERT_TRUE(fact != portrait.facts.end());
    const QStringList n = fact->second.split(QLatin1Char(','));
    ASSERT_EQ(n.size(), 4);
    const QImage picture(scratch_->filePath(QString::fromLatin1(GetParam().name) + QStringLiteral("/editing.png")));
    ASSERT_FALSE(picture.isNull());
    const QImage page = picture.convertToFormat(QImage::Format_RGB32);
    const int left = Device(n[0].toInt(), ratio), top = Device(n[1].toInt(), ratio);
    const int right = Device(n[0].toInt() + n[2].toInt(), ratio), bottom = Device(n[1].toInt() + n[3].toInt(), ratio);
    // Inside the grid lines round the cell, the editor's own white shows on every side.
    const Strip across(page, true, left + 3, right - 4), down(page, false, top + 3, bottom - 4);
    int x = left - 2;
    while (x < left + 2 && !down.All(x, kLine))
        ++x;
    x += down.Run(x, 1, kLine);
    int y = top - 2;
    while (y < top + 2 && !across.All(y, kGridLine))
        ++y;
    y += across.Run(y, 1, kGridLine);
    EXPECT_TRUE(down.All(x, kLight)) << "the column right of the grid line at x " << x << " is not all white";
    EXPECT_TRUE(across.All(y, kLight)) << "the row below the grid line at y " << y << " is not all white";
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledLook, ::testing::ValuesIn(kScales),
                         [](const ::testing::TestParamInfo<Scale>& param) { return std::string(param.param.name); });

}  // namespace
