/*
 * Shows the villa map for a set of story options and hangs each option's button on its place in
 * the picture. Show makes the map from a template and passes it to Initialize, which notes the
 * locations, sets the picture, places the options one by one and starts the pan towards the sides
 * they lie on. An option's text decides its place: a location, a colon and names lead to a map
 * position, other text to instancePoint. Close lights the chosen place, runs the transition and
 * destroys the map. optionsButtons and optionsNames share one index, the one Close expects.
 */
#include "story/villa/OpenVillaManager.h"

#include <algorithm>
#include <utility>

#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/resources/ResourcesEx.h"
#include "engine/motion/Animation.h"
#include "engine/motion/Particles.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "home/library/LibraryData.h"
#include "home/settings/PopupSettings.h"
#include "story/stage/NarrativeOption.h"
#include "story/stage/TransitionFX.h"
#include "story/villa/CharacterVillaManager.h"
#include "story/villa/DragVillaPlane.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<OpenVillaManager>("OpenVillaManager");
const bool registeredPositions = engine::RegisterComponent<OpenVillaManager::OpenVillaPositions>("OpenVillaPositions");

constexpr char LOCATION_SEPARATOR = ':';
constexpr char NAMES_SEPARATOR = ',';
constexpr std::string_view PREMIUM_MARK = "*";
constexpr std::string_view NAVIGATION_SUFFIX = "_Nav";
constexpr std::string_view GROUP_PICTURE = "_group pin ";
constexpr std::string_view PORTRAIT_PREFIX = "portrait";
// The test book shows the first season's faces and villa.
constexpr std::string_view TEST_BOOK = "sunvara_5";
constexpr std::string_view TEST_BOOK_PICTURES = "sunvara_4";

// An option's text as the map reads it: every premium mark left in it ignored, then split at the location's colon.
std::vector<std::string> LocationPieces(std::string_view text) {
    return base::Split(base::ReplaceAll(text, PREMIUM_MARK, ""), LOCATION_SEPARATOR);
}

// How a location is matched, on the map and in an option's text: trimmed, in any letter case.
std::string PlaceKey(std::string_view name) {
    // " Pool " and "POOL" both become "pool".
    return base::ToLower(base::Trim(name));
}

// The price's badge is the text's parent.
void SetShown(engine::Object* badge, bool shown) {
    if (badge != nullptr) {
        badge->SetActive(shown);
    }
}

std::string PicturesBook() {
    return App::Book() == TEST_BOOK ? std::string(TEST_BOOK_PICTURES) : App::Book();
}

}  // namespace

void OpenVillaManager::OpenVillaPositions::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    // characters and button are the parents that receive the portrait cluster and the option's
    // button. villaSide is this place's vote for where the opening pan ends; an empty one casts
    // none.
    fields.Add("name", name)
        .Add("particles", particles)
        .Add("group", group)
        .Add("characters", characters)
        .Add("button", button)
        .Add("villaSide", villaSide)
        .Add("price", price);
}

// Returns null when neither the book's template nor the default one loads, or when the made object
// holds no map component. The map destroys itself at the end of CR_Close, so a caller must not
// hold on to the plain pointer past that.
OpenVillaManager* OpenVillaManager::Show(std::vector<engine::Ref<NarrativeOption>> buttons, std::vector<bool> important,
                                         std::string_view time, std::string_view tutorialFlag,
                                         std::function<void()> onLoaded, std::string_view templateName) {
    const std::string path =
        std::string(LibraryData::RESOURCES_ROOT_PATH_DATA) + App::Book() + "/Prefabs/" + std::string(templateName);
    std::shared_ptr<const engine::Template> found = ResourcesEx::LoadTemplate(path);
    if (!found) {
        base::Log::Warning("OPENVILLA - No Season Villa found at <" + path + "> - Using default S4 version...");
        found = ResourcesEx::LoadTemplate(DEFAULT_TEMPLATE);
    }
    if (!found) {
        base::Log::Error("OPENVILLA - No villa map to show: " + std::string(DEFAULT_TEMPLATE) + " is missing");
        return nullptr;
    }
    engine::Object& made = found->Instantiate();
    // The requested name is kept even when the default template stood in, and SetVillaPicture
    // looks for the picture under it too.
    made.SetName(std::string(templateName));
    auto* map = made.GetComponentInChildren<OpenVillaManager>(true);
    if (map == nullptr) {
        base::Log::Error("OPENVILLA - The villa map " + path + " has no OpenVillaManager");
        engine::Destroy(made);
        return nullptr;
    }
    // The component may sit on a child, so the root is remembered for CR_Close to remove the whole
    // instance. It has to be set before Initialize, whose onLoaded callback may already act on the
    // map.
    map->instanceRoot = &made;
    map->Initialize(std::move(buttons), important, time, tutorialFlag, onLoaded, templateName);
    return map;
}

