/*
 * Keeps a chosen index into a list of options, and builds and tears down the open list. Every
 * change of value goes through Set, which clamps it, refreshes the caption and, unless quiet,
 * tells the listeners. Open copies the template, fills it, lays it out, moves it under the topmost
 * canvas and puts a blocker behind it; Close destroys both. The options and blocker hold a Ref
 * back to the dropdown and do nothing once it is gone.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WidgetText.h"

namespace engine::ui {

namespace {

const bool registered = RegisterComponent<Dropdown>("Dropdown");

// An option of an open list: tapped, it chooses its index.
class DropdownItem : public Component, public ClickHandler {
public:
    Ref<Dropdown> owner;
    int index = 0;

    void OnPointerClick(PointerData&) override {
        if (Dropdown* dropdown = owner.Get()) {
            dropdown->SetValue(index);
            dropdown->Close();
        }
    }
};

// The invisible sheet behind an open list that closes it when tapped.
class DropdownBlocker : public Component, public ClickHandler {
public:
    Ref<Dropdown> owner;

    void OnPointerClick(PointerData&) override {
        if (Dropdown* dropdown = owner.Get()) {
            dropdown->Close();
        }
    }
};

Object* RootCanvasObject(Object& from) {
    Object* found = nullptr;
    for (Object* at = &from; at != nullptr; at = at->Parent()) {
        if (at->GetComponent<Canvas>() != nullptr) {
            // The climb goes on after a match, so the topmost canvas wins over nested ones; the
            // result is null when there is none.
            found = at;
        }
    }
    return found;
}

void SortOnTop(Object& object, int order) {
    // The template may bring a canvas of its own, which is then reused.
    auto& canvas = object.GetOrAddComponent<Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(order);
}

}  // namespace

void Dropdown::SetOptions(std::vector<std::string> items) {
    options.items = std::move(items);
    // The old index is clamped to the new list without telling anyone: with 4 chosen and three
    // options left, the value becomes 2.
    Set(value, false);
}

void Dropdown::SetValue(int index) {
    Set(index, true);
}

void Dropdown::SetValueQuietly(int index) {
    Set(index, false);
}

void Dropdown::Set(int index, bool tell) {
    const int count = static_cast<int>(options.items.size());
    // An empty list is handled apart because clamp would get an upper bound of -1, below its lower
    // one.
    index = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    const bool changed = index != value;
    value = index;
    // The caption is refreshed even when the index is unchanged, since the options may have been
    // replaced, and before listeners run, so they see the new text.
    ShowCaption();
    if (changed && tell) {
        RaiseAndCall(GetObject(), onValueChanged, calls, value);
    }
}

void Dropdown::ShowCaption() {
    Graphic* shown = caption.Get();
    // The value is bound as a plain field and may lie outside the options until Set runs.
    if (shown != nullptr && value >= 0 && static_cast<std::size_t>(value) < options.items.size()) {
        SetTextOf(*shown, options.items[static_cast<std::size_t>(value)]);
    }
}

void Dropdown::Open() {
    Object* model = listTemplate.Get();
    if (IsOpen() || model == nullptr || !IsInteractable()) {
        return;
    }
    Object& list = Instantiate(*model, model->Parent());
    list.SetName(model->Name() + " (open)");
    // Active before it is filled, since the items' texts are found among active objects only.
    list.SetActive(true);
    FillList(list);
    // Laid out at once, so that a list that fits its options has its size before it is placed.
    RunLayout(list);
    Object* root = RootCanvasObject(GetObject());
    // Moved out of the dropdown, so that taps on the list's own background do not reach the dropdown; it keeps
    // the place and size it had below the dropdown.
    if (root != nullptr) {
        // Measured before the move, while the list still has its place under the dropdown.
        const Rect bounds = list.GetTransform().WorldBounds();
        list.SetParent(root);
        Transform& placed = list.GetTransform();
        // World sizes are divided by the root's scale to become its units: 400 wide at scale 2
        // gives 200. The lower limit prevents a division by zero.
        const float scale = std::max(1e-6f, root->GetTransform().LocalToWorld().a);
        placed.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        placed.SetPivot({0.5f, 1});
        placed.SetSizeDelta({bounds.width / scale, bounds.height / scale});
        // With the pivot at the middle of the top edge, this point pins the list's top where it
        // was.
        placed.SetWorldPosition({bounds.x + bounds.width / 2, bounds.YMax()});
    }
    SortOnTop(list, LIST_SORTING_ORDER);
    shownList = list;

    if (root != nullptr) {
        Object& sheet = Object::Create("Blocker", root);
        sheet.GetTransform().SetAnchors({0, 0}, {1, 1});
        sheet.GetTransform().SetSizeDelta({0, 0});
        // The clear image gives the sheet a graphic for taps to hit.
        sheet.AddComponent<Image>().SetColor(CLEAR);
        sheet.AddComponent<DropdownBlocker>().owner = this;
        // One below the list, so taps on the options reach them first, though the sheet was
        // created later.
        SortOnTop(sheet, LIST_SORTING_ORDER - 1);
        blocker = sheet;
    }
}

void Dropdown::FillList(Object& list) {
    Object* item = list.FindDeep("Item");
    if (item == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < options.items.size(); ++i) {
        Object& copy = Instantiate(*item, item->Parent());
        copy.SetName("Item " + options.items[i]);
        if (Graphic* label = FindTextGraphic(copy)) {
            SetTextOf(*label, options.items[i]);
        }
        const int index = static_cast<int>(i);
        // An item with a toggle is chosen through it (it shows which option is chosen); one without, by a tap.
        if (auto* toggle = copy.GetComponent<Toggle>()) {
            // Set quietly and before subscribing, so that showing the current choice does not
            // count as choosing.
            toggle->SetOnQuietly(index == value);
            toggle->onValueChanged.Subscribe(*this, [this, index](bool) {
                SetValue(index);
                Close();
            });
        } else {
            auto& choice = copy.AddComponent<DropdownItem>();
            choice.owner = this;
            choice.index = index;
        }
    }
    // Hidden only after copying, because the copies take their state from it.
    item->SetActive(false);
}

void Dropdown::Close() {
    if (Object* list = shownList.Get()) {
        Destroy(*list);
    }
    if (Object* sheet = blocker.Get()) {
        Destroy(*sheet);
    }
    // IsOpen reads this Ref, so clearing it lets the next tap open a fresh list.
    shownList = nullptr;
    blocker = nullptr;
}

void Dropdown::OnPointerClick(PointerData&) {
    if (IsOpen()) {
        Close();
    } else {
        Open();
    }
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    ShowCaption();
}

void Dropdown::OnDisable() {
    // The open list sits under the root canvas, outside this object, and would otherwise stay on
    // screen.
    Close();
    Selectable::OnDisable();
}

void Dropdown::Bind(Fields& fields) {
    Selectable::Bind(fields);
    fields.Add("options", options).Add("value", value).Add("caption", caption).Add("list", listTemplate);
    BindCalls(fields, "onChanged", calls);
    fields.Method("Open", [this] { Open(); }).Method("Close", [this] { Close(); });
}

}  // namespace engine::ui

namespace engine {

bool FieldTraits<ui::OptionList>::Parse(std::string_view text, ui::OptionList& value, FieldContext&, int) {
    value.items.clear();
    std::size_t start = 0;
    // "A|B" gives A and B, and "A|" gives A and an empty option, because start may equal the size
    // once. Empty text is excluded so that it gives no options rather than one blank.
    while (start <= text.size() && !text.empty()) {
        const std::size_t end = std::min(text.find('|', start), text.size());
        value.items.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

}  // namespace engine
