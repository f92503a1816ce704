/*
 * Turns a kit's drawings into texture pages and one JSON skeleton per plan. MakeRig cuts each
 * picture out once with CutOut, hands the new ones of each skin to PagePacker as a group, and
 * draws the pages when all places are known. The skeletons are written last, because their skins
 * point at those places; all of them share the same pages, bones, slots and animations. Pixel
 * sizes are divided by the kit's scale to get back to the kit's own units.
 */
#include "tools/content/builder/Rig.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include <fmt/format.h>

#include "base/Json.h"
#include "tools/content/builder/AtlasPacker.h"
#include "tools/content/builder/Problem.h"
#include "tools/content/builder/RigAnimations.h"
#include "tools/content/builder/SvgSprite.h"

namespace content {

namespace fs = std::filesystem;

namespace {

// Pixels left free at a page's left and top edges and after each picture's bleed.
constexpr int PADDING = 2;
constexpr int BLEED = 1;
// Seconds between one animation and the next, so that a change of expression or pose eases in.
constexpr double DEFAULT_MIX = 0.2;

struct Bounds {
    int left = 0;
    int top = 0;
    int right = -1;  // inclusive; below left when nothing is drawn
    int bottom = -1;
};

// Finds the smallest box around the pixels whose top byte, the alpha, is not zero. The box starts
// inside out, so the first such pixel sets all four sides, and an image without one comes back
// with right below left, which CutOut tests.
Bounds DrawnBounds(const Image& image) {
    Bounds bounds{image.Width(), image.Height(), -1, -1};
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if ((image.At(x, y) >> 24) == 0) continue;
            bounds.left = std::min(bounds.left, x);
            bounds.right = std::max(bounds.right, x);
            bounds.top = std::min(bounds.top, y);
            bounds.bottom = std::max(bounds.bottom, y);
        }
    }
    return bounds;
}

// Needs bounds that hold at least one pixel. Both ends are inclusive, hence the added one: left 3
// and right 5 give a width of 3.
Image Crop(const Image& image, const Bounds& bounds) {
    Image cut(bounds.right - bounds.left + 1, bounds.bottom - bounds.top + 1);
    for (int y = 0; y < cut.Height(); ++y) {
        for (int x = 0; x < cut.Width(); ++x) cut.Set(x, y, image.At(bounds.left + x, bounds.top + y));
    }
    return cut;
}

struct Placed {
    int page = 0;
    int x = 0;  // of the picture itself, inside its bleed
    int y = 0;
};

// The room each picture takes on a page: itself, its bleed all round and the padding after it.
std::vector<PackSize> Cells(const std::vector<const Image*>& images) {
    // A picture 10 pixels wide takes 10 + 2 + 2 = 14.
    std::vector<PackSize> cells;
    cells.reserve(images.size());
    for (const Image* image : images) {
        cells.push_back({image->Width() + 2 * BLEED + PADDING, image->Height() + 2 * BLEED + PADDING});
    }
    return cells;
}

// Packs the pictures group by group: a group joins the page being filled when all of it still fits there, and
// starts a new page otherwise, so that no group that fits a page is split over two.
class PagePacker {
public:
    // Flush shifts every place by PADDING from the left and top, so the packer gets that much less
    // room: on a page of 1024 it fills 1022, and the furthest cell still ends at 1024.
    explicit PagePacker(int side) : side(side - PADDING) {}

    void AddGroup(const std::vector<const Image*>& group, const std::vector<PictureRef>& refs) {
        if (group.empty()) return;
        // The group is tried together with what is already waiting. If they need a second page,
        // the waiting pictures are placed first and the group starts afresh. A group too large for
        // one page is still accepted and spreads over several when flushed.
        std::vector<const Image*> trial = pending;
        trial.insert(trial.end(), group.begin(), group.end());
        if (!pending.empty() && !FitsOnePage(trial)) Flush();
        pending.insert(pending.end(), group.begin(), group.end());
        pendingRefs.insert(pendingRefs.end(), refs.begin(), refs.end());
    }

    // The place of every picture, and the pages' sizes.
    void Flush() {
        if (pending.empty()) return;
        const std::vector<PackSize> cells = Cells(pending);
        std::vector<PackPlace> places;
        try {
            places = PackRectangles(cells, side);
        } catch (const std::invalid_argument& error) {
            // FitsOnePage takes the same exception as "does not fit", so a picture that is too
            // large is reported here, once its group is flushed.
            throw std::runtime_error(std::string("a picture is larger than a texture page: ") + error.what());
        }
        // The packer numbers its pages from 0 on each call, so they are moved past the pages
        // already made: with two pages present, its page 1 becomes page 3.
        const int first = static_cast<int>(extents.size());
        for (std::size_t i = 0; i < pending.size(); ++i) {
            const int page = first + places[i].page;
            if (page >= static_cast<int>(extents.size())) extents.resize(static_cast<std::size_t>(page) + 1);
            auto& [width, height] = extents[static_cast<std::size_t>(page)];
            // The extent covers the whole cell, while the place below is that of the picture
            // alone. A picture 10 wide packed at 0 has its cell end at 16 and is drawn from 3 to
            // 12, with bleed at 2 and 13.
            width = std::max(width, PADDING + places[i].x + cells[i].width);
            height = std::max(height, PADDING + places[i].y + cells[i].height);
            placed[pendingRefs[i]] = {page, PADDING + places[i].x + BLEED, PADDING + places[i].y + BLEED};
        }
        pending.clear();
        pendingRefs.clear();
    }

