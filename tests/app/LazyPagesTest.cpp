// The form builds its second and third pages after the first paint, or earlier when one is shown or a
// load fills them. Whichever comes first, the form the user meets is the one a build at once gives:
// the same controls in the same places, captions, fonts, Tags, states and focus order, each control
// once; a page shown early is on screen whole; a load fills pages that were never built; and the
// build pending after the first paint neither repeats nor outlives the form.
#include "FormSnapshot.h"
#include "SlotOffsets.h"
#include "SrmBuilder.h"
#include "app/FrmMain.h"
#include "app/ScriptedPrompter.h"
#include "testsupport/FaultInjectingFileServices.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class LazyPagesTest : public ::testing::Test {
protected:
    std::unique_ptr<TFrmMain> NewForm() { return std::make_unique<TFrmMain>(prompter, files); }

    // On screen and active, without giving the event loop a turn: the first paint, and with it the
    // build it schedules, has not happened yet.
    static void ShowWithoutPaint(TFrmMain& form)
    {
        form.show();
        QApplication::setActiveWindow(&form);
    }
    // On screen and active, after the event loop has run until every page is built.
    static void ShowAndSettle(TFrmMain& form)
    {
        ShowWithoutPaint(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_TRUE(QTest::qWaitFor([&form] { return form.PagesBuilt(); }));
    }
    static void ShowPage(TFrmMain& form, int page)
    {
        form.findChild<QTabWidget*>(QStringLiteral("pCtrl"))->setCurrentIndex(page);
    }
    // The snapshot after every page has been on screen once (a page takes its size when first shown).
    static QStringList AfterVisitingEveryPage(TFrmMain& form)
    {
        for (int page : {1, 2, 0})
            ShowPage(form, page);
        return FormSnapshot::Take(form);
    }
    void Open(TFrmMain& form, const QString& path)
    {
        prompter.QueueOpen(path);
        form.findChild<QAction*>(QStringLiteral("mnuOpen"))->trigger();
    }
    // Slot 1 full of bytes that differ from one another, so that every page shows values of its own.
    QString SaveFile() const { return SrmBuilder().Pattern().Valid(1).WriteTo(dir, QStringLiteral("lazy.srm")); }

    // The reference: every page built before the form is first shown.
    static QStringList BuiltAtOnce(std::unique_ptr<TFrmMain> form)
    {
        form->BuildPages();
        ShowWithoutPaint(*form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return AfterVisitingEveryPage(*form);
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    savedata::FaultInjectingFileServices files;
};

TEST_F(LazyPagesTest, EveryOrderOfBuildingGivesTheFormBuiltAtOnce)
{
    const QStringList reference = BuiltAtOnce(NewForm());
    ASSERT_GT(reference.size(), 90);
    // Page by page, each in reading order.
    EXPECT_TRUE(reference.contains(QStringLiteral(
        "focus chain|sGrid1,clstOugi,btnSelClst1,btnSelClst2,txtValue1,cmbTitle,btnStatus1,btnStatus2,btnStatus3,"
        "sGrid2,rdoChara2,rdoChara3,rdoChara4,rdoChara5,clstJutu,cmbChara,chkNpc,btnSelClst3,btnSelClst4,"
        "btnStatus4,btnStatus5,btnStatus6,clstEvnt,clstItem,btnSelClst5,btnSelClst6,txtValue2,txtValue3,txtValue4,"
        "txtValue5,txtValue6,txtValue7,txtValue8,txtValue9,txtValue10,btnSetItem,sGrid3")));

    struct Case {
        const char* name;
        std::function<void(TFrmMain&)> steps;
    };
    const Case cases[] = {
        {"built after the first paint", [](TFrmMain&) {}},
        {"page 3 shown first, then page 2",
         [](TFrmMain& form) {
             ShowPage(form, 2);
             ShowPage(form, 1);
             ShowPage(form, 0);
         }},
        {"page 2 shown first",
         [](TFrmMain& form) {
             ShowPage(form, 1);
             ShowPage(form, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = NewForm();
        ShowWithoutPaint(*form);
        c.steps(*form);
        ShowAndSettle(*form);
        EXPECT_EQ(FormSnapshot::Difference(AfterVisitingEveryPage(*form), reference), "");
    }

    SCOPED_TRACE("page 2 made current before the form is shown");
    auto form = NewForm();
    ShowPage(*form, 1);
    ShowPage(*form, 0);
    ShowAndSettle(*form);
    EXPECT_EQ(FormSnapshot::Difference(AfterVisitingEveryPage(*form), reference), "");
}

TEST_F(LazyPagesTest, APageShownBeforeTheBuildAfterThePaintIsWholeOnScreenAndBuiltOnce)
{
    auto form = NewForm();
    ShowWithoutPaint(*form);
    ShowPage(*form, 2);
    auto* inventory = form->findChild<TStrColGrid*>(QStringLiteral("sGrid3"));
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->Cells(3, 1), QStringLiteral("（なし）"));
    QWidget* itemsPage = form->findChild<QWidget*>(QStringLiteral("tab3"));
    for (QWidget* control : itemsPage->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
    EXPECT_FALSE(form->PagesBuilt());

    ShowAndSettle(*form);
    const auto controls = form->findChildren<QWidget*>().size();
    EXPECT_EQ(form->findChild<TStrColGrid*>(QStringLiteral("sGrid3")), inventory);
    // More paints, the pages shown again, the window hidden and shown: nothing is built a second time.
    for (int page : {1, 2, 0})
        ShowPage(*form, page);
    form->hide();
    ShowWithoutPaint(*form);
    form->repaint();
    QApplication::processEvents();
    EXPECT_EQ(form->findChildren<QWidget*>().size(), controls);
}

// A switch of pages from a focused control moves the focus to the control after it in the focus chain
// that lies on the new page; built late, the page must lead to the same control.
TEST_F(LazyPagesTest, ASwitchOfPagesMovesTheFocusAsInAFormBuiltAtOnce)
{
    struct Case {
        const char* focused;
        int page;
    };
    const Case cases[] = {{"txtValue1", 2}, {"txtValue1", 1}, {"clstOugi", 2}, {"sGrid1", 1}, {"cmbTitle", 2}};
    auto focusAfterSwitch = [](TFrmMain& form, const Case& c) {
        QWidget* focused = form.findChild<QWidget*>(QString::fromLatin1(c.focused));
        focused->setEnabled(true);
        focused->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), focused);
        ShowPage(form, c.page);
        return QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName() : QString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.focused) + " to page " + std::to_string(c.page + 1));
        auto atOnce = NewForm();
        atOnce->BuildPages();
        ShowWithoutPaint(*atOnce);
        ASSERT_TRUE(QTest::qWaitForWindowActive(atOnce.get()));
        const QString expected = focusAfterSwitch(*atOnce, c);
        atOnce.reset();

        auto late = NewForm();
        ShowWithoutPaint(*late);
        const QString focus = focusAfterSwitch(*late, c);
        EXPECT_FALSE(late->PagesBuilt());
        EXPECT_EQ(focus, expected);
        EXPECT_NE(focus, QStringLiteral("tab%1").arg(c.page + 1));
    }
}

// A load fills all three pages. Opened before the pages were built, the file must reach them, and the
// build scheduled by the first paint must not empty them afterwards.
TEST_F(LazyPagesTest, ALoadFillsPagesNeverBuiltAndTheLaterBuildKeepsWhatItFilled)
{
    const QString path = SaveFile();
    auto atOnce = NewForm();
    ShowAndSettle(*atOnce);
    Open(*atOnce, path);
    ASSERT_TRUE(atOnce->FileLoaded());
    const QStringList reference = AfterVisitingEveryPage(*atOnce);
    atOnce.reset();

    auto form = NewForm();
    ShowWithoutPaint(*form);
    form->repaint();  // the first paint: the build of the other pages is scheduled, not done
    ASSERT_FALSE(form->PagesBuilt());
    Open(*form, path);
    ASSERT_TRUE(form->FileLoaded());
    EXPECT_TRUE(form->PagesBuilt());
    EXPECT_TRUE(form->findChild<QPushButton*>(QStringLiteral("btnSetItem"))->isEnabled());
    QApplication::processEvents();
    ShowAndSettle(*form);
    EXPECT_EQ(FormSnapshot::Difference(AfterVisitingEveryPage(*form), reference), "");
}

// A refused file empties the window: every page that is built, whichever they are at that moment,
// and the pages built afterwards start empty too. Either way the window is the one a fresh form shows.
TEST_F(LazyPagesTest, ARefusedFileLeavesEveryPageAsAFreshFormShowsIt)
{
    const QStringList reference = BuiltAtOnce(NewForm());
    // Every page filled, the equipment labels of both character pages with items' names too.
    SrmBuilder filled;
    filled.Pattern().Valid(1);
    for (int k = 0; k < 7; ++k) {
        filled.Put(1, slot::kLeadEquipment + 2 * k, 2, static_cast<std::uint32_t>(1 + k));
        filled.Put(1, slot::Companion(2) + slot::kCompanionEquipment + 2 * k, 2, static_cast<std::uint32_t>(11 + k));
    }
    const QString loaded = filled.WriteTo(dir, QStringLiteral("filled.srm"));
    const QString tooSmall = SrmBuilder(100).WriteTo(dir, QStringLiteral("small.srm"));
    struct Case {
        const char* name;
        std::function<void(TFrmMain&)> before;
    };
    const Case cases[] = {
        {"every page built and filled by a load",
         [this, &loaded](TFrmMain& form) {
             ShowAndSettle(form);
             Open(form, loaded);
             ASSERT_TRUE(form.FileLoaded());
             ASSERT_NE(form.findChild<QLabel*>(QStringLiteral("lblSoubi14"))->text(), QStringLiteral("（なし）"));
         }},
        {"only the first page built", [](TFrmMain& form) { ShowWithoutPaint(form); }},
        {"the first and the third page built",
         [](TFrmMain& form) {
             ShowWithoutPaint(form);
             ShowPage(form, 2);
             ShowPage(form, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = NewForm();
        c.before(*form);
        Open(*form, tooSmall);
        ASSERT_FALSE(form->FileLoaded());
        ShowAndSettle(*form);
        EXPECT_EQ(FormSnapshot::Difference(AfterVisitingEveryPage(*form), reference), "");
    }
}

// The build scheduled by the first paint belongs to the form: a form closed and destroyed before the
// event loop ran it leaves nothing behind that runs.
TEST_F(LazyPagesTest, AFormDestroyedBeforeItsScheduledBuildLeavesNothingToRun)
{
    auto form = NewForm();
    ShowWithoutPaint(*form);
    form->repaint();
    ASSERT_FALSE(form->PagesBuilt());
    form.reset();
    QApplication::processEvents();
    QApplication::processEvents();
    SUCCEED();
}

}  // namespace
