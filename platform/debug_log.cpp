// The plain-text trace file, opened and closed for every message.
#include "platform/debug_log.h"

#include <cstdarg>
#include <cstdio>

static const char* const logName = "DebugLog.txt";

int DebugLog::Write(const char* format, ...) const {
    if (!format) return 0;
    FILE* f = fopen(logName, "a");
    if (!f) return 0;
    char buffer[512];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n > 0) fputs(buffer, f);
    fclose(f);
    return 1;
}

bool StartDebugLog() {
    FILE* f = fopen(logName, "w");
    if (!f) return false;
    fclose(f);
    return true;
}
