#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "platform/engine/HeadlessRunner.h"
#include "support/RecordingConnection.h"

namespace quorvel {

class Preferences;
namespace ui {
class Element;
}

// The middle of an element's laid-out bounds, in panel pixels.
ui::Vec2 Center(const ui::Element& element);

// The application started through its start hook, its first frame done, on a headless engine with a manual clock, with
// a preference store of its own (in a fresh file), English as the language, and the lobby reached on a recording
// connection when a test asks for it.
class HeadlessApp {
public:
    // `prepare` runs before the first frame (the app's start): to set up the device or mount resources.
    explicit HeadlessApp(const std::function<void(HeadlessRunner&)>& prepare = {});
    ~HeadlessApp();

    HeadlessRunner& Runner() { return runner_; }
    MobileApp& App() { return *app_; }
    Preferences& Prefs() { return *preferences_; }
    double Now() const { return runner_.GetTime().RealtimeSinceStartup(); }

    // A fresh recording connection becomes the game connection, its keep-alive due 10 s from now. It stays
    // readable after the app has let it go.
    RecordingConnection& Connect();
    // Connected, with a complete character list in which `name` takes slot 0: the lobby.
    RecordingConnection& EnterLobby(const std::string& name = "Aria");
    // In the lobby, then entered into the world: the world entry puts the character on built-in map 1.
    RecordingConnection& EnterWorld(std::int32_t playerId = 77);
    static constexpr std::int32_t MapId = 1;
    static constexpr Cell EntryCell{48, 52};

    // Moves the clock by `seconds` and runs one frame.
    void Advance(double seconds);
    void Step(int frames = 1) { runner_.Step(frames); }
    // Runs frames with the clock unmoved until `done` holds; false after SettleSeconds of real time (real
    // sockets and threads take real time, and a machine busy with a build gives them little). One more frame
    // follows, so what `done` waited for has been laid out.
    bool StepUntil(const std::function<bool()>& done);
    static constexpr int SettleSeconds = 60;
    // A tap (pointer down and up) at the middle of the element through the app's panel, then one frame with the
    // clock unmoved. An element built since the last frame is laid out first.
    void Tap(ui::Element& element);

private:
    std::filesystem::path preferencesFile_;
    std::shared_ptr<Preferences> preferences_;
    HeadlessRunner runner_;
    MobileApp* app_ = nullptr;
    std::vector<std::shared_ptr<RecordingConnection>> connections_;
};

}  // namespace quorvel
