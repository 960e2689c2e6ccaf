/*
 * Sends weather, dowsing and quest target packets through the recording connection and checks what
 * the scene overlay makes of them. Weather ends up in shader globals, in the overlay's background
 * colour and in the drops or flakes it paints, and the effects option scales or stops all of
 * these. The direction arrow serves both dowsing and the tracked quest, blinking for the former
 * only. Time advances only as the tests step the app or pass a time, so blinking, fading and
 * drawing can be checked exactly.
 */
#include "play/SceneOverlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "app/MobileApp.h"
#include "platform/core/Preferences.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ShaderProperties.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Element.h"
#include "platform/ui/Painter.h"
#include "support/HeadlessApp.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

using Weather = SceneOverlay::Weather;

class SceneOverlayTest : public ::testing::Test {
protected:
    SceneOverlayTest() { headless.EnterWorld(Player); }

    static constexpr std::int32_t Player = 77;
    SceneOverlay& Overlay() { return *headless.App().sceneOverlay; }
    void Receive(const std::string& line) {
        // The cast relies on the app's game connection being the recording one that EnterWorld set
        // up.
        static_cast<RecordingConnection*>(headless.App().game.get())->Receive(line);
        headless.Step();
    }
    glm::vec4 Global(std::string_view name) {
        const glm::vec4* value =
            headless.Runner().GetEngine().GetScene().Globals().Vector(scene::ShaderPropertyId(name));
        // The -1 stands for a global that was never set, which keeps it apart from the zeros
        // written when the option is off.
        return value ? *value : glm::vec4(-1);
    }
    // The vertices the overlay's drawing makes over a 1280 x 720 content box at time `t`.
    std::size_t DrawnVertices(double t) {
        ui::DrawList list;
        ui::Painter painter(list, {0, 0, 1280, 720});
        Overlay().DrawWeather(painter, {0, 0, 1280, 720}, t);
        return list.vertices.size();
    }
    // Reads the overlay's own style, so the background colour must have been set there before.
    ui::Color Background() {
        return std::get<ui::Color>(*Overlay().weatherOverlay->Style().Get(ui::PropertyId::BackgroundColor));
    }
    // Mode 0 is off, 1 reduced and 2 full. The overlay is told to apply the weather after the
    // option is written, so that it works with the new mode.
    void SetMode(int mode) {
        headless.Prefs().SetInt("quorvel.options.weather-effects", mode);
        Overlay().ApplyWeather();
        headless.Step();
    }

    HeadlessApp headless;
};

TEST_F(SceneOverlayTest, WeatherPacketsAreCheckedForTheirMapAndConsistency) {
    struct Case {
        const char* packet;
        Weather kind;
        bool shown;
    };
    // The fields are map, kind, night, duration, next kind and next night. A refused packet leaves
    // the earlier weather standing, so the snow of the fourth case must last through all the
    // refused ones until the fog replaces it. The final packet of zeros is valid and clears the
    // weather.
    const Case cases[] = {
        {"weather 1 2 1 600 1 0", Weather::None, false},  // sunshine at night
        {"weather 1 1 0 600 2 0", Weather::Rain, true},
        {"weather 2 6 0 0 6 0", Weather::Rain, true},  // another map
        {"weather 1 6 0 0 6 0", Weather::Snow, true},
        {"weather 1 6 0 10 6 0", Weather::Snow, true},  // snow has no duration
        {"weather 1 3 0 600 0 0", Weather::Snow, true},  // nothing next
        {"weather 1 3 0 600 2 1", Weather::Snow, true},  // sunshine next, at night
        {"weather 1 7 0 600 1 0", Weather::Snow, true},  // no such kind
        {"weather 1 1 2 600 1 0", Weather::Snow, true},  // night is 0 or 1
        {"weather 1 1 0 600 1", Weather::Snow, true},    // a field short
        {"weather 1 4 1 600 4 1", Weather::Fog, true},
        {"weather 1 0 0 0 0 0", Weather::None, false},
    };
    for (const Case& c : cases) {
        Receive(c.packet);
        EXPECT_EQ(Overlay().weatherKind, c.kind) << c.packet;
        EXPECT_EQ(Overlay().weatherOverlay->IsDisplayed(), c.shown) << c.packet;
    }
}

