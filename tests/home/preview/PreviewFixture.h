// The book preview built from the game's own template under a canvas of the reference size, over a small
// catalogue whose books have their information files, with the profile, the cast and the language table; or the
// whole home scene, whose runner then takes the preview's requests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avatars/cast/Marovans.h"
#include "base/Format.h"
#include "core/app/App.h"
#include "core/localisation/Language.h"
#include "core/profile/Game.h"
#include "engine/assets/Assets.h"
#include "engine/render/FontLibrary.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"
#include "home/library/LibraryData.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/preview/EpisodePreview.h"
#include "tests/core/popups/PopupFixture.h"

namespace core::testing {

// Two volumes of three episodes, five out of six; a book of one volume; a book without volumes; a book whose
// information file is not there (its content still to be downloaded).
constexpr std::string_view CATALOGUE = R"({"info": {"version": "1"}, "groups": {"top": {"order": 1, "books": {
    "sunvara_6": {"name": "Tides", "episodes": 5, "episodesTotal": 6, "order": 1, "volumes": [
        {"name": "Arrivals", "episodes": [["Keys", "You arrive"], ["Table", "Dinner"], ["Lanterns", "A swim"]]},
        {"name": "Undertow", "episodes": [["Morning", "Coffee"], ["Regatta", "Boats"], ["High Tide", "Storm"]]}]},
    "sunvara_4": {"name": "First Light", "episodes": 2, "episodesTotal": 2, "order": 2, "volumes": [
        {"name": "Harvest", "episodes": [["Road", "A wrong turn"], ["Cellar", "Locked"]]}]},
    "sunvara_9": {"name": "Loose", "episodes": 1, "episodesTotal": 1, "order": 3},
    "sunvara_7": {"name": "Elsewhere", "episodes": 1, "episodesTotal": 1, "order": 4, "assets": ["sunvara_7"]}}}}})";

class BookPreviewTest : public PopupTest {
protected:
    static constexpr std::string_view PAGE = "Prefabs/BookPreview";
    static constexpr std::string_view HOME = "scenes/2_MyLibrary";

    BookPreviewTest() : BookPreviewTest(CATALOGUE, {}, nullptr) {}
    // Over another catalogue, with more content mounted before the page (or the home scene) is built, drawn by a
    // renderer when one is given.
    BookPreviewTest(std::string_view books, const std::vector<std::filesystem::path>& content,
                    engine::render::Renderer* renderer, std::string_view built = PAGE) {
        for (const std::filesystem::path& folder : content) {
            assets.Mount(std::make_shared<engine::FolderSource>(folder.filename().string(), folder));
        }
        if (renderer != nullptr) {
            std::string error;
            fonts = engine::render::FontLibrary::Load(engine::render::GameFonts(), error);
            EXPECT_TRUE(fonts) << error;
            sprites.SetRenderer(renderer);
            ui.SetRenderer(renderer, fonts ? &*fonts : nullptr);
        }
        AddContent("Data/savegame.json", R"({"library":{}})");
        for (const char* book : {"sunvara_6", "sunvara_4", "sunvara_9"}) {
            AddContent("Books/BooksData/" + std::string(book) + "/" + book + ".json", "{}");
        }
        catalogue.Load(books);
        App::State()._language = &root.AddComponent<Language>();
        App::LoadLanguage();
        App::SetBook("sunvara_4");
        Manager();
        ui.SetScreen({{720, 1280}, {}});
        Build(built);
    }

    // Builds the page alone or the whole home scene; another build replaces the one before, as a new visit to the
    // home does.
    void Build(std::string_view built) {
        if (home) {
            engine::Destroy(*home);
            Frames(1);
        }
        const auto found = assets.LoadTemplate(built);
        EXPECT_TRUE(found) << built;
        if (built == PAGE) {
            home = &engine::Object::Create("Library");
            home->AddComponent<engine::ui::Canvas>();
            page = found->Instantiate(home.Get()).GetComponent<BookPreviewCanvasUI>();
        } else {
            home = &found->Instantiate();
            page = home->GetComponentInChildren<BookPreviewCanvasUI>(true);
        }
        EXPECT_NE(page, nullptr);
        Frames(1);
    }

    ~BookPreviewTest() override { ui.SetRenderer(nullptr); }

    void Show(const std::string& book) {
        page->OpenPreview(book);
        Seconds(1);
    }
    EpisodePreview* Card(int episode) const {
        engine::Object* found = page->episodesRoot->GetObject().Find(base::Format("EPISODE {0:00}", episode));
        return found != nullptr && !found->IsDestroying() ? found->GetComponent<EpisodePreview>() : nullptr;
    }
    bool Shows(const engine::Object* object) const { return object != nullptr && object->ActiveInHierarchy(); }
    template <class T>
    bool Shows(const engine::Ref<T>& component) const {
        return component && component->GetObject().ActiveInHierarchy();
    }
    bool Shows(const engine::Ref<engine::Object>& object) const { return object && object->ActiveInHierarchy(); }

    engine::Object& root = engine::Object::Create("CoreInstance");
    Game& game = root.AddComponent<Game>();
    Marovans& cast = root.AddComponent<Marovans>();
    LibraryData& catalogue = root.AddComponent<LibraryData>();
    std::optional<engine::render::FontLibrary> fonts;
    engine::ui::SpriteLibrary sprites{assets};
    engine::ui::UiSystem ui{world, sprites};
    engine::Ref<engine::Object> home;
    BookPreviewCanvasUI* page = nullptr;
};

}  // namespace core::testing
