#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/LauncherApi.h"
#include "platform/async/Task.h"
#include "platform/core/SecretText.h"
#include "platform/ui/Keyboard.h"

namespace quorvel {

namespace ui {
class Element;
class StyleSheet;
class TextField;
class Toggle;
}  // namespace ui

class Engine;
class MobilePage;

// The account pages before the server list: sign in, create an account, verify the e-mail address with a
// code, and reset a forgotten password. Each page checks its input locally, then runs its backend call through
// the application's one-at-a-time wrapper, which reports failures on the status line; a new session goes to
// the application's signed-in callback. Passwords are taken out of their fields before each request and never
// kept. Main thread only.
class MobileAccountScreen {
public:
    using Operation = std::function<Task<void>()>;
    using RunWrapper = std::function<Task<void>(Operation)>;
    using SignedIn = std::function<Task<void>(LauncherApi::Session, bool remember)>;

    static constexpr std::string_view LogoTexture = "Quorvel/quorvel-logo";

    // The engine starts the operations and gives the device (what it can remember) and the built-in art.
    MobileAccountScreen(MobilePage& pages, LauncherApi& api, RunWrapper run, SignedIn signedIn, Engine& engine);
    ~MobileAccountScreen();

    void ShowSignIn(const std::string& message, const std::optional<std::string>& french = std::nullopt);
    void ShowRegistration(const std::string& username, const std::string& message);
    void ShowVerification(const std::string& username);
    void ShowReset(bool confirming);
    // Forgets the current page's texts (the server list has replaced the account pages).
    void ReleaseForm();

    // Contains the at sign and has fewer than 255 characters.
    static bool ValidEmail(std::string_view text);
    // 8 to 20 bytes of UTF-8.
    static bool ValidPassword(std::string_view text);
    // 8 to 32 characters, each an ASCII letter, a digit or "_".
    static bool ValidUsername(std::string_view text);

    // The last e-mail address used, trimmed; it pre-fills every e-mail field.
    const std::string& EmailAddress() const { return emailAddress; }

private:
    // The common frame of every page: art, logo, the titled window with the language picker; returns the body.
    ui::Element& AccountPage(std::string_view english, std::string_view french);
    void BindAccountCopy(std::function<void(const std::string&)> set, std::string english, std::string french);
    ui::TextField& AccountField(ui::Element& parent, std::string_view english, std::string_view french,
                                const std::string& value, ui::KeyboardKind keyboard, bool secret = false);
    ui::Element& AccountAction(ui::Element& parent, std::string_view english, std::string_view french,
                               std::function<void()> action, std::string_view classes);
    void AttachAccountLanguage(ui::Element& body);
    ui::Toggle& RememberToggle(ui::Element& parent);
    void SetStatus(std::string_view english, std::string_view french);
    // Starts a backend call through the wrapper.
    void Start(Operation operation);

    void SignIn(ui::TextField& email, ui::TextField& password, ui::Toggle& remember);
    void SendVerificationCode(ui::TextField& username, ui::TextField& email, ui::TextField& password,
                              ui::TextField& confirmation, ui::Toggle& remember);
    void Verify(const std::string& code);
    void ResetPassword(bool confirming, ui::TextField& email, ui::TextField* code, ui::TextField* password,
                       ui::TextField* confirmation);

    // The backend calls, each started through the wrapper; they take what they need by value.
    Task<void> SignInFlow(std::string address, SecretText password, bool remember);
    Task<void> RegistrationFlow(std::string username, std::string address, SecretText password, bool remember);
    Task<void> ResendFlow();
    Task<void> VerifyFlow(std::string code);
    Task<void> RequestResetFlow(std::string address);
    Task<void> ConfirmResetFlow(std::string address, std::string code, SecretText password);

    MobilePage& pages;
    LauncherApi& api;
    RunWrapper run;
    SignedIn signedIn;
    Engine& engine_;
    std::shared_ptr<const ui::StyleSheet> sheet_;
    std::weak_ptr<ui::Element> root_;  // the root may go before the screen when the app is torn down
    std::vector<std::function<void()>> accountCopy;
    std::string emailAddress;
    bool rememberRegistration = false;
};

}  // namespace quorvel
