#pragma once

// For net/: ties an I/O object's pending operations to a token.

#include <boost/asio/any_io_executor.hpp>
#include <functional>
#include <memory>

#include "platform/async/CancellationToken.h"

namespace quorvel {

// While alive, a firing token posts `abort` to the I/O object's own executor (typically: shut the socket down,
// then close it), so the abort never races the object's operations; the awaited operation then fails and the
// caller reports OperationCancelled when the token is cancelled. Once the guard is gone `abort` never runs.
class AbortOnCancel {
public:
    AbortOnCancel(const CancellationToken& token, boost::asio::any_io_executor executor, std::function<void()> abort);
    ~AbortOnCancel();
    AbortOnCancel(const AbortOnCancel&) = delete;
    AbortOnCancel& operator=(const AbortOnCancel&) = delete;

private:
    struct Armed;
    std::shared_ptr<Armed> armed_;
    CancellationRegistration registration_;
};

}  // namespace quorvel
