/*
 * Turns template XML into trees of ObjectSpec, and those trees into live objects. Parser copies in
 * the templates that "use" names and the theme's styles while it reads, so later steps work on
 * complete specs. Builder makes objects and components from the specs and only then resolves the
 * references between them, since a reference may name an object built later. Checker walks the
 * same specs and looks up paths in the same order, but makes no objects. Styles are taken at parse
 * time and colours when fields are bound, so the theme has to be loaded before the templates that
 * use it.
 */
#include "engine/scene/Template.h"

#include <algorithm>
#include <map>

#include <pugixml.hpp>

#include "base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// ---- Reading the XML ----

// Turns pugixml's byte offsets into line numbers.
class Lines {
public:
    explicit Lines(std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                starts.push_back(static_cast<std::ptrdiff_t>(i + 1));
            }
        }
    }
    int At(std::ptrdiff_t offset) const {
        return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin());
    }

private:
    std::vector<std::ptrdiff_t> starts{0};
};

// Must stay in step with Builder::Read, whose last branch takes a name it does not recognise for
// "z". A name added here without a branch there would set the depth.
constexpr std::string_view OBJECT_ATTRIBUTES[] = {"name",  "use", "active", "anchor", "anchorMin", "anchorMax",
                                                  "pivot", "x",   "y",      "width",  "height",    "left",
                                                  "right", "top", "bottom", "scale",  "rotation",  "z"};

bool IsObjectAttribute(std::string_view name) {
    return std::find(std::begin(OBJECT_ATTRIBUTES), std::end(OBJECT_ATTRIBUTES), name) != std::end(OBJECT_ATTRIBUTES);
}

class Parser {
public:
    // Keeps references to the file name, the loader and the error list, so all three must outlive
    // the parser.
    Parser(std::string_view text, const std::string& file, const Template::Loader& load,
           std::vector<std::string>& errors)
        : lines(text), file(file), load(load), errors(errors) {}

    void Error(int line, const std::string& message) {
        errors.push_back(file + ":" + std::to_string(line) + ": " + message);
    }
    int LineOf(const pugi::xml_node& node) const { return lines.At(node.offset_debug()); }

    // Reads one object and everything below it. What a used template brings is copied in first and
    // the element's own attributes, components and children are added after it. That order is what
    // lets the element override the template, because Builder::Read lets a later attribute replace
    // an earlier one.
    ObjectSpec ReadObject(const pugi::xml_node& node) {
        const int line = LineOf(node);
        ObjectSpec element;
        if (const auto use = node.attribute("use")) {
            element = Used(use.value(), line);
            // Marks the root of a used template, so that references written inside it are looked
            // up there before anywhere else. The copy brings its own marks on nested used
            // templates along.
            element.scope = true;
        }
        element.line = line;
        if (const auto name = node.attribute("name")) {
            // References inside the used template may still call its root by the old name. A root
            // "Button" used as "Ok", in a template whose root is then used as "Yes", ends up with
            // the former names "Button" and "Ok".
            if (element.scope && !element.name.empty() && element.name != name.value()) {
                element.formerNames.push_back(element.name);
            }
            element.name = name.value();
        }
        for (const auto& attribute : node.attributes()) {
            const std::string name = attribute.name();
            if (name == "use" || name == "name") {
                continue;
            }
            // An unknown attribute is reported and left out, so the builder does not meet it.
            if (!IsObjectAttribute(name)) {
                Error(line, "an object has no attribute \"" + name + "\"");
                continue;
            }
            element.attributes.push_back({name, attribute.value(), line});
        }
        for (const auto& child : node.children()) {
            // Skips comments and text between the elements.
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (std::string_view(child.name()) == "object") {
                AddChild(element, ReadObject(child), child.attribute("use").empty());
            } else {
                AddComponent(element, ReadComponent(child));
            }
        }
        return element;
    }

