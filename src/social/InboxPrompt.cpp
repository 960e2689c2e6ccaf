/*
 * Opens a one-field prompt when an inbox packet asks for a speaker message or a family name, and
 * sends the answer back behind the command the packet carried. HandleInboxPacket checks the
 * request and builds the window, Submit checks the text, and SendReply waits for the result. The
 * window owns the prompt state, while buttons and overlay are linked weakly, so closing the window
 * ends the prompt unless a send still holds it.
 */
#include "social/InboxPrompt.h"

#include <boost/asio/awaitable.hpp>

#include <utility>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "net/GameConnection.h"
#include "platform/async/Spawn.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "social/MobileChatText.h"

namespace quorvel {

// What one prompt window keeps while it is open.
struct InboxPrompt::Prompt {
    // The start of the reply, taken unchanged from the packet; Submit appends the text to it.
    std::string command;
    bool speaker = false;
    std::size_t limit = 0;
    std::shared_ptr<ui::TextField> field;
    std::shared_ptr<ui::Label> notice;
    std::shared_ptr<ui::Element> actions;
    // Which game window is the prompt's: the window owns the prompt, so this must not own the window.
    std::weak_ptr<ui::Element> overlay;
};

// Recognises the two accepted requests and returns false for anything else. The outputs can
// already be set when it fails, so use them only after true.
bool InboxPrompt::TryInboxAction(std::string_view callback, std::string_view length, std::string_view mode,
                                 bool& speaker, std::int32_t& limit) {
    speaker = false;
    limit = 0;
    // The size test leaves room for at least one digit between the command and the closing mark:
    // "7^" after the command gives the number 7, while "^" alone is refused.
    if (mode == "0" && callback.starts_with(SpeakerCommand) && callback.size() > SpeakerCommand.size() + 1 &&
        callback.ends_with('^')) {
        const std::string_view number =
            callback.substr(SpeakerCommand.size(), callback.size() - SpeakerCommand.size() - 1);
        const auto value = Text::TryParseDigits(number);
        // The number must be from 1 to the largest unsigned 32-bit value.
        speaker = value && *value != 0 && *value <= 0xFFFFFFFFu;
    }
    const auto parsed = Text::TryParseDigits(length);
    // Keeps the cast below within a signed 32-bit integer.
    if (!parsed || *parsed > 0x7FFFFFFFu) return false;
    limit = static_cast<std::int32_t>(*parsed);
    if (speaker) return limit == static_cast<std::int32_t>(SpeakerLimit);
    return mode == "1" && callback == FamilyCommand && limit == static_cast<std::int32_t>(FamilyNameLimit);
}

bool InboxPrompt::ValidFamilyInboxName(std::string_view text, std::size_t limit) {
    // These sizes are bytes, so a character stored in several bytes uses up more than one.
    if (text.size() < 4 || text.size() > 20) return false;
    // A name that cleaning would alter is refused, not quietly changed.
    if (MobileChatText::CleanChatText(text, limit) != text) return false;
    for (const char c : text) {
        // Plain char may be signed: byte 0xC3 would then read as -61 and be refused as a control
        // character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || std::string_view(" #().|^").find(c) != std::string_view::npos) return false;
    }
    return true;
}

void InboxPrompt::HandleInboxPacket(const GamePacket& fields) {
    const ElementRef& page = app_.gameWindows->Page();
    if (!page || !page->IsAttached() || fields.Count() <= 4) return;
    bool speaker = false;
    std::int32_t limit = 0;
    if (!TryInboxAction(fields[1], fields[2], fields[3], speaker, limit)) return;
    using T = MobileLanguage;
    auto prompt = std::make_shared<Prompt>();
    prompt->command = fields[1];
    prompt->speaker = speaker;
    prompt->limit = static_cast<std::size_t>(limit);
    ElementRef body = app_.gameWindows->OpenWindow(
        GameMenuPanel::None,
        speaker ? T::Text("Speaker", "Haut-parleur") : T::Text("Create family", "Créer une famille"), WindowWidth);
    if (!body) return;
    prompt->overlay = app_.gameWindows->Overlay();
    prompt->field =
        MobileUi::Field(*body, speaker ? T::Text("Message", "Message") : T::Text("Family name", "Nom de famille"));
    // Wider than the real limit, which Submit applies to the finished text.
    prompt->field->SetMaxLength(prompt->limit * 2);
    prompt->notice = MobileUi::Text("", "body-copy");
    prompt->notice->SetRichText(false);
    prompt->notice->Style().SetWhiteSpace(ui::WhiteSpace::Normal);
    body->Add(prompt->notice);
    prompt->actions = MobileUi::Element("actions");
    prompt->actions->SetName("actions");
    // The window owns its buttons and they own the prompt: the prompt lives exactly as long as its window.
    prompt->actions->Add(MobileUi::Action(speaker ? T::Text("Send", "Envoyer") : T::Text("Create", "Créer"),
                                          [this, weak = std::weak_ptr<Prompt>(prompt)] {
                                              // Does nothing if the prompt is already gone.
                                              if (const auto held = weak.lock()) Submit(held);
                                          }));
    prompt->actions->Add(MobileUi::Action(T::Text("Cancel", "Annuler"), [this] { app_.gameWindows->Close(); }));
    body->Add(prompt->actions);
    // This reference keeps the prompt alive after the function returns. The button holds only a
    // weak one, since a strong one would form a cycle through prompt->actions.
    body->SetUserData(prompt);
}

void InboxPrompt::Submit(const std::shared_ptr<Prompt>& prompt) {
    using T = MobileLanguage;
    const std::string value = prompt->field->Value();
    // A speaker message is cleaned to fit, but a family name is only trimmed and then judged: "
    // Nova  " is accepted as "Nova", while "No va" is refused for its inner space.
    const std::string text =
        prompt->speaker ? MobileChatText::CleanChatText(value, SpeakerLimit) : std::string(Text::TrimAscii(value));
    if (text.empty() || (!prompt->speaker && !ValidFamilyInboxName(text, FamilyNameLimit))) {
        prompt->notice->SetText(prompt->speaker
                                    ? T::Text("Enter a message.", "Saisissez un message.")
                                    : T::Text("Enter a family name of 4–14 characters without spaces or | . ^ # ( ).",
                                              "Saisissez un nom de famille de 4 à 14 caractères, sans espace ni | . ^ "
                                              "# ( )."));
        return;
    }
    // Without a connection the window and its text stay as they are.
    if (!app_.game) return;
    // Blocks a second press while the reply is on its way; SendReply enables the buttons again
    // only after a failure.
    prompt->actions->SetEnabled(false);
    Spawn(app_.GetEngine().GetMainLoop(),
          SendReply(prompt, prompt->command + (prompt->speaker ? MobileChatText::EncodeChatText(text) : text)),
          "InboxPrompt::SendReply");
}

Task<void> InboxPrompt::SendReply(std::shared_ptr<Prompt> prompt, std::string packet) {
    // Copied before the wait, so that the check after it does not touch this object, which may be
    // gone by then.
    const CancellationToken destruction = app_.lifetime.Token();
    Task<bool> sending = app_.game->Send(std::move(packet));
    const bool sent = co_await std::move(sending);
    if (destruction.IsCancellationRequested()) co_return;
    const ElementRef overlay = prompt->overlay.lock();
    // Another window may have replaced the prompt during the wait; Close must not shut that one.
    if (!overlay || app_.gameWindows->Overlay() != overlay) co_return;
    if (sent) {
        app_.gameWindows->Close();
        co_return;
    }
    // The prompt stays open with its text, ready for another try.
    prompt->notice->SetText(MobileLanguage::Text("Could not send. Try again.", "Échec de l'envoi. Réessayez."));
    prompt->actions->SetEnabled(true);
}

}  // namespace quorvel
