#include <algorithm>
#include <boost/asio/thread_pool.hpp>
#include <thread>

#include "platform/async/OnWorker.h"

namespace quorvel {

boost::asio::any_io_executor WorkerExecutor() {
    // Leaves a core for the main and network threads; a handful suffices for occasional heavy jobs.
    static boost::asio::thread_pool pool(std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 4));
    return pool.get_executor();
}

}  // namespace quorvel
