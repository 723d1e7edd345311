// One call that puts the platform's process state back to how the process started, so that one
// test cannot leave its clock, generator, recorders, queued messages or cursor to the next.
#pragma once

// Back to the start: the real clock (no fake time, no faked source), the generator's unseeded
// state, no message box or URL recorder, an empty message queue without a quit, no test or
// keyboard cursor, no registered window class and no open game controller. What stays is what
// belongs to its creator: the game window with its GL context, and the started SDL subsystems.
// Whether Present waits for the display is a choice of the whole run (a test program makes it
// once at start-up), not state one test leaves to the next, so it stays too.
void ResetPlatform();

// Each file's own share, called only by ResetPlatform.
void ResetClock();
void ResetRandom();
void ResetWindowClass();
void ResetMessageQueue();
void ResetCursor();
void ResetMessageBoxes();
void ResetDialogsAndUrls();
void ResetGamepads();
void ResetKeptLayers(); // kept layers allowed again unless the environment turns them off
