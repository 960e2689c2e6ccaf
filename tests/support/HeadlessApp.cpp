/*
 * Runs the whole application without a window for tests, with its own preferences file and with
 * frames stepped by hand. Construction starts the app through the engine's start hook; EnterWorld
 * builds on EnterLobby, and that on Connect, which gives the app a recording connection in place
 * of a server. Tests then feed packets, step or advance the clock, and tap elements.
 */
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/AppServices.h"
#include "app/MobileLanguage.h"
#include "platform/core/Preferences.h"
#include "platform/core/Text.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"

namespace quorvel {

namespace {
// The process id keeps test processes running side by side apart, and the counter keeps apart the
// apps of one process.
std::filesystem::path FreshPreferencesFile() {
    static std::atomic<int> counter{0};
    return std::filesystem::path(::testing::TempDir()) /
           ("quorvel-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".json");
}
}  // namespace

// The preferences and the language must be in place before the first frame, since the app starts
// in it. The prepare callback also runs before that, so a test can set up the runner while no app
// exists yet.
HeadlessApp::HeadlessApp(const std::function<void(HeadlessRunner&)>& prepare)
    : preferencesFile_(FreshPreferencesFile()), preferences_(std::make_shared<Preferences>(preferencesFile_)) {
    InstallAppPreferences(preferences_);
    preferences_->SetString(MobileLanguage::Preference, "en");
    MobileLanguage::Forget();
    if (prepare) prepare(runner_);
    runner_.GetEngine().AddStartHook(&MobileApp::StartApp);
    // The start hook, the creation and the sign-in page come in the first frame; the update check and the
    // remembered sign-in start in the next.
    runner_.Step(2);
    SceneObject* object = runner_.GetEngine().Find(MobileApp::ObjectName);
    app_ = object ? object->GetComponent<MobileApp>() : nullptr;
    if (!app_) throw std::logic_error("The start hook did not create the application.");
}

HeadlessApp::~HeadlessApp() {
    // Shuts down first, while the app's preferences are still installed.
    runner_.GetEngine().Shutdown();
    InstallAppPreferences(nullptr);
    MobileLanguage::Forget();
    std::error_code ignored;
    // The error code form doesn't throw when the file can't be removed, as a destructor must not.
    std::filesystem::remove(preferencesFile_, ignored);
}

RecordingConnection& HeadlessApp::Connect() {
    auto connection = std::make_shared<RecordingConnection>();
    // Kept here as well, so the returned reference stays valid after the app lets go of the
    // connection.
    connections_.push_back(connection);
    app_->game = connection;
    app_->nextKeepalive = Now() + MobileApp::KeepaliveSeconds;
    app_->lobbyDeadline = Now() + MobileApp::LobbyReplySeconds;
    return *connection;
}

// Sends a complete character list with one character in slot 0 and handles it in a single frame.
RecordingConnection& HeadlessApp::EnterLobby(const std::string& name) {
    RecordingConnection& connection = Connect();
    connection.Receive({"clist_start", "clist 0 " + name + " 0 1 2 3 0 1 42", "clist_end"});
    Step();
    return connection;
}

RecordingConnection& HeadlessApp::EnterWorld(std::int32_t playerId) {
    RecordingConnection& connection = EnterLobby();
    // As after "select 0" and "OK": the server's world entry puts the character on map 1.
    app_->enteringWorld = true;
    connection.Receive(Text::Format("at {0} {1} {2} {3} 2", playerId, MapId, EntryCell.x, EntryCell.y));
    Step();
    return connection;
}

// One frame of that length, not many short ones, so everything due in between comes up in the same
// frame.
void HeadlessApp::Advance(double seconds) {
    runner_.Step(1, seconds);
}

// Waits in real time for work on other threads, while frames of zero length hold the app's clock
// still. One more frame after success lets the app act on the result; false means the time ran
// out.
bool HeadlessApp::StepUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(SettleSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        runner_.Step(1, 0.0);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    runner_.Step(1, 0.0);
    return true;
}

ui::Vec2 Center(const ui::Element& element) {
    const ui::Rect bound = element.WorldBound();
    return {bound.x + bound.width / 2, bound.y + bound.height / 2};
}

void HeadlessApp::Tap(ui::Element& element) {
    ui::Panel& panel = *app_->panel;
    panel.Update(runner_.GetTime());  // a page built since the last frame has no layout yet
    const ui::Vec2 at = panel.PanelToScreen(Center(element));
    // Press and release at the same point, injected so that they're handled within the next frame.
    runner_.Inject([&panel, at] {
        panel.PointerDown({1, 0, at, 0});
        panel.PointerUp({1, 0, at, 0});
    });
    runner_.Step(1, 0.0);
}

}  // namespace quorvel