    // A component of an unknown kind is reported but still kept in the spec; the builder and the
    // checker each handle it again when they fail to find the kind.
    ComponentSpec ReadComponent(const pugi::xml_node& node) {
        ComponentSpec element{node.name(), {}, LineOf(node)};
        if (ComponentRegistry::Find(element.kind) == nullptr) {
            Error(element.line, "no component is called " + element.kind);
        }
        for (const auto& attribute : node.attributes()) {
            if (std::string_view(attribute.name()) == "style") {
                const std::string style = attribute.value();
                if (const auto* attributes = Theme::FindStyle(style)) {
                    // The style's attributes are copied in at the place where "style" stands,
                    // keeping the written order. Each copy gets the line of this element, because
                    // its own line refers to the theme file and would be misleading next to the
                    // template's name. Later changes to the theme do not reach a template already
                    // parsed.
                    for (Attribute styled : *attributes) {
                        styled.line = element.line;
                        element.attributes.push_back(std::move(styled));
                    }
                } else {
                    Error(element.line, "the theme has no style " + style);
                }
                continue;
            }
            element.attributes.push_back({attribute.name(), attribute.value(), element.line});
        }
        if (node.first_child().type() == pugi::node_element) {
            Error(element.line, "a component (" + element.kind + ") cannot hold elements");
        }
        return element;
    }

private:
    // Returns a copy of the used template's first root, because the using element goes on to
    // change it and the loaded template may be used again elsewhere. Without a loader, or when the
    // template is missing or has no roots, the error is recorded and an empty object takes its
    // place, so that reading can go on.
    ObjectSpec Used(const std::string& logical, int line) {
        const auto used = load ? load(logical) : nullptr;
        if (!used || used->Roots().empty()) {
            Error(line, "no template " + logical + " to use");
            return {};
        }
        ObjectSpec root = used->Roots().front();
        MarkInherited(root.children);
        return root;
    }

    // Marks the whole depth below the used root, so that a change can reach a grandchild too.
    // Children written directly in the using element are not marked, so two of them with the same
    // name remain two objects.
    static void MarkInherited(std::vector<ObjectSpec>& children) {
        for (ObjectSpec& child : children) {
            child.inherited = true;
            MarkInherited(child.children);
        }
    }

    // An object spec holds at most one component of a kind: a second element of that kind adds its
    // attributes behind the first one's. This is how a used template's component is changed, and
    // it applies in the same way to two equal elements within one file.
    static void AddComponent(ObjectSpec& element, ComponentSpec component) {
        for (auto& existing : element.components) {
            if (existing.kind == component.kind) {
                existing.attributes.insert(existing.attributes.end(), component.attributes.begin(),
                                           component.attributes.end());
                return;
            }
        }
        element.components.push_back(std::move(component));
    }

    // A child named like one the used template brought, and without a template of its own, changes it.
    static void AddChild(ObjectSpec& element, ObjectSpec child, bool mayChange) {
        if (mayChange) {
            for (auto& existing : element.children) {
                // Nameless children are never matched, since otherwise a nameless addition would
                // be merged into the first nameless child of the used template.
                if (existing.inherited && !child.name.empty() && existing.name == child.name) {
                    Merge(existing, std::move(child));
                    return;
                }
            }
        }
        element.children.push_back(std::move(child));
    }

    // Adds the change behind what is there. If the used template gives "Label" the attributes
    // x="0" and y="4", and the change says x="5", the list becomes x=0, y=4, x=5 and the builder
    // ends with x 5 and y 4. The child keeps its name, its place among its siblings and its
    // inherited mark, so a further change can still find it.
    static void Merge(ObjectSpec& into, ObjectSpec change) {
        into.line = change.line;
        into.attributes.insert(into.attributes.end(), change.attributes.begin(), change.attributes.end());
        for (auto& component : change.components) {
            AddComponent(into, std::move(component));
        }
        for (auto& child : change.children) {
            AddChild(into, std::move(child), true);
        }
    }

    Lines lines;
    const std::string& file;
    const Template::Loader& load;
    std::vector<std::string>& errors;
};

// Whether a path's first step names the root of a used template: its own references may still use a name the
// root had in the template they were written in.
bool AnswersTo(std::string_view current, const std::vector<std::string>& formerNames, std::string_view name) {
    return current == name || std::find(formerNames.begin(), formerNames.end(), name) != formerNames.end();
}

// ---- Placing an object ----

struct AnchorPreset {
    std::string_view name;
    Vec2 min;
    Vec2 max;
    Vec2 pivot;
};

