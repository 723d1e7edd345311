// The service's log lines and the escaping of what a client sent.
#include "service/service_log.h"

#include <cstdio>
#include <ctime>

// The limit counts input bytes, not output: with limit 3, "abcd" gives "abc...", and an escaped
// byte still counts once while taking four characters out.
std::string LogEscape(std::string_view text, size_t limit) {
    std::string out;
    out.reserve(text.size() < limit ? text.size() : limit);
    size_t n = 0;
    for (unsigned char c : text) {
        if (n++ == limit) {
            out += "...";
            break;
        }
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += (char)c;
        } else {
            char esc[8];
            snprintf(esc, sizeof esc, "\\x%02x", c);
            out += esc;
        }
    }
    return out;
}

void LogLine(const std::string& line) {
    time_t now = time(nullptr);
    tm utc;
    // gmtime_r fills a local struct, so threads logging at once do not share a buffer.
    gmtime_r(&now, &utc);
    char stamp[32];
    strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ ", &utc);
    std::string text = stamp + line + "\n";
    fwrite(text.data(), 1, text.size(), stderr);
}