    // Filled by Flush alone, so it is complete only after the last one.
    std::map<PictureRef, Placed> placed;
    // Used width and height of each page, indexed by page number from 0.
    std::vector<std::pair<int, int>> extents;

private:
    bool FitsOnePage(const std::vector<const Image*>& images) const {
        try {
            const std::vector<PackPlace> places = PackRectangles(Cells(images), side);
            return std::ranges::all_of(places, [](const PackPlace& place) { return place.page == 0; });
        } catch (const std::invalid_argument&) {
            return false;
        }
    }

    int side;
    // Not owned: the images must stay where they are until the next Flush. Entry i belongs to
    // entry i of pendingRefs.
    std::vector<const Image*> pending;
    std::vector<PictureRef> pendingRefs;
};

// To the next multiple of four: 13 becomes 16, and 16 stays 16.
int RoundUp(int value) {
    return (value + 3) / 4 * 4;
}

// Pages are named by number; the avatars load them from the skeleton's page folder by the names of their
// materials, "<atlas base name><page> (Instance)".
std::string PageName(int page) {
    return fmt::format("{}", page + 1);
}

// The kit's frame has y downwards from its top-left; the skeleton has y upwards from its root bone.
struct Frame {
    double rootX;
    double rootY;
    double X(double frameX) const { return frameX - rootX; }
    double Y(double frameY) const { return rootY - frameY; }
};

// Positions are relative to the parent, and a bone without one gets none. The root cancels out in
// the differences, but y changes sign: a bone at y 300 under a parent at 500 lies 200 above it.
// Each parent named must be a bone of the kit.
base::Json Bones(const Kit& kit, const Frame& frame) {
    base::Json bones = base::Json::Array();
    for (const KitBone& bone : kit.bones) {
        base::Json item = base::Json::Object().Set("name", bone.name);
        if (!bone.parent.empty()) {
            const KitBone& parent = *kit.FindBone(bone.parent);
            item.Set("parent", bone.parent)
                .Set("x", frame.X(bone.x) - frame.X(parent.x))
                .Set("y", frame.Y(bone.y) - frame.Y(parent.y));
        }
        bones.Push(std::move(item));
    }
    return bones;
}

base::Json Slots(const Kit& kit) {
    base::Json slots = base::Json::Array();
    for (const KitSlot& slot : kit.slots) {
        slots.Push(base::Json::Object()
                       .Set("name", slot.name)
                       .Set("bone", slot.bone)
                       .Set("attachment", kit.SetupAttachment(slot)));
    }
    return slots;
}

// Two decimals: 12.3456 becomes 12.35.
double Round(double value) {
    return std::round(value * 100) / 100;
}

// Each entry joins two measures: the region is in page pixels, while the position and size are in
// the kit's units, with the position running from the slot's bone to the picture's centre. Every
// picture worn must already be cut and placed, or the lookups throw.
base::Json Skins(const Kit& kit, const Frame& frame, const std::vector<SkinPlan>& skins,
                 const std::map<PictureRef, CutPicture>& cut, const std::map<PictureRef, Placed>& placed) {
    base::Json list = base::Json::Array();
    for (const SkinPlan& skin : skins) {
        base::Json attachments = base::Json::Object();
        for (const WornPicture& worn : skin.pictures) {
            const CutPicture& picture = cut.at(worn.picture);
            const Placed& where = placed.at(worn.picture);
            const KitBone& bone = *kit.FindBone(kit.FindSlot(worn.slot)->bone);
            base::Json entry = base::Json::Object()
                                   .Set("page", PageName(where.page))
                                   .Set("region", base::Json::Array()
                                                      .Push(where.x)
                                                      .Push(where.y)
                                                      .Push(picture.image.Width())
                                                      .Push(picture.image.Height()))
                                   .Set("x", Round(frame.X(picture.centreX) - frame.X(bone.x)))
                                   .Set("y", Round(frame.Y(picture.centreY) - frame.Y(bone.y)))
                                   .Set("width", Round(picture.image.Width() / kit.scale))
                                   .Set("height", Round(picture.image.Height() / kit.scale));
            // A slot can have several attachments in one skin, so its object is made only once;
            // setting it anew would lose the earlier ones.
            if (!attachments.Contains(worn.slot)) attachments.Set(worn.slot, base::Json::Object());
            attachments[worn.slot].Set(worn.attachment, std::move(entry));
        }
        list.Push(base::Json::Object().Set("name", skin.name).Set("attachments", std::move(attachments)));
    }
    return list;
}

}  // namespace

