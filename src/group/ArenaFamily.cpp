/*
 * Parses the family arena packets, keeps the current lobby and draws the lobby and result windows.
 * HandleFamilyArenaPacket is the entry: a valid lobby packet replaces the stored lobby and sets
 * its deadline, then opens the window or redraws it. A redraw rebuilds the whole body from the
 * stored lobby, while UpdateFamilyArenaClock touches just the timer and the join button. A result
 * packet is drawn once from a local value and clears the lobby state first.
 */
#include <algorithm>
#include <cmath>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "group/Arena.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"

namespace quorvel {

namespace {

constexpr float LobbyWidth = 620;
constexpr float ResultWidth = 622;
// The packet name, seconds, open flag, family and own place make five fields, and the six seats
// follow; the queue starts at index 11.
constexpr std::size_t LobbyFields = 11;
constexpr std::size_t MaximumStandings = 3;

// Demands the exact number of parts, so a token with a missing or extra '|' is refused before its
// profile is read.
bool ReadProfile(std::string_view token, std::size_t parts, Arena::ArenaProfile& profile) {
    const std::vector<std::string> split = Text::Split(token, '|');
    return split.size() == parts && Arena::TryParseArenaProfile(split, profile);
}

}  // namespace

// A false return can leave the lobby half filled, so callers must drop it then. The number of
// queued fighters is not sent; it follows from the field count.
bool Arena::TryParseFamilyArenaLobby(const GamePacket& fields, FamilyArenaLobby& lobby) {
    lobby = {};
    const std::size_t count = fields.Count();
    if (count < LobbyFields || count > LobbyFields + FamilyArenaQueueLimit) return false;
    const auto seconds = fields.TryInt(1);
    const auto self = fields.TryInt(4);
    // Everything past the fixed fields is queue, so 14 fields mean 3 waiting.
    const auto waiting = static_cast<std::int32_t>(count - LobbyFields);
    if (!seconds || *seconds < 0 || *seconds > 3600 || !ArenaWireBool(fields[2], lobby.Open)) return false;
    // With 3 waiting, the own place may run from -6 to 3. This bound keeps a positive place inside
    // the queue, which the page calculation in HandleFamilyArenaPacket relies on.
    if (fields[3].empty() || !self || *self < -static_cast<std::int32_t>(FamilyArenaSeats) || *self > waiting) {
        return false;
    }
    lobby.Seconds = *seconds;
    lobby.Family = Text::UrlUnescape(fields[3]);
    lobby.Self = *self;
    for (std::size_t seat = 0; seat < FamilyArenaSeats; ++seat) {
        const std::string& token = fields[5 + seat];
        // A dash marks a free seat and leaves its optional empty. The queue has no such marker, so
        // a dash there fails the packet.
        if (token == "-") continue;
        ArenaProfile profile;
        if (!ReadProfile(token, 5, profile)) return false;
        lobby.Seats[seat] = std::move(profile);
    }
    for (std::size_t i = LobbyFields; i < count; ++i) {
        ArenaProfile profile;
        if (!ReadProfile(fields[i], 5, profile)) return false;
        lobby.Queue.push_back(std::move(profile));
    }
    return true;
}

// After three fixed fields come one to three standings, each a "family|score|members" header
// followed by that many six-part member fields. As with the lobby, a false return can leave the
// result partly filled.
bool Arena::TryParseFamilyArenaResult(const GamePacket& fields, FamilyArenaResult& result) {
    result = {};
    const std::size_t count = fields.Count();
    const auto seconds = fields.TryInt(1);
    // The least is 3 fixed fields plus a header and one member, 5 in all; the most is 3 + 3 * (1 +
    // 6) = 24.
    if (count < 5 || count > 24 || !seconds || *seconds < 0 || !ArenaWireBool(fields[2], result.Winner)) return false;
    result.Seconds = *seconds;
    for (std::size_t at = 3; at < count;) {
        if (result.Standings.size() == MaximumStandings) return false;
        const std::vector<std::string> header = Text::Split(fields[at], '|');
        if (header.size() != 3 || header[0].empty()) return false;
        const auto score = Text::TryParseInt(header[1]);
        const auto members = Text::TryParseInt(header[2]);
        // The loop condition keeps at below count, so the unsigned subtraction cannot wrap.
        // Checking the remaining fields here is what keeps the member reads below within the
        // packet.
        if (!score || *score < 0 || !members || *members < 1 ||
            *members > static_cast<std::int32_t>(FamilyArenaSeats) ||
            count - at - 1 < static_cast<std::size_t>(*members)) {
            return false;
        }
        ArenaStanding standing{Text::UrlUnescape(header[0]), *score, {}};
        for (std::int32_t m = 0; m < *members; ++m) {
            const std::vector<std::string> parts = Text::Split(fields[at + 1 + static_cast<std::size_t>(m)], '|');
            ArenaProfile profile;
            bool alive = false;
            if (parts.size() != 6 || !TryParseArenaProfile(parts, profile) || !ArenaWireBool(parts[5], alive)) {
                return false;
            }
            standing.Members.emplace_back(std::move(profile), alive);
        }
        result.Standings.push_back(std::move(standing));
        // Steps over the header and its members: a header at 3 with 2 members puts the next header
        // at 6.
        at += 1 + static_cast<std::size_t>(*members);
    }
    return !result.Standings.empty();
}

void Arena::HandleFamilyArenaPacket(const GamePacket& fields) {
    if (fields.Is("fa_lobby")) {
        // A lone "0" means there is no lobby any more. The state is dropped whichever panel is
        // showing, but the window is closed just when it is the lobby's own.
        if (fields.Count() == 2 && fields[1] == "0") {
            ResetFamilyArenaLobby();
            if (app_.gameWindows->Panel() == GameMenuPanel::FamilyArenaLobby) app_.gameWindows->Close();
            return;
        }
        // Parsed into a local, so a malformed packet leaves the lobby on display untouched.
        FamilyArenaLobby lobby;
        if (!TryParseFamilyArenaLobby(fields, lobby)) return;
        // Jumps to the page holding the player on first entering the queue, or when the packet
        // asks to open the window. Other updates keep the page the player has browsed to. Position
        // 8 gives (8 - 1) / 6 = 1, the second page.
        if (lobby.Self > 0 && (!familyArenaLobby || familyArenaLobby->Self <= 0 || lobby.Open)) {
            familyArenaPage = (lobby.Self - 1) / FamilyArenaPageSize;
        }
        const bool open = lobby.Open;
        familyArenaLobby = std::move(lobby);
        // Turns the remaining seconds into a deadline, so the clock needs no per-second state and
        // each new packet sets it afresh.
        familyArenaEndsAt = app_.Now() + familyArenaLobby->Seconds;
        // When the window is already showing, an open request just redraws it. With another panel
        // up and no request, the refresh returns without drawing.
        if (open && app_.gameWindows->Panel() != GameMenuPanel::FamilyArenaLobby && PageAttached()) {
            OpenFamilyArenaLobby();
        } else {
            RefreshFamilyArenaLobby();
        }
    } else if (fields.Is("fa_result")) {
        FamilyArenaResult result;
        if (PageAttached() && TryParseFamilyArenaResult(fields, result)) ShowFamilyArenaResult(result);
    }
}

bool Arena::CanReopenFamilyArena() const {
    // False from the very moment the deadline is reached, even though the lobby is still stored.
    return familyArenaLobby && app_.Now() < familyArenaEndsAt;
}

void Arena::OpenFamilyArenaLobby() {
    if (!familyArenaLobby) return;
    familyArenaLobbyBody = app_.gameWindows->OpenWindow(GameMenuPanel::FamilyArenaLobby,
                                                        ArenaText("Family Arena", "Arène familiale"), LobbyWidth);
    // Without a body there is nothing to draw into, and the refresh would refuse it as well.
    if (!familyArenaLobbyBody) return;
    EnsureArenaStyles();
    RefreshFamilyArenaLobby();
}

ElementRef Arena::FamilyArenaRosterRow(std::int32_t position, const ArenaProfile* member, bool selected) {
    auto row = MobileUi::Element("arena-roster-row");
    // Shades the even positions. A page has six rows, so the pattern starts alike on each page.
    row->EnableClass("arena-roster-alt", position % 2 == 0);
    row->EnableClass("arena-roster-selected", selected);
    row->Add(ArenaLabel(std::to_string(position), "arena-roster-position"));
    if (member) {
        row->Add(ArenaPortrait(*member, false));
        row->Add(ArenaLabel(member->Name, "arena-roster-name"));
        row->Add(ArenaLabel(ArenaLevel(member->Level), "arena-value"));
    }
    return row;
}

// Does nothing unless the lobby panel is showing and both body and lobby exist, so packet handlers
// can call it freely.
void Arena::RefreshFamilyArenaLobby() {
    if (app_.gameWindows->Panel() != GameMenuPanel::FamilyArenaLobby || !familyArenaLobbyBody || !familyArenaLobby) {
        return;
    }
    const FamilyArenaLobby& lobby = *familyArenaLobby;
    ui::Element& body = *familyArenaLobbyBody;
    body.Clear();
    auto banner = MobileUi::Element("arena-banner");
    banner->Add(ArenaLabel(lobby.Family, "arena-heading"));
    // Left blank here; the clock update at the end of this method fills it in.
    familyArenaClock = ArenaLabel("", "arena-timer");
    banner->Add(familyArenaClock);
    body.Add(std::move(banner));

    auto columns = MobileUi::Element("arena-lobby-columns");
    auto seats = MobileUi::Element("arena-lobby-column");
    const auto seated = std::ranges::count_if(lobby.Seats, [](const auto& seat) { return seat.has_value(); });
    seats->Add(ArenaLabel(Text::Format("{0}  {1}/{2}", ArenaText("Confirmed", "Confirmés"), seated, FamilyArenaSeats),
                          "arena-subheading"));
    // Counts from 1 so that p is the number shown and -p compares directly with the own place.
    for (std::int32_t p = 1; p <= static_cast<std::int32_t>(FamilyArenaSeats); ++p) {
        const auto& seat = lobby.Seats[static_cast<std::size_t>(p - 1)];
        seats->Add(FamilyArenaRosterRow(p, seat ? &*seat : nullptr, lobby.Self == -p));
    }
    columns->Add(std::move(seats));

    auto queue = MobileUi::Element("arena-lobby-column");
    const auto length = static_cast<std::int32_t>(lobby.Queue.size());
    queue->Add(
        ArenaLabel(Text::Format("{0}  {1}", ArenaText("Waitlist", "Liste d'attente"), length), "arena-subheading"));
    // Rounds up, so 13 waiting give (13 + 5) / 6 = 3 pages. An empty queue gives 0, which is
    // raised to 1 to keep the clamp below valid.
    const std::int32_t pages = std::max(1, (length + FamilyArenaPageSize - 1) / FamilyArenaPageSize);
    // The queue may have shrunk since the page was chosen, and MoveFamilyArenaPage steps without
    // checking; both are put right here.
    familyArenaPage = std::clamp(familyArenaPage, 0, pages - 1);
    for (std::int32_t k = 1; k <= FamilyArenaPageSize; ++k) {
        const std::int32_t p = familyArenaPage * FamilyArenaPageSize + k;
        // Positions past the end of the queue still get a numbered blank row, so the column keeps
        // six rows on each page.
        queue->Add(FamilyArenaRosterRow(p, p <= length ? &lobby.Queue[static_cast<std::size_t>(p - 1)] : nullptr,
                                        lobby.Self == p));
    }
    auto paging = MobileUi::Element("arena-actions");
    auto back = MobileUi::Action("‹", [this] { MoveFamilyArenaPage(-1); });
    back->SetEnabled(familyArenaPage > 0);
    paging->Add(std::move(back));
    paging->Add(ArenaLabel(Text::Format("{0} / {1}", familyArenaPage + 1, pages), "arena-value"));
    auto next = MobileUi::Action("›", [this] { MoveFamilyArenaPage(1); });
    next->SetEnabled(familyArenaPage + 1 < pages);
    paging->Add(std::move(next));
    queue->Add(std::move(paging));
    columns->Add(std::move(queue));
    body.Add(std::move(columns));

    auto standing = MobileUi::Element("arena-banner");
    standing->Add(ArenaLabel(
        lobby.Self < 0 ? Text::Format("{0}  {1}", ArenaText("Confirmed seat", "Place confirmée"), -lobby.Self)
        : lobby.Self > 0
            ? Text::Format("{0}  {1}", ArenaText("Waitlist position", "Position en liste d'attente"), lobby.Self)
            : ArenaText("Unregistered", "Non inscrit"),
        "arena-subheading"));
    // Captured by value below, so the button sends the command that matches the label it was drawn
    // with.
    const bool registered = lobby.Self != 0;
    familyArenaJoin = MobileUi::Action(
        registered ? ArenaText("Withdraw", "Se retirer") : ArenaText("Join", "Rejoindre"), [this, registered] {
            // Checked again at the press, because the deadline may have passed since the button
            // was last enabled.
            if (!CanReopenFamilyArena()) return;
            app_.SendGame(registered ? "guri 5071" : "guri 507");
        });
    standing->Add(familyArenaJoin);
    body.Add(std::move(standing));
    UpdateFamilyArenaClock(app_.Now());
}

// Relies on the refresh to clamp the page, so a step past either end stays on the edge page.
void Arena::MoveFamilyArenaPage(std::int32_t step) {
    familyArenaPage += step;
    RefreshFamilyArenaLobby();
}

void Arena::UpdateFamilyArenaClock(double now) {
    if (app_.gameWindows->Panel() != GameMenuPanel::FamilyArenaLobby || !familyArenaClock) return;
    // Rounds up, so 0.2 seconds left still reads as 1 and keeps the button enabled; it turns to 0
    // at the deadline itself.
    const double left = std::ceil(familyArenaEndsAt - now);
    std::string text = ArenaDuration(static_cast<std::int64_t>(std::max(0.0, left)));
    // Sets the text just when it differs, sparing the label a write on calls within the same
    // second.
    if (familyArenaClock->Text() != text) familyArenaClock->SetText(std::move(text));
    if (familyArenaJoin) familyArenaJoin->SetEnabled(left > 0);
}

// The lobby is reset before anything is drawn, so it cannot be reopened even if the result window
// fails to open.
void Arena::ShowFamilyArenaResult(const FamilyArenaResult& result) {
    ResetFamilyArenaLobby();
    const ElementRef body =
        app_.gameWindows->OpenWindow(GameMenuPanel::FamilyArenaResult,
                                     ArenaText("Family Arena results", "Résultats de l'arène familiale"), ResultWidth);
    if (!body) return;
    EnsureArenaStyles();
    auto banner = MobileUi::Element("arena-banner");
    banner->Add(ArenaLabel(result.Winner ? ArenaText("Last family standing", "Dernière famille en lice")
                                         : ArenaText("Round ended in a tie", "Manche à égalité"),
                           "arena-heading"));
    banner->Add(ArenaLabel(ArenaDuration(result.Seconds), "arena-value"));
    body->Add(std::move(banner));
    auto podium = MobileUi::Element("arena-podium");
    const LabelRef inspect = ArenaLabel("", "arena-podium-inspect");
    // The handlers live on elements of this window, so the raw pointer never outlives them.
    ui::Label* inspected = inspect.get();
    // Left to right the podium reads second, first, third. Two standings give the order 1, 0 and a
    // single one just 0.
    std::vector<std::size_t> order;
    if (result.Standings.size() >= 2) order.push_back(1);
    // Needs no size check, since the parser refuses a result without standings.
    order.push_back(0);
    if (result.Standings.size() >= 3) order.push_back(2);
    for (const std::size_t p : order) {
        const ArenaStanding& standing = result.Standings[p];
        auto column = MobileUi::Element(Text::Format("arena-podium-column arena-rank-{0}", p));
        column->Add(ArenaLabel(standing.Family, "arena-podium-family"));
        column->Add(ArenaLabel(Text::Format("{0:N0} {1}", standing.Score, "points"), "arena-podium-score"));
        auto members = MobileUi::Element("arena-podium-members");
        std::size_t alive = 0;
        for (const auto& [profile, standingAlive] : standing.Members) {
            alive += standingAlive ? 1 : 0;
            std::string tooltip = profile.Name + "  ·  " + ArenaLevel(profile.Level);
            // Pressing a portrait writes its name and level into the one label under the podium.
            // The text is captured by copy because the local ends with this pass of the loop.
            auto person = MobileUi::Action(
                "", [inspected, tooltip] { inspected->SetText(tooltip); }, "arena-podium-person");
            person->SetTooltip(tooltip);
            person->Add(ArenaPortrait(profile, !standingAlive));
            members->Add(std::move(person));
        }
        column->Add(std::move(members));
        column->Add(ArenaLabel(
            Text::Format("{0}/{1} ", alive, standing.Members.size()) + ArenaText("at finish", "en lice à la fin"),
            "arena-podium-count"));
        auto step = MobileUi::Element("arena-podium-step");
        // The better the rank, the taller the step: 61, 49 and 37 pixels for p = 0, 1 and 2.
        step->Style().SetHeight(ui::Length::Px(61 - 12 * static_cast<float>(p)));
        auto medal = std::make_shared<ui::Image>();
        medal->AddClass("arena-medal");
        medal->SetScaleMode(ui::ScaleMode::Fit);
        medal->SetTexture(ArenaTexture(Text::Format("rank-{0}", p)));
        step->Add(std::move(medal));
        column->Add(std::move(step));
        podium->Add(std::move(column));
    }
    body->Add(std::move(podium));
    body->Add(inspect);
}

// Drops the element references along with the data, so later clock updates and refreshes find
// nothing to write to.
void Arena::ResetFamilyArenaLobby() {
    familyArenaLobby.reset();
    familyArenaEndsAt = 0;
    familyArenaPage = 0;
    familyArenaLobbyBody.reset();
    familyArenaClock.reset();
    familyArenaJoin.reset();
}

}  // namespace quorvel
