// Tables of malformed resource texts and the error each must give.
#pragma once

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <string_view>

struct MalformedCase {
    const char* text;
    const char* message; // the start of the error
};

// Expects parse(text, result, error) to refuse each text with its message.
template <typename Result>
void ExpectEachRefused(bool (*parse)(std::string_view, Result&, std::string&),
                       std::initializer_list<MalformedCase> cases) {
    for (const MalformedCase& c : cases) {
        Result result;
        std::string error;
        EXPECT_FALSE(parse(c.text, result, error)) << c.text;
        EXPECT_EQ(error.find(c.message), 0u) << c.text << ": " << error;
    }
}
