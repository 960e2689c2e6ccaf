#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "LobbyLoopback.h"
#include "app/MobileGameWindows.h"
#include "combat/Buffs.h"
#include "combat/Hotbar.h"
#include "combat/MobileHotbar.h"
#include "combat/Quicklist.h"
#include "combat/SkillWindow.h"
#include "combat/Skills.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "play/Movement.h"
#include "play/TargetHud.h"
#include "testserver/GameBuffs.h"
#include "testserver/GameWorld.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr std::int32_t ThrustSlot = 5;  // Piercing Thrust's cast slot
constexpr std::int32_t FreeSlot = 6;    // empty on the starting bar
constexpr std::int32_t GuardSlot = 3;   // the guard stance on the starting bar

// The quicklist against the stand-in over loopback TLS, whose clock is the app's manual clock: the starting bar
// arrives on entry, a skill dragged from the skill window onto a free slot is saved by the server and is there
// again after leaving and re-entering the world, and tapping it fights the nearest monster with its cooldown on
// the slot; the guard stance on the bar puts a buff in the strip that runs out, as does one the stand-in puts on.
class QuicklistRoadTest : public LobbyLoopback {
protected:
    QuicklistRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }
    ~QuicklistRoadTest() override { lobby.World().SetClock(nullptr); }

    void EnterWorld() {
        Press("Enter world");
        Await(
            [this] {
                return App().movement->canMove && Bar() &&
                       App().quicklist->QuicklistSlot(0, 0).Kind == MobileShortcutKind::Skill &&
                       !App().skills->activeAttackSkills.empty();
            },
            "the field with the starting bar");
    }
    const std::shared_ptr<MobileHotbar>& Bar() { return App().hotbar->hotbar; }
    ui::Vec2 SlotCentre(std::int32_t slot) { return Center(*Bar()->slots[static_cast<std::size_t>(slot)]); }
    void TapSlot(std::int32_t slot) {
        ui::Panel& panel = *App().panel;
        const ui::Vec2 at = SlotCentre(slot);
        Headless().Runner().Inject([&panel, at] {
            panel.PointerDown({1, 0, panel.PanelToScreen(at), 0});
            panel.PointerUp({1, 0, panel.PanelToScreen(at), 0.05});
        });
        Tick();
    }
    // The skill window's cell dragged in ten steps onto a hotbar slot.
    void DragOnto(ui::Element& cell, std::int32_t slot) {
        ui::Panel& panel = *App().panel;
        const ui::Vec2 from = Center(cell);
        const ui::Vec2 to = SlotCentre(slot);
        Headless().Runner().Inject([&panel, from, to] {
            panel.PointerDown({1, 0, panel.PanelToScreen(from), 0});
            for (int i = 1; i <= 10; ++i) {
                const float t = static_cast<float>(i) / 10;
                const ui::Vec2 at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
                panel.PointerMove({1, 0, panel.PanelToScreen(at), 0.02});
            }
            panel.PointerUp({1, 0, panel.PanelToScreen(to), 0.05});
        });
        Tick();
    }
    std::size_t Sent(const std::string& packet) const {
        const std::vector<std::string> packets = ChannelPackets();
        return static_cast<std::size_t>(std::ranges::count(packets, packet));
    }
    bool InStrip(std::int32_t card) { return App().buffs->buffStrip->Query("buff-" + std::to_string(card)); }
};

TEST_F(QuicklistRoadTest, ADraggedSkillIsSavedKeptAcrossEntriesCastFromTheBarAndBuffsRunOut) {
    const std::int32_t player = MakeCharacter();
    lobby.World().SetClock(&Headless().Runner().GetClock());
    EnterWorld();
    EXPECT_EQ(Bar()->slots[0]->Text(), "1");
    EXPECT_NE(Bar()->arts[0], nullptr) << "the blade's icon";
    EXPECT_NE(Bar()->arts[10], nullptr) << "the potions' icon";
    EXPECT_EQ(Bar()->arts[FreeSlot], nullptr);

    // The skill window from the game menu; the thrust dragged onto the free slot.
    App().ToggleGameMenu();
    Press("Skills");
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::Skills);
    SkillWindow& window = *App().skillWindow;
    ui::Element* thrust = window.skillGrid->Query("skill-6");
    ASSERT_NE(thrust, nullptr);
    DragOnto(*thrust, FreeSlot);
    Await([&] { return window.skillHint && window.skillHint->Text() == "Shortcut saved."; }, "the server's echo");
    EXPECT_TRUE(Received(Text::Format("qset 1 0 {0} 1 {1}", FreeSlot, ThrustSlot)));
    EXPECT_EQ(lobby.Quicklist().Token(player, 0, FreeSlot), Text::Format("1.1.{0}", ThrustSlot));
    App().gameWindows->Close();

    // Out to the server list and back in: the bar the server keeps has the thrust.
    ReturnToLobby();
    EnterWorld();
    EXPECT_EQ(App().quicklist->QuicklistSlot(0, FreeSlot), (MobileShortcut{MobileShortcutKind::Skill, ThrustSlot}));
    EXPECT_NE(Bar()->arts[FreeSlot], nullptr);
    ASSERT_TRUE(Bar()->slots[FreeSlot]->EnabledSelf());

    // A tap on it with a monster selected: the walk into range, the cast, and its cooldown on the slot.
    const std::int32_t monster = App().world->NearbyMonster(40, 0);
    ASSERT_NE(monster, 0);
    App().targetHud->SetTarget(3, monster);
    TapSlot(FreeSlot);
    const std::string cast = Text::Format("u_s {0} 3 {1}", ThrustSlot, monster);
    TickUntil([&] { return Sent(cast) > 0 && App().skills->awaitingAttackCast < 0; }, 10, "the thrust's cast");
    EXPECT_EQ(App().skills->SkillCooldownSeconds(ThrustSlot, Headless().Now()), 4) << "4 s from the server";
    EXPECT_EQ(Bar()->slots[FreeSlot]->Text(), "4s");
    EXPECT_FALSE(Bar()->slots[FreeSlot]->EnabledSelf());
    TickUntil([&] { return Bar()->slots[FreeSlot]->Text() == "7"; }, 5, "the end of the cooldown");

    // The guard stance from the bar puts the guard in the strip; it leaves once its time is up.
    for (int frame = 0; frame < 60; ++frame) Tick();  // the interval after the thrust
    TapSlot(GuardSlot);
    TickUntil([&] { return InStrip(testserver::GameBuffs::GuardCard); }, 3, "the guard in the strip");
    EXPECT_TRUE(Received(Text::Format("u_s {0} 1 {1}", GuardSlot, player)));
    ui::Element& guard = *App().buffs->buffStrip->Query("buff-4");
    EXPECT_TRUE(guard.Tooltip().starts_with("Guard ")) << guard.Tooltip();
    TickUntil([&] { return !InStrip(testserver::GameBuffs::GuardCard); },
              testserver::GameBuffs::GuardTenths / 10.0 + MobileApp::KeepaliveSeconds + 1, "the guard's end");

    // A buff the stand-in puts on for 3 s: shown with its time, gone after it.
    lobby.ApplyBuff(player, 1, 30);
    App().SendGame("pulse 0 0");
    Await([&] { return InStrip(1); }, "the blessing in the strip");
    EXPECT_EQ(App().buffs->buffStrip->Query("buff-1")->Tooltip(), "Blessing 3s");
    TickUntil([&] { return !InStrip(1); }, 3 + MobileApp::KeepaliveSeconds + 1, "the blessing's end");
}

}  // namespace
}  // namespace quorvel
