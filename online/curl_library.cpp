// Opening libcurl on demand with the dynamic linker, once per process.
#include "online/curl_library.h"

#include <dlfcn.h>
#include <mutex>
#include <string>

const char* curlLibraryName = "libcurl.so.4";

namespace {

std::mutex opening;
CurlLibrary library;
std::string openedName; // empty until the library is open

template <typename Function> bool Find(void* handle, const char* name, Function* function) {
    *function = (Function)dlsym(handle, name);
    return *function != nullptr;
}

} // namespace

const CurlLibrary* OpenCurlLibrary() {
    std::lock_guard<std::mutex> hold(opening);
    if (!openedName.empty() && openedName == curlLibraryName) return &library;
    // Never closed: libcurl's TLS back end does not survive being unloaded, and the handle of a
    // library opened twice is the same one.
    void* handle = dlopen(curlLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    CurlLibrary found = {};
    if (!(Find(handle, "curl_easy_init", &found.easyInit) &&
          Find(handle, "curl_easy_setopt", &found.easySetopt) &&
          Find(handle, "curl_easy_perform", &found.easyPerform) &&
          Find(handle, "curl_easy_getinfo", &found.easyGetinfo) &&
          Find(handle, "curl_easy_cleanup", &found.easyCleanup) &&
          Find(handle, "curl_slist_append", &found.slistAppend) &&
          Find(handle, "curl_slist_free_all", &found.slistFreeAll)))
        return nullptr;
    library = found;
    openedName = curlLibraryName;
    return &library;
}
