#pragma once

#include <optional>

namespace quorvel {

// When the next frame starts: on a fixed grid of the frame period, so that frames come at an even rate whether a
// frame drew, skipped drawing or waited for the display, and waking late never adds up to a slower rate. A frame
// that overran by a whole period or more starts at once, on a new grid from there, instead of rushing to catch up.
class FramePacer {
public:
    // `now` is the time after a frame's work, `period` the frame period, both in seconds. The first grid starts one
    // period after the first call.
    double Next(double now, double period);

private:
    std::optional<double> next_;
};

}  // namespace quorvel
