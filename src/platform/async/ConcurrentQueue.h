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
            std::lock_guard lock(inMutex_);
            in_.emplace_back(std::move(item), weight);
        }
        pushed_.fetch_add(1);
    }

    // Takes the oldest item; false at once when there is none.
    bool TryPop(T& item) {
        if (count_.load() == 0) return false;  // idle polling takes no lock
        std::int64_t weight = 0;
        {
            std::lock_guard lock(outMutex_);
            if (out_.empty()) {
                // Producers and consumers meet only here, once per batch rather than once per item.
                std::lock_guard inLock(inMutex_);
                out_.swap(in_);
            }
            if (out_.empty()) return false;
            item = std::move(out_.front().first);
            weight = out_.front().second;
            out_.pop_front();
        }
        weight_.fetch_sub(weight);
        count_.fetch_sub(1);
        return true;
    }

    std::int64_t Count() const { return count_.load(); }
    std::int64_t Weight() const { return weight_.load(); }
    std::int64_t TotalPushed() const { return pushed_.load(); }

private:
    using Entry = std::pair<T, std::int64_t>;

    std::mutex inMutex_;  // guards in_, where producers append
    std::deque<Entry> in_;
    std::mutex outMutex_;  // guards out_, where consumers take from; taken before inMutex_
    std::deque<Entry> out_;
    std::atomic<std::int64_t> count_{0};
    std::atomic<std::int64_t> weight_{0};
    std::atomic<std::int64_t> pushed_{0};
};

}  // namespace quorvel
