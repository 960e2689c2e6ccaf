// Draws the client's own built-in art with the UI toolkit and writes it as PNG into a resources folder:
// the landscape behind the account pages, the logo over it, the icons and portraits of the catalogs, the
// inventory window's frame, tabs and cells, the status panel's frame, gauges and portraits, the target panel's
// frame and bars, the quest journal's frame, slot and reward icons, the top-notice strip's banner and chevron,
// the dowsing arrow and the story slides, the skill window's frame, tabs and cells, the encyclopedia's panes, tabs,
// markers and map pictures, the trade window's parts and the shop signs, and the actors' sprite libraries with
// their atlases. Run by hand when the art changes:
//   build/dev/tools/art/art resources/Quorvel
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "art/ActorArt.h"
#include "art/ArtKit.h"
#include "art/CatalogArt.h"
#include "art/DamageArt.h"
#include "art/EncyclopediaArt.h"
#include "art/EquipmentArt.h"
#include "art/FamilyArt.h"
#include "art/GroupArt.h"
#include "art/ExchangeArt.h"
#include "art/HudArt.h"
#include "art/InventoryArt.h"
#include "art/NoticeArt.h"
#include "art/NpcArt.h"
#include "art/QuestArt.h"
#include "art/SceneArt.h"
#include "art/SkillWindowArt.h"
#include "art/StatusArt.h"
#include "art/TargetArt.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextEngine.h"
#include "platform/ui/controls/Label.h"

namespace quorvel::art {
namespace {

// A ridge line of summed waves, filled down to the bottom of the picture.
void Ridge(Painter& painter, const Rect& rect, float base, float height, float seed, Color color) {
    painter.BeginPath();
    painter.MoveTo({rect.x, rect.Bottom()});
    for (float x = 0; x <= rect.width; x += 6) {
        const float u = x / rect.width;
        const float wave = 0.55f * std::sin(u * 5.1f + seed) + 0.3f * std::sin(u * 11.7f + seed * 2.3f) +
                           0.15f * std::sin(u * 29.0f + seed * 4.1f);
        const float peak = std::pow(std::abs(std::sin(u * 2.6f + seed * 0.7f)), 3.0f);
        painter.LineTo({rect.x + x, rect.y + base - height * (0.45f * wave + 0.75f * peak)});
    }
    painter.LineTo({rect.Right(), rect.Bottom()});
    painter.ClosePath();
    painter.Fill(color);
}

void DrawLandscape(Painter& painter, const Rect& r) {
    VerticalGradient(painter, r,
                     {{0.0f, Rgb(14, 18, 38)},
                      {0.32f, Rgb(44, 38, 78)},
                      {0.52f, Rgb(142, 72, 82)},
                      {0.64f, Rgb(226, 128, 74)},
                      {0.72f, Rgb(247, 190, 112)},
                      {1.0f, Rgb(247, 190, 112)}});
    // Stars high up, scattered by a small hash and fading towards the dawn.
    std::uint32_t state = 0x9e3779b9u;
    auto random = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state & 0xffffff) / float(0x1000000);
    };
    for (int i = 0; i < 220; ++i) {
        const float x = random() * r.width;
        const float depth = random();
        const float y = depth * depth * r.height * 0.42f;
        const float fade = 1 - y / (r.height * 0.42f);
        painter.BeginPath();
        painter.Circle({r.x + x, r.y + y}, 0.7f + random() * 1.1f);
        painter.Fill(Rgb(255, 244, 226, (0.2f + 0.6f * random()) * fade));
    }
    const Vec2 sun{r.x + r.width * 0.28f, r.y + r.height * 0.63f};
    Glow(painter, sun, {r.width * 0.6f, r.height * 0.45f}, Rgb(255, 176, 104, 0.45f));
    Glow(painter, sun, {r.height * 0.22f, r.height * 0.22f}, Rgb(255, 226, 170, 0.75f));
    painter.BeginPath();
    painter.Circle(sun, r.height * 0.045f);
    painter.Fill(Rgb(255, 247, 226));

