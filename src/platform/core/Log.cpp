/*
 * Filters log lines by level and hands them to one replaceable sink, which is stderr until SetSink
 * changes it. The overloads for caught exceptions build a single line with a readable type name
 * and pass it to Write like any other message. The minimum level is an atomic, so it can be
 * checked without the mutex that guards the sink.
 */
#include "platform/core/Log.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace quorvel {
namespace {

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void WriteToStderr(LogLevel level, std::string_view message) {
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

struct LogState {
    std::mutex mutex;
    Log::Sink sink = WriteToStderr;
    std::atomic<int> minimum{static_cast<int>(LogLevel::Info)};
};

LogState& State() {
    static LogState state;
    return state;
}

std::string Demangle(const char* name) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. On failure the
    // mangled name is used as it is.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    if (static_cast<int>(level) < state.minimum.load(std::memory_order_relaxed)) return;
    // The sink runs with the mutex held, so lines from several threads do not interleave; a sink
    // must not log or call SetSink itself, as the mutex is not recursive.
    std::lock_guard lock(state.mutex);
    if (state.sink) state.sink(level, message);
}

void Log::Warning(std::string_view context, const std::exception& failure) {
    std::string line(context);
    line += ": ";
    line += TypeName(failure);
    line += ": ";
    line += failure.what();
    Write(LogLevel::Warning, line);
}

void Log::WarningCurrent(std::string_view context) {
    try {
        // Rethrows the exception being handled to learn its type, so this must be called while one
        // is being handled; otherwise the rethrow terminates the program.
        throw;
    } catch (const std::exception& failure) {
        Warning(context, failure);
    } catch (...) {
        // Reached for thrown values not derived from std::exception, such as an int, which have no
        // what() to print.
        const std::type_info* type = abi::__cxa_current_exception_type();
        std::string line(context);
        line += ": ";
        line += type ? Demangle(type->name()) : "unknown exception";
        Write(LogLevel::Warning, line);
    }
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum.store(static_cast<int>(level)); }

LogLevel Log::MinimumLevel() { return static_cast<LogLevel>(State().minimum.load()); }

Log::Sink Log::SetSink(Sink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    auto previous = std::move(state.sink);
    state.sink = std::move(sink);
    return previous;
}

std::string Log::TypeName(const std::exception& failure) {
    // A failure thrown with its cause nested is of a library type wrapping the one thrown: name the thrown one.
    constexpr std::string_view Wrapper = "std::_Nested_exception<";
    std::string name = Demangle(typeid(failure).name());
    if (name.starts_with(Wrapper) && name.ends_with('>')) {
        // Cuts the wrapper's 23 characters and the closing '>':
        // "std::_Nested_exception<quorvel::IoError>" becomes "quorvel::IoError".
        name = name.substr(Wrapper.size(), name.size() - Wrapper.size() - 1);
    }
    return name;
}

}  // namespace quorvel
