/*
 * Checks the order in which the engine calls component hooks as objects are activated, toggled,
 * destroyed and shut down. A Recorder appends each hook it receives to the fixture's list, and the
 * tests advance frames through the headless runner. Take empties that list, so an expectation
 * covers just the hooks since the previous Take. Hooks caused by SetActive appear at once, while
 * Start, Update and LateUpdate appear only after a Step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/HeadlessRunner.h"

namespace quorvel {
namespace {

using Events = std::vector<std::string>;

// Writes "tag:Hook" for every hook it receives; optional actions let a test act from inside a hook.
class Recorder : public Component {
public:
    Recorder(Events& events, std::string tag) : events_(events), tag_(std::move(tag)) {}

    // Both actions run after their hook is noted, so whatever they trigger is listed behind it. An
    // empty action is skipped.
    std::function<void()> onCreate;
    std::function<void()> onUpdate;

protected:
    void OnCreate() override {
        Note("OnCreate");
        if (onCreate) onCreate();
    }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnPause(bool paused) override { Note(paused ? "OnPause(true)" : "OnPause(false)"); }
    void OnFocus(bool focused) override { Note(focused ? "OnFocus(true)" : "OnFocus(false)"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { events_.push_back(tag_ + ":" + hook); }
    // The list belongs to the fixture and must outlive the component.
    Events& events_;
    std::string tag_;
};

class LifecycleTest : public ::testing::Test {
protected:
    // Empties the list in place, so the recorders' references to it stay valid. Called without
    // using the result, it drops the hooks of the set-up.
    Events Take() { return std::exchange(events, {}); }

    Events events;  // before the runner: its shutdown still records
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
};

TEST_F(LifecycleTest, InactiveObjectCreatesItsComponentOnlyWhenActivated) {
    // The start-up pattern: inactive object, add the component, activate (creation runs synchronously).
    SceneObject& object = engine.CreateObject("Quorvel Mobile");
    object.SetActive(false);
    object.AddComponent<Recorder>(events, "a");
    EXPECT_TRUE(events.empty());

    object.SetActive(true);
    EXPECT_EQ(Take(), (Events{"a:OnCreate", "a:OnEnable"}));

    // Two frames show that Start comes once, ahead of the first Update, and that activation alone
    // does not call it.
    runner.Step(2);
    EXPECT_EQ(Take(), (Events{"a:Start", "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, ActiveTogglesEnableAndDisableButCreateAndStartOnlyOnce) {
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& child = engine.CreateObject("child", &parent);
    child.AddComponent<Recorder>(events, "c");
    // Uses up OnCreate, OnEnable and Start, so that a repeat of any of them would show in the
    // lists below.
    runner.Step();
    Take();

    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // A frame while the parent is inactive adds nothing: the two Steps here yield a single Update
    // and LateUpdate pair.
    runner.Step();
    parent.SetActive(true);
    runner.Step();
    EXPECT_EQ(Take(), (Events{"c:OnDisable", "c:OnEnable", "c:Update", "c:LateUpdate"}));

    // Toggling the object that is already inactive above changes nothing until the parent comes back.
    parent.SetActive(false);
    // The child's own flag goes off and on, but its state in the hierarchy stays inactive, so no
    // second OnDisable or OnEnable follows.
    child.SetActive(false);
    child.SetActive(true);
    EXPECT_EQ(Take(), (Events{"c:OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotRunUntilEnabled) {
    SceneObject& object = engine.CreateObject("object");
    object.SetActive(false);
    auto& recorder = object.AddComponent<Recorder>(events, "r");
    // Disabled before it is created: activation then gives OnCreate alone, without OnEnable.
    recorder.SetEnabled(false);
    object.SetActive(true);
    runner.Step();
    EXPECT_EQ(Take(), (Events{"r:OnCreate"}));

    // The frame skipped above does not use up Start; it is still due, after OnEnable and before
    // the first Update.
    recorder.SetEnabled(true);
    runner.Step();
    EXPECT_EQ(Take(), (Events{"r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, PauseAndFocusReachRunningComponentsOnly) {
    SceneObject& object = engine.CreateObject("object");
    object.AddComponent<Recorder>(events, "on");
    object.AddComponent<Recorder>(events, "off").SetEnabled(false);
    // Drops the creation hooks. No frame is stepped in this test, so pause and focus reach a
    // component that has not had its Start yet.
    Take();

    engine.DeliverFocus(false);
    engine.DeliverPause(true);
    engine.DeliverPause(false);
    engine.DeliverFocus(true);
    EXPECT_EQ(Take(), (Events{"on:OnFocus(false)", "on:OnPause(true)", "on:OnPause(false)", "on:OnFocus(true)"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheComponentSteps) {
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& child = engine.CreateObject("child", &parent);
    auto& killer = parent.AddComponent<Recorder>(events, "p");
    child.AddComponent<Recorder>(events, "c");
    runner.Step();
    Take();

    // Destroy is called during the parent's Update, before the child has had its own in that
    // frame.
    killer.onUpdate = [&] { parent.Destroy(); };
    runner.Step();
    // Both still finish this frame's steps; then every component is disabled before any is destroyed.
    EXPECT_EQ(Take(), (Events{"p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate", "p:OnDisable", "c:OnDisable",
                              "p:OnDestroy", "c:OnDestroy"}));
    // Destroying the parent takes the child with it, and after the frame neither name is found.
    EXPECT_EQ(engine.Find("parent"), nullptr);
    EXPECT_EQ(engine.Find("child"), nullptr);
    runner.Step();
    EXPECT_TRUE(events.empty());
}

TEST_F(LifecycleTest, NeverCreatedComponentHearsNoDestroy) {
    SceneObject& object = engine.CreateObject("object");
    object.SetActive(false);
    object.AddComponent<Recorder>(events, "x");
    object.Destroy();
    // Destruction waits for a frame, so without this Step the empty list would prove nothing.
    // OnDestroy is paired with OnCreate, which never ran here.
    runner.Step();
    EXPECT_TRUE(events.empty());
}

TEST_F(LifecycleTest, ComponentAddedDuringCreationIsCreatedOnce) {
    SceneObject& object = engine.CreateObject("object");
    object.SetActive(false);
    auto& first = object.AddComponent<Recorder>(events, "a");
    // The object is already active when this runs, so b is created and enabled inside a's
    // OnCreate; a is enabled only after that returns. A second visit to b by the outer activation
    // would show as another b:OnCreate.
    first.onCreate = [&] { object.AddComponent<Recorder>(events, "b"); };
    object.SetActive(true);
    EXPECT_EQ(Take(), (Events{"a:OnCreate", "b:OnCreate", "b:OnEnable", "a:OnEnable"}));
}

TEST_F(LifecycleTest, ShutdownDisablesAndDestroysEverythingOnce) {
    SceneObject& object = engine.CreateObject("object");
    object.AddComponent<Recorder>(events, "a");
    runner.Step();
    Take();
    engine.Shutdown();
    EXPECT_EQ(Take(), (Events{"a:OnDisable", "a:OnDestroy"}));
    // Neither a frame nor a second Shutdown after the first may call a hook again.
    runner.Step();
    engine.Shutdown();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(engine.Find("object"), nullptr);
}

TEST_F(LifecycleTest, MillisecondsSinceActivationFollowTheClockFromLastEnable) {
    SceneObject& object = engine.CreateObject("object");
    auto& recorder = object.AddComponent<Recorder>(events, "r");
    // Three frames of 0.1 s give 300 ms.
    runner.Step(3, 0.1);
    EXPECT_EQ(recorder.MillisecondsSinceActivation(), 300);
    recorder.SetEnabled(false);
    EXPECT_EQ(recorder.MillisecondsSinceActivation(), 0);
    // Enabling restarts the count: the next frame of 0.016 s gives 16, not 316.
    recorder.SetEnabled(true);
    runner.Step(1, 0.016);
    EXPECT_EQ(recorder.MillisecondsSinceActivation(), 16);
}

TEST_F(LifecycleTest, StartHookRunsOnceBeforeTheFirstFrame) {
    int runs = 0;
    engine.AddStartHook([&](Engine& e) {
        ++runs;
        // The hook runs within the first Step, while the frame count is still 0.
        EXPECT_EQ(e.GetTime().FrameCount(), 0);
        SceneObject& app = e.CreateObject("Quorvel Mobile");
        app.SetActive(false);
        app.AddComponent<Recorder>(events, "app");
        app.SetActive(true);
    });
    EXPECT_EQ(runs, 0);
    runner.Step(3);
    EXPECT_EQ(runs, 1);
    ASSERT_NE(engine.Find("Quorvel Mobile"), nullptr);
    // Nothing was taken, so the list starts at creation: index 0 is OnCreate, 1 the OnEnable of
    // the activation, 2 the Start of the first frame.
    EXPECT_EQ(events.front(), "app:OnCreate");
    EXPECT_EQ(events[2], "app:Start");
}

}  // namespace
}  // namespace quorvel
