// Our stand-in for the bits of the Windows API the game is written against, on SDL2: one include
// for the game's files. Each part lives in a file of its own, named by what it holds.
#pragma once
#include "platform/cursor.h"       // the mouse, the keyboard's pointer, the tests' cursor
#include "platform/dialogs_urls.h" // the About dialog, opening a URL
#include "platform/message_box.h"  // message boxes, quitting while one is up
#include "platform/messages.h"     // the message queue and key translation
#include "platform/resources.h"    // string table and icon
#include "platform/win_types.h"    // types, message numbers, key codes
#include "platform/window.h"       // the window class and the game window
