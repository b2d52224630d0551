#include "app/FormLayout.h"

#include "app/ComboAccessible.h"
#include "app/FormFont.h"
#include "app/Utf8.h"
#include "controls/CheckListBox.h"
#include "controls/StrCGrid.h"
#include "controls/plEdit.h"
#include "platform/Component.h"
#include "platform/ImeMode.h"
#include "platform/Types.h"
#include "savedata/FieldView.h"
#include "savedata/Limits.h"
#include "savedata/NameTables.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace FormLayout {

namespace {

struct Box {
    const char* name;
    const char* parent;  // a page or a group box; positions are relative to it
    int left, top, width, height;
};

template <typename W>
W* Place(QMainWindow* form, const Box& box)
{
    auto* parent = form->findChild<QWidget*>(QString::fromLatin1(box.parent));
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(box.name));
    widget->setGeometry(box.left, box.top, box.width, box.height);
    return widget;
}

// The width the style leaves a button's caption: inside a push button's frame, beside a radio
// button's or check box's indicator.
int CaptionRoom(const QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton*>(button) != nullptr)
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QCheckBox*>(button) != nullptr)
        contents = QStyle::SE_CheckBoxContents;
    return button->style()->subElementRect(contents, &option, button).width();
}

// Narrows the control's font where its caption would not stay whole in `room`; a caption that fits
// leaves the control on the form's font.
void FitCaption(QWidget* control, const QString& caption, int room)
{
    const QFont fitted = FormFont::FittedTo(control->font(), caption, room);
    if (fitted != control->font())
        control->setFont(fitted);
}

void SetBackground(QWidget* widget, TColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ColorToQColor(color));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// ---- pages and group boxes ----

// The form description, one control a row as it is laid out; the formatter would pack the rows.
// clang-format off
struct PageDesc {
    const char* name;
    const char* caption;
};
const PageDesc kPages[] = {
    {"tab1", "クレス設定"},
    {"tab2", "仲間キャラ設定"},
    {"tab3", "イベント・アイテム"},
};

struct GroupDesc {
    Box box;
    const char* caption;
};
const GroupDesc kGroups[] = {
    {{"gbox1", "tab1", 152, 7, 242, 131}, "特技・奥義"},
    {{"gbox2", "tab2", 152, 7, 242, 38}, ""},
    {{"gbox3", "tab2", 152, 50, 242, 131}, "キャラクター・特技設定"},
    {{"gbox4", "tab3", 10, 7, 219, 95}, "イベント設定"},
    {{"gbox5", "tab3", 236, 7, 158, 116}, "貴重品アイテム"},
    {{"GroupBox2", "tab3", 10, 236, 132, 51}, "全アイテム個数"},
};

// ---- grids ----

struct ParamDesc {
    const char* name;
    int col, colMax, row, rowMax;
    TAlignment alignment;
    int editing;  // +1 adds goEditing to the grid's options, -1 removes it, 0 keeps them
    bool optionsEnabled;
    bool rangeEnabled;
};

struct GridDesc {
    Box box;
    int tag;
    int colCount, rowCount;
    int defaultColWidth;
    std::vector<int> colWidths;
    bool editing;  // goEditing in the grid's own options
    std::vector<ParamDesc> params;
};

const GridDesc kGrids[] = {
    {{"sGrid1", "tab1", 10, 12, 132, 276}, savedata::kLeadGrid, 2, 25, 64, {60, 50}, true,
     {{"param0", 1, 1, 0, 0, taCenter, 0, false, false},
      {"param1", 1, 1, 1, 24, taRightJustify, 0, true, true}}},
    {{"sGrid2", "tab2", 10, 12, 132, 276}, savedata::kCompanionGrid, 2, 20, 64, {60, 50}, false,
     {{"param0", 1, 1, 0, 0, taCenter, +1, true, true},
      {"param1", 1, 1, 1, 19, taRightJustify, +1, true, true}}},
    {{"sGrid3", "tab3", 149, 131, 245, 157}, savedata::kInventoryGrid, 4, 321, 54, {54, 32, 31, 104}, false,
     {{"param0", 0, 3, 0, 0, taCenter, -1, true, true},
      {"param1", 0, 0, 0, 320, taCenter, -1, true, true},
      {"param2", 1, 2, 1, 320, taRightJustify, +1, true, true}}},
};

constexpr int kGridRowHeight = 16;

