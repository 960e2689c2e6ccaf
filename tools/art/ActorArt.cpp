/*
 * Draws the game's actor sprites in code and writes them as atlas pictures with JSON libraries
 * that describe their animations. Painting is deferred: the Write functions for characters,
 * creatures and the stone marker add closures to a Sheet and receive cell numbers, which they
 * build into Library clips. Sheet::Write then paints the atlas and measures each cell's drawn box,
 * and Library::Write reads those boxes, so sheets must be written before the libraries that use
 * them. Characters are split into a body and separate parts that meet at the points AnchorsOf
 * computes. Ground marks are plain pictures without a library, and DrawBust paints a look directly
 * with the same drawing functions.
 */
#include "art/ActorArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "art/ArtKit.h"
#include "catalogs/CatalogData.h"

namespace quorvel::art {
namespace {

// Animation numbers the libraries carry.
constexpr int Idle = 0, Rest = 1, Hit = 2, Death = 4, Walk = 8, Attack = 10, AttackTwo = 11, Dance = 43;

// ---------------------------------------------------------------------------------------------------------------
// Atlases: a grid of equal cells, each drawn around its anchor (the sprite's pivot), y growing downwards.

using CellDraw = std::function<void(Painter&, Vec2 anchor)>;

// Cells are stored as closures and painted in Write. Libraries keep pointers to a sheet, so it
// must stay at its address and outlive them until they are written.
struct Sheet {
    // A cell's sprite: its drawn pixels and its anchor, so that an actor's bounds end where it is drawn.
    struct Box {
        // Pixels from the atlas's top-left with y downwards, whereas the pivot below is measured
        // upwards.
        int x, y, width, height;
        float pivotX, pivotY;  // fractions from the box's bottom-left
    };

    std::string name;
    int cellWidth;
    int cellHeight;
    int columns;
    Vec2 anchor;  // in the cell, from its top-left
    std::vector<CellDraw> cells;
    std::vector<Box> boxes;  // by cell, once written