// A map that is already being destroyed counts as none. If several have woken, the latest one is
// found.
OpenVillaManager* OpenVillaManager::Find() {
    OpenVillaManager* map = live.Get();
    return map != nullptr && !map->IsDestroying() ? map : nullptr;
}

void OpenVillaManager::Wake() {
    live = this;
}

std::string OpenVillaManager::LocationName(std::string_view optionText) {
    const std::vector<std::string> pieces = LocationPieces(optionText);
    // "*Pool: Dario, Ines" gives "pool"; "Leave" has no colon and gives an empty name, which
    // stands for an option without a location.
    return pieces.size() >= 2 ? PlaceKey(pieces[0]) : std::string();
}

void OpenVillaManager::Initialize(std::vector<engine::Ref<NarrativeOption>> buttons, const std::vector<bool>& important,
                                  std::string_view time, std::string_view tutorialFlag,
                                  const std::function<void()>& onLoaded, std::string_view templateName) {
    optionsButtons = std::move(buttons);
    optionsNames.clear();
    for (const engine::Ref<NarrativeOption>& button : optionsButtons) {
        // Has to happen before the options are placed, because Place overwrites RawText and drops
        // the location from it. A null button still gets an empty name, which keeps both lists in
        // step.
        optionsNames.push_back(button ? LocationName(button->RawText) : std::string());
    }
    isClosed = false;
    if (base::ToLower(tutorialFlag) == "true") {
        TutorialAnimation(true);
    } else if (tutorial) {
        // Without the flag the tutorial goes off at once, with no closing clip and no change to
        // whether the picture can be dragged.
        tutorial->SetActive(false);
    }

    const std::string picturesBook = PicturesBook();
    const LibraryData* catalogue = LibraryData::Instance();
    const LibraryData::BookPtr book = catalogue != nullptr ? catalogue->GetBook(picturesBook) : nullptr;
    if (!book) {
        base::Log::Warning("Book not found");
    }
    // Without its book the map still shows its options, only without faces.
    const Navigation navigation = [book](std::string_view key) -> engine::ui::SpritePtr {
        return book ? book->GetCharacterNavigation(key) : nullptr;
    };
    SetVillaPicture(picturesBook, templateName, time);

    std::vector<std::string> sides;
    for (std::size_t i = 0; i < optionsButtons.size(); ++i) {
        if (NarrativeOption* option = optionsButtons[i].Get()) {
            // A list of important marks shorter than the options counts as false for the rest.
            // Null options are skipped, but the others keep their index.
            PlaceOption(static_cast<int>(i), *option, i < important.size() && important[i], navigation, sides);
        }
    }
    if (dragVilla) {
        // The pan waits until the loop is done, since its end depends on the sides of all placed
        // options.
        dragVilla->MoveBackground(sides);
    }
    if (onLoaded) {
        // Called last, when the buttons already hang on the map and the pan has been started.
        onLoaded();
    }
}

