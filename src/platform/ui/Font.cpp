/*
 * Opens font files on demand, picks a face for each character, and shapes and rasterises text with
 * it. FontCollection keeps one slot per file and deals in face numbers, which Face turns into a
 * FontFace. Shape yields glyphs in ems, independent of size; Render turns a glyph id of that same
 * face into pixels at a given size. Faces live inside the collection's FreeType library, so it
 * must outlast them.
 */
#include "platform/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/core/Log.h"

namespace quorvel::ui {

namespace {

// A face number is an index into this list, so reordering it means renumbering both chains.
constexpr std::array<const char*, 7> FaceFiles = {
    "DejaVuSans.ttf",        "DejaVuSans-Bold.ttf",     "DejaVuSansMono.ttf",   "DejaVuSerif.ttf",
    "DejaVuMathTeXGyre.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSerif-Bold.ttf",
};
constexpr std::array<std::uint16_t, 4> RegularChain = {0, 2, 3, 4};
// Bold faces come first, then the regular ones: a character missing from 1, 5 and 6 is still
// drawn, unbolded, from 0.
constexpr std::array<std::uint16_t, 7> BoldChain = {1, 5, 6, 0, 2, 3, 4};

}  // namespace

FontFace::FontFace(FT_LibraryRec_* library, const std::string& path) {
    if (FT_New_Face(library, path.c_str(), 0, &face_) != 0) {
        face_ = nullptr;
        throw std::runtime_error("cannot open font " + path);
    }
    unitsPerEm_ = face_->units_per_EM > 0 ? face_->units_per_EM : 2048;
    // HarfBuzz takes its own reference to the FreeType face, and the font one to hbFace, so the
    // local reference can be dropped at once.
    hb_face_t* hbFace = hb_ft_face_create_referenced(face_);
    font_ = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    // With the scale at units per em, HarfBuzz answers in design units, which Shape divides back
    // out: 1024 of 2048 becomes 0.5 em.
    int scale = static_cast<int>(unitsPerEm_);
    hb_font_set_scale(font_, scale, scale);
    metrics_.ascent = face_->ascender / unitsPerEm_;
    // FreeType's descender is normally negative, below the baseline; the stored descent is
    // positive.
    metrics_.descent = -face_->descender / unitsPerEm_;
    metrics_.lineHeight = face_->height / unitsPerEm_;
}

FontFace::~FontFace() {
    if (font_) hb_font_destroy(font_);
    if (face_) FT_Done_Face(face_);
}

bool FontFace::HasCharacter(char32_t character) const {
    return FT_Get_Char_Index(face_, character) != 0;
}

void FontFace::Shape(std::string_view text, std::uint32_t begin, std::uint32_t end, hb_buffer_t* buffer,
                     std::vector<ShapedGlyph>& out) const {
    hb_buffer_clear_contents(buffer);
    // Passing the whole text with a range gives HarfBuzz the context, and makes clusters byte
    // offsets into text, not into the range.
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), begin, static_cast<int>(end - begin));
    hb_buffer_guess_segment_properties(buffer);
    // Lines are broken and carets placed in logical order; right-to-left runs are not reordered.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_shape(font_, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
    float perUnit = 1.f / unitsPerEm_;
    for (unsigned i = 0; i < count; ++i) {
        out.push_back({info[i].codepoint,
                       position[i].x_advance * perUnit,
                       {position[i].x_offset * perUnit, -position[i].y_offset * perUnit},
                       info[i].cluster});
    }
}

bool FontFace::Render(std::uint32_t glyph, float pixelSize, GlyphBitmap& out) {
    // FreeType sizes are in 1/64 units, and at 72 dpi a point is a pixel: 12.5 pixels become 800.
    long size = std::lround(pixelSize * 64);
    if (size != currentSize_) {
        if (FT_Set_Char_Size(face_, 0, size, 72, 72) != 0) return false;
        currentSize_ = size;
    }
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return false;
    if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = face_->glyph->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = face_->glyph->bitmap_left;
    out.top = face_->glyph->bitmap_top;
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
    // Rows are copied singly because the pitch may differ from the width, while coverage is
    // tightly packed.
    for (int row = 0; row < out.height; ++row) {
        std::memcpy(out.coverage.data() + static_cast<std::size_t>(row) * out.width,
                    bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, out.width);
    }
    return true;
}

FontCollection::FontCollection(std::string directory) : directory_(std::move(directory)) {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    for (const char* file : FaceFiles) slots_.push_back({file, nullptr, false});
}

FontCollection::~FontCollection() {
    // The faces must go before the library, which would otherwise free them first.
    slots_.clear();
    if (library_) FT_Done_FreeType(library_);
}

FontFace* FontCollection::Open(std::uint16_t number) {
    Slot& slot = slots_[number];
    // A failure is remembered, so a missing file is tried and logged only once.
    if (!slot.face && !slot.failed) {
        try {
            if (!library_) throw std::runtime_error("FreeType failed to initialise");
            slot.face = std::make_unique<FontFace>(library_, directory_ + "/" + slot.file);
        } catch (const std::exception& failure) {
            slot.failed = true;
            Log::Warning("text: font unavailable", failure);
        }
    }
    return slot.face.get();
}

bool FontCollection::Available() {
    return Open(RegularChain[0]) != nullptr;
}

std::uint16_t FontCollection::PrimaryFace(bool bold) {
    // The regular number is returned without opening it, so Available should be checked before
    // passing it to Face.
    return bold && Open(BoldChain[0]) ? BoldChain[0] : RegularChain[0];
}

std::uint16_t FontCollection::FaceFor(char32_t character, bool bold) {
    auto pick = [&](const auto& chain) -> std::uint16_t {
        for (std::uint16_t number : chain) {
            if (FontFace* face = Open(number); face && face->HasCharacter(character)) return number;
        }
        // No face in the chain has the character, so the primary one stands in with its
        // missing-glyph shape.
        return PrimaryFace(bold);
    };
    return bold ? pick(BoldChain) : pick(RegularChain);
}

FontFace& FontCollection::Face(std::uint16_t number) {
    return *Open(number);
}

}  // namespace quorvel::ui
