// The one list of a component's fields and named operations, written once in its Bind:
//
//     void PopupInfo::Bind(Fields& fields) {
//         Popup::Bind(fields);
//         fields.Add("title", title).Add("body", body).Method("Close", [this] { Close(); });
//     }
//
// Templates set the fields from text, clones copy them (a reference into the original becomes one into the
// copy), the content build checks template attributes against them, and animations and buttons call the named
// operations. How a field's type reads from text is its FieldTraits.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/Enum.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine {

class Component;

// One attribute of a template element.
struct Attribute {
    std::string name;
    std::string value;
    int line = 0;
};

// What reading a field from text may need: the theme, the file for messages, and a way to resolve references to
// other objects once the whole template is built.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    virtual void Error(int line, std::string message) = 0;
    // Calls resolve with the object that the path names ("#Name" or "#Parent/Child") once the tree is complete;
    // reports an error when there is none.
    virtual void DeferReference(std::string path, int line, std::function<bool(Object&)> resolve) = 0;
    // A colour of the theme by name (without the "@").
    virtual bool ThemeColor(std::string_view name, Color& color) = 0;
};

// How a type reads from a template's text. Specialise it for a new field type:
//     template <> struct FieldTraits<Sprite> { static bool Parse(std::string_view, Sprite&, FieldContext&, int line);
//     };
// Parse answers false when the text does not fit; the caller then reports the field. An enumeration needs no
// specialisation, only its name table (see the one for named enumerations below).
template <class T, class Enable = void>
struct FieldTraits;

class Fields {
public:
    enum class Mode {
        Apply,     // set fields from template attributes
        Collect,   // record the addresses of a component's fields (the original of a clone)
        Copy,      // copy them into another component of the same kind
        Describe,  // list names and kinds only
        Invoke,    // call a named operation
    };

    // Remaps what an original's references point at to the clone's objects and components.
    using Remap = std::unordered_map<const Trackable*, Trackable*>;

    static Fields ForApply(const std::vector<Attribute>& attributes, FieldContext& context);
    static Fields ForCollect();
    static Fields ForCopy(const Fields& collected, const Remap& remap);
    static Fields ForDescribe();
    static Fields ForInvoke(std::string_view operation, std::string_view argument);

    template <class T>
    Fields& Add(std::string_view name, T& field) {
        switch (mode) {
            case Mode::Apply:
                if (const Attribute* attribute = Take(name)) {
                    if (!FieldTraits<T>::Parse(attribute->value, field, *context, attribute->line)) {
                        context->Error(attribute->line,
                                       "\"" + attribute->value + "\" does not fit the field " + std::string(name));
                    }
                }
                break;
            case Mode::Collect: addresses.push_back(&field); break;
            case Mode::Copy: CopyInto(field); break;
            case Mode::Describe: names.emplace_back(name); break;
            case Mode::Invoke: break;
        }
        return *this;
    }

    // An operation that animations, buttons and other templates' events may call by name.
    Fields& Method(std::string_view name, std::function<void()> operation);
    // The same with one text argument, as an animation event may pass.
    Fields& Method(std::string_view name, std::function<void(std::string_view)> operation);

    Mode GetMode() const { return mode; }
    // After Apply: the attributes that named no field.
    std::vector<const Attribute*> Unused() const;
    // After Describe: the field names, and the operation names.
    const std::vector<std::string>& FieldNames() const { return names; }
    const std::vector<std::string>& MethodNames() const { return methods; }
    // After Invoke: whether an operation of that name was found and called.
    bool Invoked() const { return invoked; }

private:
    explicit Fields(Mode mode) : mode(mode) {}
    const Attribute* Take(std::string_view name);

    template <class T>
    void CopyInto(T& field) {
        if (cursor >= source->addresses.size()) {
            return;
        }
        const T& original = *static_cast<const T*>(source->addresses[cursor++]);
        if constexpr (requires {
                          field.Get();
                          typename T::Target;
                      }) {
            field = original;
            RemapReference(field);
        } else if constexpr (requires {
                                 field.front().Get();
                                 typename T::value_type::Target;
                             }) {
            // A list of references: each one into the original becomes one into the copy.
            field = original;
            for (auto& reference : field) {
                RemapReference(reference);
            }
        } else {
            field = original;
        }
    }

    template <class R>
    void RemapReference(R& reference) const {
        if (auto found = remap->find(static_cast<const Trackable*>(reference.Get())); found != remap->end()) {
            reference = R(dynamic_cast<typename R::Target*>(found->second));
        }
    }

    Mode mode;
    // Apply
    const std::vector<Attribute>* attributes = nullptr;
    std::vector<bool> used;
    FieldContext* context = nullptr;
    // Collect and Copy
    std::vector<void*> addresses;
    const Fields* source = nullptr;
    const Remap* remap = nullptr;
    std::size_t cursor = 0;
    // Describe
    std::vector<std::string> names;
    std::vector<std::string> methods;
    // Invoke
    std::string operation;
    std::string argument;
    bool invoked = false;
};