TEST_F(SceneOverlayTest, TintsFollowTheKindTheNightAndTheOption) {
    Receive("weather 1 1 0 600 2 0");
    EXPECT_EQ(Global("_QuorvelWeatherAmbient"), glm::vec4(232, 235, 242, 255) / 255.0f) << "reduced by default";
    // Reduced mode scales the tint's full opacity of 0.08 by 0.35, giving 0.028. The ambient
    // colour is not scaled by that factor but has a lighter value for this mode.
    EXPECT_FLOAT_EQ(Background().a, 0.08f * 0.35f);
    SetMode(2);
    EXPECT_EQ(Global("_QuorvelWeatherAmbient"), glm::vec4(207, 217, 232, 255) / 255.0f);
    Receive("weather 1 4 1 600 4 1");
    EXPECT_EQ(Global("_QuorvelWeatherAmbient"), glm::vec4(165, 180, 210, 255) / 255.0f) << "night";
    EXPECT_EQ(Global("_QuorvelWeatherFogColor"), glm::vec4(44, 54, 74, 255) / 255.0f);
    // The third component switches the fog: it is 1 here and 0 once the option is off.
    EXPECT_EQ(Global("_QuorvelWeatherFogRange"), glm::vec4(8, 48, 1, 0));
    EXPECT_FLOAT_EQ(Background().a, 0.32f);

    SetMode(0);
    EXPECT_FALSE(Overlay().weatherOverlay->IsDisplayed());
    // Zero and not -1: switching off writes the global anew instead of leaving the last tint in
    // the scene.
    EXPECT_EQ(Global("_QuorvelWeatherAmbient"), glm::vec4(0));
    EXPECT_EQ(Global("_QuorvelWeatherFogRange").z, 0) << "no fog with the option off";
}

TEST_F(SceneOverlayTest, RainAndSnowDrawTheirDropsAndFlakes) {
    Receive("weather 1 1 0 600 2 0");
    const std::size_t reducedRain = DrawnVertices(3.5);
    SetMode(2);
    const std::size_t fullRain = DrawnVertices(3.5);
    ASSERT_GT(reducedRain, 0u);
    EXPECT_EQ(reducedRain % 24, 0u);
    // Multiplied crosswise to compare vertices per drop without a division: fullRain / 80 must
    // equal reducedRain / 24.
    EXPECT_EQ(fullRain * 24, reducedRain * 80) << "80 drops in full, 24 reduced, each drawn alike";

    Receive("weather 1 6 0 0 6 0");
    EXPECT_EQ(DrawnVertices(3.5), 140u * 9) << "140 flakes of 9 vertices in full";
    SetMode(1);
    EXPECT_EQ(DrawnVertices(3.5), 58u * 9);
    ui::DrawList list;
    ui::Painter painter(list, {0, 0, 640, 480});
    // Called directly with a count of three, apart from weather and option. Each flake uses 24
    // indices over its nine vertices, 72 in all.
    SceneOverlay::DrawSnow(painter, {640, 480}, 12.25, 3);
    EXPECT_EQ(list.indices.size(), 3u * 24);
    SetMode(0);
    // DrawWeather is called here by the test itself, so the option must stop the drawing too and
    // not just hide the overlay.
    EXPECT_EQ(DrawnVertices(3.5), 0u);
}

TEST(SceneOverlayFlakeTest, FlakeSamplesAreHashesInTheUnitRange) {
    EXPECT_EQ(SceneOverlay::FlakeSample(0), 0.0f);
    float largest = 0;
    // With this many inputs the largest sample should come close to 1, which shows that the range
    // is used to its end without reaching it.
    for (std::uint32_t v = 1; v < 200000; ++v) largest = std::max(largest, SceneOverlay::FlakeSample(v));
    EXPECT_LT(largest, 1.0f);
    EXPECT_GT(largest, 0.99f);
    // A NaN is not equal to itself, so this fails if the largest input gives no proper number.
    EXPECT_EQ(SceneOverlay::FlakeSample(0xffffffffu), SceneOverlay::FlakeSample(0xffffffffu));
}

