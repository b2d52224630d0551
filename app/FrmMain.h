#pragma once

#include "app/FormLayout.h"
#include "app/FormPage.h"
#include "savedata/FieldView.h"
#include "savedata/SaveFile.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class FormInputFilter;
class Prompter;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TCheckListBox;
class TStrColGrid;
class TplEdit;

// The main form: the three pages, the menu commands that move data between the save file and the
// window, and the page handlers. It is the FieldView through which the walks reach the controls.
// Handlers named like the form's events take the sending control; shared handlers find a family's
// members by composing the family's name with the member's number. Its fields carry the form's F
// prefix (FCompanionNo, FSave); the controls it remembers keep their names in the form description
// (pCtrl, mnuSave), as the form's published controls do; each built page remembers its own
// (FormPage).
class TFrmMain : public QMainWindow, public savedata::FieldView {
public:
    explicit TFrmMain(Prompter& prompter, savedata::FileServices& files = savedata::SystemFileServices(),
                      QWidget* parent = nullptr);
    ~TFrmMain() override;

    // Start-up and main window.
    void FormCreate(QObject* Sender);
    void ResetView();
    void mnuOpenClick(QObject* Sender);
    void mnuSaveClick(QObject* Sender);
    void mnuSelSaveClick(QObject* Sender);
    void mnuExitClick(QObject* Sender);
    void LoadSequence();
    void StoreSequence();

    // Lead character page.
    void clstOugiClick(QObject* Sender);
    void txtValue1KeyDown(QObject* Sender, quint16& Key);
    void btnSelClstClick(QObject* Sender);

    // Companion page.
    void rdoCharaClick(QObject* Sender);
    // savedata::RefreshSpellList on this window: a load rebuilds (the new record may hold the same
    // character with other flags), a choice in cmbChara does not.
    void RefreshSpellList(bool Rebuild);
    void cmbCharaClick(QObject* Sender);

    // Events and items page.
    void clstEvntClickCheck(QObject* Sender);
    void sGrid3KeyDown(QObject* Sender, quint16& Key);
    void btnSetItemClick(QObject* Sender);

    // Value entry and presets.
    void sGridKeyPress(QObject* Sender, QChar& Key);
    void sGridGetEditText(QObject* Sender, int ACol, int ARow, QString& Value);
    void sGridSetEditText(QObject* Sender, int ACol, int ARow, const QString& Value);
    void txtChange(QObject* Sender);
    void txtDblClick(QObject* Sender);
    void btnStatusClick(QObject* Sender);

    // Runs a command handler; an exception escaping it ends the command and is shown by the
    // application's default error report, which the form installs for its lifetime (error icon,
    // the application title as caption, the message, OK). No exception crosses Qt's event loop.
    void RunGuarded(const std::function<void()>& handler) noexcept;

    // FieldView
    std::string CellText(int grid, int col, int row) const override;
    void SetCellText(int grid, int col, int row, std::string_view text) override;
    std::string EditText(int box) const override;
    void SetEditText(int box, std::string_view text) override;
    bool Checked(savedata::CheckList list, int item) const override;
    void SetChecked(savedata::CheckList list, int item, bool checked) override;
    int ItemCount(savedata::CheckList list) const override;
    int ItemIndex(savedata::Combo combo) const override;
    void SetItemIndex(savedata::Combo combo, int index) override;
    bool NpcChecked() const override;
    void SetNpcChecked(bool checked) override;
    void SetSoubiCaption(int number, std::string_view caption) override;
    void SetMasteryBoxEnabled(bool enabled) override;
    bool FillSpellList(bool rebuild) override;
    std::uint32_t CellValue(int grid, int col, int row) const override;
    void SetCellValue(int grid, int col, int row, std::uint32_t value) override;
    std::uint32_t EditValue(int box) const override;
    void SetEditValue(int box, std::uint32_t value) override;
    void SetCellItemName(int grid, int col, int row, int code) override;
    void SetSoubiItemName(int number, int code) override;
    int CompanionNo() const override { return FCompanionNo; }
    int SkillIndex() const override { return FSkillIndex; }
    int ShownCharacter() const override { return FShownCharacter; }

    // The value of EditSentinel at start and after every finished edit: it holds letters, which the
    // key filter never lets into a grid, and it is longer than any editor length.
    static QString EditSentinelReset() { return QStringLiteral("solmerica"); }

    // The form builds its first page at once and the other two when they are first needed: when
    // one is shown, before a load fills them, or in the event loop's next pass after the window's
    // first paint, so that the window appears sooner and no page switch waits. BuildPages builds
    // every page not built yet; PagesBuilt tells whether all are.
    void BuildPages();
    bool PagesBuilt() const;

