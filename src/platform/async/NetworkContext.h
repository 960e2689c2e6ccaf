#pragma once

// The Asio side of the network thread, for net/ alone: features never touch sockets or the network io_context.

#include <boost/asio/io_context.hpp>

#include "platform/async/NetworkThread.h"

namespace quorvel {

boost::asio::io_context& NetworkContext(NetworkThread& thread);

}  // namespace quorvel
