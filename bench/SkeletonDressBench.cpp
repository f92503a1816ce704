// The avatars' dressing budgets: re-dressing a player-sized skeleton whose pages are loaded (assemble "fullSkin"
// from twenty part skins, wear it, pose, rebuild the mesh and its materials through the texture optimizer), a
// frame of three such avatars, and what two hundred outfit changes leave held: only the pages the last outfit
// draws.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "avatars/textures/SkeletonTextureOptimizer.h"
#include "base/Json.h"
#include "engine/assets/Assets.h"
#include "engine/host/FakeHost.h"
#include "engine/host/Window.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/skeleton/PageCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::skeleton::PageCache;
using engine::skeleton::Skin;

constexpr int PARTS = 20;  // skin, hair, eyes, jewellery ... and last the outfits
constexpr int OUTFIT_PARTS = 4;
constexpr int OPTIONS = 4;
constexpr int SLOTS_PER_PART = 3;
constexpr int BONES = 30;
constexpr int BODY_PAGES = 4;
constexpr int PAGES = BODY_PAGES + OUTFIT_PARTS * OPTIONS;
constexpr int PAGE_SIZE = 256;
constexpr int CHANGES = 200;
constexpr const char* TEXTURES = "Avatars/Skeletons/Player/SP";

// A player-sized skeleton: PARTS part kinds of OPTIONS options, each option a skin "part<k>/option<o>" with a
// picture in each of its kind's slots, and an idle animation keying every bone. The body's parts share the first
// pages; with pagePerOption each outfit option has a page of its own, as outfits of different collections do, and
// otherwise an outfit kind keeps to one page.
int PageOf(int part, int option, bool pagePerOption) {
    if (part < PARTS - OUTFIT_PARTS) {
        return part % BODY_PAGES;
    }
    return BODY_PAGES + (part - (PARTS - OUTFIT_PARTS)) * OPTIONS + (pagePerOption ? option : 0);
}

base::Json PlayerSkeleton(bool pagePerOption) {
    base::Json root = base::Json::Object().Set("atlas", "Player_Atlas");
    for (int page = 0; page < PAGES; ++page) {
        root["pages"].Push(base::Json::Object()
                               .Set("name", fmt::format("page{}", page))
                               .Set("width", PAGE_SIZE)
                               .Set("height", PAGE_SIZE));
    }
    base::Json idle = base::Json::Object();
    for (int i = 0; i < BONES; ++i) {
        base::Json bone = base::Json::Object().Set("name", fmt::format("b{}", i)).Set("x", 3).Set("rotation", i % 5);
        if (i > 0) {
            bone.Set("parent", fmt::format("b{}", (i - 1) / 2));
        }
        root["bones"].Push(std::move(bone));
        for (int key = 0; key <= 4; ++key) {
            idle["bones"][fmt::format("b{}", i)]["rotate"].Push(
                base::Json::Object().Set("time", key * 0.5).Set("value", (key % 2) * 3.0));
        }
    }
    for (int part = 0; part < PARTS; ++part) {
        for (int slot = 0; slot < SLOTS_PER_PART; ++slot) {
            root["slots"].Push(base::Json::Object()
                                   .Set("name", fmt::format("p{}s{}", part, slot))
                                   .Set("bone", fmt::format("b{}", (part * SLOTS_PER_PART + slot) % BONES))
                                   .Set("attachment", "pic"));
        }
        for (int option = 0; option < OPTIONS; ++option) {
            base::Json skin = base::Json::Object().Set("name", fmt::format("part{}/option{}", part, option));
            const int page = PageOf(part, option, pagePerOption);
            for (int slot = 0; slot < SLOTS_PER_PART; ++slot) {
                base::Json region = base::Json::Array().Push(option * 32).Push(slot * 32).Push(32).Push(32);
                skin["attachments"][fmt::format("p{}s{}", part, slot)].Set(
                    "pic",
                    base::Json::Object().Set("page", fmt::format("page{}", page)).Set("region", std::move(region)));
            }
            root["skins"].Push(std::move(skin));
        }
    }
    root["animations"].Set("idle", std::move(idle));
    return root;
}

