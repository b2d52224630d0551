// The companion page's handlers of the main form: switching the party position and keeping the spell
// list in step with the character shown.
#include "app/FrmMain.h"
#include "app/Utf8.h"
#include "controls/CheckListBox.h"
#include "platform/Component.h"
#include "savedata/FieldMap.h"
#include "savedata/NameTables.h"

#include <QComboBox>
#include <QPushButton>

void TFrmMain::rdoCharaClick(QObject* Sender)
{
    savedata::WalkCompanionFields(FSave, *this, savedata::Direction::Store);
    savedata::TransferCompanionSpells(FSave, *this, savedata::Direction::Store);
    FCompanionNo = TagOf(Sender);
    savedata::WalkCompanionFields(FSave, *this, savedata::Direction::Load);
    RefreshSpellList(true);
}

void TFrmMain::RefreshSpellList(bool Rebuild) { savedata::RefreshSpellList(FSave, *this, Rebuild); }

bool TFrmMain::FillSpellList(bool rebuild)
{
    const int character = Combo(savedata::Combo::cmbChara)->currentIndex();
    if (!rebuild && character == FShownCharacter)
        return false;
    FShownCharacter = character;
    TCheckListBox* clstJutu = List(savedata::CheckList::clstJutu);
    clstJutu->Clear();
    const auto spells = savedata::SpellList(character);
    for (std::string_view spell : spells)
        clstJutu->AddItem(ToQString(spell));

    const bool hasList = !spells.empty();
    SetControlColor(*clstJutu, hasList);
    if (hasList)
        clstJutu->SetItemIndex(0);
    // Without a file the list stays unmarked and its buttons disabled.
    const bool buttonsOn = hasList && FileLoaded();
    for (const FormPage* page : BuiltPages()) {
        for (QPushButton* button : page->SpellButtons())
            button->setEnabled(buttonsOn);
    }
    return FileLoaded();
}

void TFrmMain::cmbCharaClick(QObject*) { RefreshSpellList(false); }
