/*
 * Builds the account pages and runs their backend calls. Each Show method replaces the page
 * through AccountPage and wires its buttons to a check method; that method validates the fields,
 * copies what it needs out of them and passes a flow to Start. The flow awaits the backend and
 * then either shows the next page, sets the status line or hands the session to the signed-in
 * callback. Pages share the last e-mail address and a list of text setters, which lets a language
 * change relabel the current page in place.
 */
#include "app/MobileAccountScreen.h"

#include <boost/asio/awaitable.hpp>

#include <utility>

#include "app/MobileLanguage.h"
#include "app/MobilePage.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "net/RememberedSession.h"
#include "platform/async/Spawn.h"
#include "platform/core/SecretText.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/StyleSheet.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Dropdown.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/Toggle.h"

namespace quorvel {

namespace {

constexpr std::string_view StyleSheetPath = "Quorvel/Account";

// Cuts ASCII white space from both ends and leaves the inside alone: " a b\n" becomes "a b". Text
// made up of white space alone has no first kept character, so it returns early as empty, before
// the length is worked out.
std::string Trimmed(std::string_view text) {
    constexpr std::string_view Space = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(Space);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(Space) - first + 1));
}

bool Blank(std::string_view text) {
    return Trimmed(text).empty();
}

// The window an element of its body is in.
ui::Element* WindowOf(ui::Element& body) {
    // The search starts at the parent, so the body itself is never taken for its window. A body
    // outside such a window gives null, which the callers check for.
    for (ui::Element* at = body.Parent(); at; at = at->Parent()) {
        if (at->HasClass("window")) return at;
    }
    return nullptr;
}

// Takes a secret out of its field without telling anyone, and returns it.
SecretText TakeSecret(ui::TextField& field) {
    // The value is copied before the field is emptied; the other way round the copy would be empty
    // too.
    SecretText secret{std::string(field.Value())};
    field.SetValueWithoutNotify("");
    return secret;
}

// An operation that hands a password to its flow. The password moves into the flow when the operation runs;
// every copy of it is wiped where it ends, also when the wrapper refuses to run the operation at all.
MobileAccountScreen::Operation WithSecret(SecretText secret, std::function<Task<void>(SecretText)> flow) {
    // Moving the captured secret out needs a mutable lambda, and it means the operation is good
    // for one run: a second run of the same object would pass on a moved-from secret. The flow
    // receives the password by value, so it doesn't depend on this lambda staying alive while the
    // backend answers.
    return [secret = std::move(secret), flow = std::move(flow)]() mutable { return flow(std::move(secret)); };
}

}  // namespace

MobileAccountScreen::MobileAccountScreen(MobilePage& pages, LauncherApi& api, RunWrapper run, SignedIn signedIn,
                                         Engine& engine)
    : pages(pages), api(api), run(std::move(run)), signedIn(std::move(signedIn)), engine_(engine) {
    // On the root, so that it also reaches the language picker's list, which opens over the whole page.
    sheet_ = MobileUi::LoadStyleSheet(StyleSheetPath);
    // Without a style sheet root_ stays empty, so the destructor finds nothing to take off and the
    // pages are simply shown without it.
    if (sheet_) {
        pages.Root().AddStyleSheet(sheet_);
        root_ = pages.Root().Shared();
    }
}

MobileAccountScreen::~MobileAccountScreen() {
    // The lock fails once the root is gone, and its style sheet list has gone with it.
    if (auto root = root_.lock()) root->RemoveStyleSheet(sheet_.get());
}

bool MobileAccountScreen::ValidEmail(std::string_view text) {
    // The length is counted in UTF-16 units, not bytes: an "é" counts as one although it takes two
    // bytes in UTF-8. Beyond the at sign the form of the address isn't checked here.
    return text.find('@') != std::string_view::npos && Text::Utf16Length(text) < 255;
}

bool MobileAccountScreen::ValidPassword(std::string_view text) {
    // The size is in bytes, so accented letters weigh more: four "é" are eight bytes and pass,
    // while seven ASCII letters don't.
    return text.size() >= 8 && text.size() <= 20;
}

bool MobileAccountScreen::ValidUsername(std::string_view text) {
    if (text.size() < 8 || text.size() > 32) return false;
    for (const char c : text) {
        // The ranges are spelled out so that the result doesn't depend on the locale; each byte of
        // a non-ASCII letter falls outside them and fails the name.
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
    }
    return true;
}

