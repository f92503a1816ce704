// A bad input and where its fault must be reported, for tables of cases; and the check that it is.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tools/content/builder/Problem.h"

namespace content::testing {

struct FaultCase {
    const char* name;
    const char* text;
    int line;
    const char* mentioning;  // a part of the message
};

inline std::string FaultCaseName(const ::testing::TestParamInfo<FaultCase>& info) {
    return info.param.name;
}

// Runs the action, which must throw a ContentError at the case's line of the file.
template <typename Action>
void ExpectFault(const FaultCase& test, const std::filesystem::path& file, Action action) {
    try {
        action();
        ADD_FAILURE() << test.name << " was accepted";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.GetProblem().file, file);
        EXPECT_EQ(error.GetProblem().line, test.line) << error.what();
        EXPECT_NE(error.GetProblem().message.find(test.mentioning), std::string::npos) << error.what();
    }
}

}  // namespace content::testing
