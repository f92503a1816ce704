// The avatars' budgets, measured on the game's own characters from the built content and the book packages:
// re-dressing the player (the wardrobe choice stored, its section synced, the look refreshed and drawn again)
// under 2 ms with its pages loaded, for the skeletal player and the layered one alike; a frame of three cast
// members breathing and making a face under 0.3 ms; and what two hundred outfit changes leave held: only the
// pages the last look draws.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "avatars/cast/Marovans.h"
#include "avatars/scene/SceneSkinManager.h"
#include "avatars/skeletal/AvatarConfig.h"
#include "avatars/skeletal/AvatarMarovan.h"
#include "avatars/skeletal/AvatarPlayer.h"
#include "avatars/textures/SkeletonTextureOptimizer.h"
#include "base/Json.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "engine/assets/Assets.h"
#include "engine/host/FakeHost.h"
#include "engine/host/Preferences.h"
#include "engine/host/Window.h"
#include "engine/net/Http.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/skeleton/PageCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"
#include "home/library/BookInfo.h"
#include "home/library/LibraryData.h"

namespace {

using core::AvatarExpresion;
using core::ClosetSection;
using engine::skeleton::PageCache;

constexpr double FRAME = 1.0 / 60;
constexpr int CHANGES = 200;
constexpr const char* SKELETAL_BOOK = "sunvara_4";
constexpr const char* LAYERED_BOOK = "sunvara_6";
constexpr std::string_view CATALOGUE = R"({"info": {"version": "1"}, "groups": {"top": {"order": 1, "books": {
    "sunvara_6": {"episodes": 5, "episodesTotal": 6, "order": 1},
    "sunvara_4": {"episodes": 2, "episodesTotal": 2, "order": 2}}}}})";

// The wardrobe sections that dress a whole outfit.
constexpr ClosetSection OUTFIT_SECTIONS[] = {ClosetSection::swimwear, ClosetSection::daywear, ClosetSection::partywear,
                                             ClosetSection::sleep, ClosetSection::eveningwear};
// The three cast members of a frame, each with a face of its own over the body's idle.
constexpr AvatarExpresion FACES[] = {AvatarExpresion::HAPPY, AvatarExpresion::THINKING, AvatarExpresion::SURPRISED};

// One wardrobe choice: a section and one of its items.
struct Choice {
    ClosetSection section;
    std::string item;
};

// A running game over the built content and the book packages, drawn off the screen: the profile, the cast
// directory and the library are there, the current book is the one given, and the log stays off the console.
class BookStage {
public:
    explicit BookStage(const std::string& book) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        base::Log::SetConsole(false);
        core::Device::Lend(&preferences, &http);
        assets.Mount(std::make_shared<engine::FolderSource>("built", BUILT_CONTENT));
        for (const char* packaged : {SKELETAL_BOOK, LAYERED_BOOK}) {
            assets.Mount(std::make_shared<engine::FolderSource>(
                packaged, std::filesystem::path(STAGED_PACKAGES) / "game" / packaged));
        }
        std::string error;
        window = engine::Window::Open({"bench", {72, 128}}, error);
        if (window) {
            renderer = engine::render::Renderer::Create(*window, error, {.vsync = false});
        }
        ui.SetScreen({{540, 960}, {}});
        ui.SetRenderer(renderer.get());
        ui.SetAutoDraw(false);
        sprites.SetRenderer(renderer.get());
        root.AddComponent<engine::ui::Canvas>();
        catalogue.Load(CATALOGUE);
        core::SceneSkinManager::Reset();
        core::App::SetBook(book);
    }
    ~BookStage() {
        engine::Destroy(root);
        world.Step(FRAME);
        ui.SetRenderer(nullptr);
        core::Device::Lend(nullptr, nullptr);
        base::Log::SetConsole(true);
    }
    BookStage(const BookStage&) = delete;
    BookStage& operator=(const BookStage&) = delete;

    bool Ready() const { return renderer != nullptr; }
    void Frame() { world.Step(FRAME); }

    // The book's avatar of that key on the stage, started by a first frame.
    core::AvatarMarovan* Stand(const std::string& key) {
        core::AvatarMarovan* avatar = core::AvatarMarovan::InstancePrefab(core::App::Book(), key, &root, false);
        if (avatar != nullptr) {
            avatar->InitWithDress(core::App::Book(), key, core::AvatarDress::DAYWEAR);
            Frame();
        }
        return avatar;
    }

    // The cast as the book's information lists it.
    std::vector<std::string> Cast() const {
        std::vector<std::string> keys;
        if (const auto info =
                core::ResourcesEx::LoadText("Books/BooksData/" + core::App::Book() + "/" + core::App::Book())) {
            const base::Json parsed = base::Json::Parse(*info);
            for (const base::Json& member : parsed["avatarsInfo"].Items()) {
                keys.push_back(member.GetString("name"));
            }
        }
        return keys;
    }

    // Every item of every outfit section the book's configuration offers, in order.
    std::vector<Choice> OutfitChoices() const {
        std::vector<Choice> choices;
        const auto info = catalogue.GetBookInfo(core::App::Book(), false);
        const auto config = info != nullptr ? core::AvatarConfig::FromJson(info->myAvatar) : nullptr;
        const auto tone = config != nullptr ? config->GetSkin(game.GetCloset(ClosetSection::skin)) : nullptr;
        for (const ClosetSection section : OUTFIT_SECTIONS) {
            const auto items = tone != nullptr ? tone->Get(section) : std::nullopt;
            for (const std::string& item : items.value_or(std::vector<std::string>{})) {
                choices.push_back({section, item});
            }
        }
        return choices;
    }

    // The player takes the choice in the wardrobe, and the avatar shows it.
    void Redress(core::AvatarPlayer& player, const Choice& choice) {
        game.SetCloset(choice.section, choice.item);
        player.SyncCloset(*player.refAvatarConfigs->GetSkin(game.GetCloset(ClosetSection::skin)), choice.section);
        player.RefreshSkin(false);
    }

    // What the interface draws of the frame, gathered without drawing it.
    std::size_t Gather() { return ui.BuildDrawList().Vertices().size(); }

