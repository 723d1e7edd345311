// Reading a whole data file into memory, with a ceiling on its size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A game path (backslashes allowed). False when the file is missing, not a regular file, larger
// than maxBytes or cannot be read in full.
bool ReadFileBytes(const char* gamePath, size_t maxBytes, std::vector<uint8_t>* out);
