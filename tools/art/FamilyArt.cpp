#include "art/FamilyArt.h"

#include <array>
#include <vector>

#include "art/ArtKit.h"

namespace quorvel::art {
namespace {

using namespace palette;

constexpr Vec2 StatusSheet{208, 408};
constexpr float StatusTop = 389;
constexpr float StatusSize = 18;
constexpr float OnlineLeft = 170;
constexpr float OfflineLeft = 189;
constexpr float ClassStep = 16;
constexpr float ClassSize = 12;

// A round presence mark: a lit green gem, or a dark grey one, in a box of `size` at `origin`.
void DrawPresence(Painter& painter, Vec2 origin, float size, bool online) {
    const Vec2 centre{origin.x + size / 2, origin.y + size / 2};
    const float radius = size * 0.38f;
    if (online) Glow(painter, centre, {size / 2, size / 2}, Rgb(120, 255, 150, 0.45f));
    painter.BeginPath();
    painter.Circle(centre, radius);
    painter.Fill(online ? Rgb(62, 200, 96) : Rgb(84, 90, 104));
    painter.BeginPath();
    painter.Circle({centre.x - radius * 0.3f, centre.y - radius * 0.3f}, radius * 0.35f);
    painter.Fill(online ? Rgb(200, 255, 210, 0.8f) : Rgb(150, 156, 168, 0.6f));
    painter.BeginPath();
    painter.Circle(centre, radius);
    painter.Stroke(online ? Rgb(20, 70, 34) : Rgb(30, 34, 42), {.width = size * 0.08f});
}

// A class badge: a coloured disc with the class's mark in ink (adventurer star, swordsman blade, archer arrow,
// mage orb, martial artist fist).
void DrawClass(Painter& painter, int index) {
    const std::array<Color, 5> Colors{Rgb(150, 128, 90), Rgb(170, 60, 52), Rgb(60, 140, 80), Rgb(80, 80, 170),
                                      Rgb(200, 130, 40)};
    const float x = ClassStep * static_cast<float>(index);
    const Vec2 c{x + ClassSize / 2, ClassSize / 2};
    painter.BeginPath();
    painter.Circle(c, 5.6f);
    painter.Fill(Colors[static_cast<std::size_t>(index)]);
    painter.BeginPath();
    switch (index) {
        case 0:
            painter.Polygon(std::vector<Vec2>{{c.x, c.y - 3.5f},
                                              {c.x + 1, c.y - 1},
                                              {c.x + 3.5f, c.y - 1},
                                              {c.x + 1.5f, c.y + 0.8f},
                                              {c.x + 2.2f, c.y + 3.4f},
                                              {c.x, c.y + 2},
                                              {c.x - 2.2f, c.y + 3.4f},
                                              {c.x - 1.5f, c.y + 0.8f},
                                              {c.x - 3.5f, c.y - 1},
                                              {c.x - 1, c.y - 1}});
            painter.Fill(Ink);
            break;
        case 1:
            painter.Polygon(std::vector<Vec2>{
                {c.x + 3, c.y - 3.6f}, {c.x + 3.6f, c.y - 3}, {c.x - 2, c.y + 2.6f}, {c.x - 2.6f, c.y + 2}});
            painter.Fill(Ink);
            break;
        case 2:
            painter.MoveTo({c.x - 3, c.y + 3});
            painter.LineTo({c.x + 3, c.y - 3});
            painter.Stroke(Ink, {.width = 1.1f});
            painter.BeginPath();
            painter.Polygon(std::vector<Vec2>{{c.x + 3.8f, c.y - 3.8f}, {c.x + 3.2f, c.y}, {c.x, c.y - 3.2f}});
            painter.Fill(Ink);
            break;
        case 3:
            painter.Circle(c, 2.4f);
            painter.Fill(Rgb(210, 220, 255));
            break;
        default:
            painter.RoundedRectangle({c.x - 2.8f, c.y - 2.4f, 5.6f, 4.8f}, 1.4f);
            painter.Fill(Ink);
            break;
    }
    painter.BeginPath();
    painter.Circle(c, 5.6f);
    painter.Stroke(Gold, {.width = 0.8f});
}

}  // namespace

void WriteFamilyArt(const std::filesystem::path& folder) {
    const std::filesystem::path family = folder / "Family";
    const std::filesystem::path friends = folder / "Friends";
    std::filesystem::create_directories(family);
    std::filesystem::create_directories(friends);
    WritePicture(StatusSheet, 1, family / "status.png", [](Painter& painter) {
        DrawPresence(painter, {OnlineLeft, StatusTop}, StatusSize, true);
        DrawPresence(painter, {OfflineLeft, StatusTop}, StatusSize, false);
    });
    WritePicture({ClassStep * 5, ClassSize}, 1, family / "classes.png", [](Painter& painter) {
        for (int index = 0; index < 5; ++index) DrawClass(painter, index);
    });
    WritePicture({24, 24}, 2, friends / "online.png", [](Painter& p) { DrawPresence(p, {0, 0}, 24, true); });
    WritePicture({24, 24}, 2, friends / "offline.png", [](Painter& p) { DrawPresence(p, {0, 0}, 24, false); });
}

}  // namespace quorvel::art
