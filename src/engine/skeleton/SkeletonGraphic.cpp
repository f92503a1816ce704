#include "engine/skeleton/SkeletonGraphic.h"

#include "base/Log.h"
#include "base/Text.h"
#include "engine/assets/Assets.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/skeleton/PageCache.h"

namespace engine::skeleton {

namespace {

const bool registered = RegisterComponent<SkeletonGraphic>("SkeletonGraphic");

std::vector<std::string> SkinNames(std::string_view list) {
    std::vector<std::string> names;
    for (std::string_view part : base::Split(list, ',')) {
        const std::string name(base::Trim(part));
        if (!name.empty()) {
            names.push_back(name);
        }
    }
    return names;
}

std::shared_ptr<render::Texture> LoadPage(std::string_view logical, render::Renderer& renderer) {
    const Assets& assets = Assets::Current();
    const auto file = assets.Find(logical, {".png"});
    const auto bytes = file ? assets.Read(*file) : std::nullopt;
    if (!bytes) {
        base::Log::Error(fmt::format("The skeleton page {} is missing", logical));
        return nullptr;
    }
    std::string error;
    const auto image = render::DecodeImage(std::as_bytes(std::span(bytes->data(), bytes->size())), error);
    if (!image) {
        base::Log::Error(fmt::format("The skeleton page {} cannot be read: {}", logical, error));
        return nullptr;
    }
    return renderer.CreateTexture(*image);
}

std::string FolderOf(std::string_view logical) {
    const std::size_t slash = logical.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(logical.substr(0, slash));
}

}  // namespace

bool SkeletonGraphic::Load(std::string_view logical) {
    path = std::string(logical);
    const Assets* assets = Assets::CurrentOrNull();
    const auto text = assets != nullptr ? assets->ReadText(logical) : std::nullopt;
    std::string error = "no such file";
    auto data = text ? SkeletonData::Parse(*text, error) : nullptr;
    if (data == nullptr) {
        base::Log::Error(fmt::format("The skeleton {} cannot be read: {}", logical, error));
        skeleton.reset();
        state.reset();
        SetDirty();
        return false;
    }
    SetData(std::move(data), FolderOf(logical));
    return true;
}

void SkeletonGraphic::SetData(std::shared_ptr<const SkeletonData> data, std::string folder) {
    pageFolder = std::move(folder);
    skeleton.emplace(data);
    state.emplace(data);
    state->timeScale = timeScale;
    if (!skins.empty()) {
        SetSkins(SkinNames(skins));
    }
    if (!animation.empty()) {
        state->SetAnimation(0, animation, loop);
    }
    Pose();
}

bool SkeletonGraphic::SetSkins(const std::vector<std::string>& names) {
    if (!skeleton) {
        return false;
    }
    const bool found = skeleton->SetSkins(names);
    if (!found) {
        base::Log::Warning(fmt::format("The skeleton {} lacks a skin of {}", path, fmt::join(names, ", ")));
    }
    Pose();
    return found;
}

TrackEntry* SkeletonGraphic::Play(std::string_view name, bool mix) {
    TrackEntry* entry = state ? state->SetAnimation(0, name, loop) : nullptr;
    if (entry != nullptr && !mix) {
        entry->mixDuration = 0;
    }
    if (entry != nullptr) {
        Pose();
    }
    return entry;
}

void SkeletonGraphic::SetMirrored(bool value) {
    if (mirrored != value) {
        mirrored = value;
        SetDirty();
    }
}

void SkeletonGraphic::Pose() {
    if (!skeleton) {
        return;
    }
    skeleton->SetToSetupPose();
    state->Apply(*skeleton);
    skeleton->UpdateWorld();
    SetDirty();
}

bool SkeletonGraphic::EnsureLoaded() {
    if (!skeleton && !path.empty()) {
        // Load replaces path, so it must not read the name through a view of it.
        Load(std::string(path));
    }
    return skeleton.has_value();
}

void SkeletonGraphic::Start() {
    EnsureLoaded();
}

void SkeletonGraphic::Update() {
    if (skeleton) {
        state->Update(static_cast<float>(GetWorld().GetTime().delta));
        Pose();
    }
}

std::shared_ptr<render::Texture> SkeletonGraphic::Page(const std::string& name, ui::DrawContext& context,
                                                       std::map<std::string, std::shared_ptr<render::Texture>>& used) {
    if (const auto held = used.find(name); held != used.end()) {
        return held->second;
    }
    std::shared_ptr<render::Texture> texture;
    if (const auto held = pages.find(name); held != pages.end()) {
        texture = held->second;
    } else {
        const std::string logical = pageFolder.empty() ? name : pageFolder + "/" + name;
        texture = PageCache::Shared().Get(
            logical, [&context](std::string_view page) { return LoadPage(page, context.renderer); });
    }
    used[name] = texture;
    return texture;
}

void SkeletonGraphic::Fill(render::DrawList& list, ui::DrawContext& context) {
    if (!skeleton) {
        pages.clear();
        return;
    }
    const Affine place =
        GetTransform().LocalToWorld() * (mirrored ? Affine::Scaling({-1, 1}) : Affine::Scaling({1, 1}));
    const Color tint = DrawColor(context);
    std::map<std::string, std::shared_ptr<render::Texture>> used;
    for (const int slot : skeleton->DrawOrder()) {
        const Attachment* attachment = skeleton->AttachmentOf(slot);
        if (attachment == nullptr) {
            continue;
        }
        std::shared_ptr<render::Texture> texture = Page(attachment->page, context, used);
        if (chooseTexture) {
            texture = chooseTexture(*attachment, std::move(texture));
        }
        if (texture == nullptr) {
            continue;
        }
        const Affine bone = place * skeleton->BoneWorld(skeleton->Data().slots[static_cast<std::size_t>(slot)].bone);
        std::array<Vec2, 4> corners = attachment->Corners();
        for (Vec2& corner : corners) {
            corner = bone.Apply(corner);
        }
        const PixelRect& region = attachment->region;
        const auto width = static_cast<float>(attachment->pageSize.width);
        const auto height = static_cast<float>(attachment->pageSize.height);
        const Rect uv{static_cast<float>(region.x) / width, static_cast<float>(region.y) / height,
                      static_cast<float>(region.width) / width, static_cast<float>(region.height) / height};
        const Color color = tint * skeleton->Slot(slot).color * attachment->color;
        list.AddQuad(texture, corners, uv, render::Pack(color));
    }
    // Pages no picture uses any more are let go, so that the cache can free them.
    pages = std::move(used);
}

void SkeletonGraphic::Bind(Fields& fields) {
    Graphic::Bind(fields);
    fields.Add("skeleton", path)
        .Add("skins", skins)
        .Add("animation", animation)
        .Add("loop", loop)
        .Add("timeScale", timeScale)
        .Add("mirrored", mirrored)
        .Method("PlayAnim", [this](std::string_view name) { Play(name, true); })
        .Method("PlayAnimNoMix", [this](std::string_view name) { Play(name, false); });
}

}  // namespace engine::skeleton
