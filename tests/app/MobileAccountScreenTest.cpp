// The account pages driven through the toolkit's events against the stand-in backend: typing into fields and
// tapping buttons, as a player would.
#include <gtest/gtest.h>

#include <string>

#include "AccountLoopback.h"
#include "app/MobileAccountScreen.h"
#include "app/MobileLanguage.h"
#include "app/MobilePage.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Dropdown.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/Toggle.h"

namespace quorvel {
namespace {

// Drives each page as a player sees it. The lookups go through Surface() on every call, so after a
// page change they must be called again; a reference taken earlier belongs to the earlier page.
class AccountScreenTest : public AccountLoopback {
protected:
    // Starts with the default arguments; a test about another kind of device calls Start again
    // with its own.
    void SetUp() override { Start(); }

    // Throws when the toggle is absent, so a test stops at the lookup with a named cause instead
    // of dereferencing null.
    ui::Toggle& Remember() {
        auto* toggle = Surface().Query<ui::Toggle>({}, "remember");
        if (!toggle) throw std::logic_error("no remember toggle");
        return *toggle;
    }
    ui::Dropdown& Language() {
        auto* picker = Surface().Query<ui::Dropdown>("account-language");
        if (!picker) throw std::logic_error("no language picker");
        return *picker;
    }
    // Gives an empty string when the page has no such label, so a comparison fails with readable
    // text.
    std::string BodyCopy() {
        const auto* label = Surface().Query<ui::Label>({}, "body-copy");
        return label ? label->Text() : std::string();
    }

    // Registers the standard account through the form and waits for the verification page's request to end.
    bool RegisterByTheForm() {
        // The address is typed on the sign-in page and carried over by "Create account", so it is
        // not filled in again on the registration page.
        Fill("Email", Email);
        Press("Create account");
        Fill("Username", Username);
        Fill("Password", Password);
        Fill("Confirm password", Password);
        Press("Send verification code");
        return Idle();
    }

