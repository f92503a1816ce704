/*
 * Turns clip XML into curves and events, applies them to scene objects, and moves a play position
 * along them. Parsing sorts keys by time, and interpolation depends on that order for its binary
 * search. Each move of a playhead adds to an unwrapped time, works out which events the move
 * passed, calls them on the target's components, then folds the time into the clip and samples the
 * curves there. Alpha values go first to a process-wide list of hooks, and to a Graphic only when
 * no hook takes the object.
 */
#include "engine/motion/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <pugixml.hpp>

#include "base/Log.h"
#include "engine/motion/AssetText.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextMarkup.h"

namespace engine::motion {

namespace {

// Built on the first call, so a hook may be added during static initialisation, whatever order the
// source files are initialised in.
std::vector<AlphaHook>& AlphaHooks() {
    static std::vector<AlphaHook> hooks;
    return hooks;
}

// Play times add up frame by frame, so a time meant to land on a key or an event may fall a hair short of it.
constexpr double TIME_EPSILON = 1e-6;

// fmod keeps the sign of the value, so a negative rest is moved up by one period: -0.25 with
// period 1 gives 0.75. The period must not be 0.
double PositiveModulo(double value, double period) {
    const double rest = std::fmod(value, period);
    return rest < 0 ? rest + period : rest;
}

class ClipReader : XmlAssetReader {
public:
    ClipReader(std::string_view xml, const std::string& file, std::vector<std::string>& errors)
        : XmlAssetReader(xml, file, errors) {}

