// The character window's Achievements tab: the list requests, their packets and the tab's body.
#include <algorithm>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "combat/Equipment.h"
#include "content/MobileContentAssets.h"
#include "content/MobileInventory.h"
#include "content/MobileItems.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/TextField.h"
#include "play/TargetHud.h"

namespace quorvel {
namespace {

// Fetches achievement lists by numbered request, collects the server's reply into the window's
// members and draws the tab from those members. A section button or a search calls
// RequestAchievementContent, which clears the old list and sends "achvlist"; the "achvinit" reply
// with the same number then opens the gate for its "achv" rows. Rows are stored as raw fields and
// parsed at drawing time, so the packet handler's field count check is what makes the drawing
// code's indexing valid. Section totals arrive separately in "achvsummary". Drawing leaves this
// state alone; the callbacks of its controls change it or send packets.
std::vector<std::vector<std::string>> Rows(const std::string& list, std::size_t parts) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& row : Text::Split(list, '|')) {
        std::vector<std::string> split = Text::Split(row, '.');
        // Rows with another number of parts are dropped, so callers can index up to parts - 1
        // unchecked. A field holding just "-" splits into one part and gives no rows.
        if (split.size() == parts) rows.push_back(std::move(split));
    }
    return rows;
}

std::int32_t Number(const std::string& text) {
    return Text::ParseInt(text);
}

// Indexed by a stat reward's value minus one, so the order must follow the server's numbering from
// 1 to 9.
constexpr std::array<const char*, 9> StatNames{"attack",      "defense",         "hit rate",
                                               "dodge",       "critical chance", "critical damage",
                                               "resistances", "maximum HP",      "maximum MP"};

}  // namespace

std::string Equipment::AchievementText(const std::string& english, const std::string& french) {
    // A French "-" falls back to the English text, and an English "-" gives an empty string. With
    // "Defeat^ten" and "-", a French player reads "Defeat ten".
    std::string text = MobileLanguage::IsFrench() && french != "-" ? french : english;
    if (text == "-") return "";
    std::ranges::replace(text, '^', ' ');
    return text;
}

std::string Equipment::AchievementSectionName(std::int32_t id) {
    if (!achievementSectionNames) {
        // Filled before loading, so a file that can't be loaded leaves an empty table: it isn't
        // tried again on later calls, and names fall back to "Section 3" and the like.
        achievementSectionNames.emplace();
        const auto text =
            MobileContentAssets::Load(std::string(EquipmentArt) + "achievement-sections", AssetType::Text);
        for (std::string line : text ? Text::Split(*text, '\n') : std::vector<std::string>{}) {
            // With Windows line ends the carriage return would otherwise stay on the last column,
            // the French name.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::vector<std::string> parts = Text::Split(line, '\t');
            const auto section = parts.size() == 3 ? Text::TryParseInt(parts[0]) : std::nullopt;
            // One language is picked at load time, so the table keeps it until
            // ResetEquipmentAchievements drops the table.
            if (section) (*achievementSectionNames)[*section] = MobileLanguage::IsFrench() ? parts[2] : parts[1];
        }
    }
    const auto found = achievementSectionNames->find(id);
    return found != achievementSectionNames->end() ? found->second : Text::Format("Section {0}", id);
}

// Callers set achievementSection first: the redraw highlights it. A nonzero reveal is the id of
// the achievement whose detail is opened once its row is there.
void Equipment::RequestAchievementContent(const std::string& arguments, std::int32_t reveal) {
    achievementExpected = 0;
    // Closes the gate, so late "achv" rows of an earlier list are refused until the matching
    // "achvinit" arrives.
    achievementResponse = false;
    achievementSelected = reveal;
    // Incremented before use, so the first request is 1 and 0 is left to mean that nothing was
    // requested yet.
    achievementRequest = ++achievementSequence;
    achievementMissions.clear();
    achievementReferences.clear();
    if (app_.game) app_.SendGame(Text::Format("achvlist {0} {1}", achievementRequest, arguments));
    RefreshEquipment();
}

