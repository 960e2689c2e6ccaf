#pragma once

#include <cstdint>
#include <random>

namespace quorvel {

// The source of every random draw the client makes for looks (particles, ambience, sectors), injectable so that
// tests replay exact draws. Not for anything secret: keys and nonces come from Crypto.
class Random {
public:
    virtual ~Random() = default;
    // Uniform in [0, 1).
    virtual float Value() = 0;

    // Uniform in [min, max); min when the range is empty.
    float Range(float min, float max);
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
};

// Mersenne twister with a fixed seed: the same seed gives the same draws on every platform.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint32_t seed = 5489u) : engine_(seed) {}
    float Value() override;

private:
    std::mt19937 engine_;
};

}  // namespace quorvel
