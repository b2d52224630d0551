// The four check-list boxes never scroll sideways, as a Windows list box made without the horizontal
// scroll style: whatever face the locale gives and at any screen scale, a name wider than the box is
// cut at its edge, no horizontal scroll bar covers the bottom entry in view, and the box shows as many
// entries as its height holds.
#include "FormFixture.h"
#include "app/Utf8.h"
#include "savedata/NameTables.h"

#include <QFontInfo>
#include <QProcess>
#include <QScrollBar>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <locale.h>
#include <map>

namespace {

struct ListRow {
    const char* name;
    int page;
    int entriesInView;  // the box's height less its two 2-pixel edges, in 12-pixel entries
};

constexpr ListRow kLists[] = {
    {"clstOugi", 0, 8},  // 100 high
    {"clstJutu", 1, 8},  // 100 high
    {"clstEvnt", 2, 5},  // 64 high
    {"clstItem", 2, 5},  // 64 high
};

// The line a run in this process prints per list, read back by the test that runs it under each
// locale and scale.
constexpr const char* kFigure = "entries-in-view";

int EntriesInView(TCheckListBox* list)
{
    const QRect room = list->viewport()->rect();
    int inView = 0;
    for (int row = 0; row < list->Count(); ++row)
        inView += room.contains(list->visualItemRect(list->item(row))) ? 1 : 0;
    return inView;
}

QPoint CheckBoxOf(TCheckListBox* list, int row)
{
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualItemRect(list->item(row));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
}

void Fill(TCheckListBox* list, const QStringList& names)
{
    list->Clear();
    for (const QString& name : names)
        list->AddItem(name);
    list->SetItemIndex(0);
    list->scrollToTop();
    QApplication::processEvents();  // the view lays its entries out in the event loop's next pass
}

QStringList Names(TCheckListBox* list)
{
    QStringList names;
    for (int row = 0; row < list->Count(); ++row)
        names << list->item(row)->text();
    return names;
}

QStringList LongestFirst(TCheckListBox* list, QStringList names)
{
    const QFontMetrics metrics = list->fontMetrics();
    std::stable_sort(names.begin(), names.end(), [&metrics](const QString& a, const QString& b) {
        return metrics.horizontalAdvance(a) > metrics.horizontalAdvance(b);
    });
    return names;
}

// A box's right-hand pixels in its top entry, where a name wider than the box ends.
QImage RightEdgeOfTopEntry(TCheckListBox* list)
{
    const QImage image = list->viewport()->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QRect entry = list->visualItemRect(list->item(0));
    const QRect edge(entry.right() - 5, entry.top(), 6, entry.height());
    return image.copy(QRect((edge.topLeft().toPointF() * ratio).toPoint(), (edge.size().toSizeF() * ratio).toSize()));
}

class ListsInThisProcess : public FormTest {
protected:
    // The names as the list holds them and longest first: the view sizes every entry like the first.
    void ExpectNoSidewaysScroll(TCheckListBox* list, const ListRow& row, const char* what)
    {
        const QStringList names = Names(list);
        for (const QStringList& order : {names, LongestFirst(list, names)}) {
            SCOPED_TRACE(what);
            SCOPED_TRACE(order.front().toStdString());
            Fill(list, order);
            EXPECT_FALSE(list->horizontalScrollBar()->isVisibleTo(list));
            EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "the box can still scroll sideways";
            const int inView = EntriesInView(list);
            EXPECT_EQ(inView, row.entriesInView);
            for (int r = 0; r < list->Count(); ++r)
                EXPECT_LE(list->visualItemRect(list->item(r)).right(), list->viewport()->rect().right()) << r;

            // The bottom entry in view takes a click on its check box, and nothing else does.
            ASSERT_GT(inView, 0);
            const int bottom = inView - 1;
            const QPoint box = CheckBoxOf(list, bottom);
            ASSERT_EQ(list->childAt(list->viewport()->mapTo(list, box)), list->viewport());
            const bool before = list->Checked(bottom);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
            QApplication::processEvents();
            EXPECT_NE(list->Checked(bottom), before) << "the bottom entry's check box did not toggle";
            EXPECT_EQ(list->ItemIndex(), bottom);
            EXPECT_EQ(EntriesInView(list), row.entriesInView) << "the click scrolled the box";
            figures_[row.name] = inView;
        }
        Fill(list, names);
    }

