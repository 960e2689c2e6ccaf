#include <boost/asio/awaitable.hpp>

#include "app/MobileAccountScreen.h"
#include "app/MobileApp.h"

namespace quorvel {

// The account pages give way to the server window; listing the game accounts and channels comes with the lobby.
Task<void> MobileApp::OpenServerList(bool automaticallyJoinSingleChannel) {
    if (accountScreen) accountScreen->ReleaseForm();
    ServerWindow();
    co_return;
}

}  // namespace quorvel
