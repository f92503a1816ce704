/*
 * Parses the text of one template and walks its tree, handing each element to the functions in
 * CHECKS, which append a Problem for whatever they find wrong. Text that does not parse gives a
 * single problem and no element is looked at. Otherwise the problems gather in document order, so
 * one run reports all the bad references of a file.
 */
#include "tools/content/builder/TemplateCheck.h"

#include <array>

#include <fmt/format.h>
#include <pugixml.hpp>

namespace content {

namespace {

// What a check sees of one element.
struct Element {
    const std::filesystem::path& file;
    std::string_view text;
    pugi::xml_node node;
    const ContentIndex& index;

    // The offset counts from the start of the parsed buffer, so text must be that same buffer for
    // the line to be right.
    int Line() const { return LineAt(text, static_cast<std::size_t>(node.offset_debug())); }
};

using Check = void (*)(const Element& element, std::vector<Problem>& problems);

// An attribute whose value names content of a kind; a null element name stands for any element.
struct Reference {
    const char* element;
    const char* attribute;
    Kind kind;
    std::string_view what;
};

// An element may match several rows: <object use="door" sprite="knob"> is looked up once as a
// template and once as a sprite. On other elements "use" is ignored.
constexpr std::array<Reference, 3> REFERENCES{{
    {"object", "use", Kind::TEMPLATE, "template"},
    {nullptr, "sprite", Kind::SPRITE, "sprite"},
    {nullptr, "sound", Kind::SOUND, "sound"},
}};

void CheckReferences(const Element& element, std::vector<Problem>& problems) {
    for (const Reference& reference : REFERENCES) {
        if (reference.element != nullptr && std::string_view(element.node.name()) != reference.element) {
            continue;
        }
        // A missing attribute yields a null handle whose value is an empty string, so the name can
        // be read before the attribute is tested. An attribute that is present but empty names
        // nothing and passes.
        const pugi::xml_attribute attribute = element.node.attribute(reference.attribute);
        const std::string_view name = attribute.value();
        if (attribute && !name.empty() && !element.index.Has(reference.kind, name)) {
            problems.push_back({element.file, element.Line(),
                                fmt::format("<{} {}=\"{}\"> names no existing {}", element.node.name(),
                                            reference.attribute, name, reference.what)});
        }
    }
}

constexpr std::array<Check, 1> CHECKS{CheckReferences};

}  // namespace

std::vector<Problem> CheckTemplate(const std::filesystem::path& file, std::string_view text,
                                   const ContentIndex& index) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        return {{file, LineAt(text, static_cast<std::size_t>(parsed.offset)),
                 std::string("malformed XML: ") + parsed.description()}};
    }
    std::vector<Problem> problems;
    struct Walker : pugi::xml_tree_walker {
        Walker(const std::filesystem::path& file, std::string_view text, const ContentIndex& index,
               std::vector<Problem>& problems)
            : file(file), text(text), index(index), problems(problems) {}
        bool for_each(pugi::xml_node& node) override {
            // The traversal also visits text and other nodes, which have no attributes to check.
            // Returning true below keeps it going to the end.
            if (node.type() == pugi::node_element) {
                const Element element{file, text, node, index};
                for (const Check check : CHECKS) check(element, problems);
            }
            return true;
        }
        const std::filesystem::path& file;
        std::string_view text;
        const ContentIndex& index;
        std::vector<Problem>& problems;
    } walker(file, text, index, problems);
    document.traverse(walker);
    return problems;
}

}  // namespace content
