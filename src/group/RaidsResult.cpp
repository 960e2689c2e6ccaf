/*
 * Turns the raid result packet into a RaidResult and shows it in a window with an overview and a
 * tab for each room present. TryParseRaidResult checks the fields in order and hands each room to
 * TryParseRaidRoom; one bad value refuses the whole packet, and the result may then be partly
 * filled, so callers must drop it. ShowRaidResult keeps a shared copy for its tab handlers, which
 * clear and refill one details area. RankRaidRoom picks the rows of a room for the chosen metric
 * and returns pointers into that copy.
 */
#include <algorithm>
#include <memory>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "group/Raids.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"

namespace quorvel {

namespace {

constexpr float ResultWidth = 430;
constexpr std::int32_t MaxIcon = 0xFFFF;
// Icon, self flag, the six metrics and the name. This has to change together with MetricCount and
// the fixed indices in TryParseRaidRoom.
constexpr std::size_t RowParts = 9;

// Refuses negative numbers as well as text that isn't a number, so the limits checked later need
// no lower bound.
std::optional<std::int64_t> Amount(std::string_view text) {
    const auto value = Text::TryParseLong(text);
    if (!value || *value < 0) return std::nullopt;
    return value;
}

// The first `count` "."-separated parts, and the rest of the text (dots kept) as the last one.
std::vector<std::string_view> SplitLeading(std::string_view text, std::size_t count) {
    // With a count of 1, "1500.A.B" gives "1500" and "A.B". Too few dots give fewer parts, which
    // callers detect by the size. The parts are views into the caller's text and must not outlive
    // it.
    std::vector<std::string_view> parts;
    while (parts.size() < count) {
        const std::size_t dot = text.find('.');
        if (dot == std::string_view::npos) break;
        parts.push_back(text.substr(0, dot));
        text.remove_prefix(dot + 1);
    }
    parts.push_back(text);
    return parts;
}

ImageRef RaidResultIcon(std::int32_t id) {
    auto image = std::make_shared<ui::Image>();
    image->AddClass("raid-icon");
    image->SetScaleMode(ui::ScaleMode::Fit);
    image->SetTexture(Raids::RaidIcon(id));
    return image;
}

LabelRef RaidResultText(std::string text) {
    return MobileUi::PlainText(std::move(text), "raid-result-text");
}

// The icon is added first and the text second; ShowRaidResult relies on this when it marks the
// player's own row through ChildAt(1).
ElementRef RaidHeading(std::int32_t icon, std::string text) {
    auto heading = MobileUi::Element("raid-result-heading");
    heading->Add(RaidResultIcon(icon));
    heading->Add(RaidResultText(std::move(text)));
    return heading;
}

}  // namespace

std::string Raids::RaidTime(std::int64_t seconds) {
    // Minutes are not carried into hours: 75 seconds give 01:15 and 3725 give 62:05.
    return Text::Format("{0:00}:{1:00}", seconds / 60, seconds % 60);
}

bool Raids::TryParseRaidRoom(std::string_view time, std::string_view damage, std::string_view rows,
                             std::optional<RaidResultRoom>& room) {
    // Clearing first means that a refused room is left empty, whatever it held before.
    room.reset();
    const auto total = Amount(damage);
    if (!total) return false;
    // A time of "-" stands for a room without data. It is accepted with room left empty, but only
    // if the damage is 0 and the rows are "-" too, so true doesn't mean that room has a value.
    if (time == "-") return *total == 0 && rows == "-";
    const auto seconds = Text::TryParseUInt(time);
    if (!seconds) return false;
    RaidResultRoom parsed{*seconds, *total, {}};
    if (rows != "-") {
        const std::vector<std::string> entries = Text::Split(rows, '|');
        if (entries.size() > RaidRoomRows) return false;
        for (const std::string& entry : entries) {
            // The name comes last and may hold dots.
            const std::vector<std::string_view> parts = SplitLeading(entry, RowParts - 1);
            RaidResultRow row;
            // "12.1.500.0.0.0.0.0.A.B" gives icon 12, the player's own row, 500 damage, five zeros
            // and the name "A.B".
            if (parts.size() != RowParts || !RaidCount(parts[0], MaxIcon, row.Icon)) return false;
            if (parts[1] != "0" && parts[1] != "1") return false;
            row.Self = parts[1] == "1";
            for (std::size_t m = 0; m < MetricCount; ++m) {
                const auto value = Amount(parts[2 + m]);
                if (!value) return false;
                row.Metrics[m] = *value;
            }
            row.Name = parts[8];
            // Metric 0 is the damage. No row may exceed the room's total, which keeps the
            // percentage in the window at 100 or below; the sum of the rows is not compared.
            if (row.Name.empty() || row.Metrics[0] > parsed.Damage) return false;
            parsed.Rows.push_back(std::move(row));
        }
    }
    room = std::move(parsed);
    return true;
}

bool Raids::TryParseRaidResult(const GamePacket& fields, RaidResult& result) {
    result = {};
    // Fields 1 to 11 are read below without further count checks, so at least 12 must be present.
    if (fields.Count() < 12) return false;
    const auto total = Amount(fields[6]);
    const auto damage = Amount(fields[9]);
    const auto clear = fields.TryInt(2);
    const auto record = fields.TryInt(3);
    const auto deaths = fields.TryInt(10);
    std::int32_t top = 0;
    if (!RaidCount(fields[1], MaxIcon, result.Icon) || !clear || *clear < 0 || !record || *record < 0) return false;
    if ((fields[5] != "0" && fields[5] != "1") || !total) return false;
    // The order matters: Participants is read first and then serves as the upper limit for the
    // rank. A rank of 0 passes and is left out of the window.
    if (!RaidCount(fields[7], static_cast<std::int32_t>(MaximumRaidMembers), result.Participants) ||
        !RaidCount(fields[8], result.Participants, result.Rank)) {
        return false;
    }
    if (!damage || *damage > *total || !deaths || *deaths < 0) return false;
    if (!RaidCount(fields[11], static_cast<std::int32_t>(RaidResultLimit), top)) return false;
    // Index of the first field after the top entries: 2 entries fill fields 12 and 13, so first is
    // 14.
    const std::size_t first = 12 + static_cast<std::size_t>(top);
    if (fields.Count() < first) return false;
    result.ClearSeconds = *clear;
    result.RecordSeconds = *record;
    result.Holder = fields[4] == "-" ? "" : fields[4];
    result.NewRecord = fields[5] == "1";
    result.TotalDamage = *total;
    result.Damage = *damage;
    result.Deaths = *deaths;
    for (std::size_t i = 12; i < first; ++i) {
        const std::vector<std::string_view> parts = SplitLeading(fields[i], 1);
        const auto amount = parts.size() == 2 ? Amount(parts[0]) : std::nullopt;
        if (!amount || parts[1].empty()) return false;
        result.Top.emplace_back(std::string(parts[1]), *amount);
    }
    std::size_t title = first;
    // The marker opens an optional block of 8 fields: the marker, the player's icon and three
    // fields for each of two rooms. With first at 14 the icon is field 15, the rooms start at 16
    // and 19, and the title at 22. Without the marker the title starts at first and PlayerIcon
    // stays 0.
    if (first < fields.Count() && fields[first] == "@rooms1") {
        if (fields.Count() - first < 8 || !RaidCount(fields[first + 1], MaxIcon, result.PlayerIcon)) return false;
        for (std::size_t r = 0; r < 2; ++r) {
            const std::size_t at = first + 2 + 3 * r;
            if (!TryParseRaidRoom(fields[at], fields[at + 1], fields[at + 2], result.Rooms[r])) return false;
        }
        title = first + 8;
    }
    // The title takes all remaining fields, so it may span several. If none are left it is empty
    // and the window uses its general heading.
    result.Name = title < fields.Count() ? fields.Join(title) : "";
    return true;
}

// The pointers refer to room.Rows, so the room must outlive them unchanged. The metric is used as
// an index and must be below MetricCount.
std::vector<const Raids::RaidResultRow*> Raids::RankRaidRoom(const RaidResultRoom& room, std::size_t metric) {
    std::vector<const RaidResultRow*> ranked;
    for (const RaidResultRow& row : room.Rows) {
        if (row.Metrics[metric] > 0) ranked.push_back(&row);
    }
    // Stability keeps the order of arrival for equal values: 50, 80, 0, 50 ranks as 80, the first
    // 50, then the last.
    std::ranges::stable_sort(ranked, std::ranges::greater{},
                             [metric](const RaidResultRow* row) { return row->Metrics[metric]; });
    if (ranked.size() > RaidResultLimit) ranked.resize(RaidResultLimit);
    return ranked;
}

void Raids::ShowRaidResult(const RaidResult& given) {
    if (!app_.gameWindows->Page()) return;
    // The tab handlers run long after this call has returned, so they share ownership of a copy
    // instead of referring to the argument.
    const auto result = std::make_shared<const RaidResult>(given);
    const ElementRef body = app_.gameWindows->OpenWindow(
        GameMenuPanel::RaidResult, result->Name.empty() ? RaidText("Raid results", "Résultats du raid") : result->Name,
        ResultWidth);
    if (!body) return;
    auto overview = MobileUi::Element("raid-result-overview");
    overview->Add(RaidHeading(result->Icon, RaidText("Clear time", "Temps") + " " + RaidTime(result->ClearSeconds)));
    // A record time of 0 means there is none to show, so the line is left out.
    if (result->RecordSeconds > 0) {
        overview->Add(RaidResultText((result->NewRecord ? RaidText("New record", "Nouveau record") : "Record") + "  " +
                                     RaidTime(result->RecordSeconds) + "  " + result->Holder));
    }
    const std::string rank =
        result->Rank > 0 ? Text::Format("#{0}/{1}  ", result->Rank, result->Participants) : std::string();
    overview->Add(RaidHeading(
        result->PlayerIcon,
        Text::Format("{0}{1} {2}  ", rank, RaidText("Damage", "Dégâts"), MobileLanguage::Number(result->Damage)) +
            Text::Format("{0} {1}", RaidText("Deaths", "Morts"), result->Deaths)));
    body->Add(std::move(overview));

    auto tabs = MobileUi::Element("raid-result-tabs");
    auto details = MobileUi::VerticalScroll();
    details->AddClass("raid-result-details");
    // The handlers live on elements of this window, so the raw pointer never outlives them.
    ui::Element* area = &details->Content();
    const auto showOverview = [result, area] {
        area->Clear();
        area->Add(RaidResultText(Text::Format("{0}  {1}", RaidText("Total damage", "Dégâts totaux"),
                                              MobileLanguage::Number(result->TotalDamage))));
        for (const auto& [name, damage] : result->Top)
            area->Add(RaidResultText(Text::Format("{0}  {1}", name, MobileLanguage::Number(damage))));
    };
    tabs->Add(MobileUi::Action(RaidText("Overview", "Résumé"), showOverview));
    for (std::size_t r = 0; r < result->Rooms.size(); ++r) {
        // A missing room gets no tab, which is why showRoom can dereference its room without a
        // check.
        if (!result->Rooms[r]) continue;
        const auto showRoom = [result, area, r] {
            const RaidResultRoom& room = *result->Rooms[r];
            area->Clear();
            area->Add(RaidResultText(Text::Format("{0}  ·  {1} {2}", RaidTime(room.Seconds),
                                                  RaidText("Total damage", "Dégâts totaux"),
                                                  MobileLanguage::Number(room.Damage))));
            auto metrics = MobileUi::Element("raid-result-tabs");
            auto ranking = MobileUi::Element("raid-result-ranking");
            // The ranking is moved into the area further down, so the handlers need this pointer.
            // The metric buttons and the list leave the area together when another tab clears it.
            ui::Element* list = ranking.get();
            const auto rank = [result, list, r](std::size_t metric) {
                const RaidResultRoom& shown = *result->Rooms[r];
                list->Clear();
                for (const RaidResultRow* row : RankRaidRoom(shown, metric)) {
                    const std::int64_t value = row->Metrics[metric];
                    // The share is given for damage alone, and the test for a total above 0 avoids
                    // dividing by zero: 250 of 1000 adds "(25.0%)".
                    const std::string amount =
                        metric == 0 && shown.Damage > 0
                            ? Text::Format("{0}  ({1:0.0}%)", MobileLanguage::Number(value),
                                           static_cast<double>(value) * 100.0 / static_cast<double>(shown.Damage))
                            : MobileLanguage::Number(value);
                    ElementRef heading = RaidHeading(row->Icon, row->Name + "  " + amount);
                    if (row->Self) heading->ChildAt(1).AddClass("raid-self");
                    list->Add(std::move(heading));
                }
            };
            // The order must match RaidResultRow::Metrics, as the position of a name is the metric
            // its button ranks by.
            static constexpr const char* Names[MetricCount][2] = {{"Damage", "Dégâts"},         {"Taken", "Subis"},
                                                                  {"Provokes", "Provocations"}, {"Healing", "Soins"},
                                                                  {"Buffs", "Bonus"},           {"Levers", "Leviers"}};
            for (std::size_t m = 0; m < MetricCount; ++m) {
                metrics->Add(MobileUi::Action(RaidText(Names[m][0], Names[m][1]), [rank, m] { rank(m); }));
            }
            area->Add(std::move(metrics));
            area->Add(std::move(ranking));
            // Fills the list with the damage ranking, so a room tab doesn't open empty.
            rank(0);
        };
        // The boss room comes first in the packet, so index 0 is the boss room and 1 the room
        // before it.
        tabs->Add(MobileUi::Action(
            r == 0 ? RaidText("Boss room", "Salle du boss") : RaidText("First room", "Première salle"), showRoom));
    }
    body->Add(std::move(tabs));
    body->Add(details);
    // Fills the details area at once; until a tab is tapped nothing else would.
    showOverview();
}

}  // namespace quorvel
