/*
 * Draws a region of a texture in the content box and tells the layout how large that region is.
 * RegionSize feeds the measure function, so the setters ask for a new layout where that size may
 * change and for a repaint where only the look does.
 */
#include "platform/ui/controls/Image.h"

#include <cmath>

#include "platform/ui/DrawContext.h"
#include "platform/ui/ImageGeometry.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Texture.h"

namespace quorvel::ui {

Image::Image() {
    AddClass("image");
    // A 200 x 100 region given an exact width of 50 measures 50 * 100 / 200 = 25 high. With both
    // sides exact, the region has no say.
    SetMeasureFunction([this](float width, MeasureMode widthMode, float height, MeasureMode heightMode) {
        Vec2 natural = RegionSize();
        // One side given: the other keeps the region's aspect.
        if (widthMode == MeasureMode::Exactly && heightMode != MeasureMode::Exactly && natural.x > 0)
            natural = {width, width * natural.y / natural.x};
        else if (heightMode == MeasureMode::Exactly && widthMode != MeasureMode::Exactly && natural.y > 0)
            natural = {height * natural.x / natural.y, height};
        // Otherwise the region's own size, overflowing a narrower space as a picture does.
        if (widthMode == MeasureMode::Exactly) natural.x = width;
        if (heightMode == MeasureMode::Exactly) natural.y = height;
        return natural;
    });
}

Vec2 Image::RegionSize() const {
    if (!texture_) return {};
    // The absolute values keep the size positive when uv has a negative width or height.
    return {std::abs(uv_.width) * texture_->Width(), std::abs(uv_.height) * texture_->Height()};
}

void Image::SetTexture(std::shared_ptr<const Texture> texture) {
    if (texture == texture_) return;
    Vec2 before = RegionSize();
    texture_ = std::move(texture);
    // The measured size depends on the texture only through the region, so swapping in one with an
    // equal region needs no layout.
    if (RegionSize() == before)
        MarkDirtyRepaint();
    else
        MarkDirtyLayout();
}

void Image::SetUv(const Rect& uv) {
    if (uv == uv_) return;
    uv_ = uv;
    MarkDirtyLayout();
}

void Image::SetTint(Color tint) {
    if (tint == tint_) return;
    tint_ = tint;
    MarkDirtyRepaint();
}

// The measure function does not read the mode, so a repaint is enough; the same holds for tint and
// slice.
void Image::SetScaleMode(ScaleMode mode) {
    if (mode == scaleMode_) return;
    scaleMode_ = mode;
    MarkDirtyRepaint();
}

void Image::SetSlice(const Edges& slice) {
    if (slice == slice_) return;
    slice_ = slice;
    MarkDirtyRepaint();
}

void Image::DrawContent(DrawContext& context) {
    if (!texture_) return;
    Vec2 size{static_cast<float>(texture_->Width()), static_cast<float>(texture_->Height())};
    ImageQuads quads = ComputeImageQuads(ContentRect(), size, uv_, scaleMode_, slice_);
    for (int i = 0; i < quads.count; ++i)
        context.painter.DrawImage(texture_.get(), quads.quads[i].destination, quads.quads[i].uv, tint_);
}

}  // namespace quorvel::ui
