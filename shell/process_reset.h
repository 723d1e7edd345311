// One call that puts the whole process back to how it started, so that no test leaves its game,
// clock, generator, recorders, messages, cursor or score request to the next.
#pragma once

// Back to the start: a fresh game record, no sound recorder, no score request on its way and the
// score service's own timeouts, then the platform's share (ResetPlatform). What a test made
// itself (a window, an engine, a sound system) is its own to release first; the record only
// forgets the pointers.
void ResetProcess();
