/*
 * Checks the speech bubbles that stand over actors: which messages get one, where it's placed and
 * when it goes. The fixture enters the headless world and adds one monster by packet; the tests
 * then call the speech code directly and move time on frame by frame. A bubble needs one frame to
 * be laid out before it can be placed, so the tests take two steps before they read a position.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "app/MobileApp.h"
#include "economy/ShopSigns.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Label.h"
#include "play/HudLayers.h"
#include "social/Speech.h"
#include "support/HeadlessApp.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
constexpr std::int32_t Monster = 2003;
constexpr Cell Entry = HeadlessApp::EntryCell;

// Speech bubbles over the actors of the headless world, on the manual clock.
class SpeechTest : public testing::Test {
protected:
    // The monster stands two cells along x from the entry cell. The headless app has to be
    // declared before the connection, which refers into it.
    SpeechTest() : connection(headless.EnterWorld(Player)) {
        Receive(Text::Format("in 3 2 {0} {1} {2} 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0", Monster, Entry.x + 2,
                             Entry.y));
    }

    Speech& Bubbles() { return *headless.App().speech; }
    // Steps one frame, so the packet has been handled when this returns.
    void Receive(const std::string& packet) {
        connection.Receive(packet);
        headless.Step();
    }
    // Null when the actor has no bubble; the key is the actor's type and id together.
    ElementRef Bubble(std::int32_t type, std::int32_t id) {
        const auto found = Bubbles().worldSpeech.find({type, id});
        return found == Bubbles().worldSpeech.end() ? nullptr : found->second.first;
    }
    // Reads the offset from the inline style, so it's meant for a bubble that has already been
    // placed.
    static ui::Vec2 Translate(const ui::Element& element) {
        const auto pair = std::get<ui::LengthPair>(*element.Style().Get(ui::PropertyId::Translate));
        return {pair.x.value, pair.y.value};
    }
    // The monster's head point in the layer's coordinates.
    ui::Vec2 Head() {
        glm::vec2 screen;
        EXPECT_TRUE(headless.App().world->TryGetActorScreenPoint(3, Monster, screen));
        return *HudLayers::LayerPoint(*Bubbles().speechLayer, screen);
    }

    HeadlessApp headless;
    RecordingConnection& connection;
};

// The same text shows on channels 0 and 13 and not on 10, 11 and 12. Channel 4 has bubbles too, as
// the long message below proves, so its two rows fail for other reasons: the id 0, and a text of
// which cleaning leaves nothing.
TEST_F(SpeechTest, OnlyTalkOnChannelsThatHaveBubblesShowsOne) {
    struct Case {
        std::int32_t channel;
        std::int32_t id;
        const char* message;
        bool shown;
    };
    const Case cases[] = {{0, Monster, "hi", true},       {13, Monster, "hi", true},  {11, Monster, "hi", false},
                          {10, Monster, "hi", false},     {12, Monster, "hi", false}, {4, 0, "hi", false},
                          {4, Monster, "\u200b\t", false}};
    for (const auto& c : cases) {
        // Clears both ids used in the table, or a bubble left by an earlier row would count for
        // the next.
        Bubbles().RemoveWorldSpeech({3, Monster});
        Bubbles().RemoveWorldSpeech({3, 0});
        Bubbles().ShowWorldSpeech(3, c.id, c.channel, c.message);
        EXPECT_EQ(Bubble(3, c.id) != nullptr, c.shown) << c.channel << " " << c.id;
    }
    // Cut to 512 characters.
    Bubbles().ShowWorldSpeech(3, Monster, 4, std::string(600, 'a'));
    EXPECT_EQ(Bubble(3, Monster)->Query<ui::Label>({}, "world-speech-text")->Text(), std::string(512, 'a'));
}

TEST_F(SpeechTest, ABubbleShowsOverTheHeadOnceLaidOutAndLivesFourSeconds) {
    Bubbles().ShowWorldSpeech(3, Monster, 4, "hello");
    const ElementRef bubble = Bubble(3, Monster);
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->ChildCount(), 3u) << "top, body and tail";
    headless.Step();
    EXPECT_FALSE(bubble->IsVisible()) << "hidden until laid out";
    headless.Step();
    ASSERT_TRUE(bubble->IsVisible());
    const float height = bubble->LayoutRect().height;
    ASSERT_GT(height, 18) << "the top's 6 and the tail's 12 pixels, and the text";
    ui::Vec2 head = Head();
    EXPECT_FLOAT_EQ(Translate(*bubble).x, head.x - Speech::SpeechTailX);
    // The bubble ends 2 pixels above the head point; with a shop sign the gap is 2 + 28 = 30.
    EXPECT_FLOAT_EQ(Translate(*bubble).y, head.y - height - 2);

    // Over a shop sign the bubble stands 28 pixels higher.
    headless.App().shopSigns->worldShopBanners[{3, Monster}] = std::make_shared<ui::Element>();
    headless.Step();
    EXPECT_FLOAT_EQ(Translate(*bubble).y, head.y - height - 30);
    headless.App().shopSigns->worldShopBanners.clear();

    // A second message replaces the bubble and its four seconds start again.
    headless.Advance(2);
    Bubbles().ShowWorldSpeech(3, Monster, 4, "again");
    EXPECT_EQ(bubble->Parent(), nullptr);
    const ElementRef second = Bubble(3, Monster);
    headless.Advance(2);
    headless.Advance(1.5);
    EXPECT_EQ(Bubble(3, Monster), second);
    headless.Advance(0.5);
    EXPECT_EQ(Bubble(3, Monster), nullptr) << "gone at exactly four seconds";
    EXPECT_EQ(second->Parent(), nullptr);
    EXPECT_TRUE(Bubbles().expiredSpeech.empty());
}

// The first layer leaves room, so the bubble starts 9 pixels left of the head point. In the second
// the right edge pushes it another 26 pixels left, to x - 35. In the third the left edge wins and
// it starts at 0.
TEST_F(SpeechTest, ABubbleKeepsInsideTheLayerAndHidesWithoutItsActor) {
    Bubbles().ShowWorldSpeech(3, Monster, 4, "hello");
    headless.Step();
    headless.Step();
    const float x = Head().x;
    // Keeps the left edge out of play in the first two cases and puts the head point beyond the
    // 100 pixel layer in the third.
    ASSERT_GT(x, 200);
    struct Case {
        float layerWidth;
        float left;
    };
    // Room for the bubble left of the point, the right edge reached, and a layer narrower than a bubble.
    const Case cases[] = {{x + 200, x - 9}, {x + 100, x - 35}, {100, 0}};
    for (const auto& c : cases) {
        // With the right edge released, the width alone decides how wide the layer is.
        Bubbles().speechLayer->Style().SetRight(ui::Length::Auto());
        Bubbles().speechLayer->Style().SetWidth(ui::Length::Px(c.layerWidth));
        headless.Step();
        headless.Step();
        EXPECT_FLOAT_EQ(Translate(*Bubble(3, Monster)).x, c.left) << c.layerWidth;
    }

    // The world holds no such actor: the bubble waits hidden, keeping its place and expiry.
    Bubbles().ShowWorldSpeech(3, 9999, 4, "nobody");
    headless.Step();
    headless.Step();
    ASSERT_TRUE(Bubble(3, 9999));
    EXPECT_FALSE(Bubble(3, 9999)->IsVisible());

    // "out" takes the bubble away at once.
    Receive(Text::Format("out 3 {0}", Monster));
    EXPECT_EQ(Bubble(3, Monster), nullptr);
}

}  // namespace
}  // namespace quorvel