// Returns true after a summary, after an announced empty list, or once enough rows are in; rows
// before that are stored without asking for a redraw.
bool Equipment::HandleEquipmentAchievementPacket(const GamePacket& fields) {
    if (fields.Is("achvsummary")) {
        if (fields.Count() <= 2) return false;
        achievementSummaryReceived = true;
        achievementPoints = fields.Int(1);
        achievementClaimable = fields.Int(2);
        // A summary replaces the previous one entirely, so sections it no longer lists disappear.
        achievementSections.clear();
        for (std::size_t i = 3; i < fields.Count(); ++i) {
            const std::vector<std::string> parts = Text::Split(fields[i], '.');
            if (parts.size() != 4 || Number(parts[0]) <= 0) continue;
            achievementSections[Number(parts[0])] = {Number(parts[1]), Number(parts[2]), Number(parts[3])};
        }
        return true;
    }
    if (fields.Is("achvinit")) {
        if (fields.Count() != 5) return false;
        const auto request = fields.TryInt(1);
        // Only the latest request counts. If 4 and then 5 were sent, the answer to 4 leaves the
        // gate closed, and its rows are refused with it.
        achievementResponse = request && achievementRequest != 0 && *request == achievementRequest;
        if (!achievementResponse) return false;
        achievementSection = fields.Int(2);
        // The bound equals the cap on stored rows. Were 55 announced and kept as 55, the list
        // could never be complete; as 40, the fortieth row finishes it.
        achievementExpected = std::clamp(fields.Int(3), 0, static_cast<std::int32_t>(MaxAchievements));
        achievementMissions.clear();
        achievementReferences.clear();
        for (const std::string& entry : Text::Split(fields[4], '|')) {
            const std::vector<std::string> parts = Text::Split(entry, '/');
            const auto id = parts.size() == 3 ? Text::TryParseInt(parts[0]) : std::nullopt;
            // Unescaped after both splits, so an escaped '|' or '/' inside a name can't cut the
            // entry.
            if (id) achievementReferences[*id] = Text::UrlUnescape(MobileLanguage::IsFrench() ? parts[2] : parts[1]);
        }
        // An empty list has no rows to wait for, so it is drawn at once; otherwise the last
        // expected row triggers the redraw.
        return achievementExpected == 0;
    }
    if (fields.Is("achv")) {
        // The exact count is an invariant of achievementMissions: the drawing methods read indices
        // up to 12 without checking.
        if (fields.Count() != 13 || !achievementResponse) return false;
        const std::int32_t id = fields.Int(1);
        // Section 0 is a search, whose rows may come from different sections; a section list takes
        // only its own.
        if (id <= 0 || (achievementSection != 0 && fields.Int(2) != achievementSection)) return false;
        // A full list still accepts a new version of a row it already holds.
        if (achievementMissions.size() >= MaxAchievements && !achievementMissions.contains(id)) return false;
        achievementMissions[id] = fields.Fields();
        // Counts distinct ids, as a repeated row replaces its predecessor. With 3 expected, the
        // third id returns true, and so does a later update to one of them.
        return achievementMissions.size() >= static_cast<std::size_t>(achievementExpected);
    }
    return false;
}

void Equipment::ResetEquipmentAchievements() {
    achievementSections.clear();
    achievementMissions.clear();
    achievementReferences.clear();
    achievementSectionNames.reset();
    // With achievementRequest back at 0, "achvinit" is refused until a new request is made.
    achievementSequence = achievementRequest = achievementSection = achievementSelected = achievementExpected = 0;
    achievementPoints = achievementClaimable = 0;
    achievementQuery.clear();
    achievementResponse = achievementSummaryReceived = false;
}

