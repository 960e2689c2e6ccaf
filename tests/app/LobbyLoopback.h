#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "AccountLoopback.h"
#include "platform/async/Task.h"
#include "platform/core/TempDirectory.h"
#include "testserver/ContentEndpoint.h"

namespace quorvel {

namespace ui {
class Button;
}

// The started application on the way from a session to the world, against the stand-in servers: the backend
// (whose game tickets stay valid `ticketSeconds`), the login endpoint, the game channels and, when a test
// publishes some, content packs with their cache in a fresh data directory. Frames run with no time passing
// while the network works, so the lobby deadlines move only when a test advances the clock.
//
// The stand-in answers in real time while the app runs on its manual clock, so a test never counts frames to
// wait for the network: it waits until the game connection has settled (Await), and moves the clock only
// through Tick, which lets the stand-in answer what a frame sent before the next frame's time comes. A wait
// that fails throws, which ends the test.
class LobbyLoopback : public AccountLoopback {
protected:
    explicit LobbyLoopback(double ticketSeconds = 60);
    ~LobbyLoopback() override;
    void SetUp() override { Start(); }

    // Runs frames with the clock unmoved until `done` holds and the game connection has settled: every packet
    // the app sent has been answered by the stand-in, every packet the stand-in sent has been read by the app,
    // and a frame went by in which nothing changed. Throws when that takes longer than HeadlessApp's bound, or
    // when the game connection has ended with no operation running before `done` held; the message names the
    // wait's place, `what`, what was outstanding and the app's notice.
    void Await(const std::function<bool()>& done, std::string_view what = {},
               std::source_location at = std::source_location::current());
    void AwaitNetwork(std::source_location at = std::source_location::current());
    // Moves the clock by `seconds` in one frame, then awaits the network. What was outstanding is awaited first,
    // so that the stand-in answers each packet at the time of the frame that sent it.
    void Tick(double seconds = HeadlessRunner::DefaultFrameSeconds,
              std::source_location at = std::source_location::current());
    // Ticks frame by frame until `done` holds; throws, as Await does, once `seconds` of the clock have passed
    // without it.
    void TickUntil(const std::function<bool()>& done, double seconds, std::string_view what = {},
                   std::source_location at = std::source_location::current());

    // Runs the flow on the app's main loop to its end, rethrowing its failure.
    void Drive(Task<void> flow);
    // An operation inside the app's operation wrapper, as a tap starts one, driven to its end.
    void RunOperation(std::function<Task<void>()> operation);
    // A registered account whose session the app holds.
    void SignIn();
    // Signed in, the single channel joined and a character of that name made in slot 0; its id in the world.
    std::int32_t MakeCharacter(std::string_view name = "Aria");
    // A character made, the stand-in's world put on the app's manual clock, and the character in the world, able to
    // move; its id in the world. A test that calls it gives the world its own clock back when it ends.
    std::int32_t EnterWorldOnAppClock();
    // From the world through the game menu's "Leave world" to the server list, and back into the character lobby.
    void ReturnToLobby();
    // The packets the game channels received include this one.
    bool Received(const std::string& packet) const;
    // A button of the open game window whose text or tooltip is `text`; none when there is none.
    ui::Button* WindowButton(std::string_view text);
    // How many of that item the character carries (0 before its bags are known).
    std::int32_t CarriedAmount(std::int32_t vnum);
    // How many game tickets were asked for.
    int TicketRequests() const;
    // The packets the game channels received, in order.
    std::vector<std::string> ChannelPackets() const;

    // The content packs built from the pack folders under `packs` are served as that generation, and the app's
    // bootstrap points at them.
    void PublishContent(const std::filesystem::path& packs, std::int64_t generation = 1);
    // The bootstrap points at a manifest that is not there.
    void BreakContent(bool requiresPacks);

    // When set, the ticket route answers with this status instead of the backend.
    int ticketStatus = 0;
    std::unique_ptr<testserver::ContentEndpoint> content;
    TempDirectory files;

private:
    // Both ends of the game connection at one moment.
    struct Wire {
        bool game = false;     // the app has a game connection,
        bool joining = false;  // still being opened,
        bool open = false;     // and not ended
        int sent = 0;          // packets the app's connection sent, received and has yet to read
        int received = 0;
        int queued = 0;
        std::optional<testserver::GameLobby::Traffic> served;  // the stand-in's newest connection
        bool operator==(const Wire&) const = default;
    };
    Wire Look();
    static std::string Outstanding(const Wire& wire);
    [[noreturn]] void Fail(std::source_location at, std::string_view what, const std::string& why);

    std::filesystem::path previousDataDirectory_;
};

}  // namespace quorvel