    std::map<std::string, int> figures_;
};

TEST_F(ListsInThisProcess, NoNameMakesAListScrollSideways)
{
    // A run under a locale or a scale that this process did not get would prove nothing.
    if (const char* wanted = std::getenv("LC_ALL"); wanted != nullptr && *wanted != '\0') {
        ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), wanted) << "the locale " << wanted << " is not installed";
    }
    const double scale =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;

    for (const ListRow& row : kLists) {
        SCOPED_TRACE(row.name);
        ShowPage(row.page);
        TCheckListBox* list = List(row.name);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->devicePixelRatio(), scale);
        if (std::string_view(row.name) == "clstJutu") {
            for (int character : {1, 2, 3}) {
                ChooseCharacter(character);
                ExpectNoSidewaysScroll(list, row, savedata::CharacterNames[static_cast<std::size_t>(character)].data());
            }
        } else {
            ExpectNoSidewaysScroll(list, row, "as the form fills it");
        }

        // A name far wider than the box is cut at the edge: the last pixels show its own letters,
        // which differ between two such names, where an ellipsis would look the same in both.
        Fill(list, {QString(40, QChar(u'あ'))});
        const QImage first = RightEdgeOfTopEntry(list);
        Fill(list, {QString(40, QChar(u'ロ'))});
        EXPECT_FALSE(first == RightEdgeOfTopEntry(list)) << "the names end in the same ellipsis";
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);

        std::cout << kFigure << ' ' << row.name << ' ' << figures_[row.name] << " face \""
                  << QFontInfo(list->font()).family().toStdString() << "\"\n";
    }
}

struct Setting {
    const char* locale;
    const char* scale;
    const char* style;  // a desktop's Qt style, whose frames and scroll bars differ; "" for Qt's own
};

TEST(ListsUnderEveryLocaleAndScale, ShowTheSameEntriesAndNoSidewaysBar)
{
    // The Japanese locale makes fontconfig name the faces in Japanese, which once gave the form a
    // wider fallback face; it has to exist for this test to show anything.
    if (locale_t japanese = newlocale(LC_ALL_MASK, "ja_JP.UTF-8", nullptr))
        freelocale(japanese);
    else
        FAIL() << "the locale ja_JP.UTF-8 is not installed: scripts/install-deps generates it";

    const Setting settings[] = {
        {"C.UTF-8", "1", ""},     {"C.UTF-8", "2", ""},        {"ja_JP.UTF-8", "1", ""},
        {"ja_JP.UTF-8", "2", ""}, {"C.UTF-8", "1", "windows"}, {"ja_JP.UTF-8", "2", "windows"},
    };
    for (const Setting& setting : settings) {
        const std::string name = std::string(setting.locale) + " " + setting.scale + "x " + setting.style;
        SCOPED_TRACE(name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LC_ALL", setting.locale);
        environment.insert("LANG", setting.locale);
        environment.insert("QT_SCALE_FACTOR", setting.scale);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.remove("QT_STYLE_OVERRIDE");
        if (*setting.style != '\0')
            environment.insert("QT_STYLE_OVERRIDE", setting.style);
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=ListsInThisProcess.*"), QStringLiteral("--gtest_brief=1")});
        ASSERT_TRUE(run.waitForFinished(120000));
        const QString output = QString::fromUtf8(run.readAll());
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();

        std::map<std::string, int> figures;
        for (const QString& line : output.split(u'\n')) {
            const QStringList words = line.split(u' ');
            if (words.size() >= 3 && words[0] == QLatin1String(kFigure)) {
                figures[words[1].toStdString()] = words[2].toInt();
                std::cout << name << ": " << line.toStdString() << '\n';
            }
        }
        for (const ListRow& row : kLists)
            EXPECT_EQ(figures.count(row.name) ? figures[row.name] : -1, row.entriesInView) << row.name;
    }
}

}  // namespace
