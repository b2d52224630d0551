#pragma once

// Where the tests look in a slot: offsets relative to the slot's first byte, as the save format
// places the fields.
namespace slot {
inline constexpr int kSlotIndex = 5;
inline constexpr int kChecksum = 2394;
inline constexpr int kLeadMaxHp = 73;
inline constexpr int kLeadLevel = 85;
inline constexpr int kLeadStrength = 86;
inline constexpr int kLeadEvasion = 91;
inline constexpr int kLeadHit = 92;
inline constexpr int kLeadEquipment = 93;  // 2 bytes per slot
inline constexpr int kLeadExperience = 107;
inline constexpr int kSkillFlags = 353;
inline constexpr int kMasteryTable = 550;
inline constexpr int kInventoryCodes = 569;
inline constexpr int kInventoryAttributes = 889;
inline constexpr int kFoodWords = 2343;
inline constexpr int kWorldState = 2354;
constexpr int Companion(int position) { return 118 + 47 * (position - 2); }
inline constexpr int kCompanionLevel = 14;      // within a companion record
inline constexpr int kCompanionEquipment = 22;  // within a companion record
constexpr int SpellFlags(int position) { return 390 + 32 * (position - 2); }
// Character codes of the character byte's low nibble.
inline constexpr int kMint = 2, kKlarth = 6, kArche = 3, kChester = 4;
}  // namespace slot