void Equipment::DrawEquipmentAchievements(ui::Element& body) {
    ElementRef tools = MobileUi::Element("mobile-achievement-tools");
    tools->Add(MobileInventory::Label(Text::Format("{0:N0} points", achievementPoints), "mobile-equipment-heading"));
    auto search = std::make_shared<ui::TextField>();
    search->AddClass("mobile-achievement-search");
    search->SetMaxLength(SearchLength);
    // The field is built anew on each draw, so the typed text is put back from achievementQuery,
    // which the callback below keeps current.
    search->SetValueWithoutNotify(achievementQuery);
    search->SetValueChanged([this](const std::string&, const std::string& value) { achievementQuery = value; });
    tools->Add(search);
    tools->Add(MobileUi::Action("Search", [this] {
        const std::string query(Text::TrimAscii(achievementQuery));
        // A blank query sends nothing and leaves the current list in place.
        if (query.empty()) return;
        // Lets rows of any section through the packet filter and removes the highlight from the
        // section buttons.
        achievementSection = 0;
        // Escaping keeps a query with spaces in it as a single argument of the packet.
        RequestAchievementContent(
            Text::Format("search {0} {1}", MobileLanguage::IsFrench() ? "fr" : "en", Text::UrlEscape(query)), 0);
    }));
    if (achievementClaimable > 0) {
        tools->Add(MobileUi::Action(Text::Format("Claim all ({0})", achievementClaimable),
                                    [this] { app_.SendWindowPacket("achvclaimall"); }));
    }
    body.Add(tools);

    ElementRef split = MobileUi::Element("mobile-equipment-split");
    auto sections = MobileUi::VerticalScroll();
    sections->AddClass("mobile-equipment-roster");
    for (const auto& [id, progress] : achievementSections) {
        // The callback outlives this loop and the next summary clears the map, so it captures a
        // copy of the id.
        const std::int32_t section = id;
        ButtonRef button = MobileUi::Action(
            Text::Format("{0}\n{1}/{2}{3}", AchievementSectionName(id), progress.B, progress.A,
                         progress.C > 0 ? Text::Format("  • {0}", progress.C) : ""),
            [this, section] {
                achievementSection = section;
                RequestAchievementContent(Text::Format("section {0}", section), 0);
            },
            "mobile-achievement-section");
        button->SetRichText(false);
        if (id == achievementSection) button->AddClass("mobile-equipment-roster-active");
        sections->Content().Add(button);
    }
    auto missions = MobileUi::VerticalScroll();
    missions->AddClass("mobile-equipment-stats");
    ui::Element& pane = missions->Content();
    // True from the first request until a reset, even after its answer has arrived; whether the
    // list is complete is decided below.
    const bool pending = achievementRequest != 0;
    std::string status;
    if (!achievementSummaryReceived) {
        status = "Loading achievement categories…";
    } else if (pending || !achievementMissions.empty()) {
        // Rows already received are still drawn under this status, so a redraw at 2 of 5 shows two
        // rows and the loading text.
        if (!achievementResponse || achievementMissions.size() < static_cast<std::size_t>(achievementExpected)) {
            status = "Loading achievements…";
        } else if (achievementMissions.empty()) {
            status = "No achievements found.";
        }
    } else {
        status = "Select a category or search for an achievement.";
    }
    if (!status.empty()) pane.Add(MobileInventory::Label(status, "mobile-equipment-copy"));
    // The map lists missions by ascending id, whatever order the packets came in.
    for (const auto& [id, mission] : achievementMissions) {
        const std::int32_t opened = id;
        const std::int32_t state = Number(mission[5]);
        ButtonRef button = MobileUi::Action(
            AchievementText(mission[6], mission[7]) + "   ·   " + mission[4] + " pts" +
                (state == 1   ? "   ·   Ready to claim"
                 : state == 2 ? "   ·   Completed"
                              : ""),
            [this, opened] {
                // A second click closes the detail. Accepted ids are above 0, so 0 matches no row,
                // and one detail at most is open.
                achievementSelected = achievementSelected == opened ? 0 : opened;
                ScheduleEquipmentRefresh(EquipmentTab::Achievements);
            },
            "mobile-achievement-mission");
        button->SetRichText(false);
        pane.Add(button);
        if (id == achievementSelected) DrawAchievementDetail(pane, mission);
    }
    split->Add(sections);
    split->Add(missions);
    body.Add(split);
}

