/*
 * Builds three buttons beside the joystick and keeps their state in step with the world.
 * BuildJoystickActions creates them, LayoutJoystickAttacks positions the attack pair, and
 * UpdateJoystickActions then refreshes enabling, arming and cooldown text from the current game
 * state. The press handlers repeat the same tests instead of relying on a button's look, because
 * the world can change between an update and a press. Both attack buttons share
 * armedJoystickTarget, so arming with one lets the other attack at once.
 */
#include "play/JoystickActions.h"

#include <string>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "app/Settings.h"
#include "combat/Skills.h"
#include "content/MobileContentAssets.h"
#include "economy/Exchange.h"
#include "economy/GroundItems.h"
#include "economy/Guri.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "play/Journeys.h"
#include "play/Movement.h"
#include "play/TargetHud.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr ui::Color EnabledTint{1, 1, 1, 1};
constexpr ui::Color DisabledTint{155 / 255.0f, 162 / 255.0f, 169 / 255.0f, 230 / 255.0f};
constexpr std::string_view ArmedClass = "joystick-action-armed";

void Place(ui::Element& element, float left, float top) {
    element.Style().SetPosition(ui::Position::Absolute);
    element.Style().SetLeft(ui::Length::Px(left));
    element.Style().SetTop(ui::Length::Px(top));
}

ButtonRef ActionButton(ui::Element& group, std::string_view name, std::string tooltip, std::function<void()> press,
                       ImageRef& icon) {
    // The button starts without text because the icon stands in for it; the tooltip carries the
    // wording.
    ButtonRef button = MobileUi::Action("", std::move(press), "joystick-action");
    button->SetName(name);
    button->SetTooltip(std::move(tooltip));
    icon = std::make_shared<ui::Image>();
    // The icon covers the whole button, so it must let presses through to it.
    icon->SetPickingMode(ui::PickingMode::Ignore);
    icon->SetScaleMode(ui::ScaleMode::Fit);
    // A button's own text takes its flow: what it holds besides is placed over it.
    icon->Style().SetPosition(ui::Position::Absolute);
    icon->Style().SetLeft(ui::Length::Px(0));
    icon->Style().SetTop(ui::Length::Px(0));
    icon->Style().SetWidth(ui::Length::Percent(100));
    icon->Style().SetHeight(ui::Length::Percent(100));
    // This tint and the disabled state below must agree. SetAction returns early when the enabled
    // state is unchanged, so a different starting tint would stay until the button was first
    // enabled.
    icon->SetTint(DisabledTint);
    button->Add(icon);
    button->SetEnabled(false);
    group.Add(button);
    return button;
}

LabelRef CooldownLabel(ui::Button& button) {
    LabelRef label = MobileUi::PlainText("", "joystick-cooldown");
    label->SetPickingMode(ui::PickingMode::Ignore);
    button.Add(label);
    return label;
}

}  // namespace

void JoystickActions::BuildJoystickActions(const ElementRef& group) {
    // The texture is kept across rebuilds; a load that gave nothing is tried again at the next
    // build.
    if (!lootIcon) lootIcon = MobileContentAssets::LoadBuiltInTexture(LootIconPath);
    joystickAttack = ActionButton(*group, "joystick-attack", MobileLanguage::Text("Primary attack", "Attaque principale"),
                                  [this] { AttackFromJoystick(0); }, joystickAttackIcon);
    joystickSecondaryAttack =
        ActionButton(*group, "joystick-secondary-attack", MobileLanguage::Text("Secondary attack", "Attaque secondaire"),
                     [this] { AttackFromJoystick(1); }, joystickSecondaryIcon);
    joystickLoot = ActionButton(*group, "joystick-loot",
                                MobileLanguage::Text("Pick up or interact", "Ramasser ou interagir"),
                                [this] { PickUpFromJoystick(); }, joystickLootIcon);
    joystickAttackCooldown = CooldownLabel(*joystickAttack);
    joystickSecondaryCooldown = CooldownLabel(*joystickSecondaryAttack);
    Place(*joystickLoot, 156, 0);
    joystickLootIcon->SetTexture(lootIcon);
    ResetJoystickActions();
}

void JoystickActions::ResetJoystickActions() {
    armedJoystickTarget = 0;
    joystickAttackSeconds = 0;
    joystickSecondarySeconds = 0;
    // Build also ends here, which is how freshly created attack buttons get their icons.
    app_.skills->RefreshJoystickAttackIcons();
}

void JoystickActions::LayoutJoystickAttacks() {
    if (!joystickAttack || !joystickSecondaryAttack) return;
    const bool secondary = app_.skills->basicAttacks.Secondary != 0;
    const bool swapped = secondary && app_.settings->ReadOption("swap-basic-attacks", false);
    // A lone primary button sits at 64. With a secondary attack the two share the slots 4 and 110:
    // normally primary at 110 and secondary at 4, swapped the other way round.
    Place(*joystickAttack, !secondary ? 64 : swapped ? 4 : 110, -104);
    Place(*joystickSecondaryAttack, swapped ? 110 : 4, -104);
    joystickSecondaryAttack->SetDisplayed(secondary);
}

bool JoystickActions::CanUseJoystickActions() const {
    const MobileWorld& world = *app_.world;
    // Each condition blocks attacks, loot and portals alike, so one failing test disables all
    // three buttons at the next update.
    return app_.worldLoaded && app_.game && !world.PlayerDefeated() && app_.guri->guriTeleportExpires <= 0 &&
           !world.GuriPlayerMovementBlocked() && app_.exchange->exchangePeer == 0;
}

