// The number that stands for no button: the hover when the cursor is on none, the lit button
// when the keys have lit none. Shared by the menus' commands, their drawing and the key pointer.
#pragma once
#include <cstdint>

enum : uint8_t { NoButton = 255 };
