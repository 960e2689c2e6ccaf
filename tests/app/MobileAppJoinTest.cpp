/*
 * Follows a player from sign-in through the server list to the lobby against loopback servers: a
 * ticket is requested, the login server lists the channels, and the chosen channel is opened as
 * the game connection. The tests first set what the servers will answer (login.entries,
 * login.refusal, ticketStatus), then open the list or press a button, and wait with Settle until
 * the app is no longer busy. They judge the result by the page shown, the notice text, the app's
 * join fields and the openings the lobby server recorded. The expiry rule for tickets is also
 * tested by itself on plain texts.
 */
#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <string>
#include <vector>

#include "LobbyLoopback.h"
#include "app/MobilePage.h"
#include "net/GameConnection.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Dropdown.h"
#include "platform/ui/controls/Label.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

class MobileAppJoinTest : public LobbyLoopback {
protected:
    // The default of 60 s is well above the 15 s a ticket must still have left, so a ticket lasts
    // from the list to the join unless a fixture asks for a shorter life.
    explicit MobileAppJoinTest(double ticketSeconds = 60) : LobbyLoopback(ticketSeconds) {}

    // Signed in, then the server list opened as the sign-in opens it.
    void OpenServerList(bool automaticallyJoinSingleChannel) {
        SignIn();
        RunOperation(
            [this, automaticallyJoinSingleChannel] { return App().OpenServerList(automaticallyJoinSingleChannel); });
    }

    bool InLobby() {
        // Waits for either outcome, a lobby found or the game gone, so a failed join ends the wait
        // instead of running it out. The second test then tells the two apart.
        return Settle([this] { return !App().busy && (App().foundLobby || !App().game); }) && App().foundLobby;
    }

    std::vector<std::string> ChannelButtons() {
        std::vector<std::string> texts;
        for (ui::Button* button : App().pages->Root().QueryAll<ui::Button>({}, "channel")) {
            texts.push_back(button->Text());
        }
        return texts;
    }

    // The children of the server window's body, by what they show.
    Texts BodyOutline() {
        Texts outline;
        ui::Element* body = App().pages->Root().Query({}, "window-body");
        // Without a server window the outline is empty, so a comparison fails with readable output
        // instead of a null dereference.
        if (!body) return outline;
        for (const auto& child : body->Children()) {
            // Buttons are matched by type first and by style class after that. Anything else
            // appears under its type name, which is how a choice list comes out as "Dropdown".
            if (auto* button = dynamic_cast<ui::Button*>(child.get())) {
                outline.push_back("button " + button->Text());
            } else if (child->HasClass("notice-slot")) {
                outline.push_back("notice");
            } else if (child->HasClass("actions")) {
                outline.push_back("actions");
            } else {
                outline.push_back(std::string(child->TypeName()));
            }
        }
        return outline;
    }
};

TEST_F(MobileAppJoinTest, OneAccountAndOneChannelJoinWithoutATap) {
    // The last field reads as server, channel and name: "1.1.Aster" becomes Channel(1, 1, "Aster")
    // and is shown as "Aster · Channel 1".
    login.entries = {"0:0:0:1.1.Aster"};
    OpenServerList(true);
    ASSERT_TRUE(InLobby()) << Notice();
    // A single entry means that the lobby was opened once, under the game account's name.
    EXPECT_EQ(lobby.Openings(), Texts{Username});
    EXPECT_EQ(App().channelName, "Aster · Channel 1");
    ASSERT_TRUE(App().activeChannel);
    EXPECT_EQ(App().activeChannel->second, GameProtocol::Channel(1, 1, "Aster"));
    EXPECT_EQ(App().gameUsername, Username);
    EXPECT_FALSE(App().joiningChannel);
    // Both times count from the join. Comparing them exactly with Now() works because the app's
    // clock has not moved since.
    EXPECT_DOUBLE_EQ(App().lobbyDeadline, App().Now() + MobileApp::LobbyReplySeconds);
    EXPECT_DOUBLE_EQ(App().nextKeepalive, App().Now() + MobileApp::KeepaliveSeconds);
    EXPECT_TRUE(App().pages->Surface->HasClass("lobby-page"));
}