TEST_F(SceneOverlayTest, TheDowsingArrowBlinksForFourSecondsAndFadesInTheLast) {
    Receive("hidn 0 3.2 1 1");
    EXPECT_EQ(Overlay().dowsingStartedAt, -1) << "beyond pi";
    Receive("hidn 0 nan 1 1");
    Receive("hidn 0 1.5 1 70000");
    // No dowsing is -1, so neither the NaN angle nor the overlarge last number may start one.
    EXPECT_EQ(Overlay().dowsingStartedAt, -1);
    Receive("hidn 0 1.5708 0 0");
    const double started = Overlay().dowsingStartedAt;
    ASSERT_GE(started, 0);
    // The packet's angle is in radians and the stored one in degrees: 1.5708 * 180 / pi is about
    // 90.
    EXPECT_NEAR(Overlay().dowsingAngle, 90, 0.01);
    ui::Element& arrow = *Overlay().directionArrow;
    int shownFrames = 0, hiddenFrames = 0;
    float lastOpacity = 1;
    // Fifty frames of 0.1 seconds make five seconds, which runs past the end at four.
    for (int frame = 1; frame <= 50; ++frame) {
        headless.Advance(0.1);
        const double age = headless.Now() - started;
        // The blink follows the app's clock and not the arrow's age, in phases of 0.4 seconds: at
        // 1.0 the quotient floors to 2 and the arrow is off, at 1.3 it floors to 3 and the arrow
        // is on.
        const bool blinkOn = static_cast<long>(std::floor(headless.Now() / 0.4)) % 2 != 0;
        SCOPED_TRACE(age);
        EXPECT_EQ(arrow.IsDisplayed(), age < 4 && blinkOn);
        if (!arrow.IsDisplayed()) {
            ++hiddenFrames;
            continue;
        }
        ++shownFrames;
        lastOpacity = std::get<float>(*arrow.Style().Get(ui::PropertyId::Opacity));
        // Full opacity until age 3, then what is left of the fourth second: 0.3 at age 3.7.
        EXPECT_NEAR(lastOpacity, std::min(1.0, 4 - age), 1e-4);
    }
    EXPECT_GT(shownFrames, 10);
    EXPECT_GT(hiddenFrames, 10);
    EXPECT_LT(lastOpacity, 1) << "fading in the last second";
}

TEST_F(SceneOverlayTest, WithoutDowsingTheArrowPointsSteadilyTowardTheTrackedQuest) {
    ui::Element& arrow = *Overlay().directionArrow;
    headless.Step();
    EXPECT_FALSE(arrow.IsDisplayed()) << "nothing tracked";
    const Cell entry = HeadlessApp::EntryCell;
    Receive(Text::Format("target {0} {1} {2} 5", entry.x + 10, entry.y, HeadlessApp::MapId));
    // From the first to the last of these frames pass 0.5 seconds, longer than a blink phase of
    // 0.4, so a blinking arrow would be caught hidden.
    for (int frame = 0; frame < 6; ++frame) {
        headless.Advance(0.1);
        ASSERT_TRUE(arrow.IsDisplayed()) << "no blinking while only a quest is tracked, frame " << frame;
        EXPECT_EQ(std::get<float>(*arrow.Style().Get(ui::PropertyId::Opacity)), 1.0f);
    }
    glm::vec2 feet, d;
    ASSERT_TRUE(headless.App().world->TryGetActorFeetScreenPoint(1, Player, feet));
    ASSERT_TRUE(headless.App().world->TryGetQuestScreenDirection(
        {static_cast<float>(entry.x + 10), static_cast<float>(entry.y)}, feet, d));
    // The rotation counts from straight up: a direction of (0, -1) gives 0 degrees and (1, 0)
    // gives 90. The factor turns radians into degrees.
    EXPECT_NEAR(std::get<float>(*arrow.Style().Get(ui::PropertyId::Rotate)),
                std::atan2(d.x, -d.y) * 57.29578, 1e-3);

    Receive(Text::Format("target {0} {1} {2} 5", entry.x, entry.y, HeadlessApp::MapId));
    headless.Step();
    EXPECT_FALSE(arrow.IsDisplayed()) << "standing on the destination gives no direction";
    Receive(Text::Format("target 3 3 {0} 5", HeadlessApp::MapId + 1));
    headless.Step();
    EXPECT_FALSE(arrow.IsDisplayed()) << "a destination on another map";
}

}  // namespace
}  // namespace quorvel
