#pragma once

// The table of cases the statement tests share: each case is the lines of a configuration,
// every message their load prints, and a check of the part of the record it is about.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/testing.h"

namespace lantern::testing {

template <class Checked>
struct Case {
    std::string lines;
    std::string messages;                       // all of them
    std::function<void(const Checked&)> check;  // none when the messages are the point
};

// Loads each case with load(lines), compares its messages whole, and runs its check on
// pick(config), the part of the record it is about (nullptr when the record has none).
template <class Checked, class Load, class Pick>
void runCases(const std::vector<Case<Checked>>& cases, Load load, Pick pick) {
    for (const Case<Checked>& c : cases) {
        const Loaded loaded = load(c.lines);
        EXPECT_EQ(loaded.messages, c.messages) << c.lines;
        if (c.check) {
            const Checked* picked = pick(*loaded.config);
            ASSERT_NE(picked, nullptr) << c.lines;
            c.check(*picked);
        }
    }
}

// A case whose one statement, on lineNumber, fails with one error and these messages.
template <class Checked>
Case<Checked> failingCase(int lineNumber, const std::string& line, const std::string& messages,
                          std::function<void(const Checked&)> check = nullptr) {
    return {line, failedStatement(1, lineNumber, line, messages), std::move(check)};
}

}  // namespace lantern::testing
