#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "content/MobileAndroidUpdates.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace quorvel {

class MobileApp;
namespace ui {
class Button;
class Label;
}  // namespace ui

// The Android self-update as the app runs it: the check on the first frame, with the sign-in page disabled
// meanwhile, and the update prompt that covers the screen for the rest of the run when an update is required.
class AndroidUpdate {
public:
    // One prompt's state, kept by its callbacks and its running attempt. The elements belong to the overlay.
    struct Prompt {
        MobileAndroidUpdates::Release release;
        std::weak_ptr<ui::Button> update;
        std::weak_ptr<ui::Label> status;
        CancellationToken destruction;
        std::int32_t lastPercent = -1;

        // Shows the status label with the text in the current language.
        void SetStatus(std::string_view english, std::string_view french);
        // A download report: the percentage of `Bytes` transferred, the verifying text at 100; nothing when the
        // percentage is the one shown or the app is being destroyed.
        void ShowProgress(std::uint64_t transferred);
    };

    explicit AndroidUpdate(MobileApp& app) : app_(app) {}

    // The first-frame check: true when a release must be installed and its prompt is now in charge (the page stays
    // disabled behind it); otherwise the page is enabled again. Never fails: a failing check is logged.
    Task<bool> RequireAndroidUpdate();
    // Builds the prompt for the release as a full-screen overlay above the page; it never closes.
    void ShowAndroidUpdate(const MobileAndroidUpdates::Release& release);

private:
    MobileAndroidUpdates Updates() const;
    // One installation attempt, from a tap on "Update".
    Task<void> Install(std::shared_ptr<Prompt> prompt) const;

    MobileApp& app_;
};

}  // namespace quorvel
