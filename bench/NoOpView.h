// A view that does nothing: what the walks cost on their own, shared by the benchmarks that need it.
#pragma once

#include "savedata/FieldView.h"

#include <string>
#include <string_view>

class NoOpView : public savedata::FieldView {
public:
    // `spellCount`: the length the spell list reports, so that the spell transfer has entries to walk.
    explicit NoOpView(int spellCount) : spellCount_(spellCount) {}
    std::string CellText(int, int, int) const override { return "0"; }
    void SetCellText(int, int, int, std::string_view) override {}
    std::string EditText(int) const override { return "0"; }
    void SetEditText(int, std::string_view) override {}
    bool Checked(savedata::CheckList, int) const override { return false; }
    void SetChecked(savedata::CheckList, int, bool) override {}
    int ItemCount(savedata::CheckList) const override { return spellCount_; }
    int ItemIndex(savedata::Combo) const override { return 1; }
    void SetItemIndex(savedata::Combo, int) override {}
    bool NpcChecked() const override { return false; }
    void SetNpcChecked(bool) override {}
    void SetSoubiCaption(int, std::string_view) override {}
    void SetMasteryBoxEnabled(bool) override {}
    bool FillSpellList(bool) override { return true; }  // the spell flags load as after an open
    // A fixed selection; a view beside a window answers with the window's.
    int CompanionNo() const override { return 2; }
    int SkillIndex() const override { return 0; }
    int ShownCharacter() const override { return 1; }

private:
    int spellCount_;
};
