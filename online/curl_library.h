// libcurl as the score client uses it, opened at the first exchange instead of at start-up: the
// library and what it pulls in (TLS, Kerberos, LDAP, SSH, ...) cost several MiB of resident
// memory that a session without uploads never needs. Depends on libcurl's header only.
#pragma once
#include <curl/curl.h>

// The few entry points of libcurl the client calls.
struct CurlLibrary {
    decltype(&::curl_easy_init) easyInit;
    decltype(&::curl_easy_setopt) easySetopt;
    decltype(&::curl_easy_perform) easyPerform;
    decltype(&::curl_easy_getinfo) easyGetinfo;
    decltype(&::curl_easy_cleanup) easyCleanup;
    decltype(&::curl_slist_append) slistAppend;
    decltype(&::curl_slist_free_all) slistFreeAll;
};

// The file the dynamic linker is asked for: libcurl's ABI name, the one the build links against
// ("libcurl.so.4"). Tests point it at a library that is not there.
extern const char* curlLibraryName;

// libcurl's entry points, the library opened on the first call and kept for the rest of the
// process. Null when the library or one of its functions cannot be had; a later call tries again.
// Safe to call from any thread.
const CurlLibrary* OpenCurlLibrary();
