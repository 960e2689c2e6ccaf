/*
 * Turns combat results into rows of glyph images on a HUD layer and animates them. Adding a number
 * picks a texture, queues a hidden row with its anchor, start time and lift, and fills it with
 * glyphs; the update then reveals, moves and finally removes it. Attach has to come first, since
 * no row is made without an attached layer. The overlap search and the drawing share one extent
 * calculation, so a lift chosen in advance fits what is later shown.
 */
#include "world/MobileDamageNumbers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/MobileContentAssets.h"
#include "platform/assets/AssetType.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Image.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

std::string ArtPath(std::string_view name) {
    return std::string(MobileDamageNumbers::Art) + std::string(name);
}

std::span<const std::uint8_t> Bytes(const std::string& file) {
    return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

// A track file read whole; a missing file gives empty tracks, a refused one is logged and gives them too.
template <class Read>
auto ReadTracks(std::string_view name, Read read) -> decltype(read(std::span<const std::uint8_t>{})) {
    const auto file = MobileContentAssets::LoadBuiltIn(ArtPath(name), AssetType::Bytes);
    if (!file) return {};
    // Only FormatError is handled; another exception from the reader would leave the constructor.
    try {
        return read(Bytes(*file));
    } catch (const FormatError& failure) {
        Log::Warning(ArtPath(name), failure);
        return {};
    }
}

// A pixel rectangle of a texture as the image's texture coordinates (which run top-down).
ui::Rect Crop(const ui::Texture& texture, float x, float y, float width, float height) {
    // On a texture of 124 by 126 pixels, the cell of digit 0 at 93, 84 becomes x 0.75, y 0.667,
    // width 0.25 and height 0.333.
    const auto w = static_cast<float>(texture.Width());
    const auto h = static_cast<float>(texture.Height());
    return {x / w, y / h, width / w, height / h};
}

void AddGlyph(ui::Element& row, std::shared_ptr<const ui::Texture> atlas, const ui::Rect& uv, float widthPercent) {
    auto glyph = std::make_shared<ui::Image>();
    glyph->SetPickingMode(ui::PickingMode::Ignore);
    glyph->SetScaleMode(ui::ScaleMode::Stretch);
    glyph->SetUv(uv);
    glyph->SetTexture(std::move(atlas));
    // Sizes are relative to the row, so resizing the row alone scales its glyphs.
    glyph->Style().SetWidth(ui::Length::Percent(widthPercent));
    glyph->Style().SetHeight(ui::Length::Percent(100));
    glyph->Style().SetFlexShrink(0);
    row.Add(std::move(glyph));
}

}  // namespace

MobileDamageNumbers::MobileDamageNumbers(MobileWorld& world) : world_(world) {
    // The names follow the numeric order of Style, whose value indexes the atlases directly.
    constexpr std::array<std::string_view, 4> AtlasNames{"blue", "red", "gold", "green"};
    for (std::size_t i = 0; i < atlases.size(); ++i) {
        atlases[i] = MobileContentAssets::LoadBuiltInTexture(ArtPath(AtlasNames[i]));
    }
    rise = ReadTracks("rise", MobileDamageTracks::ReadMotion);
    drift = ReadTracks("drift", MobileDamageTracks::ReadMotion);
    fade = ReadTracks("fade", MobileDamageTracks::ReadFade);
}

void MobileDamageNumbers::Clear() {
    for (NumberView& number : numbers) {
        if (number.Element) number.Element->RemoveFromHierarchy();
    }
    numbers.clear();
}

void MobileDamageNumbers::Attach(const ElementRef& page) {
    // Old rows go before the layer is replaced, because Place converts positions with the current
    // layer only.
    Clear();
    if (layer) layer->RemoveFromHierarchy();
    layer = std::make_shared<ui::Element>();
    layer->SetName("combat-numbers");
    layer->SetPickingMode(ui::PickingMode::Ignore);
    auto& style = layer->Style();
    style.SetPosition(ui::Position::Absolute);
    style.SetLeft(ui::Length::Px(0));
    style.SetTop(ui::Length::Px(0));
    style.SetRight(ui::Length::Px(0));
    style.SetBottom(ui::Length::Px(0));
    page->Add(layer);
}

