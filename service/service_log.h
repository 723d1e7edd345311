// The service's log on stderr: one line per event, stamped with the time. Whatever came from a
// client (a method, a target, an address from a header, a store's message quoting a name) is
// written through LogEscape, so a request cannot forge a line or reach the operator's terminal.
#pragma once
#include <string>
#include <string_view>

// Printable ASCII as it is; every other byte, and the backslash, as \xHH.
std::string LogEscape(std::string_view text, size_t limit = 300);

// Writes "<UTC time> <line>\n" in one piece.
void LogLine(const std::string& line);