// Draws the description, goals, requirements, rewards and claim button under the mission's row.
// The mission must have 13 fields, which HandleEquipmentAchievementPacket checks before storing
// it.
void Equipment::DrawAchievementDetail(ui::Element& pane, const std::vector<std::string>& mission) {
    const auto line = [&](std::string text) {
        pane.Add(MobileInventory::Label(std::move(text), "mobile-equipment-copy"));
    };
    const auto catalog = [this](std::int32_t vnum) {
        const auto& targets = app_.targetHud->targetCatalog;
        // The catalogue may be absent and a monster may have no name; both cases end in a numbered
        // label such as "Monster 333".
        const std::string name = targets ? targets->FindMonster(vnum).Name : "";
        return name.empty() ? Text::Format("Monster {0}", vnum) : name;
    };
    if (const std::string description = AchievementText(mission[8], mission[9]); !description.empty()) {
        line(description);
    }
    // The five parts are type, target, goal, progress and amount. "1.333.10.4.0" becomes "Defeat",
    // the name of monster 333 and "4 / 10", with the gauge at 40 percent.
    for (const auto& row : Rows(mission[10], 5)) {
        const std::int32_t type = Number(row[0]), target = Number(row[1]), goal = Number(row[2]),
                           progress = Number(row[3]), amount = Number(row[4]);
        std::string text;
        // For several types target 0 selects a general wording. The amount is used by types 14, 15
        // and 21: "14.5.1.0.300" reads "Time-Space 5 within 300s  0 / 1".
        switch (type) {
            case 1:
                text = target ? "Defeat " + catalog(target) : "Defeat monsters";
                break;
            case 2:
                text = Text::Format("Reach level {0}", target);
                break;
            case 3:
                text = Text::Format("Visit map {0}", target);
                break;
            case 4:
                text = target ? Text::Format("Clear Time-Space {0}", target) : "Clear Time-Spaces";
                break;
            case 5:
                text = Text::Format("Complete quest {0}", target);
                break;
            case 6:
                text = "Win raids";
                break;
            case 7:
                text = target ? "Capture " + catalog(target) : "Capture QelMates";
                break;
            case 8:
                text = Text::Format("Reach job level {0}", target);
                break;
            case 9:
                text = Text::Format("Reach {0:N0} reputation", target);
                break;
            case 10:
                text = Text::Format("Own {0:N0} gold", target);
                break;
            case 11:
                text = "Earn gold";
                break;
            case 12:
                text = "Discover maps";
                break;
            case 13:
                text = "Collect items";
                break;
            case 14:
                text = Text::Format("Time-Space {0} within {1}s", target, amount);
                break;
            case 15:
                text = Text::Format("Raid {0} within {1}s", target, amount);
                break;
            case 16:
                text = Text::Format("Specialist cards at level {0}", target);
                break;
            case 17:
                text = Text::Format("Specialist cards at +{0}", target);
                break;
            case 18:
                text = target ? "Recruit " + catalog(target) : "Recruit partners";
                break;
            case 19:
                text = Text::Format("QelMates at level {0}", target);
                break;
            case 20:
                text = "Clear Instant Combat";
                break;
            case 21:
                text = Text::Format("Clear with at most {0} players", amount);
                break;
            case 22:
                text = "Damage in one Instant Combat";
                break;
            case 23:
                text = "Win Icebreaker";
                break;
            case 24:
                text = "Win Icebreaker alone";
                break;
            case 25:
                text = "Damage in one Icebreaker";
                break;
            case 26:
                text = "Minigame score";
                break;
            case 27:
                text = "Play minigames";
                break;
            case 28:
                text = Text::Format("Earn {0:N0} achievement points", target);
                break;
            case 29:
                text = "Get knocked out";
                break;
            case 30:
                text = "Spend your last coin";
                break;
            case 31:
                text = Text::Format("Have {0} friends", target);
                break;
            case 32:
                text = "Earn gold in your shop";
                break;
            case 33:
                text = target ? "Craft " + MobileItems::NameOf(target) : "Craft items";
                break;
            case 34:
                text = Text::Format("Equipment at +{0}", target);
                break;
            case 35:
                text = Text::Format("Equipment at rarity {0}", target);
                break;
            case 36:
                text = Text::Format("Fairies at {0}%", target);
                break;
            case 37:
                text = "Specialist cards of your class";
                break;
            case 38:
                text = "Time-Space clears without dying";
                break;
            case 39:
                text = "Time-Space clears without potions";
                break;
            case 40:
                text = "Solo Time-Space clears";
                break;
            case 41:
                text = "Raid wins without deaths";
                break;
            case 42:
                text = "Icebreaker knockouts from full HP";
                break;
            case 43:
                text = "Active days";
                break;
            case 44:
                text = Text::Format("Reach Adventurer job level {0}", target);
                break;
            case 45:
                text = Text::Format("Reach class job level {0}", target);
                break;
            case 46:
                text = "Join a family";
                break;
            case 47:
                text = "Complete achievements";
                break;
            // An unlisted type still gets its numbers and gauge under a neutral label.
            default:
                text = "Progress";
        }
        line(Text::Format("{0}  {1:N0} / {2:N0}", text, progress, goal));
        ElementRef gauge = MobileUi::Element("mobile-equipment-gauge");
        ElementRef fill = MobileUi::Element("mobile-equipment-gauge-fill mobile-equipment-gauge-xp");
        // The float factor comes first, so 3 of 4 gives 75 and not an integer 0. A goal of 0 or
        // less avoids the division and leaves the gauge empty; 12 of 10 stops at 100.
        fill->Style().SetWidth(ui::Length::Percent(goal <= 0 ? 0 : std::clamp(100.0f * progress / goal, 0.0f, 100.0f)));
        gauge->Add(fill);
        pane.Add(gauge);
    }
    // "1.30" reads "Requires  Level 30". Another first part makes the number an achievement id,
    // named from the "achvinit" references, or "Achievement 57" when 57 isn't among them.
    for (const auto& row : Rows(mission[12], 2)) {
        const std::int32_t number = Number(row[1]);
        const auto reference = achievementReferences.find(number);
        line("Requires  " + (row[0] == "1"                              ? Text::Format("Level {0}", number)
                             : reference != achievementReferences.end() ? reference->second
                                                                        : Text::Format("Achievement {0}", number)));
    }
    // The parts are type, value and amount; what value means depends on the type: an item for type
    // 5, a stat for type 6. "6.8.200" reads "Reward  +200 maximum HP".
    for (const auto& row : Rows(mission[11], 3)) {
        const std::int32_t type = Number(row[0]), value = Number(row[1]), amount = Number(row[2]);
        std::string text;
        switch (type) {
            case 1:
                text = Text::Format("{0:N0} gold", amount);
                break;
            case 2:
                text = Text::Format("{0:N0} experience", amount);
                break;
            case 3:
                text = Text::Format("{0:N0} job experience", amount);
                break;
            case 4:
                text = Text::Format("{0:N0} reputation", amount);
                break;
            case 5:
                text = Text::Format("{0} ×{1:N0}", MobileItems::NameOf(value), amount);
                break;
            case 6:
                text = Text::Format(
                    "+{0:N0} {1}", amount,
                    value >= 1 && value <= 9 ? StatNames[static_cast<std::size_t>(value - 1)] : "stat bonus");
                break;
            default:
                // Type 7 has wording for value 1 alone; other values, and unlisted types, show the
                // bare amount.
                text = type == 7 && value == 1 ? Text::Format("+{0:N0} movement speed outside combat", amount)
                                               : Text::Format("{0:N0}", amount);
        }
        line("Reward  " + text);
    }
    if (Number(mission[5]) == 1) {
        // Copied because the callback can run after achievementMissions has been cleared or the
        // row replaced.
        const std::string id = mission[1];
        pane.Add(MobileUi::Action("Claim", [this, id] { app_.SendWindowPacket("achvclaim " + id); }));
    }
}

}  // namespace quorvel
