// Registers every component type (the engine's and the game's) so scene files can name them.
#pragma once

// Safe to call more than once.
void registerAllTypes();
