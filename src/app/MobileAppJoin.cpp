// The way from a signed-in session to a game channel: the server window, the game-account choice, the content
// packs of the current language, the one-time game ticket, the login exchange with its channel list, and the
// join that opens the game connection.
#include <boost/asio/awaitable.hpp>

#include <algorithm>
#include <exception>
#include <typeinfo>
#include <utility>

#include "app/AppServices.h"
#include "app/MobileAccountScreen.h"
#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileNotices.h"
#include "app/MobilePage.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "net/GameConnection.h"
#include "platform/async/Spawn.h"
#include "platform/core/Errors.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/StyleSheet.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Dropdown.h"
#include "platform/ui/controls/Label.h"
#include "world/MobileWorld.h"

namespace quorvel {

namespace {

constexpr std::string_view LobbyStyleSheetPath = "Quorvel/Lobby";

// Failures that mean the server could not be reached or answered nonsense, as opposed to faults of the client.
bool IsUnreachable(const std::exception_ptr& failure) {
    // An exception_ptr does not reveal its type, so the failure is thrown again here just to see
    // which handler takes it.
    try {
        std::rethrow_exception(failure);
    } catch (const WebSocketError&) {
        return true;
    } catch (const OperationCancelled&) {
        return true;
    } catch (const InvalidDataError&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The login server's refusal, when that is what the failure is.
const GameProtocol::LoginRejection* AsRejection(const std::exception_ptr& failure) {
    // The result points into the exception object, so the caller has to hold on to its
    // exception_ptr for as long as it reads the rejection.
    try {
        std::rethrow_exception(failure);
    } catch (const GameProtocol::LoginRejection& rejection) {
        return &rejection;
    } catch (...) {
        return nullptr;
    }
}

// A content update that failed for reasons of the network or the download, which installed files may outlast.
bool IsContentDownloadFailure(const std::exception_ptr& failure) {
    try {
        // Once a handler is entered the later ones are not tried: an InvalidDataError of a derived
        // kind gives false at once, whatever else it might match below.
        std::rethrow_exception(failure);
    } catch (const IoError&) {
        return true;
    } catch (const InvalidDataError& error) {
        // Only the kind itself: a derived kind is a fault of its own.
        return typeid(error) == typeid(InvalidDataError);
    } catch (const FormatError&) {
        return true;
    } catch (const std::invalid_argument&) {
        return true;
    } catch (const OperationCancelled&) {
        return true;
    } catch (...) {
        // Whatever is not listed counts as a real fault, which DiscoverChannels throws on instead
        // of falling back to installed files.
        return false;
    }
}

// Digits of a fixed width at `at`; advances past them.
std::optional<int> ReadDigits(std::string_view text, std::size_t& at, std::size_t width) {
    // The position moves only when all digits were read, so a failed call leaves it where it was.
    // In "2031-07-05", width 2 at position 5 gives 7 and moves on to position 7.
    if (at + width > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    at += width;
    return value;
}

// Takes one character out of the choices, not the whole string: "T " accepts either a "T" or a
// space. On failure the position stays put.
bool Expect(std::string_view text, std::size_t& at, std::string_view choices) {
    if (at >= text.size() || choices.find(text[at]) == std::string_view::npos) return false;
    ++at;
    return true;
}

// "yyyy-MM-ddTHH:mm:ss[.fraction](Z|+HH:mm|-HH:mm)", a space allowed for the "T": the date-time-with-offset form
// the backend writes expiry times in, as seconds since 1970 UTC: a double holds every year the form can write,
// where the system clock's nanoseconds end in 2262.
std::optional<double> ParseDateTimeOffset(std::string_view text) {
    using namespace std::chrono;
    // One position runs through the whole text; each helper picks up where the one before stopped,
    // so the order of the reads is the format itself.
    std::size_t at = 0;
    const auto year = ReadDigits(text, at, 4);
    if (!year || !Expect(text, at, "-")) return std::nullopt;
    const auto month = ReadDigits(text, at, 2);
    if (!month || !Expect(text, at, "-")) return std::nullopt;
    const auto day = ReadDigits(text, at, 2);
    if (!day || !Expect(text, at, "T ")) return std::nullopt;
    const auto hour = ReadDigits(text, at, 2);
    if (!hour || !Expect(text, at, ":")) return std::nullopt;
    const auto minute = ReadDigits(text, at, 2);
    if (!minute || !Expect(text, at, ":")) return std::nullopt;
    const auto second = ReadDigits(text, at, 2);
    if (!second) return std::nullopt;
    const year_month_day date{std::chrono::year(*year), std::chrono::month(unsigned(*month)),
                              std::chrono::day(unsigned(*day))};
    // ReadDigits checks only that there are digits, so the ranges are checked here: ok() turns
    // down days such as 30 February, and a leap second written as 60 is refused too.
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    double fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const std::size_t start = at;
        // Each digit weighs a tenth of the one before: ".25" adds 2 × 0.1 and 5 × 0.01. A dot with
        // no digit after it makes the whole text invalid.
        double scale = 0.1;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            fraction += (text[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == start) return std::nullopt;
    }
    int offsetMinutes = 0;
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    } else {
        // The zone is required: a time without "Z" or a signed offset is refused, not taken as UTC
        // or local time.
        if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return std::nullopt;
        const int sign = text[at++] == '-' ? -1 : 1;
        const auto offsetHours = ReadDigits(text, at, 2);
        if (!offsetHours || !Expect(text, at, ":")) return std::nullopt;
        const auto minutesPart = ReadDigits(text, at, 2);
        if (!minutesPart || *offsetHours > 14 || *minutesPart > 59) return std::nullopt;
        // The sign covers hours and minutes together: "-03:30" becomes -(3 × 60 + 30) = -210
        // minutes.
        offsetMinutes = sign * (*offsetHours * 60 + *minutesPart);
    }
    // Anything left over after the zone makes the text invalid.
    if (at != text.size()) return std::nullopt;
    const double days = sys_days(date).time_since_epoch().count();
    // Subtracting the offset turns local time into UTC. "1970-01-02T01:30:00+01:00" gives 86400 +
    // 3600 + (30 - 60) × 60 = 88200, which is 00:30 UTC on 2 January. The minutes may go below
    // zero here; the sum still comes out right.
    return days * 86400 + *hour * 3600 + (*minute - offsetMinutes) * 60 + *second + fraction;
}

// Whether the channel list still offers the channel (its world and number; the name may change).
bool Lists(const GameProtocol::ChannelList& list, const GameProtocol::Channel& channel) {
    return std::any_of(list.channels.begin(), list.channels.end(), [&](const GameProtocol::Channel& offered) {
        return offered.WorldId == channel.WorldId && offered.Id == channel.Id;
    });
}

// Clears the flag when the join ends, whichever way.
struct JoiningScope {
    // Refers to the owner's flag instead of copying it, so that flag must outlive the scope.
    bool& flag;
    explicit JoiningScope(bool& joining) : flag(joining) { flag = true; }
    ~JoiningScope() { flag = false; }
};

}  // namespace

// An expiry that cannot be read counts as expired, so Join fetches a new ticket. The comparison is
// strict: a ticket with exactly TicketReuseSeconds left is no longer used.
bool MobileApp::TicketStillValid(std::string_view expiresAt, std::chrono::system_clock::time_point now) {
    const auto expiry = ParseDateTimeOffset(expiresAt);
    const double nowSeconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    return expiry && *expiry > nowSeconds + TicketReuseSeconds;
}

// Lets plain button callbacks, which cannot await, start a coroutine on the main loop. It takes a
// function that makes the task, not a task already made.
void MobileApp::StartRun(std::function<Task<void>()> operation) {
    Spawn(GetEngine().GetMainLoop(), Run(std::move(operation)), "MobileApp::Run");
}

// The sheet is parsed once and shared by all lobby pages. If it cannot be loaded nothing is
// remembered: the page goes without it and the next page tries again, which matters because
// DiscoverChannels may install content in between.
void MobileApp::AddLobbyStyles(ui::Element& surface) {
    if (!lobbySheet_) {
        if (auto text = MobileContentAssets::Load(LobbyStyleSheetPath, AssetType::StyleSheet)) {
            lobbySheet_ = ui::StyleSheet::Parse(*text, std::string(LobbyStyleSheetPath));
        }
    }
    if (lobbySheet_) surface.AddStyleSheet(lobbySheet_);
}

// Replaces the current page, so a body returned by an earlier call is detached afterwards. The
// coroutines below test IsAttached() after an await to learn whether their window is still the one
// on screen.
ElementRef MobileApp::ServerWindow() {
    world->Hide();
    ui::Element& surface = pages->Show(true);
    surface.AddClass("account-page");
    AddLobbyStyles(surface);
    ElementRef body = MobileUi::Window(surface, "Select server", "channel-window");
    auto actions = MobileUi::Element("actions split");
    actions->Add(MobileUi::Action(
        "Sign out", [this] { StartRun([this] { return SignOut(); }); }, "link"));
    // Retry passes true, so with one account and one channel it runs all the way into the game
    // without another tap.
    actions->Add(MobileUi::Action(
        "Retry", [this] { StartRun([this] { return OpenServerList(true); }); }, "link"));
    body->Add(std::move(actions));
    return body;
}

// Leads on to DiscoverChannels: at once for a single account, through a drop-down and a Continue
// button for several, and not at all for none. The flag is only handed along; DiscoverChannels
// acts on it.
Task<void> MobileApp::OpenServerList(bool automaticallyJoinSingleChannel) {
    co_await LeaveGame();
    if (accountScreen) accountScreen->ReleaseForm();
    ElementRef body = ServerWindow();
    pages->AddNotice(*body, "Loading game accounts…");
    const std::optional<LauncherApi::GameAccounts> result = co_await WithLobbySession<LauncherApi::GameAccounts>(
        [this](std::string token) { return api.GetGameAccounts(std::move(token)); });
    // The request may end without accounts, or the player may have moved to another page
    // meanwhile; a notice or button added now would then come from a window nobody sees.
    if (!result || !body->IsAttached()) co_return;
    // Refers into the result, which lives in the coroutine's frame and so stays valid across the
    // await below.
    const std::vector<LauncherApi::GameAccount>& accounts = result->accounts;
    if (accounts.empty()) {
        pages->SetNotice("This Quorvel account has no game account.");
        co_return;
    }
    if (accounts.size() == 1) {
        co_await DiscoverChannels(accounts.front(), automaticallyJoinSingleChannel);
        co_return;
    }
    std::vector<std::string> names;
    // Names keep the order of the accounts, so the index chosen in the drop-down is also the index
    // of the account.
    for (const auto& account : accounts) names.push_back(account.username);
    auto choice = std::make_shared<ui::Dropdown>("Game account", std::move(names), 0);
    choice->AddClass("field");
    body->Insert(0, choice);
    // The button's callback watches the drop-down without owning it, so the callback does not keep
    // the control alive once the page is gone.
    std::weak_ptr<ui::Dropdown> chosen = choice;
    // Positions 0 and 1 put the choice and its button above the row with Sign out and Retry. The
    // callback carries its own copy of the accounts, since this coroutine has ended by the time
    // the button is pressed.
    body->Insert(1, MobileUi::Action(
                        "Continue",
                        [this, accounts, chosen, automaticallyJoinSingleChannel] {
                            const auto dropdown = chosen.lock();
                            // A negative index means nothing is chosen; cast to an unsigned size
                            // it would turn into a huge position.
                            if (!dropdown || dropdown->Index() < 0) return;
                            LauncherApi::GameAccount account = accounts.at(static_cast<std::size_t>(dropdown->Index()));
                            StartRun([this, account, automaticallyJoinSingleChannel] {
                                return DiscoverChannels(account, automaticallyJoinSingleChannel);
                            });
                        },
                        "primary"));
    pages->SetNotice("");
}

// An empty result tells the caller to stop quietly. For an account already connected the notice
// has been set here, so callers must not put their own over it.
Task<std::optional<LauncherApi::GameTicket>> MobileApp::GetLobbyTicket(std::int32_t accountId) {
    bool alreadyConnected = false;
    try {
        co_return co_await WithLobbySession<LauncherApi::GameTicket>(
            [this, accountId](std::string token) { return api.GetGameTicket(std::move(token), accountId); });
    } catch (const LauncherApi::ApiException& failure) {
        // Only a plain ApiException with status 409 is handled here. A derived kind is thrown on
        // even with that status, so that its own handling further out still sees it.
        if (typeid(failure) != typeid(LauncherApi::ApiException) || failure.Status() != 409) throw;
        alreadyConnected = true;
    }
    if (alreadyConnected) {
        pages->SetNotice("This game account is already connected.", "Ce compte de jeu est déjà connecté.");
    }
    co_return std::nullopt;
}

// Three steps in a fixed order: content packs, ticket, channel list. A failure in one ends the run
// with a notice, except that a failed download may go on with the files already installed. The
// account is taken by value because the coroutine outlasts the call that started it.
Task<void> MobileApp::DiscoverChannels(LauncherApi::GameAccount account, bool automaticallyJoinSingleChannel) {
    ElementRef body = ServerWindow();
    pages->AddNotice(*body, MobileLanguage::IsFrench() ? "Vérification des fichiers du jeu…" : "Checking game files…");

    // Failures are carried out of the handler because C++ forbids co_await inside a catch block,
    // and the path with installed files goes on to await the ticket.
    std::exception_ptr installFailure;
    try {
        co_await MobileContentAssets::Install(MobileLanguage::Code(),
                                              [this, weakBody = std::weak_ptr(body)](const std::string& text) {
                                                  // Progress may still be reported after the player
                                                  // has left this window; the weak pointer drops such
                                                  // texts instead of writing them on another page.
                                                  const auto shown = weakBody.lock();
                                                  if (shown && shown->IsAttached()) pages->SetNotice(text);
                                              });
    } catch (...) {
        installFailure = std::current_exception();
    }
    const bool installedOnly = installFailure != nullptr;
    if (installFailure) {
        if (!IsContentDownloadFailure(installFailure)) std::rethrow_exception(installFailure);
        // Where the packs are required there is nothing to fall back on, so the run stops before a
        // ticket is asked for.
        if (MobileContentAssets::RequiresPacks()) {
            pages->SetNotice("Game files could not be downloaded. Tap Retry to try again.",
                             "Le téléchargement des fichiers du jeu a échoué. Appuyez sur Réessayer.");
            co_return;
        }
        // Goes through the notices instead of the page's status line, which is overwritten a few
        // lines below.
        notices->ShowTransient(MobileLanguage::Text("The full game files could not be downloaded. Using installed "
                                                    "files.",
                                                    "Les fichiers complets du jeu sont indisponibles. Utilisation "
                                                    "des fichiers installés."),
                               1);
    }
    if (installedOnly) {
        pages->SetNotice("Connecting with installed game files…", "Connexion avec les fichiers installés…");
    } else {
        pages->SetNotice("Connecting to LoginServer…", "Connexion au serveur d'identification…");
    }

    const std::optional<LauncherApi::GameTicket> ticket = co_await GetLobbyTicket(account.id);
    if (!ticket) co_return;
    GameProtocol::ChannelList list;
    std::exception_ptr channelFailure;
    try {
        list = co_await GameProtocol::ReadChannels(AppTransport(), AppBackendAuthority(), *ticket);
    } catch (...) {
        channelFailure = std::current_exception();
    }
    if (channelFailure) {
        // Asked first, so that the login server's own wording is shown before any general text is
        // considered.
        if (const auto* rejection = AsRejection(channelFailure)) {
            pages->SetNotice(rejection->Display(MobileLanguage::IsFrench()));
        } else if (IsUnreachable(channelFailure)) {
            pages->SetNotice("Could not load channels from LoginServer. Retry to reconnect.");
        } else {
            std::rethrow_exception(channelFailure);
        }
        co_return;
    }
    // The page may have changed during the requests. Without this check a single channel could be
    // joined after the player had already gone elsewhere.
    if (!body->IsAttached()) co_return;
    if (list.channels.empty()) {
        pages->SetNotice("No channels are online.");
        co_return;
    }
    // Without the flag even a sole channel is listed as a button, so a player who came back on
    // purpose is not sent in again.
    if (list.channels.size() == 1 && automaticallyJoinSingleChannel) {
        co_await Join(std::move(account), *ticket, list.sessionKey, list.channels.front());
        co_return;
    }
    for (const GameProtocol::Channel& channel : list.channels) {
        // The count is read anew for each button, so each goes right before the body's last child
        // and the channels keep their order. With two children the first button lands at 1 and the
        // second at 2.
        body->Insert(body->ChildCount() - 1, MobileUi::Action(
                                                 channel.Name(),
                                                 [this, account, ticket = *ticket, key = list.sessionKey, channel] {
                                                     StartRun([this, account, ticket, key, channel] {
                                                         return Join(account, ticket, key, channel);
                                                     });
                                                 },
                                                 "channel"));
    }
    pages->SetNotice("");
}

// Renews the ticket if it is too old, opens the connection, then starts the timers for the lobby.
// Rejections and an unreachable server end in a notice here; other failures are thrown on to the
// caller.
Task<void> MobileApp::Join(LauncherApi::GameAccount account, LauncherApi::GameTicket ticket, int sessionKey,
                           GameProtocol::Channel channel) {
    channelName = channel.Name();
    pages->SetNotice("Connecting to " + *channelName + "…");
    // Stands outside the try block, so the flag stays set through the failure handling below and
    // is cleared on each early return as well.
    const JoiningScope joining(joiningChannel);
    std::exception_ptr failure;
    try {
        if (!TicketStillValid(ticket.expiresAt, std::chrono::system_clock::now())) {
            std::optional<LauncherApi::GameTicket> fresh = co_await GetLobbyTicket(account.id);
            if (!fresh) co_return;
            const GameProtocol::ChannelList list =
                co_await GameProtocol::ReadChannels(AppTransport(), AppBackendAuthority(), *fresh);
            // A new ticket brings a new channel list, and the channel picked from the old one may
            // have gone offline since.
            if (!Lists(list, channel)) {
                pages->SetNotice(*channelName + " is unavailable. Retry to refresh the channels.");
                co_return;
            }
            ticket = std::move(*fresh);
            // Has to change together with the ticket: the key comes from the login exchange made
            // with that ticket, and the old key belongs to the old one.
            sessionKey = list.sessionKey;
        }
        // Set after a possible renewal, so it matches the ticket really used. The lobby's delete
        // command sends this name.
        gameUsername = ticket.username;
        auto connection = std::make_shared<GameConnection>(AppTransport(), AppBackendAuthority());
        // Published before the await, so that leaving or joining again meanwhile can replace it;
        // the local pointer keeps the connection alive until the check below has run.
        game = connection;
        co_await connection->Connect(ticket, sessionKey, channel);
        if (game != connection) {
            // Left or replaced while connecting: this connection is nobody's any more.
            connection->Dispose();
            co_return;
        }
        activeChannel = std::pair(std::move(account), channel);
        // One reading of the clock serves both timers, so they count from the same moment.
        const double now = Now();
        lobbyDeadline = now + LobbyReplySeconds;
        nextKeepalive = now + KeepaliveSeconds;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    if (const auto* rejection = AsRejection(failure)) {
        // The text is copied out before the game is closed, and the notice is set after closing,
        // so that nothing done on closing can replace it.
        const std::string text = rejection->Display(MobileLanguage::IsFrench());
        CloseGame();
        pages->SetNotice(text);
    } else if (IsUnreachable(failure)) {
        CloseGame();
        pages->SetNotice("Mobile could not connect to " + *channelName + ". Check channel availability and retry.");
    } else {
        std::rethrow_exception(failure);
    }
}

// Goes the way of DiscoverChannels without the content step or a choice: the channel is already
// known and only has to be on offer still. Slot and name tell which character to take up again.
Task<void> MobileApp::RejoinAfterResume(LauncherApi::GameAccount account, GameProtocol::Channel channel,
                                        std::int32_t slot, std::string name) {
    // The server window the lost connection left has no status line of its own yet.
    pages->AddNotice(*ServerWindow(), "Reconnecting to the game…", "Reconnexion au jeu…");
    const std::optional<LauncherApi::GameTicket> ticket = co_await GetLobbyTicket(account.id);
    if (!ticket) co_return;
    std::exception_ptr failure;
    try {
        const GameProtocol::ChannelList list =
            co_await GameProtocol::ReadChannels(AppTransport(), AppBackendAuthority(), *ticket);
        if (!Lists(list, channel)) {
            pages->SetNotice(channel.Name() + " is unavailable. Retry to refresh the channels.");
            co_return;
        }
        // Recorded only once the channel is known to be listed, and before Join, so that it is in
        // place by the time the connection opens.
        resumeCharacter = std::pair(slot, std::move(name));
        co_await Join(std::move(account), *ticket, list.sessionKey, std::move(channel));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    // Join reports its own rejections, so one that arrives here comes from reading the channels
    // above. Other failures go on to the caller.
    const auto* rejection = AsRejection(failure);
    if (!rejection) std::rethrow_exception(failure);
    pages->SetNotice(rejection->Display(MobileLanguage::IsFrench()));
}

}  // namespace quorvel