OpenVillaManager::Placement OpenVillaManager::Place(NarrativeOption& option) const {
    const std::vector<std::string> pieces = LocationPieces(option.RawText);
    if (pieces.size() >= 2) {
        // From here on the option's text holds only the part after the colon: "Pool: Dario, Ines"
        // becomes "DARIO, INES". This happens even if no position matches, and pieces after a
        // second colon are dropped.
        option.RawText = base::ToUpper(base::Trim(pieces[1]));
        const std::string wanted = PlaceKey(pieces[0]);
        // The first position with a matching name wins.
        for (const engine::Ref<OpenVillaPositions>& position : openVillaPositions) {
            if (position && PlaceKey(position->name) == wanted) {
                return {position->name,        position->characters.Get(), position->button.Get(),
                        position->group.Get(), position->villaSide,        position->price.Get()};
            }
        }
    }
    // The empty name tells PlaceOption to treat this as a plain button; the cluster and the button
    // then share instancePoint.
    return {{}, instancePoint.Get(), instancePoint.Get(), nullptr, {}, nullptr};
}

void OpenVillaManager::PlaceOption(int index, NarrativeOption& option, bool important, const Navigation& navigation,
                                   std::vector<std::string>& sides) {
    const Placement place = Place(option);
    if (!place.villaSide.empty()) {
        sides.push_back(place.villaSide);
    }
    std::vector<engine::ui::SpritePtr> portraits;
    // Only a matched location makes the text a list of names; for a plain option it is the
    // button's label and must not be split.
    if (!place.name.empty()) {
        for (const std::string& piece : base::Split(option.RawText, NAMES_SEPARATOR, base::Pieces::SkipEmpty)) {
            const std::string key = base::ToUpper(base::Trim(piece));
            if (!key.empty()) {
                // "DARIO, INES" asks for "DARIO_Nav" and "INES_Nav". A picture that is not found
                // is still added as null, so the number of faces, and with it the cluster's layout
                // and the group picture, follows the names.
                portraits.push_back(navigation(key + std::string(NAVIGATION_SUFFIX)));
            }
        }
    }
    // A plain option gets a cluster as well: with no portraits it shows no faces, yet it can still
    // carry the star.
    if (characterPortrait) {
        engine::Object& cluster = engine::Instantiate(characterPortrait->GetObject(), place.characters);
        cluster.SetName(std::string(PORTRAIT_PREFIX) + std::to_string(index));
        cluster.SetActive(true);
        if (auto* faces = cluster.GetComponent<CharacterVillaManager>()) {
            faces->Initialize(portraits, important);
        }
    }
    engine::Object& button = option.GetObject();
    // The parent is set before FillHolder, whose anchors and local position are relative to it.
    button.SetParent(place.button);
    if (!place.name.empty()) {
        if (place.group != nullptr) {
            // A book without group pictures keeps the template's own.
            if (engine::ui::SpritePtr picture =
                    navigation(std::string(GROUP_PICTURE) + std::to_string(portraits.size()))) {
                place.group->SetSprite(std::move(picture));
            }
            place.group->SetAlpha(1);
            place.group->GetObject().SetActive(true);
        }
        // At a location the map's own pictures stand for the option, and its button remains only
        // as the area to press.
        HideButtonLook(button);
        if (place.button != nullptr) {
            FillHolder(*place.button, button);
        }
        if (place.price != nullptr) {
            place.price->SetText(std::to_string(option.Price));
            // An option that costs nothing hides the badge; the text is set to "0" all the same.
            SetShown(place.price->GetObject().Parent(), option.Price > 0);
        }
    } else if (option.Text) {
        option.Text->SetAlignment({engine::ui::HorizontalAlignment::Center, engine::ui::VerticalAlignment::Middle});
        // The growth is added to the current size, so placing the same option twice would enlarge
        // its text twice.
        option.Text->SetSize(option.Text->Settings().size + PLAIN_BUTTON_FONT_GROWTH);
    }
    button.SetActive(true);
    if (place.characters != nullptr) {
        if (auto* row = place.characters->GetComponent<engine::ui::HorizontalLayout>()) {
            // The row's spacing follows the number of names, with a value of its own for two.
            row->SetSpacing(portraits.size() == 2 ? TWO_PORTRAITS_SPACING : PORTRAITS_SPACING);
        }
    }
}

