#pragma once

#include <memory>

#include "platform/ui/Element.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/StyleTypes.h"

namespace quorvel::ui {

class Texture;

// A texture drawn in the content box: a region of it (uv, 0..1, v down), tinted, stretched, fitted or cropped,
// optionally as a 9-slice (insets in texels). Without a set size the image is as large as its region in texels.
// Style class "image".
class Image : public Element {
public:
    Image();
    std::string_view TypeName() const override { return "Image"; }

    const std::shared_ptr<const Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<const Texture> texture);
    const Rect& Uv() const { return uv_; }
    void SetUv(const Rect& uv);
    Color Tint() const { return tint_; }
    void SetTint(Color tint);
    ScaleMode GetScaleMode() const { return scaleMode_; }
    void SetScaleMode(ScaleMode mode);
    const Edges& Slice() const { return slice_; }
    void SetSlice(const Edges& slice);

protected:
    void DrawContent(DrawContext& context) override;

private:
    Vec2 RegionSize() const;

    std::shared_ptr<const Texture> texture_;
    Rect uv_{0, 0, 1, 1};
    Color tint_{1, 1, 1, 1};
    ScaleMode scaleMode_ = ScaleMode::Fit;
    Edges slice_;
};

}  // namespace quorvel::ui
