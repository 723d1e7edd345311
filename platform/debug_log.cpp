// The plain-text trace file, opened and closed for every message.
#include "platform/debug_log.h"
#include "platform/asset_manifest.h"

#include <cstdarg>
#include <cstdio>

// Opens the file afresh in append mode for each message and closes it again; returns 1 once the
// file opened, even when the message formats to nothing.
int DebugLog::Write(const char* format, ...) const {
    if (!format) return 0;
    FILE* f = fopen(assets::DebugLogFile, "a");
    if (!f) return 0;
    char buffer[512];
    va_list args;
    va_start(args, format);
    // The message is cut to 511 characters plus the terminator; n is the length it would have had,
    // so a cut message still has n > 0 and is written.
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n > 0) fputs(buffer, f);
    fclose(f);
    return 1;
}

bool StartDebugLog() {
    // Mode "w" empties an existing log or creates a new one, and closing at once leaves an empty
    // file for Write to append to.
    FILE* f = fopen(assets::DebugLogFile, "w");
    if (!f) return false;
    fclose(f);
    return true;
}
