/*
 * Decodes an item's grade from its packed decimal text and maps it to halos and an armour effect.
 * Both lookups first ask whether the grade glows, which bounds rarity to 1 … 8 and upgrade to 1 …
 * 10, and then treat rarity 7 and 8 as the high tier. They are pure functions of the grade, with
 * no shared state.
 */
#include "world/MobileEquipmentGrade.h"

#include "platform/core/Text.h"

namespace quorvel {

namespace {

using Style = MobileWeaponHaloStyle;

MobileWeaponHalo Halo(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, float scale, Style style) {
    return {{r, g, b, a}, scale, style};
}

MobileWeaponHalo Red(float scale, Style style) { return Halo(255, 0, 0, 128, scale, style); }
MobileWeaponHalo Green(float scale, Style style) { return Halo(0, 255, 0, 128, scale, style); }
MobileWeaponHalo White(float scale, Style style) { return Halo(255, 255, 255, 128, scale, style); }

}  // namespace

MobileEquipmentGrade MobileEquipmentGrade::Read(std::string_view text) {
    const auto number = Text::TryParseInt(text);
    // Text that is no number and a negative number both give the empty grade, which does not glow.
    if (!number || *number < 0) return {};
    // The last digit is the rarity: 87 gives rarity 7 and upgrade 8, 107 gives rarity 7 and
    // upgrade 10. Ranges are not checked here but by IsGlowing.
    return {*number % 10, *number / 10};
}

std::pair<MobileWeaponHalo, MobileWeaponHalo> MobileEquipmentVisuals::Weapon(MobileEquipmentGrade grade) {
    // A grade that does not glow gets two halos of style None.
    if (!grade.IsGlowing()) return {};
    const bool high = grade.Rarity >= 7;
    const MobileWeaponHalo grey = Halo(127, 127, 127, 127, 0.15f, Style::SlowCircular);
    const MobileWeaponHalo pale = Halo(255, 255, 255, 175, 0.2f, Style::FastCircular);
    const Style circular = high ? Style::FastCircular : Style::SlowCircular;
    switch (grade.Upgrade) {
        case 1: return {Red(1, circular), {}};
        case 2: return {Green(1, circular), {}};
        case 3: return {White(1, circular), {}};
        case 4: return {White(1, Style::FastCircular), high ? grey : MobileWeaponHalo{}};
        case 5: return {Red(1.15f, Style::Progressive), high ? grey : MobileWeaponHalo{}};
        case 6: return {Green(1.15f, Style::Progressive), high ? grey : MobileWeaponHalo{}};
        case 7: return {White(1.15f, Style::Progressive), high ? grey : MobileWeaponHalo{}};
        case 8: return {Red(1.15f, Style::Always), high ? pale : MobileWeaponHalo{}};
        case 9: return {Green(1.15f, Style::Always), high ? pale : MobileWeaponHalo{}};
        // Only upgrade 10 arrives here, since the check at the top has excluded everything outside
        // 1 … 10. It is also the one upgrade that gives the lower rarities a second halo.
        default:
            return {White(1.15f, Style::Always),
                    high ? Halo(255, 255, 255, 255, 0.7f, Style::Progressive) : pale};
    }
}

std::int32_t MobileEquipmentVisuals::ArmorEffect(MobileEquipmentGrade grade) {
    if (!grade.IsGlowing()) return 0;
    const bool high = grade.Rarity >= 7;
    const std::int32_t upgrade = grade.Upgrade;
    if (upgrade == 1) return 3034;
    if (upgrade == 10) return high ? 3035 : 3002;
    // Upgrades 2 … 9 remain here, so the ids run from 3025 to 3032.
    if (!high) return 3023 + upgrade;
    // For the high tier, upgrades 2 … 4, 5 … 7 and 8 … 9 share one id each.
    return upgrade <= 4 ? 3000 : upgrade <= 7 ? 3001 : 3033;
}

}  // namespace quorvel
