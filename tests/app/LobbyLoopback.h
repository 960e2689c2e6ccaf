#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AccountLoopback.h"
#include "platform/async/Task.h"
#include "platform/core/TempDirectory.h"
#include "testserver/ContentEndpoint.h"

namespace quorvel {

// The started application on the way from a session to the world, against the stand-in servers: the backend
// (whose game tickets stay valid `ticketSeconds`), the login endpoint, the game channels and, when a test
// publishes some, content packs with their cache in a fresh data directory. Frames run with no time passing
// while the network works, so the lobby deadlines move only when a test advances the clock.
class LobbyLoopback : public AccountLoopback {
protected:
    explicit LobbyLoopback(double ticketSeconds = 60);
    ~LobbyLoopback() override;
    void SetUp() override { Start(); }

    // Runs the flow on the app's main loop to its end, rethrowing its failure.
    void Drive(Task<void> flow);
    // An operation inside the app's operation wrapper, as a tap starts one, driven to its end.
    void RunOperation(std::function<Task<void>()> operation);
    // A registered account whose session the app holds.
    void SignIn();
    // Signed in, the single channel joined and a character of that name made in slot 0; its id in the world.
    std::int32_t MakeCharacter(std::string_view name = "Aria");
    // The packets the game channels received include this one.
    bool Received(const std::string& packet) const;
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
    std::filesystem::path previousDataDirectory_;
};

}  // namespace quorvel
