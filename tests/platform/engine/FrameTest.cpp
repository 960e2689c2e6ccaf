/*
 * Steps whole engine frames through a HeadlessRunner and checks what runs, in which order, and
 * what goes on after a failure. Several tests hand one Events list to components and frame hooks,
 * which append a name when they run, so comparing the list after Step proves the exact order
 * within and across frames. The others look at hook registration, time values and engine settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/engine/HeadlessRunner.h"

namespace quorvel {
namespace {

using Events = std::vector<std::string>;

// Writes both of its steps to a list owned by the test. It keeps only a reference, so the list
// must exist for as long as frames run.
class Stepper : public Component {
public:
    explicit Stepper(Events& events) : events_(events) {}

protected:
    void Update() override { events_.push_back("update"); }
    void LateUpdate() override { events_.push_back("late update"); }

private:
    Events& events_;
};

class FailingStep : public Component {
protected:
    void Update() override { throw InvalidDataError("bad packet"); }
};

// Captures warnings for the test's lifetime.
class WarningCapture {
public:
    // The sink captures this, so the object must stay where it was built.
    WarningCapture()
        : previous_(Log::SetSink([this](LogLevel level, std::string_view line) {
              if (level == LogLevel::Warning) lines.emplace_back(line);
          })) {}
    // The installed sink writes to lines, so it has to be replaced before lines is destroyed.
    ~WarningCapture() { Log::SetSink(previous_); }
    // Must stay declared before previous_, whose initialiser installs the sink: from then on a
    // warning may be appended here.
    std::vector<std::string> lines;

private:
    Log::Sink previous_;
};

TEST(FrameTest, PhasesRunInTheFixedOrder) {
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    Events events;
    // Added out of order on purpose: the phase decides, not the order of registration.
    const std::pair<FramePhase, const char*> phases[] = {
        {FramePhase::Present, "present"},    {FramePhase::Render, "render"},
        {FramePhase::UiLayout, "ui layout"}, {FramePhase::MainLoop, "main loop"},
        {FramePhase::UiInput, "ui input"},   {FramePhase::PlatformEvents, "platform events"},
    };
    for (auto [phase, name] : phases) {
        engine.AddFrameHook(phase, [&events, name = std::string(name)] { events.push_back(name); });
    }
    // Component steps follow the main-loop hooks and come before UI layout. The injected action
    // below runs between the platform events and the UI input hook.
    engine.CreateObject("object").AddComponent<Stepper>(events);
    runner.Inject([&] { events.push_back("injected input"); });

    runner.Step();
    EXPECT_EQ(events, (Events{"platform events", "injected input", "ui input", "main loop", "update", "late update",
                              "ui layout", "render", "present"}));
}

TEST(FrameTest, RemovedHookStopsRunningEvenFromInsideItself) {
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    int runs = 0;
    // Declared ahead of the call because the hook captures it by reference: the id is known only
    // once AddFrameHook returns, which is before the hook first runs.
    Engine::HookId id = 0;
    id = engine.AddFrameHook(FramePhase::Render, [&] {
        ++runs;
        engine.RemoveFrameHook(id);
    });
    // The hook removes itself in the first frame, so the other two must not call it.
    runner.Step(3);
    EXPECT_EQ(runs, 1);
}

TEST(FrameTest, HooksAddedWhileAPhaseRunsJoinItSafely) {
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    std::vector<int> order;
    engine.AddFrameHook(FramePhase::Render, [&] {
        order.push_back(0);
        // Enough additions to move a vector's storage under the running hook.
        if (order.size() == 1) {
            for (int i = 1; i <= 20; ++i) engine.AddFrameHook(FramePhase::Render, [&order, i] { order.push_back(i); });
        }
    });
    runner.Step();
    // One entry from the first hook and twenty from those it added, all within a single Step: a
    // hook added to the running phase still runs in that phase. Had they waited for the next
    // frame, the size would be 1.
    ASSERT_EQ(order.size(), 21u);
    EXPECT_EQ(order.back(), 20);
}

TEST(FrameTest, FailingComponentIsLoggedByTypeAndTheFrameGoesOn) {
    // Built before the runner and so destroyed after it, which keeps the capture in place while
    // the runner shuts down.
    WarningCapture warnings;
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    Events events;
    SceneObject& object = engine.CreateObject("object");
    // Added ahead of the Stepper, so that the Stepper's entries prove a throw ends only the step
    // it came from.
    object.AddComponent<FailingStep>();
    object.AddComponent<Stepper>(events);
    engine.AddFrameHook(FramePhase::Present, [&] { events.push_back("present"); });
    engine.AddFrameHook(FramePhase::UiLayout, [] { throw IoError("layout broke"); });

    runner.Step(2);
    EXPECT_EQ(events, (Events{"update", "late update", "present", "update", "late update", "present"}));
    ASSERT_EQ(warnings.lines.size(), 4u);
    EXPECT_NE(warnings.lines[0].find("FailingStep.Update"), std::string::npos) << warnings.lines[0];
    EXPECT_NE(warnings.lines[0].find("InvalidDataError: bad packet"), std::string::npos) << warnings.lines[0];
    EXPECT_NE(warnings.lines[1].find("UI layout"), std::string::npos) << warnings.lines[1];
    EXPECT_NE(warnings.lines[1].find("IoError: layout broke"), std::string::npos) << warnings.lines[1];
}

// Notes "name" for its per-frame step and "name late" for its late step.
class NamedStepper : public Component {
public:
    // Sets the late order at construction; the test can still change it through the reference
    // AddComponent returns.
    NamedStepper(Events& events, std::string name, int lateOrder) : events_(events), name_(std::move(name)) {
        SetLateUpdateOrder(lateOrder);
    }

protected:
    void Update() override { events_.push_back(name_); }
    void LateUpdate() override { events_.push_back(name_ + " late"); }

private:
    Events& events_;
    std::string name_;
};

TEST(FrameTest, LateStepsRunByAscendingOrderAndThenCreation) {
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    Events events;
    SceneObject& object = engine.CreateObject("object");
    object.AddComponent<NamedStepper>(events, "hud", 10);
    object.AddComponent<NamedStepper>(events, "world", 0);
    auto& first = object.AddComponent<NamedStepper>(events, "first", -5);
    object.AddComponent<NamedStepper>(events, "world 2", 0);

    runner.Step();
    // The per-frame steps keep creation order; the late ones take the orders, ties by creation.
    EXPECT_EQ(events, (Events{"hud", "world", "first", "world 2", "first late", "world late", "world 2 late",
                              "hud late"}));

    // A changed order applies from the next late step; a component created later joins by its order.
    events.clear();
    // Moving from -5 to 20 takes this one from the front to behind hud at 10. The joiner, with 0,
    // ties with world and world 2 and runs after them because it was created last.
    first.SetLateUpdateOrder(20);
    object.AddComponent<NamedStepper>(events, "joiner", 0);
    runner.Step();
    EXPECT_EQ(events, (Events{"hud", "world", "first", "world 2", "joiner", "world late", "world 2 late",
                              "joiner late", "hud late", "first late"}));

    // Destroyed components leave the late order (at the end of the frame they are destroyed in).
    SceneObject& other = engine.CreateObject("other");
    other.AddComponent<NamedStepper>(events, "gone", 15);
    runner.Step();
    other.Destroy();
    runner.Step();
    // Drops what was noted up to and including the frame that removes the object, so that only a
    // frame after it is compared.
    events.clear();
    runner.Step();
    EXPECT_EQ(events, (Events{"hud", "world", "first", "world 2", "joiner", "world late", "world 2 late",
                              "joiner late", "hud late", "first late"}));
}

TEST(FrameTest, HeadlessRunnerDrivesExactTimeValues) {
    HeadlessRunner runner({800, 600}, {10, 20, 780, 560});
    EXPECT_EQ(runner.GetDevice().ScreenSize(), (PixelSize{800, 600}));
    EXPECT_EQ(runner.GetDevice().SafeArea(), (PixelRect{10, 20, 780, 560}));

    runner.GetEngine().GetTime().SetTimeScale(0.5);
    // Four steps of 0.25 s make 1.0 s of unscaled time, and the scale of 0.5 halves only
    // DeltaTime, to 0.125. These values are exact in binary, so EXPECT_EQ will do.
    runner.Step(4, 0.25);
    const Time& time = runner.GetTime();
    EXPECT_EQ(time.FrameCount(), 4);
    EXPECT_EQ(time.UnscaledTime(), 1.0);
    EXPECT_EQ(time.RealtimeSinceStartup(), 1.0);
    EXPECT_EQ(time.UnscaledDeltaTime(), 0.25);
    EXPECT_EQ(time.DeltaTime(), 0.125);
}

TEST(FrameTest, FrameRateAndRenderScaleSettings) {
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    EXPECT_EQ(engine.TargetFrameRate(), 60);
    for (int rate : {30, 90, 120}) {
        engine.SetTargetFrameRate(rate);
        EXPECT_EQ(engine.TargetFrameRate(), rate);
    }
    // A rate of 0 is not taken over: the getter still gives 120, the last rate set by the loop.
    engine.SetTargetFrameRate(0);
    EXPECT_EQ(engine.TargetFrameRate(), 120);

    engine.SetRenderScale(0.7f);
    EXPECT_EQ(engine.RenderScale(), 1.0f) << "no render scale offered: left alone";
    engine.SetRenderScaleOffered(true);
    struct Case {
        float asked, kept;
    };
    // Once offered, the scale is held within 0.5 to 1: 0.75 passes, 0.2 is raised to 0.5 and 1.5
    // is lowered to 1.
    for (auto [asked, kept] : {Case{0.75f, 0.75f}, Case{0.2f, 0.5f}, Case{1.5f, 1.0f}}) {
        engine.SetRenderScale(asked);
        EXPECT_EQ(engine.RenderScale(), kept) << asked;
    }
}

}  // namespace
}  // namespace quorvel