    // Returns as soon as the button is pressed. Callers wait with Idle or Settle, which lets them
    // look at the page while the request is still out.
    void SignIn(const std::string& email, const std::string& password, bool remember = false) {
        Fill("Email", email);
        Fill("Password", password);
        // A tap flips the toggle, so it is tapped only when its value differs from the wanted one;
        // with both false nothing is tapped.
        if (remember != Remember().Value()) Tap(Remember());
        Press("Sign in");
    }
};

TEST_F(AccountScreenTest, SignInHandsTheSessionOnAndRemembersItWhenAsked) {
    const LauncherApi::Session first = Registered();
    // Cleared so that a token found at the end can only come from this sign-in.
    bridge->storedToken.reset();
    // Two spaces before the address and one after it; the screen must report the bare address once
    // signed in.
    SignIn(std::string("  ") + Email + " ", Password, true);
    EXPECT_EQ(FieldLabelled("Password").Value(), "") << "emptied before the request";
    // Waits for the session and for the operation to end, because the session may be set while the
    // storing and the page change are still to come.
    ASSERT_TRUE(Settle([this] { return App().session.has_value() && !App().busy; }));
    EXPECT_NE(App().session->accessToken, first.accessToken);
    EXPECT_EQ(bridge->storedToken, App().session->refreshToken);
    EXPECT_EQ(App().accountScreen->EmailAddress(), Email);
    EXPECT_FALSE(FindButton("Sign in")) << "the account pages gave way to the server list";
}

TEST_F(AccountScreenTest, AWrongPasswordShowsTheRefusalAndLeavesThePageUsable) {
    Registered();
    SignIn(Email, "not-the-password");
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(App().session);
    EXPECT_EQ(Notice(), "Check your sign-in details or sign in again.");
    EXPECT_EQ(FieldLabelled("Password").Value(), "");
    EXPECT_EQ(FieldLabelled("Email").Value(), Email);
    // A refusal must leave the button enabled again, with the address kept and only the password
    // to retype.
    EXPECT_TRUE(ButtonLabelled("Sign in").EnabledInHierarchy());

    // A one-character password still goes to the backend: only emptiness is checked here.
    Fill("Password", "x");
    Press("Sign in");
    ASSERT_TRUE(Idle());
    // One request for the wrong password and one for "x". The 8-byte minimum of ValidPassword
    // would have stopped the second, so sign-in does not apply it.
    EXPECT_EQ(Requests("POST", "/sessions"), 2);
}

TEST_F(AccountScreenTest, AnUnverifiedAccountCannotSignIn) {
    ASSERT_TRUE(RegisterByTheForm());
    // Goes back through the registration page, because "Back to sign in" is pressed there. The
    // account now exists but its code was never entered.
    Press("Change email");
    Press("Back to sign in");
    SignIn(Email, Password);
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(App().session);
    // The refusal reads as the general text, the one statuses 0 and 503 also get, and not as the
    // text for wrong sign-in details.
    EXPECT_EQ(Notice(), "Could not reach Quorvel. Try again in a moment.");
}

TEST_F(AccountScreenTest, LocalChecksOfSignInSendNothing) {
    // Each pair has one fault: an address without "@", then an empty password. Both deduce to
    // pairs of const char*, as a braced list in a range-for needs a single type.
    for (const auto& [email, password] : {std::pair{"ann.example.org", "password1"}, std::pair{Email, ""}}) {
        Fill("Email", email);
        Fill("Password", password);
        Press("Sign in");
        EXPECT_EQ(Notice(), "Enter your email address and password.") << email;
    }
    // Also shows that starting without a stored token sends nothing.
    EXPECT_TRUE(backend.Received().empty());
}

TEST_F(AccountScreenTest, RegistrationVerifiesWithTheMailedCodeAndSignsIn) {
    Fill("Email", Email);
    Press("Create account");
    EXPECT_EQ(WindowTitle(), "Create account");
    EXPECT_EQ(FieldLabelled("Email").Value(), Email);
    // The name check refuses spaces, so reaching the verification page shows that the outer ones
    // are trimmed first.
    Fill("Username", std::string(" ") + Username + " ");
    Fill("Password", Password);
    Fill("Confirm password", Password);
    // Ticked here, two pages before the session exists; the stored token at the end shows that the
    // choice outlives the registration page.
    Tap(Remember());
    Press("Send verification code");
    // Both passwords are checked before the wait, so they must be emptied when the request goes
    // out and not when it returns.
    EXPECT_EQ(FieldLabelled("Password").Value(), "");
    EXPECT_EQ(FieldLabelled("Confirm password").Value(), "");
    ASSERT_TRUE(Idle());

    EXPECT_EQ(WindowTitle(), "Verify email");
    EXPECT_EQ(BodyCopy(), std::string("Enter the code sent to ") + Email + ".");
    EXPECT_EQ(FieldLabelled("Verification code").GetKeyboardKind(), ui::KeyboardKind::Number);
    // An empty code is refused on the page itself, which is why the notice is there without
    // waiting.
    Press("Verify");
    EXPECT_EQ(Notice(), "Enter the verification code.");
    // The code exists only once the registration request has ended, so the wait above must come
    // before this dereference. The spaces around it must not stop the verification.
    Fill("Verification code", " " + *backend.LastMailedCode(Email) + " ");
    Press("Verify");
    ASSERT_TRUE(Settle([this] { return App().session.has_value() && !App().busy; }));
    EXPECT_EQ(bridge->storedToken, App().session->refreshToken) << "the registration page's remember choice";
}

TEST_F(AccountScreenTest, ResendRequestsANewCodeAndAWrongCodeIsRefused) {
    ASSERT_TRUE(RegisterByTheForm());

    backendClock.Advance(31);  // the stand-in mails at most one code per 30 s
    Press("Send a new code");
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Notice(), "A new code was requested.");
    EXPECT_EQ(Requests("POST", "/accounts/resend"), 1);