void MobileDamageNumbers::Add(std::int32_t type, std::int32_t id, std::int32_t amount, Style style, double delay,
                              bool shake) {
    // Besides dropping empty results, this keeps a minus sign out of the text, so the digit index
    // below stays within 0..9.
    if (amount <= 0) return;
    std::shared_ptr<const ui::Texture> atlas = atlases[static_cast<std::size_t>(style)];
    if (!atlas && style == Style::Recovery) atlas = atlases[static_cast<std::size_t>(Style::Blue)];
    if (!atlas) return;
    const std::string digits = std::to_string(amount);
    const auto count = static_cast<std::int32_t>(digits.size());
    // An amount of 1250 makes a row of 124 by 42 glyph pixels, with each digit taking 25 percent
    // of its width.
    const ElementRef row = AddRow(type, id, GlyphWidth * count, GlyphHeight, style, delay, shake);
    if (!row) return;
    for (const char digit : digits) {
        const auto& [x, y] = GlyphOrigins[static_cast<std::size_t>(digit - '0')];
        AddGlyph(*row, atlas, Crop(*atlas, x, y, GlyphWidth, GlyphHeight), 100.0f / count);
    }
}

void MobileDamageNumbers::AddResult(std::int32_t type, std::int32_t id, std::int32_t hitMode, Style style,
                                    double delay) {
    std::shared_ptr<const ui::Texture> atlas =
        MobileContentAssets::LoadBuiltInTexture(ArtPath(style == Style::Red ? "results-red" : "results-blue"));
    if (!atlas) return;
    // Mode 1 selects the cell at x 31; every other value selects the one at x 78.
    const bool first = hitMode == 1;
    const float x = first ? 31 : 78;
    const float width = first ? 46 : 42;
    const float height = 19;
    const ElementRef row =
        AddRow(type, id, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), style, delay, false);
    if (row) AddGlyph(*row, atlas, Crop(*atlas, x, 20, width, height), 100);
}

ElementRef MobileDamageNumbers::AddRow(std::int32_t type, std::int32_t id, std::int32_t width, std::int32_t height,
                                       Style style, double delay, bool shake) {
    glm::vec3 anchor;
    if (!layer || !layer->IsAttached() || !world_.TryGetDamageAnchor(type, id, anchor)) return nullptr;
    auto row = std::make_shared<ui::Element>();
    row->SetPickingMode(ui::PickingMode::Ignore);
    // The row has no position until Place first runs, so it stays hidden through its delay.
    row->SetVisible(false);
    row->Style().SetPosition(ui::Position::Absolute);
    row->Style().SetFlexDirection(ui::FlexDirection::Row);
    layer->Add(row);
    // Start times are on this clock, so Update must be given a time from the same one.
    const double now = world_.GetEngine().GetTime().RealtimeSinceStartup();
    NumberView number{.Type = type,
                      .Id = id,
                      .Width = width,
                      .Height = height,
                      .StartsAt = static_cast<float>(now + delay),
                      .Shake = shake,
                      .Style = style,
                      .Anchor = anchor,
                      .Element = row};
    // The lift is found before the number joins the list; otherwise it would be compared with
    // itself and meet at every height.
    number.Lift = ClearLift(number);
    numbers.push_back(std::move(number));
    return row;
}

MobileDamageNumbers::Extent MobileDamageNumbers::ExtentAt(const NumberView& number, double age) const {
    const MobileDamageTracks::Motion& motion = number.Style == Style::Gold ? drift : rise;
    // Track keys are whole milliseconds, so an age of 0.25 s samples key 250.
    const auto key = static_cast<std::int32_t>(age * 1000);
    const glm::vec3 offset = motion.Offset.Sample(key, glm::vec3(0), 0);
    const glm::vec3 scale = motion.Scale.Sample(key, glm::vec3(1), 0);
    const float width = scale.x * static_cast<float>(number.Width) * GlyphUnit;
    const float height = scale.y * static_cast<float>(number.Height) * GlyphUnit;
    // The offset places the bottom centre, so scaling grows a number upward and equally to both
    // sides. One digit at scale 1 is about 0.315 wide and 0.427 high.
    const float bottom = offset.y + number.Lift;
    return {offset.x - width / 2, offset.x + width / 2, bottom, bottom + height};
}

