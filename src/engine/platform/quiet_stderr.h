// Keeping a library's own chatter off the console: while a QuietStandardError lives, whatever is
// written to standard error goes nowhere. Opening the sound device on a machine without sound
// makes the system's sound library print a screenful; the game says so in one line of its own
// after it. Where standard error cannot be redirected (the browser, phones) it does nothing.
#pragma once

namespace eng::platform {

class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;  // the real standard error while it is redirected
};

}  // namespace eng::platform
