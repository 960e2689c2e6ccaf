#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "app/UiRefs.h"
#include "world/MobileDamageTracks.h"

namespace quorvel::ui {
class Texture;
}

namespace quorvel {

class MobileWorld;

// The amounts of hits and heals floating over actors on a layer of the HUD page. The HUD builder makes it with
// the first HUD and keeps it; each number waits out its delay, follows its actor, rises (or drifts), scales and
// fades along the built-in key tracks and is gone one second after it started. A number that would meet another
// of its actor somewhere on their rise starts that much higher, so numbers that start together read apart.
class MobileDamageNumbers {
public:
    enum class Style : std::int32_t { Blue = 0, Red = 1, Gold = 2, Recovery = 3 };

    static constexpr std::string_view Art = "Quorvel/Damage/";
    static constexpr std::int32_t GlyphWidth = 31;
    static constexpr std::int32_t GlyphHeight = 42;
    // World units per glyph pixel at scale 1.
    static constexpr float GlyphUnit = 0.01015625f;
    static constexpr double LifeSeconds = 1;
    // How far apart, in world units, the heights are that a new number tries above its actor's anchor until its
    // whole rise clears every number of that actor on screen; a quarter of a digit's height at rest.
    static constexpr float LiftStep = GlyphHeight * GlyphUnit / 4;
    static constexpr std::int32_t MaxLiftSteps = 16;
    // Top-left pixel of each digit's cell in an atlas, by digit 0 … 9.
    static constexpr std::array<std::array<std::int32_t, 2>, 10> GlyphOrigins{
        {{93, 84}, {0, 0}, {31, 0}, {62, 0}, {0, 42}, {31, 42}, {62, 42}, {0, 84}, {31, 84}, {62, 84}}};

    struct NumberView {
        std::int32_t Type = 0;
        std::int32_t Id = 0;
        std::int32_t Width = 0;
        std::int32_t Height = 0;
        float StartsAt = 0;
        bool Shake = false;
        MobileDamageNumbers::Style Style = MobileDamageNumbers::Style::Blue;
        glm::vec3 Anchor{0};
        // World units along the camera's up between the anchor and where this number's rise starts.
        float Lift = 0;
        ElementRef Element;
    };

    explicit MobileDamageNumbers(MobileWorld& world);

    std::array<std::shared_ptr<const ui::Texture>, 4> atlases;
    MobileDamageTracks::Motion rise;
    MobileDamageTracks::Motion drift;
    MobileDamageTracks::VectorTrack fade;
    std::vector<NumberView> numbers;
    ElementRef layer;

    // Forgets pending numbers and puts the numbers' layer on the HUD page.
    void Attach(const ElementRef& page);
    // Drops the numbers on screen.
    void Clear();
    void Add(std::int32_t type, std::int32_t id, std::int32_t amount, Style style, double delay, bool shake);
    void AddResult(std::int32_t type, std::int32_t id, std::int32_t hitMode, Style style, double delay);
    void Update(double now);

private:
    // The hidden row of a new number, queued; null when the layer is detached or the actor has no anchor.
    ElementRef AddRow(std::int32_t type, std::int32_t id, std::int32_t width, std::int32_t height, Style style,
                      double delay, bool shake);
    // Where a number lies at an age, in world units along the camera's right and up from its anchor.
    struct Extent {
        float left = 0;
        float right = 0;
        float bottom = 0;
        float top = 0;
    };
    Extent ExtentAt(const NumberView& number, double age) const;
    bool Meet(const NumberView& a, const NumberView& b) const;
    // The least lift at which the number never meets another number of its actor over their common life.
    float ClearLift(NumberView number) const;
    void Place(NumberView& number, double age);

    MobileWorld& world_;
};

}  // namespace quorvel
