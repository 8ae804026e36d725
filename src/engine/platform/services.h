// The platform services that are not drawing, sound or input: the device's language, the folder
// for preferences, opening an address, and the real-time clock. Everything that touches the
// operating system outside SDL's window, renderer and audio goes through here.
#pragma once

#include <functional>
#include <string>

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

// Hands an address to the platform's service that opens it in the matching app. Returns whether
// the platform accepted it. A handler, when set, sees the address first (the trace) and returns
// true when it took it instead (headless runs open nothing). A store page ("market://...") opens
// as the store's web page where no store app exists (the desktop, the browser).
bool openAddress(const std::string& address);
void setOpenAddressHandler(std::function<bool(const std::string&)> handler);

// Makes the files written so far outlast the program. Nothing to do where a written file is on
// disk already; in the browser the in-memory file system is copied to the page's storage
// (IndexedDB), one copy at a time, so a reload or a closed tab keeps them.
void persistWrites();

// Seconds since an arbitrary fixed point, monotonic.
double nowSeconds();

}  // namespace eng::platform
