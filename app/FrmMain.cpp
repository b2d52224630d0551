#include "app/FrmMain.h"

#include "app/FileErrorText.h"
#include "app/FilePath.h"
#include "app/FormFont.h"
#include "app/FormIcon.h"
#include "app/FormInputFilter.h"
#include "app/FormLayout.h"
#include "app/Prompter.h"
#include "app/Utf8.h"
#include "controls/CheckListBox.h"
#include "controls/StrCGrid.h"
#include "controls/plEdit.h"
#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/Types.h"
#include "savedata/FieldMap.h"
#include "savedata/NameTables.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <iterator>

namespace {

const QString kFormCaption = QStringLiteral("SFC版 ソルメリカ セーブ変更ツール");
const QString kNotSupported = QStringLiteral("このセーブデータは対応していません。");
const QString kRefusalCaption = QStringLiteral("Error");
const QString kSaveCaption = QStringLiteral("保存確認");
const QString kOverwriteCaption = QStringLiteral("上書き確認");

// While a page that is not shown is built, assistive technology hears nothing of it: its controls'
// names, texts, values and checks as they are set, which a screen reader could take for changes to
// read. The tree's own changes (controls made, shown, hidden, moved) still pass, so that its view
// of the window stays whole; every other control of the window stays as it is meanwhile.
class QuietBuild {
public:
    explicit QuietBuild(bool quiet)
    {
        if (!quiet || !QAccessible::isActive())
            return;
        active_ = true;
        previous_ = QAccessible::installUpdateHandler(&PassTreeChanges);
        Previous() = previous_;
    }
    ~QuietBuild()
    {
        if (active_)
            QAccessible::installUpdateHandler(previous_);
    }
    QuietBuild(const QuietBuild&) = delete;
    QuietBuild& operator=(const QuietBuild&) = delete;

private:
    static QAccessible::UpdateHandler& Previous()
    {
        static QAccessible::UpdateHandler previous = nullptr;
        return previous;
    }
    static void PassTreeChanges(QAccessibleEvent* event)
    {
        switch (event->type()) {
        case QAccessible::ObjectCreated:
        case QAccessible::ObjectDestroyed:
        case QAccessible::ObjectShow:
        case QAccessible::ObjectHide:
        case QAccessible::ObjectReorder:
        case QAccessible::ParentChanged: break;
        default: return;
        }
        // Through the handler that listened before, or Qt's own way to the platform when none did.
        QAccessible::installUpdateHandler(Previous());
        QAccessible::updateAccessibility(event);
        QAccessible::installUpdateHandler(&PassTreeChanges);
    }

    bool active_ = false;
    QAccessible::UpdateHandler previous_ = nullptr;
};

}  // namespace

const std::array<TFrmMain::FileFamily, 3> TFrmMain::kFileFamilies{{
    {"btnStatus", 1, 6, {}, &TFrmMain::btnStatusClick},
    // A radio button's click is its becoming checked.
    {"rdoChara", savedata::kFirstCompanion, savedata::kLastCompanion, {}, nullptr},
    // btnSelClst3 and 4 follow the spell list.
    {"btnSelClst", 1, 6, {3, 4}, &TFrmMain::btnSelClstClick},
}};

TFrmMain::TFrmMain(Prompter& prompter, savedata::FileServices& files, QWidget* parent)
    : QMainWindow(parent), FPrompter(prompter), FSave(files), FEditSentinel(EditSentinelReset())
{
    // The application's default error report: what escapes a command handler, and what escapes
    // the controls' own event handling (a grid's keys, mouse, paint, editor), ends up here.
    SetApplicationExceptionHandler(
        [this](const std::exception& error) { FPrompter.ReportError(this, QString::fromUtf8(error.what())); });
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(kFormCaption);
    // A single border: system menu and minimize, no maximize, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(FormFont::Font());
    setWindowIcon(FormIcon());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorToQColor(clBtnFace));
    setPalette(palette);

    FormLayout::BuildFrame(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    pCtrl = findChild<QTabWidget*>(QStringLiteral("pCtrl"));
    // The wheel to the focused control only, Ctrl+Tab from every control: see FormInputFilter.
    FInputFilter = std::make_unique<FormInputFilter>(this, pCtrl);
    for (int page = 0; page < FormLayout::kPageCount; ++page) {
        FPages[static_cast<std::size_t>(page)] = findChild<QWidget*>(FormLayout::PageName(page));
        // A page about to appear before the build after the first paint reached it is built as it is
        // shown: before the switch looks for the control to move the focus to, so the focus lands
        // where it would in a form built at once.
        FPages[static_cast<std::size_t>(page)]->installEventFilter(this);
    }
    BindMenu();
    AddPage(0);
    // A page made current in a form not on screen yet is built at once too.
    connect(pCtrl, &QTabWidget::currentChanged, this, [this](int page) { RunGuarded([&] { EnsurePage(page); }); });
    FormCreate(this);
}

