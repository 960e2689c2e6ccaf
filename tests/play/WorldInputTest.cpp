#include "play/WorldInput.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobilePage.h"
#include "combat/Skills.h"
#include "economy/GroundItems.h"
#include "platform/core/Preferences.h"
#include "platform/core/Text.h"
#include "platform/device/DesktopInput.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/TextField.h"
#include "play/Movement.h"
#include "play/TargetHud.h"
#include "support/ActorViewport.h"
#include "support/HeadlessApp.h"
#include "support/RecordingConnection.h"
#include "world/MobileSceneActor.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
// Open scene in the middle of the HUD, away from its controls.
constexpr ui::Vec2 Middle{760, 330};

class WorldInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless.Prefs().SetInt("quorvel.options.tap-to-walk", 1);
        headless.EnterWorld(Player);
        App().HandlePacket("cond 1 77 0 0 10");
        App().panel->Update(headless.Now());
    }

    MobileApp& App() { return headless.App(); }
    MobileWorld& World() { return *App().world; }
    float FieldOfView() { return World().view->FieldOfView(); }
    // A tap reached the ground: the player has a route or a step under way.
    bool Walking() { return App().movement->walkRoute.has_value() || App().movement->stepEndsAt > 0; }

    // One pointer event at a panel position, delivered in the next frame's input phase; the clock stands.
    enum class Kind { Down, Move, Up, Cancel };
    void Pointer(Kind kind, int pointer, ui::Vec2 at, int button = 0) {
        ui::Panel& panel = *App().panel;
        const ui::PointerInput input{pointer, button, panel.PanelToScreen(at), headless.Now()};
        headless.Runner().Inject([&panel, kind, input] {
            switch (kind) {
                case Kind::Down:
                    panel.PointerDown(input);
                    break;
                case Kind::Move:
                    panel.PointerMove(input);
                    break;
                case Kind::Up:
                    panel.PointerUp(input);
                    break;
                case Kind::Cancel:
                    panel.PointerCancel(input);
                    break;
            }
        });
        headless.Runner().Step(1, 0.0);
    }
    // Monster 2001 of that look appears at `home` and walks two cells along `step` at the stand-in's pace (4: a
    // cell in 0.625 s); a tenth of a second later it is between its first two cells.
    void WalkMonster(std::int32_t look, Cell home, Cell step) {
        App().HandlePacket(
            Text::Format("in 3 {0} 2001 {1} {2} 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0", look, home.x, home.y));
        headless.Step();
        App().HandlePacket(Text::Format("mv 3 2001 {0} {1} 4", home.x + 2 * step.x, home.y + 2 * step.y));
        headless.Step(6);
    }
    // The panel point a finger taps to pick the actor.
    ui::Vec2 OnActor(std::int32_t type, std::int32_t id) {
        return ViewportPanelPoint(App(), ActorViewport(World(), type, id));
    }
    void Key(ui::Key key, bool down) {
        ui::Panel& panel = *App().panel;
        const ui::KeyInput input{key, 0, false, headless.Now()};
        headless.Runner().Inject([&panel, input, down] { down ? panel.KeyDown(input) : panel.KeyUp(input); });
        headless.Runner().Step(1, 0.0);
    }

    HeadlessApp headless;
};

TEST_F(WorldInputTest, APressMovingUnderEightPixelsIsATapAndFartherOrbitsByTheWholeDrag) {
    struct Case {
        float moved;
        bool tap;
    };
    for (const Case c : {Case{7, true}, Case{9, false}}) {
        SCOPED_TRACE(c.moved);
        App().movement->ResetWalkPrediction(App().movement->playerCell, false);
        const float heading = World().cameraHeading;
        Pointer(Kind::Down, 1, Middle);
        Pointer(Kind::Move, 1, {Middle.x + c.moved, Middle.y});
        Pointer(Kind::Up, 1, {Middle.x + c.moved, Middle.y});
        EXPECT_EQ(Walking(), c.tap);
        EXPECT_FLOAT_EQ(World().cameraHeading - heading, c.tap ? 0 : c.moved * MobileWorld::HeadingPerPixel);
        EXPECT_EQ(App().worldInput->first, -1);
        EXPECT_FALSE(App().worldInput->touch->HasPointerCapture(1));
    }
}

