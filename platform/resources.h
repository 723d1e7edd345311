// What the executable carries besides code: its string table and its gem icon.
#pragma once
#include <cstdint>

#include "platform/win_types.h"

enum : UINT { IDS_APP_TITLE = 103, IDC_VEXLO = 109, IDD_ABOUTBOX = 103 };

int LoadString(HINSTANCE instance, UINT id, char* buffer, int bufferSize);
