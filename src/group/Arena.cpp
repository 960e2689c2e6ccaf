/*
 * Runs the client side of 1v1 duels: server packets set the duel mode, arena readiness and match
 * list, and the lobby, exit prompt, result window and leave button are drawn from them. The mode
 * is 0 when idle, 1 when queued, 2 when fighting and 3 when spectating. Button taps send requests
 * without changing the mode; that waits for HandleDuelPacket or ResetArena. A confirmed exit also
 * starts a local lock, duelExitRetryAt, which holds back a second exit request. The parsing, label
 * and portrait helpers at the top serve these windows.
 */
#include "group/Arena.h"

#include <algorithm>
#include <set>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StyleSheet.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/StatusHud.h"

namespace quorvel {

namespace {

constexpr float LobbyWidth = 460;
constexpr float ExitWidth = 330;
constexpr float ResultWidth = 540;
// A fighter token is five profile parts followed by the metrics, read from part 5 on.
// TryParseDuelFighter indexes up to 5 + DuelMetricCount - 1 after checking this count, so the two
// constants must change together.
constexpr std::size_t FighterParts = 14;
// Greyscale portraits: 3 + 2 × class + gender for the classes 0 to 3, 9 + 2 × morph + gender for the morphs 1
// to 19 (11 to 48); the martial artists follow them.
constexpr std::int32_t MartialGreyPortrait = 49;

// Text that does not parse and a negative number both give nullopt, so callers need a single test.
std::optional<std::int32_t> NonNegative(std::string_view text) {
    const auto value = Text::TryParseInt(text);
    if (!value || *value < 0) return std::nullopt;
    return value;
}

}  // namespace

// --- shared helpers -----------------------------------------------------------------------------------------------

LabelRef Arena::ArenaLabel(std::string text, std::string_view classes) {
    auto label = MobileUi::Text(std::move(text), classes);
    // Player names come from packets, so markup inside them must show as plain characters.
    label->SetRichText(false);
    return label;
}

// Reads name, level, morph, class and gender from the first five parts and ignores the rest, which
// lets a fighter token pass its whole split list. `profile` is written only once all five are
// valid.
bool Arena::TryParseArenaProfile(std::span<const std::string> parts, ArenaProfile& profile) {
    if (parts.size() < 5 || parts[0].empty()) return false;
    const auto level = NonNegative(parts[1]);
    const auto morph = NonNegative(parts[2]);
    const auto characterClass = NonNegative(parts[3]);
    const auto gender = NonNegative(parts[4]);
    // The class and gender limits matter beyond parsing: GreyPortrait adds them into a picture
    // number, and a gender above 1 would land on the next class or morph.
    if (!level || !morph || !characterClass || *characterClass > MaximumClass || !gender || *gender > 1) return false;
    // The name is unescaped after the token was split, so an escaped separator inside a name
    // cannot shift the other parts.
    profile = {Text::UrlUnescape(parts[0]), *level, *morph, *characterClass, *gender};
    return true;
}

// Accepts exactly these two lowercase words; anything else returns false and leaves `value` as it
// was.
bool Arena::ArenaWireBool(std::string_view token, bool& value) {
    if (token != "true" && token != "false") return false;
    value = token == "true";
    return true;
}

std::string Arena::ArenaText(std::string_view english, std::string_view french) {
    return MobileLanguage::Text(english, french);
}

std::string Arena::ArenaLevel(std::int32_t level) {
    return Text::Format("{0}{1}", ArenaText("Lv.", "Niv."), level);
}

// Minutes are not carried into hours: 125 seconds gives 02:05 and 3725 gives 62:05.
std::string Arena::ArenaDuration(std::int64_t seconds) {
    return Text::Format("{0:00}:{1:00}", seconds / 60, seconds % 60);
}

std::string Arena::ArenaNumber(std::int64_t value) {
    return MobileApp::ArenaNumbers.Format(value);
}

std::shared_ptr<const ui::Texture> Arena::ArenaTexture(std::string_view name) {
    return MobileContentAssets::LoadTexture(std::string(ArenaArt) + std::string(name));
}

// A morph from 1 to 19 wins over the class; morph 0 or one above 19 falls back to it. Morph 5 with
// gender 1 gives 9 + 10 + 1 = 20, while class 2 with gender 0 and no morph gives 3 + 4 + 0 = 7.
std::int32_t Arena::GreyPortrait(const ArenaProfile& profile) {
    if (profile.Morph >= 1 && profile.Morph <= 19) return 9 + 2 * profile.Morph + profile.Gender;
    if (profile.Class == MaximumClass) return MartialGreyPortrait + profile.Gender;
    return 3 + 2 * profile.Class + profile.Gender;
}

ImageRef Arena::ArenaPortrait(const ArenaProfile& profile, bool greyscale) {
    auto image = std::make_shared<ui::Image>();
    image->AddClass("arena-portrait");
    image->SetScaleMode(ui::ScaleMode::Fit);
    // The picture is decoration, so pointer events pass through it to whatever lies beneath.
    image->SetPickingMode(ui::PickingMode::Ignore);
    image->SetTexture(greyscale ? ArenaTexture(Text::Format("grey-{0}", GreyPortrait(profile)))
                                : StatusHud::CharacterPortrait(profile.Class, profile.Gender, profile.Morph));
    return image;
}

// Share of `maximum` as 0 to 100, with values outside the range clamped: 150 of 200 gives 75, and
// 250 of 200 gives 100. A maximum of zero or less gives 0 rather than a division by zero.
float Arena::DuelMetricPercent(std::int64_t value, std::int64_t maximum) {
    if (maximum <= 0) return 0;
    return static_cast<float>(static_cast<double>(std::clamp<std::int64_t>(value, 0, maximum) * 100) /
                              static_cast<double>(maximum));
}

// Each window and the HUD call this after they are built; it does nothing without a page. A failed
// load adds no sheet, so the next call tries again.
void Arena::EnsureArenaStyles() {
    const ElementRef& page = app_.gameWindows->Page();
    if (!page) return;
    // Every load parses anew, so the page's sheets are told apart by their names.
    const auto& sheets = page->StyleSheets();
    if (std::ranges::any_of(sheets, [](const auto& sheet) { return sheet->Name() == StyleSheetPath; })) return;
    if (auto sheet = MobileUi::LoadStyleSheet(StyleSheetPath)) page->AddStyleSheet(std::move(sheet));
}

bool Arena::PageAttached() const {
    const ElementRef& page = app_.gameWindows->Page();
    return page && page->IsAttached();
}

// --- duel packets -------------------------------------------------------------------------------------------------

bool Arena::TryParseDuelFighter(std::string_view token, ArenaProfile& profile, DuelMetrics& metrics) {
    // The profile and the earlier metrics may already be written when a later metric fails, so
    // callers must discard both outputs on false.
    const std::vector<std::string> parts = Text::Split(token, '|');
    if (parts.size() != FighterParts || !TryParseArenaProfile(parts, profile)) return false;
    for (std::size_t i = 0; i < DuelMetricCount; ++i) {
        const auto value = Text::TryParseLong(parts[5 + i]);
        if (!value || *value < 0) return false;
        metrics[i] = *value;
    }
    return true;
}

// Expects the packet name, the duration, the winner and two fighter tokens, in that order. Winner
// is 0 for a draw, 1 for the first fighter and 2 for the second. On false `result` may be half
// filled.
bool Arena::TryParseDuelResult(const GamePacket& fields, DuelResult& result) {
    if (fields.Count() != 5) return false;
    const auto seconds = NonNegative(fields[1]);
    const auto winner = NonNegative(fields[2]);
    if (!seconds || !winner || *winner > 2) return false;
    result.Seconds = *seconds;
    result.Winner = *winner;
    return TryParseDuelFighter(fields[3], result.First, result.Left) &&
           TryParseDuelFighter(fields[4], result.Second, result.Right);
}

// One malformed entry rejects the whole packet. A packet with no entries is valid and yields an
// empty list.
bool Arena::TryParseDuelMatches(const GamePacket& fields, std::vector<DuelMatch>& matches) {
    matches.clear();
    std::set<std::int32_t> ids;
    for (std::size_t i = 1; i < fields.Count(); ++i) {
        const std::vector<std::string> parts = Text::Split(fields[i], '|');
        if (parts.size() != 3) return false;
        const auto id = Text::TryParseInt(parts[0]);
        // Ids must be positive and unique, since the lobby's Spectate buttons look a match up by
        // id alone. insert().second is false for a repeated id.
        if (!id || *id <= 0 || !ids.insert(*id).second || parts[1].empty() || parts[2].empty()) return false;
        matches.push_back({*id, Text::UrlUnescape(parts[1]), Text::UrlUnescape(parts[2])});
    }
    return true;
}

void Arena::HandleDuelPacket(const GamePacket& fields) {
    if (fields.Is("duel_state")) {
        const auto mode = fields.TryInt(1);
        if (fields.Count() != 3 || !mode || *mode < 0 || *mode > 3 || (fields[2] != "0" && fields[2] != "1")) return;
        duelMode = *mode;
        duelArenaReady = fields[2] == "1";
        const GameMenuPanel open = app_.gameWindows->Panel();
        // In modes 2 and 3 the player is already in an arena, so the lobby no longer applies and
        // is closed; an open exit prompt stays.
        if (duelMode >= 2) {
            if (open == GameMenuPanel::DuelExit) duelExitRetryAt = 0;
            if (open == GameMenuPanel::DuelLobby) app_.gameWindows->Close();
        } else {
            // With no duel left to leave, the lock is dropped so that it cannot delay the exit of
            // the next duel, and an open exit prompt is closed.
            duelExitRetryAt = 0;
            if (open == GameMenuPanel::DuelExit) app_.gameWindows->Close();
        }
        RefreshDuelLobby();
        UpdateArenaHud(app_.Now());
    } else if (fields.Is("duel_matches")) {
        std::vector<DuelMatch> matches;
        // Parsed into a local list first, so a malformed packet leaves the matches on display
        // untouched.
        if (!TryParseDuelMatches(fields, matches)) return;
        duelMatches = std::move(matches);
        RefreshDuelLobby();
    } else if (fields.Is("duel_result")) {
        DuelResult result;
        if (!TryParseDuelResult(fields, result)) return;
        // The duel is over whether or not its result can be shown, so a spectator may cast again.
        duelMode = 0;
        duelExitRetryAt = 0;
        UpdateArenaHud(app_.Now());
        // Without an attached page the result is dropped, not kept for later; the mode and lock
        // above are cleared either way.
        if (PageAttached()) ShowDuelResult(result);
    }
}

// --- duel windows -------------------------------------------------------------------------------------------------

void Arena::OpenDuel() {
    // A player already fighting or spectating gets the exit prompt in place of the lobby.
    if (duelMode == 2 || duelMode == 3) {
        OpenDuelExit();
        return;
    }
    duelLobbyBody =
        app_.gameWindows->OpenWindow(GameMenuPanel::DuelLobby, ArenaText("Join 1v1", "Rejoindre le 1c1"), LobbyWidth);
    if (!duelLobbyBody) return;
    EnsureArenaStyles();
    // Draws what is already known before asking the server, so the window is not blank meanwhile;
    // later duel_state and duel_matches packets redraw it.
    RefreshDuelLobby();
    app_.SendGame("duel_open");
}

void Arena::RefreshDuelLobby() {
    // The panel is tested as well as the body because closing the window does not reset
    // duelLobbyBody here; a set reference does not prove the lobby is showing.
    if (app_.gameWindows->Panel() != GameMenuPanel::DuelLobby || !duelLobbyBody) return;
    ui::Element& body = *duelLobbyBody;
    body.Clear();
    body.Add(ArenaLabel(duelMode == 1    ? ArenaText("Waiting for an opponent", "En attente d'un adversaire")
                        : duelArenaReady ? ArenaText("Unregistered", "Non inscrit")
                                         : ArenaText("Arena unavailable", "Arène indisponible"),
                        "arena-heading"));
    auto actions = MobileUi::Element("arena-actions");
    const bool waiting = duelMode == 1;
    auto subscribe =
        MobileUi::Action(waiting ? ArenaText("Unsubscribe", "Se désinscrire") : ArenaText("Subscribe", "S'inscrire"),
                         [this, waiting] { app_.SendGame(waiting ? "duel_leave" : "duel_join"); });
    // Leaving the queue stays possible when the arena is unavailable; joining needs it ready.
    subscribe->SetEnabled(waiting || duelArenaReady);
    actions->Add(std::move(subscribe));
    actions->Add(MobileUi::Action(ArenaText("Refresh", "Actualiser"), [this] { app_.SendGame("duel_open"); }));
    body.Add(std::move(actions));
    body.Add(ArenaLabel(ArenaText("Ongoing matches", "Matchs en cours"), "arena-subheading"));
    auto list = MobileUi::VerticalScroll();
    list->AddClass("arena-matches");
    for (const DuelMatch& match : duelMatches) {
        auto row = MobileUi::Element("arena-match-row");
        row->Add(ArenaLabel(match.First + "  ·  " + match.Second, "arena-match-names"));
        // The handler keeps a copy of the id, as `match` refers into duelMatches, which the next
        // match packet replaces.
        const std::int32_t id = match.Id;
        auto watch = MobileUi::Action(ArenaText("Spectate", "Observer"), [this, id] {
            // Checked again at the tap: the match must still be listed and the player must not be
            // in a duel or spectating. Mode 1 passes, so a queued player may spectate.
            if (duelMode > 1 || std::ranges::find(duelMatches, id, &DuelMatch::Id) == duelMatches.end()) return;
            app_.SendWindowPacket(Text::Format("duel_watch {0}", id));
        });
        watch->SetEnabled(duelArenaReady);
        row->Add(std::move(watch));
        list->Content().Add(std::move(row));
    }
    if (duelMatches.empty()) {
        list->Content().Add(ArenaLabel(ArenaText("No ongoing matches.", "Aucun match en cours."), "arena-subheading"));
    }
    body.Add(std::move(list));
}

void Arena::OpenDuelExit() {
    // Refuses while the lock from an earlier confirmed exit is running, which keeps OpenDuel from
    // getting round the disabled HUD button.
    if ((duelMode != 2 && duelMode != 3) || app_.Now() < duelExitRetryAt) return;
    const std::int32_t mode = duelMode;
    const bool fighter = mode == 2;
    const ElementRef body = app_.gameWindows->OpenWindow(
        GameMenuPanel::DuelExit,
        fighter ? ArenaText("Forfeit duel?", "Abandonner le duel ?") : ArenaText("Leave match?", "Quitter le match ?"),
        ExitWidth);
    if (!body) return;
    EnsureArenaStyles();
    auto actions = MobileUi::Element("arena-actions");
    actions->Add(
        MobileUi::Action(fighter ? ArenaText("Forfeit", "Abandonner") : ArenaText("Leave", "Quitter"), [this, mode] {
            app_.gameWindows->Close();
            // The mode may have changed while the prompt was open. A player who agreed to leave as
            // a spectator must not forfeit a fight by that tap, so the request goes out only if
            // the mode is the one the prompt described.
            if (duelMode != mode) return;
            // Setting the lock schedules nothing: the button is enabled again by the first
            // UpdateArenaHud call whose time has reached this value, or sooner if a packet clears
            // the lock.
            duelExitRetryAt = app_.Now() + ExitLockSeconds;
            app_.SendWindowPacket("duel_leave");
            UpdateArenaHud(app_.Now());
        }));
    actions->Add(MobileUi::Action(ArenaText("Cancel", "Annuler"), [this] { app_.gameWindows->Close(); }));
    body->Add(std::move(actions));
}

void Arena::BuildArenaHud(const ElementRef& page) {
    duelLeaveHud = MobileUi::Action(
        ArenaText("Leave duel", "Quitter le duel"), [this] { OpenDuelExit(); }, "arena-leave-hud");
    page->Add(duelLeaveHud);
    EnsureArenaStyles();
    // Applies the current mode at once, so the new button is hidden unless a duel is on.
    UpdateArenaHud(app_.Now());
}

// `now` must be on the same clock as app_.Now(), because it is compared with duelExitRetryAt. The
// family arena clock is updated even before the button exists.
void Arena::UpdateArenaHud(double now) {
    if (duelLeaveHud) {
        duelLeaveHud->SetDisplayed(duelMode == 2 || duelMode == 3);
        duelLeaveHud->SetEnabled(now >= duelExitRetryAt);
        duelLeaveHud->SetText(duelMode == 2 ? ArenaText("Forfeit duel", "Abandonner le duel")
                                            : ArenaText("Leave match", "Quitter le match"));
    }
    UpdateFamilyArenaClock(now);
}

void Arena::ShowDuelResult(const DuelResult& given) {
    const ElementRef body = app_.gameWindows->OpenWindow(GameMenuPanel::DuelResult,
                                                         ArenaText("Duel results", "Résultats du duel"), ResultWidth);
    if (!body) return;
    EnsureArenaStyles();
    // The tab handlers run after this call has returned, when the caller's result is gone, so they
    // share ownership of a copy.
    const auto result = std::make_shared<const DuelResult>(given);
    auto banner = MobileUi::Element("arena-banner");
    // Stays null for a draw, which selects the Draw banner below.
    const ArenaProfile* winner = result->Winner == 1 ? &result->First : result->Winner == 2 ? &result->Second : nullptr;
    banner->Add(
        ArenaLabel(winner ? ArenaText("Winner", "Vainqueur") + "  " + winner->Name : ArenaText("Draw", "Égalité"),
                   "arena-heading"));
    banner->Add(ArenaLabel(ArenaDuration(result->Seconds), "arena-value"));
    body->Add(std::move(banner));

    // Builds one fighter's card; an empty `win` means a draw and adds neither badge nor text.
    const auto fighter = [](const ArenaProfile& profile, std::optional<bool> win, bool right) {
        auto element = MobileUi::Element(right ? "arena-fighter arena-fighter-right" : "arena-fighter");
        element->Add(ArenaPortrait(profile, false));
        auto identity = MobileUi::Element("arena-identity");
        identity->Add(ArenaLabel(profile.Name, "arena-heading"));
        auto level = MobileUi::Element("arena-fighter-level");
        level->Add(ArenaLabel(ArenaLevel(profile.Level), "arena-subheading"));
        if (win) {
            // If the badge picture cannot be loaded, the outcome is written as text instead.
            if (auto badge = ArenaTexture(*win ? "win" : "lose")) {
                auto image = std::make_shared<ui::Image>();
                image->AddClass("arena-outcome-badge");
                image->SetScaleMode(ui::ScaleMode::Fit);
                image->SetTexture(std::move(badge));
                level->Add(std::move(image));
            } else {
                level->Add(
                    ArenaLabel(*win ? ArenaText("Win", "Victoire") : ArenaText("Loss", "Défaite"), "arena-value"));
            }
        }
        identity->Add(std::move(level));
        element->Add(std::move(identity));
        return element;
    };
    // Turns the winner into one side's outcome: with winner 2, side 1 gets false and side 2 gets
    // true. It captures by reference, so it must not be kept beyond this function.
    const auto outcome = [&result](std::int32_t side) -> std::optional<bool> {
        if (result->Winner == 0) return std::nullopt;
        return result->Winner == side;
    };
    auto fighters = MobileUi::Element("arena-fighters");
    fighters->Add(fighter(result->First, outcome(1), false));
    fighters->Add(ArenaLabel("VS", "arena-heading"));
    fighters->Add(fighter(result->Second, outcome(2), true));
    body->Add(std::move(fighters));

    auto metrics = MobileUi::Element("arena-metrics");
    // Taken before `metrics` is moved into the body; the move hands over ownership while the
    // element stays at the same address.
    ui::Element* area = metrics.get();
    struct Metric {
        // Position in DuelMetrics, which follows the token order: index 6 is part 11 of the
        // fighter token.
        std::size_t index;
        const char* english;
        const char* french;
    };
    // The three tables are static so that the tab handlers can read them after this function
    // returns.
    static constexpr Metric Damage[] = {{3, "Total damage", "Dégâts totaux"},
                                        {4, "Highest hit", "Coup le plus fort"},
                                        {5, "Average hit", "Coup moyen"},
                                        {8, "QelMate damage", "Dégâts des QelMates"}};
    static constexpr Metric Accuracy[] = {
        {0, "Hits", "Coups réussis"}, {1, "Misses", "Coups manqués"}, {2, "Criticals", "Critiques"}};
    static constexpr Metric Sustain[] = {{6, "Damage taken", "Dégâts subis"}, {7, "HP recovered", "PV récupérés"}};
    // The handlers live on elements of this window, so the raw pointer never outlives them.
    const auto show = [result, area](std::span<const Metric> rows) {
        area->Clear();
        for (const Metric& metric : rows) {
            const std::int64_t left = result->Left[metric.index];
            const std::int64_t right = result->Right[metric.index];
            // Bars are scaled per row to the larger side: 300 against 120 fills 100% and 40%. The
            // floor of 1 keeps the scale positive when both are zero, and both bars are then
            // empty.
            const std::int64_t maximum = std::max<std::int64_t>({1, left, right});
            auto row = MobileUi::Element("arena-metric-row");
            for (const bool leftSide : {true, false}) {
                // Added at the start of the second pass, which places the title between the left
                // and right sides.
                if (!leftSide) row->Add(ArenaLabel(ArenaText(metric.english, metric.french), "arena-metric-title"));
                const std::int64_t value = leftSide ? left : right;
                auto side = MobileUi::Element("arena-metric-side");
                side->Add(ArenaLabel(ArenaNumber(value), leftSide ? "arena-metric-number arena-metric-number-left"
                                                                  : "arena-metric-number"));
                auto track =
                    MobileUi::Element(leftSide ? "arena-metric-track arena-metric-left" : "arena-metric-track");
                auto fill =
                    MobileUi::Element(leftSide ? "arena-metric-fill arena-metric-fill-left" : "arena-metric-fill");
                fill->Style().SetWidth(ui::Length::Percent(DuelMetricPercent(value, maximum)));
                track->Add(std::move(fill));
                side->Add(std::move(track));
                row->Add(std::move(side));
            }
            area->Add(std::move(row));
        }
    };
    auto tabs = MobileUi::Element("arena-actions");
    tabs->Add(MobileUi::Action(ArenaText("Damage", "Dégâts"), [show] { show(Damage); }));
    tabs->Add(MobileUi::Action(ArenaText("Accuracy", "Précision"), [show] { show(Accuracy); }));
    tabs->Add(MobileUi::Action(ArenaText("Sustain", "Soutien"), [show] { show(Sustain); }));
    body->Add(std::move(tabs));
    body->Add(std::move(metrics));
    // Fills the metrics area with the Damage rows, as it would otherwise stay empty until a tab is
    // tapped.
    show(Damage);
}

// Returns to the state before any duel packet, without closing a window. The HUD update comes last
// so that it sees mode 0 and hides the leave button.
void Arena::ResetArena() {
    duelMode = 0;
    duelArenaReady = false;
    duelExitRetryAt = 0;
    duelMatches.clear();
    duelLobbyBody.reset();
    ResetFamilyArenaLobby();
    UpdateArenaHud(app_.Now());
}

}  // namespace quorvel
