/*
 * Draws hand-built lists of quads into a 64 by 48 offscreen target and compares the resulting
 * pixels with expected colours. AddQuad fills a DrawList, the fixture's Render passes it to the
 * renderer and returns a Snapshot, and the tests then sample points counted from the top-left. The
 * renderer lives as long as one test, so repeated frames within a test share its texture cache,
 * which the reupload and release tests depend on. The GL context comes from SharedGlContext.
 */
#include "platform/render/Renderer.h"

#include <GLES3/gl3.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <memory>

#include "platform/render/HeadlessGlContext.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/Texture.h"
#include "support/RenderSupport.h"

namespace quorvel {

namespace {

using ui::Color;
using ui::DrawList;
using ui::Rect;

// Allows for rounding: half of 255 is 127.5, which may be stored as 127 or 128.
auto Near(Rgba8 expected) {
    return NearColor(expected, 2);
}

constexpr Rgba8 Black{0, 0, 0, 255};
constexpr Rgba8 Red{255, 0, 0, 255};
constexpr Rgba8 Green{0, 255, 0, 255};
constexpr Rgba8 Blue{0, 0, 255, 255};
constexpr Rgba8 White{255, 255, 255, 255};
// Default clip, far larger than the 64 by 48 target, so it cuts nothing off.
const Rect Everything{0, 0, 4096, 4096};

void AddQuad(DrawList& list, Rect r, Color color, const ui::Texture* texture = nullptr, Rect clip = Everything) {
    // Must be read before the four vertices are pushed. The indices below count from 0 within this
    // quad, and this value tells the list where the quad starts; for a second quad it is 4.
    auto first = static_cast<std::uint32_t>(list.vertices.size());
    std::uint32_t packed = color.PackPremultiplied();
    list.vertices.push_back({r.x, r.y, 0, 0, packed});
    list.vertices.push_back({r.Right(), r.y, 1, 0, packed});
    list.vertices.push_back({r.Right(), r.Bottom(), 1, 1, packed});
    list.vertices.push_back({r.x, r.Bottom(), 0, 1, packed});
    const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    list.AddTriangles(texture, clip, first, indices, 6);
}

ui::Texture SolidTexture(Rgba8 c, int size = 2) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < size * size; ++i) pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
    return ui::Texture(size, size, std::move(pixels));
}

class RendererTest : public ::testing::Test {
protected:
    Snapshot Render(const DrawList& list, float panelScale = 1, Color clear = {0, 0, 0, 1}) {
        // The list holds a pointer to each texture, so the textures must still be alive here.
        renderer_.RenderFrame(target_.Target(), list, panelScale, clear);
        // EXPECT rather than ASSERT, because fatal assertions only compile in functions returning
        // void.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return Snapshot::Capture(target_.Target());
    }

    // Members are constructed in declaration order, so the context is obtained before the target
    // and renderer are built. Keep it first.
    HeadlessGlContext& context_ = SharedGlContext();
    OffscreenTarget target_{64, 48};
    Renderer renderer_;
};

TEST_F(RendererTest, SolidRectanglesLandWherePanelCoordinatesSay) {
    DrawList list;
    AddQuad(list, {8, 4, 16, 8}, {1, 0, 0, 1});     // top-left, red
    AddQuad(list, {40, 30, 20, 10}, {0, 0, 1, 1});  // bottom-right, blue
    Snapshot shot = Render(list);
    // The red quad covers x 8 to 23 and y 4 to 11. Its right and bottom edges, 24 and 12, are
    // exclusive, so the next two samples must be background.
    EXPECT_THAT(shot.At(8, 4), Near(Red));
    EXPECT_THAT(shot.At(23, 11), Near(Red));
    EXPECT_THAT(shot.At(24, 11), Near(Black));
    EXPECT_THAT(shot.At(23, 12), Near(Black));
    EXPECT_THAT(shot.At(50, 35), Near(Blue));
    EXPECT_THAT(shot.At(2, 40), Near(Black));
}

