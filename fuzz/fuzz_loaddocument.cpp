// Fuzzes the document that `solmerica-save load` enters into a slot. Whatever the text, the entry
// either applies it or stops with a DocumentError; it never reaches outside the current slot; and
// what it applied is a document's fixed point: a dump of the slot loaded again changes nothing and
// warns of nothing.
#include "FuzzInput.h"
#include "cli/SaveDocument.h"
#include "savedata/SaveFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

namespace {

using namespace savedata;

void CheckOtherSlots(const SaveFile& save, const std::array<std::uint8_t, kImageSize>& before)
{
    const auto base = static_cast<std::size_t>(save.SlotBase);
    for (std::size_t i = 0; i < kImageSize; ++i) {
        if ((i < base || i >= base + kSlotSize) && save.SaveImage[i] != before[i])
            std::abort();
    }
}

}  // namespace

// Input: the slot (2 bytes), a seed for the slot's bytes (2 bytes), then the document's text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const int slot = in.Int(0, 2);
    std::mt19937 random(static_cast<unsigned>(in.Int(0, 65535)));
    SaveFile save;
    for (auto& b : save.SaveImage)
        b = static_cast<std::uint8_t>(random());
    save.SlotBase = slot * static_cast<std::int32_t>(kSlotSize);
    const std::string text(reinterpret_cast<const char*>(in.Rest()), in.Remaining());

    nlohmann::json document;
    try {
        document = savecli::ParseDocument(text);
    } catch (const nlohmann::json::parse_error&) {
        return 0;  // the command stops at the parse, before the slot
    } catch (const savecli::DocumentError&) {
        return 0;  // a key given twice: the same
    }
    const auto before = save.SaveImage;
    try {
        savecli::ApplyDocument(save, document);
    } catch (const savecli::DocumentError&) {
        CheckOtherSlots(save, before);
        return 0;
    }
    CheckOtherSlots(save, before);

    const auto applied = save.SaveImage;
    const auto warnings = savecli::ApplyDocument(save, savecli::DumpSlot(save));
    if (!warnings.empty() || save.SaveImage != applied)
        std::abort();
    return 0;
}
