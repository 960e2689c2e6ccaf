/*
 * Holds the labels, indexes, colours, outlines and point curves that several features share, all
 * fixed at compile time. In many tables the position of an entry carries its meaning, and some
 * tables are read side by side, so inserting or reordering entries changes what existing numbers
 * refer to. Array sizes are written out: too many entries fail to compile, while too few leave
 * default entries at the end.
 */
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ui/Geometry.h"
#include "world/Cell.h"

namespace quorvel {

// The application's fixed tables, shared by the features that read them. Constant from the start.
struct MobileAppTables {
    // Ties a visible label and a message key to one flag. The flag is stored and not worked out
    // from the position, because the two don't match throughout the table.
    struct CharacterPreference {
        std::string_view label;
        std::string_view messageKey;
        std::uint32_t bit;
    };
    // One stretch of a specialist branch's points curve.
    struct SpecialistCurveEntry {
        // The last point total this row covers, inclusive. A lookup takes the first row whose
        // mostPoints is not below the total, which is why rows must stay in ascending order.
        std::int32_t mostPoints;
        std::int32_t baseLevel;
        // The total at which the previous row ended. Within a row the level is baseLevel + (points
        // - pointsOffset) / pointsPerLevel.
        std::int32_t pointsOffset;
        std::int32_t pointsPerLevel;
    };
    struct TextPair {
        std::string_view english;
        std::string_view french;
    };
    // Integers with one space between groups of three digits ("1 234 567").
    struct GroupedNumberFormat {
        // A view, not a copy: the text it refers to must outlive the format, as a string literal
        // does.
        std::string_view groupSeparator;
        // For 1234567 a separator goes in where 6 and 3 digits remain, giving "1 234 567"; 999
        // stays as it is. The sign is put in front after grouping, so -123456 becomes "-123 456"
        // with no separator behind the minus.
        std::string Format(std::int64_t value) const;
    };

    // Points on a unit square, from the middle of the y = 0 edge through the corners (1, 0), (1,
    // 1), (0, 1) and (0, 0). The start is not repeated, so a full turn still needs the last half
    // edge back to (0.5, 0).
    static constexpr std::array<ui::Vec2, 5> BuffSweepCorners{{{0.5f, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}};
    // Each flag is a single bit, so several combine in one number: 20 is 4 + 16, family and party
    // invitations. The value 32 is not in the table, so the sixth entry has 64 and shifting 1 by
    // the position would give the wrong flag.
    static constexpr std::array<CharacterPreference, 7> CharacterPreferences{{
        {"Allow trade requests", "OPTION_EXCHANGE_REQUESTS", 1},
        {"Allow friend requests", "OPTION_FRIEND_REQUESTS", 2},
        {"Allow family invitations", "OPTION_FAMILY_REQUESTS", 4},
        {"Allow whispers", "OPTION_WHISPERS", 8},
        {"Allow party invitations", "OPTION_PARTY_REQUESTS", 16},
        {"Automatically revive QelMates", "OPTION_PET_AUTO_REVIVAL", 64},
        {"Automatically revive partners", "OPTION_PARTNER_AUTO_REVIVAL", 128},
    }};
    static constexpr std::array<std::string_view, 3> GroupActivities{"Time-Space", "Quest", "Custom"};
    // Not interchangeable with GroupBlock, although some texts are the same: "Blacklist conflict."
    // is at index 4 here and at index 5 there.
    static constexpr std::array<std::string_view, 7> RaidBlock{"",
                                                               "Raid is full.",
                                                               "Outside the level range.",
                                                               "Already in a raid.",
                                                               "Blacklist conflict.",
                                                               "Daily limit reached.",
                                                               "Your raid."};
    static constexpr std::array<std::string_view, 8> GroupBlock{"",
                                                                "Group is full.",
                                                                "Outside the level range.",
                                                                "Already in a party.",
                                                                "Already in a raid.",
                                                                "Blacklist conflict.",
                                                                "Your group.",
                                                                "Leader has blocked requests."};
    static constexpr GroupedNumberFormat ArenaNumbers{" "};
    static constexpr std::array<std::int32_t, 4> EncyclopediaSkillIcons{5154, 5109, 5124, 5122};
    // Values skip 4 and 5, so a position is not a category: position 5 holds category 6.
    static constexpr std::array<std::int32_t, 7> EncyclopediaCategories{-1, 0, 1, 2, 3, 6, 7};
    static constexpr std::array<std::string_view, 16> EquipmentSlots{
        "Primary weapon",  "Armor",   "Hat",         "Gloves",     "Boots", "Secondary weapon",
        "Necklace",        "Ring",    "Bracelet",    "Mask",       "Fairy", "Amulet",
        "Specialist card", "Costume", "Costume hat", "Weapon skin"};
    // Slot 2 is left out, so position 2 holds slot 3. Code that goes through these must use the
    // stored number and not the loop index.
    static constexpr std::array<std::int32_t, 4> PartnerGearSlots{0, 1, 3, 4};
    static constexpr std::array<std::string_view, 4> FamilyRoles{"Head", "Assistant", "Keeper", "Member"};
    // Class names by class number (English, French), martial artists included; the lobby, the character window
    // and the player sheet show them, and a number outside the table as unknown.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> FamilyClasses{
        {{"Adventurer", "Aventurier"},
         {"Swordsman", "Épéiste"},
         {"Archer", "Archer"},
         {"Mage", "Mage"},
         {"Martial Artist", "Artiste martial"}}};
    static constexpr std::array<std::string_view, 8> FamilyPermissions{
        "Invite members",           "Remove lower-ranked members",  "Edit the announcement", "Deposit warehouse items",
        "Withdraw warehouse items", "Decorate the family Miniland", "Handle applications",   "View history"};
    static constexpr std::array<std::int32_t, 5> MinilandBoxIcons{1001, 1042, 1043, 1044, 1050};
    // Eight points in order around the centre, so neighbours can be joined directly. Points on the
    // axes lie at distance 1 and the diagonal ones further in, two at 0.48 and two at 0.6 per
    // axis, which makes the shape slightly uneven.
    static constexpr std::array<ui::Vec2, 8> FlakeOutline{
        {{1, 0}, {0.48f, 0.48f}, {0, 1}, {-0.6f, 0.6f}, {-1, 0}, {-0.48f, -0.48f}, {0, -1}, {0.6f, -0.6f}}};
    static constexpr std::array<std::string_view, 6> SettingsPages{"Display",        "Audio",    "Interface",
                                                                   "Visual effects", "Controls", "Character"};
    // Goes with FrameRates position by position: "60 FPS" and 60 are both at index 1. A new limit
    // has to be added to both.
    static constexpr std::array<std::string_view, 4> FrameLimits{"30 FPS", "60 FPS", "90 FPS", "120 FPS"};
    static constexpr std::array<std::int32_t, 4> FrameRates{30, 60, 90, 120};

