// The pieces of the home scene that the home runner drives, as a template of their own: the other home widgets
// are not under test. Built from a template, as the scene is, so that the runner's references bind by name.
#pragma once

#include <string>
#include <string_view>

#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/time/NetworkTime.h"
#include "economy/spinwheel/SpinWheel.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/runner/RunnerLibrary.h"

namespace core::testing {

constexpr std::string_view TEST_HOME_PATH = "Prefabs/TestHome";
constexpr std::string_view TEST_HOME_FILE = "Prefabs/TestHome.xml";
constexpr std::string_view TEST_HOME = R"(<object name="Library" width="720" height="1280">
  <Canvas/>
  <RunnerLibrary bookPreviewCanvas="#BookPreview" whitePanel="#WhitePanel" verticalGroup="#Shelves"
                 floatingButtons="#FloatingButtons" resumeRoot="#Resume" resumeTitle="#Resume/Title"
                 resumeText="#Resume/Text" resumeButton="#Resume/Play" bannersRoot="#Banners"
                 bannersGrid="#Banners/Grid"/>
  <object name="BookPreview"><BookPreviewCanvasUI/></object>
  <object name="WhitePanel" anchor="stretch"><Image/></object>
  <object name="Shelves" anchor="stretch"><VerticalLayout/></object>
  <object name="FloatingButtons"/>
  <object name="Banners" anchor="stretch">
    <object name="Grid" anchor="stretch-top" height="300"><GridLayout/><object name="Tile"/></object>
  </object>
  <object name="Resume">
    <object name="Title"><Text/></object>
    <object name="Text"><Text/></object>
    <object name="Play"><Image/><Button/></object>
  </object>
</object>)";

struct TestHome {
    engine::Ref<engine::Object> root;
    engine::Ref<RunnerLibrary> runner;
    engine::Ref<BookPreviewCanvasUI> preview;
    engine::Ref<engine::ui::Image> white;
    engine::Ref<engine::ui::VerticalLayout> shelves;
    engine::Ref<engine::Object> floating;
    engine::Ref<engine::Object> resume;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::GridLayout> banners;

    // The template must be in the content (TEST_HOME_FILE); the runner wakes and starts in the next frames. The
    // spin wheel, which would open by itself on the day's first visit, counts as opened today.
    static TestHome Build() {
        if (engine::Preferences* preferences = Device::Preferences()) {
            preferences->SetString(SpinWheel::AUTO_POPUP_PREFERENCE, std::to_string(NetworkTime::Tomorrow()));
        }
        engine::Object& root = App::LoadPrefab(TEST_HOME_PATH)->Instantiate();
        TestHome home;
        home.root = &root;
        home.runner = root.GetComponent<RunnerLibrary>();
        home.preview = root.GetComponentInChildren<BookPreviewCanvasUI>(true);
        home.white = root.Find("WhitePanel")->GetComponent<engine::ui::Image>();
        home.shelves = root.GetComponentInChildren<engine::ui::VerticalLayout>(true);
        home.floating = root.Find("FloatingButtons");
        home.resume = root.Find("Resume");
        home.title = root.Find("Resume/Title")->GetComponent<engine::ui::Text>();
        home.text = root.Find("Resume/Text")->GetComponent<engine::ui::Text>();
        home.button = root.Find("Resume/Play")->GetComponent<engine::ui::Button>();
        home.banners = root.Find("Banners/Grid")->GetComponent<engine::ui::GridLayout>();
        return home;
    }
    void Leave() {
        if (root) engine::Destroy(*root);
    }
};

}  // namespace core::testing
