// The graphics of every showing canvas in the order they draw: canvases by draw order (their layer, then their
// sorting order; ties by their order in the scenes), and within one canvas in hierarchy order, so that the last
// sibling draws on top. Drawing walks the list forwards; hit tests walk it backwards. The same walk gathers what a
// camera draws into its picture.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace engine::ui {

class Camera;
class Canvas;
class Graphic;

struct DrawnGraphic {
    Graphic* graphic = nullptr;
    // The canvas it sorts with.
    const Canvas* canvas = nullptr;
    // The intersection of the masks at and above it, in world coordinates.
    std::optional<Rect> clip;
    // The product of the group alphas at and above it.
    float alpha = 1;
    bool blocksRaycasts = true;
};

// Valid until the tree changes: the pointers are read again each time the world's change count moves. Without a
// camera, what shows on the screen; with one, what that camera draws.
void GatherGraphics(const World& world, std::vector<DrawnGraphic>& out, const Camera* through = nullptr);

// Showing canvases that sort on their own, bottom first: on the screen, or through the camera given.
std::vector<Canvas*> SortedCanvases(const World& world, const Camera* through = nullptr);

}  // namespace engine::ui
