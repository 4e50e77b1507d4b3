#pragma once

#include <curl/curl.h>

namespace engine {

// libcurl, loaded when the first request is sent rather than when the process starts: the library
// and what it brings (TLS, compression, name resolution) cost the launch several milliseconds, and
// most runs send nothing over the network. Only the functions the HTTP client calls are reached, through
// the pointers below.
struct CurlLibrary {
    // Loads the library and runs its global start-up, the first time; null (one line logged) when it
    // cannot be loaded, and the same answer on every later call. Main thread only; the library
    // returned stays loaded for the whole process and its functions may be called from any thread.
    static const CurlLibrary* get();
    // Whether `get` has loaded the library.
    static bool isLoaded();
    // The file loaded (a build setting, "libcurl.so.4" by default).
    static const char* fileName();

    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;
};

} // namespace engine