TEST_F(MobileAppJoinTest, ChannelsStandInListOrderBetweenTheActionsAndTheNotice) {
    login.entries = {"0:0:0:1.1.Aster"};
    OpenServerList(false);  // as from "‹ Servers": a single channel is offered, not joined
    EXPECT_EQ(BodyOutline(), (Texts{"actions", "button Aster · Channel 1", "notice"}));
    EXPECT_TRUE(lobby.Openings().empty());

    // The order follows neither server nor channel number, so sorting anywhere on the way to the
    // page would show.
    login.entries = {"0:0:0:2.1.Borea", "0:0:0:1.2.Aster", "0:0:0:1.1.Aster"};
    Press("Retry");
    ASSERT_TRUE(Settle([this] { return !App().busy; }));
    EXPECT_EQ(BodyOutline(), (Texts{"actions", "button Borea · Channel 1", "button Aster · Channel 2",
                                    "button Aster · Channel 1", "notice"}));
    EXPECT_EQ(Notice(), "");
    EXPECT_TRUE(App().pages->Surface->HasClass("account-page"));
    EXPECT_NE(App().pages->Root().Query({}, "channel-window"), nullptr);

    Press("Aster · Channel 2");
    ASSERT_TRUE(InLobby()) << Notice();
    EXPECT_EQ(App().activeChannel->second, GameProtocol::Channel(1, 2, "Aster"));
}

TEST_F(MobileAppJoinTest, SeveralGameAccountsAreChosenFromAList) {
    login.entries = {"0:0:0:1.1.Aster"};
    SignIn();
    // Added after the sign-in and still offered below, so the accounts must be read when the list
    // is opened, not remembered from the sign-in.
    backend.AddGameAccount(Email, "ann-alt");
    // Automatic joining is on and there is a single channel, yet the choice of account comes first
    // and nothing is joined before Continue.
    RunOperation([this] { return App().OpenServerList(true); });
    auto* choice = App().pages->Root().Query<ui::Dropdown>();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->Choices(), (Texts{Username, "ann-alt"}));
    EXPECT_EQ(choice->Index(), 0);
    EXPECT_EQ(BodyOutline(), (Texts{"Dropdown", "button Continue", "actions", "notice"}));
    EXPECT_EQ(Notice(), "");
    choice->SetIndex(1);
    Press("Continue");
    ASSERT_TRUE(InLobby()) << Notice();
    EXPECT_EQ(App().gameUsername, "ann-alt");
}

// Tickets that expire 10 s after they are handed out.
class ShortTicketTest : public MobileAppJoinTest {
protected:
    // Ten seconds is less than the 15 s margin, so a ticket from this fixture counts as expired
    // from the moment it is issued.
    ShortTicketTest() : MobileAppJoinTest(10) {}
};

TEST_F(ShortTicketTest, AnExpiringTicketIsReplacedBeforeConnecting) {
    OpenServerList(false);
    ASSERT_EQ(TicketRequests(), 1);
    // The list took the first ticket. The press finds less than 15 s left on it and requests a
    // second one before opening the channel, which makes two.
    Press("Aster · Channel 2");
    ASSERT_TRUE(InLobby()) << Notice();
    EXPECT_EQ(TicketRequests(), 2);
}

TEST_F(ShortTicketTest, AChannelGoneFromTheNewListIsNotJoined) {
    OpenServerList(false);
    // Changed while the page still shows the old channels. The press needs a fresh ticket and gets
    // a new list with it; Aster is missing there, so the join stops before any lobby is opened.
    login.entries = {"0:0:0:2.1.Borea"};
    Press("Aster · Channel 2");
    ASSERT_TRUE(Settle([this] { return !App().busy; }));
    EXPECT_EQ(Notice(), "Aster · Channel 2 is unavailable. Retry to refresh the channels.");
    EXPECT_FALSE(App().game);
    EXPECT_FALSE(App().joiningChannel);
    EXPECT_TRUE(lobby.Openings().empty());
}