void MobileAccountScreen::ReleaseForm() {
    // The setters hold references to elements of the page, so they must be dropped when that page
    // is given up; a later language change would otherwise run them on elements that may no longer
    // exist.
    accountCopy.clear();
}

void MobileAccountScreen::Start(Operation operation) {
    // The wrapper gets the operation unstarted and decides whether to run it. Callers go on at
    // once, so an operation must own its data and not refer to local variables of the method that
    // started it.
    Spawn(engine_.GetMainLoop(), run(std::move(operation)), "MobileAccountScreen");
}

void MobileAccountScreen::SetStatus(std::string_view english, std::string_view french) {
    pages.SetNotice(std::string(english), std::string(french));
}

void MobileAccountScreen::BindAccountCopy(std::function<void(const std::string&)> set, std::string english,
                                          std::string french) {
    // The setter runs once now, to give the element its first text, and is kept so that the
    // language picker can run it again. It holds both wordings and chooses between them at each
    // run. Whatever element it refers to must live as long as the entry in accountCopy.
    auto apply = [set = std::move(set), english = std::move(english), french = std::move(french)] {
        set(MobileLanguage::Text(english, french));
    };
    apply();
    accountCopy.push_back(std::move(apply));
}

ui::Element& MobileAccountScreen::AccountPage(std::string_view english, std::string_view french) {
    // The old setters go before the new page is built, so that from here on the list holds the new
    // page's texts alone. Clearing it any later would lose the title and picker texts that are
    // bound below.
    accountCopy.clear();
    ui::Element& surface = pages.Show(true);
    surface.AddClass("account-page");

    auto logo = MobileUi::Element("logo");
    logo->SetPickingMode(ui::PickingMode::Ignore);
    // The logo element is added even when its texture can't be loaded, so the page still works
    // without the picture.
    if (auto texture = MobileContentAssets::LoadTexture(LogoTexture))
        logo->Style().SetBackgroundImage(std::move(texture));
    surface.Add(logo);

    // The window is created with the English title. Binding the title label afterwards puts the
    // current language in and keeps it in step with the picker; if no title label is found, the
    // English text stays.
    ui::Element& body = *MobileUi::Window(surface, std::string(english), "account-window");
    AttachAccountLanguage(body);
    ui::Element* window = WindowOf(body);
    if (auto* title = window ? window->Query<ui::Label>({}, "window-title") : nullptr) {
        BindAccountCopy([title](const std::string& text) { title->SetText(text); }, std::string(english),
                        std::string(french));
    }
    return body;
}

ui::TextField& MobileAccountScreen::AccountField(ui::Element& parent, std::string_view english, std::string_view french,
                                                 const std::string& value, ui::KeyboardKind keyboard, bool secret) {
    // The returned reference is what the page's button handlers capture, so it is good for as long
    // as the page is shown. The binding changes the label and not the value, which keeps typed
    // input through a change of language.
    ui::TextField& field = *MobileUi::Field(parent, std::string(english), value, keyboard, secret);
    BindAccountCopy([&field](const std::string& text) { field.SetLabel(text); }, std::string(english),
                    std::string(french));
    return field;
}

ui::Element& MobileAccountScreen::AccountAction(ui::Element& parent, std::string_view english, std::string_view french,
                                                std::function<void()> action, std::string_view classes) {
    auto button = MobileUi::Action(std::string(english), std::move(action), classes);
    // The binding needs the button itself, so it refers to the one now held by the parent rather
    // than to the local pointer.
    ui::Button& added = parent.Add(button);
    BindAccountCopy([&added](const std::string& text) { added.SetText(text); }, std::string(english),
                    std::string(french));
    return added;
}

void MobileAccountScreen::AttachAccountLanguage(ui::Element& body) {
    // The order of the entries matters: index 0 is English and index 1 French, both for the
    // initial selection and in the change handler below. The language names are not bound, so they
    // read the same in either language.
    auto picker = std::make_shared<ui::Dropdown>(std::string(), std::vector<std::string>{"English", "Français"},
                                                 MobileLanguage::IsFrench() ? 1 : 0);
    picker->SetName("account-language");
    picker->AddClass("account-language");
    ui::Dropdown& added = *picker;
    BindAccountCopy([&added](const std::string& text) { added.SetTooltip(text); }, "Language", "Langue");
    added.SetValueChanged([this](int index, const std::string&) {
        // When Select returns false nothing is redrawn. Otherwise the setters run first and the
        // page then refreshes the texts it manages itself, such as the notice. No element is
        // rebuilt, so the fields keep their contents.
        if (!MobileLanguage::Select(index == 1 ? "fr" : "en")) return;
        for (const auto& apply : accountCopy) apply();
        pages.RefreshLanguage();
    });
    // The window's titlebar holds the title and, next to it, the picker.
    ui::Element* window = WindowOf(body);
    // The picker falls back to the body when the window or its titlebar can't be found, so the
    // language can still be changed.
    ui::Element* titlebar = window ? window->Query({}, "titlebar") : nullptr;
    (titlebar ? *titlebar : body).Add(std::move(picker));
}

