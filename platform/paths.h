// The game names its files Windows-style ("demo_data\\Options.dat"). This is the one place that
// turns such a name into a path for this system.
#pragma once
#include <cstdio>
#include <string>

std::string NativePath(const char* gamePath);
FILE* OpenGameFile(const char* gamePath, const char* mode);