private:
    engine::FakeHost host;
    engine::Assets assets;
    engine::Preferences preferences{host.DataFolder() / "preferences.txt"};
    engine::Http http{[this] { return host.NetworkReachable(); }};
    engine::World world{host};
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::render::Renderer> renderer;
    engine::ui::SpriteLibrary sprites{assets};
    engine::ui::UiSystem ui{world, sprites};
    engine::Object& root = engine::Object::Create("CoreInstance");
    core::Game& game = root.AddComponent<core::Game>();
    core::Marovans& directory = root.AddComponent<core::Marovans>();
    core::LibraryData& catalogue = root.AddComponent<core::LibraryData>();
};

// The skeletal player of a stage, with its skeleton and the loader of its pages.
struct SkeletalPlayer {
    core::AvatarPlayer* avatar = nullptr;
    engine::skeleton::SkeletonAnimation* view = nullptr;
    core::SkeletonTextureOptimizer* optimizer = nullptr;

    explicit SkeletalPlayer(BookStage& stage) {
        avatar = dynamic_cast<core::AvatarPlayer*>(stage.Stand(std::string(core::AvatarMarovan::PLAYER_KEY)));
        view = avatar != nullptr ? avatar->skeletonView.Get() : nullptr;
        optimizer = avatar != nullptr ? avatar->GetObject().GetComponent<core::SkeletonTextureOptimizer>() : nullptr;
    }
    bool Ready() const { return view != nullptr && optimizer != nullptr && avatar->refAvatarConfigs != nullptr; }

    std::size_t PagesHeld() const {
        return static_cast<std::size_t>(std::ranges::count_if(
            optimizer->loadedTextures, [](const auto& entry) { return entry.second.textureData != nullptr; }));
    }
    std::size_t PagesInUse() const {
        const auto* materials = view->ZD_GetMaterials();
        return materials != nullptr ? materials->size() : 0;
    }
    // The pages the skeleton's skins cut their pictures from.
    std::set<std::string> Pages() const {
        std::set<std::string> pages;
        for (const auto& skin : view->GetSkeleton().Data().skins) {
            for (const auto& [where, attachment] : skin.attachments) {
                pages.insert(attachment.page);
            }
        }
        return pages;
    }
    // Every page of the skeleton, held so that the optimizer's releases free none of them: the state of a
    // wardrobe whose pages are loaded.
    std::vector<std::shared_ptr<engine::render::Texture>> HoldEveryPage() const {
        std::vector<std::shared_ptr<engine::render::Texture>> held;
        for (const std::string& page : Pages()) {
            if (const auto found =
                    core::ResourcesEx::Find(optimizer->texturePath + "/" + page, core::ResourcesEx::Kind::Picture)) {
                held.push_back(PageCache::Shared().Load(*found));
            }
        }
        return held;
    }
};

// The budget: under 2 ms to re-dress the player whose pages are loaded, cycling through every outfit the book
// offers; the counters show that no page was loaded while measuring.
void AvatarRedressSkeletalPlayer(benchmark::State& state) {
    BookStage stage(SKELETAL_BOOK);
    SkeletalPlayer player(stage);
    if (!stage.Ready() || !player.Ready()) {
        state.SkipWithError("no offscreen renderer, or no player avatar in the built content");
        return;
    }
    const std::vector<Choice> choices = stage.OutfitChoices();
    const auto held = player.HoldEveryPage();
    for (const Choice& choice : choices) {
        stage.Redress(*player.avatar, choice);
        player.view->UpdateMesh();
    }
    const int loads = PageCache::Shared().Loads();
    std::size_t next = 0;
    for ([[maybe_unused]] auto _ : state) {
        stage.Redress(*player.avatar, choices[next++ % choices.size()]);
        player.view->UpdateMesh();
    }
    state.counters["outfits"] = static_cast<double>(choices.size());
    state.counters["pageLoads"] = PageCache::Shared().Loads() - loads;
    state.counters["quads"] = static_cast<double>(player.view->Quads().size());
    state.counters["pagesInUse"] = static_cast<double>(player.PagesInUse());
}
BENCHMARK(AvatarRedressSkeletalPlayer)->Unit(benchmark::kMicrosecond);

