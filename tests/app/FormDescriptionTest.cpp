// The form as the user meets it at start: every control's kind, place, size, caption, Tag and
// enabled state, the menu, and the three grids' configuration, each read from the live form and
// held against a table written from the form description.
#include "FormFixture.h"
#include "app/FormLayout.h"
#include "app/Utf8.h"
#include "platform/Component.h"
#include "savedata/NameTables.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>

#include <map>
#include <span>

namespace {

// Walks expectation tables row by row and compares each row with widgets looked up in the form by
// object name, so those names are the keys that tie table and form together. Controls, lists,
// combo boxes, menu entries, grids and grid cell parameters have separate tables, while the
// equipment labels, edit boxes, pages and starting cell texts are checked by rule or short array.
// No test here opens a file or changes the form, so they need no order among themselves. Fatal
// assertions guard what later lines dereference or index, and the remaining expectations let a row
// report all its differences at once.
enum class Kind { Grid, GroupBox, CheckList, Button, Edit, Label, Combo, CheckBox, Radio };

// The casts accept derived classes too, so a kind means "is at least this widget class". Check
// boxes and radio buttons are no QPushButton, which keeps Kind::Button apart from them although
// all three are abstract buttons. A null widget is of no kind.
bool IsKind(const QWidget* widget, Kind kind)
{
    switch (kind) {
    case Kind::Grid: return dynamic_cast<const TStrColGrid*>(widget) != nullptr;
    case Kind::GroupBox: return dynamic_cast<const QGroupBox*>(widget) != nullptr;
    case Kind::CheckList: return dynamic_cast<const TCheckListBox*>(widget) != nullptr;
    case Kind::Button: return dynamic_cast<const QPushButton*>(widget) != nullptr;
    case Kind::Edit: return dynamic_cast<const TplEdit*>(widget) != nullptr;
    case Kind::Label: return dynamic_cast<const QLabel*>(widget) != nullptr;
    case Kind::Combo: return dynamic_cast<const QComboBox*>(widget) != nullptr;
    case Kind::CheckBox: return dynamic_cast<const QCheckBox*>(widget) != nullptr;
    case Kind::Radio: return dynamic_cast<const QRadioButton*>(widget) != nullptr;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers
    // that check switches over enums can warn when a new Kind gets no case.
    return false;
}

// The text a control shows as its caption or content; empty for grids, lists and combo boxes.
QString CaptionOf(const QWidget* widget)
{
    // The classes tested in this chain are unrelated branches of QWidget, so at most one cast
    // succeeds and their order does not matter.
    if (const auto* label = dynamic_cast<const QLabel*>(widget))
        return label->text();
    // QAbstractButton is the common base of push buttons, check boxes and radio buttons, so one
    // cast serves three of the kinds in the table.
    if (const auto* button = dynamic_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* group = dynamic_cast<const QGroupBox*>(widget))
        return group->title();
    if (const auto* edit = dynamic_cast<const QLineEdit*>(widget))
        return edit->text();
    // A null QString compares equal to an empty one, so the rows of grids, lists and combo boxes
    // simply give "" as their caption.
    return QString();
}

// Zero can serve as the mark because no row gives a control a real width of zero. Only the width
// is tested for it; the height of such a row is then ignored.
constexpr int kSizedToText = 0;  // a label whose size follows its text

// One row per control. The strings are UTF-8 literals, and the object name and the parent's name
// are compared exactly, including case.
struct ControlRow {
    const char* name;
    Kind kind;
    const char* parent;  // a page or a group box; the place is relative to it
    int left, top, width, height;
    const char* caption;
    // Numbered controls of the kinds that carry a Tag repeat the number in their name, such as 7
    // for txtValue7 or 3 for btnSelClst3. Labels, lists, group boxes, combo boxes and the controls
    // without a number have 0.
    int tag;
    bool enabled;  // at start, before any file is opened
};

// clang-format off
const ControlRow kControls[] = {
    // lead character page
    {"sGrid1",      Kind::Grid,      "tab1",  10,  12, 132, 276, "", 1, true},
    {"gbox1",       Kind::GroupBox,  "tab1", 152,   7, 242, 131, "特技・奥義", 0, true},
    {"clstOugi",    Kind::CheckList, "gbox1", 12,  18, 162, 100, "", 0, true},
    {"btnSelClst1", Kind::Button,    "gbox1", 180, 18,  49,  25, "全選択", 1, false},
    {"btnSelClst2", Kind::Button,    "gbox1", 180, 46,  49,  25, "全解除", 2, false},
    {"lblOugi1",    Kind::Label,     "gbox1", 180, 83, kSizedToText, kSizedToText, "修得率 :", 0, true},
    {"txtValue1",   Kind::Edit,      "gbox1", 180, 98,  35,  20, "0", 1, false},
    {"lblOugi2",    Kind::Label,     "gbox1", 221, 103, kSizedToText, kSizedToText, "%", 0, true},
    {"lblTitle",    Kind::Label,     "tab1", 160, 158, kSizedToText, kSizedToText, "肩書き名称 :", 0, true},
    {"cmbTitle",    Kind::Combo,     "tab1", 232, 154, 145,  20, "", 0, true},
    {"btnStatus1",  Kind::Button,    "tab1", 152, 206,  65,  25, "能力推奨", 1, false},
    {"btnStatus2",  Kind::Button,    "tab1", 152, 234,  65,  25, "能力最強", 2, false},
    {"btnStatus3",  Kind::Button,    "tab1", 152, 262,  65,  25, "能力最弱", 3, false},
    {"lblscap1",    Kind::Label,     "tab1", 232, 191,  48,  12, "ぶき :", 0, true},
    {"lblscap2",    Kind::Label,     "tab1", 232, 205,  48,  12, "からだ :", 0, true},
    {"lblscap3",    Kind::Label,     "tab1", 232, 219,  48,  12, "たて :", 0, true},
    {"lblscap4",    Kind::Label,     "tab1", 232, 233,  48,  12, "あたま :", 0, true},
    {"lblscap5",    Kind::Label,     "tab1", 232, 247,  48,  12, "うで :", 0, true},
    {"lblscap6",    Kind::Label,     "tab1", 232, 261,  48,  12, "そのた1 :", 0, true},
    {"lblscap7",    Kind::Label,     "tab1", 232, 275,  48,  12, "そのた2 :", 0, true},
    {"lblSoubi1",   Kind::Label,     "tab1", 288, 191, kSizedToText, kSizedToText, "（なし）", 0, true},
    {"lblSoubi7",   Kind::Label,     "tab1", 288, 275, kSizedToText, kSizedToText, "（なし）", 0, true},
    // companion page
    {"sGrid2",      Kind::Grid,      "tab2",  10,  12, 132, 276, "", 2, true},
    {"gbox2",       Kind::GroupBox,  "tab2", 152,   7, 242,  38, "", 0, true},
    {"rdoChara2",   Kind::Radio,     "gbox2",  8,  13,  49,  17, "2人目", 2, false},
    {"rdoChara3",   Kind::Radio,     "gbox2", 66,  13,  49,  17, "3人目", 3, false},
    {"rdoChara4",   Kind::Radio,     "gbox2", 125, 13,  49,  17, "4人目", 4, false},
    {"rdoChara5",   Kind::Radio,     "gbox2", 184, 13,  49,  17, "5人目", 5, false},
    {"gbox3",       Kind::GroupBox,  "tab2", 152,  50, 242, 131, "キャラクター・特技設定", 0, true},
    {"clstJutu",    Kind::CheckList, "gbox3", 12,  18, 128, 100, "", 0, true},
    {"cmbChara",    Kind::Combo,     "gbox3", 146, 18,  85,  20, "", 0, true},
    {"chkNpc",      Kind::CheckBox,  "gbox3", 146, 43,  81,  17, "NPCキャラ", 0, true},
    {"btnSelClst3", Kind::Button,    "gbox3", 146, 65,  49,  25, "全選択", 3, false},
    {"btnSelClst4", Kind::Button,    "gbox3", 146, 93,  49,  25, "全解除", 4, false},
    {"btnStatus4",  Kind::Button,    "tab2", 152, 206,  65,  25, "能力推奨", 4, false},
    {"btnStatus5",  Kind::Button,    "tab2", 152, 234,  65,  25, "能力最強", 5, false},
    {"btnStatus6",  Kind::Button,    "tab2", 152, 262,  65,  25, "能力最弱", 6, false},
    {"lblscap8",    Kind::Label,     "tab2", 232, 191,  48,  12, "ぶき :", 0, true},
    {"lblscap11",   Kind::Label,     "tab2", 232, 233,  48,  12, "あたま :", 0, true},
    {"lblscap14",   Kind::Label,     "tab2", 232, 275,  48,  12, "そのた2 :", 0, true},
    {"lblSoubi8",   Kind::Label,     "tab2", 288, 191, kSizedToText, kSizedToText, "（なし）", 0, true},
    {"lblSoubi14",  Kind::Label,     "tab2", 288, 275, kSizedToText, kSizedToText, "（なし）", 0, true},
    // events and items page
    {"gbox4",       Kind::GroupBox,  "tab3",  10,   7, 219,  95, "イベント設定", 0, true},
    {"clstEvnt",    Kind::CheckList, "gbox4", 12,  18, 195,  64, "", 0, true},
    {"gbox5",       Kind::GroupBox,  "tab3", 236,   7, 158, 116, "貴重品アイテム", 0, true},
    {"clstItem",    Kind::CheckList, "gbox5", 12,  18, 134,  64, "", 0, true},
    {"btnSelClst5", Kind::Button,    "gbox5", 45,  86,  49,  25, "全選択", 5, false},
    {"btnSelClst6", Kind::Button,    "gbox5", 97,  86,  49,  25, "全解除", 6, false},
    {"lblEve1",     Kind::Label,     "tab3",  14, 110, kSizedToText, kSizedToText, "座標  X :", 0, true},
    {"txtValue2",   Kind::Edit,      "tab3",  64, 106,  32,  20, "0", 2, true},
    {"lblEve2",     Kind::Label,     "tab3", 102, 110, kSizedToText, kSizedToText, "Y :", 0, true},
    {"txtValue3",   Kind::Edit,      "tab3", 120, 106,  32,  20, "0", 3, true},
    {"lblEve3",     Kind::Label,     "tab3", 158, 110, kSizedToText, kSizedToText, "Z :", 0, true},
    {"txtValue4",   Kind::Edit,      "tab3", 176, 106,  46,  20, "0", 4, true},
    {"lblEve4",     Kind::Label,     "tab3",  14, 138, kSizedToText, kSizedToText, "時間 :", 0, true},
    {"txtValue5",   Kind::Edit,      "tab3",  64, 134,  32,  20, "0", 5, true},
    {"lblEve5",     Kind::Label,     "tab3",  99, 138, kSizedToText, kSizedToText, "：", 0, true},
    {"txtValue6",   Kind::Edit,      "tab3", 105, 134,  32,  20, "0", 6, true},
    {"lblEve6",     Kind::Label,     "tab3",  14, 163, kSizedToText, kSizedToText, "ガルド :", 0, true},
    {"txtValue7",   Kind::Edit,      "tab3",  64, 158,  73,  20, "0", 7, true},
    {"lblEve7",     Kind::Label,     "tab3",  14, 187, kSizedToText, kSizedToText, "フード :", 0, true},
    {"txtValue8",   Kind::Edit,      "tab3",  64, 182,  73,  20, "0", 8, true},
    {"lblEve8",     Kind::Label,     "tab3",  14, 211, kSizedToText, kSizedToText, "ｴﾝｶｳﾝﾄ :", 0, true},
    {"txtValue9",   Kind::Edit,      "tab3",  64, 206,  73,  20, "0", 9, true},
    {"GroupBox2",   Kind::GroupBox,  "tab3",  10, 236, 132,  51, "全アイテム個数", 0, true},
    {"txtValue10",  Kind::Edit,      "GroupBox2", 11, 20, 32, 20, "0", 10, true},
    {"lblEve9",     Kind::Label,     "GroupBox2", 48, 24, kSizedToText, kSizedToText, "個に", 0, true},
    {"btnSetItem",  Kind::Button,    "GroupBox2", 78, 17, 45, 25, "設 定", 0, false},
    {"sGrid3",      Kind::Grid,      "tab3", 149, 131, 245, 157, "", 3, true},
};
// clang-format on

class FormDescriptionTest : public FormTest {};

// Each row is looked up in the whole widget tree and then compared property by property. The trace
// adds the control's name to a failure, since the expectations themselves would only print bare
// values.
TEST_F(FormDescriptionTest, EveryControlHasItsKindPlaceSizeCaptionTagAndEnabledState)
{
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.name);
        auto* widget = form->findChild<QWidget*>(QString::fromLatin1(row.name));
        // The lines below dereference the widget. A missing control therefore ends the whole test,
        // and the rows after it go unchecked until it is back.
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(IsKind(widget, row.kind));
        ASSERT_NE(widget->parentWidget(), nullptr);
        // A position is relative to the direct parent, so the place only means something together
        // with this check: btnSelClst1 at (180, 18) is measured from gbox1, not from tab1.
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(row.parent));
        EXPECT_EQ(widget->pos(), QPoint(row.left, row.top));
        // A label sized to its text depends on the font in use, so its expected size is what the
        // widget itself asks for rather than fixed pixels.
        const QSize size = row.width == kSizedToText ? widget->sizeHint() : QSize(row.width, row.height);
        EXPECT_EQ(widget->size(), size);
        EXPECT_EQ(CaptionOf(widget), QString::fromUtf8(row.caption));
        EXPECT_EQ(TagOf(widget), row.tag);
        EXPECT_EQ(widget->isEnabled(), row.enabled);
    }
}

