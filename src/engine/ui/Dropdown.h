// A dropdown: shows the chosen option in its caption and, tapped, opens a list of all its options built from its
// list template: a copy of the template, with a copy of its child "Item" for each option (the item's text shows
// the option, its Toggle, if any, is on for the chosen one). Tapping an option chooses it and closes the list;
// tapping anywhere else closes it too. The list draws above everything else.
//
//     <Dropdown options="Every day|Once a week|Never" caption="#Label" list="#List"/>
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Event.h"
#include "engine/ui/NamedCall.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// Options separated by "|", so that they may hold spaces.
struct OptionList {
    std::vector<std::string> items;
};

class Dropdown : public Selectable, public ClickHandler {
public:
    // The sorting order of an open list; the blocker behind it sorts one lower.
    static constexpr int LIST_SORTING_ORDER = 30000;

    Event<int> onValueChanged;

    const std::vector<std::string>& Options() const { return options.items; }
    void SetOptions(std::vector<std::string> items);
    int Value() const { return value; }
    void SetValue(int index);
    void SetValueQuietly(int index);

    bool IsOpen() const { return static_cast<bool>(shownList); }
    void Open();
    void Close();

    void OnPointerClick(PointerData& data) override;
    void Bind(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(int index, bool tell);
    void ShowCaption();
    void FillList(Object& list);

    OptionList options;
    int value = 0;
    Ref<Graphic> caption;
    Ref<Object> listTemplate;
    NamedCalls calls;

    Ref<Object> shownList;
    Ref<Object> blocker;
};

}  // namespace engine::ui

namespace engine {

template <>
struct FieldTraits<ui::OptionList> {
    static bool Parse(std::string_view text, ui::OptionList& value, FieldContext& context, int line);
};

}  // namespace engine
