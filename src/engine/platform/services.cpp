/*
 * Answers what the game asks of its device: language, folders, date, clock, opening addresses,
 * vibration and leaving. Language, date and address opening can be replaced by the program: each
 * setter fills a function-local static that the matching call consults before it turns to the
 * system. In a browser build several calls run script in the page instead, and hooks on Module are
 * called if the page has defined them.
 */
#include "engine/platform/services.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifdef __EMSCRIPTEN__
// The pattern's times handed to the page; a browser that refuses (no user gesture yet) is let be.
EM_JS(void, vibrateInPage, (const int* times, int count), {
    if (typeof navigator.vibrate != 'function') return;
    var pattern = [];
    for (var i = 0; i < count; ++i) pattern.push(HEAP32[(times >> 2) + i]);
    try {
        navigator.vibrate(pattern);
    } catch (e) {
    }
});
#endif

namespace eng::platform {
namespace {
std::string& languageOverride() {
    static std::string code;
    return code;
}
std::function<void(const std::string&)>& openHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}
// The store's own app opens "market://" addresses on a phone; a browser has no such app, so
// there the store's web page opens instead.
std::string addressToOpen(const std::string& address) {
#ifndef __EMSCRIPTEN__
    return address;
#else
    const std::string store = "market://details?id=";
    // Searching back from position 0 can match nowhere but at the start, so this is a prefix test.
    if (address.rfind(store, 0) == 0)
        return "https://play.google.com/store/apps/details?id=" + address.substr(store.size());
    return address;
#endif
}
std::string lowerLanguagePart(const char* locale) {
    std::string code;
    // Stops at the first separator: "pt_BR", "pt-BR" and "PT.UTF-8" all give "pt".
    for (const char* p = locale; *p && *p != '_' && *p != '-' && *p != '.'; ++p)
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return code;
}
}  // namespace

std::string deviceLanguage() {
    if (!languageOverride().empty()) return languageOverride();
    std::string code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // The list runs from the most preferred locale down, so the first entry decides.
        if (locales[0].language) code = lowerLanguagePart(locales[0].language);
        SDL_free(locales);
    }
    return code.empty() ? "en" : code;
}

void setLanguageOverride(const std::string& code) {
    // Cut down like the device's own locale, so "de-AT" is kept as "de"; an empty code lifts the
    // override.
    languageOverride() = lowerLanguagePart(code.c_str());
}

std::string preferenceFolder() {
    std::string folder;
    if (char* path = SDL_GetPrefPath("RingBreaker", "RingBreaker")) {
        folder = path;
        SDL_free(path);
    }
    // Empty when SDL could not provide the folder; otherwise the path ends in a separator, ready
    // for a file name.
    return folder;
}

std::string programFolder() {
    std::string folder;
    if (char* path = SDL_GetBasePath()) {
        folder = path;
        SDL_free(path);
    }
    return folder;
}

bool openAddress(const std::string& address) {
    if (openHandler()) {
        // The handler returns nothing, so a handled address counts as opened. It may call
        // openWithSystem() itself without coming back here.
        openHandler()(address);
        return true;
    }
    return openWithSystem(address);
}

bool openWithSystem(const std::string& address) {
    if (SDL_OpenURL(addressToOpen(address).c_str()) == 0) return true;
    std::fprintf(stderr, "game: cannot open %s: %s\n", address.c_str(), SDL_GetError());
    return false;
}

void setOpenAddressHandler(std::function<void(const std::string&)> handler) {
    openHandler() = std::move(handler);
}

void persistWrites() {
#ifdef __EMSCRIPTEN__
    // The page's storage script (dist/web/storage.js) owns the copy and queues overlapping ones.
    EM_ASM({
        if (Module.persistFiles) Module.persistFiles();
    });
#endif
}

double nowSeconds() {
    // The frequency is fixed while the program runs, so it is read once. The counter's zero point
    // is arbitrary: compare two readings, don't take one as a time of day.
    static const Uint64 frequency = SDL_GetPerformanceFrequency();
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(frequency);
}

namespace {
std::optional<LocalDate>& dateOverride() {
    static std::optional<LocalDate> date;
    return date;
}
}  // namespace

void setLocalDateOverride(std::optional<LocalDate> date) {
    dateOverride() = date;
}

LocalDate localDate() {
    if (dateOverride()) return *dateOverride();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm counts years from 1900 and months from 0, so 124, 0, 5 becomes 2024, 1, 5.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool canVibrate() {
#ifdef __EMSCRIPTEN__
    // A touch screen as well: desktop browsers offer the call and do nothing with it.
    return EM_ASM_INT({
        return typeof navigator.vibrate == 'function' &&
               (navigator.maxTouchPoints > 0 || 'ontouchstart' in window);
    });
#else
    return false;
#endif
}

void vibrate(const std::vector<int>& pattern) {
#ifdef __EMSCRIPTEN__
    // An empty pattern stops here, since passing it to the browser would cancel a vibration still
    // running.
    if (!pattern.empty()) vibrateInPage(pattern.data(), static_cast<int>(pattern.size()));
#else
    (void)pattern;
#endif
}

void leaveProgram() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.onGameLeave) Module.onGameLeave();
    });
#endif
}

bool programCanQuit() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

}  // namespace eng::platform
