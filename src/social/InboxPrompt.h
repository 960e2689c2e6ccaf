#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/GamePacket.h"
#include "platform/async/Task.h"

namespace quorvel {

class MobileApp;

// The server's request for one line of text: a speaker message to the whole world, or the name of a family
// being created. A small window takes the text, checks it and sends the reply command followed by it.
class InboxPrompt {
public:
    static constexpr std::size_t SpeakerLimit = 60;
    static constexpr std::size_t FamilyNameLimit = 14;
    static constexpr float WindowWidth = 390;
    static constexpr std::string_view SpeakerCommand = "#speaker^";
    static constexpr std::string_view FamilyCommand = "#glmk^";

    explicit InboxPrompt(MobileApp& app) : app_(app) {}

    // "inbox {reply command} {limit} {mode} …": opens the prompt of an accepted kind while the game page is shown.
    void HandleInboxPacket(const GamePacket& fields);
    // A speaker message ("#speaker^{number, not 0}^", mode "0", limit 60) or a family name ("#glmk^", mode "1",
    // limit 14); anything else is not accepted.
    static bool TryInboxAction(std::string_view callback, std::string_view length, std::string_view mode, bool& speaker,
                               std::int32_t& limit);
    // 4 to 20 UTF-8 bytes, unchanged by cleaning to `limit` characters, no space, control or any of "#().|^".
    static bool ValidFamilyInboxName(std::string_view text, std::size_t limit);

private:
    struct Prompt;
    void Submit(const std::shared_ptr<Prompt>& prompt);
    Task<void> SendReply(std::shared_ptr<Prompt> prompt, std::string packet);

    MobileApp& app_;
};

}  // namespace quorvel
