// The kinds of component that templates may name. Each kind registers itself once, in its own source file:
//
//     namespace { const bool registered = engine::RegisterComponent<PopupInfo>("PopupInfo"); }
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;

struct ComponentKind {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
};

class ComponentRegistry {
public:
    static void Add(ComponentKind kind);
    static const ComponentKind* Find(std::string_view name);
    static const ComponentKind* Find(std::type_index type);
    static std::vector<const ComponentKind*> All();
};

template <class T>
bool RegisterComponent(std::string name) {
    ComponentRegistry::Add({std::move(name), typeid(T), [] { return std::make_unique<T>(); }});
    return true;
}

}  // namespace engine
