// The main form's event binding: which handler each control's event reaches, through the one place
// that stops what escapes a command before Qt's event loop.
#include "app/FrmMain.h"
#include "controls/CheckListBox.h"
#include "controls/StrCGrid.h"
#include "controls/plEdit.h"
#include "platform/EntryGuard.h"
#include "platform/Types.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

// ---- the one place that catches what escapes a command ----

void TFrmMain::RunGuarded(const std::function<void()>& handler) noexcept { GuardEntry(handler); }

template <typename Handler>
auto TFrmMain::Guard(Handler handler)
{
    return [this, handler](auto&&... args) { RunGuarded([&] { handler(std::forward<decltype(args)>(args)...); }); };
}

void TFrmMain::BindMenu()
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
        connect(action, &QAction::triggered, this,
                Guard([this, action, handler = binding.handler](bool) { (this->*handler)(action); }));
    }
    for (int n = 1; n <= static_cast<int>(savedata::kSlotCount); ++n) {
        auto* action = Named<QAction>(QStringLiteral("mnuSave"), n);
        connect(action, &QAction::triggered, this, Guard([this, action](bool) {
                    // Qt toggles a checkable entry before it reports the trigger; the marks belong to
                    // the handler, so the toggle is undone first.
                    action->setChecked(!action->isChecked());
                    mnuSelSaveClick(action);
                }));
    }
}

void TFrmMain::BindControls(const QWidget* page)
{
    auto onPage = [page](const QWidget* control) { return control != nullptr && page->isAncestorOf(control); };

    for (const FileFamily& family : kFileFamilies) {
        if (family.clicked == nullptr)
            continue;
        for (int n = family.first; n <= family.last; ++n) {
            if (auto* button = Named<QPushButton>(QString::fromLatin1(family.prefix), n); onPage(button))
                connect(button, &QPushButton::clicked, this,
                        Guard([this, button, handler = family.clicked](bool) { (this->*handler)(button); }));
        }
    }
    if (onPage(btnSetItem))
        connect(btnSetItem, &QPushButton::clicked, this, Guard([this](bool) { btnSetItemClick(btnSetItem); }));

    for (int n = savedata::kFirstCompanion; n <= savedata::kLastCompanion; ++n) {
        auto* radio = Named<QRadioButton>(QStringLiteral("rdoChara"), n);
        if (!onPage(radio))
            continue;
        // Only a button becoming checked is a click on it; choosing the checked one does nothing.
        connect(radio, &QRadioButton::toggled, this, Guard([this, radio](bool checked) {
                    if (checked)
                        rdoCharaClick(radio);
                }));
    }
    if (onPage(cmbChara))
        connect(cmbChara, &QComboBox::activated, this, Guard([this](int) { cmbCharaClick(cmbChara); }));

    TCheckListBox* clstOugi = FLists[static_cast<std::size_t>(savedata::CheckList::clstOugi)];
    if (onPage(clstOugi))
        clstOugi->OnClick = Guard([this](QObject* sender) { clstOugiClick(sender); });
    TCheckListBox* clstEvnt = FLists[static_cast<std::size_t>(savedata::CheckList::clstEvnt)];
    if (onPage(clstEvnt))
        clstEvnt->OnClickCheck = Guard([this](QObject* sender) { clstEvntClickCheck(sender); });

    for (TStrColGrid* grid : FGrids) {
        if (!onPage(grid))
            continue;
        grid->OnGetEditText = Guard(
            [this](QObject* sender, int col, int row, QString& value) { sGridGetEditText(sender, col, row, value); });
        grid->OnKeyPress = Guard([this](QObject* sender, QChar& key) { sGridKeyPress(sender, key); });
        grid->OnSetEditText = Guard([this](QObject* sender, int col, int row, const QString& value) {
            sGridSetEditText(sender, col, row, value);
        });
    }
    if (TStrColGrid* inventory = Grid(savedata::kInventoryGrid); onPage(inventory)) {
        inventory->OnKeyDown =
            Guard([this](QObject* sender, quint16& key, TShiftState) { sGrid3KeyDown(sender, key); });
    }

    for (TplEdit* box : FBoxes) {
        if (!onPage(box))
            continue;
        connect(box, &QLineEdit::textChanged, this, Guard([this, box](const QString&) { txtChange(box); }));
        box->installEventFilter(this);  // double-click on every box, key-down on txtValue1
    }
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        const auto page = std::find(FPages.begin(), FPages.end(), watched);
        if (page != FPages.end())
            RunGuarded([&] { EnsurePage(static_cast<int>(page - FPages.begin())); });
    }
    auto* box = qobject_cast<TplEdit*>(watched);
    if (box == nullptr)
        return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonDblClick) {
        RunGuarded([&] { txtDblClick(box); });
        return true;
    }
    if (event->type() == QEvent::KeyPress && box == Box(savedata::kMasteryBox)) {
        quint16 key = VirtualKeyFromQt(*static_cast<QKeyEvent*>(event));
        RunGuarded([&] { txtValue1KeyDown(box, key); });
        return key == 0;
    }
    return QMainWindow::eventFilter(watched, event);
}
