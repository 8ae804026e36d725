#include "progress/watching.h"

namespace progress {
namespace {
Watching current;
}  // namespace

const Watching& watching() {
    return current;
}

}  // namespace progress