// The budget: under 0.3 ms for a frame of three cast members, each animating its idle and a face: the
// animations advance, the skeletons pose and their meshes and materials are rebuilt.
void AvatarFrameOfThreeCastMembers(benchmark::State& state) {
    BookStage stage(SKELETAL_BOOK);
    if (!stage.Ready()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    const std::vector<std::string> cast = stage.Cast();
    std::vector<engine::skeleton::SkeletonAnimation*> views;
    for (std::size_t i = 0; i < std::size(FACES) && i < cast.size(); ++i) {
        core::AvatarMarovan* avatar = stage.Stand(cast[i]);
        if (avatar != nullptr && avatar->SetExpression(FACES[i])) {
            views.push_back(avatar->skeletonView.Get());
        }
    }
    if (views.size() != std::size(FACES)) {
        state.SkipWithError("the book lacks three cast members with their faces in the built content");
        return;
    }
    stage.Frame();
    for ([[maybe_unused]] auto _ : state) {
        stage.Frame();
    }
    std::size_t quads = 0;
    for (const auto* view : views) {
        quads += view->Quads().size();
    }
    state.counters["avatars"] = static_cast<double>(views.size());
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(AvatarFrameOfThreeCastMembers)->Unit(benchmark::kMicrosecond);

// Two hundred outfit changes of the player, its pages served by its texture optimizer alone: the pages held at
// the end against those the last look draws, the most held at any time, and the changes after which more were
// held than drawn.
void AvatarTwoHundredOutfitChanges(benchmark::State& state) {
    BookStage stage(SKELETAL_BOOK);
    SkeletalPlayer player(stage);
    if (!stage.Ready() || !player.Ready()) {
        state.SkipWithError("no offscreen renderer, or no player avatar in the built content");
        return;
    }
    const std::vector<Choice> choices = stage.OutfitChoices();
    std::mt19937 random(6);
    const int loads = PageCache::Shared().Loads();
    std::size_t mostHeld = player.PagesHeld();
    std::size_t changesHoldingMore = 0;
    for ([[maybe_unused]] auto _ : state) {
        for (int change = 0; change < CHANGES; ++change) {
            stage.Redress(*player.avatar, choices[random() % choices.size()]);
            player.view->UpdateMesh();
            mostHeld = std::max(mostHeld, player.PagesHeld());
            changesHoldingMore += player.PagesHeld() > player.PagesInUse() ? 1 : 0;
        }
    }
    state.counters["pagesHeld"] = static_cast<double>(player.PagesHeld());
    state.counters["pagesInUse"] = static_cast<double>(player.PagesInUse());
    state.counters["mostHeld"] = static_cast<double>(mostHeld);
    state.counters["pagesOfSkeleton"] = static_cast<double>(player.Pages().size());
    state.counters["livePages"] = PageCache::Shared().LivePages();
    state.counters["changesHoldingMore"] = static_cast<double>(changesHoldingMore);
    state.counters["pageLoads"] = PageCache::Shared().Loads() - loads;
}
BENCHMARK(AvatarTwoHundredOutfitChanges)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same budget for the layered player, its outfits' atlas pages loaded: its character switches its pictures
// to the new outfit, and the interface gathers what it draws.
void AvatarRedressLayeredPlayer(benchmark::State& state) {
    BookStage stage(LAYERED_BOOK);
    auto* player = dynamic_cast<core::AvatarPlayer*>(stage.Stand(std::string(core::AvatarMarovan::PLAYER_KEY)));
    if (!stage.Ready() || player == nullptr || player->refAvatarConfigs == nullptr) {
        state.SkipWithError("no offscreen renderer, or no layered player in the built content");
        return;
    }
    const std::vector<Choice> choices = stage.OutfitChoices();
    // The pictures each outfit showed stay held, and with them their atlas pages.
    std::vector<engine::ui::SpritePtr> held;
    for (const Choice& choice : choices) {
        stage.Redress(*player, choice);
        stage.Gather();
        for (const engine::ui::Image* image : player->GetObject().GetComponentsInChildren<engine::ui::Image>()) {
            if (image->GetSprite()) {
                held.push_back(image->GetSprite());
            }
        }
    }
    std::size_t next = 0;
    std::size_t vertices = 0;
    for ([[maybe_unused]] auto _ : state) {
        stage.Redress(*player, choices[next++ % choices.size()]);
        vertices = stage.Gather();
    }
    state.counters["outfits"] = static_cast<double>(choices.size());
    state.counters["picturesHeld"] = static_cast<double>(held.size());
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(AvatarRedressLayeredPlayer)->Unit(benchmark::kMicrosecond);

}  // namespace
