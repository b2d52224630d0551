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
#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/Types.h"
#include "savedata/FieldMap.h"
#include "savedata/NameTables.h"

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <exception>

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

const std::array<TFrmMain::SharedClick, 3> TFrmMain::kSharedClicks{{
    {"btnStatus", &TFrmMain::btnStatusClick},
    // A radio button's click is its becoming checked.
    {"rdoChara", &TFrmMain::rdoCharaClick},
    {"btnSelClst", &TFrmMain::btnSelClstClick},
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
    // A page about to appear before the build after the first paint reached it is built as it is
    // shown: before the switch looks for the control to move the focus to, so the focus lands where
    // it would in a form built at once.
    for (int page = 0; page < FormLayout::kPageCount; ++page)
        pCtrl->widget(page)->installEventFilter(this);
    mnuSave = findChild<QAction*>(QStringLiteral("mnuSave"));
    for (int n = 1; n <= static_cast<int>(FSlotEntries.size()); ++n)
        FSlotEntries[static_cast<std::size_t>(n - 1)] = Named<QAction>(QStringLiteral("mnuSave"), n);
    BindMenu();
    AddPage(0);
    // A page made current in a form not on screen yet is built at once too.
    connect(pCtrl, &QTabWidget::currentChanged, this, [this](int page) { RunGuarded([&] { EnsurePage(page); }); });
    FormCreate(this);
}

FormPage& TFrmMain::AddPage(int page)
{
    std::unique_ptr<FormPage>& built = FPages[static_cast<std::size_t>(page)];
    built = std::make_unique<FormPage>(*this, page);
    QWidget& pageWidget = built->Widget();
    // Controls added to a page on screen stay hidden until shown; on a hidden page they appear with it.
    if (pageWidget.isVisible()) {
        for (QWidget* control : pageWidget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            control->show();
    }
    BindControls(*built);
    // Qt's focus chain follows the order of creation, page by page as they are built; the Tab key
    // goes in reading order, and a switch of pages moves the focus to the control after the focused
    // one on the new page, which must not depend on the order in which the pages were built.
    const std::vector<QWidget*> controls = FormLayout::ControlsInTabOrder(this);
    for (std::size_t i = 1; i < controls.size(); ++i)
        setTabOrder(controls[i - 1], controls[i]);
    return *built;
}

void TFrmMain::EnsurePage(int page)
{
    if (page < 0 || page >= FormLayout::kPageCount || FPages[static_cast<std::size_t>(page)] != nullptr)
        return;
    const QuietBuild quiet(!pCtrl->widget(page)->isVisible());
    FormPage* built = &AddPage(page);
    ResetControls({&built, 1});
}

void TFrmMain::BuildPages()
{
    for (int page = 0; page < FormLayout::kPageCount; ++page)
        EnsurePage(page);
}

bool TFrmMain::PagesBuilt() const
{
    return std::all_of(FPages.begin(), FPages.end(),
                       [](const std::unique_ptr<FormPage>& page) { return page != nullptr; });
}

std::vector<FormPage*> TFrmMain::BuiltPages() const
{
    std::vector<FormPage*> built;
    for (const std::unique_ptr<FormPage>& page : FPages) {
        if (page != nullptr)
            built.push_back(page.get());
    }
    return built;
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
    for (const FormPage* page : BuiltPages()) {
        for (const auto& [number, grid] : page->Grids()) {
            grid->OnGetEditText = nullptr;
            grid->OnKeyPress = nullptr;
            grid->OnSetEditText = nullptr;
            grid->OnKeyDown = nullptr;
        }
        for (const auto& [list, box] : page->Lists()) {
            box->OnClick = nullptr;
            box->OnClickCheck = nullptr;
        }
    }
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

void TFrmMain::ResetView()
{
    EnableSlotEntries({});
    mnuSave->setEnabled(false);
    FShownCharacter = 0;
    FSkillIndex = 0;
    DescribeMasteryBox();
    ResetControls(BuiltPages());
}

void TFrmMain::ResetControls(std::span<FormPage* const> pages)
{
    // A page not built yet has no controls, and is built in this state.
    FormPage::Empty(pages, {QStringLiteral("0"), ToQString(savedata::ItemName(0))});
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

void TFrmMain::EnableFileFamilies()
{
    const std::vector<FormPage*> pages = BuiltPages();
    for (std::size_t family = 0; family < FormPage::kFileFamilies.size(); ++family) {
        for (const FormPage* page : pages)
            page->EnableFileFamily(family, true);
    }
}

void TFrmMain::FinishGridEdit()
{
    // Taking the focus away from a grid closes its in-place editor, which reports the final text.
    pCtrl->setFocus(Qt::OtherFocusReason);
    // While the window is not the active one Qt only notes the new focus widget and the grid is
    // never told; closing the editor directly reports the same final text.
    for (const FormPage* page : BuiltPages()) {
        for (const auto& [number, grid] : page->Grids()) {
            if (grid->EditorMode())
                grid->SetEditorMode(false);
        }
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
    SetItemButton()->setEnabled(true);
    // txtValue1 follows the selected skill.
    EnableFileFamilies();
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