    // Null only when the root element is not accepted. Later errors are recorded and reading goes
    // on, so one bad curve or event does not cost the rest of the clip.
    std::shared_ptr<AnimationClip> Read() {
        pugi::xml_document document;
        const pugi::xml_node root = Root(document, "clip");
        if (!root) {
            return nullptr;
        }
        auto clip = std::make_shared<AnimationClip>();
        clip->name = root.attribute("name").as_string();
        clip->frameRate = root.attribute("frameRate").as_float(60);
        // The null default tells an absent attribute from a wrong one: absent keeps Once silently,
        // an unknown word is reported and then falls back to Once.
        if (const char* wrap = root.attribute("wrap").as_string(nullptr)) {
            const auto found = base::EnumFromName<WrapMode>(wrap);
            if (!found) {
                Error(root, std::string("unknown wrap mode ") + wrap);
            }
            clip->wrap = found.value_or(WrapMode::Once);
        }
        float last = 0;
        for (const pugi::xml_node& node : root.children()) {
            if (node.type() != pugi::node_element) {
                continue;
            }
            const std::string_view name = node.name();
            if (name == "curve") {
                if (auto curve = ReadCurve(node)) {
                    // ReadCurve has sorted the keys, so the back one is the latest.
                    last = std::max(last, curve->keys.empty() ? 0 : curve->keys.back().time);
                    clip->curves.push_back(std::move(*curve));
                }
            } else if (name == "event") {
                ClipEvent event{node.attribute("time").as_float(), node.attribute("call").as_string(),
                                node.attribute("argument").as_string()};
                if (event.call.empty()) {
                    Error(node, "an event needs the operation to call");
                    continue;
                }
                last = std::max(last, event.time);
                clip->events.push_back(std::move(event));
            } else {
                Error(node, "unknown element <" + std::string(name) + "> in a clip");
            }
        }
        // Stable, so events at the same time keep their file order, which is also the order they
        // are called in.
        std::ranges::stable_sort(clip->events, std::less<>(), &ClipEvent::time);
        // A written length wins over the latest key or event, even when it is shorter.
        clip->length = root.attribute("length").as_float(last);
        return clip;
    }

private:
    // An unknown property drops the whole curve, because the property decides how key values are
    // read. A bad colour or ease inside a key only falls back to a default, and the key keeps its
    // place in time.
    std::optional<ClipCurve> ReadCurve(const pugi::xml_node& node) {
        ClipCurve curve;
        curve.path = node.attribute("path").as_string();
        const std::string_view property = node.attribute("property").as_string();
        const auto found = base::EnumFromName<ClipProperty>(property);
        if (!found) {
            Error(node, "unknown property \"" + std::string(property) + "\" in a curve");
            return std::nullopt;
        }
        curve.property = *found;
        // Active holds its value between keys unless the file says step="false". It then ramps
        // like a number and switches where it crosses 0.5 in Sample.
        curve.step = node.attribute("step").as_bool(curve.property == ClipProperty::Active);
        for (const pugi::xml_node& keyNode : node.children("key")) {
            ClipKey key;
            key.time = keyNode.attribute("time").as_float();
            const std::string_view value = keyNode.attribute("value").as_string();
            if (curve.property == ClipProperty::Color) {
                const auto color = ui::ParseTagColor(value);
                if (!color) {
                    Error(keyNode, "\"" + std::string(value) + "\" is no colour");
                }
                key.color = color.value_or(WHITE);
            } else if (curve.property == ClipProperty::Active && (value == "true" || value == "false")) {
                // Stored as 1 and 0 to fit the 0.5 threshold in Sample; other text for this
                // property is read as a number.
                key.value = value == "true" ? 1 : 0;
            } else {
                key.value = keyNode.attribute("value").as_float();
            }
            if (const char* ease = keyNode.attribute("ease").as_string(nullptr)) {
                key.ease = EaseByName(ease);
                if (!key.ease) {
                    Error(keyNode, std::string("unknown ease ") + ease);
                }
            }
            curve.keys.push_back(key);
        }
        // Keys that share a time keep their file order, which allows a jump. With values 5 and
        // then 8 both at time 1, the curve runs towards 5 before that time and gives 8 from it on,
        // if a later key follows.
        std::ranges::stable_sort(curve.keys, std::less<>(), &ClipKey::time);
        return curve;
    }
};

// The stretch of keys that time falls in, and how far along it is (already eased).
template <class Get>
auto Interpolate(const std::vector<ClipKey>& keys, bool step, float time, Get get) {
    using Value = decltype(get(keys.front()));
    // Before the first key its value holds, and after the last key that one's does. The list must
    // not be empty, which Value and ColorAt check before calling.
    if (time <= keys.front().time || keys.size() == 1) {
        return get(keys.front());
    }
    if (time >= keys.back().time) {
        return get(keys.back());
    }
    // The returns above leave a time strictly between the first and last key, so next is neither
    // the beginning nor the end and next - 1 exists.
    const auto next = std::ranges::upper_bound(keys, time, std::less<>(), &ClipKey::time);
    const ClipKey& from = *(next - 1);
    if (step) {
        return get(from);
    }
    const float span = next->time - from.time;
    // With keys 0.8 at time 0 and 1 at 0.35, time 0.07 gives progress 0.2 and, without an ease,
    // the value 0.84.
    const float progress = span > 0 ? (time - from.time) / span : 1;
    const float eased = from.ease ? Evaluate(*from.ease, progress) : progress;
    return Value(Lerp(get(from), get(*next), eased));
}

}  // namespace

float ClipCurve::Value(float time) const {
    return keys.empty() ? 0 : Interpolate(keys, step, time, [](const ClipKey& key) { return key.value; });
}

Color ClipCurve::ColorAt(float time) const {
    return keys.empty() ? WHITE : Interpolate(keys, step, time, [](const ClipKey& key) { return key.color; });
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view xml, const std::string& file,
                                                    std::vector<std::string>& errors) {
    return ClipReader(xml, file, errors).Read();
}

// Errors inside a clip are logged but do not discard it: what could be read is returned. Each call
// parses anew and answers a separate clip object.
std::shared_ptr<const AnimationClip> AnimationClip::Load(std::string_view logical) {
    const auto asset = ReadAssetText(logical, ".clip.xml", "animation clip");
    if (!asset) {
        return nullptr;
    }
    std::vector<std::string> errors;
    auto clip = Parse(asset->text, asset->file, errors);
    LogErrors(errors);
    return clip;
}

// For length 2, a loop shows time 5 as 1 and -0.5 as 1.5, while pingPong shows 3 as 1, on its way
// back. A loop at exactly its length shows the start again. Once and clampForever both clamp to
// the two ends. The early return keeps a zero length out of the modulo.
float AnimationClip::WrapTime(double time) const {
    if (length <= 0) {
        return 0;
    }
    switch (wrap) {
        case WrapMode::Loop: return static_cast<float>(PositiveModulo(time, length));
        case WrapMode::PingPong: {
            const double folded = PositiveModulo(time, 2.0 * length);
            return static_cast<float>(folded <= length ? folded : 2.0 * length - folded);
        }
        default: return static_cast<float>(std::clamp(time, 0.0, static_cast<double>(length)));
    }
}

// Curves apply in list order, so the later of two curves on the same property wins. Paths are
// looked up on each call, and a curve whose object is not found is skipped silently.
void AnimationClip::Sample(Object& root, float time) const {
    for (const ClipCurve& curve : curves) {
        Object* target = curve.path.empty() ? &root : root.Find(curve.path);
        if (target == nullptr || curve.keys.empty()) {
            continue;
        }
        Transform& transform = target->GetTransform();
        const float value = curve.property == ClipProperty::Color ? 0 : curve.Value(time);
        // Read afresh for each curve: an x curve followed by a y curve on the same object must
        // keep the x just set.
        const Vec2 position = transform.AnchoredPosition();
        const Vec3 scale = transform.LocalScale();
        switch (curve.property) {
            case ClipProperty::X: transform.SetAnchoredPosition({value, position.y}); break;
            case ClipProperty::Y: transform.SetAnchoredPosition({position.x, value}); break;
            case ClipProperty::Scale: transform.SetLocalScale({value, value, scale.z}); break;
            case ClipProperty::ScaleX: transform.SetLocalScale({value, scale.y, scale.z}); break;
            case ClipProperty::ScaleY: transform.SetLocalScale({scale.x, value, scale.z}); break;
            case ClipProperty::Rotation: transform.SetRotation(value); break;
            case ClipProperty::Active: target->SetActive(value >= 0.5f); break;
            case ClipProperty::Alpha: {
                const auto& hooks = AlphaHooks();
                bool set = false;
                // Walks from the newest hook and stops at the first that answers a setter. A hook
                // must not add another one while it is being asked, since that could reallocate
                // the list under this loop.
                for (auto hook = hooks.rbegin(); hook != hooks.rend() && !set; ++hook) {
                    if (auto setter = (*hook)(*target)) {
                        setter(value);
                        set = true;
                    }
                }
                if (auto* graphic = target->GetComponent<ui::Graphic>(); !set && graphic != nullptr) {
                    graphic->SetAlpha(value);
                }
                break;
            }
            case ClipProperty::Color:
                if (auto* graphic = target->GetComponent<ui::Graphic>()) {
                    graphic->SetColor(curve.ColorAt(time));
                }
                break;
        }
    }
}

// Nothing here takes a hook out again, so whatever it captures must stay valid for as long as
// clips are sampled.
void AddAlphaHook(AlphaHook hook) {
    AlphaHooks().push_back(std::move(hook));
}

bool InvokeOperation(Object& object, std::string_view call, std::string_view argument) {
    // The components are collected before any is called, because an operation may add or destroy
    // components on this object. The Refs then show which ones are still there.
    std::vector<Ref<Component>> components;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        components.emplace_back(&object.ComponentAt(i));
    }
    bool found = false;
    for (const Ref<Component>& component : components) {
        if (!component || component->IsDestroying()) {
            continue;
        }
        // Dispatch goes through Bind: the fields carry the call and its argument, and a component
        // runs the operation when its Bind declares a method of that name. So Bind also runs for
        // components that lack the operation.
        Fields fields = Fields::ForInvoke(call, argument);
        World::Guard([&] { component->Bind(fields); }, "the operation " + std::string(call) + " on " + object.Name());
        // No early exit: each component that has the operation gets the call.
        found = found || fields.Invoked();
    }
    if (!found) {
        base::Log::Warning("No component on " + object.Name() + " has the operation " + std::string(call));
    }
    return found;
}

