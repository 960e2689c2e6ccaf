#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "platform/ui/Geometry.h"

namespace quorvel::ui {
class Element;
class Painter;
}  // namespace quorvel::ui

namespace quorvel {

class MobileApp;

// Timed buffs with their gauge, static bonuses and the timed bonuses of specialists, and their two HUD strips
// on the left column: each effect's icon with a sweep over the part of its time gone, a tooltip with its name
// and what is left, and a details window on a tap.
class Buffs {
public:
    // One effect: a timed buff, a static bonus or (card 0, a maximum above 0) the value gauge.
    struct BuffEntry {
        BuffEntry() = default;
        BuffEntry(std::int32_t card, std::int32_t tenths, double now, std::int32_t value = 0, std::int32_t maximum = 0)
            : Card(card), Value(value), Maximum(maximum), Duration(tenths / 10.0), EndsAt(now + tenths / 10.0) {}

        std::int32_t Card = 0;
        std::int32_t Value = 0;
        std::int32_t Maximum = 0;
        // Seconds; 0 for no timer.
        double Duration = 0;
        double EndsAt = 0;

        // The spent part of the gauge, or the part of the time gone, 0 to 1.
        float ElapsedFraction(double now) const;
        // "7/20" for the gauge; the time left ("1h02m05s", "2m05s", "9s"); empty without a timer.
        std::string Status(double now) const;
    };
    struct TimedBonus {
        std::int32_t Id = 0;
        double EndsAt = 0;
    };
    // One row of the buff card table.
    struct CardText {
        std::string Name;
        std::string Description;
        std::int32_t Level = 0;
    };
    static constexpr std::size_t TimedBonusCapacity = 4;
    static constexpr std::int32_t MaxCard = 32767;
    // The longest static bonus the server may announce, in tenths of a second.
    static constexpr std::int32_t MaxBonusTenths = 21474836;
    static constexpr std::int32_t BuffColumns = 8;
    static constexpr std::int32_t BonusColumns = 4;
    static constexpr std::int32_t BuffRows = 2;
    static constexpr std::string_view CardTablePath = "Quorvel/Party/buffs-";
    static constexpr std::string_view StyleSheetPath = "Quorvel/MobileBuff";
    // Tooltips, sweeps and the details' status are refreshed this often.
    static constexpr double RefreshSeconds = 0.2;
    static constexpr float DetailsWidth = 360;
    static constexpr float DetailsIconSize = 46;
    // The sweep's outline in the unit square, clockwise from the top middle.
    static constexpr std::array<ui::Vec2, 5> BuffSweepCorners{{{0.5f, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}};

    explicit Buffs(MobileApp& app) : app_(app) { timedBonuses.reserve(TimedBonusCapacity); }

    std::vector<BuffEntry> timedBuffs;
    // Static bonuses are buff entries too, most without a timer.
    std::vector<BuffEntry> staticBonuses;
    std::vector<TimedBonus> timedBonuses;
    ElementRef buffStrip;
    ElementRef bonusStrip;
    std::map<std::int32_t, CardText> buffCards;
    std::string buffCardLanguage;

    void BuildBuffHud(const ElementRef& column);
    // The player's timed buffs and gauge ("bf"), static bonuses ("vb"), all cleared on a new map.
    void HandleBuffPacket(const GamePacket& fields);
    void DrawBuffStrip();
    void DrawBonusStrip();
    // Stores the card's entry in place, appends a new card, or with none removes the card.
    static void SetBuff(std::vector<BuffEntry>& entries, std::int32_t card, std::optional<BuffEntry> entry);
    void ClearBuffs();

    // The card's row of the table in the current language; "Buff 45" / "Bonus 45" for a card it lacks.
    CardText BuffCard(std::int32_t id);
    std::string BuffTooltip(const std::string& name, const BuffEntry& entry) const;
    // The closed outline of the sweep over the unit square: the centre, the top middle, the corners passed, then
    // the border point `fraction` of a turn clockwise from the top; empty for nothing to fill.
    static std::vector<ui::Vec2> BuffSweepOutline(float fraction);
    // Fills the part `fraction` of a size × size icon, clockwise from the top, in translucent white.
    static void DrawBuffSweep(ui::Painter& painter, float size, float fraction);
    // The details window of a card; `status`, when given, is its live status line.
    void OpenBuffDetails(std::int32_t cardId, std::function<std::string()> status);
    static void PositionPartyPart(ui::Element& panel, ElementRef item, float x, float y, float width, float height);

private:
    void ReadTimedBuffs(const GamePacket& fields);
    void ReadStaticBonus(const GamePacket& fields);
    void ReadCardTable();
    // Draws the entries of one list into its strip: `columns` icons a row, two rows at most.
    void DrawBuffStrip(const ElementRef& strip, std::vector<BuffEntry> Buffs::*entries, std::int32_t columns,
                       float size, float pitch, float left, float top, std::string_view prefix);

    MobileApp& app_;
};

}  // namespace quorvel
