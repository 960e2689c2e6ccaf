#pragma once

#include <memory>

namespace quorvel {

class MobileApp;
class MobileHotbar;

// The HUD's quicklist bar and its visibility.
class Hotbar {
public:
    explicit Hotbar(MobileApp& app) : app_(app) {}

    std::shared_ptr<MobileHotbar> hotbar;

    void ApplyShortcutVisibility();
    void RefreshCombat(double now);

private:
    MobileApp& app_;
};

}  // namespace quorvel
