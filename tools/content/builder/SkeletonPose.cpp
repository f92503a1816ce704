/*
 * Poses a skeleton with the engine's own classes and paints it onto a canvas just big enough to
 * hold it. The first pass follows the draw order, moves the attachments' corners into skeleton
 * space and grows a box around them. The second pass loads the pages and paints in the same order.
 * The box has to be finished before the canvas can be sized, and its top left corner becomes the
 * canvas origin for Paint.
 */
#include "tools/content/builder/SkeletonPose.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <cairo.h>

#include "base/Files.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "tools/content/builder/Problem.h"
#include "tools/content/builder/Rig.h"

namespace content {

namespace fs = std::filesystem;

namespace {

using engine::Vec2;
using engine::skeleton::Attachment;

// An attachment carried from the measuring pass to the painting pass. The pointer is borrowed, so
// the skeleton and its data must outlive it.
struct Placed {
    const Attachment* attachment;
    std::array<Vec2, 4> corners;  // in skeleton space
    float alpha;
};

void Paint(cairo_t* context, Image& page, const Placed& placed, Vec2 origin, double scale) {
    // Skeleton space has y upwards and the image has it downwards, hence the swapped subtraction.
    // With origin (-100, 300) and scale 0.5, the point (20, 100) lands on pixel (60, 100).
    const auto toPixels = [&](Vec2 p) {
        return Vec2{static_cast<float>((p.x - origin.x) * scale), static_cast<float>((origin.y - p.y) * scale)};
    };
    const Vec2 topLeft = toPixels(placed.corners[0]);
    const Vec2 topRight = toPixels(placed.corners[1]);
    const Vec2 bottomLeft = toPixels(placed.corners[3]);
    const engine::PixelRect& region = placed.attachment->region;
    cairo_matrix_t matrix;
    // Three corners fix the whole affine map from region pixels to the canvas, so corner 2 is not
    // needed. A region 100 pixels wide whose top edge spans 50 canvas pixels gets a factor of 0.5
    // along x.
    cairo_matrix_init(&matrix, (topRight.x - topLeft.x) / region.width, (topRight.y - topLeft.y) / region.width,
                      (bottomLeft.x - topLeft.x) / region.height, (bottomLeft.y - topLeft.y) / region.height, topLeft.x,
                      topLeft.y);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(page.Data(), CAIRO_FORMAT_ARGB32, page.Width(),
                                                                   page.Height(), page.Stride());
    cairo_save(context);
    cairo_set_matrix(context, &matrix);
    // The clip keeps neighbouring pictures on the page from showing. The source is set after the
    // matrix because cairo fixes a source to the transform in force at that moment.
    cairo_rectangle(context, 0, 0, region.width, region.height);
    cairo_clip(context);
    cairo_set_source_surface(context, surface, -region.x, -region.y);
    cairo_paint_with_alpha(context, placed.alpha);
    cairo_restore(context);
    cairo_surface_destroy(surface);
}

}  // namespace

Image DrawPosedSkeleton(const fs::path& json, const PoseRequest& request) {
    std::string error;
    const auto data = engine::skeleton::SkeletonData::Parse(base::ReadFile(json).value_or(""), error);
    if (!data) throw ContentError(json, 0, "the engine cannot read this skeleton: " + error);
    engine::skeleton::Skeleton skeleton(data);
    if (!skeleton.SetSkins(request.skins)) throw ContentError(json, 0, "lacks a skin the sheet asks for");
    engine::skeleton::AnimationState state(data);
    for (std::size_t track = 0; track < request.animations.size(); ++track) {
        if (state.SetAnimation(static_cast<int>(track), request.animations[track], true) == nullptr) {
            throw ContentError(json, 0, "lacks the animation " + request.animations[track]);
        }
    }
    state.Update(request.seconds);
    // The setup pose goes in before Apply, which would otherwise be wiped, and the world
    // transforms come last because they are worked out from the posed bones.
    skeleton.SetToSetupPose();
    state.Apply(skeleton);
    skeleton.UpdateWorld();

    std::vector<Placed> placed;
    // The box starts inside out, so the first corner sets both ends.
    Vec2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 high{-low.x, -low.y};
    for (const int slot : skeleton.DrawOrder()) {
        const Attachment* attachment = skeleton.AttachmentOf(slot);
        if (attachment == nullptr) continue;
        const engine::Affine& bone = skeleton.BoneWorld(data->slots[static_cast<std::size_t>(slot)].bone);
        Placed item{attachment, attachment->Corners(), skeleton.Slot(slot).color.a * attachment->color.a};
        for (Vec2& corner : item.corners) {
            corner = bone.Apply(corner);
            low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
            high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
        }
        placed.push_back(item);
    }
    if (placed.empty()) throw ContentError(json, 0, "shows nothing in the skins the sheet asks for");

    const double scale = request.pixelsPerUnit;
    // A width of 301 units at scale 0.5 gives 150.5, rounded up to 151, plus 2 to spare.
    Image canvas(static_cast<int>(std::ceil((high.x - low.x) * scale)) + 2,
                 static_cast<int>(std::ceil((high.y - low.y) * scale)) + 2);
    cairo_surface_t* target = cairo_image_surface_create_for_data(canvas.Data(), CAIRO_FORMAT_ARGB32, canvas.Width(),
                                                                  canvas.Height(), canvas.Stride());
    cairo_t* context = cairo_create(target);
    std::map<std::string, Image> pages;
    for (const Placed& item : placed) {
        auto page = pages.find(item.attachment->page);
        if (page == pages.end()) {
            const fs::path file = json.parent_path() / PAGE_FOLDER / (item.attachment->page + ".png");
            const std::optional<std::string> bytes = base::ReadFile(file);
            if (!bytes) throw ContentError(file, 0, "cannot be read");
            page = pages.emplace(item.attachment->page, Image::DecodePng(*bytes)).first;
        }
        Paint(context, page->second, item, {low.x, high.y}, scale);
    }
    cairo_destroy(context);
    // Cairo draws straight into the canvas's pixels, so pending drawing must be flushed before
    // they are handed back.
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    return canvas;
}

}  // namespace content