std::array<int, PARTS> Outfit(std::mt19937& random) {
    std::array<int, PARTS> options{};
    for (int& option : options) {
        option = static_cast<int>(random() % OPTIONS);
    }
    return options;
}

// A world with the interface's renderer, the skeleton and its pages in a content folder of its own, and one
// avatar wearing it under a texture optimizer.
class DressedAvatar {
public:
    explicit DressedAvatar(bool pagePerOption)
        : folder(std::filesystem::temp_directory_path() / fmt::format("sunvara-bench-dress-{}", getpid())) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        window = engine::Window::Open({"bench", {64, 64}}, error);
        renderer = engine::render::Renderer::Create(*window, error, {.vsync = false});
        sprites = std::make_unique<engine::ui::SpriteLibrary>(assets, renderer.get());
        ui = std::make_unique<engine::ui::UiSystem>(world, *sprites);
        ui->SetRenderer(renderer.get());
        ui->SetAutoDraw(false);
        WriteContent(pagePerOption);
        assets.Mount(std::make_shared<engine::FolderSource>("builtin", folder));

        skeleton = &AddAvatar();
        optimizer = skeleton->GetComponent<core::SkeletonTextureOptimizer>();
    }
    ~DressedAvatar() { std::filesystem::remove_all(folder); }
    DressedAvatar(const DressedAvatar&) = delete;
    DressedAvatar& operator=(const DressedAvatar&) = delete;

    bool Ready() const { return renderer != nullptr && skeleton->Loaded(); }

    // Another avatar of the same skeleton, breathing, under an optimizer of its own.
    engine::skeleton::SkeletonAnimation& AddAvatar() {
        engine::Object& avatar = engine::Object::Create("Player");
        auto& added = avatar.AddComponent<engine::skeleton::SkeletonAnimation>();
        added.Load("Avatars/Skeletons/Player/Player");
        added.State().SetAnimation(0, "idle", true);
        avatar.AddComponent<core::SkeletonTextureOptimizer>().Init(added, TEXTURES);
        return added;
    }
    // A frame of the world: the avatars pose, then rebuild their meshes.
    void Frame() { world.Step(1.0 / 60); }

    // Wears one option of every part, as the player avatar's refresh does.
    void Dress(const std::array<int, PARTS>& options) { Dress(*skeleton, options); }
    static void Dress(engine::skeleton::SkeletonAnimation& avatar, const std::array<int, PARTS>& options) {
        const engine::skeleton::SkeletonData& data = avatar.GetSkeleton().Data();
        Skin fullSkin{.name = "fullSkin"};
        for (int part = 0; part < PARTS; ++part) {
            if (const Skin* skin = data.FindSkin(fmt::format("part{}/option{}", part, options[part]))) {
                fullSkin.AddSkin(*skin);
            }
        }
        avatar.GetSkeleton().SetSkin(std::move(fullSkin));
        avatar.Pose();
        avatar.UpdateMesh();
    }

    std::size_t PagesHeld() const {
        return static_cast<std::size_t>(std::ranges::count_if(
            optimizer->loadedTextures, [](const auto& entry) { return entry.second.textureData != nullptr; }));
    }
    std::size_t PagesInUse() {
        const auto* materials = skeleton->ZD_GetMaterials();
        return materials != nullptr ? materials->size() : 0;
    }

private:
    void WriteContent(bool pagePerOption) {
        std::filesystem::create_directories(folder / TEXTURES);
        std::ofstream(folder / "Avatars/Skeletons/Player/Player.json") << PlayerSkeleton(pagePerOption).Dump();
        const engine::render::Image page{{PAGE_SIZE, PAGE_SIZE},
                                         std::vector<std::uint8_t>(PAGE_SIZE * PAGE_SIZE * 4, 200)};
        for (int i = 0; i < PAGES; ++i) {
            engine::render::SavePng(page, folder / TEXTURES / fmt::format("page{}.png", i));
        }
    }

    std::filesystem::path folder;
    engine::FakeHost host;
    engine::World world{host};
    engine::Assets assets;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::render::Renderer> renderer;
    std::unique_ptr<engine::ui::SpriteLibrary> sprites;
    std::unique_ptr<engine::ui::UiSystem> ui;

