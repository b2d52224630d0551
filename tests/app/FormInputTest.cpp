// The wheel and the page keys as a Windows form takes them: the wheel goes to the focused control
// only, and Ctrl+Tab / Ctrl+Shift+Tab turn the pages from every control.
#include "FormFixture.h"

#include <QLineEdit>
#include <QListView>
#include <QWheelEvent>

namespace {

class FormInputTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        Open(SrmBuilder().Valid(1).WriteTo(dir, "input.srm"));
    }
    // One notch of the wheel, downwards, over the middle of `widget`.
    static void Wheel(QWidget* widget)
    {
        const QPointF at = QRectF(widget->rect()).center();
        QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
        QApplication::processEvents();
    }
    QTabWidget* Pages() const { return Control<QTabWidget>(QStringLiteral("pCtrl")); }
};

TEST_F(FormInputTest, AComboBoxWithoutTheFocusIgnoresTheWheelAndDoesNotTakeTheFocus)
{
    struct ComboCase {
        const char* combo;
        int page;
        int grid;  // the grid of that page, which holds the focus
    };
    for (const ComboCase& c : {ComboCase{"cmbTitle", 0, 1}, ComboCase{"cmbChara", 1, 2}}) {
        SCOPED_TRACE(c.combo);
        QComboBox* combo = Combo(c.combo);
        ShowPage(c.page);
        combo->setCurrentIndex(1);
        const int before = combo->currentIndex();
        FocusCell(c.grid, 1, 1);
        ASSERT_TRUE(Grid(c.grid)->hasFocus());
        Wheel(combo);
        EXPECT_EQ(combo->currentIndex(), before);
        EXPECT_TRUE(Grid(c.grid)->hasFocus());
        // Qt's own policy would give a combo box the focus for a turn of the wheel over it.
        EXPECT_NE(combo->focusPolicy(), Qt::WheelFocus);
    }
}

TEST_F(FormInputTest, TheWheelGoesToTheFocusedControlWhereverThePointerIs)
{
    QComboBox* title = Combo("cmbTitle");
    ShowPage(0);
    title->setCurrentIndex(1);
    title->setFocus();
    ASSERT_TRUE(title->hasFocus());
    Wheel(Grid(1)->viewport());
    EXPECT_EQ(title->currentIndex(), 2);
    EXPECT_EQ(Grid(1)->TopRow(), 1) << "the grid under the pointer scrolled";

    // A focused grid takes the wheel over a combo box as its own.
    FocusCell(1, 1, 1);
    Wheel(title);
    EXPECT_EQ(title->currentIndex(), 2);
    EXPECT_GT(Grid(1)->TopRow(), 1);
}

TEST_F(FormInputTest, CtrlTabTurnsThePagesFromEveryKindOfControl)
{
    struct FromCase {
        const char* control;
        int page;
    };
    const FromCase cases[] = {
        {"cmbTitle", 0},  {"sGrid1", 0},    {"clstOugi", 0},   {"txtValue1", 0}, {"btnStatus1", 0},
        {"cmbChara", 1},  {"rdoChara2", 1}, {"clstJutu", 1},   {"chkNpc", 1},    {"sGrid3", 2},
        {"txtValue7", 2}, {"clstItem", 2},  {"btnSetItem", 2},
    };
    for (const FromCase& c : cases) {
        SCOPED_TRACE(c.control);
        ShowPage(c.page);
        auto* control = Control<QWidget>(QString::fromLatin1(c.control));
        control->setEnabled(true);
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        QTest::keyClick(control, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(Pages()->currentIndex(), (c.page + 1) % 3);

        ShowPage(c.page);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(Pages()->currentIndex(), (c.page + 2) % 3);
    }
}

TEST_F(FormInputTest, CtrlTabTurnsThePageFromAnOpenGridEditorWhichFinishesItsEdit)
{
    FocusCell(1, 1, 1);
    Keys(QStringLiteral("300"));
    ASSERT_TRUE(Grid(1)->EditorMode());
    Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Pages()->currentIndex(), 1);
    EXPECT_FALSE(Grid(1)->EditorMode());
    EXPECT_EQ(Cell(1, 1, 1), "255");
}

// The filter watches the widgets of the window alone, each from the moment it joins: a control built
// elsewhere and moved into a page, with a control of its own inside, is caught like one built there,
// wheel and focus policy included.
TEST_F(FormInputTest, ControlsMovedIntoTheWindowLaterTakeTheKeysAndTheWheelAsItsOwn)
{
    ShowPage(0);
    auto* holder = new QWidget;
    auto* edit = new QLineEdit(holder);
    auto* combo = new QComboBox(holder);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    combo->move(0, 30);
    holder->setParent(Control<QWidget>(QStringLiteral("tab1")));
    holder->show();
    EXPECT_NE(combo->focusPolicy(), Qt::WheelFocus);

    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    Wheel(combo);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Pages()->currentIndex(), 1);
}

}  // namespace
