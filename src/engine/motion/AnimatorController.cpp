/*
 * Reads animator XML into parameters, states and transitions, and looks them up by name. Elements
 * are handled in file order, and a transition is checked against what has been read so far, so the
 * states and parameters it uses must stand above it. Errors are collected while reading goes on,
 * and the controller comes back with whatever was usable. Clips are fetched through a loader
 * passed to Parse; Load supplies the one that reads them from the assets.
 */
#include "engine/motion/AnimatorController.h"

#include <algorithm>

#include <pugixml.hpp>

#include "base/Log.h"
#include "engine/motion/AssetText.h"

namespace engine::motion {

namespace {

class ControllerReader : XmlAssetReader {
public:
    ControllerReader(std::string_view xml, const std::string& file, const AnimatorController::ClipLoader& loadClip,
                     std::vector<std::string>& errors)
        : XmlAssetReader(xml, file, errors), loadClip(loadClip) {}

    // Null only when the root is not accepted as an animator.
    std::shared_ptr<AnimatorController> Read() {
        pugi::xml_document document;
        const pugi::xml_node root = Root(document, "animator");
        if (!root) {
            return nullptr;
        }
        auto controller = std::make_shared<AnimatorController>();
        for (const pugi::xml_node& node : root.children()) {
            if (node.type() != pugi::node_element) {
                continue;
            }
            const std::string_view name = node.name();
            if (name == "parameter") {
                ReadParameter(node, *controller);
            } else if (name == "state") {
                ReadState(node, *controller);
            } else if (name == "transition") {
                ReadTransition(node, *controller);
            } else {
                Error(node, "unknown element <" + std::string(name) + "> in an animator");
            }
        }
        // Resolved after the children, because both the fallback to the first state and the check
        // need the full list.
        controller->defaultState = root.attribute("default").as_string();
        if (controller->defaultState.empty() && !controller->states.empty()) {
            controller->defaultState = controller->states.front().name;
        }
        // Only reported: the controller is still returned, and an Animator with it stays without a
        // state until Play names one.
        if (!controller->defaultState.empty() && controller->FindState(controller->defaultState) == nullptr) {
            Error(root, "no state " + controller->defaultState + " to start in");
        }
        return controller;
    }

private:
    void ReadParameter(const pugi::xml_node& node, AnimatorController& controller) {
        const std::string_view type = node.attribute("type").as_string("bool");
        const auto found = base::EnumFromName<ParameterType>(type);
        if (!found) {
            Error(node, "unknown parameter type " + std::string(type));
            return;
        }
        const pugi::xml_attribute value = node.attribute("default");
        // All parameter types share one float. A bool's "true" becomes 1, the other types are read
        // as numbers, and a missing default gives 0 for each.
        const float initial = *found == ParameterType::Bool ? (value.as_bool() ? 1.0f : 0.0f) : value.as_float();
        controller.parameters.push_back({node.attribute("name").as_string(), *found, initial});
    }

    void ReadState(const pugi::xml_node& node, AnimatorController& controller) {
        AnimatorStateSpec state{node.attribute("name").as_string(), node.attribute("clip").as_string(), nullptr,
                                node.attribute("speed").as_float(1)};
        if (state.name.empty()) {
            Error(node, "a state needs a name");
            return;
        }
        // A state may leave out its clip on purpose; only a path that fails to load is an error.
        if (!state.clipPath.empty()) {
            state.clip = loadClip(state.clipPath);
            if (!state.clip) {
                Error(node, "no clip " + state.clipPath);
            }
        }
        // A state whose clip failed is kept, so transitions that name it still resolve. It then
        // behaves as a state of length 0.
        controller.states.push_back(std::move(state));
    }

    void ReadTransition(const pugi::xml_node& node, AnimatorController& controller) {
        AnimatorTransition transition;
        // Without a from, the transition can leave whichever state is current, other than its own
        // target.
        transition.from = node.attribute("from").as_string("any");
        transition.to = node.attribute("to").as_string();
        // Stays unset when the attribute is absent, in which case the transition does not wait for
        // the clip at all.
        if (const pugi::xml_attribute exit = node.attribute("exitTime")) {
            transition.exitTime = exit.as_float();
        }
        for (const pugi::xml_node& when : node.children("when")) {
            AnimatorCondition condition;
            condition.parameter = when.attribute("parameter").as_string();
            // The default test fits bools and triggers, so such a condition needs only the
            // parameter's name.
            const std::string_view test = when.attribute("is").as_string("true");
            const auto found = base::EnumFromName<AnimatorCondition::Test>(test);
            if (!found) {
                Error(when, "unknown test " + std::string(test));
                continue;
            }
            condition.test = *found;
            condition.value = when.attribute("value").as_float();
            // The condition is kept after the error. Animator reads an unknown parameter as 0, so
            // a "true" test on it fails and a "false" test passes.
            if (controller.FindParameter(condition.parameter) == nullptr) {
                Error(when, "no parameter " + condition.parameter);
            }
            transition.conditions.push_back(std::move(condition));
        }
        // Animator::Update dereferences the target state without a check, so a transition to an
        // unknown one must not get into the list.
        const bool known = controller.FindState(transition.to) != nullptr &&
                           (transition.from == "any" || controller.FindState(transition.from) != nullptr);
        if (!known) {
            Error(node, "a transition names a state that is not declared before it");
            return;
        }
        controller.transitions.push_back(std::move(transition));
    }

    // Held by reference, so the loader has to outlive the reader. Parse meets this by using the
    // reader only within its own call.
    const AnimatorController::ClipLoader& loadClip;
};

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view xml, const std::string& file,
                                                              const ClipLoader& loadClip,
                                                              std::vector<std::string>& errors) {
    return ControllerReader(xml, file, loadClip, errors).Read();
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view logical) {
    const auto asset = ReadAssetText(logical, ".animator.xml", "animator");
    if (!asset) {
        return nullptr;
    }
    std::vector<std::string> errors;
    // Each state gets its clip from a separate Load call, so two states naming the same path hold
    // separate clip objects. Errors inside a clip are logged by that call and do not join this
    // list.
    auto controller = Parse(
        asset->text, asset->file, [](std::string_view clip) { return AnimationClip::Load(clip); }, errors);
    LogErrors(errors);
    return controller;
}

// A linear search in which the first of several equal names wins. The pointer leads into the
// vector, so it holds only while the controller lives and its states are not changed; Animator
// keeps one as its current state.
const AnimatorStateSpec* AnimatorController::FindState(std::string_view name) const {
    const auto found = std::ranges::find(states, name, &AnimatorStateSpec::name);
    return found == states.end() ? nullptr : &*found;
}

// Null for an unknown name, which the reader reports and Animator::Consume passes over. The
// pointer has the same lifetime as one from FindState.
const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    const auto found = std::ranges::find(parameters, name, &AnimatorParameter::name);
    return found == parameters.end() ? nullptr : &*found;
}

}  // namespace engine::motion