// Here y 1 is the top edge. On an axis where both anchors coincide the pivot has the same value,
// so that position 0 puts the object flush with that edge or centred on that point. On a stretched
// axis the pivot is 0.5. New presets should keep to this.
constexpr AnchorPreset ANCHOR_PRESETS[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}},
    {"bottom", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
    {"left", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}},
    {"top-left", {0, 1}, {0, 1}, {0, 1}},
    {"top-right", {1, 1}, {1, 1}, {1, 1}},
    {"bottom-left", {0, 0}, {0, 0}, {0, 0}},
    {"bottom-right", {1, 0}, {1, 0}, {1, 0}},
    {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}},
    {"stretch-top", {0, 1}, {1, 1}, {0.5f, 1}},
    {"stretch-middle", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}},
    {"stretch-bottom", {0, 0}, {1, 0}, {0.5f, 0}},
    {"stretch-left", {0, 0}, {0, 1}, {0, 0.5f}},
    {"stretch-center", {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}},
    {"stretch-right", {1, 0}, {1, 1}, {1, 0.5f}},
};

// The placement an object's attributes describe, gathered before it is applied (the order of the attributes
// must not matter: insets need the final anchors and pivot).
struct Placement {
    // An empty optional means that no attribute spoke of the value, which is different from 0: the
    // transform then keeps what it has.
    std::optional<Vec2> anchorMin, anchorMax, pivot, scale;
    std::optional<float> x, y, width, height, left, right, top, bottom, rotation, z;
    std::optional<bool> active;
};

class Builder : public FieldContext {
public:
    // One builder serves one root: Build first, then Resolve with the object Build returned. The
    // template must outlive it, as the scopes point into its specs.
    explicit Builder(const Template& source) : source(source) {}

    void Error(int line, std::string message) override {
        base::Log::Error(source.File() + ":" + std::to_string(line) + ": " + message);
        ++failures;
    }

    // Called while a component binds its fields. The scopes are copied because Build pops them
    // again before Resolve runs.
    void DeferReference(std::string path, int line, std::function<bool(Object&)> resolve) override {
        references.push_back({std::move(path), line, std::move(resolve), scopes});
    }

    bool ThemeColor(std::string_view name, Color& color) override { return Theme::FindColor(name, color); }

    // Creates the object, places it, adds its components and then builds its children in the order
    // written. The scene is given for a root only; children get their parent instead.
    Object& Build(const ObjectSpec& element, Object* parent, Scene* scene) {
        Object& object = scene != nullptr ? CreateRoot(element.name, *scene) : Object::Create(element.name, parent);
        if (element.scope) {
            // Pushed before the components are added, so that references on the used root itself
            // are looked up in this scope too.
            scopes.push_back({&object, &element.formerNames});
        }
        Place(object, element);
        for (const ComponentSpec& component : element.components) {
            AddComponent(object, component);
        }
        for (const ObjectSpec& child : element.children) {
            Build(child, &object, nullptr);
        }
        if (element.scope) {
            scopes.pop_back();
        }
        return object;
    }

    // Runs after the whole tree exists. Each path is tried in the innermost used template first,
    // then in the ones around it, and last from the root of the tree. So a reference to "Label"
    // inside a used button finds that button's own label, even if the screen has another "Label"
    // earlier on.
    void Resolve(Object& root) {
        for (auto& reference : references) {
            Object* target = nullptr;
            for (auto scope = reference.scopes.rbegin(); scope != reference.scopes.rend() && target == nullptr;
                 ++scope) {
                target = Lookup(*scope->root, reference.path, *scope->formerNames);
            }
            if (target == nullptr) {
                target = Lookup(root, reference.path);
            }
            // The first object found decides. If it lacks the needed component, that is an error,
            // and the outer scopes are not tried.
            if (target == nullptr) {
                Error(reference.line, "no object " + reference.path + " in the template");
            } else if (!reference.resolve(*target)) {
                Error(reference.line, "the object " + reference.path + " lacks the component the field needs");
            }
        }
        references.clear();
    }

    // "Name" is the first object of that name at or below the root; "A/B" a path from there.
    static Object* Lookup(Object& root, std::string_view path, const std::vector<std::string>& formerNames = {}) {
        const std::size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        // With a root renamed from "Button" to "Ok", the path "Button/Label" still starts at the
        // root and goes on to "Label" below it.
        Object* start = AnswersTo(root.Name(), formerNames, first) ? &root : root.FindDeep(first);
        if (start == nullptr || slash == std::string_view::npos) {
            return start;
        }
        return start->Find(path.substr(slash + 1));
    }

private:
    struct Scope {
        Object* root;
        const std::vector<std::string>* formerNames;
    };
    struct Reference {
        std::string path;
        int line;
        std::function<bool(Object&)> resolve;
        std::vector<Scope> scopes;  // the used templates it stands in, outermost first
    };

