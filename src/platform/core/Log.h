#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace quorvel {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Process-wide log. Messages are plain text written by our own code; callers never pass secrets
// (passwords, keys, tokens, session keys) into it, and Warning(exception) prints only the type and what().
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    // "context: TypeName: what()" — the shape every caught failure is reported in.
    static void Warning(std::string_view context, const std::exception& failure);
    // For catch (...) blocks: names the current exception's type when there is one.
    static void WarningCurrent(std::string_view context);

    static void Write(LogLevel level, std::string_view message);
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
    // Replaces the sink (stderr by default); returns the previous one. Tests use it to capture lines.
    static Sink SetSink(Sink sink);

    // The failure's type as written in code; one thrown with a nested cause (std::throw_with_nested) is named by
    // the type thrown.
    static std::string TypeName(const std::exception& failure);
};

}  // namespace quorvel
