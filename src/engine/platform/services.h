// The platform services that are not drawing, sound or input: the device's language, the folder
// for preferences, opening an address, vibration, the calendar and the real-time clock. Everything
// that touches the operating system outside SDL's window, renderer and audio goes through here.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng::platform {

// The device's language as a lower-case ISO 639-1 code ("en", "tr", "de"); an override set by
// setLanguageOverride wins. Falls back to "en" when the platform says nothing.
std::string deviceLanguage();

// Replaces the platform's answer for this run (the --lang option); an empty code removes it.
void setLanguageOverride(const std::string& code);

// The folder where this game keeps its preferences, ending in a path separator; empty when the
// platform offers none.
std::string preferenceFolder();

// The folder that holds the running program, ending in a path separator; empty when unknown.
std::string programFolder();

// Opens an address the game asks for: hands it to the handler when one is set (the session
// traces it, and a windowed session passes it on to openWithSystem), else to openWithSystem.
// Returns whether it was accepted.
bool openAddress(const std::string& address);
void setOpenAddressHandler(std::function<void(const std::string&)> handler);
// Hands an address to the system's opener (on the desktop, xdg-open or its like, started
// without a shell, so the address is one argument whatever it holds). In the browser a
// store page ("market://...") opens as the store's web page. Returns whether the system accepted
// it.
bool openWithSystem(const std::string& address);

// Makes the files written so far outlast the program. Nothing to do where a written file is on
// disk already; in the browser the in-memory file system is copied to the page's storage
// (IndexedDB), one copy at a time, so a reload or a closed tab keeps them.
void persistWrites();

// Whether the program may end itself when the player asks (a desktop window or a phone's app);
// a page in the browser stays until its tab is closed.
bool programCanQuit();
// Where the program may not end itself, hands the player back as the platform's back would: the
// browser's tab goes back past the game's page (dist/web/index.html). Nothing elsewhere.
void leaveProgram();

// Seconds since an arbitrary fixed point, monotonic.
double nowSeconds();

// Today on the device's clock, in its own time zone; an override set by setLocalDateOverride
// wins.
struct LocalDate {
    int year, month, day;  // month and day from 1
};
LocalDate localDate();
// Replaces the clock's date for this run (the --today option); nothing removes it.
void setLocalDateOverride(std::optional<LocalDate> date);

// Whether the device can vibrate: a phone's browser that offers navigator.vibrate (desktops and
// the headless game cannot).
bool canVibrate();
// Vibrates for the pattern's times in milliseconds (on, off, on, ...); nothing where the device
// cannot.
void vibrate(const std::vector<int>& pattern);

}  // namespace eng::platform