// Speed 0 counts as forward, so a clip halted at its end is still out. The tolerance makes
// 0.4999995 count as the end of a clip of length 0.5.
bool ClipPlayhead::RanOut(const AnimationClip& clip) const {
    return wrap == WrapMode::Once && (speed >= 0 ? time >= clip.length - TIME_EPSILON : time <= TIME_EPSILON);
}

bool ClipPlayhead::Advance(const AnimationClip& clip, double seconds, Object& target) {
    const double before = time;
    time += seconds * speed;
    // Only the first move includes its own starting point, so an event at time 0 fires even when
    // that move is of 0 seconds.
    const bool inclusive = !started;
    started = true;
    const double low = std::min(before, time);
    const double high = std::max(before, time);
    const bool forward = time >= before;
    // The start of a move is left out and its end taken in, so adjoining moves do not fire an
    // event twice. A move ending at 0.2499995 fires an event at 0.25; the next one, starting
    // there, finds it within the tolerance and leaves it out.
    auto passed = [&](double at) {
        // Strictly past the last position (an event there fired already), but for the very first move.
        const bool fromSide = forward ? (at > before + TIME_EPSILON || (inclusive && at >= before - TIME_EPSILON))
                                      : (at < before - TIME_EPSILON || (inclusive && at <= before + TIME_EPSILON));
        return fromSide && at >= low - TIME_EPSILON && at <= high + TIME_EPSILON;
    };
    // Where each event falls on the unwrapped time line: once, or once a loop.
    std::vector<std::pair<double, const ClipEvent*>> due;
    const double length = clip.length;
    const bool periodic = length > 0 && (wrap == WrapMode::Loop || wrap == WrapMode::PingPong);
    // A pingPong period is the way there and back: in a clip of length 1, an event at 0.25 lies at
    // 0.25 and at 1.75.
    const double period = wrap == WrapMode::PingPong ? 2 * length : length;
    for (const ClipEvent& event : clip.events) {
        if (!periodic) {
            if (passed(event.time)) due.emplace_back(event.time, &event);
            continue;
        }
        // Visits each period the move touches, so a long frame misses no loop. With a looping
        // length of 1, a move from 0.9 to 2.1 tries periods 0 to 2, and an event at 0.5 fires
        // once, at 1.5.
        for (double k = std::floor((low - TIME_EPSILON) / period); k <= std::floor((high + TIME_EPSILON) / period);
             ++k) {
            const double at = k * period + event.time;
            if (passed(at)) due.emplace_back(at, &event);
            const double back = k * period + 2 * length - event.time;
            if (wrap == WrapMode::PingPong && event.time < length && back != at && passed(back)) {
                due.emplace_back(back, &event);
            }
        }
    }
    // Events are called in the order the play meets them, so latest first when it runs backwards.
    std::ranges::stable_sort(
        due, [forward](const auto& a, const auto& b) { return forward ? a.first < b.first : a.first > b.first; });
    // An operation may destroy the target; the remaining events and the sampling are then skipped.
    const Ref<Object> alive(target);
    for (const auto& [at, event] : due) {
        if (alive) {
            InvokeOperation(target, event->call, event->argument);
        }
    }
    const bool out = RanOut(clip);
    if (alive) {
        // Sampling follows the events, so the curves have the last word on a property that an
        // operation has also set.
        clip.Sample(target, clip.WrapTime(time));
    }
    return !out;
}

}  // namespace engine::motion