// Images only turn transparent and keep their objects active, whereas texts are disabled and the
// objects of particles are switched off. The searches cover the button's whole subtree, so
// anything hung under it beforehand is hidden as well.
void OpenVillaManager::HideButtonLook(engine::Object& button) {
    for (engine::ui::Image* image : button.GetComponentsInChildren<engine::ui::Image>(true)) {
        image->SetAlpha(0);
    }
    for (engine::ui::Text* text : button.GetComponentsInChildren<engine::ui::Text>(true)) {
        text->SetEnabled(false);
    }
    for (engine::motion::Particles* particles : button.GetComponentsInChildren<engine::motion::Particles>(true)) {
        particles->GetObject().SetActive(false);
    }
}

// Stretches the holder over its parent, then gives the button the holder's size, centred on it.
// With a parent of 200 by 120, the holder and the button both end up 200 by 120.
void OpenVillaManager::FillHolder(engine::Object& holder, engine::Object& button) {
    engine::Transform& place = holder.GetTransform();
    place.SetAnchors({0, 0}, {1, 1});
    place.SetOffsets(0, 0, 0, 0);
    place.SetPivot({0.5f, 0.5f});
    engine::Transform& hit = button.GetTransform();
    // With both anchors on one point the size delta is the button's full size; on stretched
    // anchors it would be added to the parent's.
    hit.SetAnchors({0, 1}, {0, 1});
    hit.SetPivot({0.5f, 0.5f});
    hit.SetLocalPosition({0, 0, 0});
    // Read only after the holder has been stretched, otherwise the button would take over its
    // former size.
    const engine::Rect size = place.LocalRect();
    hit.SetSizeDelta({size.width, size.height});
}

void OpenVillaManager::SetVillaPicture(std::string_view bookKey, std::string_view templateName, std::string_view time) {
    // Matches "night" in lower case anywhere in the text; other values, an empty one included,
    // give the day picture.
    const bool night = time.find("night") != std::string_view::npos;
    const std::string_view part = night ? "_night" : "_day";
    const std::string path = std::string(LibraryData::RESOURCES_ROOT_PATH_DATA) + std::string(bookKey) +
                             "/Scenes/OpenVilla/" + std::string(templateName) + std::string(part);
    engine::ui::SpritePtr picture = ResourcesEx::LoadSprite(path);
    // Two attempts are made: the book's own picture, then the default for the same time of day. If
    // both fail, the image keeps what the template gave it.
    if (!picture) {
        base::Log::Warning("OPENVILLA - Not found OpenVilla Image: " + path);
        const std::string fallback =
            std::string(DEFAULT_PICTURE) + std::string(part) + std::string(DEFAULT_PICTURE_SIZE);
        picture = ResourcesEx::LoadSprite(fallback);
        if (!picture) {
            base::Log::Warning("OPENVILLA - Not found OpenVilla Image: " + fallback);
        }
    }
    if (picture && villaImage) {
        villaImage->SetSprite(std::move(picture));
    }
}

void OpenVillaManager::TutorialAnimation(bool show) {
    // Dragging is blocked while the tutorial shows and allowed again when it closes. This comes
    // before the check below, so it also applies to a map without a tutorial object.
    if (dragVilla) {
        dragVilla->enable = !show;
    }
    if (!tutorial) {
        return;
    }
    // When time runs at or above this scale the clips are skipped, but the tutorial still appears
    // and disappears.
    const bool animate = GetWorld().GetTime().timeScale < TUTORIAL_MOST_TIME_SCALE;
    auto* animation = tutorial->GetComponent<engine::motion::Animation>();
    // A hide still waiting from an earlier call would switch off a tutorial that has just been
    // shown again. A second hide starts the wait anew.
    if (hidingTutorial) {
        StopRoutine(hidingTutorial);
        hidingTutorial = {};
    }
    if (show) {
        tutorial->SetActive(true);
        if (animate && animation != nullptr) {
            animation->PlayQueued(TUTORIAL_IN);
        }
        return;
    }
    if (animate && animation != nullptr) {
        animation->PlayQueued(TUTORIAL_OUT);
    }
    // The object stays active for TUTORIAL_HIDE_SECONDS, which leaves the closing clip time to be
    // seen.
    hidingTutorial = StartRoutine(CR_HideTutorial());
}

