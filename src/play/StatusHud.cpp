/*
 * Keeps the player's status values and draws them as a panel with portrait, bars, experience hint
 * and specialist button. Packets write the values first and then call the matching refresh, which
 * does nothing while its widgets are missing, so state can arrive before the panel exists. A panel
 * built for a later map is filled from the values kept. The specialist switch runs through two
 * coroutines that share statusTransformAt, which serves both as the time until which the button is
 * locked and as the mark by which a waiting coroutine knows it is still current. A scheduled
 * refresh moves the countdown and unlocks the button as time passes.
 */
#include "play/StatusHud.h"

#include <boost/asio/awaitable.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <variant>

#include "app/MobileApp.h"
#include "app/MobileAppTables.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "combat/Companions.h"
#include "combat/Equipment.h"
#include "content/MobileContentAssets.h"
#include "content/MobileInventory.h"
#include "net/GameConnection.h"
#include "platform/async/Delay.h"
#include "platform/async/Spawn.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"

namespace quorvel {

namespace {

// Compared with field 2 of a "msgi" packet; a match ends the pending transformation.
constexpr std::array<std::string_view, 4> SpecialistRefusals = {"NO_SP", "SP_DEBUFF_BLOCKED", "SP_REWEAR_WAIT",
                                                                "BAD_FAIRY"};
constexpr std::string_view ChannelUnreachable = "Could not reach the channel.";

// "{value} / {maximum}", or the gauge's name while the maximum is unknown.
std::string VitalText(StatusHud::Vital vital, std::string_view name) {
    if (vital.second <= 0) return std::string(name);
    return Text::Format("{0} / {1}", vital.first, vital.second);
}

// Displayed as far as the element's own style says; the computed style follows only with the next style pass.
bool ShownInline(const ui::Element& element) {
    const ui::StyleValue* display = element.Style().Get(ui::PropertyId::Display);
    // A missing or non-integer inline value counts as shown.
    return !display || !std::holds_alternative<int>(*display) ||
           std::get<int>(*display) != static_cast<int>(ui::Display::None);
}

void SetBarWidth(ui::Element& bar, float ratio) {
    bar.Style().SetWidth(ui::Length::Px(ratio * StatusHud::BarWidth));
}

// The element is `ancestor` or lies inside it.
bool Within(const ui::Element* element, const ui::Element* ancestor) {
    for (; element; element = element->Parent()) {
        if (element == ancestor) return true;
    }
    return false;
}

}  // namespace

// Coordinates are pixels relative to `panel`. The element is moved into the panel last, after its
// style has been set through the same reference, so callers that need it later keep their own.
void StatusHud::PositionStatusPart(ui::Element& panel, ElementRef element, float x, float y, float width,
                                   float height) {
    auto& style = element->Style();
    style.SetPosition(ui::Position::Absolute);
    style.SetLeft(ui::Length::Px(x));
    style.SetTop(ui::Length::Px(y));
    style.SetWidth(ui::Length::Px(width));
    style.SetHeight(ui::Length::Px(height));
    panel.Add(std::move(element));
}

ImageRef StatusHud::StatusArtPart(ui::Element& panel, std::optional<std::string_view> art, float x, float y,
                                  float width, float height) {
    auto image = std::make_shared<ui::Image>();
    image->SetPickingMode(ui::PickingMode::Ignore);
    image->SetScaleMode(ui::ScaleMode::Stretch);
    // Without art the image starts empty; the portrait uses this because its texture depends on
    // class, gender and form and is set by RefreshStatusPortrait.
    if (art) image->SetTexture(StatusTexture(*art));
    PositionStatusPart(panel, image, x, y, width, height);
    return image;
}

LabelRef StatusHud::StatusLabel(ui::Element& panel, float x, float y, float width, float height) {
    LabelRef label = MobileUi::Text("", "desktop-status-copy");
    label->SetPickingMode(ui::PickingMode::Ignore);
    PositionStatusPart(panel, label, x, y, width, height);
    return label;
}

std::shared_ptr<const ui::Texture> StatusHud::StatusTexture(std::string_view art) {
    return MobileContentAssets::LoadTexture(std::string(ArtRoot) + std::string(art));
}

// Returns the texture number for the form first and the one for the class second, either of which
// may be absent. Class 2 with gender 1, if the table covers it, gives 32000 + 80 + 20 = 32100.
std::pair<std::optional<std::int32_t>, std::optional<std::int32_t>> StatusHud::PortraitCandidates(
    std::int32_t characterClass, std::int32_t gender, std::int32_t form) {
    // A class outside the table has no portrait of its own rather than another class's.
    std::optional<std::int32_t> base;
    if (characterClass >= 0 && characterClass < static_cast<std::int32_t>(MobileAppTables::FamilyClasses.size())) {
        base = 32000 + characterClass * 40 + (gender > 0 ? 20 : 0);
    }
    std::optional<std::int32_t> candidate;
    // The two form ranges use different offsets so that their numbers join up: forms 1 to 19 give
    // 32500 to 32537 for genders 0 and 1, and forms 104 to 106 go on from 32538 to 32543. Other
    // forms fall back to the class portrait.
    if (form >= 1 && form <= 19) {
        candidate = 32498 + 2 * form + gender;
    } else if (form >= 104 && form <= 106) {
        candidate = 32330 + 2 * form + gender;
    }
    return {candidate, base};
}

// Tries the form's portrait and falls back to the class portrait when that texture does not load.
// The result is null when neither is available, which leaves the picture empty.
std::shared_ptr<const ui::Texture> StatusHud::CharacterPortrait(std::int32_t characterClass, std::int32_t gender,
                                                                std::int32_t form) {
    const auto [candidate, base] = PortraitCandidates(characterClass, gender, form);
    if (candidate) {
        if (auto texture = StatusTexture(std::to_string(*candidate))) return texture;
    }
    return base ? StatusTexture(std::to_string(*base)) : nullptr;
}

float StatusHud::StatusRatio(Vital vital) {
    // Guards the division: an unknown maximum of 0 gives an empty bar. The clamp keeps a value
    // above its maximum, such as 120 of 100, from drawing past the bar.
    if (vital.second < 1) return 0;
    return std::clamp(static_cast<float>(vital.first) / static_cast<float>(vital.second), 0.0f, 1.0f);
}

void StatusHud::StartStatusSession() {
    // Minus infinity makes the time since the last tap infinite, so the first portrait tap cannot
    // pass for a second one.
    lastControlPortraitTap = -std::numeric_limits<double>::infinity();
    app_.companions->SelectControlledActors(0, true);
    // A negative slot becomes a huge unsigned number here, so the single size check below rejects
    // it too.
    const auto slot = static_cast<std::size_t>(app_.characterSlot);
    const bool chosen = slot < app_.characters.size() && app_.characters[slot];
    const MobileApp::LobbyCharacter none;
    const MobileApp::LobbyCharacter& character = chosen ? *app_.characters[slot] : none;
    statusName = character.Name.empty() ? "Character" : character.Name;
    statusLevel = character.Level;
    statusClass = character.Class;
    statusGender = character.Gender;
    // Zero maxima mean "not known yet": bars stay empty and the HP and MP labels show their names
    // until packets bring numbers.
    statusHp = statusMp = statusXp = statusJobXp = {0, 0};
    statusMorph = 0;
    statusTransformAt = statusCooldownUntil = statusNoticeUntil = 0;
    statusNotice.clear();
}

ElementRef StatusHud::CreateStatusHud(bool firstMap) {
    // Only the first map resets the values; on later maps the new panel takes over the name,
    // vitals and cooldown already held.
    if (firstMap) StartStatusSession();

    ElementRef panel = MobileUi::Element("desktop-status");
    if (auto sheet = MobileUi::LoadStyleSheet(StyleSheetPath)) panel->AddStyleSheet(std::move(sheet));
    panel->Style().SetPosition(ui::Position::Relative);
    panel->Style().SetWidth(ui::Length::Px(256));
    statusPanel = panel;

    StatusArtPart(*panel, "frame", 0, 0, 256, 96);
    statusPortrait = StatusArtPart(*panel, std::nullopt, 17, 9, 70, 70);
    // The button covers the same 70 by 70 square as the portrait image, which ignores picking, so
    // presses reach the button.
    ButtonRef portrait = MobileInventory::ItemInspectionButton(
        [this] { SelectPlayerPortrait(); },
        [this] { return MobileInventory::Action([this] { app_.equipment->OpenEquipment(); }); },
        "desktop-status-portrait-focus");
    portrait->SetName("select-player-portrait");
    PositionStatusPart(*panel, portrait, 17, 9, 70, 70);
    statusHpBar = StatusArtPart(*panel, "hp-green", 101, 26, BarWidth, 14);
    statusMpBar = StatusArtPart(*panel, "mp", 101, 45, BarWidth, 14);
    statusJobBar = StatusArtPart(*panel, "job", 101, 64, BarWidth, 3);
    statusXpBar = StatusArtPart(*panel, "xp", 96, 75, BarWidth, 5);

    statusExperienceHint = MobileUi::Element("desktop-status-xp-hint");
    statusExperienceHint->SetName("status-experience-hint");
    statusExperienceHint->SetPickingMode(ui::PickingMode::Ignore);
    statusJobHint = StatusLabel(*statusExperienceHint, 0, 0, 137, 21);
    statusXpHint = StatusLabel(*statusExperienceHint, 0, 21, 137, 21);
    // Starts at x 251 and is 137 wide, so most of the hint lies to the right of the 256 pixel
    // panel.
    PositionStatusPart(*panel, statusExperienceHint, 251, 48, 137, 43);

    statusLevelLabel = StatusLabel(*panel, 103, 1, 30, 19);
    statusLevelLabel->AddClass("desktop-status-heading");
    statusNameLabel = StatusLabel(*panel, 133, 1, 115, 19);
    statusNameLabel->AddClass("desktop-status-heading");
    statusHpLabel = StatusLabel(*panel, 101, 25, BarWidth, 16);
    statusHpLabel->AddClass("desktop-status-vital");
    statusMpLabel = StatusLabel(*panel, 101, 44, BarWidth, 16);
    statusMpLabel->AddClass("desktop-status-vital");
    statusMessage = StatusLabel(*panel, 0, 98, 256, 22);
    statusMessage->AddClass("desktop-status-message");
    BuildSpecialistButton(*panel);

    // Time alone changes the countdown, the notice and the button's readiness, with no packet to
    // announce it, so they are polled.
    panel->Schedule([this] { RefreshSpecialistStatus(); }, RefreshSeconds, RefreshSeconds);
    RefreshStatusHud();
    return panel;
}

void StatusHud::RefreshStatusHud() {
    // Hidden before the experience refresh, which then skips building the hint's text.
    statusExperienceHint->SetDisplayed(false);
    RefreshStatusPortrait();
    RefreshStatusVitals();
    RefreshStatusExperience();
    RefreshSpecialistStatus();
}

void StatusHud::BuildSpecialistButton(ui::Element& panel) {
    statusSpecialist = MobileUi::Action(
        "", [this] { Spawn(app_.GetEngine().GetMainLoop(), RequestSpecialist(), "StatusHud::RequestSpecialist"); },
        "desktop-status-sp");
    statusSpecialist->SetName("switch-specialist");
    statusSpecialist->RegisterCallback<ui::PointerDownEvent>(
        [this](ui::PointerDownEvent&) { SetSpecialistArt("sp-pressed"); });
    // Both the release and a lost pointer capture recompute the art, so the pressed picture does
    // not stay after a press that ends elsewhere.
    statusSpecialist->RegisterCallback<ui::PointerUpEvent>([this](ui::PointerUpEvent&) { RefreshSpecialistStatus(); });
    statusSpecialist->RegisterCallback<ui::PointerCaptureOutEvent>(
        [this](ui::PointerCaptureOutEvent&) { RefreshSpecialistStatus(); });
    // A new button has no picture yet. Without this, SetSpecialistArt would see the name left from
    // the previous panel and skip setting it.
    shownSpecialistArt.clear();
    PositionStatusPart(panel, statusSpecialist, 1, 58, 42, 42);
}

// Field 0 is the packet's name and counts toward `n`, so "stat" with four numbers has n = 5.
// Packets that are too short or concern another player are dropped before any value changes.
void StatusHud::HandleStatusPacket(const GamePacket& fields) {
    const std::size_t n = fields.Count();
    const double now = app_.Now();
    if (fields.Is("stat")) {
        if (n < 5) return;
        statusHp = {fields.Int(1), fields.Int(2)};
        statusMp = {fields.Int(3), fields.Int(4)};
        RefreshStatusVitals();
    } else if (fields.Is("lev")) {
        if (n < 7) return;
        statusLevel = fields.Int(1);
        // Current values and maxima are not adjacent: "lev 30 500 20 100 2000 400" gives level 30,
        // normal XP 500 of 2000 and job XP 100 of 400.
        statusXp = {fields.Int(2), fields.Int(5)};
        statusJobXp = {fields.Int(4), fields.Int(6)};
        RefreshStatusExperience();
    } else if (fields.Is("c_info")) {
        if (n < 14 || fields.TryInt(6) != app_.playerId) return;
        statusName = fields[1];
        statusGender = fields.Int(8);
        statusClass = fields.Int(11);
        statusMorph = fields.Int(13);
        RefreshStatusPortrait();
    } else if (fields.Is("c_mode")) {
        if (n < 4 || fields[1] != "1" || fields.TryInt(2) != app_.playerId) return;
        // The form has changed, so the lock is lifted; a FinishSpecialistTransform still waiting
        // finds a different mark and ends without sending.
        statusTransformAt = 0;
        statusMorph = fields.Int(3);
        RefreshStatusPortrait();
        RefreshSpecialistStatus();
    } else if (fields.Is("spcd")) {
        if (n != 2) return;
        const auto milliseconds = fields.TryInt(1);
        // The packet carries a duration in milliseconds, stored as an end time: 30000 becomes now
        // + 30. A negative or unreadable number ends the cooldown at once.
        statusCooldownUntil = now + (milliseconds ? std::max(0, *milliseconds) / 1000.0 : 0.0);
        RefreshSpecialistStatus();
    } else if (fields.Is("delay")) {
        // Only this exact delay starts the transformation; any other leaves the specialist state
        // alone.
        if (n != 4 || fields[1] != "5000" || fields[2] != "3" || fields[3] != "#sl^1") return;
        // Set before the coroutine is spawned, because it compares its own copy with this field
        // when it wakes. A later delay packet overwrites the field and so retires the earlier
        // coroutine.
        statusTransformAt = now + TransformDelaySeconds;
        Spawn(app_.GetEngine().GetMainLoop(), FinishSpecialistTransform(app_.game, statusTransformAt),
              "StatusHud::FinishSpecialistTransform");
        RefreshSpecialistStatus();
    } else if (fields.Is("msgi")) {
        if (n < 3 || std::ranges::find(SpecialistRefusals, fields[2]) == SpecialistRefusals.end()) return;
        statusTransformAt = 0;
        RefreshSpecialistStatus();
    }
}

void StatusHud::RefreshStatusPortrait() {
    if (statusPortrait) statusPortrait->SetTexture(CharacterPortrait(statusClass, statusGender, statusMorph));
    if (statusNameLabel) statusNameLabel->SetText(statusName);
}

void StatusHud::RefreshStatusVitals() {
    if (!statusHpBar) return;
    const float health = StatusRatio(statusHp);
    // The limits belong to the upper colour: 19 of 100 is red, 20 yellow and 50 green. An unknown
    // maximum also picks red, though at zero width.
    const char* art = statusHp.second < 1 || health < 0.2f ? "hp-red" : health < 0.5f ? "hp-yellow" : "hp-green";
    statusHpBar->SetTexture(StatusTexture(art));
    SetBarWidth(*statusHpBar, health);
    SetBarWidth(*statusMpBar, StatusRatio(statusMp));
    statusHpLabel->SetText(VitalText(statusHp, "HP"));
    statusMpLabel->SetText(VitalText(statusMp, "MP"));
}

void StatusHud::RefreshStatusExperience() {
    if (!statusLevelLabel) return;
    statusLevelLabel->SetText(statusLevel > 0 ? std::to_string(statusLevel) : std::string());
    SetBarWidth(*statusJobBar, StatusRatio(statusJobXp));
    SetBarWidth(*statusXpBar, StatusRatio(statusXp));
    // The hint's text is kept current only while it is open; ToggleStatusExperience rebuilds it
    // before showing it.
    if (ShownInline(*statusExperienceHint)) UpdateExperienceHint();
}

void StatusHud::UpdateExperienceHint() {
    if (!statusJobHint) return;
    const std::string job = statusMorph > 0 ? MobileLanguage::Text("Specialist XP", "XP spécialiste")
                                            : MobileLanguage::Text("Job XP", "XP métier");
    statusJobHint->SetText(Text::Format("{0} {1:P2}", job, StatusRatio(statusJobXp)));
    statusXpHint->SetText(
        Text::Format("{0} {1:P2}", MobileLanguage::Text("Normal XP", "XP normale"), StatusRatio(statusXp)));
}

void StatusHud::RefreshSpecialistStatus() {
    if (!statusSpecialist) return;
    const double now = app_.Now();
    // Cooldown and transformation lock run independently, so the later of the two decides. With
    // both at 0 the button is ready as soon as the world has loaded.
    const bool ready = app_.worldLoaded && now >= std::max(statusCooldownUntil, statusTransformAt);
    statusSpecialist->SetEnabled(ready);
    // Set only on a change: the refresh runs every few frames and a new text would allocate each time.
    const std::string_view tooltip = statusMorph != 0 ? "Leave specialist form" : "Activate specialist";
    if (statusSpecialist->Tooltip() != tooltip) statusSpecialist->SetTooltip(std::string(tooltip));
    SetSpecialistArt(ready ? "sp-normal" : "sp-disabled");

    std::string message;
    // One line serves three messages, with a notice ahead of the cooldown and the cooldown ahead
    // of the transformation. Seconds are rounded up, so 29.2 left reads 30 and the countdown does
    // not show 0 while the button is still locked.
    if (now < statusNoticeUntil) {
        message = statusNotice;
    } else if (now < statusCooldownUntil) {
        message =
            Text::Format("Specialist ready in {0}s", static_cast<std::int64_t>(std::ceil(statusCooldownUntil - now)));
    } else if (now < statusTransformAt && statusTransformAt - now > RequestBlockSeconds) {
        message = "Transforming…";
    }
    statusMessage->SetDisplayed(!message.empty());
    // The button ends at 58 + 42 = 100 and the message line at 98 + 22 = 120, so the panel grows
    // just enough to hold the message.
    statusPanel->Style().SetHeight(ui::Length::Px(message.empty() ? 100 : 120));
    statusMessage->SetText(std::move(message));
}

void StatusHud::ShowStatusNotice(const std::string& message) {
    statusNotice = message;
    statusNoticeUntil = app_.Now() + NoticeSeconds;
    RefreshSpecialistStatus();
}

void StatusHud::ToggleStatusExperience(const ui::PointerDownEvent& event) {
    if (!app_.inWorld || !statusExperienceHint || !statusExperienceHint->GetPanel() || event.button != 0) return;
    // An open hint closes on any primary press passed in, wherever it lands, so this comes before
    // the target test. Opening needs a press inside the panel but outside the specialist button,
    // which has its own action.
    if (ShownInline(*statusExperienceHint)) {
        statusExperienceHint->SetDisplayed(false);
        return;
    }
    const ui::Element* target = event.Target();
    if (!Within(target, statusPanel.get()) || Within(target, statusSpecialist.get())) return;
    UpdateExperienceHint();
    statusExperienceHint->SetDisplayed(true);
}

void StatusHud::SelectPlayerPortrait() {
    const double now = app_.Now();
    const bool all = now - lastControlPortraitTap <= PortraitDoubleTapSeconds;
    // A completed double tap resets the time, so a third quick tap counts as a single one again.
    lastControlPortraitTap = all ? -std::numeric_limits<double>::infinity() : now;
    app_.companions->SelectControlledActors(0, all);
}

// Asks the server to switch form. The lock is set before the send is awaited, so a second press
// meanwhile is turned away by the check on statusTransformAt. It expires by itself if no packet or
// failure clears it sooner.
Task<void> StatusHud::RequestSpecialist() {
    const std::shared_ptr<GameConnection> connection = app_.game;
    if (!app_.inWorld || !app_.worldLoaded || !connection || app_.Now() < statusTransformAt) co_return;
    statusTransformAt = app_.Now() + RequestBlockSeconds;
    RefreshSpecialistStatus();
    Task<bool> sending = connection->Send("sl 0");
    if (!co_await std::move(sending)) ReportSendFailure(connection);
}

Task<void> StatusHud::FinishSpecialistTransform(std::shared_ptr<GameConnection> connection, double started) {
    // The delay runs from the server's packet, which set `started` to its end, not from when this flow first runs.
    co_await Delay(std::max(0.0, started - app_.Now()), app_.lifetime.Token());
    // Much can change during the wait, so the world, the connection and the mark are all checked
    // again. A refusal, a form change or a newer delay has altered statusTransformAt and stops the
    // send.
    if (!app_.inWorld || !connection || connection != app_.game || statusTransformAt != started) co_return;
    // The delay has just run out, which would make the button ready; a new short lock covers the
    // time until the server answers.
    statusTransformAt = app_.Now() + RequestBlockSeconds;
    Task<bool> sending = connection->Send("#sl^1");
    if (!co_await std::move(sending)) ReportSendFailure(connection);
}

void StatusHud::ReportSendFailure(const std::shared_ptr<GameConnection>& connection) {
    // A failure on a connection that has since been replaced must not unlock the button or show a
    // notice in the new session.
    if (!app_.inWorld || connection != app_.game) return;
    statusTransformAt = 0;
    ShowStatusNotice(std::string(ChannelUnreachable));
}

void StatusHud::SetSpecialistArt(const std::string& art) {
    // Called on every refresh, so an unchanged name returns before the texture is looked up. The
    // name is recorded even if loading fails, in which case the button shows "SP" and the lookup
    // is not repeated until the art changes.
    if (!statusSpecialist || art == shownSpecialistArt) return;
    shownSpecialistArt = art;
    auto texture = StatusTexture(art);
    statusSpecialist->SetText(texture ? "" : "SP");
    statusSpecialist->Style().SetBackgroundImage(std::move(texture));
}

}  // namespace quorvel