public:
    engine::skeleton::SkeletonAnimation* skeleton = nullptr;
    core::SkeletonTextureOptimizer* optimizer = nullptr;
};

// The budget: under 2 ms to re-dress an avatar whose pages are loaded (each part keeps to its page).
void RedressWithPagesLoaded(benchmark::State& state) {
    DressedAvatar avatar(false);
    if (!avatar.Ready()) {
        state.SkipWithError("no offscreen renderer or skeleton");
        return;
    }
    std::mt19937 random(7);
    avatar.Dress(Outfit(random));
    const int loads = PageCache::Shared().Loads();
    for ([[maybe_unused]] auto _ : state) {
        avatar.Dress(Outfit(random));
    }
    state.counters["loads"] = PageCache::Shared().Loads() - loads;
    state.counters["quads"] = static_cast<double>(avatar.skeleton->Quads().size());
    state.counters["submeshes"] = static_cast<double>(avatar.skeleton->CanvasRenderers().size());
    state.counters["pagesInUse"] = static_cast<double>(avatar.PagesInUse());
}
BENCHMARK(RedressWithPagesLoaded)->Unit(benchmark::kMicrosecond);

// The frame of a scene with three characters: each poses and rebuilds its mesh and materials.
void PoseThreeAvatarsAndRebuildTheirMeshes(benchmark::State& state) {
    DressedAvatar scene(false);
    if (!scene.Ready()) {
        state.SkipWithError("no offscreen renderer or skeleton");
        return;
    }
    std::mt19937 random(3);
    scene.Dress(Outfit(random));
    DressedAvatar::Dress(scene.AddAvatar(), Outfit(random));
    DressedAvatar::Dress(scene.AddAvatar(), Outfit(random));
    scene.Frame();
    for ([[maybe_unused]] auto _ : state) {
        scene.Frame();
    }
    state.counters["quads"] = static_cast<double>(scene.skeleton->Quads().size());
}
BENCHMARK(PoseThreeAvatarsAndRebuildTheirMeshes)->Unit(benchmark::kMicrosecond);

// Two hundred outfit changes over outfits that each have a page of their own: the counters show the pages the
// optimizer and the page cache hold at the end against those the last outfit draws, the most held at any time,
// and how many changes left more pages held than drawn.
void TwoHundredOutfitChanges(benchmark::State& state) {
    DressedAvatar avatar(true);
    if (!avatar.Ready()) {
        state.SkipWithError("no offscreen renderer or skeleton");
        return;
    }
    std::mt19937 random(11);
    const int loads = PageCache::Shared().Loads();
    std::size_t mostHeld = 0;
    std::size_t wrongChanges = 0;
    for ([[maybe_unused]] auto _ : state) {
        for (int change = 0; change < CHANGES; ++change) {
            avatar.Dress(Outfit(random));
            mostHeld = std::max(mostHeld, avatar.PagesHeld());
            wrongChanges += avatar.PagesHeld() != avatar.PagesInUse() ? 1 : 0;
        }
    }
    state.counters["pagesInUse"] = static_cast<double>(avatar.PagesInUse());
    state.counters["pagesHeld"] = static_cast<double>(avatar.PagesHeld());
    state.counters["livePages"] = PageCache::Shared().LivePages();
    state.counters["mostHeld"] = static_cast<double>(mostHeld);
    state.counters["changesHoldingMore"] = static_cast<double>(wrongChanges);
    state.counters["pageLoads"] = PageCache::Shared().Loads() - loads;
}
BENCHMARK(TwoHundredOutfitChanges)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