void TFrmMain::AddPage(int page)
{
    const std::size_t index = static_cast<std::size_t>(page);
    if (index >= FPageBuilt.size() || FPageBuilt[index])
        return;
    FPageBuilt[index] = true;
    FormLayout::BuildPage(this, page);
    QWidget* pageWidget = FPages[index];
    // Controls added to a page on screen stay hidden until shown; on a hidden page they appear with it.
    if (pageWidget->isVisible()) {
        for (QWidget* control : pageWidget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            control->show();
    }
    CacheControls();
    BindControls(pageWidget);
    // Qt's focus chain follows the order of creation, page by page as they are built; the Tab key
    // goes in reading order, and a switch of pages moves the focus to the control after the focused
    // one on the new page, which must not depend on the order in which the pages were built.
    const std::vector<QWidget*> controls = FormLayout::ControlsInTabOrder(this);
    for (std::size_t i = 1; i < controls.size(); ++i)
        setTabOrder(controls[i - 1], controls[i]);
}

void TFrmMain::EnsurePage(int page)
{
    const std::size_t index = static_cast<std::size_t>(page);
    if (index >= FPageBuilt.size() || FPageBuilt[index])
        return;
    const QuietBuild quiet(!FPages[index]->isVisible());
    AddPage(page);
    ResetControls(FPages[index]);
}

void TFrmMain::BuildPages()
{
    for (int page = 0; page < FormLayout::kPageCount; ++page)
        EnsurePage(page);
}

bool TFrmMain::PagesBuilt() const
{
    return std::all_of(FPageBuilt.begin(), FPageBuilt.end(), [](bool built) { return built; });
}

TFrmMain::~TFrmMain()
{
    SetApplicationExceptionHandler(nullptr);
    // The controls outlive this part of the form while the base class deletes them; a focus change
    // during that (an open grid editor reports when it loses the focus) must not reach a handler.
    for (QObject* child : findChildren<QObject*>()) {
        child->disconnect(this);
        child->removeEventFilter(this);
    }
    for (TStrColGrid* grid : FGrids) {
        if (grid == nullptr)
            continue;
        grid->OnGetEditText = nullptr;
        grid->OnKeyPress = nullptr;
        grid->OnSetEditText = nullptr;
        grid->OnKeyDown = nullptr;
    }
    for (TCheckListBox* list : FLists) {
        if (list == nullptr)
            continue;
        list->OnClick = nullptr;
        list->OnClickCheck = nullptr;
    }
}

// nullptr for the controls of a page not built yet.
void TFrmMain::CacheControls()
{
    for (int n = 1; n <= static_cast<int>(FGrids.size()); ++n)
        FGrids[static_cast<std::size_t>(n - 1)] = Named<TStrColGrid>(QStringLiteral("sGrid"), n);
    for (int n = 1; n <= static_cast<int>(FBoxes.size()); ++n)
        FBoxes[static_cast<std::size_t>(n - 1)] = Named<TplEdit>(QStringLiteral("txtValue"), n);
    for (std::size_t i = 0; i < FLists.size(); ++i)
        FLists[i] = findChild<TCheckListBox*>(ToQString(savedata::kCheckListNames[i]));
    for (int n = 1; n <= static_cast<int>(FSoubiLabels.size()); ++n)
        FSoubiLabels[static_cast<std::size_t>(n - 1)] = Named<QLabel>(QStringLiteral("lblSoubi"), n);
    cmbChara = findChild<QComboBox*>(QStringLiteral("cmbChara"));
    cmbTitle = findChild<QComboBox*>(QStringLiteral("cmbTitle"));
    chkNpc = findChild<QCheckBox*>(QStringLiteral("chkNpc"));
    mnuSave = findChild<QAction*>(QStringLiteral("mnuSave"));
    btnSetItem = findChild<QPushButton*>(QStringLiteral("btnSetItem"));
    for (int n = 1; n <= static_cast<int>(FSlotEntries.size()); ++n)
        FSlotEntries[static_cast<std::size_t>(n - 1)] = Named<QAction>(QStringLiteral("mnuSave"), n);
    for (std::size_t i = 0; i < FSpellButtons.size(); ++i)
        FSpellButtons[i] = Named<QPushButton>(QStringLiteral("btnSelClst"), 3 + static_cast<int>(i));
}

void TFrmMain::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    if (FIdleBuildQueued)
        return;
    FIdleBuildQueued = true;
    QTimer::singleShot(0, this, [this] { RunGuarded([this] { BuildPages(); }); });
}

void TFrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (FCentred)
        return;
    FCentred = true;
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// ---- start-up and the empty state ----

