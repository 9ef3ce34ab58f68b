// Text that came from outside, made fit for one line on a terminal: a stored name once reached
// the terminal raw, and its escape sequences could move the cursor or retitle the window.
#pragma once

#include <string>
#include <string_view>

// text with every control byte written as \xNN, cut after maxBytes of text with "..." after it.
std::string TerminalText(std::string_view text, std::size_t maxBytes = 100);
