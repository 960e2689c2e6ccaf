/*
 * Runs posted handlers and due timers on one thread, and lets code that has only an executor find
 * the loop behind it. The constructor records the loop in a service on its io_context, which Of
 * and HoldHandBack look up, and lists its timers in a process-wide registry, which DeadlineTimers
 * searches. Shutdown has a fixed order: wait for held HandBacks, leave the registry, clear the
 * timers, then destroy the io_context.
 */
#include "platform/async/MainLoop.h"

#include <algorithm>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/async/TimerQueue.h"
#include "platform/core/Log.h"

namespace quorvel {
namespace {

// Lets an executor lead back to the main loop that owns its io_context (Delay needs the loop's timers).
class MainLoopService : public boost::asio::execution_context::service {
public:
    // Asio looks a service up by this static member, so the type must have one.
    static inline boost::asio::execution_context::id id;

    explicit MainLoopService(boost::asio::execution_context& context) : service(context) {}
    void shutdown() override {}

    MainLoop* loop = nullptr;
};

struct Registry {
    std::mutex mutex;
    std::vector<std::weak_ptr<TimerQueue>> timers;  // innermost (newest) last
};

Registry& LiveLoops() {
    static Registry registry;
    return registry;
}

}  // namespace

// Shared by the loop and its HandBacks, so one released after the loop is gone still has a valid
// count to lower.
struct MainLoop::HandBack::Count {
    std::mutex mutex;
    std::condition_variable changed;
    int held = 0;
};

MainLoop::HandBack::HandBack(std::shared_ptr<Count> count) : count_(std::move(count)) {
    const std::lock_guard lock(count_->mutex);
    ++count_->held;
}

MainLoop::HandBack::~HandBack() {
    // A moved-from or default-constructed HandBack has no count and releases nothing.
    if (!count_) return;
    {
        const std::lock_guard lock(count_->mutex);
        --count_->held;
    }
    count_->changed.notify_all();
}

// Members are destroyed in reverse order: the io_context goes before the timers pointer, so
// handlers destroyed with it can still reach the queue.
struct MainLoop::Impl {
    explicit Impl(const Clock& clock) : clock(clock), timers(std::make_shared<TimerQueue>(clock)) {}

    const Clock& clock;
    const std::shared_ptr<HandBack::Count> handBacks = std::make_shared<HandBack::Count>();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::shared_ptr<TimerQueue> timers;
    boost::asio::io_context context{1};  // one thread runs it; posting from others stays safe
    // Without outstanding work, poll() would stop the io_context the first time it found nothing
    // to do, and later polls would run nothing.
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work{context.get_executor()};
};

MainLoop::MainLoop(const Clock& clock) : impl_(std::make_unique<Impl>(clock)) {
    // Creates the service on first use. The cast picks the overload for a plain execution_context,
    // which is what the service's constructor takes.
    boost::asio::use_service<MainLoopService>(static_cast<boost::asio::execution_context&>(impl_->context)).loop = this;
    auto& registry = LiveLoops();
    std::lock_guard lock(registry.mutex);
    registry.timers.push_back(impl_->timers);
}

MainLoop::~MainLoop() {
    {
        // Network work still finishing (a cancelled operation unwinding) hands its result to this io_context.
        std::unique_lock lock(impl_->handBacks->mutex);
        if (!impl_->handBacks->changed.wait_for(lock, std::chrono::duration<double>(HandBackSeconds),
                                                [&] { return impl_->handBacks->held == 0; })) {
            Log::Warning("The main loop goes with work on another thread still bound for it.");
        }
    }
    {
        auto& registry = LiveLoops();
        std::lock_guard lock(registry.mutex);
        std::erase_if(registry.timers, [this](const auto& timers) { return timers.lock() == impl_->timers; });
    }
    // Waiting timers may own suspended coroutines; dropping them hands their unwinding to the io_context,
    // which must still be alive to take it.
    impl_->timers->Clear();
}

void MainLoop::Poll() {
    // Timers go first, so a completion that a due timer posts, as Delay's does, is run by the poll
    // below in the same call.
    impl_->timers->RunDue();
    for (;;) {
        // An exception can leave poll() with handlers still queued, so it is called again until a
        // pass throws nothing.
        try {
            impl_->context.poll();
            return;
        } catch (...) {
            Log::WarningCurrent("main loop");
        }
    }
}

void MainLoop::Post(std::function<void()> action) {
    boost::asio::post(impl_->context, std::move(action));
}

bool MainLoop::IsMainThread() const {
    return std::this_thread::get_id() == impl_->mainThread;
}

const Clock& MainLoop::GetClock() const {
    return impl_->clock;
}

const std::shared_ptr<TimerQueue>& MainLoop::Timers() const {
    return impl_->timers;
}

boost::asio::io_context& MainLoop::Context() {
    return impl_->context;
}

MainLoop& MainLoop::Of(const boost::asio::any_io_executor& executor) {
    auto& context = boost::asio::query(executor, boost::asio::execution::context);
    // has_service only looks, whereas use_service would create a service whose loop is null.
    if (!boost::asio::has_service<MainLoopService>(context))
        throw std::logic_error("This operation runs only on the main loop.");
    return *boost::asio::use_service<MainLoopService>(context).loop;
}

MainLoop::HandBack MainLoop::HoldHandBack(const boost::asio::any_io_executor& executor) {
    auto& context = boost::asio::query(executor, boost::asio::execution::context);
    if (!boost::asio::has_service<MainLoopService>(context)) return {};
    return HandBack(boost::asio::use_service<MainLoopService>(context).loop->impl_->handBacks);
}

std::shared_ptr<TimerQueue> MainLoop::DeadlineTimers() {
    auto& registry = LiveLoops();
    std::lock_guard lock(registry.mutex);
    // With loops A and then B constructed, this finds B's timers first, and A's once B is gone.
    for (auto timers = registry.timers.rbegin(); timers != registry.timers.rend(); ++timers)
        if (auto live = timers->lock()) return live;
    return nullptr;
}

}  // namespace quorvel
