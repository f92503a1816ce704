/*
 * Keeps one queue of simulated sheets per world and shows the front one on a single set of
 * objects, refilled for each sheet. A request joins the back; a tap or AnswerSimulationSheet goes
 * through Answer, which takes the front off, shows the next and then hands the outcome to the
 * request's callback. The queue, not the objects, decides what counts as showing, so sheets can be
 * answered even when the template did not load. With no current world a request is dropped with an
 * error.
 */
#include "sdk/desktop/SimulationSheet.h"

#include <deque>

#include "base/Log.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace sdk::desktop {

namespace {

constexpr std::string_view SHEET_TEMPLATE = "Sdk/SimulationSheet";
constexpr std::string_view OUTCOME_PREFIX = "Outcome";

struct Pending {
    // Tells a tap on a sheet already answered from one on the sheet that replaced it in the same frame.
    std::uint64_t serial = 0;
    SheetRequest request;
    std::function<void(int)> chosen;
};

// The owner of the buttons' subscriptions; it lives on the sheet's root.
class SheetView : public engine::Component {};

// The sheets asked for in this world, the front one showing, and the objects that show it.
struct SheetQueue {
    std::deque<Pending> waiting;
    std::uint64_t nextSerial = 1;
    engine::Ref<SheetView> view;
};

SheetQueue& Queue() {
    return engine::World::Current().State<SheetQueue>();
}

void SetLabel(engine::Object& root, std::string_view path, std::string text) {
    if (engine::Object* found = root.Find(path)) {
        if (auto* label = found->GetComponent<engine::ui::Text>()) {
            label->SetText(std::move(text));
        }
    }
}

// The sheet's objects, built once a world and kept across its scenes. Without content (a bare test world) there
// is nothing to show, but the queue still answers.
SheetView* View(SheetQueue& queue) {
    if (queue.view) {
        return queue.view.Get();
    }
    engine::Assets* assets = engine::Assets::CurrentOrNull();
    const auto sheet = assets != nullptr ? assets->LoadTemplate(SHEET_TEMPLATE) : nullptr;
    // The failure is not remembered, so the next ShowFront tries to load the template again.
    if (sheet == nullptr) {
        return nullptr;
    }
    engine::Object& root = sheet->Instantiate();
    root.GetWorld().KeepAcrossScenes(root);
    root.SetActive(false);
    queue.view = engine::Ref<SheetView>(root.AddComponent<SheetView>());
    return queue.view.Get();
}

bool Answer(std::uint64_t serial, int outcome);

void ClearOutcomes(engine::Object& panel) {
    for (const auto& child : panel.Children()) {
        if (child && child->Name().starts_with(OUTCOME_PREFIX)) {
            // Switched off first, so that an old button is out of use from here on, whenever its
            // object really goes.
            child->SetActive(false);
            engine::Destroy(*child);
        }
    }
}

void AddOutcome(SheetView& view, engine::Object& panel, const Pending& front, int index) {
    engine::Object& root = view.GetObject();
    engine::Object* prototype = root.Find(index == 0 ? "Prototypes/First" : "Prototypes/Other");
    if (prototype == nullptr) {
        return;
    }
    engine::Object& button = engine::Instantiate(*prototype, &panel);
    // ClearOutcomes finds the buttons by this prefix, so a copy named otherwise would stay on the
    // panel for the next sheet.
    button.SetName(std::string(OUTCOME_PREFIX) + std::to_string(index));
    button.SetActive(true);
    SetLabel(button, "Label", front.request.outcomes[static_cast<std::size_t>(index)]);
    if (auto* tap = button.GetComponent<engine::ui::Button>()) {
        // The serial and index are copied into the handler because Answer moves the front entry
        // out of the queue, and a reference to it would not outlive that.
        const std::uint64_t serial = front.serial;
        tap->onClick.Subscribe(view, [serial, index] { Answer(serial, index); });
    }
}

void ShowFront(SheetQueue& queue) {
    SheetView* view = View(queue);
    if (view == nullptr) {
        return;
    }
    engine::Object& root = view->GetObject();
    if (queue.waiting.empty()) {
        root.SetActive(false);
        return;
    }
    const Pending& front = queue.waiting.front();
    SetLabel(root, "Sheet/Title", front.request.title);
    SetLabel(root, "Sheet/Body", front.request.body);
    if (engine::Object* panel = root.Find("Sheet")) {
        ClearOutcomes(*panel);
        for (int index = 0; index < static_cast<int>(front.request.outcomes.size()); ++index) {
            AddOutcome(*view, *panel, front, index);
        }
    }
    root.SetActive(true);
    root.SetAsLastSibling();
}

bool Answer(std::uint64_t serial, int outcome) {
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr) {
        return false;
    }
    SheetQueue& queue = Queue();
    // If sheet 7 is answered and sheet 8 takes its place, a second tap still carrying serial 7
    // fails here instead of answering sheet 8. With two outcomes only 0 and 1 pass.
    if (queue.waiting.empty() || queue.waiting.front().serial != serial || outcome < 0 ||
        outcome >= static_cast<int>(queue.waiting.front().request.outcomes.size())) {
        return false;
    }
    Pending answered = std::move(queue.waiting.front());
    queue.waiting.pop_front();
    // The next sheet is shown before the callback runs, so a callback that asks for another sheet
    // finds the queue settled: its request shows at once if nothing waits, or else joins the back.
    ShowFront(queue);
    if (answered.chosen) {
        engine::World::Guard([&] { answered.chosen(outcome); }, "a simulation sheet's answer");
    }
    return true;
}

}  // namespace

void ShowSimulationSheet(SheetRequest request, std::function<void(int outcome)> chosen) {
    if (engine::World::CurrentOrNull() == nullptr) {
        base::Log::Error("Simulation sheet \"{0}\" asked for with no world running", request.title);
        return;
    }
    if (request.outcomes.empty()) {
        // A sheet with nothing to tap would cover the game for good.
        request.outcomes.emplace_back("Close");
    }
    SheetQueue& queue = Queue();
    queue.waiting.push_back({queue.nextSerial++, std::move(request), std::move(chosen)});
    // A size of one means nothing was showing. Otherwise the new sheet waits until Answer has
    // removed those ahead of it.
    if (queue.waiting.size() == 1) {
        ShowFront(queue);
    }
}

bool IsSimulationSheetShowing() {
    return engine::World::CurrentOrNull() != nullptr && !Queue().waiting.empty();
}

// The pointer leads into the queue's front entry and holds only until that sheet is answered;
// requests added behind it do not move it.
const SheetRequest* ShownSimulationSheet() {
    if (engine::World::CurrentOrNull() == nullptr || Queue().waiting.empty()) {
        return nullptr;
    }
    return &Queue().waiting.front().request;
}

bool AnswerSimulationSheet(int outcome) {
    if (engine::World::CurrentOrNull() == nullptr || Queue().waiting.empty()) {
        return false;
    }
    // Passing the front's own serial means that only an outcome out of range can be turned down
    // here.
    return Answer(Queue().waiting.front().serial, outcome);
}

}  // namespace sdk::desktop
