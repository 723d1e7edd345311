// The engine's plain-text trace, "DebugLog.txt" in the current directory. Every message opens,
// appends and closes the file, so the trace survives a crash up to the last finished step.
#pragma once

struct DebugLog {
    // printf-style; 1 when written, 0 when the format is null or the file could not be opened.
    // Messages are cut at 511 characters.
    int Write(const char* format, ...) const __attribute__((format(printf, 2, 3)));
};

// Start-up: truncate the log. False when it cannot be created.
bool StartDebugLog();
