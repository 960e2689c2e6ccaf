#include "art/DamageArt.h"

#include <array>
#include <bit>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "art/ArtKit.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextEngine.h"
#include "platform/ui/controls/Label.h"

namespace quorvel::art {
namespace {

// Drawn at twice the size and averaged down, for smooth edges.
constexpr int Supersample = 2;
constexpr int CellWidth = 31;
constexpr int CellHeight = 42;
// Top-left pixel of each digit's cell, by digit 0 … 9 (the client reads the same table).
constexpr std::array<std::array<int, 2>, 10> Origins{
    {{93, 84}, {0, 0}, {31, 0}, {62, 0}, {0, 42}, {31, 42}, {62, 42}, {0, 84}, {31, 84}, {62, 84}}};

// A bold text centred in a pixel rectangle, ringed by a dark outline so it reads over any ground.
void OutlinedText(ui::Panel& panel, const std::string& text, Rect cell, float fontSize, Color fill, Color outline) {
    const float s = Supersample;
    const auto add = [&](float dx, float dy, Color color) {
        auto label = std::make_shared<ui::Label>(text);
        auto& style = label->Style();
        style.SetPosition(ui::Position::Absolute);
        style.SetLeft(ui::Length::Px(cell.x * s + dx));
        style.SetTop(ui::Length::Px(cell.y * s + dy));
        style.SetWidth(ui::Length::Px(cell.width * s));
        style.SetHeight(ui::Length::Px(cell.height * s));
        style.SetFontSize(fontSize * s);
        style.SetBold(true);
        style.SetTextAlign(ui::TextAlign::Center);
        style.SetWhiteSpace(ui::WhiteSpace::NoWrap);
        style.SetColor(color);
        panel.Root().Add(label);
    };
    const float Ring = fontSize * 0.08f * Supersample;
    for (const auto& [dx, dy] :
         std::array<std::array<float, 2>, 8>{{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}}) {
        add(dx * Ring, dy * Ring, outline);
    }
    add(0, 0, fill);
}

void WriteDigits(ui::TextEngine& text, const std::filesystem::path& file, Color fill) {
    ui::Panel panel({124 * Supersample, 126 * Supersample}, {124 * Supersample, 126 * Supersample});
    panel.SetTextEngine(&text);
    for (int digit = 0; digit < 10; ++digit) {
        const auto [x, y] = Origins[static_cast<std::size_t>(digit)];
        OutlinedText(panel, std::to_string(digit), {float(x), float(y) + 1, CellWidth, CellHeight}, 30, fill,
                     Rgb(20, 14, 18, 0.95f));
    }
    Write(panel, file, Supersample);
}

// The miss word at (31, 20) 46 × 19 and the resisted word at (78, 20) 42 × 19.
void WriteResults(ui::TextEngine& text, const std::filesystem::path& file, Color fill) {
    ui::Panel panel({128 * Supersample, 40 * Supersample}, {128 * Supersample, 40 * Supersample});
    panel.SetTextEngine(&text);
    OutlinedText(panel, "MISS", {31, 20, 46, 19}, 12, fill, Rgb(20, 14, 18, 0.95f));
    OutlinedText(panel, "NULL", {78, 20, 42, 19}, 12, fill, Rgb(20, 14, 18, 0.95f));
    Write(panel, file, Supersample);
}

class TrackWriter {
public:
    void U16(std::uint16_t v) { bytes.insert(bytes.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
    void I32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        bytes.insert(bytes.end(),
                     {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)});
    }
    void F32(float v) { I32(std::bit_cast<std::int32_t>(v)); }
    void Pad(std::size_t count) { bytes.insert(bytes.end(), count, 0); }
    void PutI32(std::size_t at, std::int32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(static_cast<std::uint32_t>(v) >> (8 * i));
    }
    void Save(const std::filesystem::path& file) const {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::vector<std::uint8_t> bytes;
};

struct Key {
    std::uint16_t time;
    float x;
    float y;
};

// Header of 20 bytes (offset track's offset at 8, scale track's at 16), then the two tracks.
void WriteMotion(const std::filesystem::path& file, const std::vector<Key>& offsets, const std::vector<Key>& scales) {
    TrackWriter w;
    w.Pad(20);
    w.PutI32(8, static_cast<std::int32_t>(w.bytes.size()));
    w.U16(static_cast<std::uint16_t>(offsets.size()));
    for (const Key& k : offsets) w.U16(k.time), w.F32(k.x), w.F32(k.y);
    w.PutI32(16, static_cast<std::int32_t>(w.bytes.size()));
    w.U16(static_cast<std::uint16_t>(scales.size()));
    for (const Key& k : scales) w.U16(k.time), w.F32(k.x), w.F32(k.y), w.Pad(4);
    w.Save(file);
}

void WriteFade(const std::filesystem::path& file, const std::vector<std::pair<std::uint16_t, std::uint8_t>>& keys) {
    TrackWriter w;
    w.Pad(8);
    w.U16(static_cast<std::uint16_t>(keys.size()));
    for (const auto& [time, opacity] : keys) {
        w.U16(time);
        w.Pad(3);
        w.bytes.push_back(opacity);
    }
    w.Save(file);
}

}  // namespace

void WriteDamageArt(const std::filesystem::path& folder) {
    const std::filesystem::path art = folder / "Damage";
    std::filesystem::create_directories(art);
    ui::TextEngine text;
    WriteDigits(text, art / "blue.png", Rgb(120, 196, 255));
    WriteDigits(text, art / "red.png", Rgb(255, 92, 72));
    WriteDigits(text, art / "gold.png", Rgb(255, 208, 84));
    WriteDigits(text, art / "green.png", Rgb(112, 232, 120));
    WriteResults(text, art / "results-red.png", Rgb(255, 120, 96));
    WriteResults(text, art / "results-blue.png", Rgb(150, 210, 255));

    // A number pops large, settles, and rises; a gold one drifts off to the side as it rises. It rises faster than
    // a popping number grows, so a strike's number that starts 0.32 s after a bleed or a heal on the same actor
    // pops up clear below it and stays there.
    const std::vector<Key> pop{{0, 1.7f, 1.7f}, {110, 0.9f, 0.9f}, {190, 1, 1}, {1000, 1, 1}};
    WriteMotion(art / "rise.bytes", {{0, 0, 0}, {160, 0, 0.5f}, {320, 0, 0.85f}, {1000, 0, 2}}, pop);
    WriteMotion(art / "drift.bytes", {{0, 0, 0}, {160, 0.12f, 0.5f}, {320, 0.2f, 0.85f}, {1000, 0.5f, 2}}, pop);
    WriteFade(art / "fade.bytes", {{0, 255}, {550, 255}, {1000, 0}});
}

}  // namespace quorvel::art