    Object& CreateRoot(const std::string& name, Scene& scene) {
        Object& object = Object::Create(name, nullptr);
        (void)scene;  // roots are created in the active scene, which is the one being filled
        return object;
    }

    // The component joins its object before its fields are bound. Bind claims the attributes it
    // knows, and whatever is left over afterwards is reported, which is how a misspelt field name
    // comes to light.
    void AddComponent(Object& object, const ComponentSpec& element) {
        const ComponentKind* kind = ComponentRegistry::Find(element.kind);
        if (kind == nullptr) {
            return;  // told when the template was read
        }
        Component& component = object.AddComponent(kind->create());
        Fields fields = Fields::ForApply(element.attributes, *this);
        component.Bind(fields);
        for (const Attribute* unused : fields.Unused()) {
            Error(unused->line, element.kind + " has no field " + unused->name);
        }
    }

    // Collects all attributes first and applies them in a fixed order: anchors and pivot go to the
    // transform before Span reads them back from it, so a value the template leaves out counts
    // with the transform's own setting.
    void Place(Object& object, const ObjectSpec& element) {
        Placement placement;
        for (const Attribute& attribute : element.attributes) {
            Read(attribute, placement);
        }
        Transform& transform = object.GetTransform();
        if (placement.anchorMin) {
            transform.SetAnchorMin(*placement.anchorMin);
        }
        if (placement.anchorMax) {
            transform.SetAnchorMax(*placement.anchorMax);
        }
        if (placement.pivot) {
            transform.SetPivot(*placement.pivot);
        }
        // Each result holds the size delta in x and the position in y, for one axis; the two calls
        // below regroup them by axis. Both are computed before either setter runs, so Span sees
        // the transform's earlier size and position.
        const Vec2 size = Span(transform, placement, 0);
        const Vec2 other = Span(transform, placement, 1);
        transform.SetSizeDelta({size.x, other.x});
        transform.SetAnchoredPosition({size.y, other.y});
        if (placement.scale) {
            transform.SetLocalScale({placement.scale->x, placement.scale->y, 1});
        }
        if (placement.rotation) {
            transform.SetRotation(*placement.rotation);
        }
        if (placement.z) {
            transform.SetZ(*placement.z);
        }
        if (placement.active) {
            object.SetActive(*placement.active);
        }
    }

    // The size delta and the anchored position along one axis. Along a stretched axis (the anchors apart) the
    // object fills its parent less the insets (left and right, or bottom and top), and a width or height from a
    // used template no longer applies; along the other axis it has its width or height, and insets do not apply.
    // The position moves it from there.
    static Vec2 Span(const Transform& transform, const Placement& placement, int axis) {
        const bool stretched = axis == 0 ? transform.AnchorMin().x != transform.AnchorMax().x
                                         : transform.AnchorMin().y != transform.AnchorMax().y;
        const std::optional<float>& low = axis == 0 ? placement.left : placement.bottom;
        const std::optional<float>& high = axis == 0 ? placement.right : placement.top;
        const std::optional<float>& length = axis == 0 ? placement.width : placement.height;
        const std::optional<float>& shift = axis == 0 ? placement.x : placement.y;
        const float pivot = axis == 0 ? transform.Pivot().x : transform.Pivot().y;
        if (stretched) {
            // With left 10, right 30 and pivot 0.5 the size delta is -40 and the position 10 - 40
            // * 0.5 = -10. In a parent 200 wide, with anchors at 0 and 1, the object covers 10 to
            // 170; its middle, 90, lies 10 left of the parent's middle.
            const float sizeDelta = -(low.value_or(0) + high.value_or(0));
            return {sizeDelta, low.value_or(0) + sizeDelta * pivot + shift.value_or(0)};
        }
        const Vec2 current{axis == 0 ? transform.SizeDelta().x : transform.SizeDelta().y,
                           axis == 0 ? transform.AnchoredPosition().x : transform.AnchoredPosition().y};
        return {length.value_or(current.x), shift.value_or(current.y)};
    }