ui::Toggle& MobileAccountScreen::RememberToggle(ui::Element& parent) {
    // On a device that can't keep a session the toggle is still shown but disabled, and its
    // tooltip says where the option is available.
    const bool supported = RememberedSession::Supported(engine_.GetDevice());
    ui::Toggle& toggle = parent.Create<ui::Toggle>();
    toggle.AddClass("remember");
    toggle.SetEnabled(supported);
    BindAccountCopy([&toggle](const std::string& text) { toggle.SetLabel(text); }, "Remember me", "Se souvenir de moi");
    if (supported) {
        BindAccountCopy([&toggle](const std::string& text) { toggle.SetTooltip(text); },
                        "Keep your sign-in on this device", "Mémoriser votre connexion sur cet appareil");
    } else {
        BindAccountCopy([&toggle](const std::string& text) { toggle.SetTooltip(text); }, "Available on Android and iOS",
                        "Disponible sur Android et iOS");
    }
    return toggle;
}

// --- sign in ---

void MobileAccountScreen::ShowSignIn(const std::string& message, const std::optional<std::string>& french) {
    ui::Element& body = AccountPage("Sign in", "Connexion");
    ui::TextField& email = AccountField(body, "Email", "Adresse e-mail", emailAddress, ui::KeyboardKind::Email);
    ui::TextField& password = AccountField(body, "Password", "Mot de passe", "", ui::KeyboardKind::Default, true);

    auto row = MobileUi::Element("actions split");
    body.Add(row);
    ui::Toggle& remember = RememberToggle(*row);
    AccountAction(
        *row, "Forgot password?", "Mot de passe oublié ?",
        [this, &email] {
            // The field is read before ShowReset replaces the page it belongs to, and the address
            // is stored unchecked, so a half-typed one is carried over to the next page as well.
            emailAddress = Trimmed(email.Value());
            ShowReset(false);
        },
        "link");
    AccountAction(
        body, "Sign in", "Se connecter", [this, &email, &password, &remember] { SignIn(email, password, remember); },
        "primary");
    AccountAction(
        body, "Create account", "Créer un compte",
        [this, &email] {
            emailAddress = Trimmed(email.Value());
            ShowRegistration("", "");
        },
        "link");
    pages.AddNotice(body, message, french);
}

void MobileAccountScreen::SignIn(ui::TextField& email, ui::TextField& password, ui::Toggle& remember) {
    const std::string address = Trimmed(email.Value());
    // The password is checked for being empty and no more. The 8 to 20 byte rule is applied where
    // a password is chosen, in registration and reset, and here the backend decides.
    if (!ValidEmail(address) || password.Value().empty()) {
        SetStatus("Enter your email address and password.", "Saisissez votre adresse e-mail et votre mot de passe.");
        return;
    }
    emailAddress = address;
    // The toggle is read now and passed on as a plain value, because the flow may run after this
    // page has been replaced.
    const bool remembered = remember.Value();
    Start(WithSecret(TakeSecret(password), [this, address, remembered](SecretText secret) {
        return SignInFlow(address, std::move(secret), remembered);
    }));
}

Task<void> MobileAccountScreen::SignInFlow(std::string address, SecretText password, bool remember) {
    // The password lives in the coroutine's own frame, so it stays valid until the backend has
    // answered. If the call throws, the callback isn't reached and the failure goes to the
    // wrapper.
    LauncherApi::Session session = co_await api.SignIn(address, password.Value());
    co_await signedIn(std::move(session), remember);
}

// --- registration and verification ---

