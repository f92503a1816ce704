// A skeleton standing in the scene rather than laid out in the interface: the characters of the story stage and
// of the pages that show them whole. It draws like the interface skeleton, but on a canvas of its own, in the
// sorting layer of the canvas it stands in, whose sorting order places it among that layer's canvases, so that a
// character can step in front of another or behind the interface. Its materials (ZD_GetMaterials) and the event
// raised after each rebuild of its mesh are how the game loads its texture pages on demand.
#pragma once

#include "engine/skeleton/SkeletonGraphic.h"

namespace engine::ui {
class Canvas;
}

namespace engine::skeleton {

class SkeletonAnimation : public SkeletonGraphic {
public:
    // Higher orders draw over lower ones, the interface's canvases included.
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value);

    void Bind(Fields& fields) override;

protected:
    void Wake() override;

private:
    ui::Canvas* Layer();

    int sortingOrder = 0;
};

}  // namespace engine::skeleton