TEST_F(RendererTest, BlendsPremultipliedAlphaOverWhatIsBeneath) {
    DrawList list;
    AddQuad(list, {0, 0, 64, 48}, {0, 0, 1, 1});
    AddQuad(list, {0, 0, 32, 48}, {1, 1, 1, 0.5f});
    AddQuad(list, {32, 0, 32, 48}, {1, 0, 0, 0});  // fully transparent: no trace
    Snapshot shot = Render(list);
    // White at half alpha premultiplies to 0.5 in each channel. Over blue, red and green become
    // 0.5 + 0 x 0.5, about 128, and blue becomes 0.5 + 1 x 0.5, which is 255.
    EXPECT_THAT(shot.At(10, 10), Near((Rgba8{128, 128, 255, 255})));
    EXPECT_THAT(shot.At(50, 10), Near(Blue));
}

TEST_F(RendererTest, TexturedQuadShowsTexelsTheRightWayUp) {
    // 2x2: red green / blue white, rows top to bottom.
    ui::Texture texture(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    DrawList list;
    // Each texel spans 20 pixels, with centres near 10 and 30, so samples at 4 and 35 lie outside
    // both centres.
    AddQuad(list, {0, 0, 40, 40}, {1, 1, 1, 1}, &texture);
    Snapshot shot = Render(list);
    // Points nearer the edges than a texel's centre, where filtering cannot blend in a neighbour.
    EXPECT_THAT(shot.At(4, 4), Near(Red));
    EXPECT_THAT(shot.At(35, 4), Near(Green));
    EXPECT_THAT(shot.At(4, 35), Near(Blue));
    EXPECT_THAT(shot.At(35, 35), Near(White));
}

TEST_F(RendererTest, VertexColourTintsTheTexture) {
    ui::Texture texture = SolidTexture(White);
    DrawList list;
    AddQuad(list, {0, 0, 20, 20}, {0, 1, 0, 1}, &texture);
    EXPECT_THAT(Render(list).At(10, 10), Near(Green));
}

// The clip is in panel units, whereas the sample points are already scaled.
struct ClipCase {
    float panelScale;
    Rect clip;
    int insideX, insideY, outsideX, outsideY;  // framebuffer pixels from the top-left
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ClipCase.
void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << "scale " << c.panelScale << " clip " << c.clip.x << "," << c.clip.y << " " << c.clip.width << "x"
        << c.clip.height << " outside " << c.outsideX << "," << c.outsideY;
}

class RendererClipTest : public RendererTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(RendererClipTest, ScissorKeepsOnlyTheClipRectangle) {
    const ClipCase& c = GetParam();
    DrawList list;
    // The quad covers the whole target at either scale, so a black pixel can only come from the
    // clip.
    AddQuad(list, {0, 0, 64, 48}, {1, 0, 0, 1}, nullptr, c.clip);
    Snapshot shot = Render(list, c.panelScale);
    EXPECT_THAT(shot.At(c.insideX, c.insideY), Near(Red));
    EXPECT_THAT(shot.At(c.outsideX, c.outsideY), Near(Black));
}

// At scale 2 the clip {10, 5, 5, 5} becomes x 20 to 29 and y 10 to 19, so (29, 19) is its last
// pixel and (30, 20) is just past the corner. The last case has a clip that runs beyond the
// target.
INSTANTIATE_TEST_SUITE_P(Clips, RendererClipTest,
                         ::testing::Values(ClipCase{1, {20, 10, 10, 5}, 20, 10, 19, 10},
                                           ClipCase{1, {20, 10, 10, 5}, 29, 14, 29, 15},
                                           ClipCase{1, {20, 10, 10, 5}, 29, 14, 30, 14},
                                           // Panel pixels are scaled into framebuffer pixels, clip included.
                                           ClipCase{2, {10, 5, 5, 5}, 20, 10, 19, 10},
                                           ClipCase{2, {10, 5, 5, 5}, 29, 19, 30, 20},
                                           ClipCase{1, {60, 40, 100, 100}, 63, 47, 59, 47}));

TEST_F(RendererTest, EmptyClipDrawsNothing) {
    DrawList list;
    // Zero width with a non-zero height; the sample is the clip's own corner.
    AddQuad(list, {0, 0, 64, 48}, {1, 0, 0, 1}, nullptr, {10, 10, 0, 20});
    EXPECT_THAT(Render(list).At(10, 10), Near(Black));
}

TEST_F(RendererTest, ReuploadsTextureWhenItsRevisionMoves) {
    ui::Texture texture = SolidTexture(Red);
    DrawList list;
    AddQuad(list, {0, 0, 20, 20}, {1, 1, 1, 1}, &texture);
    EXPECT_THAT(Render(list).At(10, 10), Near(Red));

    auto& pixels = texture.MutablePixels();
    // Turns red into green in place; blue and alpha keep their values. The draw list is not
    // rebuilt, so the change must be noticed through the texture itself.
    for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = 0, pixels[i + 1] = 255;
    EXPECT_THAT(Render(list).At(10, 10), Near(Green));

    texture.Resize(1, 1, {0, 0, 255, 255});
    EXPECT_THAT(Render(list).At(10, 10), Near(Blue));
    // Both changes reuse the one cache entry instead of adding one per revision.
    EXPECT_EQ(renderer_.CachedTextureCount(), 1u);
}

TEST_F(RendererTest, ReleasesTexturesNoFrameUsedForAWhile) {
    ui::Texture texture = SolidTexture(Red);
    DrawList withTexture;
    AddQuad(withTexture, {0, 0, 20, 20}, {1, 1, 1, 1}, &texture);
    Render(withTexture);
    ASSERT_EQ(renderer_.CachedTextureCount(), 1u);
    DrawList empty;
    // The texture survives exactly TextureIdleFrames frames without use, and the one after drops
    // it. With a limit of 3, it would remain after the third empty frame and go on the fourth.
    for (std::uint64_t i = 0; i < Renderer::TextureIdleFrames; ++i) {
        renderer_.RenderFrame(target_.Target(), empty, 1, {});
    }
    EXPECT_EQ(renderer_.CachedTextureCount(), 1u);
    renderer_.RenderFrame(target_.Target(), empty, 1, {});
    EXPECT_EQ(renderer_.CachedTextureCount(), 0u);
    // A released texture is uploaded again when a list next uses it.
    EXPECT_THAT(Render(withTexture).At(10, 10), Near(Red));
}

class GreenScene : public SceneRenderer {
public:
    void RenderScene(int width, int height) override {
        // The parameters hide the members of the same name, hence the explicit this.
        this->width = width;
        this->height = height;
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    int width = 0;
    int height = 0;
};

TEST_F(RendererTest, DrawsTheSceneAtTheRenderScaleThenTheUiOverIt) {
    GreenScene scene;
    renderer_.SetSceneRenderer(&scene);
    renderer_.SetRenderScale(0.5f);
    DrawList list;
    AddQuad(list, {0, 0, 10, 10}, {1, 0, 0, 1});
    Snapshot shot = Render(list);
    // Half of 64 by 48. The quad still uses full-size coordinates, and the green sample at (63,
    // 47) shows that the smaller scene is stretched over the whole target.
    EXPECT_EQ(scene.width, 32);
    EXPECT_EQ(scene.height, 24);
    EXPECT_THAT(shot.At(5, 5), Near(Red));
    EXPECT_THAT(shot.At(40, 40), Near(Green));
    EXPECT_THAT(shot.At(63, 47), Near(Green));

    renderer_.SetRenderScale(3);  // clamped to full size
    Render(list);
    EXPECT_EQ(scene.width, 64);
    EXPECT_EQ(scene.height, 48);
}

TEST_F(RendererTest, SnapshotPngDecodesToTheSamePixels) {
    DrawList list;
    AddQuad(list, {8, 4, 16, 8}, {1, 0.5f, 0, 1});
    // The clear colour has three different channels, 51, 102 and 153, and the quad sits
    // off-centre, so swapped channels or flipped rows would show up in the comparison.
    Snapshot shot = Render(list, 1, {0.2f, 0.4f, 0.6f, 1});
    std::vector<std::uint8_t> png = shot.EncodePng();
    int width = 0, height = 0, channels = 0;
    // The final 4 makes the decoder return four channels whatever the file stores, matching the
    // four bytes per pixel copied below.
    stbi_uc* decoded = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
    ASSERT_NE(decoded, nullptr);
    // Copied so that the decoder's buffer can be freed before the checks.
    std::vector<std::uint8_t> pixels(decoded, decoded + width * height * 4);
    stbi_image_free(decoded);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    // Compared exactly, without the tolerance used elsewhere, since PNG is lossless.
    EXPECT_EQ(pixels, shot.Pixels());
}

}  // namespace
}  // namespace quorvel
