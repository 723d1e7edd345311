// Modal dialogs from the resources (the About box) and opening a URL with the shell's "open"
// verb in the desktop's browser. Depends on the message boxes and the resources.
#pragma once
#include "platform/win_types.h"

// A modal dialog from the resources (only the About box, 103, exists). The procedure gets
// WM_INITDIALOG, then WM_COMMAND with the button pressed; the result is what it passed to
// EndDialog. The dialog has no window of its own here: its handle is null.
INT_PTR DialogBox(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc);
BOOL EndDialog(HWND dialog, INT_PTR result);

void ShellExecute(HWND hwnd, const char* verb, const char* file);

// Tests: take the URLs instead of opening them. The setter returns the recorder it replaces.
typedef void (*OpenUrlRecorder)(const char* url);
OpenUrlRecorder SetOpenUrlRecorder(OpenUrlRecorder recorder);