    // Stores one attribute in the placement. A later attribute of the same name replaces an
    // earlier one, and so the attributes of the using element win over those of the used template,
    // which stand before them in the list.
    void Read(const Attribute& attribute, Placement& placement) {
        const std::string& name = attribute.name;
        bool fits = true;
        const auto number = [&](std::optional<float>& into) {
            float value = 0;
            fits = FieldTraits<float>::Parse(attribute.value, value, *this, attribute.line);
            into = value;
        };
        const auto vector = [&](std::optional<Vec2>& into) {
            Vec2 value;
            fits = FieldTraits<Vec2>::Parse(attribute.value, value, *this, attribute.line);
            into = value;
        };
        if (name == "anchor") {
            const auto* preset = std::find_if(std::begin(ANCHOR_PRESETS), std::end(ANCHOR_PRESETS),
                                              [&](const AnchorPreset& p) { return p.name == attribute.value; });
            fits = preset != std::end(ANCHOR_PRESETS);
            if (fits) {
                // A preset sets three values at once. A "pivot" or "anchorMin" that comes after
                // "anchor" in the list refines it, while one that comes before is replaced. An
                // unknown preset leaves all three as they were.
                placement.anchorMin = preset->min;
                placement.anchorMax = preset->max;
                placement.pivot = preset->pivot;
            }
        } else if (name == "active") {
            bool value = true;
            fits = FieldTraits<bool>::Parse(attribute.value, value, *this, attribute.line);
            placement.active = value;
        } else if (name == "anchorMin") {
            vector(placement.anchorMin);
        } else if (name == "anchorMax") {
            vector(placement.anchorMax);
        } else if (name == "pivot") {
            vector(placement.pivot);
        } else if (name == "scale") {
            vector(placement.scale);
        } else {
            // All remaining attributes are plain numbers. The last case needs no test for "z"
            // because the parser lets through only the names in OBJECT_ATTRIBUTES.
            std::optional<float>* field = name == "x"          ? &placement.x
                                          : name == "y"        ? &placement.y
                                          : name == "width"    ? &placement.width
                                          : name == "height"   ? &placement.height
                                          : name == "left"     ? &placement.left
                                          : name == "right"    ? &placement.right
                                          : name == "top"      ? &placement.top
                                          : name == "bottom"   ? &placement.bottom
                                          : name == "rotation" ? &placement.rotation
                                                               : &placement.z;
            number(*field);
        }
        if (!fits) {
            Error(attribute.line, "\"" + attribute.value + "\" does not fit the attribute " + name);
        }
    }

    const Template& source;
    std::vector<Reference> references;
    // The used templates around the object being built, innermost last. Pushes and pops pair up in
    // Build, so it is empty again when the root is done.
    std::vector<Scope> scopes;
    int failures = 0;
};

// ---- Checking ----

class Checker : public FieldContext {
public:
    // Goes through the specs as the builder would, but adds its findings to the caller's list
    // instead of logging them.
    Checker(const Template& source, std::vector<std::string>& problems) : source(source), problems(problems) {}

    void Error(int line, std::string message) override {
        problems.push_back(source.File() + ":" + std::to_string(line) + ": " + message);
    }
    // The callback is dropped because it needs a real object. The check therefore finds a
    // reference to a missing object, but not one to an object that lacks the component.
    void DeferReference(std::string path, int line, std::function<bool(Object&)>) override {
        pending.push_back({std::move(path), line, scopes});
    }
    bool ThemeColor(std::string_view name, Color& color) override { return Theme::FindColor(name, color); }

    // Gathers the references of the whole tree before looking any of them up, since the lookup
    // falls back to the root. Clearing them at the end lets one checker serve several roots in
    // turn.
    void Check(const ObjectSpec& root) {
        Walk(root);
        for (const auto& [path, line, within] : pending) {
            // Looked for as the builder does: inside the innermost used template first, then outwards.
            const bool found = std::any_of(within.rbegin(), within.rend(),
                                           [&path = path](const ObjectSpec* scope) { return Exists(*scope, path); }) ||
                               Exists(root, path);
            if (!found) {
                Error(line, "no object " + path + " in the template");
            }
        }
        pending.clear();
    }

private:
    struct Pending {
        std::string path;
        int line;
        std::vector<const ObjectSpec*> scopes;  // as the builder's references keep them
    };

