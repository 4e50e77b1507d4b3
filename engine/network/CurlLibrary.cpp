/*
 * Loads libcurl at run time and hands out one process-wide table of its functions. The first get
 * opens the library, fills the table and runs curl's global start-up; two flags remember that this
 * was tried and whether it worked. The table is handed out only when all three steps succeeded.
 */
#include "engine/network/CurlLibrary.h"

#include "engine/base/Log.h"

#include <dlfcn.h>

#ifndef GAME_CURL_LIBRARY
#define GAME_CURL_LIBRARY "libcurl.so.4"
#endif

namespace engine {

namespace {

bool g_bTried = false;
bool g_bLoaded = false;
CurlLibrary g_library;

// Looks `name` up into `function`; false when the library lacks it.
template <typename Function> bool resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

bool load(CurlLibrary& library) {
    // RTLD_NOW binds the library's own undefined functions here, so a broken installation fails at
    // this call and not in the middle of a transfer. RTLD_LOCAL keeps its symbols out of later
    // look-ups by other libraries.
    void* handle = dlopen(GAME_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        log("HttpClient: cannot load %s (%s); every request fails", GAME_CURL_LIBRARY, dlerror());
        return false;
    }
    // The chain stops at the first missing function and leaves the pointers after it null, so a
    // partly filled table must not be used.
    const bool complete = resolve(handle, "curl_global_init", library.globalInit) &&
                          resolve(handle, "curl_easy_init", library.easyInit) &&
                          resolve(handle, "curl_easy_cleanup", library.easyCleanup) &&
                          resolve(handle, "curl_easy_setopt", library.easySetopt) &&
                          resolve(handle, "curl_easy_getinfo", library.easyGetinfo) &&
                          resolve(handle, "curl_slist_append", library.slistAppend) &&
                          resolve(handle, "curl_slist_free_all", library.slistFreeAll) &&
                          resolve(handle, "curl_multi_init", library.multiInit) &&
                          resolve(handle, "curl_multi_cleanup", library.multiCleanup) &&
                          resolve(handle, "curl_multi_add_handle", library.multiAddHandle) &&
                          resolve(handle, "curl_multi_remove_handle", library.multiRemoveHandle) &&
                          resolve(handle, "curl_multi_perform", library.multiPerform) &&
                          resolve(handle, "curl_multi_info_read", library.multiInfoRead) &&
                          resolve(handle, "curl_multi_poll", library.multiPoll) &&
                          resolve(handle, "curl_multi_wakeup", library.multiWakeup);
    if (!complete) {
        log("HttpClient: %s lacks a function the client needs (libcurl 7.68 or later is); every request "
            "fails",
            GAME_CURL_LIBRARY);
        return false;
    }
    // Global start-up has to come before any easy or multi handle is made, so it belongs to
    // loading.
    if (library.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        log("HttpClient: %s failed to start; every request fails", GAME_CURL_LIBRARY);
        return false;
    }
    // Kept loaded for the rest of the process: the worker and the handles use it until the end.
    return true;
}

} // namespace

const CurlLibrary* CurlLibrary::get() {
    if (!g_bTried) {
        // Set before the attempt and never cleared, so a failed load is not repeated or logged
        // again for each request.
        g_bTried = true;
        g_bLoaded = load(g_library);
    }
    return g_bLoaded ? &g_library : nullptr;
}

// Stays false until get has succeeded; asking does not trigger a load.
bool CurlLibrary::isLoaded() {
    return g_bLoaded;
}

const char* CurlLibrary::fileName() {
    return GAME_CURL_LIBRARY;
}

} // namespace engine