TEST(TicketExpiry, TextsWithOffsets) {
    using namespace std::chrono;
    // The reference time is 12:00:00 UTC and a ticket needs more than 15 s beyond it. Offsets are
    // subtracted first: 13:00:16+01:00 is 12:00:16 UTC and valid, while 13:00:16+02:00 is 11:00:16
    // UTC and long past. Texts that are no real date, such as February 30, count as expired.
    const auto now = sys_days{year(2026) / 3 / 1} + hours(12);
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"2026-03-01T12:00:16+00:00", true},
        {"2026-03-01T12:00:15+00:00", false},  // exactly 15 s is not more than 15 s
        {"2026-03-01T13:00:16+01:00", true},
        {"2026-03-01T11:00:16-01:00", true},
        {"2026-03-01T13:00:16+02:00", false},
        {"2026-03-01 12:00:30Z", true},
        {"2026-03-01T12:00:15.5Z", true},
        {"2026-03-01T12:00:30", false},  // no offset
        {"2026-02-30T12:00:30Z", false},
        // Past the year 2262 the system clock's nanoseconds end; the date still reads (it once overflowed).
        {"6776-03-05T10:00:00+00:00", true},
        {"9999-12-31T23:59:59.999-14:00", true},
        {"0001-01-01T00:00:00Z", false},
        {"tomorrow", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MobileApp::TicketStillValid(c.text, now), c.valid) << c.text;
}

TEST_F(MobileAppJoinTest, RefusalsOnTheWayStopWithTheirTexts) {
    const struct {
        const char* name;
        int ticketStatus;
        // What the login server answers instead of a list. In the ban row the app reads the date
        // out of the text and writes it anew with its weekday, so "5 of March 2026" becomes
        // "Thursday, March 5, 2026".
        std::optional<std::string> refusal;
        const char* notice;
    } cases[] = {
        {"connected", 409, std::nullopt, "This game account is already connected."},
        {"maintenance", 0, "The server is undergoing a maintenance",
         "LoginServer reports maintenance. Retry in a moment."},
        {"ban", 0, "Your account is banned until the 5 of March 2026",
         "This game account is banned until Thursday, March 5, 2026."},
    };
    SignIn();
    for (const auto& c : cases) {
        // Zero leaves the ticket request to succeed, which the login server rows need: a refused
        // ticket would end the attempt before that server is asked.
        ticketStatus = c.ticketStatus;
        login.refusal = c.refusal;
        RunOperation([this] { return App().OpenServerList(true); });
        EXPECT_EQ(Notice(), c.notice) << c.name;
        EXPECT_FALSE(App().game) << c.name;
    }
    EXPECT_TRUE(lobby.Openings().empty());
}

TEST_F(MobileAppJoinTest, AnUnreachableChannelAndLoginServerSayWhatFailed) {
    // The list has to be loaded while upgrades still work; otherwise there would be no channel to
    // press.
    OpenServerList(false);
    // From here on no WebSocket upgrade succeeds.
    server.OnRawUpgrade([](const std::string&) { return std::string("HTTP/1.1 403 Forbidden\r\n\r\n"); });
    Press("Aster · Channel 1");
    ASSERT_TRUE(Settle([this] { return !App().busy; }));
    EXPECT_EQ(Notice(), "Mobile could not connect to Aster · Channel 1. Check channel availability and retry.");
    EXPECT_FALSE(App().game);
    // A failed connection must also take back the channel chosen for it, or the app would go on
    // naming a channel it is not on.
    EXPECT_FALSE(App().activeChannel);
    EXPECT_FALSE(App().joiningChannel);

    Press("Retry");
    ASSERT_TRUE(Settle([this] { return !App().busy; }));
    // Retry asks the login server for the list again. That also needs an upgrade, so the same 403
    // now produces the message about the list, and no old channel buttons remain.
    EXPECT_EQ(Notice(), "Could not load channels from LoginServer. Retry to reconnect.");
    EXPECT_TRUE(ChannelButtons().empty());
}

}  // namespace
}  // namespace quorvel
