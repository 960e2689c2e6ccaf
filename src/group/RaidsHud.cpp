/*
 * Draws the raid state held in Raids onto the game page and turns the player's taps into raid
 * packets. BuildRaidHud creates the roster window and the boss bars; the Refresh methods then copy
 * the current fields into those elements and do nothing while they don't exist. Handlers that send
 * a packet test the state again at the tap, because the raid can change after a button was drawn.
 * Prompts take their own path: raidPrompt holds the data, ShowRaidPrompt opens a window for it,
 * UpdateRaidPromptCount keeps its numbers current, and AnswerRaidPrompt closes it and sends the
 * answer that fits its kind.
 */
#include <algorithm>
#include <cmath>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileLocalizedContent.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "group/Raids.h"
#include "group/Timespaces.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/StatusHud.h"
#include "play/TargetHud.h"

namespace quorvel {

namespace {

constexpr float PromptWidth = 390;
constexpr float ExitWidth = 320;

ImageRef RaidImage(std::string_view classes, std::shared_ptr<const ui::Texture> texture) {
    auto image = std::make_shared<ui::Image>();
    MobileUi::AddClasses(*image, classes);
    image->SetScaleMode(ui::ScaleMode::Fit);
    image->SetPickingMode(ui::PickingMode::Ignore);
    image->SetTexture(std::move(texture));
    return image;
}

// Nothing is clamped here: boss values come through RaidFillPercent first, while a member's health
// and mana are passed as they stand.
void SetFill(ui::Element& fill, float percent) {
    fill.Style().SetWidth(ui::Length::Percent(percent));
}

}  // namespace

// Tries three sources in a fixed order, and the first that has a picture wins: target icons,
// status textures, then the item icons. An id of 12 unknown to the first two ends as
// "Quorvel/Items/Icons/12". Zero and negative ids give null, which leaves the image empty.
std::shared_ptr<const ui::Texture> Raids::RaidIcon(std::int32_t id) {
    if (id <= 0) return nullptr;
    if (auto icon = TargetHud::TargetIcon(id)) return icon;
    if (auto status = StatusHud::StatusTexture(std::to_string(id))) return status;
    return MobileContentAssets::LoadTexture(Text::Format("Quorvel/Items/Icons/{0}", id));
}

float Raids::RaidFillPercent(std::int64_t value, std::int64_t maximum) {
    // Guards the division, and gives an empty bar to a boss slot without a maximum. Otherwise 250
    // of 1000 gives 25, and a value above the maximum gives 100.
    if (maximum <= 0) return 0;
    return static_cast<float>(static_cast<double>(std::clamp<std::int64_t>(value, 0, maximum) * 100) /
                              static_cast<double>(maximum));
}

void Raids::BuildRaidHud(const ElementRef& page) {
    if (auto sheet = MobileUi::LoadStyleSheet(StyleSheetPath)) page->AddStyleSheet(std::move(sheet));
    raidHud = MobileUi::Element("window raid-roster");
    raidHud->SetPickingMode(ui::PickingMode::Ignore);
    auto banner = MobileUi::Element("raid-banner");
    raidSeal = RaidImage("raid-icon", nullptr);
    banner->Add(raidSeal);
    raidTitle = MobileUi::PlainText("", "raid-title");
    banner->Add(raidTitle);
    // Collapsing changes only what is displayed, so the handler refreshes without rebuilding the
    // rows.
    raidCollapse = MobileUi::Action(
        "_",
        [this] {
            raidCollapsed = !raidCollapsed;
            RefreshRaidHud(false);
        },
        "raid-banner-button");
    banner->Add(raidCollapse);
    banner->Add(MobileUi::Action(
        "×", [this] { ConfirmRaidLeave(); }, "raid-banner-button"));
    raidHud->Add(std::move(banner));
    raidRows = MobileUi::VerticalScroll();
    raidRows->AddClass("raid-rows");
    raidColumns = MobileUi::Element("raid-columns");
    raidRows->Content().Add(raidColumns);
    raidHud->Add(raidRows);
    raidFooter = MobileUi::Element("raid-footer");
    raidClock = MobileUi::PlainText("", "raid-clock");
    raidObjectives = MobileUi::PlainText("", "raid-objectives");
    raidFooter->Add(raidClock);
    raidFooter->Add(raidObjectives);
    raidHud->Add(raidFooter);
    // The verdict sits beside the footer, not in it: the footer is hidden once the raid is no
    // longer active, while the verdict has to stay readable then.
    raidVerdict = MobileUi::PlainText("", "raid-verdict");
    raidHud->Add(raidVerdict);
    page->Add(raidHud);
    // The minimap must already be on the page when this runs; without one no handler is registered
    // and the style sheet alone places the roster.
    if (ui::Element* minimap = page->Query({}, "mobile-minimap")) {
        // Both live on this page, so the raw pointers never outlive the handler.
        ui::Element* hud = raidHud.get();
        ui::Element* surface = page.get();
        minimap->RegisterCallback<ui::GeometryChangedEvent>([hud, minimap, surface](ui::GeometryChangedEvent&) {
            // Both bounds are in world coordinates, so subtracting the page's y gives an offset
            // within the page: a minimap ending at 180 on a page starting at 20 puts the roster at
            // 160. A value that isn't finite is skipped and the last position stays.
            const float top = minimap->WorldBound().Bottom() - surface->WorldBound().y;
            if (std::isfinite(top)) hud->Style().SetTop(ui::Length::Px(top));
        });
    }
    auto bosses = MobileUi::Element("raid-bosses");
    bosses->SetPickingMode(ui::PickingMode::Ignore);
    for (RaidBossBar& bar : raidBossBars) {
        bar.Bar = MobileUi::Element("raid-boss-bar");
        bar.Fill = MobileUi::Element("raid-boss-fill");
        bar.Fill->Style().SetBackgroundImage(TargetHud::TargetTexture("hp-red"));
        bar.Label = MobileUi::PlainText("", "raid-boss-label");
        for (const ElementRef& part : {bar.Bar, bar.Fill}) part->SetPickingMode(ui::PickingMode::Ignore);
        bar.Bar->Add(bar.Fill);
        bar.Bar->Add(bar.Label);
        bosses->Add(bar.Bar);
    }
    page->Add(std::move(bosses));
    // Has to come last: RefreshRaidHud tests only raidHud and then uses the title, seal, rows,
    // footer and verdict without a check of their own.
    RefreshRaidHudForMap();
}

// Of the prompts only an open readiness check (kind 1) is shown again here. The start prompts,
// kinds 0 and 2, are not reopened.
void Raids::RefreshRaidHudForMap() {
    RefreshRaidHud(true);
    RefreshRaidBoss();
    if (raidPrompt && raidPrompt->Kind == 1 && raidCheckActive) ShowRaidPrompt();
}

void Raids::UpdateRaidHud(double now) {
    if (raidClock) Timespaces::UpdateTimespaceClock(*raidClock, raidEndsAt, now);
}

void Raids::RefreshRaidHud(bool rebuildRoster) {
    if (!raidHud) return;
    raidHud->SetDisplayed(raidVisible);
    // While the raid is hidden nothing below is updated, the roster included. Code that makes it
    // visible again must refresh with rebuildRoster set if members changed in the meantime.
    if (!raidVisible) return;
    // The membership ids and the detailed member list are separate collections and may differ in
    // size, so the larger one counts. Raising the capacity to at least n keeps the title sensible:
    // 12 members with a capacity of 0 read 12/12.
    const auto n = static_cast<std::int32_t>(std::max(raidMembership.size(), raidMembers.size()));
    raidTitle->SetText(Text::Format("{0}  {1}/{2}", raidName.empty() ? RaidText("Raid", "Raid") : raidName, n,
                                    std::max(raidCapacity, n)));
    raidSeal->SetTexture(RaidIcon(raidIcon));
    raidCollapse->SetText(raidCollapsed ? "+" : "_");
    raidRows->SetDisplayed(!raidCollapsed);
    raidFooter->SetDisplayed(raidActive && !raidCollapsed);
    // Outcome 0 means no verdict, 1 is a clear and every other value counts as a failure. The text
    // set below for 0 reads as a failure but stays hidden.
    raidVerdict->SetDisplayed(raidOutcome != 0 && !raidCollapsed);
    raidVerdict->SetText(raidOutcome == 1 ? RaidText("Raid cleared!", "Raid terminé !")
                                          : RaidText("Raid failed", "Raid échoué"));
    const auto& o = raidObjective;
    // For monsters and levers the second number of each pair is subtracted from the first, so 10
    // and 3 show as 7/10. Lives are shown as they arrive.
    raidObjectives->SetText(Text::Format("{0} {1}/{2}  ", RaidText("Monsters", "Monstres"), o[0] - o[1], o[0]) +
                            Text::Format("{0} {1}/{2}  ", RaidText("Levers", "Leviers"), o[2] - o[3], o[2]) +
                            Text::Format("{0} {1}/{2}", RaidText("Lives", "Vies"), o[4], o[5]));
    if (rebuildRoster) BuildRaidRows();
}

void Raids::BuildRaidRows() {
    raidColumns->Clear();
    // The views point at elements just removed from the columns, so they must go with them. Rows
    // that get no bars below then have no entry, and RefreshRaidVitals skips those members.
    raidVitals.clear();
    // Only in the lobby, before the start and without a verdict, does the leader see kick buttons.
    // They replace the health and mana bars in the other members' rows; the leader's own row keeps
    // its bars.
    const bool lobbyLeader = IsRaidLeader() && !raidActive && raidOutcome == 0;
    ElementRef column;
    for (std::size_t i = 0; i < raidMembers.size(); ++i) {
        const RaidMember& member = raidMembers[i];
        // Starts a new column at index 0, 20 and so on, so 40 members fill two columns. It also
        // guarantees that column is set before the first row is added.
        if (i % RaidColumnRows == 0) {
            column = MobileUi::Element("raid-column");
            raidColumns->Add(column);
        }
        auto row = MobileUi::Element("raid-row");
        row->Add(RaidImage("raid-icon", RaidIcon(member.Icon)));
        auto name = MobileUi::PlainText(member.Name, "raid-member");
        // The leader's class wins over the player's own, so a player who leads is marked as leader
        // only.
        if (member.Id == raidLeader) {
            name->AddClass("raid-leader");
        } else if (member.Id == app_.playerId) {
            name->AddClass("raid-self");
        }
        row->Add(name);
        row->Add(MobileUi::PlainText(Text::Format("{0}{1}", RaidText("Lv.", "Niv."), member.Level), "raid-level"));
        // The marks depend on raidCheck, not on raidCheckActive, so answers stay visible for as
        // long as a check number is kept. A member without an entry counts as still waiting.
        if (raidCheck != 0) {
            const auto answer = raidReadiness.find(member.Id);
            const std::int32_t state = answer == raidReadiness.end() ? 0 : answer->second;
            row->Add(state == 1   ? MobileUi::PlainText("✓", "raid-ready raid-ready-yes")
                     : state == 2 ? MobileUi::PlainText("×", "raid-ready raid-ready-no")
                                  : MobileUi::PlainText("?", "raid-ready raid-ready-wait"));
        }
        if (lobbyLeader && member.Id != raidLeader) {
            // The handler keeps a copy of the id, because the member reference points into
            // raidMembers, which may have changed by the time of the tap.
            const std::int32_t id = member.Id;
            row->Add(MobileUi::Action(
                "×",
                [this, id] {
                    // The row may be older than the raid's current state: leadership, start,
                    // verdict and membership are all tested again before the kick is sent.
                    if (!IsRaidLeader() || raidActive || raidOutcome != 0 || id == raidLeader) return;
                    if (std::ranges::find(raidMembers, id, &RaidMember::Id) == raidMembers.end()) return;
                    SendRaid(Text::Format("rd 3 {0}", id));
                },
                "raid-kick"));
        } else {
            auto vitals = MobileUi::Element("raid-vitals");
            RaidVitalsView view{nullptr, nullptr, name};
            for (ElementRef* fill : {&view.Health, &view.Mana}) {
                auto bar = MobileUi::Element("raid-vital");
                *fill = MobileUi::Element(fill == &view.Health ? "raid-health" : "raid-mana");
                bar->Add(*fill);
                vitals->Add(std::move(bar));
            }
            view.Mana->Style().SetBackgroundImage(TargetHud::TargetTexture("mp"));
            row->Add(std::move(vitals));
            // The view must be stored before RefreshRaidVitals runs, since that looks it up by
            // member id.
            raidVitals[member.Id] = std::move(view);
            RefreshRaidVitals(member);
        }
        column->Add(std::move(row));
    }
}

void Raids::RefreshRaidVitals(const RaidMember& member) {
    const auto found = raidVitals.find(member.Id);
    if (found == raidVitals.end()) return;
    const RaidVitalsView& view = found->second;
    // Health of 51 and more is green, 21 to 50 yellow, 20 and less red.
    view.Health->Style().SetBackgroundImage(TargetHud::TargetTexture(member.Health >= 51   ? "hp-green"
                                                                     : member.Health <= 20 ? "hp-red"
                                                                                           : "hp-yellow"));
    SetFill(*view.Health, static_cast<float>(member.Health));
    SetFill(*view.Mana, static_cast<float>(member.Mana));
    view.Name->EnableClass("raid-dead", member.Health == 0);
}

void Raids::RefreshRaidBoss() {
    for (std::size_t i = 0; i < raidBossBars.size(); ++i) {
        const RaidBossBar& bar = raidBossBars[i];
        // BuildRaidHud creates the bars together, so one missing bar means the HUD hasn't been
        // built.
        if (!bar.Bar) break;
        const RaidBossEntry& boss = raidBoss[i];
        bar.Bar->SetDisplayed(raidActive && boss.MaxHp > 0);
        // An empty slot keeps its old label and fill, which don't show because its bar was just
        // hidden.
        if (boss.MaxHp <= 0) continue;
        const std::string name = MobileLocalizedContent::MonsterName(boss.Vnum).value_or(RaidText("Boss", "Boss"));
        bar.Label->SetText(
            Text::Format("{0}  {1} / {2}", name, MobileLanguage::Number(boss.Hp), MobileLanguage::Number(boss.MaxHp)));
        SetFill(*bar.Fill, RaidFillPercent(boss.Hp, boss.MaxHp));
    }
}

// --- prompts and leaving --------------------------------------------------------------------------------------------

void Raids::ShowRaidPrompt() {
    if (!app_.gameWindows->Page() || !app_.inWorld || !raidPrompt) return;
    struct PromptTexts {
        const char* title[2];
        const char* yes[2];
        const char* no[2];
    };
    // RaidPrompt::Kind is the index into this table, so the order is fixed: 0 start, 1 readiness,
    // 2 start although not everyone is ready. Each pair holds English, then French.
    static constexpr PromptTexts Texts[] = {
        {{"Start raid", "Démarrer le raid"}, {"Start raid", "Démarrer le raid"}, {"Cancel", "Annuler"}},
        {{"Raid readiness", "Préparation du raid"}, {"Ready", "Prêt"}, {"Not ready", "Pas prêt"}},
        {{"Start anyway?", "Démarrer quand même ?"}, {"Start anyway", "Démarrer quand même"}, {"Cancel", "Annuler"}},
    };
    const RaidPrompt prompt = *raidPrompt;
    const PromptTexts& texts = Texts[prompt.Kind];
    const ElementRef body =
        app_.gameWindows->OpenWindow(GameMenuPanel::RaidPrompt, RaidText(texts.title[0], texts.title[1]), PromptWidth);
    if (!body) return;
    // Closing the window counts as "no". For a readiness check this sends a refusal instead of
    // leaving the leader waiting.
    if (auto* close = body->Parent()->Query<ui::Button>({}, "window-close")) {
        close->SetClicked([this] { AnswerRaidPrompt(false); });
    }
    raidPromptCount = MobileUi::PlainText("", "raid-prompt-count");
    body->Add(raidPromptCount);
    auto actions = MobileUi::Element("raid-prompt-actions");
    actions->Add(MobileUi::Action(RaidText(texts.yes[0], texts.yes[1]), [this] { AnswerRaidPrompt(true); }));
    actions->Add(MobileUi::Action(RaidText(texts.no[0], texts.no[1]), [this] { AnswerRaidPrompt(false); }));
    // Drops the button of an earlier prompt, because a readiness prompt has none and
    // UpdateRaidPromptCount would otherwise still change the old one.
    raidCheckButton.reset();
    if (prompt.Kind != 1) {
        raidCheckButton = MobileUi::Action(RaidText("Check readiness", "Vérifier"), [this] {
            if (raidCheckActive || !IsRaidLeader() || raidActive) return;
            SendRaid("rdready 0");
            // Prevents a second request before the server reacts. UpdateRaidPromptCount enables
            // the button again once no check is running.
            if (raidCheckButton) raidCheckButton->SetEnabled(false);
        });
        actions->Add(raidCheckButton);
    }
    body->Add(std::move(actions));
    // Runs after the label and the button exist, since it writes the count into one and sets the
    // state of the other.
    UpdateRaidPromptCount(prompt.Check, prompt.Ready, prompt.Total);
}

void Raids::UpdateRaidPromptCount(std::int32_t check, std::int32_t ready, std::int32_t total) {
    if (!raidPrompt || !raidPromptCount) return;
    // Keeps the kind and replaces the numbers, so a later "start anyway" sends the latest counts,
    // not those the prompt opened with.
    raidPrompt = RaidPrompt{raidPrompt->Kind, check, ready, total};
    raidPromptCount->SetText(Text::Format("{0}  {1}/{2}", RaidText("Ready", "Prêts"), ready, total));
    if (raidCheckButton) raidCheckButton->SetEnabled(!raidCheckActive);
}

void Raids::AnswerRaidPrompt(bool yes) {
    if (!raidPrompt) return;
    // The copy is needed because CloseRaidPrompt clears raidPrompt, while the branches below still
    // read its kind and numbers.
    const RaidPrompt prompt = *raidPrompt;
    CloseRaidPrompt();
    const bool lobbyLeader = IsRaidLeader() && !raidActive;
    if (prompt.Kind == 0) {
        if (yes && lobbyLeader) SendRaid("mkraid");
    } else if (prompt.Kind == 2) {
        // The numbers belong to one check. If another check has begun since, the answer is dropped
        // without a packet.
        if (yes && lobbyLeader && prompt.Check == raidCheck) {
            SendRaid(Text::Format("mkraid {0} {1} {2}", prompt.Check, prompt.Ready, prompt.Total));
        }
    } else if (prompt.Check == raidCheck && raidCheckActive && OwnReadiness() == 0) {
        SendRaid(Text::Format("rdready 1 {0} {1}", prompt.Check, yes ? 1 : 0));
    }
}

void Raids::CloseRaidPrompt() {
    raidPrompt.reset();
    raidPromptCount.reset();
    raidCheckButton.reset();
    // Closes the window only if it is still the prompt, so another panel opened in its place stays
    // open.
    if (app_.gameWindows->Panel() == GameMenuPanel::RaidPrompt) app_.gameWindows->Close();
}

void Raids::ConfirmRaidLeave() {
    const ElementRef body =
        app_.gameWindows->OpenWindow(GameMenuPanel::RaidExit, RaidText("Leave raid?", "Quitter le raid ?"), ExitWidth);
    if (!body) return;
    body->Add(MobileUi::PlainText(RaidText("Are you sure?", "Confirmer ?"), "raid-prompt-count"));
    auto actions = MobileUi::Element("raid-prompt-actions");
    actions->Add(MobileUi::Action(RaidText("Yes", "Oui"), [this] {
        app_.gameWindows->Close();
        if (!raidVisible) return;
        // Decided at the tap, not when the window opened: a leader still in the lobby sends "rd
        // 4", everyone else, and a leader after the start or the verdict, sends "rd 2".
        SendRaid(raidActive || raidOutcome != 0 || !IsRaidLeader() ? "rd 2" : "rd 4");
    }));
    actions->Add(MobileUi::Action(RaidText("No", "Non"), [this] { app_.gameWindows->Close(); }));
    body->Add(std::move(actions));
}

}  // namespace quorvel