// The form reaches a control of a page not built yet through the page that will hold it: the layout
// names that page for every control it places, and for nothing else.
TEST_F(FormDescriptionTest, TheLayoutNamesThePageOfEveryControlItPlaces)
{
    // Goes the opposite way to the table test: it starts from the widgets found on each page and
    // asks the layout for the page of each name. A control that is on a page but unknown to the
    // layout, or assigned to another page, shows up here.
    int placed = 0;
    for (int page = 0; page < FormLayout::kPageCount; ++page) {
        const auto* pageWidget = form->findChild<QWidget*>(FormLayout::PageName(page));
        ASSERT_NE(pageWidget, nullptr);
        // The search is recursive, so controls inside group boxes count for the page around them.
        // The page itself is not among its own children, which is why "tab1" can be expected to
        // belong to no page below.
        for (const QWidget* control : pageWidget->findChildren<QWidget*>()) {
            const QString name = control->objectName();
            // Qt gives its own helper widgets, such as the viewport of a scroll area, names that
            // start with "qt_", or none at all. Without the skip they would be taken for controls
            // of the form and spoil the count.
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
                continue;
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(FormLayout::PageHolding(name.toStdString()), page);
            ++placed;
        }
    }
    // The sum is 69 rows of kControls plus the 14 equipment labels left out there: lblscap9, 10,
    // 12 and 13, lblSoubi2 to 6 and lblSoubi9 to 13. The number has to change with each control
    // added to or removed from a page. It also keeps the loop from passing because it found
    // nothing.
    EXPECT_EQ(placed, 83);  // every named control of the three pages
    // Besides widgets and menu entries outside the pages, the list holds numbers just beyond a
    // family's range, such as sGrid4, txtValue0 and lblSoubi15. A lookup that matched only the
    // beginning of a name would wrongly accept those.
    for (const char* name :
         {"tab1", "pCtrl", "client", "mnuSave", "sGrid4", "txtValue0", "lblSoubi15", "btnStatus7", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FormLayout::PageHolding(name), -1);
    }
}