// A walking monster, pressed on the edge of its body that it walks away from and let go a third of a second later, when
// it has walked on from under the finger: the tap is on what the player touched, and selects it.
TEST_F(WorldInputTest, APressOnAWalkingMonsterSelectsItThoughItWalksOnBeforeTheRelease) {
    constexpr Cell Home{HeadlessApp::EntryCell.x + 3, HeadlessApp::EntryCell.y};
    struct Case {
        const char* way;
        Cell step;
    };
    for (const Case c : {Case{"east", {1, 0}}, Case{"west", {-1, 0}}, Case{"away", {0, -1}}, Case{"nearer", {0, 1}}}) {
        SCOPED_TRACE(c.way);
        WalkMonster(1, Home, c.step);

        // Where the walk goes on screen, and the point of the drawn body furthest back along it, 2 pixels inside.
        const scene::Camera& view = *World().view;
        const glm::vec3 from = view.WorldToScreenPoint(World().Position(Home.x, Home.y));
        const glm::vec3 to = view.WorldToScreenPoint(World().Position(Home.x + c.step.x, Home.y + c.step.y));
        const glm::vec2 way = glm::normalize(glm::vec2(to - from));
        ui::Rect body;
        float depth = 0;
        ASSERT_TRUE(World().FindActor(3, 2001)->TryGetScreenBounds(view, body, depth));
        const glm::vec2 centre{body.x + body.width / 2, body.y + body.height / 2};
        const float reach =
            std::min(way.x != 0 ? body.width / 2 / std::abs(way.x) : std::numeric_limits<float>::infinity(),
                     way.y != 0 ? body.height / 2 / std::abs(way.y) : std::numeric_limits<float>::infinity());
        const glm::vec2 edge = centre - way * (reach - 2);
        const ui::Vec2 press = App().panel->ScreenToPanel({edge.x, edge.y});

        Pointer(Kind::Down, 1, press);
        headless.Step(20);
        Pointer(Kind::Up, 1, press);
        EXPECT_EQ(App().targetHud->selectedTarget, (ActorKey{3, 2001}));
        App().targetHud->SetTarget(0, 0);
        App().HandlePacket("out 3 2001");
        headless.Step();
    }
}

// A slow double tap on a walking monster: the finger comes down twice where it saw the monster, three tenths of a
// second apart, while the monster walks on; a slime, and the wider boar. The second tap is on the monster the first
// one selected, and attacks it.
TEST_F(WorldInputTest, ADoubleTapOnAWalkingMonsterAttacksIt) {
    constexpr Cell Home{HeadlessApp::EntryCell.x + 3, HeadlessApp::EntryCell.y + 1};
    App().HandlePacket("ski 1 2");  // the basic attacks
    struct Case {
        const char* monster;
        std::int32_t look;
        Cell step;
    };
    for (const Case c : {Case{"slime east", 1, {1, 0}}, Case{"boar east", 2, {1, 0}}, Case{"boar west", 2, {-1, 0}},
                         Case{"boar nearer", 2, {0, 1}}}) {
        SCOPED_TRACE(c.monster);
        WalkMonster(c.look, Home, c.step);
        const ui::Vec2 at = OnActor(3, 2001);

        for (int tap = 0; tap < 2; ++tap) {
            Pointer(Kind::Down, 1, at);
            headless.Step(6);
            Pointer(Kind::Up, 1, at);
            headless.Step(12);
        }
        EXPECT_EQ(App().targetHud->selectedTarget, (ActorKey{3, 2001}));
        const Skills& skills = *App().skills;
        EXPECT_TRUE(skills.pendingAttack || skills.awaitingAttackTarget == (ActorKey{3, 2001}))
            << "no attack on the monster";
        App().skills->CancelAttackApproach();
        App().targetHud->SetTarget(0, 0);
        App().HandlePacket("out 3 2001");
        headless.Advance(1);
    }
}