    // Keeps the scopes in the same way as Builder::Build, so that each reference is noted with the
    // used templates it stands in.
    void Walk(const ObjectSpec& element) {
        if (element.scope) {
            scopes.push_back(&element);
        }
        for (const ComponentSpec& component : element.components) {
            const ComponentKind* kind = ComponentRegistry::Find(component.kind);
            if (kind == nullptr) {
                Error(component.line, "no component is called " + component.kind);
                continue;
            }
            // A fresh component that belongs to no object reads the attributes as a built one would.
            std::unique_ptr<Component> probe = kind->create();
            Fields fields = Fields::ForApply(component.attributes, *this);
            // Bind runs here on a component without an object, so a kind whose Bind reaches for
            // its object cannot be checked this way.
            probe->Bind(fields);
            for (const Attribute* unused : fields.Unused()) {
                Error(unused->line, component.kind + " has no field " + unused->name);
            }
        }
        for (const ObjectSpec& child : element.children) {
            Walk(child);
        }
        if (element.scope) {
            scopes.pop_back();
        }
    }

    // Searches depth first in the order written: a child, then everything below it, then the next
    // child. The element itself is not tested; Exists does that beforehand.
    static const ObjectSpec* FindDeep(const ObjectSpec& element, std::string_view name) {
        for (const ObjectSpec& child : element.children) {
            if (child.name == name) {
                return &child;
            }
            if (const ObjectSpec* found = FindDeep(child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    // Only the first step may lie at any depth; each later one must be a direct child. For
    // "Panel/Row/Label" the first "Panel" found is followed, "Row" is sought among its children
    // and "Label" among those of "Row". If that fails, a second "Panel" elsewhere is not tried.
    static bool Exists(const ObjectSpec& root, std::string_view path) {
        std::size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        const ObjectSpec* at = AnswersTo(root.name, root.formerNames, step) ? &root : FindDeep(root, step);
        while (at != nullptr && slash != std::string_view::npos) {
            path = path.substr(slash + 1);
            slash = path.find('/');
            step = path.substr(0, slash);
            const auto next = std::find_if(at->children.begin(), at->children.end(),
                                           [&](const ObjectSpec& child) { return child.name == step; });
            at = next != at->children.end() ? &*next : nullptr;
        }
        return at != nullptr;
    }

    const Template& source;
    std::vector<std::string>& problems;
    std::vector<Pending> pending;
    std::vector<const ObjectSpec*> scopes;
};

}  // namespace

// Always returns a template, even when the text cannot be parsed; it then has no roots. Callers
// learn of trouble from the error list, which is only added to, not cleared.
std::shared_ptr<Template> Template::Parse(std::string_view text, std::string file, const Loader& load,
                                          std::vector<std::string>& errors) {
    auto parsed = std::make_shared<Template>();
    parsed->file = std::move(file);
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    // Given the template's copy of the file name, since the argument has just been moved from.
    Parser parser(text, parsed->file, load, errors);
    if (!result) {
        parser.Error(Lines(text).At(result.offset), result.description());
        return parsed;
    }
    const pugi::xml_node root = document.document_element();
    const std::string_view kind = root.name();
    if (kind == "scene") {
        parsed->scene = true;
        // Only the <object> elements directly below a scene become roots; others are passed over.
        for (const auto& child : root.children("object")) {
            parsed->roots.push_back(parser.ReadObject(child));
        }
    } else if (kind == "object") {
        parsed->roots.push_back(parser.ReadObject(root));
    } else {
        parser.Error(parser.LineOf(root),
                     "a template holds an <object> or a <scene>, not a <" + std::string(kind) + ">");
    }
    return parsed;
}

namespace {

// Looks at the object's own components first, then at its children, depth first. An empty value
// does not end the search: the first one with text is returned.
std::optional<std::string> FieldIn(const ObjectSpec& object, std::string_view component, std::string_view field) {
    for (const ComponentSpec& declared : object.components) {
        if (declared.kind != component) {
            continue;
        }
        for (const Attribute& attribute : declared.attributes) {
            if (attribute.name == field && !attribute.value.empty()) {
                return attribute.value;
            }
        }
    }
    for (const ObjectSpec& child : object.children) {
        if (auto value = FieldIn(child, component, field)) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Template::FieldOf(std::string_view component, std::string_view field) const {
    for (const ObjectSpec& root : roots) {
        if (auto value = FieldIn(root, component, field)) {
            return value;
        }
    }
    return std::nullopt;
}

// Builds the first root only, even when the template is a scene. The lifecycle is held until the
// references have been resolved, so the release comes when the fields that refer to other objects
// have been dealt with.
Object& Template::Instantiate(Object* parent) const {
    World& world = parent != nullptr ? parent->GetWorld() : World::Current();
    world.HoldLifecycle();
    Builder builder(*this);
    // Stands in for a template without roots, because the method returns a reference and so must
    // have an object to return.
    static const ObjectSpec EMPTY{"(empty)", {}, {}, {}, 0};
    Object& built = builder.Build(roots.empty() ? EMPTY : roots.front(), parent, nullptr);
    builder.Resolve(built);
    world.ReleaseLifecycle(built);
    return built;
}

// Each root is held, built, resolved and released by itself before the next one begins. A
// reference therefore cannot name an object under another root.
void Template::Fill(Scene& target) const {
    World& world = World::Current();
    for (const ObjectSpec& element : roots) {
        world.HoldLifecycle();
        Builder builder(*this);
        Object& built = builder.Build(element, nullptr, &target);
        builder.Resolve(built);
        world.ReleaseLifecycle(built);
    }
}

std::vector<std::string> Template::Check() const {
    std::vector<std::string> problems;
    Checker checker(*this, problems);
    // Checked root by root, as Fill builds them, so a path into another root is reported here as
    // well.
    for (const ObjectSpec& root : roots) {
        checker.Check(root);
    }
    return problems;
}

// ---- The theme ----

namespace {

struct ThemeTables {
    // The transparent std::less<> allows lookups by string_view without making a string first.
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, std::vector<Attribute>, std::less<>> styles;
};

ThemeTables& Tables() {
    static ThemeTables tables;
    return tables;
}

}  // namespace

void Theme::SetColor(std::string name, Color color) {
    Tables().colors[std::move(name)] = color;
}

// Leaves the colour untouched when the name is unknown, so the caller's value survives a failed
// lookup.
bool Theme::FindColor(std::string_view name, Color& color) {
    const auto& colors = Tables().colors;
    const auto found = colors.find(name);
    if (found == colors.end()) {
        return false;
    }
    color = found->second;
    return true;
}

void Theme::SetStyle(std::string name, std::vector<Attribute> attributes) {
    Tables().styles[std::move(name)] = std::move(attributes);
}

// The pointer leads into the table: it survives the adding of other styles but not Clear, and
// setting the same style again changes what it points to.
const std::vector<Attribute>* Theme::FindStyle(std::string_view name) {
    const auto& styles = Tables().styles;
    const auto found = styles.find(name);
    return found != styles.end() ? &found->second : nullptr;
}

void Theme::Clear() {
    Tables() = {};
}

// Adds to the theme without clearing it, so a second file can replace single colours and styles of
// the first. Text that cannot be parsed is reported before anything has changed.
void Theme::Load(std::string_view text, const std::string& file, std::vector<std::string>& errors) {
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    const Lines lines(text);
    const auto error = [&](std::ptrdiff_t offset, const std::string& message) {
        errors.push_back(file + ":" + std::to_string(lines.At(offset)) + ": " + message);
    };
    if (!result) {
        error(result.offset, result.description());
        return;
    }
    // Colours first, so that styles may name them whatever the order in the file.
    struct NullContext : FieldContext {
        void Error(int, std::string) override {}
        void DeferReference(std::string, int, std::function<bool(Object&)>) override {}
        bool ThemeColor(std::string_view name, Color& color) override { return FindColor(name, color); }
    } context;
    for (const auto& node : document.document_element().children("color")) {
        Color color;
        if (!FieldTraits<Color>::Parse(node.attribute("value").value(), color, context, 0)) {
            error(node.offset_debug(), "\"" + std::string(node.attribute("value").value()) + "\" is no colour");
            continue;
        }
        SetColor(node.attribute("name").value(), color);
    }
    for (const auto& node : document.document_element().children("style")) {
        std::vector<Attribute> attributes;
        for (const auto& attribute : node.attributes()) {
            if (std::string_view(attribute.name()) != "name") {
                // Values are stored as text without a check, since what fits depends on the
                // component a style is applied to.
                attributes.push_back({attribute.name(), attribute.value(), lines.At(node.offset_debug())});
            }
        }
        SetStyle(node.attribute("name").value(), std::move(attributes));
    }
}

}  // namespace engine