TEST_F(FormDescriptionTest, TheEquipmentLabelsStandOneBelowTheOtherInTheFormsTwoColumns)
{
    // Fourteen caption labels of fixed size on the silver ground, fourteen name labels sized to
    // their text, seven on each character page.
    for (int n = 1; n <= 14; ++n) {
        SCOPED_TRACE(n);
        // The remainder restarts the column on the second page. Label 4 gives 191 + 14 * 3 = 233,
        // label 7 gives 275, and label 8 is back at 191. With a height of 12, a step of 14 leaves
        // two pixels between captions.
        const int top = 191 + 14 * ((n - 1) % 7);
        const QString page = n <= 7 ? QStringLiteral("tab1") : QStringLiteral("tab2");
        QLabel* caption = Label(QStringLiteral("lblscap%1").arg(n));
        QLabel* name = Label(QStringLiteral("lblSoubi%1").arg(n));
        EXPECT_EQ(caption->parentWidget()->objectName(), page);
        EXPECT_EQ(caption->geometry(), QRect(232, top, 48, 12));
        // The captions reuse the row labels of the character grids. Label 1 takes StatLabels[12],
        // which the grids show in row 13, and label 7 takes StatLabels[18] from row 19; labels 8
        // to 14 repeat the same seven.
        EXPECT_EQ(caption->text(),
                  ToQString(savedata::StatLabels[static_cast<std::size_t>(12 + (n - 1) % 7)]) + QStringLiteral(" :"));
        // Qt paints a plain label's Window colour only when the widget fills its own background,
        // so the silver in the palette would stay invisible without this flag.
        EXPECT_TRUE(caption->autoFillBackground());
        EXPECT_EQ(caption->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(name->parentWidget()->objectName(), page);
        EXPECT_EQ(name->pos(), QPoint(288, top));
        EXPECT_EQ(name->size(), name->sizeHint());
    }
}

TEST_F(FormDescriptionTest, EditBoxesTakeDigitsRightAlignedWithoutInputMethodUpToTheirLength)
{
    // Entry n - 1 belongs to box n, so box 4 takes five digits, box 7 nine and box 10 two.
    const int maxLengths[] = {3, 3, 3, 5, 3, 3, 9, 5, 9, 2};
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        TplEdit* box = Box(n);
        EXPECT_EQ(box->MaxLength(), maxLengths[n - 1]);
        EXPECT_EQ(box->Alignment(), taRightJustify);
        EXPECT_TRUE(box->NumOnly());
        // The mode is the component's property, while the attribute on the next line is what Qt
        // consults before sending input method events. Checking both shows that the property takes
        // effect on the widget.
        EXPECT_EQ(box->ImeMode(), imDisable);
        EXPECT_FALSE(box->testAttribute(Qt::WA_InputMethodEnabled));
    }
}

