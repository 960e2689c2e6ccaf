/*
 * Checks that cancelling a token aborts a pending socket read through AbortOnCancel, and that a
 * destroyed guard does nothing. The read waits on the network thread for a byte that is not sent,
 * while the test thread moves a manual clock and polls the main loop to fire the deadline. The
 * abort action then closes the socket on the network thread, and the failed read ends the flow
 * with OperationCancelled.
 */
#include "platform/async/AbortOnCancel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "AsyncTesting.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/NetworkContext.h"
#include "platform/async/Task.h"
#include "platform/core/Clock.h"
#include "platform/core/Errors.h"

namespace quorvel {
namespace {

using asynctest::PollUntil;
using boost::asio::ip::tcp;

// A connected loopback pair on the network thread; the peer never writes. Each test leaves no operation pending,
// so the sockets may be destroyed here.
class AbortOnCancelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Port 0 lets the system pick a free port. connect can complete before accept is called
        // because the listening socket queues the connection, so one thread can do both.
        tcp::acceptor acceptor(NetworkContext(network_), {boost::asio::ip::address_v4::loopback(), 0});
        client_.connect(acceptor.local_endpoint());
        acceptor.accept(peer_);
    }

    // Reads on the network thread with the guard in place, as the net code does.
    std::shared_ptr<asynctest::Outcome> StartRead(CancellationToken token) {
        return asynctest::Start(NetworkContext(network_).get_executor(), [this, token]() -> Task<void> {
            AbortOnCancel abort(token, client_.get_executor(), [this] {
                abortedOnNetworkThread_ = network_.IsNetworkThread();
                boost::system::error_code ignored;
                client_.shutdown(tcp::socket::shutdown_both, ignored);
                client_.close(ignored);
            });
            char byte;
            try {
                co_await client_.async_read_some(boost::asio::buffer(&byte, 1), boost::asio::use_awaitable);
            } catch (const boost::system::system_error&) {
                // Closing the socket fails the read with a plain system_error. With the token
                // cancelled this becomes OperationCancelled; otherwise the network error goes on
                // unchanged.
                token.ThrowIfCancelled();
                throw;
            }
        });
    }

    ManualClock clock_;
    MainLoop loop_{clock_};
    // Declared before the sockets and so destroyed after them: they still need its io_context when
    // they close.
    NetworkThread network_;
    tcp::socket client_{NetworkContext(network_)};
    tcp::socket peer_{NetworkContext(network_)};
    std::atomic<bool> abortedOnNetworkThread_{false};
};

TEST_F(AbortOnCancelTest, ADeadlineClosesTheSocketFromTheNetworkThread) {
    CancellationSource deadline;
    deadline.CancelAfter(15.0);
    auto outcome = StartRead(deadline.Token());
    clock_.Set(15.0);
    loop_.Poll();
    ASSERT_TRUE(PollUntil(loop_, [&] { return outcome->done.load(); }));
    EXPECT_THROW(std::rethrow_exception(outcome->failure), OperationCancelled);
    EXPECT_TRUE(abortedOnNetworkThread_);
}

TEST_F(AbortOnCancelTest, NoAbortOnceTheGuardIsGone) {
    CancellationSource lifetime;
    bool aborted = false;
    {
        AbortOnCancel abort(lifetime.Token(), loop_.Context().get_executor(), [&] { aborted = true; });
    }
    // The guard's scope has ended, so the cancel must leave nothing for the Poll below to run.
    lifetime.Cancel();
    loop_.Poll();
    EXPECT_FALSE(aborted);
}

}  // namespace
}  // namespace quorvel