    // The number returned stays valid because cells are only appended. It also fixes the place in
    // the grid: cell 13 of a sheet with 12 columns is in column 1 of row 1. Equal drawings are not
    // merged here; a caller that wants that keeps its own map, as bodyCell does.
    int Add(CellDraw draw) {
        cells.push_back(std::move(draw));
        return static_cast<int>(cells.size()) - 1;
    }
    // Rounds up: 13 cells in 12 columns give (13 + 11) / 12 = 2 rows, and no cells give 0.
    int Rows() const { return (static_cast<int>(cells.size()) + columns - 1) / columns; }
    // Works in two passes over the same grid: the first paints the cells, the second scans the
    // finished picture's alpha for the pixels that were really drawn.
    void Write(const std::filesystem::path& folder) {
        const Vec2 size{float(cellWidth * columns), float(cellHeight * Rows())};
        const Snapshot atlas = WritePicture(size, 1, folder / "Actors" / "Atlases" / (name + ".png"), [this](Painter& painter) {
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const float x = float(static_cast<int>(i) % columns * cellWidth);
                const float y = float(static_cast<int>(i) / columns * cellHeight);
                painter.Save();
                // The clip keeps a drawing that outgrows its cell from spilling into its
                // neighbours, where it would also widen their boxes. SetClip is given the cell at
                // four times the coordinates the drawing uses.
                painter.SetClip({x * 4, y * 4, float(cellWidth) * 4, float(cellHeight) * 4});
                cells[i](painter, {x + anchor.x, y + anchor.y});
                painter.Restore();
            }
        });
        // Boxes are looked up by cell number, so they are rebuilt from empty to stay in step with
        // cells if the sheet is written again.
        boxes.clear();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const int left = static_cast<int>(i) % columns * cellWidth, top = static_cast<int>(i) / columns * cellHeight;
            // The anchor's pixel is always inside, so the pivot stays within the box.
            const int ax = left + static_cast<int>(anchor.x), ay = top + static_cast<int>(anchor.y);
            // The box starts as the single pixel at the anchor, held inside the cell's right and
            // bottom edges, and grows over each pixel that is not fully transparent. An empty cell
            // thus still gets a box of 1 by 1 and the divisions below never meet a zero.
            int x0 = std::min(ax, left + cellWidth - 1), y0 = std::min(ay, top + cellHeight - 1), x1 = x0, y1 = y0;
            for (int y = top; y < top + cellHeight; ++y) {
                for (int x = left; x < left + cellWidth; ++x) {
                    if (atlas.At(x, y).a == 0) continue;
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
            }
            const int width = x1 - x0 + 1, height = y1 - y0 + 1;
            // Example: with the anchor at (36, 78) in its cell and drawn pixels from (20, 28) over
            // 32 by 52, the pivot is 16 / 32 = 0.5 across and 1 - 50 / 52, about 0.0385, up.
            boxes.push_back({x0, y0, width, height, (float(left) + anchor.x - float(x0)) / float(width),
                             1 - (float(top) + anchor.y - float(y0)) / float(height)});
        }
    }
};

// Names a cell without owning its sheet. The pair of pointer and number is also what Library uses
// to recognise a sprite it has already listed.
struct SpriteRef {
    const Sheet* sheet = nullptr;
    int cell = -1;
};

// ---------------------------------------------------------------------------------------------------------------
// Library descriptions (docs/formats.md, "Actor sprite libraries").

struct Layer {
    SpriteRef sprite;
    // Offset from the actor's feet, x to the right and y up, as Anchors gives it. Body layers
    // leave it at zero because the anchor of their cells is the feet.
    float x = 0, y = 0;  // pixels
    // This and the next two are written to the file only when one of them differs from its
    // default.
    int hairStyle = -1;
    int slot = 0;
    bool tintHair = false;
};

struct Frame {
    std::vector<Layer> layers;
    // How many animation frames the picture is held for; 1 is left out of the file.
    int repeat = 1;
    std::vector<int> partOrder;
};

// Offsets to two places; pivots need four, as a box of a few pixels moves by a pixel at the second.
std::string Number(float value, int places = 2) {
    // At least one decimal place is required, since it is the point that stops the stripping of
    // zeros: 5.50 becomes "5.5" and 10.00 becomes "10". A small negative such as -0.004 prints as
    // "-0.00" and ends as "0".
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// Clips become text as soon as they are added, with sprites referred to by their index in this
// library. The sprites themselves stay references until Write, because their boxes are not known
// before the sheets are painted.
class Library {
public:
    explicit Library(int idle) : idle_(idle) {}

    // Calls Sprite for each layer, so the order in which clips and layers are added decides the
    // sprite indices. Libraries built by the same sequence of calls therefore get equal clip text
    // even when their cells differ, which is what lets Write share clips.
    void Clip(int animation, int direction, bool loop, const std::vector<Frame>& frames) {
        std::string text = "{\"Animation\":" + std::to_string(animation) + ",\"Direction\":" + std::to_string(direction);
        if (loop) text += ",\"Loop\":true";
        text += ",\"Frames\":[";
        for (std::size_t f = 0; f < frames.size(); ++f) {
            if (f) text += ",";
            text += "{\"Layers\":[";
            for (std::size_t l = 0; l < frames[f].layers.size(); ++l) {
                const Layer& layer = frames[f].layers[l];
                if (l) text += ",";
                text += "[" + std::to_string(Sprite(layer.sprite)) + "," + Number(layer.x) + "," + Number(layer.y);
                // The fields are told apart by position, so one that differs brings all three
                // along: a weapon layer in slot 6 ends in ",-1,6,0", while a body layer stops
                // after its offset.
                if (layer.hairStyle != -1 || layer.slot != 0 || layer.tintHair) {
                    text += "," + std::to_string(layer.hairStyle) + "," + std::to_string(layer.slot) + "," +
                            (layer.tintHair ? "1" : "0");
                }
                text += "]";
            }
            text += "]";
            if (frames[f].repeat > 1) text += ",\"Repeat\":" + std::to_string(frames[f].repeat);
            if (!frames[f].partOrder.empty()) {
                text += ",\"PartOrder\":[";
                for (std::size_t i = 0; i < frames[f].partOrder.size(); ++i) {
                    text += (i ? "," : "") + std::to_string(frames[f].partOrder[i]);
                }
                text += "]";
            }
            text += "}";
        }
        text += "]}";
        clips_.push_back(std::move(text));
    }

    // A library whose clips an earlier one has too is written as that one's "Base", with its own sprites when
    // they differ: the characters share their animations and mostly their parts.
    void Write(const std::filesystem::path& folder, const std::string& key) const {
        // Static, so it spans all libraries written by the process, and the order of writing
        // matters: gear-0-0-body comes first and is stored whole. gear-1-0-body has the same clips
        // and sprites and is reduced to a "Base" entry, while gear-0-1-body shares the clips but
        // uses the other body sheet and adds its own sprites.
        static std::map<std::string, std::pair<std::string, std::string>> written;  // clips → (key, sprites)
        std::string sprites = "\"Atlases\":[";
        for (std::size_t i = 0; i < atlases_.size(); ++i) sprites += (i ? ",\"Atlases/" : "\"Atlases/") + atlases_[i]->name + "\"";
        sprites += "],\n\"Sprites\":[";
        for (std::size_t i = 0; i < sprites_.size(); ++i) {
            const Sheet& sheet = *sprites_[i].sheet;
            const int cell = sprites_[i].cell;
            // The search needs no end check: Sprite puts a sheet into atlases_ before it stores a
            // reference to one of its cells.
            int atlas = 0;
            while (atlases_[static_cast<std::size_t>(atlas)] != &sheet) ++atlas;
            // Throws std::out_of_range when the sheet has not been written yet, as its boxes are
            // still empty then.
            const Sheet::Box& box = sheet.boxes.at(static_cast<std::size_t>(cell));
            sprites += (i ? "," : "") + std::string("[") + std::to_string(atlas) + "," + std::to_string(box.x) + "," +
                       std::to_string(box.y) + "," + std::to_string(box.width) + "," + std::to_string(box.height) + "," +
                       Number(box.pivotX, 4) + "," + Number(box.pivotY, 4) + "]";
        }
        sprites += "]";
        std::string clips = "\"Clips\":[\n";
        for (std::size_t i = 0; i < clips_.size(); ++i) clips += (i ? ",\n" : "") + clips_[i];
        clips += "]";
        const std::string head = "{\"IdleAnimation\":" + std::to_string(idle_) + ",";
        std::string text;
        // The key includes the idle animation, so a library with another one does not borrow these
        // clips.
        if (const auto found = written.find(head + clips); found != written.end()) {
            text = "{\"Base\":\"" + found->second.first + "\"";
            if (found->second.second != sprites) text += ",\n" + sprites;
            text += "}\n";
        } else {
            // Only libraries written whole are recorded, so a "Base" names a file that holds the
            // clips itself and there are no chains to follow.
            written.emplace(head + clips, std::make_pair(key, sprites));
            text = head + sprites + ",\n" + clips + "}\n";
        }
        const auto file = folder / "Actors" / (key + ".json");
        // The temporary stream is flushed and closed at the end of the statement. Binary mode
        // keeps the line ends the same on each platform. The stream creates no folders, so
        // WriteActorArt has to make them first.
        std::ofstream(file, std::ios::binary) << text;
        std::printf("wrote %s\n", file.string().c_str());
    }

private:
    // Returns the index of a sprite in this library, listing it on first use together with its
    // sheet. Repeated poses thus cost one entry however many frames show them.
    int Sprite(const SpriteRef& ref) {
        const auto key = std::make_pair(ref.sheet, ref.cell);
        if (const auto found = index_.find(key); found != index_.end()) return found->second;
        bool known = false;
        for (const Sheet* sheet : atlases_) known = known || sheet == ref.sheet;
        if (!known) atlases_.push_back(ref.sheet);
        sprites_.push_back(ref);
        return index_[key] = static_cast<int>(sprites_.size()) - 1;
    }

    int idle_;
    std::vector<const Sheet*> atlases_;
    std::vector<SpriteRef> sprites_;
    std::map<std::pair<const Sheet*, int>, int> index_;
    std::vector<std::string> clips_;
};

// ---------------------------------------------------------------------------------------------------------------
// Characters: a small figure drawn from a pose in one of five views. Character space has x to the right and y up
// from the feet, in pixels.

struct Pose {
    // A pose with all defaults is the figure standing still; the animations return to it and
    // DrawLook uses it as it is.
    float bob = 0;
    float step = 0;      // walking phase −1..1
    float raise = 0;     // weapon arm raised, 0..1
    float reach = 0;     // weapon arm thrust forward, 0..1
    float lean = 0;      // pushed back by a blow, pixels
    float dance = 0;     // arms up, −1..1 alternating
    int stance = 0;      // 0 standing, 1 sitting, 2 kneeling, 3 lying

    // Poses serve as keys for sharing body cells. A new field must be added here as well, or two
    // poses that differ only in it would count as equal and show the same picture.
    auto Key() const { return std::tie(bob, step, raise, reach, lean, dance, stance); }
    bool operator<(const Pose& other) const { return Key() < other.Key(); }
};

// The five drawn facings of a player: the direction code and the turn from the front, leftwards.
struct View {
    int direction;
    float yaw;  // degrees: 0 front, 90 facing screen-left, 180 back
};
// The position in this array is the view index used for the cell lists of the parts, so perView
// and the loops over v have to keep the same order. The direction code is only what gets written
// to the clips.
constexpr View Views[5] = {{2, 0}, {7, 45}, {3, 90}, {4, 135}, {0, 180}};

// Where the parts sit for a pose and view.
struct Anchors {
    Vec2 head;
    Vec2 torso;
    Vec2 hand;   // the weapon hand
    Vec2 belt;
    bool visible = true;  // parts are drawn (not while lying)
};

// The one source of part positions: DrawFigure builds the body from it and the part layers are
// placed by it, so a change moves both together. Standing and seen from the front, the hip is at
// 21, the torso at (0, 32), the head at (0, 54), the belt at (0, 23) and the weapon hand at (-11,
// 27).
Anchors AnchorsOf(const Pose& pose, const View& view) {
    const float s = std::sin(view.yaw * Pi / 180), c = std::cos(view.yaw * Pi / 180);
    Anchors a;
    float hip = 21 + pose.bob;
    if (pose.stance == 1) hip = 10 + pose.bob;
    // Kneeling sets the hip outright and ignores bob, unlike standing and sitting.
    if (pose.stance == 2) hip = 13;
    const float lean = pose.lean * (c >= 0 ? 1 : -1);
    a.torso = {-lean * 0.5f * s + lean * 0.2f, hip + 11};
    a.head = {-lean * s * 0.9f, hip + 33};
    a.belt = {0, hip + 2};
    // The weapon hand: at the side, raised over the head for a swing, thrust forward (towards −x as it turns).
    const float side = 11 * c + (s > 0.3f ? -3 : 0);
    Vec2 hand{-side - 4 * s, hip + 6};
    // Seen from the side a full raise moves the hand from (-1, 27) to (-9, 53), close to head
    // height. From the front the horizontal terms vanish with s and the hand only rises.
    hand.x += (-8 * s) * pose.raise - 14 * s * pose.reach;
    hand.y += 26 * pose.raise + 6 * pose.reach;
    hand.x += pose.step * -5 * s;
    // A positive dance value raises this hand; a negative one raises the other hand in DrawFigure,
    // so alternating signs swap the arms.
    hand.y += pose.dance > 0 ? 22 * pose.dance : 0;
    a.hand = {hand.x - lean * s, hand.y};
    // The offsets above are still filled in for a lying pose but do not fit it, so users of the
    // anchors have to check this flag before placing a part.
    if (pose.stance == 3) a.visible = false;
    return a;
}

struct Palette {
    Color skin = Hex(0xf2c9a0);
    Color skinShade = Hex(0xd9a77e);
    Color shirt = Hex(0xe8e2d4);
    Color trousers = Hex(0x4a3b32);
    Color shoes = Hex(0x2e2420);
    Color eyes = Hex(0x2a2030);
};

void Ellipse(Painter& painter, Vec2 centre, Vec2 radius, Color color) {
    painter.Save();
    painter.Translate(centre);
    // A circle of the horizontal radius is flattened or stretched to the vertical one, so radius.x
    // must not be zero. The surrounding Save and Restore keep the scale from reaching later
    // drawing.
    painter.Scale({1, radius.y / radius.x});
    painter.BeginPath();
    painter.Circle({0, 0}, radius.x);
    painter.Fill(color);
    painter.Restore();
}

void Line(Painter& painter, Vec2 from, Vec2 to, float width, Color color) {
    painter.BeginPath();
    painter.MoveTo(from);
    painter.LineTo(to);
    painter.Stroke(color, {.width = width, .join = ui::LineJoin::Round, .cap = ui::LineCap::Round});
}

// The bare figure (undershirt and trousers): the body layer of every character.
void DrawFigure(Painter& painter, Vec2 anchor, const Pose& pose, const View& view, bool female) {
    const Palette p;
    // Turns character space, with y up from the feet, into the painter's y downwards: at(0, 54)
    // lies 54 pixels above the anchor.
    auto at = [&](float x, float y) { return Vec2{anchor.x + x, anchor.y - y}; };
    const float s = std::sin(view.yaw * Pi / 180), c = std::cos(view.yaw * Pi / 180);
    // A drawing of its own that uses neither the view nor the gender. It returns before the
    // anchors are asked for, since they describe an upright figure.
    if (pose.stance == 3) {
        // Lying on the side, head to the left.
        Line(painter, at(6, 5), at(26, 4), 7, p.trousers);
        Line(painter, at(8, 8), at(27, 9), 7, p.trousers);
        Ellipse(painter, at(29, 6), {4, 4}, p.shoes);
        painter.BeginPath();
        painter.RoundedRectangle({anchor.x - 14, anchor.y - 14, 24, 13}, 5);
        painter.Fill(p.shirt);
        Ellipse(painter, at(-22, 9), {12, 11}, p.skin);
        Ellipse(painter, at(-25, 11), {1.6f, 1}, p.eyes);
        return;
    }
    const Anchors a = AnchorsOf(pose, view);
    // Recovers the hip from the belt, which AnchorsOf puts 2 above it. If that offset changes,
    // this line has to follow.
    const float hip = a.belt.y - 2;
    // Blends the front and side widths: a male figure is 20 wide from the front, 12 from the side
    // and about 22.6 at 45 degrees.
    const float width = (female ? 17 : 20) * std::abs(c) + 12 * std::abs(s);
    // Legs: apart across the body, swinging along the facing.
    for (int leg = 0; leg < 2; ++leg) {
        const float sign = leg == 0 ? -1 : 1;
        const float phase = pose.step * sign;
        Vec2 top = at(sign * 4.5f * std::abs(c) + sign * 1.5f * s, hip);
        // A step shows sideways when turned and as a lifted foot from the front. With step 1 seen
        // from the side, the feet land at 5.5 and -5.5; from the front they stay apart and one
        // rises by 3.
        Vec2 foot = at(sign * 5 * std::abs(c) - phase * 7 * s + sign * 1.5f * s, std::max(0.0f, phase) * 3 * std::abs(c));
        if (pose.stance == 1) foot = at(sign * 5 * std::abs(c) - 12 * s, 3), top = at(sign * 4 * std::abs(c), hip);
        // One foot is set forward on the ground and the other back and 2 higher, instead of the
        // walking positions.
        if (pose.stance == 2) foot = leg == 0 ? at(-8 * s + sign * 4 * c, 0) : at(6 * s + sign * 4 * c, 2);
        Line(painter, top, foot, 7, Shade(p.trousers, leg == 0 && s > 0.3f ? 0.8f : 1));
        Ellipse(painter, {foot.x - 1.5f * s, foot.y - 1}, {4.5f, 3}, p.shoes);
    }
    // The skirt is painted after the legs so that it covers their tops.
    if (female) {
        painter.BeginPath();
        painter.Polygon(std::vector<Vec2>{at(-width / 2, hip + 6), at(width / 2, hip + 6), at(width / 2 + 4, hip - 5),
                                          at(-width / 2 - 4, hip - 5)});
        painter.Fill(p.trousers);
    }
    // Arms: the far one behind the body when turned.
    const Vec2 shoulderNear = at(-width / 2 * c - 2 * s - 1, hip + 19);
    const Vec2 shoulderFar = at(width / 2 * c + 2 * s + 1, hip + 19);
    const Vec2 hand = at(a.hand.x, a.hand.y);
    const Vec2 otherHand = at(width / 2 * c + 4 + pose.step * 5 * s, hip + 4 + (pose.dance < 0 ? -22 * pose.dance : 0));
    auto arm = [&](Vec2 from, Vec2 to) {
        Line(painter, from, to, 5.5f, p.shirt);
        Ellipse(painter, to, {3, 3}, p.skin);
    };
    const bool turned = s > 0.3f;
    if (turned) arm(shoulderFar, otherHand);
    painter.BeginPath();
    painter.RoundedRectangle({anchor.x + a.torso.x - width / 2, anchor.y - hip - 22, width, 24}, 6);
    painter.Fill(p.shirt);
    // Head.
    const Vec2 head = at(a.head.x, a.head.y);
    Ellipse(painter, head, {14, 13}, p.skin);
    // The cosines of the five views are about 1, 0.71, 0, -0.71 and -1. The limit of -0.3 parts
    // the three that show the face from the two that do not, and lies far enough from 0 for
    // rounding at 90 degrees not to matter. The other drawing functions use the same limit.
    if (c > -0.3f) {
        const float shift = -9 * s;
        const float spread = 5 * c;
        for (const float eye : {-1.0f, 1.0f}) {
            // In the full side view the spread is about zero, so the second eye would fall on the
            // first. The 45 degree view has s at about 0.71 and keeps both.
            if (eye > 0 && s > 0.8f) continue;
            const Vec2 e{head.x + shift + eye * spread, head.y + 1};
            Ellipse(painter, e, {1.8f, 2.6f}, p.eyes);
            Ellipse(painter, {e.x + 0.6f, e.y - 1}, {0.6f, 0.7f}, Color{1, 1, 1, 0.9f});
        }
        Ellipse(painter, {head.x + shift - spread - 2, head.y + 6}, {2.2f, 1.3f}, Color{0.95f, 0.5f, 0.5f, 0.45f});
        if (s < 0.8f) Ellipse(painter, {head.x + shift + spread + 2, head.y + 6}, {2.2f, 1.3f}, Color{0.95f, 0.5f, 0.5f, 0.45f});
    } else {
        Ellipse(painter, {head.x + 12 * std::abs(s) * (s > 0 ? 1.0f : -1.0f), head.y + 2}, {2.5f, 3.5f}, p.skinShade);
    }
    if (!turned) arm(shoulderFar, otherHand);
    // The weapon arm comes last, so it lies over the body and the head in each view.
    arm(shoulderNear, hand);
}

struct Outfit {
    Color main;
    Color trim;
};

// The festival costume's colours, as the item catalog gives them.
Outfit CostumeOutfit(std::int32_t vnum) {
    // An entry is found by a walk through the catalog. A vnum that is not there yields a default
    // Outfit and raises no error.
    for (const catalogs::ItemData& item : catalogs::Items()) {
        if (item.vnum == vnum) return {Hex(item.color), Hex(item.accent)};
    }
    return {};
}

// A long robe flaring from the shoulders to below the knees, with a sash across and a hem in the trim colour.
void DrawRobe(Painter& painter, Vec2 anchor, float width, float s, float c, const Outfit& outfit) {
    // The anchor is the torso's centre, 32 above the feet when standing, so the hem ends 10 above
    // the ground.
    const float top = anchor.y - 13, hem = anchor.y + 22;
    painter.BeginPath();
    painter.Polygon(std::vector<Vec2>{{anchor.x - width / 2, top + 3},
                                      {anchor.x + width / 2, top + 3},
                                      {anchor.x + width / 2 + 5, hem},
                                      {anchor.x - width / 2 - 5, hem}});
    painter.Fill(outfit.main);
    painter.BeginPath();
    painter.RoundedRectangle({anchor.x - width / 2, top, width, 9}, 4);
    painter.Fill(outfit.main);
    painter.BeginPath();
    painter.Rectangle({anchor.x - width / 2 - 5, hem - 3, width + 10, 3});
    painter.Fill(outfit.trim);
    if (c > -0.3f) {
        Line(painter, {anchor.x - width / 2 + 1 - 3 * s, top + 2}, {anchor.x + width / 2 - 1 - 3 * s, top + 15}, 3,
             outfit.trim);
        for (const float y : {top + 20, top + 27}) Ellipse(painter, {anchor.x - 4 * s, y}, {1.6f, 1.6f}, outfit.trim);
    }
}

// Armour over the torso: visual 0 a tunic in the class's colour, 1 a chain vest with the colour as trim, 2 the
// festival robe (a costume, in its own colours).
void DrawArmour(Painter& painter, Vec2 anchor, const View& view, bool female, const Outfit& outfit, int visual) {
    const float s = std::sin(view.yaw * Pi / 180), c = std::cos(view.yaw * Pi / 180);
    // Two pixels wider than the figure's own torso in both terms, so the shirt does not show at
    // the sides.
    const float width = (female ? 19 : 22) * std::abs(c) + 14 * std::abs(s);
    // The robe takes its colours from the catalog and ignores the outfit passed in, which is why
    // its caller can hand over an empty one.
    if (visual == 2) return DrawRobe(painter, anchor, width, s, c, CostumeOutfit(71));
    const Rect body{anchor.x - width / 2, anchor.y - 13, width, 22};
    painter.BeginPath();
    painter.RoundedRectangle(body, 6);
    painter.Fill(visual == 1 ? Hex(0x8d949c) : outfit.main);
    if (visual == 1) {
        // The rings are spaced 3.5 apart from 3 pixels inside the edge and stop 2 short of the far
        // edges, so the pattern adapts to the view's width.
        for (float y = body.y + 3; y < body.Bottom() - 2; y += 3.5f) {
            for (float x = body.x + 3; x < body.Right() - 2; x += 3.5f) {
                Ellipse(painter, {x, y}, {1, 1}, Hex(0x6a7078));
            }
        }
        painter.BeginPath();
        painter.RoundedRectangle(body, 6);
        painter.Stroke(outfit.main, {.width = 1.6f});
    } else {
        painter.BeginPath();
        painter.MoveTo({anchor.x - 4 * c - 4 * s, body.y});
        painter.LineTo({anchor.x - 4 * s, body.y + 7});
        painter.LineTo({anchor.x + 4 * c - 4 * s, body.y});
        painter.Stroke(outfit.trim, {.width = 1.5f});
    }
    // Belt.
    painter.BeginPath();
    painter.Rectangle({body.x, body.Bottom() - 5, body.width, 3});
    painter.Fill(Shade(outfit.trim, 0.7f));
    if (c > -0.3f) Ellipse(painter, {anchor.x - 4 * s, body.Bottom() - 3.5f}, {1.8f, 1.8f}, Hex(0xe8c05a));
}

// Hair over the head, drawn in light greys for the hair tint (or in the greys of `tint` where the sprite's own
// colour is meant): styles 0 and 2 short, 1 and 3 long; 2 adds a ponytail, 3 a top knot.
void DrawHair(Painter& painter, Vec2 head, const View& view, int style, Color tint = Color{1, 1, 1, 1}) {
    const float s = std::sin(view.yaw * Pi / 180), c = std::cos(view.yaw * Pi / 180);
    // With the default white tint the greys stay as they are, leaving the colour to be applied
    // later. With a hair colour each channel is multiplied by the grey, so the colour is baked
    // into the sprite.
    const auto tinted = [&tint](float grey) { return Color{grey * tint.r, grey * tint.g, grey * tint.b, tint.a}; };
    const Color hair = tinted(236.0f / 255), shade = tinted(196.0f / 255);
    // The shaded pieces are painted before the crown, which then covers the ends that reach under
    // it.
    if (style == 2) {
        // A ponytail behind the head, swinging out to the side it is turned from.
        Ellipse(painter, {head.x + 10 * s + 2, head.y + 6}, {5, 10}, shade);
    }
    if (style == 3) Ellipse(painter, {head.x + 3 * s, head.y - 16}, {6, 5}, shade);
    if (style % 2 == 1) {
        // Long hair falling behind the shoulders. The hair layer lies over the face, so from the front only the
        // locks beside the face show, and from the side only the fall behind the head.
        auto fall = [&painter, &shade](Rect rect) {
            painter.BeginPath();
            painter.RoundedRectangle(rect, std::min(rect.width / 2, 8.0f));
            painter.Fill(shade);
        };
        if (c <= -0.3f) {
            fall({head.x - 13 + 7 * s, head.y - 4, 26 - 6 * std::abs(s), 28});
        } else if (std::abs(s) < 0.5f) {
            // Of the views that show the face, only the front has |s| below 0.5. The two locks
            // start 10 pixels from the middle of the head and leave the eyes, 5 to each side,
            // uncovered.
            for (const float side : {-1.0f, 1.0f}) fall({head.x + side * 14 - 4 + 4 * s, head.y - 4, 8, 22});
        } else {
            // With s positive the figure faces screen-left, so the fall goes to the right, behind
            // the head.
            fall({head.x + (s > 0 ? 4.0f : -16.0f), head.y - 4, 12, 24});
        }
    }
    if (c <= -0.3f) {
        // One pixel larger than the head's own ellipse in both radii, so from behind no skin shows
        // around the hair.
        Ellipse(painter, {head.x, head.y - 1}, {15, 14}, hair);
    } else {
        // The crown and a fringe, pushed back from the face as the head turns.
        painter.Save();
        painter.Translate({head.x + 4 * s, head.y - 6});
        painter.BeginPath();
        // With y downwards, the arc from Pi to twice Pi is the upper half and ends on the right.
        // The fringe then has to run from right to left to close the outline without crossing it.
        painter.Arc({0, 0}, 15, Pi, 2 * Pi);
        painter.LineTo({15, 4});
        for (int i = 4; i >= -4; --i) {
            const float x = float(i) * 3.4f - 6 * s;
            // Odd points hang down to 6 and even ones to 2.5, which makes the teeth. For negative
            // odd i the remainder is -1, which still counts as true, so the pattern carries on
            // across the middle.
            painter.LineTo({x + 1.7f, i % 2 ? 6.0f : 2.5f});
        }
        painter.LineTo({-15, 4});
        painter.ClosePath();
        painter.Fill(hair);
        painter.Restore();
        if (s > 0.3f) Ellipse(painter, {head.x + 9 * s, head.y}, {7, 10}, hair);
    }
    if (style % 2 == 0) {
        for (const float x : {-7.0f, 0.0f, 7.0f}) {
            painter.BeginPath();
            painter.Polygon(std::vector<Vec2>{{head.x + x - 4 + 3 * s, head.y - 17}, {head.x + x + 4 + 3 * s, head.y - 17},
                                              {head.x + x + 1 + 5 * s, head.y - 23}});
            painter.Fill(hair);
        }
    } else if (c > -0.3f) {
        Ellipse(painter, {head.x + 14 * s, head.y - 10}, {5, 5}, shade);
    }
}

// Hats by visual: 0 a straw hat, 1 the festival hat (a costume): a tall striped cylinder in its own colours.
void DrawHat(Painter& painter, Vec2 head, const View& view, int visual = 0) {
    const float s = std::sin(view.yaw * Pi / 180);
    if (visual == 1) {
        // The costume's colours are looked up for each drawing, so the hat follows the item
        // catalog without a copy of the values here.
        const Outfit festival = CostumeOutfit(72);
        Ellipse(painter, {head.x + 2 * s, head.y - 12}, {17, 4.5f}, Shade(festival.main, 0.8f));
        painter.BeginPath();
        painter.RoundedRectangle({head.x - 10 + 2 * s, head.y - 27, 20, 15}, 3);
        painter.Fill(festival.main);
        for (const float y : {-24.0f, -18.0f}) {
            painter.BeginPath();
            painter.Rectangle({head.x - 10 + 2 * s, head.y + y, 20, 2.5f});
            painter.Fill(festival.trim);
        }
        Ellipse(painter, {head.x + 2 * s, head.y - 27}, {10, 2.5f}, Shade(festival.main, 1.25f));
        return;
    }
    const Color straw = Hex(0xe3c26b), band = Hex(0xb5492f);
    Ellipse(painter, {head.x + 2 * s, head.y - 12}, {22, 6}, Shade(straw, 0.85f));
    Ellipse(painter, {head.x + 2 * s, head.y - 18}, {12, 9}, straw);
    painter.BeginPath();
    painter.Rectangle({head.x - 12 + 2 * s, head.y - 15, 24, 3.5f});
    painter.Fill(band);
}

void DrawMask(Painter& painter, Vec2 head, const View& view) {
    const float s = std::sin(view.yaw * Pi / 180);
    // The mask slides towards the facing by 9 * s, the same shift as the eyes in DrawFigure, so it
    // stays on the face. There is no drawing for views from behind; its part is left out there
    // through frontOnly.
    const Vec2 m{head.x - 9 * s, head.y + 3};
    painter.BeginPath();
    painter.Polygon(std::vector<Vec2>{{m.x - 9, m.y - 5}, {m.x + 9, m.y - 5}, {m.x + 3, m.y + 8}, {m.x - 3, m.y + 8}});
    painter.Fill(Hex(0xf6efe3));
    Line(painter, {m.x - 7, m.y - 1}, {m.x - 3, m.y + 1}, 1.6f, Hex(0xe07a35));
    Line(painter, {m.x + 7, m.y - 1}, {m.x + 3, m.y + 1}, 1.6f, Hex(0xe07a35));
    Ellipse(painter, {m.x, m.y + 6}, {1.5f, 1.2f}, Hex(0x3a2418));
}

// Weapons by visual, held at the anchor (the grip).
void DrawWeapon(Painter& painter, Vec2 grip, const View& view, int visual) {
    const float s = std::sin(view.yaw * Pi / 180);
    const float lean = -0.35f - 0.4f * s;  // the tip tilts towards the facing
    // A point t pixels above the grip, or below it for negative t, moved sideways by the tilt.
    // Seen from the side the tilt is -0.75, so the tip of the sword at t = 28 lies 12.6 to the
    // left of the grip.
    auto along = [&](float t) { return Vec2{grip.x + lean * t * 0.6f, grip.y - t}; };
    switch (visual) {
        case 0:
        case 5: {  // sword, moonlit blade
            const Color blade = visual == 0 ? Hex(0xd6dae2) : Hex(0xcfe3ff);
            Line(painter, along(-4), along(2), 3, Hex(0x6d4a2a));
            Line(painter, {along(3).x - 5, along(3).y}, {along(3).x + 5, along(3).y}, 2.5f, Hex(0xb98a52));
            Line(painter, along(4), along(28), 4, blade);
            Line(painter, along(6), along(26), 1, Shade(blade, 1.2f));
            if (visual == 5) Ellipse(painter, along(28), {3, 3}, Color{0.8f, 0.9f, 1, 0.6f});
            break;
        }
        case 1: {  // bow, held upright
            painter.BeginPath();
            painter.MoveTo({grip.x, grip.y + 16});
            painter.QuadraticCurveTo({grip.x - 12 - 4 * s, grip.y}, {grip.x, grip.y - 16});
            painter.Stroke(Hex(0xc9a26b), {.width = 2.6f, .cap = ui::LineCap::Round});
            Line(painter, {grip.x, grip.y + 16}, {grip.x, grip.y - 16}, 0.8f, Hex(0xf1e6c8));
            break;
        }
        case 2: {  // wand
            Line(painter, along(-3), along(20), 2.4f, Hex(0x8f6b45));
            Ellipse(painter, along(21), {3.5f, 3.5f}, Hex(0x7fd3f0));
            Ellipse(painter, along(21), {6, 6}, Color{0.5f, 0.83f, 0.94f, 0.3f});
            break;
        }
        case 3: {  // club
            Line(painter, along(-3), along(10), 3.5f, Hex(0x9a7048));
            Line(painter, along(10), along(22), 6.5f, Hex(0x9a7048));
            Ellipse(painter, along(19), {1.2f, 1.2f}, Hex(0x5c3d22));
            break;
        }
        // Takes any visual without a case of its own as well, so an unknown number is drawn as the
        // dagger.
        default: {  // 4: parrying dagger
            Line(painter, along(-2), along(2), 2.5f, Hex(0x7a4e2c));
            Line(painter, along(3), along(13), 3, Hex(0xc8ccd4));
            break;
        }
    }
}

constexpr int ClassCount = 5;
// Indexed by class without a check in DrawLook and for the NPCs, so a look's outfit must lie in 0
// to ClassCount - 1. PlayerLook and OutfitColor clamp to that range.
const Outfit ClassOutfits[ClassCount] = {
    {Hex(0x8a6a43), Hex(0xd8c9a3)},  // adventurer
    {Hex(0xb03a3a), Hex(0xe8c05a)},  // swordsman
    {Hex(0x3f8a4a), Hex(0xc9e0a0)},  // archer
    {Hex(0x4a5fb8), Hex(0xd8d0ff)},  // mage
    {Hex(0xd9822b), Hex(0x5a3418)},  // martial artist
};

// Each number here needs a case in NpcLook, because WriteCharacters dereferences its result
// without testing it.
constexpr int NpcVisuals[] = {301, 302, 303};

// The whole figure of a look, standing still in a view, its feet at `anchor`, as the sprites' layers put it
// together: the weapon behind when seen from the back, the body, armour, hair, hat, then the weapon in front.
void DrawLook(Painter& painter, Vec2 anchor, const View& view, const ActorLook& look) {
    const Pose pose;
    const Anchors a = AnchorsOf(pose, view);
    const auto at = [&anchor](Vec2 part) { return Vec2{anchor.x + part.x, anchor.y - part.y}; };
    const bool back = std::cos(view.yaw * Pi / 180) < -0.3f;
    if (back && look.weapon >= 0) DrawWeapon(painter, at(a.hand), view, look.weapon);
    DrawFigure(painter, anchor, pose, view, look.gender == 1);
    // The armour goes on at the torso's anchor over the figure; hair and hat follow at the head's,
    // so that each covers what it is worn on.
    DrawArmour(painter, at(a.torso), view, look.gender == 1, ClassOutfits[look.outfit], look.armour);
    DrawHair(painter, at(a.head), view, look.hair, look.hairColor);
    // A look says only whether there is a hat, so it is drawn with the default visual, the straw
    // one.
    if (look.hat) DrawHat(painter, at(a.head), view);
    if (!back && look.weapon >= 0) DrawWeapon(painter, at(a.hand), view, look.weapon);
}

// Each animation as (pose, frames shown).
struct Beat {
    Pose pose;
    int repeat;
};
struct Animation {
    int number;
    bool loop;
    std::vector<Beat> beats;
};

// The list is shared by bodies, parts and NPCs. They have to run through the same beats with the
// same repeats for the layers to stay together on screen.
std::vector<Animation> CharacterAnimations() {
    std::vector<Animation> list;
    list.push_back({Idle, true, {{{}, 10}, {{.bob = -1}, 10}}});
    Animation walk{Walk, true, {}};
    for (int i = 0; i < 8; ++i) {
        const float phase = std::sin(2 * Pi * float(i) / 8);
        // The body is highest, at 0.5, when the legs pass each other at i = 0 and lowest, at -1,
        // at full stride at i = 2. It goes up and down twice in a cycle in which each leg swings
        // once.
        walk.beats.push_back({{.bob = std::abs(std::cos(2 * Pi * float(i) / 8)) * 1.5f - 1, .step = phase}, 1});
    }
    list.push_back(walk);
    // Wind up, raise, strike forward, draw back, stand: 2 + 2 + 2 + 2 + 1 = 9 frames. The last
    // beat is the plain standing pose and so reuses the body cell of the idle animation.
    const std::vector<Beat> swing = {{{.raise = 0.6f, .lean = 1}, 2}, {{.raise = 1}, 2}, {{.raise = 0.2f, .reach = 1}, 2},
                                     {{.reach = 0.5f}, 2}, {{}, 1}};
    list.push_back({Attack, false, swing});
    list.push_back({AttackTwo, false, {{{.reach = 0.4f}, 1}, {{.reach = 1}, 3}, {{.reach = 0.4f}, 2}, {{}, 1}}});
    list.push_back({Hit, false, {{{.lean = 3}, 3}, {{.lean = 1.5f}, 3}}});
    list.push_back({Rest, true, {{{.stance = 1}, 12}, {{.bob = -0.5f, .stance = 1}, 12}}});
    // Falls back, kneels, then lies. In the last beat the anchors are not visible, so hair, armour
    // and weapons have no layer there.
    list.push_back({Death, false, {{{.lean = 2}, 2}, {{.stance = 2}, 4}, {{.stance = 3}, 4}}});
    list.push_back({Dance, true, {{{.bob = 1, .dance = 1}, 3}, {{}, 3}, {{.bob = 1, .dance = -1}, 3}, {{}, 3}}});
    return list;
}

// Back views draw the weapons and the off-hand piece behind the body.
std::vector<int> PartOrderOf(const View& view) {
    // Applies to the views at 135 and 180 degrees and names the slots 5, 6 and 7 before the body's
    // 0. For the others the list is empty and Clip leaves it out.
    if (std::cos(view.yaw * Pi / 180) < -0.3f) return {5, 6, 7, 0, 1, 2, 3, 4};
    return {};
}

// One part's layer for a beat: which sprite at which anchor; none when the part is not drawn then.
using PartLayer = std::function<bool(const Pose&, const View&, int viewIndex, Layer&)>;

// A part drawn at one of the pose's anchors with the view's sprite; none while lying (nor, for `frontOnly`, from
// behind).
PartLayer AtAnchor(std::vector<int> cells, Vec2 Anchors::*anchor, bool frontOnly = false) {
    // The cells are held by value because the closure outlives the list it was made from. It fills
    // in the cell and the offset but not the sheet, which the caller has to set in the layer
    // beforehand.
    return [cells = std::move(cells), anchor, frontOnly](const Pose& pose, const View& view, int viewIndex, Layer& layer) {
        const Anchors a = AnchorsOf(pose, view);
        if (!a.visible || (frontOnly && std::cos(view.yaw * Pi / 180) < -0.3f)) return false;
        layer.x = (a.*anchor).x;
        layer.y = (a.*anchor).y;
        layer.sprite.cell = cells[static_cast<std::size_t>(viewIndex)];
        return true;
    };
}

// First collects cells and libraries for each pairing of class and gender and for the NPCs, then
// writes the sheets, then the libraries. Each pairing yields 17 libraries: the body, 13 shared
// parts, the robe and two armours.
void WriteCharacters(const std::filesystem::path& folder) {
    const auto animations = CharacterAnimations();
    // The anchor is the feet: 36 pixels to either side, 78 above them and 6 below. The figure has
    // to fit in that room, as the clip cuts off the rest.
    Sheet bodies[2] = {{"bodies-0", 72, 84, 12, {36, 78}, {}, {}}, {"bodies-1", 72, 84, 12, {36, 78}, {}, {}}};
    // Parts are drawn around the middle of a square cell, with 28 pixels to each side. The middle
    // stands for the point on the body where the part is placed.
    Sheet gear{"gear", 56, 56, 16, {28, 28}, {}, {}};
    std::vector<std::pair<std::string, Library>> libraries;

    // Body sprites, one per distinct pose and view.
    std::map<std::tuple<int, int, Pose>, int> bodyCells;
    auto bodyCell = [&](int gender, int viewIndex, const Pose& pose) {
        const auto key = std::make_tuple(gender, viewIndex, pose);
        if (const auto found = bodyCells.find(key); found != bodyCells.end()) return found->second;
        const View view = Views[viewIndex];
        // The pose and view are captured by value, since the closure runs only when the sheet is
        // written, long after this call has returned.
        return bodyCells[key] = bodies[gender].Add([pose, view, gender](Painter& painter, Vec2 anchor) {
                   DrawFigure(painter, anchor, pose, view, gender == 1);
               });
    };
    // Part sprites, one per view (the anchor of the part at the cell's anchor).
    auto perView = [&](std::function<void(Painter&, Vec2, const View&)> draw) {
        std::vector<int> cells;
        for (const View& view : Views) {
            cells.push_back(gear.Add([draw, view](Painter& painter, Vec2 anchor) { draw(painter, anchor, view); }));
        }
        return cells;
    };

    struct Part {
        // Slot and visual end the library's name: class 1, gender 0, slot 6 and visual 0 make
        // "gear-1-0-6-0".
        int slot;
        int visual;
        std::vector<int> cells;
        PartLayer place;
    };
    std::vector<Part> shared;
    for (int style = 0; style < 4; ++style) {
        auto cells = perView([style](Painter& painter, Vec2 anchor, const View& view) { DrawHair(painter, anchor, view, style); });
        shared.push_back({2, style, cells, AtAnchor(cells, &Anchors::head)});
    }
    for (const int visual : {0, 1}) {
        auto cells = perView(
            [visual](Painter& painter, Vec2 anchor, const View& view) { DrawHat(painter, anchor, view, visual); });
        shared.push_back({3, visual, cells, AtAnchor(cells, &Anchors::head)});
    }
    {
        auto cells = perView([](Painter& painter, Vec2 anchor, const View& view) { DrawMask(painter, anchor, view); });
        shared.push_back({4, 0, cells, AtAnchor(cells, &Anchors::head, true)});
    }
    {
        auto cells = perView([](Painter& painter, Vec2 anchor, const View& view) { DrawWeapon(painter, anchor, view, 4); });
        // Needs a placement of its own because the offset depends on the view: 9 to the right of
        // the belt from the front, 9 to the left from behind and about 0 from the side. That keeps
        // it opposite the weapon hand, which is at -11 from the front.
        shared.push_back({5, 4, cells, [cells](const Pose& pose, const View& view, int viewIndex, Layer& layer) {
                              const Anchors a = AnchorsOf(pose, view);
                              if (!a.visible) return false;
                              const float c = std::cos(view.yaw * Pi / 180);
                              layer.x = a.belt.x + 9 * c;
                              layer.y = a.belt.y - 2;
                              layer.sprite.cell = cells[static_cast<std::size_t>(viewIndex)];
                              return true;
                          }});
    }
    // Visual 4 is missing because the dagger was added above in slot 5.
    for (const int visual : {0, 1, 2, 3, 5}) {
        auto cells = perView([visual](Painter& painter, Vec2 anchor, const View& view) { DrawWeapon(painter, anchor, view, visual); });
        shared.push_back({6, visual, cells, AtAnchor(cells, &Anchors::hand)});
    }

    for (int gender = 0; gender < 2; ++gender) {
        // A copy, so that the robe drawn for one gender does not end up in the other's list.
        // classParts is copied below for the same reason.
        std::vector<Part> parts = shared;
        {
            // The festival robe, a costume in its own colours whatever the class.
            auto cells = perView([=](Painter& painter, Vec2 anchor, const View& view) {
                DrawArmour(painter, anchor, view, gender == 1, {}, 2);
            });
            parts.push_back({1, 2, cells, AtAnchor(cells, &Anchors::torso)});
        }
        for (int klass = 0; klass < ClassCount; ++klass) {
            // Armour in the class's colours.
            std::vector<Part> classParts = parts;
            for (const int visual : {0, 1}) {
                const Outfit outfit = ClassOutfits[klass];
                auto cells = perView([=](Painter& painter, Vec2 anchor, const View& view) {
                    DrawArmour(painter, anchor, view, gender == 1, outfit, visual);
                });
                classParts.push_back({1, visual, cells, AtAnchor(cells, &Anchors::torso)});
            }
            const std::string prefix = "gear-" + std::to_string(klass) + "-" + std::to_string(gender);
            Library body(Idle);
            for (const Animation& animation : animations) {
                for (int v = 0; v < 5; ++v) {
                    std::vector<Frame> frames;
                    for (const Beat& beat : animation.beats) {
                        // The body's frames are the ones that carry the part order; part libraries
                        // pass an empty list.
                        Frame frame{{{{&bodies[gender], bodyCell(gender, v, beat.pose)}}}, beat.repeat, PartOrderOf(Views[v])};
                        frames.push_back(frame);
                    }
                    body.Clip(animation.number, Views[v].direction, animation.loop, frames);
                }
            }
            libraries.emplace_back(prefix + "-body", std::move(body));
            for (const Part& part : classParts) {
                Library library(Idle);
                for (const Animation& animation : animations) {
                    for (int v = 0; v < 5; ++v) {
                        std::vector<Frame> frames;
                        // A clip in which the part has no layer at all is dropped, as for the mask
                        // seen from behind. If just some beats lack it, like the lying beat of
                        // Death, their empty frames are kept so that the part's timing still
                        // matches the body's.
                        bool any = false;
                        for (const Beat& beat : animation.beats) {
                            Frame frame{{}, beat.repeat, {}};
                            // The cell of -1 is a placeholder that place overwrites whenever it
                            // returns true; otherwise the layer is discarded.
                            Layer layer{{&gear, -1}};
                            if (part.place(beat.pose, Views[v], v, layer)) {
                                frame.layers.push_back(layer);
                                any = true;
                            }
                            frames.push_back(frame);
                        }
                        if (any) library.Clip(animation.number, Views[v].direction, animation.loop, frames);
                    }
                }
                libraries.emplace_back(prefix + "-" + std::to_string(part.slot) + "-" + std::to_string(part.visual),
                                       std::move(library));
            }
        }
    }

    // NPCs of the stand-in's maps: a figure with its outfit, hair (in its own colour) and hat baked in as layers.
    for (const int visual : NpcVisuals) {
        const ActorLook npc = *NpcLook(visual);
        const Outfit outfit = ClassOutfits[npc.outfit];
        auto armour = perView([=](Painter& painter, Vec2 anchor, const View& view) {
            DrawArmour(painter, anchor, view, npc.gender == 1, outfit, npc.armour);
        });
        auto hair = perView([=](Painter& painter, Vec2 anchor, const View& view) {
            DrawHair(painter, anchor, view, npc.hair, npc.hairColor);
        });
        auto hat = perView([](Painter& painter, Vec2 anchor, const View& view) { DrawHat(painter, anchor, view); });
        auto weapon = perView([=](Painter& painter, Vec2 anchor, const View& view) {
            // Cells are made even for an NPC without a weapon, whose -1 is raised to 0 here. The
            // checks on npc.weapon below keep them out of its layers.
            DrawWeapon(painter, anchor, view, std::max(npc.weapon, 0));
        });
        Library library(Idle);
        for (const Animation& animation : animations) {
            // NPCs get clips for standing, walking and being hit, and none for the other
            // animations.
            if (animation.number != Idle && animation.number != Walk && animation.number != Hit) continue;
            for (int v = 0; v < 5; ++v) {
                std::vector<Frame> frames;
                for (const Beat& beat : animation.beats) {
                    const Anchors a = AnchorsOf(beat.pose, Views[v]);
                    const auto cell = static_cast<std::size_t>(v);
                    Frame frame{{}, beat.repeat, {}};
                    const bool back = std::cos(Views[v].yaw * Pi / 180) < -0.3f;
                    // The order of the layers does what the part order does for players: from
                    // behind the weapon goes in before the body, otherwise after everything else.
                    if (back && npc.weapon >= 0) frame.layers.push_back({{&gear, weapon[cell]}, a.hand.x, a.hand.y});
                    // Reuses the players' body cells. Their poses were added for both genders in
                    // the loops above, so this adds no new drawing.
                    frame.layers.push_back({{&bodies[npc.gender], bodyCell(npc.gender, v, beat.pose)}});
                    frame.layers.push_back({{&gear, armour[cell]}, a.torso.x, a.torso.y});
                    // The hair colour is already in the sprite, so tintHair stays false; tinting
                    // would multiply it a second time.
                    frame.layers.push_back({{&gear, hair[cell]}, a.head.x, a.head.y, -1, 2, false});
                    if (npc.hat) frame.layers.push_back({{&gear, hat[cell]}, a.head.x, a.head.y, -1, 3});
                    if (!back && npc.weapon >= 0) frame.layers.push_back({{&gear, weapon[cell]}, a.hand.x, a.hand.y, -1, 6});
                    frames.push_back(frame);
                }
                library.Clip(animation.number, Views[v].direction, animation.loop, frames);
            }
        }
        libraries.emplace_back("entity-" + std::to_string(visual), std::move(library));
    }

    // The sheets first: the libraries name the drawn box of each of their cells.
    bodies[0].Write(folder);
    bodies[1].Write(folder);
    gear.Write(folder);
    for (const auto& [key, library] : libraries) library.Write(folder, key);
}

// ---------------------------------------------------------------------------------------------------------------
// Creatures of the stand-in's maps, drawn facing 0, 1, 2, 5 and 6 (the others mirror them).

struct CreatureView {
    int direction;
    // Turns the other way from View, so a positive s means facing screen-right here and the
    // offsets along the facing carry the opposite sign.
    float yaw;  // 0 front, 90 facing screen-right, 180 back
};
constexpr CreatureView CreatureViews[5] = {{2, 0}, {6, 45}, {1, 90}, {5, 135}, {0, 180}};

struct CreaturePose {
    float squash = 0;  // −1 stretched … 1 flattened
    float lift = 0;    // pixels off the ground
    float lunge = 0;   // forward, 0..1
    float fade = 0;    // death: 0 alive … 1 gone
    float step = 0;
};

// Kinds 1, 2, 901, 920 and 921 have drawings of their own, and any other number, including 3, is
// drawn as the wisp. Fading works through alpha, so colours in a new branch have to include it or
// that piece stays opaque in the death clip.
void DrawCreature(Painter& painter, Vec2 anchor, int kind, const CreaturePose& pose, const CreatureView& view) {
    const float s = std::sin(view.yaw * Pi / 180), c = std::cos(view.yaw * Pi / 180);
    const float alpha = 1 - pose.fade;
    // A lunge moves the creature by up to 8 pixels from the side and not at all from the front or
    // back, where s is 0. The hit clip's -0.6 pushes it 4.8 back.
    const float forward = pose.lunge * 8 * s;
    const Vec2 base{anchor.x + forward, anchor.y - pose.lift};
    auto eyes = [&](Vec2 centre, float spread, float size) {
        if (c < -0.3f) return;
        for (const float eye : {-1.0f, 1.0f}) {
            if (eye < 0 && s > 0.8f) continue;
            // Adds 8 * s to the centre it is given, so callers that have already moved the head
            // towards the facing subtract some or all of that shift.
            const Vec2 e{centre.x + 8 * s + eye * spread * c, centre.y};
            Ellipse(painter, e, {size * 0.7f, size}, Color{0.15f, 0.1f, 0.15f, alpha});
            Ellipse(painter, {e.x + 0.6f, e.y - size * 0.4f}, {size * 0.25f, size * 0.25f}, Color{1, 1, 1, alpha});
        }
    };
    if (kind == 1) {  // meadow slime
        // Width and height work against each other: flattened fully, the slime goes from 19 by 16
        // to about 22.4 by 12.5. Fading sinks it further, to about 6.1 high at 0.85.
        const float w = 19 * (1 + 0.18f * pose.squash), h = 16 * (1 - 0.22f * pose.squash) * (1 - 0.6f * pose.fade);
        const Color body = Hex(0x6cc46a, 0.92f * alpha);
        painter.BeginPath();
        painter.MoveTo({base.x - w, base.y});
        // The curve reaches three quarters of the height of its control points, so the slime's top
        // is at 1.125 * h, or 18 pixels at rest.
        painter.BezierCurveTo({base.x - w, base.y - h * 1.5f}, {base.x + w, base.y - h * 1.5f}, {base.x + w, base.y});
        painter.ClosePath();
        painter.Fill(body);
        Ellipse(painter, {base.x - w * 0.35f + 5 * s, base.y - h * 0.8f}, {4, 2.5f}, Color{1, 1, 1, 0.5f * alpha});
        eyes({base.x, base.y - h * 0.55f}, 6, 2.8f);
    } else if (kind == 2) {  // thorn boar
        const Color hide = Hex(0x7a5236, alpha), dark = Hex(0x4e3322, alpha);
        const float len = 14 + 10 * std::abs(s);
        for (int leg = 0; leg < 4; ++leg) {
            // The first two legs are separated from the other two along the body, and odd from
            // even ones across it. From the side the two of a pair share one spot, 13.2 from the
            // middle, and swing opposite ways.
            const float lx = (leg < 2 ? -1.0f : 1.0f) * len * 0.55f * std::abs(s) + (leg % 2 ? 5.0f : -5.0f) * std::abs(c);
            const float swing = (leg % 2 ? pose.step : -pose.step) * 3 * s;
            Line(painter, {base.x + lx, base.y - 8}, {base.x + lx + swing, base.y}, 4.5f, dark);
        }
        Ellipse(painter, {base.x, base.y - 15}, {len, 11}, hide);
        for (int spike = -2; spike <= 2; ++spike) {
            const float x = base.x + float(spike) * len * 0.3f - 3 * s;
            painter.BeginPath();
            painter.Polygon(std::vector<Vec2>{{x - 3, base.y - 23}, {x + 3, base.y - 23}, {x - 2 * s, base.y - 31}});
            painter.Fill(dark);
        }
        if (c > -0.3f) {
            const Vec2 snout{base.x + len * 0.85f * s, base.y - 13};
            Ellipse(painter, snout, {7, 6}, Hex(0x9a6a48, alpha));
            Ellipse(painter, {snout.x + 3 * s, snout.y + 1}, {3.5f, 2.5f}, Hex(0xd8a0a0, alpha));
            for (const float t : {-1.0f, 1.0f}) {
                if (t < 0 && s > 0.8f) continue;
                Line(painter, {snout.x + t * 4 * c, snout.y + 3}, {snout.x + t * 6 * c + 2 * s, snout.y - 3}, 2,
                     Hex(0xf4ecd8, alpha));
            }
            eyes({base.x + len * 0.45f * s, base.y - 19}, 4, 2);
        }
    } else if (kind == 901) {  // pebble pup: a round grey stone on four stubby legs, a pebble for a tail
        const Color stone = Hex(0x9aa0a8, alpha), dark = Hex(0x4a4f58, alpha);
        const float len = 10 + 6 * std::abs(s);
        for (int leg = 0; leg < 4; ++leg) {
            const float lx = (leg < 2 ? -1.0f : 1.0f) * len * 0.5f * std::abs(s) + (leg % 2 ? 4.0f : -4.0f) * std::abs(c);
            const float swing = (leg % 2 ? pose.step : -pose.step) * 2.5f * s;
            Line(painter, {base.x + lx, base.y - 6}, {base.x + lx + swing, base.y}, 4, dark);
        }
        // Set against the facing and painted before the body, so the tail is behind the pup and
        // hidden by it from the front.
        Ellipse(painter, {base.x - len * 0.9f * s, base.y - 14 - 2 * pose.squash}, {3.5f, 3.5f}, dark);
        Ellipse(painter, {base.x, base.y - 12 - 2 * pose.squash}, {len, 9 * (1 - 0.15f * pose.squash)}, stone);
        Ellipse(painter, {base.x + len * 0.7f * s, base.y - 18}, {7, 6.5f}, stone);
        Ellipse(painter, {base.x - 3 + 3 * s, base.y - 16}, {3, 1.8f}, Color{1, 1, 1, 0.35f * alpha});
        eyes({base.x + len * 0.75f * s, base.y - 19}, 3, 1.8f);
    } else if (kind == 920) {  // woolly lamb: a cloud of fleece on four dark legs, a dark face
        const Color wool = Hex(0xf2efe6, alpha), shade = Hex(0xd8d2c4, alpha), face = Hex(0x4a4038, alpha);
        const float len = 11 + 7 * std::abs(s);
        for (int leg = 0; leg < 4; ++leg) {
            const float lx =
                (leg < 2 ? -1.0f : 1.0f) * len * 0.5f * std::abs(s) + (leg % 2 ? 4.0f : -4.0f) * std::abs(c);
            const float swing = (leg % 2 ? pose.step : -pose.step) * 2.5f * s;
            Line(painter, {base.x + lx, base.y - 7}, {base.x + lx + swing, base.y}, 3.5f, face);
        }
        const float body = base.y - 15 - 2 * pose.squash;
        for (int curl = -2; curl <= 2; ++curl) {
            Ellipse(painter, {base.x + float(curl) * len * 0.38f, body - 5 + std::abs(float(curl))}, {6, 6}, shade);
        }
        Ellipse(painter, {base.x, body}, {len, 9 * (1 - 0.15f * pose.squash)}, wool);
        // True for the four views other than straight from behind. At 135 degrees the head is
        // drawn, but the eyes leave themselves out.
        if (c > -0.3f || std::abs(s) > 0.3f) {
            const Vec2 head{base.x + len * 0.8f * s, base.y - 19};
            Ellipse(painter, {head.x - 6 * c, head.y - 2}, {3, 2}, face);
            Ellipse(painter, {head.x + 6 * c, head.y - 2}, {3, 2}, face);
            Ellipse(painter, head, {5.5f, 6.5f}, face);
            Ellipse(painter, {head.x, head.y - 6}, {4.5f, 3}, wool);
            // Taking off 8 * s cancels the shift inside eyes, because the head has already been
            // moved along the facing.
            eyes({head.x - 8 * s, head.y - 1}, 2.5f, 1.4f);
        }
    } else if (kind == 921) {  // speckled hen: a round brown body on two thin legs, a red comb
        const Color feathers = Hex(0xc8703a, alpha), dark = Hex(0x8a4a22, alpha), beak = Hex(0xe8c040, alpha);
        for (const float side : {-1.0f, 1.0f}) {
            const float swing = side * pose.step * 2 * s;
            Line(painter, {base.x + side * 3 * std::abs(c), base.y - 8},
                 {base.x + side * 3 * std::abs(c) + swing, base.y}, 2, beak);
        }
        const float body = base.y - 15 - 2 * pose.squash;
        Ellipse(painter, {base.x - 9 * s, body - 5}, {5, 7}, dark);
        Ellipse(painter, {base.x, body}, {10 + 2 * std::abs(s), 8 * (1 - 0.15f * pose.squash)}, feathers);
        // The specks' offsets are scaled by c, so they gather at the middle from the side and swap
        // sides from behind.
        for (const Vec2 speck : {Vec2{-4, -2}, Vec2{3, 1}, Vec2{0, -5}}) {
            Ellipse(painter, {base.x + speck.x * c, body + speck.y}, {1.4f, 1.4f}, Color{1, 0.97f, 0.9f, alpha});
        }
        const Vec2 head{base.x + 8 * s, body - 10};
        Ellipse(painter, {head.x, head.y - 5}, {3, 2.5f}, Hex(0xd83a2a, alpha));
        Ellipse(painter, head, {5, 5}, feathers);
        if (c > -0.3f || std::abs(s) > 0.3f) {
            painter.BeginPath();
            painter.Polygon(std::vector<Vec2>{
                {head.x + 4 * s - 1.5f, head.y}, {head.x + 4 * s + 1.5f, head.y}, {head.x + 8 * s, head.y + 2}});
            painter.Fill(beak);
            // Leaves a shift of 2 * s after the one inside eyes, which puts the eye slightly ahead
            // of the head's middle.
            eyes({head.x - 6 * s, head.y - 1}, 2, 1.2f);
        }
    } else {  // ember wisp
        const Vec2 core{base.x, base.y - 22 - 3 * pose.squash};
        Glow(painter, core, {22, 22}, Hex(0xffa040, 0.55f * alpha));
        painter.BeginPath();
        painter.MoveTo({core.x - 11, core.y + 4});
        // The flame's tip leans against the facing by 2 * s and drops by 4 pixels at full squash,
        // while the core rises by 3.
        painter.QuadraticCurveTo({core.x - 10, core.y - 12}, {core.x - 2 * s, core.y - 22 + 4 * pose.squash});
        painter.QuadraticCurveTo({core.x + 10, core.y - 12}, {core.x + 11, core.y + 4});
        painter.QuadraticCurveTo({core.x, core.y + 14}, {core.x - 11, core.y + 4});
        painter.Fill(Hex(0xff8a2a, alpha));
        Ellipse(painter, {core.x, core.y + 2}, {6.5f, 7}, Hex(0xffe08a, alpha));
        eyes({core.x, core.y}, 4, 2.2f);
    }
}

// Follows the same order as WriteCharacters, with the sheet written before the libraries. The
// kinds go through the same clips, so their clip text is equal: entity-1 is stored whole and the
// later ones refer to it and list their own sprites.
void WriteCreatures(const std::filesystem::path& folder) {
    Sheet sheet{"creatures", 64, 64, 16, {32, 58}, {}, {}};
    std::vector<std::pair<std::string, Library>> libraries;
    struct Beat {
        CreaturePose pose;
        int repeat;
    };
    struct Clip {
        int number;
        bool loop;
        std::vector<Beat> beats;
    };
    // The five clips have 2 + 4 + 4 + 2 + 3 = 15 beats. In five views that makes 75 cells per
    // kind, and 450 for the six kinds, or 29 rows of 16.
    const std::vector<Clip> clips = {
        {Idle, true, {{{}, 8}, {{.squash = 0.5f}, 8}}},
        {Walk, true, {{{.squash = 0.6f, .step = -1}, 2}, {{.squash = -0.4f, .lift = 4}, 2}, {{.squash = 0, .lift = 2, .step = 1}, 2}, {{.squash = 0.6f}, 2}}},
        {Attack, false, {{{.squash = 0.8f}, 2}, {{.squash = -0.5f, .lift = 3, .lunge = 1}, 3}, {{.lunge = 0.4f}, 2}, {{}, 1}}},
        {Hit, false, {{{.squash = 1, .lunge = -0.6f}, 3}, {{.squash = 0.4f}, 3}}},
        {Death, false, {{{.squash = 1}, 3}, {{.squash = 1, .fade = 0.5f}, 4}, {{.squash = 1, .fade = 0.85f}, 4}}},
    };
    // Monsters, the companion, then the family farm's residents.
    for (const int kind : {1, 2, 3, 901, 920, 921}) {
        std::map<std::pair<int, int>, int> cells;
        Library library(Idle);
        for (const Clip& clip : clips) {
            for (int v = 0; v < 5; ++v) {
                std::vector<Frame> frames;
                for (std::size_t b = 0; b < clip.beats.size(); ++b) {
                    const CreaturePose pose = clip.beats[b].pose;
                    const CreatureView view = CreatureViews[v];
                    // Pose, view and kind are copied into the closure because they are gone by the
                    // time the sheet is painted.
                    const int cell = sheet.Add([=](Painter& painter, Vec2 anchor) { DrawCreature(painter, anchor, kind, pose, view); });
                    frames.push_back({{{{&sheet, cell}}}, clip.beats[b].repeat, {}});
                }
                library.Clip(clip.number, CreatureViews[v].direction, clip.loop, frames);
            }
        }
        libraries.emplace_back("entity-" + std::to_string(kind), std::move(library));
    }
    sheet.Write(folder);
    for (const auto& [key, library] : libraries) library.Write(folder, key);
}

// ---------------------------------------------------------------------------------------------------------------
// The time-space stone's marker (entity-930): a rune tablet standing on the stone's cell, the same from every side.

void WriteStoneMarker(const std::filesystem::path& folder) {
    // The anchor sits 90 below the cell's top. The glow reaches 52 + 34 = 86 above it and 30 to
    // each side, so it just fits and is not cut off.
    Sheet sheet{"markers", 64, 96, 1, {32, 90}, {}, {}};
    const int cell = sheet.Add([](Painter& painter, Vec2 base) {
        Glow(painter, {base.x, base.y - 52}, {30, 34}, Hex(0x7fc4ff, 0.35f));
        painter.BeginPath();
        painter.MoveTo({base.x - 13, base.y});
        painter.LineTo({base.x + 13, base.y});
        painter.LineTo({base.x + 10, base.y - 58});
        painter.LineTo({base.x, base.y - 70});
        painter.LineTo({base.x - 10, base.y - 58});
        painter.ClosePath();
        painter.Fill(Hex(0x5d6a86));
        painter.BeginPath();
        // Paints the right half again in a darker tone over the whole tablet, which gives it an
        // edge down the middle.
        painter.MoveTo({base.x, base.y});
        painter.LineTo({base.x + 13, base.y});
        painter.LineTo({base.x + 10, base.y - 58});
        painter.LineTo({base.x, base.y - 70});
        painter.ClosePath();
        painter.Fill(Hex(0x46506a));
        for (int rune = 0; rune < 3; ++rune) {
            const float y = base.y - 18 - 14 * static_cast<float>(rune);
            painter.BeginPath();
            painter.MoveTo({base.x - 5, y});
            painter.LineTo({base.x, y - 6});
            painter.LineTo({base.x + 5, y});
            painter.Stroke(Hex(0xa8e0ff), {.width = 2});
        }
    });
    Library library(Idle);
    // The clips for the five directions share one cell, so the library lists a single sprite and
    // its marker does not change with the view.
    for (const CreatureView& view : CreatureViews) library.Clip(Idle, view.direction, true, {{{{{&sheet, cell}}}, 1, {}}});
    sheet.Write(folder);
    library.Write(folder, "entity-930");
}

// ---------------------------------------------------------------------------------------------------------------
// Ground sprites: 0 the shadow (white, tinted black), then the marks of a party member (1), the selected actor
// (3) and the player's own unselected mark (6).

void WriteGround(const std::filesystem::path& folder) {
    // The file name is this number plus the index, so mark 3 becomes 2141192195.png. The sum with
    // the largest index, 6, still fits a long of 32 bits.
    constexpr long Start = 2141192192;
    const auto file = [&](int index) { return folder / "Actors" / "Ground" / (std::to_string(Start + index) + ".png"); };
    WritePicture({64, 32}, 1, file(0), [](Painter& painter) {
        // The rings lie on top of each other, so the shadow grows denser inwards: the rim is
        // covered once, at 0.18, and the middle eight times, at about 1 - 0.82^8 = 0.8.
        for (int ring = 8; ring >= 1; --ring) {
            const float t = float(ring) / 8;
            Ellipse(painter, {32, 16}, {31 * t, 15 * t}, Color{1, 1, 1, 0.18f});
        }
    });
    const std::pair<int, Color> marks[] = {{1, Hex(0x6fdc7a)}, {3, Hex(0xf2c94c)}, {6, Hex(0xe8eef8)}};
    for (const auto& [index, markColour] : marks) {
        WritePicture({80, 40}, 1, file(index), [colour = markColour](Painter& painter) {
            painter.Save();
            painter.Translate({40, 20});
            // Halving y also halves the stroke's thickness there. The outer ring reaches 38.5
            // across and 19.25 down from the centre, inside the picture's 40 and 20.
            painter.Scale({1, 0.5f});
            painter.BeginPath();
            painter.Circle({0, 0}, 36);
            painter.Stroke(colour.WithAlpha(0.9f), {.width = 5});
            painter.BeginPath();
            painter.Circle({0, 0}, 30);
            painter.Stroke(colour.WithAlpha(0.35f), {.width = 3});
            painter.Restore();
        });
    }
}

}  // namespace

// The values are gender, outfit, armour, hair style, hair colour, hat and weapon, where -1 means
// no weapon. A number without a look gives nullopt, so callers can tell it from a real one.
std::optional<ActorLook> NpcLook(int visual) {
    switch (visual) {
        case 301:  // a guard in a chain vest with a sword, greying
            return ActorLook{0, 1, 1, 0, Hex(0x9a948a), false, 0};
        case 302:  // the Innkeeper, long auburn hair, in a plain tunic
            return ActorLook{1, 0, 0, 1, Hex(0xb5562f), false, -1};
        case 303:  // the Smith under a straw hat, club in hand
            return ActorLook{0, 4, 0, 0, Hex(0x4a3426), true, 3};
        default:
            return std::nullopt;
    }
}

// A class outside the table is clamped to its ends: 9 gives 4 and -1 gives 0. Any gender above 0
// gets the long hair of style 1, and there is neither hat nor weapon.
ActorLook PlayerLook(int characterClass, int gender) {
    // Hair colour 0 of the client's hair palette, which tints the sprites of a new character.
    return ActorLook{
        gender, std::clamp(characterClass, 0, ClassCount - 1), 0, gender > 0 ? 1 : 0, Rgb(168, 119, 142), false, -1};
}

// Clamps like PlayerLook, so both choose the same outfit for a number outside the table.
Color OutfitColor(int outfit) {
    return ClassOutfits[static_cast<std::size_t>(std::clamp(outfit, 0, ClassCount - 1))].main;
}

void DrawBust(Painter& painter, const ActorLook& look, float size) {
    // The head (54 pixels above the feet in the sprites) a little above the middle, the shoulders below it.
    const float scale = 2.1f * size / 128;
    painter.Save();
    // Moves the origin to the feet, where DrawLook expects it. For size 128 the scale is 2.1 and
    // the feet come to about y = 174.8, below the square, which leaves the head's centre at 61.4.
    // Nothing here clips, so the legs are cut off only by the bounds of the picture painted on.
    painter.Translate({size / 2, size * 0.48f + 54 * scale});
    painter.Scale({scale, scale});
    DrawLook(painter, {0, 0}, Views[0], look);
    painter.Restore();
}

void WriteActorArt(const std::filesystem::path& folder) {
    // Creates Actors along with Atlases, which Library::Write relies on when it opens its files.
    std::filesystem::create_directories(folder / "Actors" / "Atlases");
    WriteCharacters(folder);
    WriteCreatures(folder);
    WriteStoneMarker(folder);
    WriteGround(folder);
}

}  // namespace quorvel::art
