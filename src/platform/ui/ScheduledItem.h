#pragma once

#include <functional>
#include <memory>

namespace quorvel::ui {

class Element;
class Panel;

// A callback scheduled on an element (Element::Schedule). It runs from the panel's update only while its
// element is attached; the delay counts from scheduling, or from attaching when scheduled while detached
// (and again after each re-attach). A periodic item runs at most once per update and skips missed periods.
class ScheduledItem : public std::enable_shared_from_this<ScheduledItem> {
public:
    ScheduledItem(const ScheduledItem&) = delete;
    ScheduledItem& operator=(const ScheduledItem&) = delete;

    void Pause() { active_ = false; }
    // Runs again after the delay, counted from now.
    void Resume();
    // Changes the delay and resumes.
    void ExecuteLater(double delaySeconds);
    void SetPeriod(double periodSeconds) { period_ = periodSeconds; }
    bool IsActive() const { return active_; }
    Element& Owner() const { return *element_; }

private:
    friend class Element;
    friend class Panel;
    ScheduledItem(Element& element, std::function<void()> callback, double delay, double period)
        : element_(&element), callback_(std::move(callback)), delay_(delay), period_(period) {}
    void Attach(Panel& panel);
    void Detach();
    bool IsDue(double now) const;
    void Run(double now);

    Element* element_;
    std::function<void()> callback_;
    double delay_;
    double period_;
    double due_ = 0;
    bool active_ = true;
    Panel* panel_ = nullptr;
};

}  // namespace quorvel::ui