TEST_F(FormDescriptionTest, PagesAndRadioButtonsAtStart)
{
    auto* pages = Control<QTabWidget>(QStringLiteral("pCtrl"));
    EXPECT_EQ(pages->parentWidget()->geometry().size(), QSize(413, 331));
    // The pages start five pixels below the top of their parent and reach exactly to its bottom
    // edge: 5 + 326 = 331.
    EXPECT_EQ(pages->geometry(), QRect(0, 5, 413, 326));
    const char* const pageNames[] = {"tab1", "tab2", "tab3"};
    const char* const captions[] = {"クレス設定", "仲間キャラ設定", "イベント・アイテム"};
    // Must stop the test on a wrong count, because QTabWidget::widget() returns null for an index
    // it does not have and the loop dereferences the result.
    ASSERT_EQ(pages->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages->widget(i)->objectName(), QString::fromLatin1(pageNames[i]));
        EXPECT_EQ(pages->tabText(i), QString::fromUtf8(captions[i]));
    }
    // Position 2 is the one chosen at start although all four radio buttons are still disabled
    // then, as their rows in kControls say.
    for (int n = 2; n <= 5; ++n)
        EXPECT_EQ(Radio(n)->isChecked(), n == 2) << n;
}

// ---- lists and combo boxes ----

