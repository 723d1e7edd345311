// One safe way to replace a file: the new bytes go to a temporary file beside the target, are
// flushed to disk, and only then renamed over the target, so a crash, a kill or a full disk never
// costs the player the old file. The temporary file has no name while it is written; a save
// killed in the moment between naming the complete file ("<file>.saving") and the rename leaves
// that one file, which the next save or RemoveInterruptedSave clears.
#pragma once
#include <cstddef>

// Writes `size` bytes to the file at `path` (a native path) and returns true once they are on
// disk. The file keeps its permission bits; a new file gets the usual ones (0666 less the
// umask). A symbolic link is followed and the file it names is replaced, the link stays. A
// read-only file (no write permission bit, or not writable by us) is refused and left as it is,
// and so is a directory. On failure nothing is left behind and the old file is untouched.
bool SaveFileSafely(const char* path, const void* bytes, size_t size);

// Removes what a save of this file (a native path) killed before its rename left behind. The
// loads call it, so the next start finds the folder as the game left it.
void RemoveInterruptedSave(const char* path);