void BuildGrid(QMainWindow* form, const GridDesc& desc)
{
    auto* grid = Place<TStrColGrid>(form, desc.box);
    // Assistive technology names each grid by the page it fills.
    for (const PageDesc& page : kPages) {
        if (std::string_view(desc.box.parent) == page.name)
            grid->setAccessibleName(QString::fromUtf8(page.caption));
    }
    grid->BeginLoading();
    grid->SetTag(desc.tag);
    grid->SetColCount(desc.colCount);
    grid->SetRowCount(desc.rowCount);
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    grid->SetDefaultColWidth(desc.defaultColWidth);
    grid->SetDefaultRowHeight(kGridRowHeight);
    for (std::size_t col = 0; col < desc.colWidths.size(); ++col)
        grid->SetColWidths(static_cast<int>(col), desc.colWidths[col]);
    TGridOptions options{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    if (desc.editing)
        options += goEditing;
    grid->SetOptions(options);
    grid->SetDefaultDrawing(false);
    grid->SetFocusDraw(false);
    grid->SetImeMode(imDisable);
    grid->Font().SetName(FormFont::GridFamily().isEmpty() ? grid->Font().Name() : FormFont::GridFamily());
    grid->Font().SetHeight(-FormFont::kPixelHeight);
    // Unhinted: FreeType's auto-hinter would read the whole character map of this second face and
    // hint every glyph twice (measured, then drawn), about 5 million instructions and 1 MB at
    // start-up. The digits keep their 6-pixel advance either way, and at a scale above 1 Qt draws
    // unhinted anyway.
    grid->Font().SetHinting(QFont::PreferNoHinting);
    grid->viewport()->setCursor(Qt::IBeamCursor);
    for (const ParamDesc& p : desc.params) {
        TSCGCellParam* param = grid->CellParams().Add();
        param->SetName(QString::fromLatin1(p.name));
        param->SetCol(p.col);
        param->SetColMax(p.colMax);
        param->SetRow(p.row);
        param->SetRowMax(p.rowMax);
        param->SetAlignment(p.alignment);
        TGridOptions cellOptions = options;
        if (p.editing > 0)
            cellOptions += goEditing;
        else if (p.editing < 0)
            cellOptions -= goEditing;
        param->SetOptions(cellOptions);
        param->SetOptionsEnabled(p.optionsEnabled);
        param->SetRangeEnabled(p.rangeEnabled);
        param->SetCellColor(clWindow);
        param->SetFontColor(clWindowText);
        param->SetFontWidth(1);
        param->SetImeMode(imDisable);
        param->SetImeModeEnabled(false);
        param->SetTag(0);
    }
    grid->Loaded();
}

// ---- check-list boxes and combo boxes ----

struct ListDesc {
    Box box;
    std::span<const std::string_view> items;
    TColor color;
};
const ListDesc kLists[] = {
    {{savedata::CheckListName(savedata::CheckList::clstOugi).data(), "gbox1", 12, 18, 162, 100}, savedata::SkillNames, clWindow},
    {{savedata::CheckListName(savedata::CheckList::clstJutu).data(), "gbox3", 12, 18, 128, 100}, {}, clBtnFace},
    {{savedata::CheckListName(savedata::CheckList::clstEvnt).data(), "gbox4", 12, 18, 195, 64}, savedata::EventNames, clWindow},
    {{savedata::CheckListName(savedata::CheckList::clstItem).data(), "gbox5", 12, 18, 134, 64}, savedata::ValuableNames, clWindow},
};
constexpr int kListItemHeight = 12;

struct ComboDesc {
    Box box;
    std::span<const std::string_view> items;
    int dropDownCount;
    bool imeOff;
};
const ComboDesc kCombos[] = {
    {{"cmbTitle", "tab1", 232, 154, 145, 20}, savedata::TitleNames, 15, false},
    {{"cmbChara", "gbox3", 146, 18, 85, 20}, savedata::CharacterNames, 8, true},
};

// ---- labels, buttons, edit boxes, radio buttons ----

struct LabelDesc {
    Box box;
    const char* caption;
};
const LabelDesc kLabels[] = {
    {{"lblOugi1", "gbox1", 180, 83, 42, 12}, "修得率 :"},
    {{"lblOugi2", "gbox1", 221, 103, 6, 12}, "%"},
    {{"lblTitle", "tab1", 160, 158, 64, 12}, "肩書き名称 :"},
    {{"lblEve1", "tab3", 14, 110, 45, 12}, "座標  X :"},
    {{"lblEve2", "tab3", 102, 110, 13, 12}, "Y :"},
    {{"lblEve3", "tab3", 158, 110, 13, 12}, "Z :"},
    {{"lblEve4", "tab3", 14, 138, 30, 12}, "時間 :"},
    {{"lblEve5", "tab3", 99, 138, 6, 12}, "："},
    {{"lblEve6", "tab3", 14, 163, 37, 12}, "ガルド :"},
    {{"lblEve7", "tab3", 14, 187, 36, 12}, "フード :"},
    {{"lblEve8", "tab3", 14, 211, 48, 12}, "ｴﾝｶｳﾝﾄ :"},
    {{"lblEve9", "GroupBox2", 48, 24, 23, 12}, "個に"},
};

struct ButtonDesc {
    Box box;
    const char* caption;
    int tag;  // 0: none
    bool enabled;
};
const ButtonDesc kButtons[] = {
    {{"btnSelClst1", "gbox1", 180, 18, 49, 25}, "全選択", 1, true},
    {{"btnSelClst2", "gbox1", 180, 46, 49, 25}, "全解除", 2, true},
    {{"btnSelClst3", "gbox3", 146, 65, 49, 25}, "全選択", 3, false},
    {{"btnSelClst4", "gbox3", 146, 93, 49, 25}, "全解除", 4, false},
    {{"btnSelClst5", "gbox5", 45, 86, 49, 25}, "全選択", 5, true},
    {{"btnSelClst6", "gbox5", 97, 86, 49, 25}, "全解除", 6, true},
    {{"btnSetItem", "GroupBox2", 78, 17, 45, 25}, "設 定", 0, true},
};

// The three preset buttons of each character page, one above the other.
const char* const kStatusCaptions[] = {"能力推奨", "能力最強", "能力最弱"};
constexpr int kStatusLeft = 152, kStatusTop = 206, kStatusStep = 28, kStatusWidth = 65, kStatusHeight = 25;

// The text length of each box is its row of savedata's kBoxRules, beside its largest value.
struct EditDesc {
    Box box;
    int tag;
};
const EditDesc kEdits[] = {
    {{"txtValue1", "gbox1", 180, 98, 35, 20}, savedata::kMasteryBox},
    {{"txtValue2", "tab3", 64, 106, 32, 20}, savedata::kBoxX},
    {{"txtValue3", "tab3", 120, 106, 32, 20}, savedata::kBoxY},
    {{"txtValue4", "tab3", 176, 106, 46, 20}, savedata::kBoxZ},
    {{"txtValue5", "tab3", 64, 134, 32, 20}, savedata::kHoursBox},
    {{"txtValue6", "tab3", 105, 134, 32, 20}, savedata::kMinutesBox},
    {{"txtValue7", "tab3", 64, 158, 73, 20}, savedata::kMoneyBox},
    {{"txtValue8", "tab3", 64, 182, 73, 20}, savedata::kFoodBox},
    {{"txtValue9", "tab3", 64, 206, 73, 20}, savedata::kEncounterBox},
    {{"txtValue10", "GroupBox2", 11, 20, 32, 20}, savedata::kItemCountBox},
};

struct RadioDesc {
    Box box;
    const char* caption;
    int tag;
};
const RadioDesc kRadios[] = {
    {{"rdoChara2", "gbox2", 8, 13, 49, 17}, "2人目", 2},
    {{"rdoChara3", "gbox2", 66, 13, 49, 17}, "3人目", 3},
    {{"rdoChara4", "gbox2", 125, 13, 49, 17}, "4人目", 4},
    {{"rdoChara5", "gbox2", 184, 13, 49, 17}, "5人目", 5},
};

// What assistive technology calls each box, list and the companion radio group, taken from the
// captions above: `namedBy` is the label, group box or page whose caption (without its colon) names
// the control, and `holds` what the control holds of that caption where the caption alone does not
// say it (the hours and the minutes of 時間). `label` is the caption label beside the control, linked
// to it as its label; "" where a group box's caption is all there is.
struct AccessibleNameDesc {
    const char* control;
    const char* label;
    const char* namedBy;
    const char* holds;
};
const AccessibleNameDesc kAccessibleNames[] = {
    {"clstOugi", "", "gbox1", ""},
    {"txtValue1", "lblOugi1", "lblOugi1", ""},
    {"cmbTitle", "lblTitle", "lblTitle", ""},
    {"gbox2", "", "tab2", ""},
    {"cmbChara", "", "gbox3", ""},
    {"clstJutu", "", "gbox3", ""},
    {"clstEvnt", "", "gbox4", ""},
    {"clstItem", "", "gbox5", ""},
    {"txtValue2", "lblEve1", "lblEve1", ""},
    {"txtValue3", "lblEve2", "lblEve2", ""},
    {"txtValue4", "lblEve3", "lblEve3", ""},
    {"txtValue5", "lblEve4", "lblEve4", "時"},
    {"txtValue6", "lblEve5", "lblEve4", "分"},  // lblEve5 is only the colon between the two: see NameControls
    {"txtValue7", "lblEve6", "lblEve6", ""},
    {"txtValue8", "lblEve7", "lblEve7", ""},
    {"txtValue9", "lblEve8", "lblEve8", ""},
    // lblEve9 "個に" follows the count and is no caption: a screen reader reads a box's caption label
    // in place of its name, and would call the box 個に. The group box captions it.
    {"txtValue10", "", "GroupBox2", ""},
};

// The order in which the Tab key visits the controls, page by page, in reading order: a column that
// runs down a page's whole side is read as one (the character grids on the left first, the
// inventory on the lower right after the boxes left of it); the rest top to bottom, and inside a
// group left to right.
const char* const kTabOrder[] = {
    "sGrid1", "clstOugi", "btnSelClst1", "btnSelClst2", "txtValue1", "cmbTitle",
    "btnStatus1", "btnStatus2", "btnStatus3",
    "sGrid2", "rdoChara2", "rdoChara3", "rdoChara4", "rdoChara5",
    "clstJutu", "cmbChara", "chkNpc", "btnSelClst3", "btnSelClst4",
    "btnStatus4", "btnStatus5", "btnStatus6",
    "clstEvnt", "clstItem", "btnSelClst5", "btnSelClst6",
    "txtValue2", "txtValue3", "txtValue4", "txtValue5", "txtValue6", "txtValue7", "txtValue8", "txtValue9",
    "txtValue10", "btnSetItem", "sGrid3",
};

// Equipment captions and names: lblscap/lblSoubi 1..7 on the lead page, 8..14 on the companion
// page, one row of 14 pixels per equipment slot.
struct EquipmentColumn {
    const char* page;
    int firstNumber;
};
const EquipmentColumn kEquipmentColumns[] = {{"tab1", savedata::kLeadSoubiLabel}, {"tab2", savedata::kCompanionSoubiLabel}};
constexpr int kEquipmentSlots = 7;
constexpr int kEquipmentTop = 191, kEquipmentStep = 14;
constexpr int kCaptionLeft = 232, kCaptionWidth = 48, kNameLeft = 288, kNameWidth = 32, kEquipmentHeight = 12;
constexpr std::size_t kFirstEquipmentLabel = 12;  // stat label 12 ("ぶき") is equipment slot 0

// ---- main menu ----

struct MenuDesc {
    const char* name;
    const char* parent;  // empty: the menu bar
    const char* caption;
    QKeyCombination shortcut;
    bool enabled;
    int tag;
};
const MenuDesc kMenus[] = {
    {"mnuFile", "", "ファイル(&F)", {}, true, 0},
    {"mnuOpen", "mnuFile", "ファイルを開く(&O)", Qt::CTRL | Qt::Key_O, true, 0},
    {"mnuSave", "mnuFile", "データ保存(&S)", Qt::CTRL | Qt::Key_S, false, 0},
    {"bar", "mnuFile", "-", {}, true, 0},
    {"mnuExit", "mnuFile", "終了(&X)", {}, true, 0},
    {"mnuSelSave", "", "セーブ選択(&V)", {}, true, 0},
    {"mnuSave1", "mnuSelSave", "セーブ1(&1）", {}, false, 1},
    {"mnuSave2", "mnuSelSave", "セーブ2(&2）", {}, false, 2},
    {"mnuSave3", "mnuSelSave", "セーブ3(&3）", {}, false, 3},
};
// clang-format on

void BuildMenu(QMainWindow* form)
{
    for (const MenuDesc& desc : kMenus) {
        const QString name = QString::fromLatin1(desc.name);
        const QString caption = QString::fromUtf8(desc.caption);
        if (*desc.parent == '\0') {
            auto* menu = new QMenu(caption, form);
            menu->setObjectName(name);
            menu->menuAction()->setEnabled(desc.enabled);
            form->menuBar()->addMenu(menu);
            continue;
        }
        auto* parent = form->findChild<QMenu*>(QString::fromLatin1(desc.parent));
        if (caption == QLatin1String("-")) {
            parent->addSeparator()->setObjectName(name);
            continue;
        }
        auto* action = new QAction(caption, form);
        action->setObjectName(name);
        if (desc.shortcut != QKeyCombination())
            action->setShortcut(QKeySequence(desc.shortcut));
        action->setEnabled(desc.enabled);
        if (desc.tag != 0) {
            // The slot entries carry plain check marks that the handlers set and clear.
            action->setCheckable(true);
            SetTagOf(action, desc.tag);
        }
        parent->addAction(action);
    }
}

// The page (0 for tab1 ..) a control belongs to, from the page or group box it is placed on.
int PageIndexOf(std::string_view parent)
{
    for (std::size_t page = 0; page < std::size(kPages); ++page) {
        if (parent == kPages[page].name)
            return static_cast<int>(page);
    }
    for (const GroupDesc& group : kGroups) {
        if (parent == group.box.name)
            return PageIndexOf(group.box.parent);
    }
    return -1;
}

}  // namespace