void TFrmMain::FormCreate(QObject*)
{
    pCtrl->setCurrentIndex(0);
    FSave.SaveFileName.clear();
    FCompanionNo = savedata::kFirstCompanion;
    ResetView();
}

void TFrmMain::SetControlColor(QWidget* control, bool window)
{
    constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
    const QColor color = ColorToQColor(window ? clWindow : clBtnFace);
    // Every load sets the colour again, mostly to what it already is; Qt would work out the whole
    // palette only to find nothing changed.
    const QPalette& current = control->palette();
    if (std::all_of(std::begin(kGroups), std::end(kGroups), [&](QPalette::ColorGroup group) {
            return current.isBrushSet(group, QPalette::Base) && current.color(group, QPalette::Base) == color;
        }))
        return;
    QPalette palette = current;
    for (QPalette::ColorGroup group : kGroups)
        palette.setColor(group, QPalette::Base, color);
    control->setPalette(palette);
}

void TFrmMain::ResetView()
{
    EnableSlotEntries({});
    mnuSave->setEnabled(false);
    FShownCharacter = 0;
    FSkillIndex = 0;
    DescribeMasteryBox();
    ResetControls(this);
}

void TFrmMain::ResetControls(const QWidget* scope)
{
    // A page not built yet has no controls, and is built in this state.
    auto in = [this, scope](const QWidget* control) { return InScope(scope, control); };
    const QString zero = QStringLiteral("0");
    using savedata::kLabelColumn, savedata::kValueColumn;
    for (int number : {savedata::kLeadGrid, savedata::kCompanionGrid}) {
        TStrColGrid* grid = Grid(number);
        if (!in(grid))
            continue;
        grid->SetCells(kValueColumn, 0, QStringLiteral("値"));
        for (int row = 1; row < grid->RowCount(); ++row) {
            grid->SetCells(kLabelColumn, row, ToQString(savedata::StatLabels[static_cast<std::size_t>(row - 1)]));
            grid->SetCells(kValueColumn, row, zero);
        }
    }
    TStrColGrid* inventory = Grid(savedata::kInventoryGrid);
    const QString noItem = ToQString(savedata::ItemName(0));
    if (in(inventory)) {
        inventory->SetCells(savedata::kCodeColumn, 0, QStringLiteral("Code"));
        inventory->SetCells(savedata::kCountColumn, 0, QStringLiteral("数"));
        inventory->SetCells(savedata::kNameColumn, 0, QStringLiteral("アイテム名"));
        for (int row = 1; row < inventory->RowCount(); ++row) {
            inventory->SetCells(kLabelColumn, row, QStringLiteral("持物%1").arg(row, 3, 10, QLatin1Char('0')));
            EmptyInventoryRow(*inventory, row);
        }
    }

    for (savedata::CheckList list :
         {savedata::CheckList::clstOugi, savedata::CheckList::clstItem, savedata::CheckList::clstEvnt}) {
        TCheckListBox* box = FLists[static_cast<std::size_t>(list)];
        if (!in(box))
            continue;
        for (int item = 0; item < box->Count(); ++item)
            box->SetChecked(item, false);
    }
    for (int n = 1; n <= static_cast<int>(FSoubiLabels.size()); ++n) {
        if (in(FSoubiLabels[static_cast<std::size_t>(n - 1)]))
            ShowSoubiCaption(n, noItem);
    }
    for (TplEdit* box : FBoxes) {
        if (in(box))
            box->setText(zero);
    }
    EnableFileFamilies(false, scope);

    TCheckListBox* clstJutu = FLists[static_cast<std::size_t>(savedata::CheckList::clstJutu)];
    if (in(clstJutu)) {
        clstJutu->Clear();
        SetControlColor(clstJutu, false);
    }
    if (in(Box(savedata::kMasteryBox)))
        SetMasteryBoxEnabled(false);
    if (in(chkNpc))
        chkNpc->setChecked(false);
    if (in(btnSetItem))
        btnSetItem->setEnabled(false);
    for (QComboBox* combo : {cmbChara, cmbTitle}) {
        if (in(combo))
            combo->setCurrentIndex(0);
    }
    for (savedata::CheckList list :
         {savedata::CheckList::clstItem, savedata::CheckList::clstEvnt, savedata::CheckList::clstOugi}) {
        if (TCheckListBox* box = FLists[static_cast<std::size_t>(list)]; in(box))
            box->SetItemIndex(0);
    }
}

// ---- load and store ----

void TFrmMain::LoadSequence() { savedata::LoadSequence(FSave, *this); }

void TFrmMain::StoreSequence() { savedata::StoreSequence(FSave, *this); }

QAction* TFrmMain::SlotEntry(int number) const
{
    if (number < 1 || number > static_cast<int>(FSlotEntries.size()))
        return nullptr;
    return FSlotEntries[static_cast<std::size_t>(number - 1)];
}