// The automatic rest around a double tap on a monster beside the player: the tap comes with or after the sit request,
// which the server answers at once, a few frames later, or ignores. An answered request toggles the server's rest
// state. Whatever the timing, the character gets up if it sat and attacks.
TEST_F(WorldInputTest, ADoubleTapAttacksWhateverTheTimingOfTheAutomaticRest) {
    App().HandlePacket("ski 1 2");  // the basic attacks
    World().AutoRestEnabled = true;
    auto& wire = static_cast<RecordingConnection&>(*App().game);
    const std::string request = Text::Format("rest 1 1 {0}", Player);
    constexpr Cell Beside{HeadlessApp::EntryCell.x + 1, HeadlessApp::EntryCell.y};
    constexpr int Never = -1;
    bool serverSeated = false;
    std::vector<std::pair<int, std::string>> answers;  // frame due, packet
    int frame = 0;
    int answerFrames = 0;
    int requests = 0;
    const auto step = [&] {
        headless.Step();
        ++frame;
        for (const std::string& packet : wire.sent) {
            if (packet != request) continue;
            ++requests;
            if (answerFrames == Never) continue;
            serverSeated = !serverSeated;
            answers.emplace_back(frame + answerFrames, Text::Format("rest 1 {0} {1}", Player, serverSeated ? 1 : 0));
        }
        std::erase(wire.sent, request);
        std::erase_if(answers, [&](const std::pair<int, std::string>& answer) {
            if (answer.first > frame) return false;
            App().HandlePacket(answer.second);
            return true;
        });
    };
    struct Case {
        int answerFrames;
        int tapAfterRequest;  // frames
    };
    for (const Case c : {Case{0, 0}, Case{0, 1}, Case{0, 5}, Case{3, 0}, Case{3, 1}, Case{3, 2}, Case{3, 4},
                         Case{20, 10}, Case{Never, 1}, Case{Never, 60}}) {
        SCOPED_TRACE(testing::Message() << "answer after " << c.answerFrames << ", tap after " << c.tapAfterRequest);
        answerFrames = c.answerFrames;
        App().HandlePacket(
            Text::Format("in 3 1 2001 {0} {1} 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0", Beside.x, Beside.y));
        const int before = requests;
        for (int i = 0; i < 6 * 60 && requests == before; ++i) step();
        ASSERT_EQ(requests, before + 1) << "the idle character asks to sit";
        for (int i = 0; i < c.tapAfterRequest; ++i) step();
        wire.sent.clear();
        const ui::Vec2 at = OnActor(3, 2001);
        for (int tap = 0; tap < 2; ++tap) {
            Pointer(Kind::Down, 1, at);
            step();
            Pointer(Kind::Up, 1, at);
            step();
        }
        for (int i = 0; i < 4 * 60 && wire.SentStartingWith({"u_s"}).empty(); ++i) step();
        EXPECT_EQ(wire.SentStartingWith({"u_s"}), std::vector<std::string>{"u_s 0 3 2001"});
        for (int i = 0; i < 60 && !answers.empty(); ++i) step();
        EXPECT_EQ(App().movement->playerResting, serverSeated) << "the client knows the server's state";

        App().skills->CancelAttackApproach();
        App().targetHud->SetTarget(0, 0);
        App().HandlePacket("out 3 2001");
        for (int i = 0; i < 4 * 60; ++i) step();
    }
}

