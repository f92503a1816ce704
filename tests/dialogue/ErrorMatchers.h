// Checks that a call raises the runtime's error of one kind with one exact message.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "base/Enum.h"
#include "dialogue/Errors.h"

namespace dialogue::testing {

// Runs the call once. Just ScriptError is caught, so an exception of another type passes through
// to the test. Returning an AssertionResult lets callers stream more context behind EXPECT_TRUE.
inline ::testing::AssertionResult RaisesError(const std::function<void()>& call, ErrorKind kind,
                                              const std::string& message) {
    try {
        call();
    } catch (const ScriptError& error) {
        // The message is a std::string, so this compares characters, not pointers; both kind and
        // text must match.
        if (error.Kind() == kind && error.what() == message) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "raised " << base::EnumName(error.Kind()) << " \"" << error.what()
                                             << "\"; expected " << base::EnumName(kind) << " \"" << message << "\"";
    }
    // Reached when the call returned normally.
    return ::testing::AssertionFailure() << "raised nothing; expected " << base::EnumName(kind) << " \"" << message
                                         << "\"";
}

}  // namespace dialogue::testing
