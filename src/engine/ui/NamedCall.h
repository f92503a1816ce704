// Calls that a template wires to a widget's event: named operations of components on other objects, as their
// Bind lists them. Written `onClick="#Popup.Close"`: the object "#Popup" (found as template references are), then
// the operation; an argument in brackets, `#Shop.Show(gems)`; several calls joined by ";". Without "#Object." the
// operation is one of the widget's own object. The first component of the object that has the operation runs it.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Event.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

namespace engine::ui {

struct NamedCall {
    std::string path;  // as written, for messages; empty for the widget's own object
    Ref<Object> target;
    std::string operation;
    std::string argument;
};

struct NamedCalls {
    std::vector<NamedCall> calls;

    bool Empty() const { return calls.empty(); }
    // Runs each call; self is the widget's object, for calls that name no other. A call whose target is gone or
    // has no such operation is logged.
    void Invoke(Object& self) const;
};

// Binds the calls under a name; the targets are bound too, so that a copy of a widget calls into the copy.
void BindCalls(Fields& fields, std::string_view name, NamedCalls& calls);

// Raises a widget's event, then runs the calls its template wired to the same moment.
template <class... Args, class... Values>
void RaiseAndCall(Object& widget, Event<Args...>& event, const NamedCalls& calls, Values&&... values) {
    event.Raise(std::forward<Values>(values)...);
    calls.Invoke(widget);
}

// Calls a named operation on the first component of object that has it; false when none has.
bool InvokeOperation(Object& object, std::string_view operation, std::string_view argument);

}  // namespace engine::ui

namespace engine {

template <>
struct FieldTraits<ui::NamedCalls> {
    static bool Parse(std::string_view text, ui::NamedCalls& value, FieldContext& context, int line);
};

}  // namespace engine