void BuildFrame(QMainWindow* form)
{
    BuildMenu(form);

    auto* client = new QWidget(form);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(kClientWidth, kClientHeight);
    form->setCentralWidget(client);

    auto* pages = new QTabWidget(client);
    pages->setObjectName(QStringLiteral("pCtrl"));
    pages->setGeometry(0, 5, 413, 326);
    for (const PageDesc& desc : kPages) {
        auto* page = new QWidget(pages);
        page->setObjectName(QString::fromLatin1(desc.name));
        pages->addTab(page, QString::fromUtf8(desc.caption));
    }
    pages->setCurrentIndex(0);
}

QString PageName(int page) { return QString::fromLatin1(kPages[static_cast<std::size_t>(page)].name); }

namespace {

// ---- the steps of building a page, in the order of the form description ----

// A table's controls on `page`: each built by `build`.
template <typename Desc, typename Build>
void BuildOnPage(QMainWindow* form, int page, std::span<const Desc> descs, Build build)
{
    for (const Desc& desc : descs) {
        if (PageIndexOf(desc.box.parent) == page)
            build(form, desc);
    }
}

void BuildGroups(QMainWindow* form, int page)
{
    BuildOnPage<GroupDesc>(form, page, kGroups, [](QMainWindow* f, const GroupDesc& desc) {
        Place<QGroupBox>(f, desc.box)->setTitle(QString::fromUtf8(desc.caption));
    });
}

void BuildGrids(QMainWindow* form, int page) { BuildOnPage<GridDesc>(form, page, kGrids, BuildGrid); }

void BuildLists(QMainWindow* form, int page)
{
    BuildOnPage<ListDesc>(form, page, kLists, [](QMainWindow* f, const ListDesc& desc) {
        auto* list = Place<TCheckListBox>(f, desc.box);
        list->SetItemHeight(kListItemHeight);
        for (std::string_view item : desc.items)
            list->AddItem(ToQString(item));
        QPalette palette = list->palette();
        palette.setColor(QPalette::Base, ColorToQColor(desc.color));
        list->setPalette(palette);
    });
}

void BuildCombos(QMainWindow* form, int page)
{
    BuildOnPage<ComboDesc>(form, page, kCombos, [](QMainWindow* f, const ComboDesc& desc) {
        auto* combo = Place<QComboBox>(f, desc.box);
        ComboAccessible::Install(combo);
        for (std::string_view item : desc.items)
            combo->addItem(ToQString(item));
        combo->setMaxVisibleItems(desc.dropDownCount);
        combo->setCurrentIndex(0);
        if (desc.imeOff)
            ApplyImeMode(combo, imDisable);
    });
}

const LabelDesc kNpc[] = {{{"chkNpc", "gbox3", 146, 43, 81, 17}, "NPCキャラ"}};

void BuildNpc(QMainWindow* form, int page)
{
    BuildOnPage<LabelDesc>(form, page, kNpc, [](QMainWindow* f, const LabelDesc& desc) {
        Place<QCheckBox>(f, desc.box)->setText(QString::fromUtf8(desc.caption));
    });
}

void BuildLabels(QMainWindow* form, int page)
{
    BuildOnPage<LabelDesc>(form, page, kLabels, [](QMainWindow* f, const LabelDesc& desc) {
        auto* label = Place<QLabel>(f, desc.box);
        label->setText(QString::fromUtf8(desc.caption));
        label->adjustSize();  // labels size themselves to their text
    });
}

void BuildButtons(QMainWindow* form, int page)
{
    BuildOnPage<ButtonDesc>(form, page, kButtons, [](QMainWindow* f, const ButtonDesc& desc) {
        auto* button = Place<QPushButton>(f, desc.box);
        button->setText(QString::fromUtf8(desc.caption));
        button->setEnabled(desc.enabled);
        if (desc.tag != 0)
            SetTagOf(button, desc.tag);
    });
}

// The three preset buttons of each character page, btnStatus1..3 and btnStatus4..6.
constexpr int kStatusPages = 2, kStatusPerPage = 3;

void BuildStatusButtons(QMainWindow* form, int page)
{
    if (page >= kStatusPages)
        return;
    const char* pageName = kPages[static_cast<std::size_t>(page)].name;
    for (int k = 0; k < kStatusPerPage; ++k) {
        const int tag = page * kStatusPerPage + k + 1;
        const QByteArray name = "btnStatus" + QByteArray::number(tag);
        auto* button = Place<QPushButton>(
            form, {name.constData(), pageName, kStatusLeft, kStatusTop + k * kStatusStep, kStatusWidth, kStatusHeight});
        button->setText(QString::fromUtf8(kStatusCaptions[k]));
        SetTagOf(button, tag);
    }
}

void BuildEdits(QMainWindow* form, int page)
{
    BuildOnPage<EditDesc>(form, page, kEdits, [](QMainWindow* f, const EditDesc& desc) {
        auto* edit = Place<TplEdit>(f, desc.box);
        edit->SetAlignment(taRightJustify);
        edit->SetNumOnly(true);
        edit->SetImeMode(imDisable);
        edit->SetMaxLength(savedata::BoxRuleOf(desc.tag)->textLength);
        edit->SetTag(desc.tag);
        edit->setText(QStringLiteral("0"));
    });
}

void BuildRadios(QMainWindow* form, int page)
{
    BuildOnPage<RadioDesc>(form, page, kRadios, [](QMainWindow* f, const RadioDesc& desc) {
        auto* radio = Place<QRadioButton>(f, desc.box);
        radio->setText(QString::fromUtf8(desc.caption));
        SetTagOf(radio, desc.tag);
    });
    if (PageIndexOf(kRadios[0].box.parent) == page)
        form->findChild<QRadioButton*>(QStringLiteral("rdoChara2"))->setChecked(true);
}

void BuildEquipment(QMainWindow* form, int page)
{
    for (const EquipmentColumn& column : kEquipmentColumns) {
        if (PageIndexOf(column.page) != page)
            continue;
        for (int slot = 0; slot < kEquipmentSlots; ++slot) {
            const int number = column.firstNumber + slot;
            const int top = kEquipmentTop + slot * kEquipmentStep;
            // "ぶき :" .. "そのた2 :": the equipment rows' stat labels with the form's " :".
            const QByteArray capName = "lblscap" + QByteArray::number(number);
            auto* caption = Place<QLabel>(
                form, {capName.constData(), column.page, kCaptionLeft, top, kCaptionWidth, kEquipmentHeight});
            caption->setText(ToQString(savedata::StatLabels[kFirstEquipmentLabel + static_cast<std::size_t>(slot)]) +
                             QStringLiteral(" :"));
            SetBackground(caption, clSilver);
            FitCaption(caption, caption->text(), caption->contentsRect().width());

            const QByteArray nameName = "lblSoubi" + QByteArray::number(number);
            auto* name =
                Place<QLabel>(form, {nameName.constData(), column.page, kNameLeft, top, kNameWidth, kEquipmentHeight});
            name->setText(ToQString(savedata::ItemName(0)));
            name->adjustSize();
        }
    }
}

// The caption of the label, group box or page `name` as the form shows it.
QString CaptionOf(std::string_view name)
{
    for (const LabelDesc& label : kLabels) {
        if (name == label.box.name)
            return QString::fromUtf8(label.caption);
    }
    for (const GroupDesc& group : kGroups) {
        if (name == group.box.name)
            return QString::fromUtf8(group.caption);
    }
    for (const PageDesc& page : kPages) {
        if (name == page.name)
            return QString::fromUtf8(page.caption);
    }
    return {};
}

// A caption as a name: without the colon that ends it ("ガルド :", "座標  X :" as 座標 X).
QString WithoutColon(QString caption)
{
    caption = caption.simplified();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}

// The names and caption links of page `page`'s controls, for assistive technology; nothing a sighted
// user sees changes.
void NameControls(QMainWindow* form, int page)
{
    const QWidget* pageWidget = form->findChild<QWidget*>(PageName(page));
    for (const AccessibleNameDesc& desc : kAccessibleNames) {
        auto* control = pageWidget->findChild<QWidget*>(QString::fromLatin1(desc.control));
        if (control == nullptr)
            continue;
        QString name = WithoutColon(CaptionOf(desc.namedBy));
        if (*desc.holds != '\0')
            name += QLatin1Char(' ') + QString::fromUtf8(desc.holds);
        control->setAccessibleName(name);
        if (*desc.label == '\0')
            continue;
        auto* label = pageWidget->findChild<QLabel*>(QString::fromLatin1(desc.label));
        label->setBuddy(control);
        // A screen reader reads a box's caption label in place of the box's own name; a label that
        // holds no word (the colon between the hours and the minutes) is named as its box is.
        const QString caption = label->text();
        if (std::none_of(caption.begin(), caption.end(), [](QChar c) { return c.isLetterOrNumber(); }))
            label->setAccessibleName(name);
    }
}

// The steps of building a page, in the order of the form description: the order of creation.
using Step = void (*)(QMainWindow* form, int page);
const Step kSteps[] = {
    BuildGroups,  BuildGrids,         BuildLists, BuildCombos, BuildNpc,       BuildLabels,
    BuildButtons, BuildStatusButtons, BuildEdits, BuildRadios, BuildEquipment, NameControls,
};

}  // namespace

