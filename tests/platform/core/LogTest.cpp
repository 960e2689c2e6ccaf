/*
 * Verifies the text and the filtering of log lines by swapping the process-wide sink for one that
 * collects lines in the fixture. Each test logs, then inspects what was collected or how an
 * exception's type is named.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {
namespace {

class CapturedLog : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this, so it must be taken out again before the fixture is destroyed;
        // TearDown does that.
        previous_ = Log::SetSink([this](LogLevel level, std::string_view line) { lines_.emplace_back(line); });
    }
    void TearDown() override {
        Log::SetSink(std::move(previous_));
        // The level is shared by the process, and one test raises it.
        Log::SetMinimumLevel(LogLevel::Info);
    }
    std::vector<std::string> lines_;
    Log::Sink previous_;
};

struct CustomFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST_F(CapturedLog, WarningNamesTheExceptionType) {
    Log::Warning("send", CustomFailure("pipe closed"));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], "send: quorvel::(anonymous namespace)::CustomFailure: pipe closed");
}

TEST_F(CapturedLog, AFailureWithANestedCauseIsNamedByTheTypeThrown) {
    try {
        try {
            throw std::invalid_argument("inner");
        } catch (...) {
            // std::throw_with_nested throws a library type derived from CustomFailure and
            // std::nested_exception, so the plain runtime type name would show that wrapper
            // instead of CustomFailure.
            std::throw_with_nested(CustomFailure("outer"));
        }
    } catch (const std::exception& failure) {
        EXPECT_EQ(Log::TypeName(failure), "quorvel::(anonymous namespace)::CustomFailure");
    }
}

TEST_F(CapturedLog, WarningCurrentHandlesNonStandardExceptions) {
    try {
        throw 42;
    } catch (...) {
        Log::WarningCurrent("step");
    }
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], "step: int");
}

TEST_F(CapturedLog, LevelsBelowTheMinimumAreDropped) {
    Log::SetMinimumLevel(LogLevel::Warning);
    Log::Info("quiet");
    Log::Error("loud");
    EXPECT_EQ(lines_, std::vector<std::string>{"loud"});
}

}  // namespace
}  // namespace quorvel
