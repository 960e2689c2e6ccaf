#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "app/UiRefs.h"

namespace quorvel::ui {
class Texture;
}

namespace quorvel {

class MobileApp;

// The attack and pick-up buttons around the joystick. An attack button works on the monster nearest the player:
// the first press selects and arms it, the next one attacks. The pick-up button collects the nearest ground item
// or walks into a nearby portal. Main thread only.
class JoystickActions {
public:
    static constexpr std::string_view LootIconPath = "Quorvel/Combat/Icons/5002";
    // Squared grid distance within which loot and portals count as at hand.
    static constexpr float ReachSquared = 9;
    static constexpr float AttackRange = 10;

    explicit JoystickActions(MobileApp& app) : app_(app) {}

    ButtonRef joystickAttack;
    ButtonRef joystickSecondaryAttack;
    ButtonRef joystickLoot;
    ImageRef joystickAttackIcon;
    ImageRef joystickSecondaryIcon;
    ImageRef joystickLootIcon;
    LabelRef joystickAttackCooldown;
    LabelRef joystickSecondaryCooldown;
    // The cooldown seconds last written into each label.
    std::int32_t joystickAttackSeconds = 0;
    std::int32_t joystickSecondarySeconds = 0;
    // The monster armed by a first press; 0 when none.
    std::int32_t armedJoystickTarget = 0;
    std::shared_ptr<const ui::Texture> lootIcon;

    void BuildJoystickActions(const ElementRef& group);
    // Nothing armed or held on a new map.
    void ResetJoystickActions();
    void UpdateJoystickActions(double now);
    // Places the attack buttons, swapped or not as the option "swap-basic-attacks" says.
    void LayoutJoystickAttacks();
    bool CanUseJoystickActions() const;
    // The monster near the player the attack buttons work on; 0 when none.
    std::int32_t JoystickAttackTarget() const;
    void AttackFromJoystick(std::int32_t cast);
    void PickUpFromJoystick();
    // Enables or disables the button and tints its icon, only when the state changes.
    static void SetAction(ui::Button& button, ui::Image& icon, bool enabled);

private:
    bool LootAtHand(std::int32_t& item) const;
    // Resting, or waiting for the answer to a request to sit.
    bool Seated() const;
    bool CanEnterPortal() const;
    void UpdateAttackButton(std::int32_t cast, ui::Button& button, ui::Image& icon, ui::Label& cooldown,
                            std::int32_t& shownSeconds, std::int32_t target, double now);

    MobileApp& app_;
};

}  // namespace quorvel