    // Rows join without a gap: 28 points give 10 + (28 - 10) / 2 = 19, the base level of the next
    // row. The last row reaches level 100 at 410 points, as do the other three curves. A change to
    // one row therefore means adjusting the rows after it.
    static constexpr std::array<SpecialistCurveEntry, 10> AttackCurve{{{10, 0, 0, 1},
                                                                       {28, 10, 10, 2},
                                                                       {88, 19, 28, 3},
                                                                       {168, 39, 88, 4},
                                                                       {268, 59, 168, 5},
                                                                       {334, 79, 268, 6},
                                                                       {383, 90, 334, 7},
                                                                       {391, 97, 383, 8},
                                                                       {400, 98, 391, 9},
                                                                       {410, 99, 400, 10}}};
    // No row costs 9 points per level here: level 99 is reached at 400 points with a cost of 8,
    // and the last level costs 10.
    static constexpr std::array<SpecialistCurveEntry, 9> DefenseCurve{{{10, 0, 0, 1},
                                                                       {48, 10, 10, 2},
                                                                       {81, 29, 48, 3},
                                                                       {161, 40, 81, 4},
                                                                       {236, 60, 161, 5},
                                                                       {290, 75, 236, 6},
                                                                       {360, 84, 290, 7},
                                                                       {400, 94, 360, 8},
                                                                       {410, 99, 400, 10}}};
    // The cheapest row runs to level 20, twice as far as in the other curves. From 270 points on,
    // each level costs 7: (410 - 270) / 7 adds the last 20 levels.
    static constexpr std::array<SpecialistCurveEntry, 7> ElementCurve{{{20, 0, 0, 1},
                                                                       {40, 20, 20, 2},
                                                                       {70, 30, 40, 3},
                                                                       {110, 40, 70, 4},
                                                                       {210, 50, 110, 5},
                                                                       {270, 70, 210, 6},
                                                                       {410, 80, 270, 7}}};
    static constexpr std::array<SpecialistCurveEntry, 8> HpMpCurve{{{10, 0, 0, 1},
                                                                    {50, 10, 10, 2},
                                                                    {110, 30, 50, 3},
                                                                    {150, 50, 110, 4},
                                                                    {200, 60, 150, 5},
                                                                    {260, 70, 200, 6},
                                                                    {330, 80, 260, 7},
                                                                    {410, 90, 330, 8}}};
    // One curve per branch, in the order of SpecialistBranchNames.
    static constexpr std::array<std::span<const SpecialistCurveEntry>, 4> SpecialistCurves{AttackCurve, DefenseCurve,
                                                                                           ElementCurve, HpMpCurve};
    static constexpr std::array<TextPair, 4> SpecialistBranchNames{
        {{"Attack", "Attaque"}, {"Defense", "Défense"}, {"Element", "Élément"}, {"HP/MP", "PV/PM"}}};
    // Single-cell steps, each a quarter turn from the one before, so the opposite of direction i
    // is (i + 2) % 4.
    static constexpr std::array<Cell, 4> RadarDirections{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
    // Red, green and blue in one byte each, from white at index 0 to a strong red at index 29. The
    // top byte is zero, so a drawing call that expects alpha there needs it added.
    static constexpr std::array<std::uint32_t, 30> FamilyNameColours{
        0xFFFFFF, 0xFFFF7F, 0xE1E100, 0xCCFF00, 0x99FF00, 0x66FF00, 0x00FF00, 0x00E940, 0x00D200, 0x00C57A,
        0x00B999, 0x00A8B6, 0x0099D0, 0x2897F1, 0x329DFF, 0x689AFF, 0x819EFF, 0x9788FF, 0xB07EFF, 0xC874FF,
        0xD978FF, 0xD8A6F7, 0xE9C9FF, 0xFFBDF0, 0xFF91CA, 0xFF6B94, 0xFF5C8A, 0xFF456D, 0xFF4545, 0xFF2121};
};

}  // namespace quorvel
