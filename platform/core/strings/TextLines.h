// Reading text line by line.
#pragma once

#include <string_view>

// Takes the next line off the front of the text and returns it without its
// line end ("\n" or "\r\n").
inline std::string_view TakeLine(std::string_view& text) {
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}
