// The About dialog from the resources, shown as a message box, and opening a URL in the
// desktop's browser through SDL. Depends on SDL, the message boxes and the resources.
#include "platform/dialogs_urls.h"
#include "platform/message_box.h"
#include "platform/platform_reset.h"
#include "platform/resources.h"

#include <SDL.h>

static OpenUrlRecorder urlRecorder;

static bool dialogEnded;
static INT_PTR dialogResult;

INT_PTR DialogBox(HINSTANCE, int templateId, HWND owner, DLGPROC proc) {
    if (templateId != (int)IDD_ABOUTBOX || !proc) return -1;
    dialogEnded = false;
    dialogResult = 0;
    proc(nullptr, WM_INITDIALOG, 0, 0);
    int pressed = ShowAboutBox(owner);
    proc(nullptr, WM_COMMAND, MAKEWPARAM((unsigned)pressed, 0), 0);
    return dialogEnded ? dialogResult : (INT_PTR)IDCANCEL;
}

BOOL EndDialog(HWND, INT_PTR result) {
    dialogEnded = true;
    dialogResult = result;
    return 1;
}

// --- opening URLs ---
void ShellExecute(HWND, const char*, const char* file) {
    if (!file) return;
    if (urlRecorder) {
        urlRecorder(file);
        return;
    }
    SDL_OpenURL(file);
}

OpenUrlRecorder SetOpenUrlRecorder(OpenUrlRecorder recorder) {
    OpenUrlRecorder previous = urlRecorder;
    urlRecorder = recorder;
    return previous;
}

void ResetDialogsAndUrls() {
    urlRecorder = nullptr;
    dialogEnded = false;
    dialogResult = 0;
}