struct ListRow {
    const char* name;
    // A view of the name table, not a copy, so that table has to outlive the row. An empty span,
    // as for clstJutu, means that the list must have no entries at start.
    std::span<const std::string_view> items;
    QColor background;
};

TEST_F(FormDescriptionTest, CheckListsHoldTheirNamesUncheckedInTwelvePixelEntries)
{
    const ListRow lists[] = {
        {"clstOugi", savedata::SkillNames, ColorToQColor(clWindow)},
        {"clstJutu", {}, ColorToQColor(clBtnFace)},
        {"clstEvnt", savedata::EventNames, ColorToQColor(clWindow)},
        {"clstItem", savedata::ValuableNames, ColorToQColor(clWindow)},
    };
    for (const ListRow& row : lists) {
        SCOPED_TRACE(row.name);
        TCheckListBox* list = List(row.name);
        // The loop below runs to the list's own count but indexes the expected names. A list with
        // too many entries would read past the end of the span, so a wrong count has to stop here.
        ASSERT_EQ(list->Count(), static_cast<int>(row.items.size()));
        for (int i = 0; i < list->Count(); ++i) {
            EXPECT_EQ(list->item(i)->text(), ToQString(row.items[static_cast<std::size_t>(i)])) << i;
            EXPECT_FALSE(list->Checked(i)) << i;
        }
        EXPECT_EQ(list->ItemHeight(), 12);
        // An empty list has no first item to measure, so clstJutu skips these two checks. The item
        // height just above is a setting of the list and can be read without entries.
        if (list->Count() > 0) {
            EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 12);
            EXPECT_EQ(list->ItemIndex(), 0);
        }
        EXPECT_EQ(list->palette().color(QPalette::Base), row.background);
    }
}

struct ComboRow {
    const char* name;
    std::span<const std::string_view> items;
    int dropDownCount;
    // False demands that the input method is off. True demands nothing: the test makes no check
    // for such a row.
    bool inputMethod;
};

