#pragma once

#include <string_view>

#include "platform/async/Task.h"

namespace quorvel {

class MainLoop;

// Starts an operation nobody awaits. A failure escaping it is logged as a warning "what: Type: message";
// a cancellation only at debug level.
void Spawn(MainLoop& loop, Task<void> task, std::string_view what);
void Spawn(const boost::asio::any_io_executor& executor, Task<void> task, std::string_view what);

}  // namespace quorvel
