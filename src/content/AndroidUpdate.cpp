#include "content/AndroidUpdate.h"

#include <boost/asio/awaitable.hpp>

namespace quorvel {

Task<bool> AndroidUpdate::RequireAndroidUpdate() {
    co_return false;
}

}  // namespace quorvel