// Sampled every 5 ms over the time both are on screen, finer than any frame.
bool MobileDamageNumbers::Meet(const NumberView& a, const NumberView& b) const {
    constexpr double Step = 0.005;
    // Starts at 10.0 and 10.4 share the span 10.4 to 11.0. Starts a full second or more apart
    // share none, and the loop does not run.
    const double from = std::max(a.StartsAt, b.StartsAt);
    const double to = std::min(a.StartsAt, b.StartsAt) + LifeSeconds;
    for (double t = from; t < to; t += Step) {
        const Extent p = ExtentAt(a, t - a.StartsAt);
        const Extent q = ExtentAt(b, t - b.StartsAt);
        // Touching edges do not count as meeting. Two numbers that start together on the same
        // track, at a constant scale of 1, therefore clear each other at four lift steps, exactly
        // one digit height.
        if (p.left < q.right && q.left < p.right && p.bottom < q.top && q.bottom < p.top) return true;
    }
    return false;
}

// Numbers rise ever slower, so one lifted above an older number that is still near the anchor draws away from it.
float MobileDamageNumbers::ClearLift(NumberView number) const {
    // The argument is a copy, so trial lifts leave the caller's number alone. If no step clears,
    // the last one tried stands: 15 steps, about 1.6 world units.
    for (std::int32_t step = 0; step < MaxLiftSteps; ++step) {
        number.Lift = static_cast<float>(step) * LiftStep;
        const bool clear = std::ranges::none_of(numbers, [&](const NumberView& other) {
            return other.Type == number.Type && other.Id == number.Id && Meet(number, other);
        });
        if (clear) break;
    }
    return number.Lift;
}

void MobileDamageNumbers::Update(double now) {
    if (!layer || !layer->IsAttached()) return;
    // Walking backwards keeps the indexes still to be visited valid after an erase.
    for (std::size_t i = numbers.size(); i-- > 0;) {
        NumberView& number = numbers[i];
        const double age = now - number.StartsAt;
        if (age < 0) continue;
        if (age >= LifeSeconds) {
            number.Element->RemoveFromHierarchy();
            numbers.erase(numbers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Clearing the flag first makes the shake happen once, on the first update after the
        // delay. A number already past its life by then is removed above without shaking.
        if (number.Shake) {
            number.Shake = false;
            world_.ShakeFromCriticalHit(now);
        }
        // The result is not checked: a failed lookup does not end the number, which is placed from
        // whatever Anchor then holds.
        world_.TryGetDamageAnchor(number.Type, number.Id, number.Anchor);
        Place(number, age);
    }
}

void MobileDamageNumbers::Place(NumberView& number, double age) {
    const Extent extent = ExtentAt(number, age);
    glm::vec2 screen;
    float pixelsPerUnit = 0;
    ui::Panel* panel = layer->GetPanel();
    const glm::vec3 bottomCentre{(extent.left + extent.right) / 2, extent.bottom, 0};
    if (!world_.TryProjectDamage(number.Anchor, bottomCentre, screen, pixelsPerUnit)) {
        // Hidden for this frame only; the number keeps ageing and shows again once projection
        // succeeds.
        number.Element->SetVisible(false);
        return;
    }
    // Two screen points one world unit apart, converted to layer coordinates, give the layer's
    // pixels per world unit whatever the panel's scaling.
    const ui::Vec2 p0 = layer->WorldToLocal(panel->ScreenToPanel({screen.x, screen.y}));
    const ui::Vec2 p1 = layer->WorldToLocal(panel->ScreenToPanel({screen.x + pixelsPerUnit, screen.y}));
    const float unit = p1.x - p0.x;
    const float width = unit * (extent.right - extent.left);
    const float height = unit * (extent.top - extent.bottom);
    auto& style = number.Element->Style();
    style.SetWidth(ui::Length::Px(width));
    style.SetHeight(ui::Length::Px(height));
    // p0 is the bottom centre while the translation sets the top-left corner. With p0 at 200, 300
    // and a size of 60 by 40, the row goes to 170, 260.
    style.SetTranslate(ui::Length::Px(p0.x - width / 2), ui::Length::Px(p0.y - height));
    style.SetOpacity(fade.Sample(static_cast<std::int32_t>(age * 1000), glm::vec3(1), 0).x);
    number.Element->SetVisible(true);
}

}  // namespace quorvel