TEST_F(FormDescriptionTest, ComboBoxesAreDropDownListsWithItemZeroSelected)
{
    const ComboRow combos[] = {
        {"cmbTitle", savedata::TitleNames, 15, true},
        {"cmbChara", savedata::CharacterNames, 8, false},
    };
    for (const ComboRow& row : combos) {
        SCOPED_TRACE(row.name);
        QComboBox* combo = Combo(row.name);
        EXPECT_FALSE(combo->isEditable());
        // Fatal for the same reason as with the check lists: the combo box's count drives an index
        // into the expected names.
        ASSERT_EQ(combo->count(), static_cast<int>(row.items.size()));
        for (int i = 0; i < combo->count(); ++i)
            EXPECT_EQ(combo->itemText(i), ToQString(row.items[static_cast<std::size_t>(i)])) << i;
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_EQ(combo->maxVisibleItems(), row.dropDownCount);
        if (!row.inputMethod) {
            EXPECT_FALSE(combo->testAttribute(Qt::WA_InputMethodEnabled));
        }
    }
}

// ---- main menu ----

struct MenuRow {
    const char* name;
    const char* parent;  // empty: the menu bar
    const char* caption;
    // An empty sequence in a row means that the entry must have no shortcut, since it equals what
    // an action without one returns.
    QKeySequence shortcut;
    bool enabled;
    // A tag other than 0 marks a slot entry, and the test expects exactly those entries to be
    // checkable.
    int tag;
};

TEST_F(FormDescriptionTest, TheMenuEntriesHaveTheirCaptionsShortcutsTagsAndStates)
{
    // ShortCut values 16463 and 16467 are Ctrl+O and Ctrl+S. The slot entries close with a
    // full-width parenthesis.
    const MenuRow menus[] = {
        {"mnuFile", "", "ファイル(&F)", {}, true, 0},
        {"mnuOpen", "mnuFile", "ファイルを開く(&O)", QKeySequence(Qt::CTRL | Qt::Key_O), true, 0},
        {"mnuSave", "mnuFile", "データ保存(&S)", QKeySequence(Qt::CTRL | Qt::Key_S), false, 0},
        {"bar", "mnuFile", "", {}, true, 0},
        {"mnuExit", "mnuFile", "終了(&X)", {}, true, 0},
        {"mnuSelSave", "", "セーブ選択(&V)", {}, true, 0},
        {"mnuSave1", "mnuSelSave", "セーブ1(&1\uFF09", {}, false, 1},
        {"mnuSave2", "mnuSelSave", "セーブ2(&2\uFF09", {}, false, 2},
        {"mnuSave3", "mnuSelSave", "セーブ3(&3\uFF09", {}, false, 3},
    };
    QList<QAction*> barEntries = form->menuBar()->actions();
    // Filled when a top-level row is met and read by the rows below it, so a menu has to stand
    // before its entries in the table. An entry listed too early would find an empty list and
    // fail.
    std::map<QString, QList<QAction*>> entriesOf;
    for (const MenuRow& row : menus) {
        SCOPED_TRACE(row.name);
        QAction* action = nullptr;
        if (*row.parent == '\0') {
            auto* menu = Control<QMenu>(QString::fromLatin1(row.name));
            ASSERT_NE(menu, nullptr);
            action = menu->menuAction();
            // The address comparison picks out the first row, so the file menu must be entry 0 of
            // the bar and the other top-level row entry 1. A third menu in the table would need
            // its own position here.
            EXPECT_EQ(barEntries.indexOf(action), &row == menus ? 0 : 1);
            entriesOf[QString::fromLatin1(row.name)] = menu->actions();
        } else {
            action = Menu(row.name);
            ASSERT_NE(action, nullptr);
            const QList<QAction*>& siblings = entriesOf[QString::fromLatin1(row.parent)];
            EXPECT_TRUE(siblings.contains(action));
            // The QByteArray makes this a comparison of characters; comparing the two literals
            // directly would compare pointers.
            EXPECT_EQ(action->isSeparator(), QByteArray(row.name) == "bar");
            EXPECT_EQ(action->isCheckable(), row.tag != 0);
            EXPECT_FALSE(action->isChecked());
        }
        EXPECT_EQ(action->text(), QString::fromUtf8(row.caption));
        EXPECT_EQ(action->shortcut(), row.shortcut);
        EXPECT_EQ(action->isEnabled(), row.enabled);
        EXPECT_EQ(TagOf(action), row.tag);
    }
    // In the order of the form: open, save, the separator, exit; then the three slots.
    QStringList fileEntries;
    // The rows above only show that each listed entry is somewhere in its menu. Comparing the
    // complete list of names also catches a wrong order and entries that no row mentions.
    for (QAction* action : entriesOf[QStringLiteral("mnuFile")])
        fileEntries << action->objectName();
    EXPECT_EQ(fileEntries, QStringList({"mnuOpen", "mnuSave", "bar", "mnuExit"}));
    QStringList slotEntries;
    for (QAction* action : entriesOf[QStringLiteral("mnuSelSave")])
        slotEntries << action->objectName();
    EXPECT_EQ(slotEntries, QStringList({"mnuSave1", "mnuSave2", "mnuSave3"}));
}