void MobileAccountScreen::ShowRegistration(const std::string& username, const std::string& message) {
    ui::Element& body = AccountPage("Create account", "Créer un compte");
    ui::TextField& name = AccountField(body, "Username", "Nom d'utilisateur", username, ui::KeyboardKind::Default);
    ui::TextField& email = AccountField(body, "Email", "Adresse e-mail", emailAddress, ui::KeyboardKind::Email);
    ui::TextField& password = AccountField(body, "Password", "Mot de passe", "", ui::KeyboardKind::Default, true);
    ui::TextField& confirmation =
        AccountField(body, "Confirm password", "Confirmer le mot de passe", "", ui::KeyboardKind::Default, true);
    ui::Toggle& remember = RememberToggle(body);
    AccountAction(
        body, "Send verification code", "Envoyer le code de vérification",
        [this, &name, &email, &password, &confirmation, &remember] {
            SendVerificationCode(name, email, password, confirmation, remember);
        },
        "primary");
    AccountAction(
        body, "Back to sign in", "Retour à la connexion", [this] { ShowSignIn("", std::nullopt); }, "link");
    pages.AddNotice(body, message);
}

void MobileAccountScreen::SendVerificationCode(ui::TextField& username, ui::TextField& email, ui::TextField& password,
                                               ui::TextField& confirmation, ui::Toggle& remember) {
    const std::string name = Trimmed(username.Value());
    // Nothing is taken out of the password fields until all checks have passed, so after a
    // rejected attempt the user can correct one field without typing both passwords again.
    if (!ValidUsername(name)) {
        SetStatus("Use 8–32 letters, numbers, or underscores for the username.",
                  "Le nom d'utilisateur doit contenir entre 8 et 32 lettres, chiffres ou tirets bas.");
        return;
    }
    const std::string address = Trimmed(email.Value());
    if (!ValidEmail(address) || !ValidPassword(password.Value()) || confirmation.Value() != password.Value()) {
        SetStatus("Check your email address and confirm a password of 8–20 UTF-8 bytes.",
                  "Vérifiez votre adresse e-mail et confirmez un mot de passe de 8 à 20 octets UTF-8.");
        return;
    }
    TakeSecret(confirmation);  // only compared: emptied and wiped here
    const bool remembered = remember.Value();
    // The name, address and toggle state are captured as copies; no field reference enters the
    // flow, which later replaces this page.
    Start(WithSecret(TakeSecret(password), [this, name, address, remembered](SecretText secret) {
        return RegistrationFlow(name, address, std::move(secret), remembered);
    }));
}

Task<void> MobileAccountScreen::RegistrationFlow(std::string username, std::string address, SecretText password,
                                                 bool remember) {
    co_await api.RequestRegistration(username, address, password.Value());
    // These are stored after the backend has accepted the request, so a failed one changes
    // neither. ShowVerification puts the address in its text, and VerifyFlow needs the toggle's
    // choice once the page that held the toggle is gone.
    emailAddress = address;
    rememberRegistration = remember;
    ShowVerification(username);
}

void MobileAccountScreen::ShowVerification(const std::string& username) {
    ui::Element& body = AccountPage("Verify email", "Vérifier l'adresse e-mail");
    auto instructions = MobileUi::Text("", "body-copy");
    // The text contains an address the user typed, so it is shown literally; with rich text on,
    // characters such as "<" could be read as markup.
    instructions->SetRichText(false);
    ui::Label& label = body.Add(instructions);
    // The address is built into both wordings when the page is made, so a change of language keeps
    // showing the one the code was sent to.
    BindAccountCopy([&label](const std::string& text) { label.SetText(text); },
                    "Enter the code sent to " + emailAddress + ".", "Saisissez le code envoyé à " + emailAddress + ".");
    ui::TextField& code = AccountField(body, "Verification code", "Code de vérification", "", ui::KeyboardKind::Number);
    AccountAction(
        body, "Verify", "Vérifier", [this, &code] { Verify(code.Value()); }, "primary");
    AccountAction(
        body, "Send a new code", "Renvoyer un code", [this] { Start([this] { return ResendFlow(); }); }, "link");
    // The username is passed back so the registration form is filled in again along with the
    // stored address. The passwords were not kept and have to be typed anew.
    AccountAction(
        body, "Change email", "Modifier l'adresse e-mail", [this, username] { ShowRegistration(username, ""); },
        "link");
    pages.AddNotice(body);
}

void MobileAccountScreen::Verify(const std::string& code) {
    if (Blank(code)) {
        SetStatus("Enter the verification code.", "Saisissez le code de vérification.");
        return;
    }
    // The trimmed code is copied into the operation, since the parameter refers to the field's
    // value and the operation may outlast the field.
    Start([this, code = Trimmed(code)] { return VerifyFlow(code); });
}

