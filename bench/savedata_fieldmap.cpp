// A full load and store of one slot through a view that does nothing: the field map's own cost.
#include <benchmark/benchmark.h>

#include <random>

#include "savedata/FieldMap.h"

namespace {

class NoOpView final : public savedata::FieldView {
public:
    std::string CellText(int, int, int) const override { return "0"; }
    void SetCellText(int, int, int, std::string_view) override {}
    std::string EditText(int) const override { return "0"; }
    void SetEditText(int, std::string_view) override {}
    bool Checked(savedata::CheckList, int) const override { return false; }
    void SetChecked(savedata::CheckList, int, bool) override {}
    int ItemCount(savedata::CheckList) const override { return 18; }
    int ItemIndex(savedata::Combo) const override { return 1; }
    void SetItemIndex(savedata::Combo, int) override {}
    bool NpcChecked() const override { return false; }
    void SetNpcChecked(bool) override {}
    void SetSoubiCaption(int, std::string_view) override {}
    void SetMasteryBoxEnabled(bool) override {}
    int CompanionNo() const override { return 2; }
    int SkillIndex() const override { return 0; }
    int ShownCharacter() const override { return 1; }
};

void FullLoadAndStore(benchmark::State& state) {
    savedata::SaveFile save;
    std::mt19937 rng(7);
    for (auto& b : save.SaveImage) b = static_cast<std::uint8_t>(rng());
    NoOpView view;
    using savedata::Direction;
    for (auto _ : state) {
        savedata::WalkCommonFields(save, view, Direction::Load);
        savedata::TransferSkillMastery(save, view, Direction::Load);
        savedata::WalkCompanionFields(save, view, Direction::Load);
        savedata::WalkCommonFields(save, view, Direction::Store);
        savedata::TransferSkillMastery(save, view, Direction::Store);
        savedata::WalkCompanionFields(save, view, Direction::Store);
        savedata::TransferCompanionSpells(save, view, Direction::Store);
        benchmark::DoNotOptimize(save.SaveImage.data());
    }
}
BENCHMARK(FullLoadAndStore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
