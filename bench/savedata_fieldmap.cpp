// The save data walks: a full load and store of one slot through a view that does nothing (the
// field map's own cost), against the same fields moved with nothing but the little-endian codec and
// a decimal text per value, the least any walk with a text-showing window has to do.
#include "bench/NoOpView.h"
#include "savedata/FieldMap.h"
#include "savedata/LittleEndian.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

savedata::SaveFile RandomSave()
{
    savedata::SaveFile save;
    std::mt19937 rng(7);
    for (auto& b : save.SaveImage)
        b = static_cast<std::uint8_t>(rng());
    return save;
}

void FullLoadAndStore(benchmark::State& state)
{
    savedata::SaveFile save = RandomSave();
    NoOpView view(18);
    for (auto _ : state) {
        savedata::LoadSequence(save, view);
        savedata::StoreSequence(save, view);
        benchmark::DoNotOptimize(save.SaveImage.data());
    }
}
BENCHMARK(FullLoadAndStore)->Name("walks/measured")->Unit(benchmark::kMicrosecond);

// The values the walks above move for companion position 2 and mastery skill 0: runs of `count`
// fields of `width` bytes from `offset`. An inventory entry is two values (code byte, attribute
// byte), a flag byte or a bit set is one value like any number.
struct Run {
    int offset, width, count;
};
constexpr int kLead = 71, kCompanion = 118;
constexpr Run kRecord[] = {{2, 2, 1},  {6, 2, 1},  {8, 2, 1},  {12, 2, 1}, {14, 1, 1}, {15, 2, 1}, {17, 1, 1},
                           {18, 1, 1}, {19, 1, 1}, {20, 1, 1}, {21, 1, 1}, {22, 2, 7}, {36, 3, 1}};
constexpr Run kOthers[] = {
    {8, 1, 2},    {12, 3, 1},   {353, 1, 37}, {569, 1, 320},      {889, 1, 320}, {1209, 3, 1},
    {1376, 1, 1}, {1379, 1, 1}, {1383, 1, 1}, {1385, 1, 2},       {1401, 1, 1},  {2299, 2, 1},
    {2301, 1, 2}, {2303, 3, 1}, {2312, 1, 4}, {2343, 2, 3},       {2354, 1, 1},  {2358, 1, 1},
    {2360, 2, 1}, {2362, 1, 1}, {550, 1, 1},  {kCompanion, 1, 2}, {390, 1, 32},
};

std::vector<Run> PeerFields()
{
    std::vector<Run> fields;
    auto add = [&fields](const Run& run, int base) {
        for (int i = 0; i < run.count; ++i)
            fields.push_back({base + run.offset + i * run.width, run.width, 1});
    };
    for (const Run& run : kOthers)
        add(run, 0);
    for (int record : {kLead, kCompanion})
        for (const Run& run : kRecord)
            add(run, record);
    return fields;
}

void BareCodecAndText(benchmark::State& state)
{
    savedata::SaveFile save = RandomSave();
    const std::vector<Run> fields = PeerFields();
    std::vector<std::string> texts(fields.size());
    for (auto _ : state) {
        const auto slot = save.CurrentSlot();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            char buffer[12];
            const std::uint32_t value =
                savedata::ReadLE(slot, static_cast<std::size_t>(fields[i].offset), fields[i].width);
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
            texts[i].assign(buffer, end);
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            std::uint32_t value = 0;
            std::from_chars(texts[i].data(), texts[i].data() + texts[i].size(), value);
            savedata::WriteLE(slot, static_cast<std::size_t>(fields[i].offset), fields[i].width, value);
        }
        benchmark::DoNotOptimize(save.SaveImage.data());
    }
    state.counters["fields"] = static_cast<double>(fields.size());
}
BENCHMARK(BareCodecAndText)->Name("walks/peer")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