    Ridge(painter, r, r.height * 0.71f, r.height * 0.12f, 0.4f, Rgb(150, 84, 96, 0.9f));
    Ridge(painter, r, r.height * 0.76f, r.height * 0.14f, 2.1f, Rgb(92, 52, 78));
    VerticalGradient(painter, {r.x, r.y + r.height * 0.68f, r.width, r.height * 0.14f},
                     {{0.0f, Rgb(255, 210, 160, 0)}, {0.6f, Rgb(255, 210, 160, 0.22f)}, {1.0f, Rgb(255, 210, 160, 0)}});
    Ridge(painter, r, r.height * 0.84f, r.height * 0.12f, 4.4f, Rgb(50, 30, 56));
    Ridge(painter, r, r.height * 0.93f, r.height * 0.10f, 6.0f, Rgb(22, 16, 32));
}

// The emblem: a faceted gem on a ring, in the client's golds.
void DrawEmblem(Painter& painter, const Rect& r) {
    const Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
    const float R = std::min(r.width, r.height) / 2;
    painter.BeginPath();
    painter.Circle(c, R * 0.92f);
    painter.Stroke(Rgb(232, 181, 74), {.width = R * 0.07f});
    painter.BeginPath();
    painter.Circle(c, R * 0.78f);
    painter.Stroke(Rgb(168, 118, 30, 0.8f), {.width = R * 0.025f});
    const Vec2 top{c.x, c.y - R * 0.62f}, bottom{c.x, c.y + R * 0.62f};
    const Vec2 left{c.x - R * 0.42f, c.y - R * 0.08f}, right{c.x + R * 0.42f, c.y - R * 0.08f};
    const Vec2 waist{c.x, c.y - R * 0.08f};
    auto facet = [&](std::vector<Vec2> points, Color color) {
        painter.BeginPath();
        painter.Polygon(points);
        painter.Fill(color);
    };
    facet({top, left, waist}, Rgb(255, 226, 150));
    facet({top, waist, right}, Rgb(232, 181, 74));
    facet({left, bottom, waist}, Rgb(190, 132, 40));
    facet({waist, bottom, right}, Rgb(140, 92, 22));
    painter.BeginPath();
    painter.Polygon(std::vector<Vec2>{top, right, bottom, left});
    painter.Stroke(Rgb(255, 240, 200, 0.9f), {.width = R * 0.02f, .join = ui::LineJoin::Round});
}

}  // namespace
}  // namespace quorvel::art

int main(int argc, char** argv) {
    using namespace quorvel;
    using namespace quorvel::art;
    if (argc != 2) {
        std::fprintf(stderr, "usage: art <resources/Quorvel folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    ui::TextEngine text;

    {
        ui::Panel panel({1920, 1080}, {1920, 1080});
        panel.SetTextEngine(&text);
        Canvas(panel, [](ui::Painter& painter, const ui::Rect& r) { DrawLandscape(painter, r); });
        Write(panel, folder / "hero-background-cinematic-sunrise.png");
    }
    {
        ui::Panel panel({960, 320}, {960, 320});
        panel.SetTextEngine(&text);
        ui::Element& emblem = Canvas(panel, [](ui::Painter& painter, const ui::Rect& r) {
            DrawEmblem(painter, {16, 36, 248, 248});
        });
        emblem.Style().SetWidth(280);
        auto word = std::make_shared<ui::Label>("QUORVEL");
        word->Style().SetPosition(ui::Position::Absolute);
        word->Style().SetLeft(292);
        word->Style().SetTop(62);
        word->Style().SetFontSize(112);
        word->Style().SetBold(true);
        word->Style().SetColor({1.0f, 0.82f, 0.48f, 1});
        panel.Root().Add(word);
        auto tagline = std::make_shared<ui::Label>("M O B I L E");
        tagline->Style().SetPosition(ui::Position::Absolute);
        tagline->Style().SetLeft(300);
        tagline->Style().SetTop(200);
        tagline->Style().SetFontSize(36);
        tagline->Style().SetColor({0.95f, 0.92f, 0.86f, 0.9f});
        panel.Root().Add(tagline);
        Write(panel, folder / "quorvel-logo.png");
    }
    WriteCatalogArt(folder);
    WriteInventoryArt(folder);
    WriteStatusArt(folder);
    WriteNoticeArt(folder);
    WriteSceneArt(folder);
    WriteTargetArt(folder);
    WriteExchangeArt(folder);
    WriteQuestArt(folder);
    WriteEncyclopediaArt(folder);
    WriteEquipmentArt(folder);
    WriteActorArt(folder);
    WriteDamageArt(folder);
    WriteHudArt(folder);
    WriteSkillWindowArt(folder);
    WriteNpcArt(folder, text);
    WriteFamilyArt(folder);
    WriteGroupArt(folder);
    return 0;
}