void TFrmMain::EnableSlotEntries(const std::array<bool, 3>& enabled)
{
    for (int n = 1; n <= 3; ++n) {
        if (QAction* entry = SlotEntry(n))
            entry->setEnabled(enabled[static_cast<std::size_t>(n - 1)]);
    }
    MarkSlotEntry(nullptr);
}

void TFrmMain::MarkSlotEntry(QAction* entry)
{
    for (QAction* member : FSlotEntries) {
        if (member != nullptr)
            member->setChecked(false);
    }
    if (entry != nullptr)
        entry->setChecked(true);
}

bool TFrmMain::InScope(const QWidget* scope, const QWidget* control) const
{
    return control != nullptr && (scope == this || scope->isAncestorOf(control));
}

void TFrmMain::EnableFileFamilies(bool enabled, const QWidget* scope)
{
    for (const FileFamily& family : kFileFamilies) {
        for (int n = family.first; n <= family.last; ++n) {
            const bool followsOther =
                std::find(family.followOthers.begin(), family.followOthers.end(), n) != family.followOthers.end();
            if (enabled && followsOther)
                continue;
            if (auto* control = Named<QWidget>(QString::fromLatin1(family.prefix), n); InScope(scope, control))
                control->setEnabled(enabled);
        }
    }
}

void TFrmMain::FinishGridEdit()
{
    // Taking the focus away from a grid closes its in-place editor, which reports the final text.
    pCtrl->setFocus(Qt::OtherFocusReason);
    // While the window is not the active one Qt only notes the new focus widget and the grid is
    // never told; closing the editor directly reports the same final text.
    for (TStrColGrid* grid : FGrids) {
        if (grid != nullptr && grid->EditorMode())
            grid->SetEditorMode(false);
    }
}

// ---- menu commands ----

void TFrmMain::RefuseFile()
{
    FPrompter.Inform(this, kNotSupported, kRefusalCaption);
    FSave.SaveFileName.clear();
    ResetView();
}

void TFrmMain::mnuOpenClick(QObject*)
{
    const QString path = FPrompter.ChooseOpenFile(this, Prompter::SaveFileFilter());
    if (path.isEmpty())
        return;
    FSave.SaveFileName = PathFromQString(path);
    if (FSave.GetSaveFileSize() < savedata::kMinFileSize) {
        RefuseFile();
        return;
    }
    try {
        FSave.ReadSaveImage();
    } catch (...) {
        // The window may still show a slot of the previous file while the new one is named: empty
        // it, so that no later save writes into this file a slot that was not read from it.
        FSave.SaveFileName.clear();
        ResetView();
        RethrowForPlayer(FileCommand::Open);
    }
    savedata::SlotScanResult scan;
    const int found = FSave.ScanSaveSlots(&scan);
    EnableSlotEntries(scan.valid);
    if (found == 0) {
        RefuseFile();
        return;
    }
    MarkSlotEntry(SlotEntry(scan.current));

    BuildPages();  // the load fills all three pages
    LoadSequence();

    mnuSave->setEnabled(true);
    btnSetItem->setEnabled(true);
    // txtValue1 follows the selected skill.
    EnableFileFamilies(true, this);
}

void TFrmMain::mnuSaveClick(QObject*)
{
    if (!FileLoaded())
        return;
    FinishGridEdit();
    const int slot = FSave.CurrentSlotNumber();
    const QString question =
        QString::number(slot) + QStringLiteral("番目のセーブデータを保存します。\nよろしいですか？");
    if (!FPrompter.AskYesNo(this, question, kSaveCaption))
        return;
    StoreSequence();
    FSave.SealSlot();
    // An emulator left running writes its battery memory to the file on its own; a slot it wrote
    // since the window read or saved it is its newer save, overwritten only when the player says so.
    const QString overwrite =
        QString::number(slot) +
        QStringLiteral("番目のセーブデータは、ファイルを開いた後にほかのプログラム（エミュレーター"
                       "など）が書き換えています。\n表示している内容で上書きしますか？");
    try {
        while (!FSave.WriteCurrentSlot()) {
            if (!FPrompter.AskYesNo(this, overwrite, kOverwriteCaption, MessageAnswer::No))
                return;
        }
    } catch (...) {
        RethrowForPlayer(FileCommand::Save);
    }
}

void TFrmMain::mnuSelSaveClick(QObject* Sender)
{
    const int slot = TagOf(Sender);
    if (slot == FSave.CurrentSlotNumber())
        return;
    FinishGridEdit();
    StoreSequence();
    MarkSlotEntry(qobject_cast<QAction*>(Sender));
    FSave.SelectSlot(slot);
    LoadSequence();
}

void TFrmMain::mnuExitClick(QObject*) { close(); }
