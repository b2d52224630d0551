// The main form's event binding: which handler each control's event reaches, through the one place
// that stops what escapes a command before Qt's event loop.
#include "app/FormPage.h"
#include "app/FrmMain.h"
#include "controls/CheckListBox.h"
#include "controls/StrCGrid.h"
#include "controls/plEdit.h"
#include "platform/EntryGuard.h"
#include "platform/Types.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <string_view>

// ---- the one place that catches what escapes a command ----

void TFrmMain::RunGuarded(const std::function<void()>& handler) noexcept { GuardEntry(handler); }

// Wraps a handler for a signal or callback so that each call runs inside RunGuarded. The handler
// is copied into the returned lambda because it must outlive the binding call. Arguments are
// forwarded, so a reference such as the grid's QString& value reaches the form's handler itself
// and can be changed there. The return type is deduced, so this definition has to stay above its
// uses.
template <typename Handler>
auto TFrmMain::Guard(Handler handler)
{
    return [this, handler](auto&&... args) { RunGuarded([&] { handler(std::forward<decltype(args)>(args)...); }); };
}

// Needs the menu to be built already, because the entries are found by their object names and
// connected without a test.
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
        // The member pointer is copied into the lambda, and the action is passed on as the sender
        // that the handlers expect.
        connect(action, &QAction::triggered, this,
                Guard([this, action, handler = binding.handler](bool) { (this->*handler)(action); }));
    }
    for (int n = 1; n <= static_cast<int>(savedata::kSlotCount); ++n) {
        auto* action = Named<QAction>(QStringLiteral("mnuSave"), n);
        // setChecked raises toggled, not triggered, so undoing the mark does not start this again.
        // An unmarked entry arrives here marked, is unmarked, and then mnuSelSaveClick decides.
        connect(action, &QAction::triggered, this, Guard([this, action](bool) {
                    // Qt toggles a checkable entry before it reports the trigger; the marks belong to
                    // the handler, so the toggle is undone first.
                    action->setChecked(!action->isChecked());
                    mnuSelSaveClick(action);
                }));
    }
}

// Binds the controls of one built page; a control that lives on another page comes back null and
// is skipped. Call it once for a page: connect adds a connection each time, so a second call would
// run the handlers twice for one click.
void TFrmMain::BindControls(const FormPage& page)
{
    for (std::size_t family = 0; family < FormPage::kFileFamilies.size(); ++family) {
        const auto click = std::find_if(kSharedClicks.begin(), kSharedClicks.end(), [&](const SharedClick& shared) {
            return std::string_view(shared.prefix) == FormPage::kFileFamilies[family].prefix;
        });
        // A family without a shared click handler gets no connection in this loop.
        if (click == kSharedClicks.end())
            continue;
        for (const auto& [number, button] : page.FileFamilyMembers(family)) {
            // Moving from one radio button to another raises two toggles, false for the old one
            // and true for the new, and only the second runs the handler. Unlike clicked, toggled
            // also reports a setChecked made by code.
            if (qobject_cast<QRadioButton*>(button) != nullptr) {
                // Only a button becoming checked is a click on it; choosing the checked one does nothing.
                connect(button, &QAbstractButton::toggled, this,
                        Guard([this, button, handler = click->clicked](bool checked) {
                            if (checked)
                                (this->*handler)(button);
                        }));
            } else {
                connect(button, &QAbstractButton::clicked, this,
                        Guard([this, button, handler = click->clicked](bool) { (this->*handler)(button); }));
            }
        }
    }
    if (QPushButton* btnSetItem = page.SetItemButton())
        connect(btnSetItem, &QPushButton::clicked, this,
                Guard([this, btnSetItem](bool) { btnSetItemClick(btnSetItem); }));
    // activated reports a choice by the user, even of the entry already shown, but not
    // setCurrentIndex; SetItemIndex can therefore fill the box without running cmbCharaClick.
    if (QComboBox* cmbChara = page.Combo(savedata::Combo::cmbChara))
        connect(cmbChara, &QComboBox::activated, this, Guard([this, cmbChara](int) { cmbCharaClick(cmbChara); }));

    if (TCheckListBox* clstOugi = page.List(savedata::CheckList::clstOugi))
        clstOugi->OnClick = Guard([this](QObject* sender) { clstOugiClick(sender); });
    if (TCheckListBox* clstEvnt = page.List(savedata::CheckList::clstEvnt))
        clstEvnt->OnClickCheck = Guard([this](QObject* sender) { clstEvntClickCheck(sender); });

    for (const auto& [number, grid] : page.Grids()) {
        grid->OnGetEditText = Guard(
            [this](QObject* sender, int col, int row, QString& value) { sGridGetEditText(sender, col, row, value); });
        grid->OnKeyPress = Guard([this](QObject* sender, QChar& key) { sGridKeyPress(sender, key); });
        grid->OnSetEditText = Guard([this](QObject* sender, int col, int row, const QString& value) {
            sGridSetEditText(sender, col, row, value);
        });
        if (number == savedata::kInventoryGrid) {
            grid->OnKeyDown = Guard([this](QObject* sender, quint16& key, TShiftState) { sGrid3KeyDown(sender, key); });
        }
    }

    for (const auto& [number, box] : page.Boxes()) {
        // textChanged, unlike textEdited, also reports setText, so values written by code pass
        // through txtChange too. Setting the text a box already has raises nothing.
        connect(box, &QLineEdit::textChanged, this, Guard([this, box = box](const QString&) { txtChange(box); }));
        box->installEventFilter(this);  // double-click on every box, key-down on txtValue1
    }
}

// Returning true ends the event here; everything not handled goes to QMainWindow.
bool TFrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // A tab page about to appear is handed to EnsurePage, and the event still goes on afterwards.
    // Objects that are not pages give index -1.
    if (event->type() == QEvent::Show) {
        if (const int page = pCtrl->indexOf(qobject_cast<QWidget*>(watched)); page >= 0)
            RunGuarded([&] { EnsurePage(page); });
    }
    auto* box = qobject_cast<TplEdit*>(watched);
    if (box == nullptr)
        return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonDblClick) {
        RunGuarded([&] { txtDblClick(box); });
        // Keeps QLineEdit's own word selection from running after the handler.
        return true;
    }
    // Box gives null while its page is not built, which cannot equal the non-null box tested here.
    if (event->type() == QEvent::KeyPress && box == Box(savedata::kMasteryBox)) {
        quint16 key = VirtualKeyFromQt(*static_cast<QKeyEvent*>(event));
        RunGuarded([&] { txtValue1KeyDown(box, key); });
        // The handler may change the key: 0 afterwards means it is used up, and any other value
        // lets the box receive the key press as usual.
        return key == 0;
    }
    return QMainWindow::eventFilter(watched, event);
}
