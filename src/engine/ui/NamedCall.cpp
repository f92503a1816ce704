/*
 * Turns the text of an event attribute into a list of calls and runs them on demand. Parse splits
 * the text and leaves each object path to be resolved later, by a callback that fills in the
 * call's target; Invoke then uses that target. Both the check for an operation and the running of
 * it go through the components' own Bind, with a Fields in a different mode, so an operation
 * exists only where a Bind names it.
 */
#include "engine/ui/NamedCall.h"

#include "base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace engine::ui {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Binds each component to a describing Fields just to gather its method names; InvokeOperation is
// the counterpart that runs one.
bool HasOperation(const Object& object, const std::string& operation) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Fields described = Fields::ForDescribe();
        object.ComponentAt(i).Bind(described);
        const auto& methods = described.MethodNames();
        if (std::find(methods.begin(), methods.end(), operation) != methods.end()) {
            return true;
        }
    }
    return false;
}

// "#Path.Operation(argument)" or "Operation(argument)", the argument optional.
bool ParseCall(std::string_view text, NamedCall& call) {
    text = Trim(text);
    // The first opening bracket splits the text and the closing one must come last, so an argument
    // may hold brackets itself. "Show( gems )" gives the operation "Show" and the argument "gems".
    if (const std::size_t open = text.find('('); open != std::string_view::npos) {
        if (!text.ends_with(')')) {
            return false;
        }
        call.argument = Trim(text.substr(open + 1, text.size() - open - 2));
        text = Trim(text.substr(0, open));
    }
    if (text.starts_with('#')) {
        // The last dot separates the operation, so a path may contain dots: "#A.B.Close" is
        // "Close" on "A.B". A dot before index 2 would leave the path empty.
        const std::size_t dot = text.rfind('.');
        if (dot == std::string_view::npos || dot < 2) {
            return false;
        }
        call.path = text.substr(1, dot - 1);
        text = text.substr(dot + 1);
    }
    call.operation = text;
    // Catches what the splitting left over, such as a dotted name written without its "#".
    return !call.operation.empty() && call.operation.find_first_of(" #./") == std::string::npos;
}

}  // namespace

bool InvokeOperation(Object& object, std::string_view operation, std::string_view argument) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        // A component on its way out is passed over, so a later one with the same operation can
        // still answer.
        if (component.IsDestroying()) {
            continue;
        }
        Fields invoking = Fields::ForInvoke(operation, argument);
        component.Bind(invoking);
        if (invoking.Invoked()) {
            return true;
        }
    }
    return false;
}

void NamedCalls::Invoke(Object& self) const {
    for (const NamedCall& call : calls) {
        Object* target = call.path.empty() ? &self : call.target.Get();
        if (target == nullptr) {
            base::Log::Error("The object " + call.path + " that " + self.Name() + " calls " + call.operation +
                             " on is gone");
            continue;
        }
        bool found = false;
        World::Guard([&] { found = InvokeOperation(*target, call.operation, call.argument); },
                     call.operation + " on " + target->Name());
        if (!found) {
            base::Log::Error("No component of " + target->Name() + " has the operation " + call.operation);
        }
    }
}

void BindCalls(Fields& fields, std::string_view name, NamedCalls& calls) {
    fields.Add(name, calls);
    // In these two modes the targets are handed over as references too; in the others the list
    // alone is bound.
    if (fields.GetMode() == Fields::Mode::Collect || fields.GetMode() == Fields::Mode::Copy) {
        for (NamedCall& call : calls.calls) {
            fields.Add(name, call.target);
        }
    }
}

}  // namespace engine::ui

namespace engine {

bool FieldTraits<ui::NamedCalls>::Parse(std::string_view text, ui::NamedCalls& value, FieldContext& context, int line) {
    value.calls.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without another semicolon the piece runs to the end of the text, and start then passes
        // the size, which ends the loop. For "a;b" start goes 0, 2, 4.
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        // Blank pieces are skipped, so a trailing semicolon does no harm.
        if (ui::Trim(piece).empty()) {
            continue;
        }
        ui::NamedCall call;
        if (!ui::ParseCall(piece, call)) {
            return false;
        }
        value.calls.push_back(std::move(call));
    }
    // By index: the reference is resolved later, and finds its call by its place.
    for (std::size_t i = 0; i < value.calls.size(); ++i) {  // NOLINT(modernize-loop-convert)
        if (value.calls[i].path.empty()) {
            continue;
        }
        // The callback holds references to value and context, so both must stay in place until it
        // has run, and the list must not shrink before then.
        context.DeferReference(value.calls[i].path, line, [&value, i, &context, line](Object& target) {
            ui::NamedCall& call = value.calls[i];
            call.target = Ref<Object>(target);
            // A missing operation is reported, but the object itself was found: the target stays
            // set and the reference counts as resolved.
            if (!ui::HasOperation(target, call.operation)) {
                context.Error(line, "no component of " + call.path + " has the operation " + call.operation);
            }
            return true;
        });
    }
    return true;
}

}  // namespace engine
