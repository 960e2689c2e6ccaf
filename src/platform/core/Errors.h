#pragma once

#include <stdexcept>
#include <string>

namespace quorvel {

// The few kinds of failure the client raises. Callers catch the kinds they can recover from;
// best-effort operations return false instead of throwing.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InvalidDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WebSocketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class OperationCancelled : public std::runtime_error {
public:
    OperationCancelled() : std::runtime_error("The operation was cancelled.") {}
    using std::runtime_error::runtime_error;
};

}  // namespace quorvel
