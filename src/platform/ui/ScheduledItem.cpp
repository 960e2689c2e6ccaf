#include "platform/ui/ScheduledItem.h"

#include "platform/ui/Panel.h"

namespace quorvel::ui {

namespace {
// Times are sums of seconds in double precision; a due time a few ulps late still counts as reached.
constexpr double Tolerance = 1e-9;
}  // namespace

void ScheduledItem::Resume() {
    active_ = true;
    if (panel_) due_ = panel_->Now() + delay_;
}

void ScheduledItem::ExecuteLater(double delaySeconds) {
    delay_ = delaySeconds;
    Resume();
}

void ScheduledItem::Attach(Panel& panel) {
    panel_ = &panel;
    due_ = panel.Now() + delay_;
    panel.AddScheduled(shared_from_this());
}

void ScheduledItem::Detach() {
    if (panel_) panel_->RemoveScheduled(this);
    panel_ = nullptr;
}

bool ScheduledItem::IsDue(double now) const {
    return active_ && panel_ && now + Tolerance >= due_;
}

void ScheduledItem::Run(double now) {
    if (period_ > 0) {
        due_ += period_;
        if (due_ + Tolerance <= now) due_ = now + period_;
    } else {
        active_ = false;
    }
    auto callback = callback_;  // the callback may reschedule or drop this item
    callback();
}

}  // namespace quorvel::ui
