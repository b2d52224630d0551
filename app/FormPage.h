#pragma once

#include "savedata/FieldView.h"

#include <QString>

#include <array>
#include <span>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QMainWindow;
class QPushButton;
class QWidget;
class TCheckListBox;
class TStrColGrid;
class TplEdit;

// One page of the main form once it is built: the controls on it that the form reaches by number
// or name, and their empty state. The three pages differ only in which controls they hold; a page
// not built yet has no object at all.
class FormPage {
public:
    // Controls of one kind on a page, each with its number across the form (for a list or combo
    // box, its place in savedata's enumeration), in the order of the numbers.
    template <typename T>
    struct Numbered {
        int number;
        T* control;
    };
    template <typename T>
    using Family = std::vector<Numbered<T>>;

    // Builds page `index` (0 for the first) into its place in `form`'s frame and looks up the
    // controls it holds.
    FormPage(QMainWindow& form, int index);

    QWidget& Widget() const { return *FWidget; }

    // The controls of this page by savedata's numbers and names; nullptr for a control that lies on
    // another page.
    TStrColGrid* Grid(int number) const { return Find(FGrids, number); }
    TplEdit* Box(int number) const { return Find(FBoxes, number); }
    TCheckListBox* List(savedata::CheckList list) const { return Find(FLists, static_cast<int>(list)); }
    QLabel* SoubiLabel(int number) const { return Find(FSoubiLabels, number); }
    QComboBox* Combo(savedata::Combo combo) const { return Find(FCombos, static_cast<int>(combo)); }
    QCheckBox* NpcBox() const { return chkNpc; }
    QPushButton* SetItemButton() const { return btnSetItem; }

    const Family<TStrColGrid>& Grids() const { return FGrids; }
    const Family<TplEdit>& Boxes() const { return FBoxes; }
    const Family<TCheckListBox>& Lists() const { return FLists; }
    const std::vector<QPushButton*>& SpellButtons() const { return FSpellButtons; }  // btnSelClst3, 4

    // A family of controls that needs a loaded file: the empty state disables it and a successful
    // open enables it, but for the members that follow something else.
    struct FileFamily {
        const char* prefix;
        int first, last;
        std::array<int, 2> followOthers;  // members an open leaves alone; 0 for none
    };
    static const std::array<FileFamily, 3> kFileFamilies;
    // The members of kFileFamilies[family] on this page.
    const Family<QAbstractButton>& FileFamilyMembers(std::size_t family) const { return FFileFamilies[family]; }
    void EnableFileFamily(std::size_t family, bool enabled) const;

    // The page (its index) that holds each control the form reaches by number or name, built or not;
    // -1 for a number no page holds.
    struct Homes {
        std::array<int, savedata::kGridCount> grids;
        std::array<int, savedata::kBoxCount> boxes;
        std::array<int, savedata::kCheckListNames.size()> lists;  // in the order of savedata::CheckList
        std::array<int, savedata::kSoubiLabelCount> soubiLabels;
        std::array<int, 2> combos;  // in the order of savedata::Combo
        int npc, setItem;
    };
    static const Homes& ControlHomes();

    // The texts of the empty state, made once for all the pages it is set on.
    struct EmptyTexts {
        QString zero;
        QString noItem;  // "（なし）", the name of item code 0
    };
    // The empty state of `pages`: step by step, each step on every page in page order, so that the
    // controls are set in the same order whichever of the pages are built.
    static void Empty(std::span<FormPage* const> pages, const EmptyTexts& texts);

    // An inventory place holding nothing: code 0, count 0, the name of code 0.
    static void EmptyInventoryRow(TStrColGrid& grid, int row, const QString& noItem);
    // The mastery box follows the selected skill: disabled, it shows the button face.
    static void EnableMasteryBox(TplEdit& box, bool enabled);
    // The label shows the caption, sized to it.
    static void ShowCaption(QLabel& label, const QString& caption);

private:
    // The member `number` of `family`; nullptr when it holds none.
    template <typename T>
    static T* Find(const Family<T>& family, int number)
    {
        for (const Numbered<T>& member : family) {
            if (member.number == number)
                return member.control;
        }
        return nullptr;
    }

    // One step of the empty state; `which` says what it works on where one step serves several
    // controls that the form empties apart.
    struct EmptyStep {
        void (FormPage::*empty)(const EmptyTexts& texts, int which) const;
        int which;
    };
    static const EmptyStep kEmptySteps[];

    void EmptyGrids(const EmptyTexts& texts, int) const;
    void ClearChecks(const EmptyTexts& texts, int) const;
    void EmptySoubiLabels(const EmptyTexts& texts, int) const;
    void EmptyBoxes(const EmptyTexts& texts, int) const;
    void DisableFileFamily(const EmptyTexts& texts, int family) const;
    void EmptySpellList(const EmptyTexts& texts, int) const;
    void DisableMasteryBox(const EmptyTexts& texts, int) const;
    void UncheckNpc(const EmptyTexts& texts, int) const;
    void DisableSetItem(const EmptyTexts& texts, int) const;
    void SelectFirstChoice(const EmptyTexts& texts, int combo) const;
    void SelectFirstEntry(const EmptyTexts& texts, int list) const;

    QWidget* FWidget;
    Family<TStrColGrid> FGrids;    // sGrid<number>
    Family<TplEdit> FBoxes;        // txtValue<number>
    Family<TCheckListBox> FLists;  // by savedata::CheckList
    Family<QLabel> FSoubiLabels;   // lblSoubi<number>
    Family<QComboBox> FCombos;     // by savedata::Combo
    QCheckBox* chkNpc = nullptr;   // nullptr: on another page
    QPushButton* btnSetItem = nullptr;
    std::vector<QPushButton*> FSpellButtons;
    std::array<Family<QAbstractButton>, kFileFamilies.size()> FFileFamilies;
};

// The base colour of an edit box or list in every state: the window colour, or the button face of
// a control that holds nothing to edit.
void SetControlColor(QWidget& control, bool window);