std::int32_t JoystickActions::JoystickAttackTarget() const {
    const ActorKey selected = app_.targetHud->selectedTarget;
    // Type 3 marks monsters. The selection's id is passed on only for that type, since another
    // actor's id could equal some monster's; otherwise 0 goes in.
    return app_.world->NearbyMonster(AttackRange, selected.type == 3 ? selected.id : 0);
}

bool JoystickActions::LootAtHand(std::int32_t& item) const {
    const glm::vec2 at = app_.world->PlayerGridPosition();
    // The reach is compared squared: an item 2 cells off on both axes gives 4 + 4 = 8 and is
    // within 9, while 3 and 1 give 10 and are not.
    return app_.groundItems->NearestLoot({at.x, at.y}, ReachSquared, true, item);
}

bool JoystickActions::Seated() const {
    const Movement& movement = *app_.movement;
    // A pending request to stand up holds false, so the player still counts as seated until
    // playerResting itself clears.
    return movement.playerResting || movement.pendingPlayerRest.value_or(false);
}

bool JoystickActions::CanEnterPortal() const {
    if (Seated()) return false;
    return app_.world->NearestPortal(app_.world->PlayerGridPosition(), ReachSquared).has_value();
}

void JoystickActions::UpdateJoystickActions(double now) {
    if (!joystickAttack || !joystickLoot) return;
    const bool available = CanUseJoystickActions();
    const std::int32_t target = available ? JoystickAttackTarget() : 0;
    const ActorKey selected = app_.targetHud->selectedTarget;
    // Disarms when another monster becomes the target, when the player selects something else, or
    // when actions become unavailable and target is 0. The next press then selects again instead
    // of attacking.
    if (armedJoystickTarget != target || selected != ActorKey{3, armedJoystickTarget}) armedJoystickTarget = 0;
    std::int32_t item = 0;
    const bool loot = available && (LootAtHand(item) || CanEnterPortal());
    UpdateAttackButton(0, *joystickAttack, *joystickAttackIcon, *joystickAttackCooldown, joystickAttackSeconds, target,
                       now);
    UpdateAttackButton(1, *joystickSecondaryAttack, *joystickSecondaryIcon, *joystickSecondaryCooldown,
                       joystickSecondarySeconds, target, now);
    SetAction(*joystickLoot, *joystickLootIcon, loot);
}

void JoystickActions::UpdateAttackButton(std::int32_t cast, ui::Button& button, ui::Image& icon, ui::Label& cooldown,
                                         std::int32_t& shownSeconds, std::int32_t target, double now) {
    const bool usable = app_.skills->basicAttacks.ForCast(cast) != 0 && target != 0;
    const bool armed = usable && armedJoystickTarget != 0;
    // Cooldown disables the button only while armed. Before that a press merely selects the
    // monster, which needs no ready skill.
    SetAction(button, icon, usable && (!armed || app_.skills->CanCast(cast, now)));
    if (armed != button.HasClass(ArmedClass)) armed ? button.AddClass(ArmedClass) : button.RemoveClass(ArmedClass);
    const std::int32_t seconds = app_.skills->SkillCooldownSeconds(cast, now);
    // Runs with every update, so the label is written only when the whole number of seconds
    // changes.
    if (seconds == shownSeconds) return;
    shownSeconds = seconds;
    cooldown.SetText(seconds > 0 ? std::to_string(seconds) : "");
}

void JoystickActions::SetAction(ui::Button& button, ui::Image& icon, bool enabled) {
    if (button.EnabledSelf() == enabled) return;
    button.SetEnabled(enabled);
    icon.SetTint(enabled ? EnabledTint : DisabledTint);
}

void JoystickActions::AttackFromJoystick(std::int32_t cast) {
    if (!CanUseJoystickActions() || app_.skills->basicAttacks.ForCast(cast) == 0) return;
    const std::int32_t target = JoystickAttackTarget();
    if (target == 0) return;
    // Both tests are needed: the armed id may be left from before the selection moved elsewhere,
    // since the last update.
    if (target == armedJoystickTarget && app_.targetHud->selectedTarget == ActorKey{3, target}) {
        app_.skills->Cast(cast);
        return;
    }
    app_.targetHud->SetTarget(3, target);
    // Arms only if the selection reads back as this monster, so a SetTarget that did not take
    // effect leads to another selecting press.
    if (app_.targetHud->selectedTarget == ActorKey{3, target}) armedJoystickTarget = target;
}

void JoystickActions::PickUpFromJoystick() {
    if (!CanUseJoystickActions()) return;
    std::int32_t item = 0;
    // Loot comes before a portal when both are in reach. The seated test follows it, so sitting
    // rules out the portal but not the item.
    if (LootAtHand(item)) {
        app_.groundItems->ApproachGroundItem(item);
        return;
    }
    if (Seated()) return;
    // The portal is looked up afresh; it may be gone since the button was enabled, and then the
    // press does nothing.
    if (const auto portal = app_.world->NearestPortal(app_.world->PlayerGridPosition(), ReachSquared)) {
        app_.movement->WalkToMapCell(app_.journeys->worldMapId, *portal, 1);
    }
}

}  // namespace quorvel