void BuildPage(QMainWindow* form, int page)
{
    for (Step step : kSteps)
        step(form, page);

    // Buttons, radio buttons and the check box keep their form size; their captions fit into it.
    for (QAbstractButton* button : form->findChild<QWidget*>(PageName(page))->findChildren<QAbstractButton*>())
        FitCaption(button, button->text(), CaptionRoom(button));
}

std::vector<QWidget*> ControlsInTabOrder(const QMainWindow* form)
{
    QHash<QString, QWidget*> byName;
    for (QWidget* widget : form->findChildren<QWidget*>())
        byName.insert(widget->objectName(), widget);
    std::vector<QWidget*> controls;
    for (const char* name : kTabOrder) {
        if (QWidget* control = byName.value(QString::fromLatin1(name)))
            controls.push_back(control);
    }
    return controls;
}

int PageHolding(std::string_view name)
{
    int page = -1;
    auto lookIn = [&](const auto& table) {
        for (const auto& desc : table) {
            if (name == desc.box.name)
                page = PageIndexOf(desc.box.parent);
        }
    };
    lookIn(kGroups);
    lookIn(kGrids);
    lookIn(kLists);
    lookIn(kCombos);
    lookIn(kNpc);
    lookIn(kLabels);
    lookIn(kButtons);
    lookIn(kEdits);
    lookIn(kRadios);
    // The controls the build numbers itself.
    auto named = [name](const char* prefix, int number) { return name == prefix + std::to_string(number); };
    for (const EquipmentColumn& column : kEquipmentColumns) {
        for (int number = column.firstNumber; number < column.firstNumber + kEquipmentSlots; ++number) {
            if (named("lblscap", number) || named("lblSoubi", number))
                page = PageIndexOf(column.page);
        }
    }
    for (int statusPage = 0; statusPage < kStatusPages; ++statusPage) {
        for (int k = 0; k < kStatusPerPage; ++k) {
            if (named("btnStatus", statusPage * kStatusPerPage + k + 1))
                page = statusPage;
        }
    }
    return page;
}

void Build(QMainWindow* form)
{
    BuildFrame(form);
    for (int page = 0; page < kPageCount; ++page)
        BuildPage(form, page);
}

}  // namespace FormLayout
