// Shared helpers of the asset generator.
#pragma once
#include <string>

bool MakeDirs(const std::string& path);
bool WriteText(const std::string& path, const std::string& text);
