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
// the platform accepted it. When a handler is set (headless runs), it gets the address instead.
bool openAddress(const std::string& address);
void setOpenAddressHandler(std::function<void(const std::string&)> handler);

// Seconds since an arbitrary fixed point, monotonic.
double nowSeconds();

}  // namespace eng::platform
