#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;
struct hb_buffer_t;

namespace quorvel::ui {

// Vertical metrics in ems (multiply by the font size).
struct FontMetrics {
    float ascent = 0.8f;
    float descent = 0.2f;
    float lineHeight = 1.2f;
};

// A glyph from shaping; advance and offset are in ems, cluster is a byte offset into the shaped text.
struct ShapedGlyph {
    std::uint32_t glyph = 0;
    float advance = 0;
    Vec2 offset;
    std::uint32_t cluster = 0;
};

// Coverage of one rasterised glyph: one byte per pixel, rows top to bottom; left/top place its top-left corner
// relative to the pen on the baseline (top is positive upwards), in device pixels.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

// One font file: FreeType for outlines and rasters, HarfBuzz (over the FreeType face) for shaping. Shaping runs
// unhinted at the face's design units, so its result scales linearly with the font size.
class FontFace {
public:
    FontFace(FT_LibraryRec_* library, const std::string& path);  // throws std::runtime_error when unreadable
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool HasCharacter(char32_t character) const;
    const FontMetrics& Metrics() const { return metrics_; }
    // Shapes text[begin, end) with the rest of text as context, appending glyphs in visual order.
    void Shape(std::string_view text, std::uint32_t begin, std::uint32_t end, hb_buffer_t* buffer,
               std::vector<ShapedGlyph>& out) const;
    // Rasterises a glyph at pixelSize device pixels per em; false when FreeType cannot.
    bool Render(std::uint32_t glyph, float pixelSize, GlyphBitmap& out);

private:
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* font_ = nullptr;
    float unitsPerEm_ = 1;
    FontMetrics metrics_;
    long currentSize_ = 0;  // 26.6 pixel size last set on the face
};

// The faces the engine draws with, opened on first use: a regular and a bold chain, each tried in order for a
// character the earlier faces lack.
class FontCollection {
public:
    explicit FontCollection(std::string directory);
    ~FontCollection();
    FontCollection(const FontCollection&) = delete;
    FontCollection& operator=(const FontCollection&) = delete;

    // False when the primary face cannot be opened.
    bool Available();
    // The face number to use for a character in the regular or bold chain.
    std::uint16_t FaceFor(char32_t character, bool bold);
    std::uint16_t PrimaryFace(bool bold);
    FontFace& Face(std::uint16_t number);

private:
    struct Slot {
        std::string file;
        std::unique_ptr<FontFace> face;
        bool failed = false;
    };
    FontFace* Open(std::uint16_t number);

    std::string directory_;
    FT_LibraryRec_* library_ = nullptr;
    std::vector<Slot> slots_;
};

}  // namespace quorvel::ui