// ---- the three grids ----

struct GridRow {
    int grid;
    int colCount, rowCount;
    // Indexed by column up to colCount, so it needs one width for each column, the fixed one
    // included.
    std::vector<int> colWidths;
    int defaultColWidth;  // 0: not given by the form
    bool editing;         // goEditing among the grid's own options
};

struct ParamRow {
    int grid;
    const char* name;
    // Both ends are inclusive: rows 1 to 24 are all the rows below the header in a grid of 25.
    int col, colMax, row, rowMax;
    TAlignment alignment;
    bool editing;  // the parameter's options: the grid's base options, with or without goEditing
    bool optionsEnabled, rangeEnabled;
};

// The option sets are compared as a whole, so an option too many in a grid or parameter fails just
// as a missing one does.
const TGridOptions kBaseOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};

TEST_F(FormDescriptionTest, GridsHaveTheirCountsWidthsHeightsOptionsAndDrawing)
{
    const GridRow grids[] = {
        {1, 2, 25, {60, 50}, 0, true},
        {2, 2, 20, {60, 50}, 0, false},
        {3, 4, 321, {54, 32, 31, 104}, 54, false},
    };
    for (const GridRow& row : grids) {
        SCOPED_TRACE(row.grid);
        TStrColGrid* grid = Grid(row.grid);
        EXPECT_EQ(grid->ColCount(), row.colCount);
        EXPECT_EQ(grid->RowCount(), row.rowCount);
        EXPECT_EQ(grid->FixedCols(), 1);
        EXPECT_EQ(grid->FixedRows(), 1);
        for (int col = 0; col < row.colCount; ++col)
            EXPECT_EQ(grid->ColWidths(col), row.colWidths[static_cast<std::size_t>(col)]) << "column " << col;
        if (row.defaultColWidth != 0) {
            EXPECT_EQ(grid->DefaultColWidth(), row.defaultColWidth);
        }
        // Samples the header, the first data row and the last row instead of all 321 rows of the
        // third grid.
        for (int r : {0, 1, row.rowCount - 1})
            EXPECT_EQ(grid->RowHeights(r), 16) << "row " << r;
        // Only grid 1 has goEditing among its own options. In grids 2 and 3 the editing right of
        // the value cells comes from their cell parameters, which have their own test below.
        EXPECT_EQ(grid->Options(), row.editing ? kBaseOptions + goEditing : kBaseOptions);
        EXPECT_FALSE(grid->DefaultDrawing());
        EXPECT_FALSE(grid->FocusDraw());
        EXPECT_EQ(grid->ImeMode(), imDisable);
        EXPECT_EQ(grid->Alignment(), taLeftJustify);
        EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::IBeamCursor);
        // In the VCL this state marks a component whose properties are still being read in, so it
        // must be gone once the form stands.
        EXPECT_FALSE(grid->ComponentState().contains(csLoading));
    }
}

// The widest values the entry rules allow, with the two-pixel margins on both sides, stay inside
// their columns: a cut-off leading digit would show the user a different number.
TEST_F(FormDescriptionTest, TheWidestValuesAndLabelsFitTheirGridColumns)
{
    const struct {
        int grid, col;
        const char* text;
    } widest[] = {
        {1, 1, "9999999"}, {2, 1, "9999999"},   {1, 1, "65535"},  {3, 1, "319"},
        {3, 2, "15"},      {1, 0, "Sレンジ斬"}, {2, 0, "現在HP"}, {3, 0, "持物320"},
    };
    for (const auto& w : widest) {
        SCOPED_TRACE(w.text);
        TStrColGrid* grid = Grid(w.grid);
        const int width = QFontMetrics(grid->Font().ToQFont()).horizontalAdvance(QString::fromUtf8(w.text));
        // The 4 is the two margins together. A 50-pixel value column therefore leaves 46 pixels
        // for the text, and the 32-pixel code column of grid 3 leaves 28. The width is measured
        // with the grid's own font, so a change of font or column width can break this.
        EXPECT_LE(width + 4, grid->ColWidths(w.col)) << "grid " << w.grid << " column " << w.col;
    }
}

