/*
 * Works out which parts of a box show which parts of a texture, as pairs of destination and uv
 * rectangles. ComputeImageQuads drops empty input, then lets a positive slice inset take
 * precedence over the scale mode. Without a slice, one quad results: Fit shrinks the destination
 * and keeps the uv, while cropping keeps the destination and narrows the uv. A uv rectangle may
 * have negative width or height, which mirrors the image, so sizes are taken as absolute values
 * while uv offsets keep their sign.
 */
#include "platform/ui/ImageGeometry.h"

#include <algorithm>
#include <cmath>

namespace quorvel::ui {
namespace {

bool HasSlice(const Edges& e) {
    return e.top > 0 || e.right > 0 || e.bottom > 0 || e.left > 0;
}

// Cuts box and region with four grid lines per axis; cell (row, col) uses the same line indices in
// both, which keeps destination and uv matched.
ImageQuads Sliced(const Rect& box, Vec2 regionTexels, const Rect& uv, const Edges& slice) {
    ImageQuads out;
    // Insets never overlap in the texture, and shrink together when the box is smaller than two corners.
    float left = std::clamp(slice.left, 0.f, regionTexels.x),
          right = std::clamp(slice.right, 0.f, regionTexels.x - left);
    float top = std::clamp(slice.top, 0.f, regionTexels.y),
          bottom = std::clamp(slice.bottom, 0.f, regionTexels.y - top);
    // Insets of 20 and 20 in a box 30 wide give a factor of 0.75: both corners become 15 wide and
    // the middle column vanishes.
    float sx = left + right > box.width && left + right > 0 ? box.width / (left + right) : 1;
    float sy = top + bottom > box.height && top + bottom > 0 ? box.height / (top + bottom) : 1;
    const float xs[4] = {box.x, box.x + left * sx, box.Right() - right * sx, box.Right()};
    const float ys[4] = {box.y, box.y + top * sy, box.Bottom() - bottom * sy, box.Bottom()};
    // The uv distance per texel, negative for a mirrored region. The insets are applied unscaled
    // here, so shrunken corners still show their whole part of the texture.
    float du = regionTexels.x > 0 ? uv.width / regionTexels.x : 0;
    float dv = regionTexels.y > 0 ? uv.height / regionTexels.y : 0;
    const float us[4] = {uv.x, uv.x + left * du, uv.Right() - right * du, uv.Right()};
    const float vs[4] = {uv.y, uv.y + top * dv, uv.Bottom() - bottom * dv, uv.Bottom()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect d{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // Zero insets leave empty cells. With a top inset alone, two of the nine cells usually
            // remain, and count covers just those stored.
            if (d.Empty()) continue;
            out.quads[out.count++] = {d, {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}};
        }
    }
    return out;
}

}  // namespace

ImageQuads ComputeImageQuads(const Rect& box, Vec2 textureSize, const Rect& uv, ScaleMode mode, const Edges& slice) {
    ImageQuads out;
    // The uv size is compared with zero rather than tested by Empty(), which would reject mirrored
    // regions.
    if (box.Empty() || uv.width == 0 || uv.height == 0) return out;
    Vec2 region{std::abs(uv.width) * textureSize.x, std::abs(uv.height) * textureSize.y};
    if (HasSlice(slice)) return Sliced(box, region, uv, slice);
    // A region without texels has no aspect ratio, so it is stretched before the divisions below
    // are reached.
    if (mode == ScaleMode::Stretch || region.x <= 0 || region.y <= 0) {
        out.quads[out.count++] = {box, uv};
        return out;
    }
    float imageAspect = region.x / region.y, boxAspect = box.width / box.height;
    if (mode == ScaleMode::Fit) {
        // Letterbox: the whole region, centred, as large as fits.
        Rect d = box;
        // A 200x100 region in a 100x100 box has aspect 2 against 1: the height becomes 50 and y
        // moves down by 25.
        if (imageAspect > boxAspect) {
            d.height = box.width / imageAspect;
            d.y += (box.height - d.height) / 2;
        } else {
            d.width = box.height * imageAspect;
            d.x += (box.width - d.width) / 2;
        }
        out.quads[out.count++] = {d, uv};
        return out;
    }
    // Crop: the box is covered; the region's centre part with the box's aspect is shown.
    Rect u = uv;
    if (imageAspect > boxAspect) {
        // For the same 200x100 region and square box, keep is 0.5: u starts a quarter of the way
        // in and spans half the width.
        float keep = boxAspect / imageAspect;
        u.x += uv.width * (1 - keep) / 2;
        u.width *= keep;
    } else {
        float keep = imageAspect / boxAspect;
        u.y += uv.height * (1 - keep) / 2;
        u.height *= keep;
    }
    out.quads[out.count++] = {box, u};
    return out;
}

}  // namespace quorvel::ui