// The built-in field types.

template <>
struct FieldTraits<bool> {
    static bool Parse(std::string_view text, bool& value, FieldContext&, int line);
};
template <>
struct FieldTraits<std::string> {
    static bool Parse(std::string_view text, std::string& value, FieldContext&, int line);
};
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool Parse(std::string_view text, T& value, FieldContext&, int line);
};
template <>
struct FieldTraits<Vec2> {
    static bool Parse(std::string_view text, Vec2& value, FieldContext&, int line);
};
template <>
struct FieldTraits<Vec3> {
    static bool Parse(std::string_view text, Vec3& value, FieldContext&, int line);
};
// "#RRGGBB", "#RRGGBBAA", or a theme colour as "@name", optionally followed by an alpha in percent: "@dusk 70%".
template <>
struct FieldTraits<Color> {
    static bool Parse(std::string_view text, Color& value, FieldContext& context, int line);
};

namespace detail {
bool ParseNumber(std::string_view text, double& value);

template <class E>
constexpr base::Case TemplateCaseOf() {
    if constexpr (requires { TemplateCase(E{}); }) {
        return TemplateCase(E{});
    } else {
        return base::Case::Sensitive;
    }
}
}  // namespace detail

// An enumeration with a name table (base/Enum.h) reads from one of its names, written exactly as the table has it;
// no number stands for a value. Where templates may write the names in any letter case, the enum says so beside
// its table:
//     constexpr base::Case TemplateCase(TextOverflow) { return base::Case::Ignore; }
template <base::NamedEnum E>
struct FieldTraits<E> {
    static bool Parse(std::string_view text, E& value, FieldContext&, int) {
        const std::optional<E> named = base::EnumFromName<E>(text, detail::TemplateCaseOf<E>());
        if (named) {
            value = *named;
        }
        return named.has_value();
    }
};

template <class T>
bool FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>>::Parse(std::string_view text,
                                                                                                  T& value,
                                                                                                  FieldContext&, int) {
    double number = 0;
    if (!detail::ParseNumber(text, number)) {
        return false;
    }
    if constexpr (std::is_integral_v<T>) {
        if (number != static_cast<double>(static_cast<long long>(number))) {
            return false;
        }
    }
    value = static_cast<T>(number);
    return true;
}

// Space-separated lists.
template <class T>
struct FieldTraits<std::vector<T>> {
    static bool Parse(std::string_view text, std::vector<T>& value, FieldContext& context, int line) {
        value.clear();
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = std::min(text.find(' ', start), text.size());
            if (end > start) {
                T item{};
                if (!FieldTraits<T>::Parse(text.substr(start, end - start), item, context, line)) {
                    return false;
                }
                value.push_back(std::move(item));
            }
            start = end + 1;
        }
        return true;
    }
};

// "#Name" names an object of the same template; a Ref to a component takes that kind from the object named.
template <class T>
struct FieldTraits<Ref<T>> {
    static bool Parse(std::string_view text, Ref<T>& value, FieldContext& context, int line) {
        if (text.empty() || text == "none") {
            value = nullptr;
            return true;
        }
        if (text.front() != '#') {
            return false;
        }
        context.DeferReference(std::string(text.substr(1)), line, [&value](Object& target) {
            if constexpr (std::is_same_v<T, Object>) {
                value = Ref<Object>(target);
                return true;
            } else {
                value = Ref<T>(target.template GetComponent<T>());
                return static_cast<bool>(value);
            }
        });
        return true;
    }
};

// "#A #B": a list of references, each resolved into its own place in the list. (The list form for other field
// types would defer each reference into a temporary item and lose it.)
template <class T>
struct FieldTraits<std::vector<Ref<T>>> {
    static bool Parse(std::string_view text, std::vector<Ref<T>>& value, FieldContext& context, int line) {
        std::vector<std::string> paths;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find(' ', start), text.size());
            if (end > start) {
                const std::string_view path = text.substr(start, end - start);
                if (path.front() != '#') {
                    return false;
                }
                paths.emplace_back(path.substr(1));
            }
            start = end + 1;
        }
        value.assign(paths.size(), nullptr);
        for (std::size_t index = 0; index < paths.size(); ++index) {
            context.DeferReference(paths[index], line, [&value, index](Object& target) {
                if (index >= value.size()) {
                    return true;
                }
                if constexpr (std::is_same_v<T, Object>) {
                    value[index] = Ref<Object>(target);
                    return true;
                } else {
                    value[index] = Ref<T>(target.template GetComponent<T>());
                    return static_cast<bool>(value[index]);
                }
            });
        }
        return true;
    }
};

}  // namespace engine
