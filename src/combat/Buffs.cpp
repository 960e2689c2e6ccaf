/*
 * Keeps two lists of effects on the player, timed buffs and static bonuses, and draws each as a
 * strip of icon buttons that open a details window. A packet changes a list and its strip is then
 * rebuilt whole; between packets, schedules on the buttons and on the details line move the shown
 * time along. End times lie on the app's clock, so an entry works out its state from the current
 * time alone. Packets may come before BuildBuffHud, because drawing without a strip does nothing
 * and the build draws what has gathered. Names and descriptions come from a table for the current
 * language, read on first use.
 */
#include "combat/Buffs.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "group/Party.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Tooltip.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/StatusHud.h"

namespace quorvel {

namespace {

// In order: card id, level, name and description.
constexpr std::size_t CardColumns = 4;
constexpr ui::Color SweepColor{1, 1, 1, 0.5f};

}  // namespace

// A gauge gives the part that is gone, so 30 of 120 is 0.75. A 60-second buff that ends at 100
// gives (85 - 100 + 60) / 60 = 0.75 at time 85. An entry with neither stays at 0, which draws no
// sweep.
float Buffs::BuffEntry::ElapsedFraction(double now) const {
    double fraction = 0;
    if (Maximum > 0) {
        fraction = 1.0 - static_cast<double>(Value) / Maximum;
    } else if (Duration > 0) {
        fraction = (now - EndsAt + Duration) / Duration;
    }
    return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

std::string Buffs::BuffEntry::Status(double now) const {
    if (Maximum > 0) return Text::Format("{0}/{1}", Value, Maximum);
    // Without gauge or time limit there is nothing to report, and the empty text makes callers
    // leave the status out.
    if (Duration <= 0) return {};
    // Rounded up, so 0.2 seconds left still reads "1s" and "0s" appears only at the end. Longer
    // times read like "2m05s" for 125 and "1h02m05s" for 3725.
    const auto seconds = static_cast<std::int64_t>(std::max(0.0, std::ceil(EndsAt - now)));
    if (seconds >= 3600) return Text::Format("{0}h{1:00}m{2:00}s", seconds / 3600, seconds / 60 % 60, seconds % 60);
    if (seconds < 60) return Text::Format("{0}s", seconds);
    return Text::Format("{0}m{1:00}s", seconds / 60, seconds % 60);
}

// --- packets ----------------------------------------------------------------------------------------------------

void Buffs::HandleBuffPacket(const GamePacket& fields) {
    if (fields.Is("bf")) {
        ReadTimedBuffs(fields);
    } else if (fields.Is("vb")) {
        ReadStaticBonus(fields);
    } else if (fields.Is("at") || fields.Is("c_map") || fields.Is("mapout")) {
        // Each of these packets empties both lists; effects show again only as later packets
        // report them.
        ClearBuffs();
    }
}

// No entry means remove. Otherwise the card's entry is replaced where it stands, so a renewed buff
// keeps its place in the strip and a card never occurs twice.
void Buffs::SetBuff(std::vector<BuffEntry>& entries, std::int32_t card, std::optional<BuffEntry> entry) {
    const auto found = std::ranges::find(entries, card, &BuffEntry::Card);
    if (!entry) {
        if (found != entries.end()) entries.erase(found);
    } else if (found != entries.end()) {
        *found = *entry;
    } else {
        entries.push_back(*entry);
    }
}

void Buffs::ReadTimedBuffs(const GamePacket& fields) {
    const auto entity = fields.TryInt(2);
    // Only packets about the player's own entity count. Zero is refused separately, so it cannot
    // match a playerId that is itself 0.
    if (fields.Count() <= 3 || fields[1] != "1" || !entity || *entity == 0 || *entity != app_.playerId) return;
    const double now = app_.Now();
    for (std::size_t i = 3; i < fields.Count(); ++i) {
        // "a.b.c": card b with c tenths of a second (a 0), or the gauge (b 0) at a of c.
        const std::vector<std::string> parts = Text::Split(fields[i], '.');
        if (parts.size() != 3) continue;
        const auto a = Text::TryParseInt(parts[0]);
        const auto b = Text::TryParseInt(parts[1]);
        const auto c = Text::TryParseInt(parts[2]);
        // All three numbers are checked before anything changes, so a malformed group is skipped
        // alone and the rest still apply.
        if (!a || *a < 0 || !b || *b < 0 || *b > MaxCard || !c || *c < 0) continue;
        if (*b == 0) {
            // The gauge is filed under card 0, so there is at most one. "30.0.120" shows 30 of
            // 120; a zero in either place removes it.
            const bool gauge = *a > 0 && *c != 0;
            SetBuff(timedBuffs, 0, gauge ? std::optional(BuffEntry(0, 0, now, *a, *c)) : std::nullopt);
        } else if (*a == 0) {
            // "0.5.600" gives card 5 a time of 60 seconds and "0.5.0" removes it. A group with
            // both a and b above 0 matches neither branch and changes nothing.
            SetBuff(timedBuffs, *b, *c != 0 ? std::optional(BuffEntry(*b, *c, now)) : std::nullopt);
        }
    }
    DrawBuffStrip();
}

void Buffs::ReadStaticBonus(const GamePacket& fields) {
    const auto operation = fields.TryInt(2);
    if (fields.Count() < 3 || !operation) return;
    // Tested before the card field, which need not hold a valid card when the whole list is
    // cleared.
    if (*operation == 999) {
        staticBonuses.clear();
    } else if (const auto card = fields.TryInt(1); card && *card >= 1 && *card <= MaxCard) {
        if (*operation == 0) {
            SetBuff(staticBonuses, *card, std::nullopt);
        } else if (*operation == 1) {
            // A missing time counts as 0, a bonus without a limit, while one that is present but
            // unreadable leaves the list alone.
            const auto given = fields.Count() > 3 ? fields.TryInt(3) : std::optional<std::int32_t>(0);
            if (given)
                SetBuff(staticBonuses, *card, BuffEntry(*card, std::clamp(*given, 0, MaxBonusTenths), app_.Now()));
        }
    }
    DrawBonusStrip();
}

void Buffs::ClearBuffs() {
    timedBuffs.clear();
    staticBonuses.clear();
    DrawBuffStrip();
    DrawBonusStrip();
}

// --- the strips -------------------------------------------------------------------------------------------------

void Buffs::BuildBuffHud(const ElementRef& column) {
    if (auto sheet = MobileUi::LoadStyleSheet(StyleSheetPath)) column->AddStyleSheet(std::move(sheet));
    buffStrip = MobileUi::Element("desktop-buff-strip");
    bonusStrip = MobileUi::Element("desktop-static-bonuses");
    for (const ElementRef& strip : {buffStrip, bonusStrip}) {
        // Empty space in the strip lets taps through to what lies under it.
        strip->SetPickingMode(ui::PickingMode::Ignore);
        ui::Tooltip::Watch(*strip);
        column->Add(strip);
    }
    DrawBuffStrip();
    DrawBonusStrip();
}

// Icons of 20 at a pitch of 21 stand 1 apart; the bonus strip's 32 and 34 leave 2.
void Buffs::DrawBuffStrip() {
    DrawBuffStrip(buffStrip, &Buffs::timedBuffs, BuffColumns, 20, 21, 88, 1, "buff-");
}

void Buffs::DrawBonusStrip() {
    DrawBuffStrip(bonusStrip, &Buffs::staticBonuses, BonusColumns, 32, 34, 0, 0, "static-bonus-");
}

// The list is passed as a pointer to member because the click handlers look into it again long
// after this call, when its entries may have moved or gone.
void Buffs::DrawBuffStrip(const ElementRef& strip, std::vector<BuffEntry> Buffs::*entries, std::int32_t columns,
                          float size, float pitch, float left, float top, std::string_view prefix) {
    if (!strip) return;
    strip->Clear();
    std::int32_t drawn = 0;
    for (const BuffEntry& entry : this->*entries) {
        if (drawn >= BuffRows * columns) break;
        auto icon = Party::PartyIcon("B", entry.Card);
        // A card without an icon does not advance the count, so the next one takes its cell and no
        // gap is left.
        if (!icon) continue;
        const std::int32_t card = entry.Card;
        const std::string name = BuffCard(card).Name;
        auto button = std::make_shared<ui::Button>();
        button->AddClass("desktop-buff-icon");
        button->SetName(std::string(prefix) + std::to_string(card));
        button->Style().SetBackgroundImage(std::move(icon));
        button->SetTooltip(BuffTooltip(name, entry));
        // Looks the card up anew at each refresh, so an open details window follows renewals and
        // changes to "Expired" when the entry is removed.
        button->SetClicked([this, entries, card] {
            OpenBuffDetails(card, [this, entries, card] {
                const auto& list = this->*entries;
                const auto current = std::ranges::find(list, card, &BuffEntry::Card);
                if (current == list.end()) return MobileLanguage::Text("Expired", "Expiré");
                return current->Status(app_.Now());
            });
        });
        if (entry.Duration > 0 || entry.Maximum > 0) {
            button->SetCustomDraw([this, entry, size](ui::Painter& painter, const ui::Rect&) {
                DrawBuffSweep(painter, size, entry.ElapsedFraction(app_.Now()));
            });
        }
        // A gauge changes only with a packet, which rebuilds the strip, so only timed entries need
        // a repeating refresh.
        if (entry.Duration > 0) {
            // The schedule lives on the button, so the raw pointer never outlives it.
            ui::Button* self = button.get();
            button->Schedule(
                [this, self, name, entry] {
                    self->SetTooltip(BuffTooltip(name, entry));
                    self->MarkDirtyRepaint();
                },
                RefreshSeconds, RefreshSeconds);
        }
        // The running count gives the cell: with 5 columns, count 7 is column 2 of row 1.
        PositionPartyPart(*strip, std::move(button), left + pitch * static_cast<float>(drawn % columns),
                          top + pitch * static_cast<float>(drawn / columns), size, size);
        ++drawn;
    }
    // The last icon's row decides the height. Two rows of the buff strip take 1 + 20 + 21 = 42,
    // and an empty strip collapses to 0.
    const float height = drawn == 0 ? 0 : top + size + pitch * static_cast<float>((drawn - 1) / columns);
    strip->Style().SetHeight(ui::Length::Px(height));
}

// Builds the swept area inside a unit square with y pointing down: the centre, the corner points
// already passed, then the point the sweep has reached. At 0.25 the first threshold, 1/8, is
// passed but not 3/8, and the last point is (1, 0.5), the middle of the right edge.
std::vector<ui::Vec2> Buffs::BuffSweepOutline(float fraction) {
    if (fraction <= 0) return {};
    std::vector<ui::Vec2> outline{{0.5f, 0.5f}, BuffSweepCorners[0]};
    for (std::size_t k = 1; k < BuffSweepCorners.size(); ++k) {
        if (fraction < static_cast<float>(2 * k - 1) / 8) break;
        outline.push_back(BuffSweepCorners[k]);
    }
    const double angle = fraction * 2 * std::numbers::pi;
    const double sine = std::sin(angle);
    const double cosine = std::cos(angle);
    // Dividing by the larger component carries the ray to the square's edge instead of a circle.
    // At 45 degrees the reach is 0.5 / 0.707 = 0.707, which ends exactly in the corner (1, 0).
    const double reach = 0.5 / std::max(std::abs(sine), std::abs(cosine));
    outline.push_back({static_cast<float>(0.5 + sine * reach), static_cast<float>(0.5 - cosine * reach)});
    return outline;
}

void Buffs::DrawBuffSweep(ui::Painter& painter, float size, float fraction) {
    std::vector<ui::Vec2> outline = BuffSweepOutline(fraction);
    if (outline.empty()) return;
    for (ui::Vec2& point : outline) point = {point.x * size, point.y * size};
    painter.BeginPath();
    painter.Polygon(outline);
    painter.Fill(SweepColor);
}

void Buffs::PositionPartyPart(ui::Element& panel, ElementRef item, float x, float y, float width, float height) {
    StatusHud::PositionStatusPart(panel, std::move(item), x, y, width, height);
}

// --- cards and details ------------------------------------------------------------------------------------------

void Buffs::ReadCardTable() {
    buffCards.clear();
    // Noted before loading, so a missing table is not looked for again at each lookup but only
    // after the language changes.
    buffCardLanguage = MobileLanguage::Code();
    const auto text = MobileContentAssets::LoadBuiltIn(std::string(CardTablePath) + buffCardLanguage, AssetType::Text);
    if (!text) return;
    for (std::string_view line : Text::Split(*text, '\n')) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        std::vector<std::string> parts;
        for (std::size_t start = 0; parts.size() < CardColumns;) {
            // The last column is not searched for a tab, so a description may contain tabs itself.
            const std::size_t tab = parts.size() + 1 < CardColumns ? line.find('\t', start) : std::string_view::npos;
            // With no tab left the count runs past the end, and substr cuts it to the rest of the
            // line.
            parts.emplace_back(line.substr(start, tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        // Lines with too few columns or without a numeric id are passed over. If an id is
        // repeated, its last line counts.
        const auto card = parts.size() == CardColumns ? Text::TryParseInt(parts[0]) : std::nullopt;
        if (!card) continue;
        buffCards[*card] = {parts[2], parts[3], Text::ParseInt(parts[1])};
    }
}

// A card the table lacks still gets a name, such as "Buff 12", with level 0 and no description, so
// the details window leaves those two lines out.
Buffs::CardText Buffs::BuffCard(std::int32_t id) {
    if (buffCardLanguage.empty() || buffCardLanguage != MobileLanguage::Code()) ReadCardTable();
    const auto found = buffCards.find(id);
    if (found != buffCards.end()) return found->second;
    return {Text::Format("{0} {1}", MobileLanguage::Text("Buff", "Bonus"), id), {}, 0};
}

std::string Buffs::BuffTooltip(const std::string& name, const BuffEntry& entry) const {
    const std::string status = entry.Status(app_.Now());
    return status.empty() ? name : name + " " + status;
}

void Buffs::OpenBuffDetails(std::int32_t cardId, std::function<std::string()> status) {
    const CardText card = BuffCard(cardId);
    const ElementRef body = app_.gameWindows->OpenWindow(GameMenuPanel::BuffDetails, card.Name, DetailsWidth);
    if (!body) return;
    auto scroll = MobileUi::VerticalScroll();
    ui::Element& content = scroll->Content();
    auto icon = std::make_shared<ui::Image>();
    icon->SetTexture(Party::PartyIcon("B", cardId));
    icon->SetScaleMode(ui::ScaleMode::Fit);
    icon->SetPickingMode(ui::PickingMode::Ignore);
    icon->Style().SetWidth(ui::Length::Px(DetailsIconSize));
    icon->Style().SetHeight(ui::Length::Px(DetailsIconSize));
    content.Add(icon);
    if (card.Level > 0) {
        content.Add(MobileUi::PlainText(Text::Format("{0} {1}", MobileLanguage::Text("Level", "Niveau"), card.Level),
                                        "body-copy"));
    }
    if (!card.Description.empty()) content.Add(MobileUi::PlainText(card.Description, "body-copy"));
    if (status) {
        const LabelRef line = MobileUi::PlainText("", "body-copy");
        ui::Label* self = line.get();
        const auto refresh = [self, status] {
            std::string text = status();
            // A bonus without a time limit has an empty status, and its line is hidden instead of
            // standing blank.
            self->SetDisplayed(!text.empty());
            self->SetText(std::move(text));
        };
        // Fills the line at once; otherwise it would stay blank until the first scheduled refresh.
        refresh();
        // The schedule lives on the label, so the raw pointer never outlives it.
        line->Schedule(refresh, RefreshSeconds, RefreshSeconds);
        content.Add(line);
    }
    body->Add(std::move(scroll));
}

}  // namespace quorvel