engine::Routine OpenVillaManager::CR_HideTutorial() {
    co_await engine::Seconds(TUTORIAL_HIDE_SECONDS);
    // The handle is dropped once the wait is over, so a later TutorialAnimation does not try to
    // stop a routine that has done its work.
    hidingTutorial = {};
    if (tutorial) {
        tutorial->SetActive(false);
    }
}

void OpenVillaManager::OnButtonClick_Home() {
    PopupSettings::Show();
}

void OpenVillaManager::Close(int index) {
    // Set at once, while the map itself stays on screen until the routine has run through its
    // waits.
    isClosed = true;
    StartRoutine(CR_Close(index));
}

void OpenVillaManager::LightUp(int index) {
    // An index outside the list gives an empty name and then no chosen option, so nothing lights
    // up and the map still closes.
    const std::string name = index >= 0 && index < static_cast<int>(optionsNames.size())
                                 ? optionsNames[static_cast<std::size_t>(index)]
                                 : std::string();
    if (!name.empty()) {
        // Unlike Place, this does not stop at the first match: every position with that name and a
        // sparkle is lit. The stored name is already a PlaceKey, so only the position's side needs
        // converting.
        for (const engine::Ref<OpenVillaPositions>& position : openVillaPositions) {
            if (position && position->particles && PlaceKey(position->name) == name) {
                position->particles->SetActive(true);
            }
        }
        return;
    }
    // An option without a location borrows the first location's sparkle, on its own button; a map without
    // locations or sparkles simply closes.
    const OpenVillaPositions* first = openVillaPositions.empty() ? nullptr : openVillaPositions.front().Get();
    NarrativeOption* chosen = index >= 0 && index < static_cast<int>(optionsButtons.size())
                                  ? optionsButtons[static_cast<std::size_t>(index)].Get()
                                  : nullptr;
    if (first == nullptr || !first->particles || chosen == nullptr) {
        return;
    }
    // Made as a child of the chosen button and set to its origin, so the sparkle appears there and
    // not at the first location.
    engine::Object& copy = engine::Instantiate(*first->particles, &chosen->GetObject());
    copy.GetTransform().SetLocalPosition({0, 0, 0});
    copy.SetActive(true);
}

engine::Routine OpenVillaManager::CR_Close(int index) {
    LightUp(index);
    co_await engine::Seconds(PARTICLES_SECONDS);
    TransitionFX::Start(TransitionFX::PLAIN);
    // The map stays in place for this wait, so it is removed only after the transition has run for
    // FADE_SECONDS.
    co_await engine::Seconds(FADE_SECONDS);
    TransitionFX::Stop();
    // Must stay the last step, since it destroys the object this routine runs on. A map that was
    // not made by Show has no instanceRoot and removes only its own object.
    engine::Destroy(instanceRoot ? *instanceRoot : GetObject());
}

void OpenVillaManager::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    // The bound TutorialAnimation method takes text and shows the tutorial only for exactly
    // "true", while the flag given to Initialize may be in any letter case.
    fields.Add("villaImage", villaImage)
        .Add("instancePoint", instancePoint)
        .Add("characterPortrait", characterPortrait)
        .Add("tutorial", tutorial)
        .Add("dragVilla", dragVilla)
        .Add("openVillaPositions", openVillaPositions)
        .Add("optionsButtons", optionsButtons)
        .Add("optionsNames", optionsNames)
        .Add("isClosed", isClosed)
        .Method("TutorialAnimation", [this](std::string_view shown) { TutorialAnimation(shown == "true"); })
        .Method("CloseTutorial", [this] { TutorialAnimation(false); })
        .Method("OnButtonClick_Home", [this] { OnButtonClick_Home(); });
}

}  // namespace core