    const savedata::SaveFile& SaveData() const { return FSave; }
    const QString& EditSentinelText() const { return FEditSentinel; }
    bool FileLoaded() const { return !FSave.SaveFileName.empty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Creates page `page`'s controls and binds their events; their contents are the form's
    // description, which ResetControls turns into the empty state where that differs.
    FormPage& AddPage(int page);
    void EnsurePage(int page);
    void BindMenu();
    void BindControls(const FormPage& page);
    // The empty state of the controls of `pages`.
    void ResetControls(std::span<FormPage* const> pages);
    std::vector<FormPage*> BuiltPages() const;
    template <typename Handler>
    auto Guard(Handler handler);
    // The member of a family: its name is the family's prefix and the decimal number; nullptr when
    // there is none.
    template <typename T>
    T* Named(const QString& prefix, int number) const
    {
        return findChild<T*>(prefix + QString::number(number));
    }
    QAction* SlotEntry(int number) const;  // mnuSave<number>; nullptr outside 1..3
    // mnuSave1..3: entry n enabled as enabled[n - 1] says, and none marked.
    void EnableSlotEntries(const std::array<bool, 3>& enabled);
    // The check mark on `entry` alone; nullptr: on none.
    void MarkSlotEntry(QAction* entry);
    // The families of controls that need a loaded file: enabled, but for the members that follow
    // something else.
    void EnableFileFamilies();

    // Page `home` if it is built; nullptr for one not built yet, and for -1.
    const FormPage* Page(int home) const
    {
        return home >= 0 ? FPages.at(static_cast<std::size_t>(home)).get() : nullptr;
    }
    // The controls that the walks and handlers reach by number (savedata's kLeadGrid .., kMasteryBox
    // .. for sGrid<number>, txtValue<number>) or name, from the page that holds each; nullptr while
    // that page is not built, and for a number without a label.
    TStrColGrid* Grid(int number) const;
    TplEdit* Box(int number) const;
    TCheckListBox* List(savedata::CheckList list) const;
    QComboBox* Combo(savedata::Combo combo) const;
    QLabel* SoubiLabel(int number) const;
    QCheckBox* NpcBox() const;
    QPushButton* SetItemButton() const;
    void FinishGridEdit();
    // The texts of a number and of an item code's name as the window shows them; the frequent ones are
    // converted once and then shared by every cell, box and label that shows them.
    QString NumberText(std::uint32_t value);
    QString ItemNameText(int code);
    // lblSoubi<number> shows the caption, sized to it; a number without a label does nothing.
    void ShowSoubiCaption(int number, const QString& caption);
    // The mastery box's description names the skill whose mastery it holds, for assistive technology.
    void DescribeMasteryBox();
    // An inventory place holding nothing: code 0, count 0, "（なし）".
    void EmptyInventoryRow(TStrColGrid& grid, int row);
    void RefuseFile();

    Prompter& FPrompter;
    savedata::SaveFile FSave;

    int FCompanionNo = savedata::kFirstCompanion;
    int FSkillIndex = 0;
    int FShownCharacter = 0;
    // EditSentinel: the text of the last edit report, from any of the three grids, that did not finish
    // an edit. A report equal to it finishes the edit; after that it holds EditSentinelReset(), which
    // no report can equal, so that the next report starts a new edit.
    QString FEditSentinel;
    bool FCentred = false;
    bool FIdleBuildQueued = false;
    std::unique_ptr<FormInputFilter> FInputFilter;

    // The buttons of the file families with a handler of their own, bound to it by name.
    struct SharedClick {
        const char* prefix;
        void (TFrmMain::*clicked)(QObject*);
    };
    static const std::array<SharedClick, 3> kSharedClicks;

    QTabWidget* pCtrl = nullptr;
    // The pages in their order; nullptr for a page not built yet.
    std::array<std::unique_ptr<FormPage>, FormLayout::kPageCount> FPages;
    QAction* mnuSave = nullptr;
    // Looked up once: the load and store paths ask for them every time.
    std::array<QAction*, 3> FSlotEntries{};  // mnuSave1..3

    // A load shows a thousand texts, most of them again and again ("0", "（なし）", small counts, item
    // codes and names). Numbers below kSharedNumbers and every item name are converted on first use
    // and kept; the rarer larger numbers (experience, money) are converted each time.
    static constexpr std::uint32_t kSharedNumbers = 1024;
    std::vector<QString> FNumberTexts;
    std::vector<QString> FItemNameTexts;
};
