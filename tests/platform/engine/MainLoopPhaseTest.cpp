#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>
#include <string>
#include <vector>

#include "platform/async/Delay.h"
#include "platform/async/Spawn.h"
#include "platform/engine/HeadlessRunner.h"

namespace quorvel {
namespace {

using Events = std::vector<std::string>;

// Starts a flow from its first frame that waits half a second of engine time and then records.
class Waiter : public Component {
public:
    explicit Waiter(Events& events) : events_(events) {}

protected:
    void Start() override { Spawn(GetEngine().GetMainLoop(), Wait(), "Waiter"); }
    void Update() override {
        events_.push_back("update " + std::to_string(GetEngine().GetTime().FrameCount()));
        if (GetEngine().GetTime().FrameCount() == 1) {
            GetEngine().GetMainLoop().Post([this] { events_.push_back("posted"); });
        }
    }

private:
    Task<void> Wait() {
        co_await Delay(0.5);
        events_.push_back("resumed at " + std::to_string(GetEngine().GetTime().FrameCount()));
    }
    Events& events_;
};

TEST(MainLoopPhaseTest, ContinuationsRunBetweenInputAndTheComponentSteps) {
    Events events;
    HeadlessRunner runner;
    runner.GetEngine().CreateObject("waiter").AddComponent<Waiter>(events);

    // Frames every 0.25 s. The flow spawned in frame 1 begins at the next poll (frame 2, t = 0.5), so its
    // half-second delay falls due at t = 1.0: frame 4, before that frame's updates.
    runner.Step(4, 0.25);
    EXPECT_EQ(events, (Events{"update 1", "posted", "update 2", "update 3", "resumed at 4", "update 4"}));
}

}  // namespace
}  // namespace quorvel
