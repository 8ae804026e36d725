// A game session: the engine set up from the command line, the start scene requested, and the
// headless loop. The program and the tests drive the game through this same class.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "app/options.h"
#include "engine/engine.h"

class GameSession {
public:
    // Sets up the engine; raises eng::LoadError for a broken build list.
    explicit GameSession(const Options& options);
    ~GameSession();

    eng::Engine& engine() { return *engine_; }
    // Runs one frame of the options' time step (headless).
    void frame();
    // Runs frames until the options' --seconds or --frames are used up (10 s when neither).
    void runToEnd();
    // The state at this moment, as --report prints it.
    nlohmann::json report() const;

private:
    Options options_;
    std::unique_ptr<eng::Engine> engine_;
};

// The whole headless program after the command line: returns the exit status.
int runHeadless(const Options& options);