    const std::string mailed = *backend.LastMailedCode(Email);
    // Picks a code that is certain to be wrong: "000000", or "000001" in the case where "000000"
    // is the one mailed.
    Fill("Verification code", mailed == "000000" ? "000001" : "000000");
    Press("Verify");
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(App().session);
    EXPECT_EQ(Notice(), "Check the information you entered and try again.");
    // A wrong code does not leave the page, so another can be typed.
    EXPECT_EQ(WindowTitle(), "Verify email");
}

TEST_F(AccountScreenTest, ChangeEmailReturnsToRegistrationWithTheNameKept) {
    ASSERT_TRUE(RegisterByTheForm());
    Press("Change email");
    EXPECT_EQ(WindowTitle(), "Create account");
    EXPECT_EQ(FieldLabelled("Username").Value(), Username);
    EXPECT_EQ(FieldLabelled("Email").Value(), Email);
    // The passwords were emptied when the registration was sent, so going back restores the name
    // and address but not them.
    EXPECT_EQ(FieldLabelled("Password").Value(), "");
}

TEST_F(AccountScreenTest, RegistrationChecksTheNameThenTheAddressAndPasswords) {
    Press("Create account");
    struct Case {
        std::string username, email, password, confirmation;
        const char* notice;
    };
    const char* nameText = "Use 8–32 letters, numbers, or underscores for the username.";
    const char* detailsText = "Check your email address and confirm a password of 8–20 UTF-8 bytes.";
    // Each row breaks one rule. "seven_7" has 7 characters, one too few, and 33 letters are one
    // too many; "has-hyphen" and "has space" have a fitting length but a refused character. "x"
    // matches its confirmation and is too short, and the last row differs only in the
    // confirmation.
    const Case cases[] = {
        {"seven_7", Email, Password, Password, nameText},
        {std::string(33, 'a'), Email, Password, Password, nameText},
        {"has-hyphen", Email, Password, Password, nameText},
        {"has space", Email, Password, Password, nameText},
        {Username, "ann.example.org", Password, Password, detailsText},
        {Username, Email, "x", "x", detailsText},
        {Username, Email, Password, "correct-horse-8", detailsText},
    };
    // All four fields are filled each time, since a refusal leaves the previous row's text in
    // place.
    for (const Case& c : cases) {
        Fill("Username", c.username);
        Fill("Email", c.email);
        Fill("Password", c.password);
        Fill("Confirm password", c.confirmation);
        Press("Send verification code");
        EXPECT_EQ(Notice(), c.notice) << c.username << " " << c.email << " " << c.password;
        EXPECT_EQ(FieldLabelled("Password").Value(), c.password) << "a local refusal keeps what was typed";
    }
    EXPECT_TRUE(backend.Received().empty());
}

// The rules are static, so they are tested without an app or a backend.
TEST(AccountScreenRules, EmailPasswordAndUsernameLimits) {
    EXPECT_TRUE(MobileAccountScreen::ValidPassword(std::string(20, 'a')));
    EXPECT_FALSE(MobileAccountScreen::ValidPassword(std::string(21, 'a')));
    EXPECT_FALSE(MobileAccountScreen::ValidPassword(std::string(7, 'a')));
    EXPECT_TRUE(MobileAccountScreen::ValidPassword("abcdef\u00e9"));  // 7 characters, 8 bytes
    std::string twoByteEach;
    for (int i = 0; i < 11; ++i) twoByteEach += "\u00e9";
    EXPECT_FALSE(MobileAccountScreen::ValidPassword(twoByteEach));  // 11 characters, 22 bytes

    EXPECT_TRUE(MobileAccountScreen::ValidEmail("a@b"));
    EXPECT_FALSE(MobileAccountScreen::ValidEmail("ab"));
    EXPECT_TRUE(MobileAccountScreen::ValidEmail(std::string(251, 'a') + "@bc"));   // 254 characters
    EXPECT_FALSE(MobileAccountScreen::ValidEmail(std::string(252, 'a') + "@bc"));  // 255 characters

    EXPECT_TRUE(MobileAccountScreen::ValidUsername("Eight_8c"));
    EXPECT_TRUE(MobileAccountScreen::ValidUsername(std::string(32, 'z')));
    // Nine characters, or ten bytes, fit the length either way, so it is the accented letter that
    // is refused: letters here means ASCII ones.
    EXPECT_FALSE(MobileAccountScreen::ValidUsername("caf\u00e9_name"));
}

TEST_F(AccountScreenTest, APasswordResetChangesThePasswordAndForgetsTheRememberedSignIn) {
    Registered();
    backendClock.Advance(31);  // the stand-in mails at most one code per 30 s
    // Put in directly, so that its absence after the reset shows that the reset removed it.
    bridge->storedToken = "remembered";
    Fill("Email", Email);
    Press("Forgot password?");
    EXPECT_EQ(WindowTitle(), "Reset password");
    // The reset has two steps: the code and password fields appear only after the code has been
    // requested.
    EXPECT_FALSE(FindField("Reset code"));
    EXPECT_EQ(FieldLabelled("Email").Value(), Email);
    Press("Send reset code");
    ASSERT_TRUE(Idle());

    // The wording does not reveal whether the address has an account.
    EXPECT_EQ(Notice(), "If this email address matches an account, a reset code has been sent.");
    EXPECT_EQ(FieldLabelled("Email").Value(), Email);
    EXPECT_EQ(FieldLabelled("Reset code").GetKeyboardKind(), ui::KeyboardKind::Number);
    EXPECT_TRUE(FieldLabelled("New password").IsPassword());
    Fill("Reset code", *backend.LastMailedCode(Email));
    Fill("New password", "brand-new-pass");
    // Differs from the new password only in the case of its last letter, so the comparison must be
    // case-sensitive.
    Fill("Confirm new password", "brand-new-pasS");
    Press("Change password");
    EXPECT_EQ(Notice(), "Enter the code and confirm a password of 8–20 UTF-8 bytes.");
    // Only the confirmation is typed again, because the local refusal kept the code and the new
    // password.
    Fill("Confirm new password", "brand-new-pass");
    Press("Change password");
    EXPECT_EQ(FieldLabelled("New password").Value(), "");
    ASSERT_TRUE(Idle());

    EXPECT_EQ(WindowTitle(), "Sign in");
    EXPECT_EQ(Notice(), "Password changed. Sign in with your new password.");
    EXPECT_FALSE(bridge->storedToken);
    // Signing in with the new password shows that the backend took the change, beyond what the
    // notice says.
    SignIn(Email, "brand-new-pass");
    ASSERT_TRUE(Settle([this] { return App().session.has_value() && !App().busy; }));
}

TEST_F(AccountScreenTest, AResetNeedsAValidAddress) {
    Press("Forgot password?");
    Fill("Email", "nobody");
    Press("Send reset code");
    EXPECT_EQ(Notice(), "Enter a valid email address.");
    EXPECT_TRUE(backend.Received().empty());
}

TEST_F(AccountScreenTest, ASecondTapWhileBusyStartsNothing) {
    Registered();
    // Registering may already have asked for parameters, so the later check is relative to this
    // count. The one on "/sessions" is absolute, as registering posts none.
    const int parameters = Requests("POST", "/password-parameters");
    Fill("Email", Email);
    Fill("Password", "not-the-password");
    ui::Button& signIn = ButtonLabelled("Sign in");
    Tap(signIn);
    // Without this the second tap could land after the operation had ended and prove nothing.
    ASSERT_TRUE(App().busy);
    EXPECT_FALSE(signIn.EnabledInHierarchy());
    EXPECT_EQ(Notice(), "Please wait…");
    Tap(signIn);
    ASSERT_TRUE(Idle());
    // A sign-in makes two requests, one for the parameters and one for the session. A second
    // operation would raise the first count by two.
    EXPECT_EQ(Requests("POST", "/password-parameters"), parameters + 1);
    EXPECT_EQ(Requests("POST", "/sessions"), 1);
    EXPECT_EQ(Notice(), "Check your sign-in details or sign in again.") << "the first operation's result stays";
}

TEST_F(AccountScreenTest, SwitchingTheLanguageRetranslatesThePageAndKeepsWhatWasTyped) {
    Fill("Email", Email);
    Press("Sign in");  // a local refusal, set as a pair
    // This reference stays in use after the switch, so the language change must translate the page
    // in place and not rebuild it.
    ui::Dropdown& picker = Language();
    EXPECT_EQ(picker.Index(), 0);
    EXPECT_EQ(picker.Tooltip(), "Language");
    Tap(*picker.Query({}, "dropdown-field"));  // opens the list over the page
    ASSERT_TRUE(picker.IsOpen());
    // The entries of the open list are found as buttons, by their text.
    Press("Français");
    EXPECT_FALSE(picker.IsOpen());
    EXPECT_EQ(MobileLanguage::Code(), "fr");
    EXPECT_EQ(WindowTitle(), "Connexion");
    EXPECT_TRUE(FindField("Adresse e-mail"));
    EXPECT_EQ(FieldLabelled("Adresse e-mail").Value(), Email);
    EXPECT_TRUE(FindField("Mot de passe"));
    EXPECT_TRUE(FindButton("Se connecter"));
    EXPECT_TRUE(FindButton("Mot de passe oublié ?"));
    EXPECT_TRUE(FindButton("Créer un compte"));
    EXPECT_EQ(Remember().LabelText(), "Se souvenir de moi");
    EXPECT_EQ(picker.Tooltip(), "Langue");
    // The notice changes language without another sign-in attempt, because both texts were set
    // together.
    EXPECT_EQ(Notice(), "Saisissez votre adresse e-mail et votre mot de passe.");

    Press("Créer un compte");
    EXPECT_EQ(WindowTitle(), "Créer un compte");
    // Looked up again, since the earlier picker belongs to the sign-in page. The new page's picker
    // must show the current language, index 1 for French.
    EXPECT_EQ(Language().Index(), 1);
    Language().SetIndex(0);
    EXPECT_EQ(WindowTitle(), "Create account");
    EXPECT_TRUE(FindButton("Send verification code"));
}

TEST_F(AccountScreenTest, FieldsHaveTheirKeyboardsAndLimits) {
    ui::TextField& email = FieldLabelled("Email");
    EXPECT_EQ(email.GetKeyboardKind(), ui::KeyboardKind::Email);
    EXPECT_EQ(email.MaxLength(), 254u);
    ui::TextField& password = FieldLabelled("Password");
    EXPECT_TRUE(password.IsPassword());
    EXPECT_EQ(password.GetKeyboardKind(), ui::KeyboardKind::Default);
    // Wider than the 20 bytes allowed at registration, in keeping with sign-in leaving the
    // password's length to the backend.
    EXPECT_EQ(password.MaxLength(), 128u);
    Language().SetIndex(1);
    EXPECT_EQ(FieldLabelled("Adresse e-mail").MaxLength(), 254u) << "the limit follows the English label";
}

TEST_F(AccountScreenTest, TheRememberToggleIsOfferedOnlyWhereTheDeviceCanRemember) {
    EXPECT_TRUE(Remember().EnabledSelf());
    EXPECT_FALSE(Remember().Value());
    EXPECT_EQ(Remember().Tooltip(), "Keep your sign-in on this device");
    // Starts the app anew as a desktop. The toggle stays on the page but is disabled, and its
    // tooltip gives the reason.
    Start(false);
    EXPECT_FALSE(Remember().EnabledSelf());
    EXPECT_EQ(Remember().Tooltip(), "Available on Android and iOS");
    EXPECT_EQ(Remember().LabelText(), "Remember me");
}

TEST_F(AccountScreenTest, EveryPageHasTheFrameLogoAndStatusLine) {
    // The unary plus turns each captureless lambda into a plain function pointer. Without it every
    // lambda has its own type and the braced list could not be deduced.
    for (auto show :
         {+[](MobileAccountScreen& s) { s.ShowSignIn(""); },
          +[](MobileAccountScreen& s) { s.ShowRegistration("", ""); },
          +[](MobileAccountScreen& s) { s.ShowVerification("someone_x"); },
          +[](MobileAccountScreen& s) { s.ShowReset(false); }, +[](MobileAccountScreen& s) { s.ShowReset(true); }}) {
        show(*App().accountScreen);
        Headless().Step();
        EXPECT_TRUE(Surface().HasClass("account-page"));
        EXPECT_TRUE(Surface().Query({}, "logo"));
        EXPECT_TRUE(Surface().Query({}, "account-window"));
        // The picker must sit inside the title bar, not merely somewhere on the page.
        EXPECT_TRUE(Surface().Query({}, "titlebar")->Query("account-language"));
        // The status line has to exist even while it has no text, so that later notices have a
        // place.
        EXPECT_TRUE(App().pages->Notice());
        EXPECT_TRUE(Surface().Query({}, "primary"));
    }
}

}  // namespace
}  // namespace quorvel
