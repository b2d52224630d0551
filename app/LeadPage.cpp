// The lead character page's handlers of the main form: the skill list with its mastery box, the
// all-masteries command and the check-all buttons shared by the three pages.
#include "app/FrmMain.h"
#include "app/Prompter.h"
#include "app/Utf8.h"
#include "controls/CheckListBox.h"
#include "controls/plEdit.h"
#include "platform/Component.h"
#include "platform/Types.h"
#include "savedata/FieldMap.h"
#include "savedata/NameTables.h"

#include <QPushButton>

void TFrmMain::clstOugiClick(QObject* Sender)
{
    const bool loaded = FileLoaded();
    if (!loaded)
        SetMasteryBoxEnabled(false);
    // The store comes before the switch, so a mastery typed into the box belongs to the skill that
    // was selected while it was typed.
    if (loaded)
        savedata::TransferSkillMastery(FSave, *this, savedata::Direction::Store);
    auto* list = dynamic_cast<TCheckListBox*>(Sender);
    FSkillIndex = list != nullptr ? list->ItemIndex() : FSkillIndex;
    DescribeMasteryBox();
    if (loaded)
        savedata::TransferSkillMastery(FSave, *this, savedata::Direction::Load);
}

void TFrmMain::DescribeMasteryBox()
{
    const auto skill = static_cast<std::size_t>(FSkillIndex);
    Box(savedata::kMasteryBox)
        ->setAccessibleDescription(skill < savedata::SkillNames.size() ? ToQString(savedata::SkillNames[skill])
                                                                       : QString());
}

void TFrmMain::txtValue1KeyDown(QObject*, quint16& Key)
{
    if (!FileLoaded() || Key != VK_F11)
        return;
    if (!FPrompter.AskYesNo(this, QStringLiteral("全特技を100%に設定します。\nよろしいですか？"),
                            QStringLiteral("変更確認")))
        return;
    savedata::FillMasteryTable(FSave, *this);
}

void TFrmMain::btnSelClstClick(QObject* Sender)
{
    struct Action {
        int tag;
        savedata::CheckList list;
        bool check;
        int keep;  // an entry left as it is, or -1
    };
    // Entry 17 of the skill list, "18 : （空白）", is an empty place of the game's skill table; only
    // checking all skills leaves it alone.
    static constexpr Action kActions[] = {
        {1, savedata::CheckList::clstOugi, true, 17}, {2, savedata::CheckList::clstOugi, false, -1},
        {3, savedata::CheckList::clstJutu, true, -1}, {4, savedata::CheckList::clstJutu, false, -1},
        {5, savedata::CheckList::clstItem, true, -1}, {6, savedata::CheckList::clstItem, false, -1},
    };
    const int tag = TagOf(Sender);
    for (const Action& action : kActions) {
        if (action.tag != tag)
            continue;
        TCheckListBox* list = List(action.list);
        if (list == nullptr)
            return;
        for (int item = 0; item < list->Count(); ++item) {
            if (item != action.keep)
                list->SetChecked(item, action.check);
        }
    }
}
