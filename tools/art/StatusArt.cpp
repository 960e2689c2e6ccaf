/*
 * Paints the parts of a status panel and four round action pictures, and writes them into two
 * folders. The entry point first gathers the status pictures in a list, each with a stored draw
 * function, then writes them in one loop; the action pictures are written directly. The gauge and
 * portrait painters stand outside the unnamed namespaces because the header offers them to other
 * code. States, forms and actions travel as plain numbers, which must stay in step with the name
 * tables in the entry point.
 */
#include "art/StatusArt.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "art/ActorArt.h"
#include "art/ArtKit.h"

namespace quorvel::art {
namespace {

using namespace palette;

// Pixels per drawing unit, so the 256 × 96 frame is written at 512 × 192.
constexpr int Scale = 2;
// A portrait's disc and its dark rim; the picture is cut just outside them.
constexpr float PortraitRound = 35;

// The panel behind the portrait, the headings and the four gauges, which lie in wells at their own places.
void DrawFrame(Painter& painter) {
    painter.BeginPath();
    painter.RoundedRectangle({8, 4, 246, 88}, 14);
    painter.Save();
    VerticalGradient(painter, {8, 4, 246, 88}, {{0, Rgb(36, 46, 66, 0.94f)}, {1, Rgb(18, 24, 36, 0.94f)}});
    painter.Restore();
    StrokeRounded(painter, {8, 4, 246, 88}, 14, GoldDeep, 1.6f);
    // The headings' band and its rule.
    FillRounded(painter, {99, 2, 151, 19}, 6, Rgb(14, 19, 30, 0.9f));
    StrokeLine(painter, {104, 21.5f}, {245, 21.5f}, Rgb(168, 118, 30, 0.7f), 1);
    // Wells of the gauges.
    for (const Rect& well :
         {Rect{100, 25, 148, 16}, Rect{100, 44, 148, 16}, Rect{100, 63, 148, 5}, Rect{95, 74, 148, 7}}) {
        // The radius is half the height, at most 4: the 16-high wells get 4, the 5-high one 2.5
        // and the 7-high one 3.5. A well is 2 units larger each way than its gauge, such as 148 ×
        // 16 around 146 × 14, which leaves a border of one unit.
        FillRounded(painter, well, std::min(well.height / 2, 4.0f), Night);
        StrokeRounded(painter, well, std::min(well.height / 2, 4.0f), Edge, 0.8f);
    }
    // The portrait's round seat.
    FillCircle(painter, {52, 44}, 39, Night);
    // The seat comes after the panel and covers its left part. The thin inner ring lies 35 to 36
    // units from the centre, right around a portrait cut at PortraitRound.
    StrokeCircle(painter, {52, 44}, 39, Gold, 2.4f);
    StrokeCircle(painter, {52, 44}, 35.5f, Rgb(232, 181, 74, 0.3f), 1);
}

}  // namespace

void DrawBar(Painter& painter, Vec2 size, Color top, Color bottom) {
    const Rect rect{0, 0, size.x, size.y};
    painter.BeginPath();
    painter.RoundedRectangle(rect, std::min(size.y / 2, 3.0f));
    painter.Save();
    VerticalGradient(painter, rect, {{0, Shade(top, 1.25f)}, {0.45f, top}, {1, bottom}});
    painter.Restore();
    if (size.y >= 8) StrokeLine(painter, {3, 2.2f}, {size.x - 3, 2.2f}, Rgb(255, 255, 255, 0.35f), 1);
}

namespace {

// The specialist button: a gem in a round seat, lit when ready, pushed in while pressed, grey while blocked.
void DrawSpecialist(Painter& painter, int state) {
    // State is the index into the names in WriteStatusArt: 0 normal, 1 pressed, 2 disabled. A
    // pressed gem shrinks from 12 to 10.5 units, which makes it look pushed in.
    const Vec2 c{21, 21};
    const Color rim = state == 2 ? Rgb(110, 116, 128) : Gold;
    const Color gem = state == 2 ? Rgb(92, 98, 112) : state == 1 ? Rgb(142, 92, 230) : Rgb(176, 120, 255);
    FillCircle(painter, c, 19.5f, state == 1 ? Rgb(24, 18, 40) : Night);
    StrokeCircle(painter, c, 19.5f, rim, 2.2f);
    const float r = state == 1 ? 10.5f : 12;
    const std::vector<Vec2> diamond{{c.x, c.y - r}, {c.x + r * 0.8f, c.y}, {c.x, c.y + r}, {c.x - r * 0.8f, c.y}};
    painter.BeginPath();
    painter.Polygon(diamond);
    painter.Fill(gem);
    painter.BeginPath();
    // A pale veil over the upper right quarter makes a lit facet; it is weaker on the disabled
    // gem.
    painter.Polygon(std::vector<Vec2>{{c.x, c.y - r}, {c.x + r * 0.8f, c.y}, {c.x, c.y}});
    painter.Fill(Rgb(255, 255, 255, state == 2 ? 0.15f : 0.35f));
    if (state == 0) Glow(painter, c, {18, 18}, Rgb(190, 150, 255, 0.35f));
}

}  // namespace

// Layers go from back to front: disc, outfit glow, aura, bust, mask, rim. The mask has to follow
// the bust or the bust would cover it. Form 0 means no form, and then both aura and mask are left
// out.
void DrawPortrait(Painter& painter, int characterClass, int gender, int form) {
    static const std::array<Color, 4> formColors{Hex(0xd8a030), Hex(0xe04a2a), Hex(0x3ab0a0), Hex(0xa050e0)};
    const ActorLook look = PlayerLook(characterClass, gender);
    const Vec2 c{35, 35};
    FillCircle(painter, c, 34, Shade(OutfitColor(look.outfit), 0.45f));
    Glow(painter, {35, 28}, {34, 30}, Shade(OutfitColor(look.outfit), 1.1f));
    // Forms count from 1, so form 1 takes colour 0 and form 4 colour 3, while form 5 would wrap
    // round to colour 0. The max keeps the index valid for form 0, whose colour is looked up but
    // not used.
    const Color aura = formColors[static_cast<std::size_t>(std::max(form - 1, 0) % 4)];
    if (form > 0) Glow(painter, {35, 32}, {33, 33}, aura);
    DrawBust(painter, look, 70);
    // The form's mask over the eyes (a little below the middle, where the bust has them).
    if (form > 0) FillRounded(painter, {23, 31.5f, 24, 6}, 3, Shade(aura, 0.6f));
    // The rim reaches 34.75 units from the centre, just inside the cut at 35.
    StrokeCircle(painter, c, 34, Rgb(0, 0, 0, 0.35f), 1.5f);
}

namespace {

// The action bar's pictures: two heads for a party, a speech bubble, two arrows for a trade, a heart and a plus.
void DrawAction(Painter& painter, int action) {
    FillCircle(painter, {20, 20}, 19, Rgb(24, 31, 47));
    StrokeCircle(painter, {20, 20}, 19, Gold, 1.8f);
    // Action is the index into the names in WriteStatusArt; the default branch draws the last one,
    // 3, and would also take an unknown number.
    switch (action) {
        case 0:
            FillCircle(painter, {14, 15}, 4.5f, Ink);
            FillCircle(painter, {26, 15}, 4.5f, Ink);
            FillRounded(painter, {7, 21, 14, 10}, 5, Ink);
            FillRounded(painter, {19, 21, 14, 10}, 5, Ink);
            break;
        case 1:
            FillRounded(painter, {8, 10, 24, 16}, 6, Ink);
            painter.BeginPath();
            // The tail starts at y 25, one unit inside the bubble's bottom edge at 26, so no gap
            // shows between them.
            painter.Polygon(std::vector<Vec2>{{13, 25}, {19, 25}, {12, 31}});
            painter.Fill(Ink);
            // The dots repeat the colour of the backing disc and so look like holes in the bubble.
            for (const float x : {14.f, 20.f, 26.f}) FillCircle(painter, {x, 18}, 1.6f, Rgb(24, 31, 47));
            break;
        case 2:
            StrokeLine(painter, {9, 15}, {29, 15}, Ink, 2.6f);
            StrokeLine(painter, {24, 10}, {29, 15}, Ink, 2.6f);
            StrokeLine(painter, {31, 25}, {11, 25}, Gold, 2.6f);
            StrokeLine(painter, {16, 30}, {11, 25}, Gold, 2.6f);
            break;
        default:
            painter.BeginPath();
            painter.MoveTo({18, 29});
            // Two mirrored lobes: up the left side from the tip (18, 29) to the notch (18, 14),
            // then down the right side back to the tip.
            painter.BezierCurveTo({6, 21}, {8, 9}, {18, 14});
            painter.BezierCurveTo({28, 9}, {30, 21}, {18, 29});
            painter.ClosePath();
            painter.Fill(Rgb(228, 84, 104));
            StrokeLine(painter, {29, 24}, {29, 32}, Ink, 2.2f);
            StrokeLine(painter, {25, 28}, {33, 28}, Ink, 2.2f);
            break;
    }
}

}  // namespace

void WriteStatusArt(const std::filesystem::path& folder) {
    struct Picture {
        // An owned string, because the portraits' names are put together at run time.
        std::string name;
        Vec2 units;
        std::function<void(Painter&)> draw;
        float round = 0;  // cut to a disc of this radius
    };
    struct Gauge {
        const char* name;
        Vec2 size;
        Color top;
        Color bottom;
    };
    const Gauge gauges[] = {
        {"hp-green", {146, 14}, Rgb(50, 158, 70), Rgb(22, 98, 40)},
        {"hp-yellow", {146, 14}, Rgb(204, 148, 24), Rgb(136, 92, 8)},
        {"hp-red", {146, 14}, Rgb(206, 56, 46), Rgb(128, 24, 20)},
        {"mp", {146, 14}, Rgb(52, 112, 214), Rgb(22, 56, 140)},
        {"job", {146, 3}, Rgb(236, 170, 70), Rgb(190, 120, 30)},
        {"xp", {146, 5}, Rgb(190, 120, 255), Rgb(120, 60, 200)},
    };
    std::vector<Picture> status{{"frame", {256, 96}, DrawFrame}};
    for (const Gauge& g : gauges) {
        status.push_back({g.name, g.size, [g](Painter& p) { DrawBar(p, g.size, g.top, g.bottom); }});
    }
    const char* const states[] = {"sp-normal", "sp-pressed", "sp-disabled"};
    for (int state = 0; state < 3; ++state) {
        // The drawing runs later, in the writing loop, when this loop's variable is gone, so the
        // lambda must hold its own copy of the state.
        status.push_back({states[state], {42, 42}, [state](Painter& p) { DrawSpecialist(p, state); }});
    }
    // Portraits by class 0 to 4 and gender; the specialist forms 1 to 4 (the stand-in's, one for each of the
    // first four classes).
    for (int characterClass = 0; characterClass < 5; ++characterClass) {
        for (int gender = 0; gender < 2; ++gender) {
            // Classes are 40 apart and genders 20: class 2 with gender 1 gives 32000 + 80 + 20 =
            // 32100.
            status.push_back({std::to_string(32000 + characterClass * 40 + gender * 20),
                              {70, 70},
                              [=](Painter& p) { DrawPortrait(p, characterClass, gender, 0); },
                              PortraitRound});
            // Class 4 has no form portrait, so the loop yields ten plain portraits and eight with
            // a form.
            if (characterClass == 4) continue;
            const int form = characterClass + 1;
            // Forms take consecutive pairs of numbers: form 1 gives 32500 and 32501, form 4 gives
            // 32506 and 32507, clear of the plain portraits, which end at 32180.
            status.push_back({std::to_string(32498 + 2 * form + gender),
                              {70, 70},
                              [=](Painter& p) { DrawPortrait(p, characterClass, gender, form); },
                              PortraitRound});
        }
    }
    for (const Picture& picture : status) {
        WritePicture(picture.units, Scale, folder / "Status" / (picture.name + ".png"), picture.draw, picture.round);
    }
    // The order must match the cases in DrawAction.
    const char* const actions[] = {"player-party", "player-whisper", "player-trade", "player-friend"};
    for (int action = 0; action < 4; ++action) {
        WritePicture({40, 40}, Scale, folder / "Exchange" / (std::string(actions[action]) + ".png"),
                     [=](Painter& p) { DrawAction(p, action); });
    }
}

}  // namespace quorvel::art