Task<void> MobileAccountScreen::ResendFlow() {
    // The verification page stays as it is, with any code already typed; a successful request
    // changes the status line and nothing else.
    co_await api.ResendEmail(emailAddress);
    SetStatus("A new code was requested.", "Un nouveau code a été demandé.");
}

Task<void> MobileAccountScreen::VerifyFlow(std::string code) {
    LauncherApi::Session session = co_await api.VerifyEmail(emailAddress, code);
    // The choice made on the registration page is used here, because the verification page has no
    // toggle of its own.
    co_await signedIn(std::move(session), rememberRegistration);
}

// --- password reset ---

void MobileAccountScreen::ShowReset(bool confirming) {
    ui::Element& body = AccountPage("Reset password", "Réinitialiser le mot de passe");
    ui::TextField& email = AccountField(body, "Email", "Adresse e-mail", emailAddress, ui::KeyboardKind::Email);
    // These stay null in the first step, where the page asks for an address alone. In the second
    // step all three are set, and ResetPassword relies on that when confirming is true.
    ui::TextField* code = nullptr;
    ui::TextField* password = nullptr;
    ui::TextField* confirmation = nullptr;
    if (confirming) {
        code = &AccountField(body, "Reset code", "Code de réinitialisation", "", ui::KeyboardKind::Number);
        password = &AccountField(body, "New password", "Nouveau mot de passe", "", ui::KeyboardKind::Default, true);
        confirmation = &AccountField(body, "Confirm new password", "Confirmer le nouveau mot de passe", "",
                                     ui::KeyboardKind::Default, true);
    }
    const auto primary =
        confirming
            ? std::pair<std::string_view, std::string_view>("Change password", "Modifier le mot de passe")
            : std::pair<std::string_view, std::string_view>("Send reset code", "Envoyer le code de réinitialisation");
    AccountAction(
        body, primary.first, primary.second,
        [this, confirming, &email, code, password, confirmation] {
            ResetPassword(confirming, email, code, password, confirmation);
        },
        "primary");
    AccountAction(
        body, "Back to sign in", "Retour à la connexion", [this] { ShowSignIn("", std::nullopt); }, "link");
    pages.AddNotice(body);
}

void MobileAccountScreen::ResetPassword(bool confirming, ui::TextField& email, ui::TextField* code,
                                        ui::TextField* password, ui::TextField* confirmation) {
    const std::string address = Trimmed(email.Value());
    if (!ValidEmail(address)) {
        SetStatus("Enter a valid email address.", "Saisissez une adresse e-mail valide.");
        return;
    }
    // The first step ends here, before the pointers are touched, as they are null on that page.
    if (!confirming) {
        Start([this, address] { return RequestResetFlow(address); });
        return;
    }
    if (!ValidPassword(password->Value()) || confirmation->Value() != password->Value() || Blank(code->Value())) {
        SetStatus("Enter the code and confirm a password of 8–20 UTF-8 bytes.",
                  "Saisissez le code et confirmez un mot de passe de 8 à 20 octets UTF-8.");
        return;
    }
    TakeSecret(*confirmation);  // only compared: emptied and wiped here
    // The reset code is trimmed and copied at this point, while its field still exists; the same
    // holds for the address above.
    Start(WithSecret(TakeSecret(*password), [this, address, resetCode = Trimmed(code->Value())](SecretText secret) {
        return ConfirmResetFlow(address, resetCode, std::move(secret));
    }));
}

Task<void> MobileAccountScreen::RequestResetFlow(std::string address) {
    co_await api.RequestReset(address);
    // The address is stored first because ShowReset fills its e-mail field from it. The status
    // comes last: ShowReset builds a new page with its own empty notice, so a status set earlier
    // would be lost with the old page.
    emailAddress = address;
    ShowReset(true);
    SetStatus("If this email address matches an account, a reset code has been sent.",
              "Si cette adresse e-mail correspond à un compte, un code de réinitialisation a été envoyé.");
}

Task<void> MobileAccountScreen::ConfirmResetFlow(std::string address, std::string code, SecretText password) {
    co_await api.ConfirmReset(address, code, password.Value());
    // The remembered session is overwritten with nothing after the backend has accepted the new
    // password. A failed reset throws before this line and leaves the remembered session as it
    // was.
    RememberedSession::Write(engine_.GetDevice(), std::nullopt);
    ShowSignIn("Password changed. Sign in with your new password.",
               "Le mot de passe a été modifié. Connectez-vous avec votre nouveau mot de passe.");
}

}  // namespace quorvel