// A double tap on a monster is for the monster wherever loot lies: under the monster (where a slime stands on the
// jelly of one that fell there), under the player beside it, or nowhere. A tap on loot with no monster over it still
// picks the loot up.
TEST_F(WorldInputTest, ADoubleTapOnAMonsterAttacksItAlsoWhereLootLiesUnderIt) {
    App().HandlePacket("ski 1 2");  // the basic attacks
    constexpr Cell Beside{HeadlessApp::EntryCell.x + 1, HeadlessApp::EntryCell.y};
    const auto tapAt = [this](ui::Vec2 at, int taps) {
        for (int tap = 0; tap < taps; ++tap) {
            Pointer(Kind::Down, 1, at);
            headless.Step(2);
            Pointer(Kind::Up, 1, at);
            headless.Step(2);
        }
    };
    struct Case {
        const char* loot;
        std::optional<Cell> lootCell;
    };
    for (const Case c : {Case{"under the monster", Beside}, Case{"under the player", HeadlessApp::EntryCell},
                         Case{"none", std::nullopt}}) {
        SCOPED_TRACE(c.loot);
        if (c.lootCell) App().HandlePacket(Text::Format("drop 2001 90 {0} {1} 1 0 0 0", c.lootCell->x, c.lootCell->y));
        App().HandlePacket(
            Text::Format("in 3 1 2001 {0} {1} 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0", Beside.x, Beside.y));
        headless.Step(3);
        tapAt(OnActor(3, 2001), 2);
        EXPECT_EQ(App().targetHud->selectedTarget, (ActorKey{3, 2001}));
        EXPECT_TRUE(App().skills->pendingAttack || App().skills->awaitingAttackTarget == (ActorKey{3, 2001}))
            << "no attack on the monster";
        EXPECT_FALSE(App().groundItems->pickupDestination || App().groundItems->requestedPickup) << "the loot taken";
        App().skills->CancelAttackApproach();
        App().targetHud->SetTarget(0, 0);
        App().HandlePacket("out 3 2001");
        headless.Advance(1);

        if (!c.lootCell) continue;
        // With the monster gone, the same loot takes a tap on its marker.
        const ui::Vec2 marker = App().groundItems->groundItems.at(90).PanelPoint;
        tapAt(marker, 1);
        EXPECT_TRUE(App().groundItems->pickupDestination || App().groundItems->requestedPickup) << "the loot left";
        App().groundItems->CancelGroundPickup();
        App().HandlePacket("out 9 90");
        headless.Advance(1);
    }
}

TEST_F(WorldInputTest, AnotherButtonOrAWorldNotLoadedDoesNothing) {
    Pointer(Kind::Down, 0, Middle, 1);
    Pointer(Kind::Up, 0, Middle, 1);
    EXPECT_FALSE(Walking());
    EXPECT_EQ(App().worldInput->first, -1);

    App().worldLoaded = false;
    Pointer(Kind::Down, 1, Middle);
    EXPECT_EQ(App().worldInput->first, -1);
    Pointer(Kind::Up, 1, Middle);
    App().worldLoaded = true;
    EXPECT_FALSE(Walking());
}

TEST_F(WorldInputTest, TwoFingersPinchToZoomAndTheOneLeftOrbitsWithoutTapping) {
    const float wide = FieldOfView();
    Pointer(Kind::Down, 1, {700, 330});
    Pointer(Kind::Down, 0, {720, 330});  // the mouse is never a second finger
    EXPECT_EQ(App().worldInput->second, -1);
    Pointer(Kind::Down, 2, {800, 330});
    EXPECT_EQ(App().worldInput->second, 2);
    // Spreading from 100 to 125 pixels narrows the view by that ratio (as the camera's zoom computes it).
    Pointer(Kind::Move, 2, {825, 330});
    const float expected = glm::degrees(2 * std::atan(std::tan(glm::radians(wide) / 2) * 0.8f));
    EXPECT_NEAR(FieldOfView(), std::max(expected, MobileWorld::MinFieldOfView), 1e-3);

    Pointer(Kind::Up, 1, {700, 330});
    EXPECT_EQ(App().worldInput->first, 2);
    const float heading = World().cameraHeading;
    Pointer(Kind::Move, 2, {828, 330});  // within the tap slop, yet it orbits at once
    EXPECT_FLOAT_EQ(World().cameraHeading - heading, 3 * MobileWorld::HeadingPerPixel);
    Pointer(Kind::Up, 2, {828, 330});
    EXPECT_FALSE(Walking()) << "lifting the last finger of a pinch is no tap";
}

TEST_F(WorldInputTest, FingersCloserThanEightPixelsDoNotZoom) {
    const float before = FieldOfView();
    Pointer(Kind::Down, 1, {700, 330});
    Pointer(Kind::Down, 2, {705, 330});
    Pointer(Kind::Move, 2, {707, 330});
    EXPECT_FLOAT_EQ(FieldOfView(), before);
    Pointer(Kind::Move, 2, {716, 330});  // 7 -> 16: the first distance is still too short
    EXPECT_FLOAT_EQ(FieldOfView(), before);
    Pointer(Kind::Move, 2, {740, 330});  // 16 -> 40 zooms in
    EXPECT_LT(FieldOfView(), before);
    Pointer(Kind::Cancel, 2, {740, 330});
    Pointer(Kind::Cancel, 1, {700, 330});
    EXPECT_EQ(App().worldInput->first, -1);
    EXPECT_EQ(App().worldInput->second, -1);
}

