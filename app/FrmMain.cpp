#include "app/FrmMain.h"

#include "app/CheckListBox.h"
#include "app/FormFont.h"
#include "app/FormLayout.h"
#include "app/Prompter.h"
#include "app/Utf8.h"
#include "controls/StrCGrid.h"
#include "controls/plEdit.h"
#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/EntryGuard.h"
#include "platform/Types.h"
#include "savedata/FieldMap.h"
#include "savedata/NameTables.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QTabWidget>

#include <exception>

// Resources of a static library are registered by the code that uses them.
static void InitAppResources()
{
    Q_INIT_RESOURCE(app);
}

namespace {

QIcon FormIcon()
{
    InitAppResources();
    // Drawn from the SVG at the usual sizes, so no icon-engine plug-in is needed.
    QSvgRenderer renderer(QStringLiteral(":/app/solmerica.svg"));
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

const QString kFormCaption = QStringLiteral("SFC版 ソルメリカ セーブ変更ツール");
const QString kNotSupported = QStringLiteral("このセーブデータは対応していません。");
const QString kRefusalCaption = QStringLiteral("Error");
const QString kSaveCaption = QStringLiteral("保存確認");

}  // namespace

TFrmMain::TFrmMain(Prompter& prompter, savedata::FileServices& files, QWidget* parent)
    : QMainWindow(parent), prompter_(prompter), Save(files), EditSentinel(EditSentinelReset())
{
    // The application's default error report: what escapes a command handler, and what escapes
    // the controls' own event handling (a grid's keys, mouse, paint, editor), ends up here.
    SetApplicationExceptionHandler(
        [this](const std::exception& error) { prompter_.ReportError(this, QString::fromUtf8(error.what())); });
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

    FormLayout::Build(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    CacheControls();
    BindEvents();
    FormCreate(this);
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
    for (TStrColGrid* grid : grids_) {
        grid->OnGetEditText = nullptr;
        grid->OnKeyPress = nullptr;
        grid->OnSetEditText = nullptr;
        grid->OnKeyDown = nullptr;
    }
    for (TCheckListBox* list : lists_) {
        list->OnClick = nullptr;
        list->OnClickCheck = nullptr;
    }
}

void TFrmMain::CacheControls()
{
    pCtrl = findChild<QTabWidget*>(QStringLiteral("pCtrl"));
    for (int n = 1; n <= static_cast<int>(grids_.size()); ++n)
        grids_[static_cast<std::size_t>(n - 1)] = Named<TStrColGrid>(QStringLiteral("sGrid"), n);
    for (int n = 1; n <= static_cast<int>(boxes_.size()); ++n)
        boxes_[static_cast<std::size_t>(n - 1)] = Named<TplEdit>(QStringLiteral("txtValue"), n);
    const char* const listNames[] = {"clstOugi", "clstJutu", "clstItem", "clstEvnt"};
    for (std::size_t i = 0; i < lists_.size(); ++i)
        lists_[i] = findChild<TCheckListBox*>(QString::fromLatin1(listNames[i]));
    cmbChara = findChild<QComboBox*>(QStringLiteral("cmbChara"));
    cmbTitle = findChild<QComboBox*>(QStringLiteral("cmbTitle"));
    chkNpc = findChild<QCheckBox*>(QStringLiteral("chkNpc"));
}

// ---- the one place that catches what escapes a command ----

void TFrmMain::RunGuarded(const std::function<void()>& handler) noexcept
{
    GuardEntry(handler);
}

template <typename Handler>
auto TFrmMain::Guard(Handler handler)
{
    return [this, handler](auto&&... args) {
        RunGuarded([&] { handler(std::forward<decltype(args)>(args)...); });
    };
}

void TFrmMain::BindEvents()
{
    struct MenuBinding {
        const char* name;
        void (TFrmMain::*handler)(QObject*);
    };
    static const MenuBinding kMenuBindings[] = {
        {"mnuOpen", &TFrmMain::mnuOpenClick},
        {"mnuSave", &TFrmMain::mnuSaveClick},
        {"mnuExit", &TFrmMain::mnuExitClick},
    };
    for (const MenuBinding& binding : kMenuBindings) {
        auto* action = findChild<QAction*>(QString::fromLatin1(binding.name));
        connect(action, &QAction::triggered, this, Guard([this, action, handler = binding.handler](bool) {
                    (this->*handler)(action);
                }));
    }
    for (int n = 1; n <= 3; ++n) {
        auto* action = Named<QAction>(QStringLiteral("mnuSave"), n);
        connect(action, &QAction::triggered, this, Guard([this, action](bool) {
                    // Qt toggles a checkable entry before it reports the trigger; the marks belong to
                    // the handler, so the toggle is undone first.
                    action->setChecked(!action->isChecked());
                    mnuSelSaveClick(action);
                }));
    }

    struct ButtonFamily {
        const char* prefix;
        int first, last;
        void (TFrmMain::*handler)(QObject*);
    };
    static const ButtonFamily kButtonFamilies[] = {
        {"btnSelClst", 1, 6, &TFrmMain::btnSelClstClick},
        {"btnStatus", 1, 6, &TFrmMain::btnStatusClick},
    };
    for (const ButtonFamily& family : kButtonFamilies) {
        for (int n = family.first; n <= family.last; ++n) {
            if (auto* button = Named<QPushButton>(QString::fromLatin1(family.prefix), n))
                connect(button, &QPushButton::clicked, this,
                        Guard([this, button, handler = family.handler](bool) { (this->*handler)(button); }));
        }
    }
    auto* setItem = findChild<QPushButton*>(QStringLiteral("btnSetItem"));
    connect(setItem, &QPushButton::clicked, this, Guard([this, setItem](bool) { btnSetItemClick(setItem); }));

    for (int n = 2; n <= 5; ++n) {
        auto* radio = Named<QRadioButton>(QStringLiteral("rdoChara"), n);
        // Only a button becoming checked is a click on it; choosing the checked one does nothing.
        connect(radio, &QRadioButton::toggled, this, Guard([this, radio](bool checked) {
                    if (checked)
                        rdoCharaClick(radio);
                }));
    }
    connect(cmbChara, &QComboBox::activated, this, Guard([this](int) { cmbCharaClick(cmbChara); }));

    TCheckListBox* clstOugi = lists_[static_cast<std::size_t>(savedata::CheckList::clstOugi)];
    clstOugi->OnClick = Guard([this](QObject* sender) { clstOugiClick(sender); });
    TCheckListBox* clstEvnt = lists_[static_cast<std::size_t>(savedata::CheckList::clstEvnt)];
    clstEvnt->OnClickCheck = Guard([this](QObject* sender) { clstEvntClickCheck(sender); });

    for (TStrColGrid* grid : grids_) {
        grid->OnGetEditText = Guard([this](QObject* sender, int col, int row, QString& value) {
            sGridGetEditText(sender, col, row, value);
        });
        grid->OnKeyPress = Guard([this](QObject* sender, QChar& key) { sGridKeyPress(sender, key); });
        grid->OnSetEditText = Guard([this](QObject* sender, int col, int row, const QString& value) {
            sGridSetEditText(sender, col, row, value);
        });
    }
    grids_[2]->OnKeyDown = Guard([this](QObject* sender, quint16& key, TShiftState) { sGrid3KeyDown(sender, key); });

    for (TplEdit* box : boxes_) {
        connect(box, &QLineEdit::textChanged, this, Guard([this, box](const QString&) { txtChange(box); }));
        box->installEventFilter(this);  // double-click on every box, key-down on txtValue1
    }
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<TplEdit*>(watched);
    if (box == nullptr)
        return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonDblClick) {
        RunGuarded([&] { txtDblClick(box); });
        return true;
    }
    if (event->type() == QEvent::KeyPress && box == boxes_[0]) {
        quint16 key = VirtualKeyFromQt(*static_cast<QKeyEvent*>(event));
        RunGuarded([&] { txtValue1KeyDown(box, key); });
        return key == 0;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (centred_)
        return;
    centred_ = true;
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
    Save.SaveFileName.clear();
    FCompanionNo = 2;
    ResetView();
}

void TFrmMain::SetControlColor(QWidget* control, bool window)
{
    QPalette palette = control->palette();
    const QColor color = ColorToQColor(window ? clWindow : clBtnFace);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, color);
    control->setPalette(palette);
}

void TFrmMain::ResetView()
{
    const QString zero = QStringLiteral("0");
    for (int n = 1; n <= 2; ++n) {
        TStrColGrid* grid = grids_[static_cast<std::size_t>(n - 1)];
        grid->SetCells(1, 0, QStringLiteral("値"));
        for (int row = 1; row < grid->RowCount(); ++row) {
            grid->SetCells(0, row, ToQString(savedata::StatLabels[static_cast<std::size_t>(row - 1)]));
            grid->SetCells(1, row, zero);
        }
    }
    TStrColGrid* inventory = grids_[2];
    const QString noItem = ToQString(savedata::ItemName(0));
    inventory->SetCells(1, 0, QStringLiteral("Code"));
    inventory->SetCells(2, 0, QStringLiteral("数"));
    inventory->SetCells(3, 0, QStringLiteral("アイテム名"));
    for (int row = 1; row < inventory->RowCount(); ++row) {
        inventory->SetCells(0, row, QStringLiteral("持物%1").arg(row, 3, 10, QLatin1Char('0')));
        inventory->SetCells(1, row, zero);
        inventory->SetCells(2, row, zero);
        inventory->SetCells(3, row, noItem);
    }

    for (savedata::CheckList list :
         {savedata::CheckList::clstOugi, savedata::CheckList::clstItem, savedata::CheckList::clstEvnt}) {
        TCheckListBox* box = lists_[static_cast<std::size_t>(list)];
        for (int item = 0; item < box->Count(); ++item)
            box->SetChecked(item, false);
    }
    for (int n = 1; n <= 14; ++n) {
        if (auto* label = Named<QLabel>(QStringLiteral("lblSoubi"), n)) {
            label->setText(noItem);
            label->adjustSize();
        }
    }
    for (int n = 1; n <= 10; ++n) {
        if (auto* box = Named<TplEdit>(QStringLiteral("txtValue"), n))
            box->setText(zero);
    }
    for (int n = 1; n <= 3; ++n) {
        if (auto* entry = Named<QAction>(QStringLiteral("mnuSave"), n)) {
            entry->setEnabled(false);
            entry->setChecked(false);
        }
    }
    struct Family {
        const char* prefix;
        int first, last;
    };
    static const Family kDisabled[] = {{"btnStatus", 1, 6}, {"rdoChara", 2, 5}, {"btnSelClst", 1, 6}};
    for (const Family& family : kDisabled) {
        for (int n = family.first; n <= family.last; ++n) {
            if (auto* control = Named<QWidget>(QString::fromLatin1(family.prefix), n))
                control->setEnabled(false);
        }
    }

    TCheckListBox* clstJutu = lists_[static_cast<std::size_t>(savedata::CheckList::clstJutu)];
    clstJutu->Clear();
    SetControlColor(clstJutu, false);
    FShownCharacter = 0;
    SetMasteryBoxEnabled(false);
    chkNpc->setChecked(false);
    findChild<QPushButton*>(QStringLiteral("btnSetItem"))->setEnabled(false);
    findChild<QAction*>(QStringLiteral("mnuSave"))->setEnabled(false);
    cmbChara->setCurrentIndex(0);
    cmbTitle->setCurrentIndex(0);
    for (savedata::CheckList list :
         {savedata::CheckList::clstItem, savedata::CheckList::clstEvnt, savedata::CheckList::clstOugi})
        lists_[static_cast<std::size_t>(list)]->SetItemIndex(0);
    FSkillIndex = 0;
}

// ---- load and store ----

void TFrmMain::LoadSequence()
{
    savedata::WalkCommonFields(Save, *this, savedata::Direction::Load);
    savedata::TransferSkillMastery(Save, *this, savedata::Direction::Load);
    savedata::WalkCompanionFields(Save, *this, savedata::Direction::Load);
    RefreshSpellList(true);
}

void TFrmMain::StoreSequence()
{
    savedata::StoreSequence(Save, *this);
}

void TFrmMain::FinishGridEdit()
{
    // Taking the focus away from a grid closes its in-place editor, which reports the final text.
    pCtrl->setFocus(Qt::OtherFocusReason);
    // While the window is not the active one Qt only notes the new focus widget and the grid is
    // never told; closing the editor directly reports the same final text.
    for (TStrColGrid* grid : grids_) {
        if (grid->EditorMode())
            grid->SetEditorMode(false);
    }
}

// ---- menu commands ----

void TFrmMain::RefuseFile()
{
    prompter_.Inform(this, kNotSupported, kRefusalCaption);
    Save.SaveFileName.clear();
    ResetView();
}

void TFrmMain::mnuOpenClick(QObject*)
{
    const QString path = prompter_.ChooseOpenFile(this, Prompter::SaveFileFilter());
    if (path.isEmpty())
        return;
    Save.SaveFileName = std::filesystem::path(QFile::encodeName(path).toStdString());
    if (Save.GetSaveFileSize() < savedata::kMinFileSize) {
        RefuseFile();
        return;
    }
    try {
        Save.ReadSaveImage();
    } catch (...) {
        // The window may still show a slot of the previous file while the new one is named: empty
        // it, so that no later save writes into this file a slot that was not read from it.
        Save.SaveFileName.clear();
        ResetView();
        throw;
    }
    savedata::SlotScanResult scan;
    const int found = Save.ScanSaveSlots(&scan);
    for (int n = 1; n <= 3; ++n) {
        if (auto* entry = Named<QAction>(QStringLiteral("mnuSave"), n)) {
            entry->setEnabled(scan.valid[static_cast<std::size_t>(n - 1)]);
            entry->setChecked(false);
        }
    }
    if (found == 0) {
        RefuseFile();
        return;
    }
    if (auto* entry = Named<QAction>(QStringLiteral("mnuSave"), scan.current))
        entry->setChecked(true);

    LoadSequence();

    findChild<QAction*>(QStringLiteral("mnuSave"))->setEnabled(true);
    findChild<QPushButton*>(QStringLiteral("btnSetItem"))->setEnabled(true);
    struct Family {
        const char* prefix;
        std::initializer_list<int> numbers;
    };
    // btnSelClst3 and 4 follow the spell list, txtValue1 the selected skill.
    static const Family kEnabled[] = {{"btnStatus", {1, 2, 3, 4, 5, 6}},
                                      {"rdoChara", {2, 3, 4, 5}},
                                      {"btnSelClst", {1, 2, 5, 6}}};
    for (const Family& family : kEnabled) {
        for (int n : family.numbers) {
            if (auto* control = Named<QWidget>(QString::fromLatin1(family.prefix), n))
                control->setEnabled(true);
        }
    }
}

void TFrmMain::mnuSaveClick(QObject*)
{
    if (!FileLoaded())
        return;
    FinishGridEdit();
    const int slot = Save.CurrentSlotNumber();
    const QString question = QString::number(slot) + QStringLiteral("番目のセーブデータを保存します。\nよろしいですか？");
    if (!prompter_.AskYesNo(this, question, kSaveCaption))
        return;
    StoreSequence();
    Save.SealSlot();
    Save.WriteCurrentSlot();
}

void TFrmMain::mnuSelSaveClick(QObject* Sender)
{
    const std::int32_t newBase = (TagOf(Sender) - 1) * static_cast<std::int32_t>(savedata::kSlotSize);
    if (newBase == Save.SlotBase)
        return;
    FinishGridEdit();
    StoreSequence();
    for (int n = 1; n <= 3; ++n) {
        if (auto* entry = Named<QAction>(QStringLiteral("mnuSave"), n))
            entry->setChecked(false);
    }
    if (auto* entry = qobject_cast<QAction*>(Sender))
        entry->setChecked(true);
    Save.SlotBase = newBase;
    LoadSequence();
}

void TFrmMain::mnuExitClick(QObject*)
{
    close();
}

// ---- FieldView ----

std::string TFrmMain::CellText(int grid, int col, int row) const
{
    return ToUtf8(grids_.at(static_cast<std::size_t>(grid - 1))->Cells(col, row));
}

void TFrmMain::SetCellText(int grid, int col, int row, std::string_view text)
{
    grids_.at(static_cast<std::size_t>(grid - 1))->SetCells(col, row, ToQString(text));
}

std::string TFrmMain::EditText(int box) const
{
    return ToUtf8(boxes_.at(static_cast<std::size_t>(box - 1))->text());
}

void TFrmMain::SetEditText(int box, std::string_view text)
{
    // setText raises textChanged, which runs txtChange as typing does.
    boxes_.at(static_cast<std::size_t>(box - 1))->setText(ToQString(text));
}

bool TFrmMain::Checked(savedata::CheckList list, int item) const
{
    return lists_.at(static_cast<std::size_t>(list))->Checked(item);
}

void TFrmMain::SetChecked(savedata::CheckList list, int item, bool checked)
{
    lists_.at(static_cast<std::size_t>(list))->SetChecked(item, checked);
}

int TFrmMain::ItemCount(savedata::CheckList list) const
{
    return lists_.at(static_cast<std::size_t>(list))->Count();
}

int TFrmMain::ItemIndex(savedata::Combo combo) const
{
    return (combo == savedata::Combo::cmbChara ? cmbChara : cmbTitle)->currentIndex();
}

void TFrmMain::SetItemIndex(savedata::Combo combo, int index)
{
    QComboBox* box = combo == savedata::Combo::cmbChara ? cmbChara : cmbTitle;
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

bool TFrmMain::NpcChecked() const
{
    return chkNpc->isChecked();
}

void TFrmMain::SetNpcChecked(bool checked)
{
    chkNpc->setChecked(checked);
}

void TFrmMain::SetSoubiCaption(int number, std::string_view caption)
{
    if (auto* label = Named<QLabel>(QStringLiteral("lblSoubi"), number)) {
        label->setText(ToQString(caption));
        label->adjustSize();
    }
}

void TFrmMain::SetMasteryBoxEnabled(bool enabled)
{
    TplEdit* box = boxes_[0];
    box->setEnabled(enabled);
    SetControlColor(box, enabled);
}
