// Sorting layer names as scene files write them.
#include "engine/sprite_renderer.h"

namespace eng {
namespace {
constexpr SortingLayer kLayers[] = {SortingLayer::Background, SortingLayer::Default,
                                    SortingLayer::Foreground};
}  // namespace

std::optional<SortingLayer> sortingLayerNamed(std::string_view name) {
    for (SortingLayer layer : kLayers)
        if (name == sortingLayerName(layer)) return layer;
    return std::nullopt;
}

const char* sortingLayerName(SortingLayer layer) {
    switch (layer) {
        case SortingLayer::Background:
            return "Background";
        case SortingLayer::Default:
            return "Default";
        case SortingLayer::Foreground:
            return "Foreground";
    }
    return "Default";
}

}  // namespace eng
