#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

namespace quorvel {

// First-in first-out hand-over between threads (any number of producers and consumers). Beside the items it keeps
// counters anyone may read without locking: items waiting, the total weight of the waiting items (a weight the
// producer supplies, such as a text's length) and items pushed so far. Counters rise before an item becomes
// visible and fall after it is taken, so they never under-report what is waiting.
template <class T>
class ConcurrentQueue {
public:
    void Push(T item, std::int64_t weight = 0) {
        count_.fetch_add(1);
        weight_.fetch_add(weight);
        {
            std::lock_guard lock(mutex_);
            items_.emplace_back(std::move(item), weight);
        }
        pushed_.fetch_add(1);
    }

    // Takes the oldest item; false at once when there is none.
    bool TryPop(T& item) {
        std::int64_t weight = 0;
        {
            std::lock_guard lock(mutex_);
            if (items_.empty()) return false;
            item = std::move(items_.front().first);
            weight = items_.front().second;
            items_.pop_front();
        }
        weight_.fetch_sub(weight);
        count_.fetch_sub(1);
        return true;
    }

    std::int64_t Count() const { return count_.load(); }
    std::int64_t Weight() const { return weight_.load(); }
    std::int64_t TotalPushed() const { return pushed_.load(); }

private:
    std::mutex mutex_;
    std::deque<std::pair<T, std::int64_t>> items_;
    std::atomic<std::int64_t> count_{0};
    std::atomic<std::int64_t> weight_{0};
    std::atomic<std::int64_t> pushed_{0};
};

}  // namespace quorvel