TEST_F(FormDescriptionTest, GridCellParametersGiveAlignmentAndTheEditingRight)
{
    // The rows of one grid must follow the order of its collection, because they are matched by
    // position. In grid 3, param0 and param1 both cover the corner cell with the same alignment
    // and options, and no parameter covers the name column below its header.
    const ParamRow params[] = {
        {1, "param0", 1, 1, 0, 0, taCenter, true, false, false},
        {1, "param1", 1, 1, 1, 24, taRightJustify, true, true, true},
        {2, "param0", 1, 1, 0, 0, taCenter, true, true, true},
        {2, "param1", 1, 1, 1, 19, taRightJustify, true, true, true},
        {3, "param0", 0, 3, 0, 0, taCenter, false, true, true},
        {3, "param1", 0, 0, 0, 320, taCenter, false, true, true},
        {3, "param2", 1, 2, 1, 320, taRightJustify, true, true, true},
    };
    // Counts the rows used so far for each grid. It is indexed by grid number, 1 to 3, so element
    // 0 stays unused.
    int index[4] = {};
    for (const ParamRow& row : params) {
        SCOPED_TRACE(std::to_string(row.grid) + " " + row.name);
        TSCGCellParams& collection = Grid(row.grid)->CellParams();
        const int i = index[row.grid]++;
        ASSERT_LT(i, collection.Count());
        const TSCGCellParam* param = collection.Items(i);
        EXPECT_EQ(param->Name(), QString::fromLatin1(row.name));
        EXPECT_EQ(param->Col(), row.col);
        EXPECT_EQ(param->ColMax(), row.colMax);
        EXPECT_EQ(param->Row(), row.row);
        EXPECT_EQ(param->RowMax(), row.rowMax);
        EXPECT_EQ(param->Alignment(), row.alignment);
        EXPECT_EQ(param->Options(), row.editing ? kBaseOptions + goEditing : kBaseOptions);
        EXPECT_EQ(param->OptionsEnabled(), row.optionsEnabled);
        EXPECT_EQ(param->RangeEnabled(), row.rangeEnabled);
        EXPECT_EQ(param->CellColor(), clWindow);
        EXPECT_EQ(param->FontColor(), clWindowText);
        EXPECT_EQ(param->FontWidth(), 1);
        EXPECT_EQ(param->ImeMode(), imDisable);
        EXPECT_FALSE(param->ImeModeEnabled());
        EXPECT_EQ(param->Tag(), 0);
    }
    // After the loop the counters hold the number of rows for each grid, here 2, 2 and 3.
    // Comparing them with the collections finds a parameter the form has but the table lacks.
    for (int grid = 1; grid <= 3; ++grid)
        EXPECT_EQ(Grid(grid)->CellParams().Count(), index[grid]) << grid;
}

TEST_F(FormDescriptionTest, GridsStartWithTheirHeadersLabelsAndZeros)
{
    for (int grid = 1; grid <= 2; ++grid) {
        SCOPED_TRACE(grid);
        EXPECT_EQ(Cell(grid, 0, 0), "");
        EXPECT_EQ(Cell(grid, 1, 0), QStringLiteral("値"));
        for (int row = 1; row < Grid(grid)->RowCount(); ++row) {
            // Both character grids draw on the same labels from the start, shifted by one for the
            // header row. Grid 1 uses the first 24 and grid 2 the first 19.
            EXPECT_EQ(Cell(grid, 0, row), ToQString(savedata::StatLabels[static_cast<std::size_t>(row - 1)])) << row;
            EXPECT_EQ(Cell(grid, 1, row), "0") << row;
        }
    }
    const char* const headers[] = {"", "Code", "数", "アイテム名"};
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(Cell(3, col, 0), QString::fromUtf8(headers[col]));
    // The rows sit where the number of digits changes, and at both ends of the grid. The precision
    // in the format pads with zeros to three digits, so row 9 reads 009, row 10 reads 010 and row
    // 100 stays as it is.
    for (int row : {1, 9, 10, 99, 100, 320}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(3, 0, row), QStringLiteral("持物") + QString::asprintf("%.3d", row));
        EXPECT_EQ(Cell(3, 1, row), "0");
        EXPECT_EQ(Cell(3, 2, row), "0");
        EXPECT_EQ(Cell(3, 3, row), QStringLiteral("（なし）"));
    }
}

}  // namespace
