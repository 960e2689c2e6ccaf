#pragma once

#include "platform/async/Task.h"

namespace quorvel {

class MobileApp;

// The Android self-update check awaited at start-up.
class AndroidUpdate {
public:
    explicit AndroidUpdate(MobileApp& app) : app_(app) {}

    // True when an update is required and its overlay keeps the page. The check comes with the update feed;
    // until then no update is ever required.
    Task<bool> RequireAndroidUpdate();

private:
    MobileApp& app_;
};

}  // namespace quorvel