// Renders the picture at the kit's scale and trims its empty margin, keeping the centre so that
// Skins can put the trimmed picture back in place. A picture with nothing drawn is a fault of the
// whole file.
CutPicture CutOut(const Kit& kit, const PictureRef& picture) {
    const fs::path file = kit.parts / (picture.part + ".svg");
    const Sprite sprite = RenderSvg(file, PictureSvg(kit, picture), kit.scale);
    const Bounds bounds = DrawnBounds(sprite.image);
    if (bounds.right < bounds.left) {
        throw ContentError(file, 0, fmt::format("draws nothing as \"{}\"", picture.Name()));
    }
    CutPicture cut{Crop(sprite.image, bounds)};
    // Left 10 and width 10 give a centre of 15 pixels, which at a scale of 2 is 7.5 units.
    // Dividing by 2.0 keeps the half pixel of an odd width.
    cut.centreX = (bounds.left + cut.image.Width() / 2.0) / kit.scale;
    cut.centreY = (bounds.top + cut.image.Height() / 2.0) / kit.scale;
    return cut;
}

std::vector<RigFile> MakeRig(const Kit& kit, const std::string& atlas, const std::vector<SkeletonPlan>& skeletons) {
    std::map<PictureRef, CutPicture> cut;
    PagePacker packer(kit.pageSize);
    for (const SkeletonPlan& skeleton : skeletons) {
        for (const SkinPlan& skin : skeleton.skins) {
            std::vector<const Image*> group;
            std::vector<PictureRef> refs;
            for (const WornPicture& worn : skin.pictures) {
                // A picture that an earlier skin or skeleton wears is already cut and in a group,
                // so the group holds only the new ones and may be empty.
                if (cut.contains(worn.picture)) continue;
                const auto [at, added] = cut.emplace(worn.picture, CutOut(kit, worn.picture));
                // Map entries do not move when others are added, so this pointer lasts until the
                // packer has flushed.
                group.push_back(&at->second.image);
                refs.push_back(worn.picture);
            }
            packer.AddGroup(group, refs);
        }
    }
    // Places the groups still waiting; without it they would be missing from the pages and Skins
    // could not find them.
    packer.Flush();

    std::vector<Image> pages;
    for (const auto& [width, height] : packer.extents) pages.emplace_back(RoundUp(width), RoundUp(height));
    for (const auto& [ref, where] : packer.placed) {
        const Image& image = cut.at(ref).image;
        Image& page = pages[static_cast<std::size_t>(where.page)];
        page.Place(image, where.x, where.y);
        // Cells kept BLEED pixels free on each side of this rectangle, so the bleed does not reach
        // a neighbour.
        page.Bleed(where.x, where.y, image.Width(), image.Height(), BLEED);
    }

    std::vector<RigFile> files;
    base::Json pageList = base::Json::Array();
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const std::string name = PageName(static_cast<int>(page));
        pageList.Push(base::Json::Object()
                          .Set("name", name)
                          .Set("width", pages[page].Width())
                          .Set("height", pages[page].Height()));
        files.push_back({std::string(PAGE_FOLDER) + "/" + name + ".png", pages[page].EncodePng()});
    }
    // The first bone serves as the root, so the kit must have at least one.
    const Frame frame{kit.bones.front().x, kit.bones.front().y};
    for (const SkeletonPlan& skeleton : skeletons) {
        const base::Json json = base::Json::Object()
                                    .Set("atlas", atlas)
                                    .Set("defaultMix", DEFAULT_MIX)
                                    .Set("pages", pageList)
                                    .Set("bones", Bones(kit, frame))
                                    .Set("slots", Slots(kit))
                                    .Set("skins", Skins(kit, frame, skeleton.skins, cut, packer.placed))
                                    .Set("animations", RigAnimations(kit));
        files.push_back({skeleton.name + ".json", json.Dump() + "\n"});
    }
    return files;
}

// The kit's own file comes first, then the pictures' files sorted and without repeats, so the
// order does not depend on which skin wears what first.
std::vector<fs::path> RigInputs(const Kit& kit, const std::vector<SkinPlan>& skins) {
    std::set<fs::path> files;
    for (const SkinPlan& skin : skins) {
        for (const WornPicture& worn : skin.pictures) {
            for (const fs::path& file : PictureInputs(kit, worn.picture)) files.insert(file);
        }
    }
    std::vector<fs::path> inputs{kit.file};
    inputs.insert(inputs.end(), files.begin(), files.end());
    return inputs;
}

}  // namespace content
