/*
 * Builds the flat, ordered list of graphics that drawing and hit testing share. SortedCanvases
 * finds the canvases that sort on their own and orders them; GatherGraphics then walks each one's
 * tree, starting from the state its ancestors hand down. Clip, alpha and blocking travel by value,
 * so what one branch adds never reaches its siblings.
 */
#include "engine/ui/CanvasWalk.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine::ui {

namespace {

// What the groups and masks above a point of the tree hand down.
struct Inherited {
    std::optional<Rect> clip;
    float alpha = 1;
    bool blocksRaycasts = true;
};

Inherited Apply(const Object& object, Inherited state) {
    object.ForEachComponent<CanvasGroup>([&](const CanvasGroup& group) {
        if (!group.IsActiveAndEnabled()) {
            return;
        }
        // Replaces what came from above: under a parent at 0.5, a group at 0.5 yields 0.25, or 0.5
        // if it ignores parents. The clip is not reset, so masks above still cut it.
        if (group.IgnoresParentGroups()) {
            state.alpha = group.Alpha();
            state.blocksRaycasts = group.BlocksRaycasts();
        } else {
            state.alpha *= group.Alpha();
            state.blocksRaycasts = state.blocksRaycasts && group.BlocksRaycasts();
        }
    });
    object.ForEachComponent<RectMask>([&](const RectMask& mask) {
        if (mask.IsActiveAndEnabled()) {
            const Rect clip = mask.WorldClip();
            // An empty clip means unmasked, so the first mask is taken whole and later ones can
            // only narrow it.
            state.clip = state.clip ? state.clip->Intersect(clip) : clip;
        }
    });
    return state;
}

// The state above a nested canvas, gathered from the root down.
Inherited Above(const Object& object) {
    std::vector<const Object*> chain;
    for (const Object* at = object.Parent(); at != nullptr; at = at->Parent()) {
        chain.push_back(at);
    }
    Inherited state;
    // Applied from the root down because a group that ignores its parents discards what was
    // gathered before it. The object itself is left out, since Visit applies it.
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        state = Apply(**at, state);
    }
    return state;
}

bool SortsSeparately(const Object& object) {
    bool separate = false;
    object.ForEachComponent<Canvas>(
        [&](const Canvas& canvas) { separate = separate || (canvas.IsActiveAndEnabled() && canvas.SortsOnItsOwn()); });
    return separate;
}

void Visit(const Object& object, const Canvas& canvas, Inherited state, bool isRoot, std::vector<DrawnGraphic>& out) {
    // A separately sorting canvas is cut out of this walk, as it has its own turn in the sorted
    // list. The root is exempt, or the walk would stop at its own canvas.
    if (!object.ActiveInHierarchy() || (!isRoot && SortsSeparately(object))) {
        return;
    }
    state = Apply(object, state);
    object.ForEachComponent<Graphic>([&](Graphic& graphic) {
        if (graphic.IsActiveAndEnabled()) {
            out.push_back({&graphic, &canvas, state.clip, state.alpha, state.blocksRaycasts});
        }
    });
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Visit(object.Child(i), canvas, state, false, out);
    }
}

// On the screen (no camera) a canvas shows when it and every canvas above it show; through a camera, when it or a
// canvas above it names that camera.
void FindCanvases(const Object& object, bool enclosingShows, const Camera* through, std::vector<Canvas*>& found) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    bool shows = enclosingShows;
    object.ForEachComponent<Canvas>([&](Canvas& canvas) {
        if (!canvas.IsActiveAndEnabled()) {
            return;
        }
        // On the screen one hidden canvas hides those below it; through a camera one match is
        // enough for the whole branch.
        shows = through == nullptr ? shows && canvas.Showing() : shows || canvas.GetCamera() == through;
        if (shows && canvas.SortsOnItsOwn()) {
            found.push_back(&canvas);
        }
    });
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        FindCanvases(object.Child(i), shows, through, found);
    }
}

}  // namespace

std::vector<Canvas*> SortedCanvases(const World& world, const Camera* through) {
    std::vector<Canvas*> canvases;
    for (const Scene* scene : {&world.ActiveScene(), &world.KeptScene()}) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            // The starting value suits each rule: true for the screen, where canvases can only
            // take it away, and false for a camera, where one must name it.
            FindCanvases(scene->Root(i), through == nullptr, through, canvases);
        }
    }
    // Stability keeps equal draw orders as found, with the active scene before the kept one.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->DrawOrder() < b->DrawOrder(); });
    return canvases;
}

void GatherGraphics(const World& world, std::vector<DrawnGraphic>& out, const Camera* through) {
    out.clear();
    for (const Canvas* canvas : SortedCanvases(world, through)) {
        const Object& root = canvas->GetObject();
        Visit(root, *canvas, Above(root), true, out);
    }
}

}  // namespace engine::ui