TEST_F(WorldInputTest, TheWheelZoomsOutTowardsTheUserAndIn) {
    const float before = FieldOfView();
    ui::Panel& panel = *App().panel;
    const ui::Vec2 at = panel.PanelToScreen(Middle);
    headless.Runner().Inject([&panel, at] { panel.Wheel(at, {0, 2}); });
    headless.Runner().Step(1, 0.0);
    const float expected = glm::degrees(2 * std::atan(std::tan(glm::radians(before) / 2) * 1.21f));
    EXPECT_NEAR(FieldOfView(), std::min(expected, MobileWorld::MaxFieldOfView), 1e-3);
    headless.Runner().Inject([&panel, at] { panel.Wheel(at, {0, -2}); });
    headless.Runner().Step(1, 0.0);
    EXPECT_NEAR(FieldOfView(), before, 1e-3);
}

TEST_F(WorldInputTest, TouchEventsOfTwoFingersFromTheDesktopPinch) {
    DesktopInput desktop(*App().panel);
    desktop.SetScreen({1280, 720}, {1, 1});
    const auto finger = [&](Uint32 type, SDL_FingerID id, float x) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x / 1280;
        event.tfinger.y = 0.5f;
        headless.Runner().Inject([&desktop, event, this] { desktop.Handle(event, headless.Now()); });
        headless.Runner().Step(1, 0.0);
    };
    const float before = FieldOfView();
    finger(SDL_FINGERDOWN, 41, 800);
    finger(SDL_FINGERDOWN, 42, 700);
    finger(SDL_FINGERMOTION, 41, 760);  // 100 -> 60: pinching together widens the view
    EXPECT_GT(FieldOfView(), before);
    finger(SDL_FINGERUP, 41, 760);
    finger(SDL_FINGERUP, 42, 700);
    EXPECT_EQ(App().worldInput->first, -1);
    EXPECT_FALSE(Walking());
}

TEST_F(WorldInputTest, ArrowKeysAndWasdHoldTheJoystick) {
    Movement& movement = *App().movement;
    struct Case {
        ui::Key first;
        ui::Key second;
    };
    for (const Case c : {Case{ui::Key{'w'}, ui::Key{'d'}}, Case{ui::Key::Up, ui::Key::Right}}) {
        Key(c.first, true);
        EXPECT_EQ(movement.joystickPointer, WorldInput::KeyboardPointer);
        EXPECT_EQ(movement.movement, (ui::Vec2{0, 1}));
        EXPECT_TRUE(movement.stepEndsAt > 0 || movement.predictedCell == movement.playerCell);
        Key(c.second, true);
        EXPECT_NEAR(movement.movement.x, std::sqrt(0.5f), 1e-6);
        EXPECT_NEAR(movement.movement.y, std::sqrt(0.5f), 1e-6);
        Key(c.first, false);
        EXPECT_EQ(movement.movement, (ui::Vec2{1, 0}));
        Key(c.second, false);
        EXPECT_EQ(movement.joystickPointer, -1);
        EXPECT_EQ(movement.movement, (ui::Vec2{0, 0}));
    }
}

TEST_F(WorldInputTest, KeysTypedIntoAFieldOrWhileAFingerHoldsTheJoystickDoNotSteer) {
    Movement& movement = *App().movement;
    auto field = std::make_shared<ui::TextField>();
    App().pages->Surface->Add(field);
    App().panel->SetFocus(field.get());
    Key(ui::Key{'s'}, true);
    EXPECT_EQ(movement.joystickPointer, -1);
    Key(ui::Key{'s'}, false);
    App().panel->SetFocus(nullptr);

    movement.TakeJoystick(1);
    Key(ui::Key{'a'}, true);
    EXPECT_EQ(movement.joystickPointer, 1);
    EXPECT_EQ(movement.movement, (ui::Vec2{0, 0}));
    Key(ui::Key{'a'}, false);
    EXPECT_EQ(movement.joystickPointer, 1);
}

}  // namespace
}  // namespace quorvel
