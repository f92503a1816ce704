// Templates: screens, popups, widgets and scenes written as XML and built into live objects.
//
//     <object name="PopupInfo" use="ui/Dialog" anchor="stretch">
//       <PopupInfo title="#Title" body="#Body"/>
//       <object name="Ok" use="ui/PrimaryButton" anchor="bottom" y="48"><PopupButton ButtonId="ok"/></object>
//     </object>
//
// An <object> element makes an object. Its attributes place it: anchor (a preset: center, top, bottom, left,
// right, top-left, top-right, bottom-left, bottom-right, stretch, stretch-top, stretch-middle, stretch-bottom,
// stretch-left, stretch-center, stretch-right), anchorMin, anchorMax, pivot, x, y (a shift from the anchors),
// width and height (along an axis whose anchors are together), left, right, bottom and top (insets along an axis
// whose anchors are apart, where the object fills its parent), scale, rotation, z, active. Every other element inside
// it is a component, named by its registered kind; its attributes set the component's fields, after those of the theme
// style its `style` attribute names. `use` builds the object from another template first: this element's
// attributes and components then change that template's root (a component of a kind the root already has is
// changed, not added), and a child <object> named like one of the used template's children, without a `use` of
// its own, changes that child. A reference ("#Label") looks first inside the innermost used template it stands in,
// then outwards, so that a used widget's references stay its own; there the used template's root still answers
// to the name it had in it, however the using element renames it. A <scene> element holds several root objects.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Fields.h"

namespace engine {

class Object;
class Scene;

struct ComponentSpec {
    std::string kind;
    std::vector<Attribute> attributes;
    int line = 0;
};

struct ObjectSpec {
    std::string name;
    std::vector<Attribute> attributes;  // placement and activity
    std::vector<ComponentSpec> components;
    std::vector<ObjectSpec> children;
    int line = 0;
    // Built from another template: references made inside it look for their objects there first.
    bool scope = false;
    // Came from a used template, so that a child named like it changes it; siblings written side by side in one
    // template stay apart even when they share a name.
    bool inherited = false;
    // The names a renamed root had in the templates it was built from, which their own references still use.
    std::vector<std::string> formerNames;
};

class Template {
public:
    // Parses a template, building every `use` through `load` (which answers null for a missing one). Errors are
    // added as "file:line: message"; a template with errors is still answered as far as it could be read.
    using Loader = std::function<std::shared_ptr<const Template>(std::string_view logical)>;
    static std::shared_ptr<Template> Parse(std::string_view text, std::string file, const Loader& load,
                                           std::vector<std::string>& errors);

    const std::string& File() const { return file; }
    bool IsScene() const { return scene; }
    const std::vector<ObjectSpec>& Roots() const { return roots; }
    // What the first component of that kind, in the order the objects are written, sets a field to; nothing when
    // none sets it to anything.
    std::optional<std::string> FieldOf(std::string_view component, std::string_view field) const;

    // Builds the template's first root under a parent (a root of the active scene when null) and runs the
    // life-cycle calls of what it built once its references are resolved. Errors are logged.
    Object& Instantiate(Object* parent = nullptr) const;
    // Builds every root into a scene.
    void Fill(Scene& scene) const;

    // What is wrong with the template beyond its syntax: unknown components, fields that do not exist or do not
    // read, references to objects that are not there.
    std::vector<std::string> Check() const;

private:
    std::string file;
    bool scene = false;
    std::vector<ObjectSpec> roots;
};

// The theme: named colours and the named sets of attributes that components take as styles.
class Theme {
public:
    static void SetColor(std::string name, Color color);
    static bool FindColor(std::string_view name, Color& color);
    static void SetStyle(std::string name, std::vector<Attribute> attributes);
    static const std::vector<Attribute>* FindStyle(std::string_view name);
    static void Clear();
    // Reads a <theme> of <color name value/> and <style name .../> elements; errors as for templates.
    static void Load(std::string_view text, const std::string& file, std::vector<std::string>& errors);
};

}  // namespace engine
