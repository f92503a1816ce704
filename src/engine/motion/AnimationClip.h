// Keyframe clips: curves that move properties of an object and the objects below it over time, and events that
// call named operations of the animated object's components. Clips are assets with the extension ".clip.xml":
//
//     <clip length="0.5" frameRate="60" wrap="once">
//       <curve path="Panel" property="scale">
//         <key time="0" value="0.8" ease="OutBack"/>
//         <key time="0.35" value="1"/>
//       </curve>
//       <curve path="" property="alpha"><key time="0" value="0"/><key time="0.2" value="1"/></curve>
//       <curve path="Panel/Title" property="color"><key time="0" value="#FFFFFF00"/><key time="0.5"
//       value="white"/></curve> <event time="0.5" call="OnShowed"/> <event time="0.25" call="Say" argument="hello"/>
//     </clip>
//
// `path` names an object below the animated one ("" or absent: the animated object itself). Properties: x and y
// (the anchored position), scale (both axes), scaleX, scaleY, rotation (degrees), alpha (of a canvas group, through
// an alpha hook, else of a Graphic), color (of a Graphic: "#RRGGBB", "#RRGGBBAA", a colour name or "@theme"), and
// active (on at 0.5 and above; it steps). A key's `ease` shapes the stretch that starts at it (linear by default);
// `step="true"` on a curve holds each key until the next. `wrap` is once, loop, pingPong or clampForever; the
// length defaults to the last key or event.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Enum.h"
#include "engine/core/Math.h"
#include "engine/motion/Ease.h"

namespace engine {
class Object;
}

namespace engine::motion {

// The words clip files write for these.
enum class WrapMode { Once, Loop, PingPong, ClampForever };
constexpr auto EnumNames(WrapMode) {
    return std::to_array<base::EnumEntry<WrapMode>>({{WrapMode::Once, "once"},
                                                     {WrapMode::Loop, "loop"},
                                                     {WrapMode::PingPong, "pingPong"},
                                                     {WrapMode::ClampForever, "clampForever"}});
}

enum class ClipProperty { X, Y, Scale, ScaleX, ScaleY, Rotation, Alpha, Color, Active };
constexpr auto EnumNames(ClipProperty) {
    using P = ClipProperty;
    return std::to_array<base::EnumEntry<P>>({{P::X, "x"},
                                              {P::Y, "y"},
                                              {P::Scale, "scale"},
                                              {P::ScaleX, "scaleX"},
                                              {P::ScaleY, "scaleY"},
                                              {P::Rotation, "rotation"},
                                              {P::Alpha, "alpha"},
                                              {P::Color, "color"},
                                              {P::Active, "active"}});
}

struct ClipKey {
    float time = 0;
    float value = 0;
    Color color;
    std::optional<motion::Ease> ease;
};

struct ClipCurve {
    std::string path;
    ClipProperty property = ClipProperty::X;
    bool step = false;
    std::vector<ClipKey> keys;  // by time

    float Value(float time) const;
    Color ColorAt(float time) const;
};

struct ClipEvent {
    float time = 0;
    std::string call;
    std::string argument;
};

class AnimationClip {
public:
    // Reads a clip; errors go to `errors` as "file:line: message", and a clip with errors is answered as far as
    // it could be read (null only when it is no clip at all).
    static std::shared_ptr<AnimationClip> Parse(std::string_view xml, const std::string& file,
                                                std::vector<std::string>& errors);
    // A clip by logical path from the current assets; null, with the error logged, when missing or broken.
    static std::shared_ptr<const AnimationClip> Load(std::string_view logical);

    // The name the clip plays under, when its file gives one (`<clip name="Hint in">`, a name a path cannot have);
    // else the last part of its path.
    std::string name;
    float length = 0;
    float frameRate = 60;
    WrapMode wrap = WrapMode::Once;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;  // by time

    // Sets every curve's property on the objects below root as they are at time (already wrapped into the clip).
    void Sample(Object& root, float time) const;
    // The time within the clip that an unwrapped play time shows.
    float WrapTime(double time) const;
};

// How a property that is not a Graphic's takes an animated alpha: a hook answers a setter for the object (a
// canvas group's, say) or nothing. Hooks added later are asked first; a Graphic's alpha is the last resort.
using AlphaHook = std::function<std::function<void(float)>(Object&)>;
void AddAlphaHook(AlphaHook hook);

// Calls the named operation (with its text argument) of every component on the object that has one, logging
// what they throw; false, with a warning, when none has it.
bool InvokeOperation(Object& object, std::string_view call, std::string_view argument);

// A clip's play position: advances it, calls the events passed and samples it on the object.
struct ClipPlayhead {
    double time = 0;  // seconds into the play, unwrapped: a looping clip goes past its length
    float speed = 1;
    WrapMode wrap = WrapMode::Once;
    bool started = false;  // once it has moved; the events at the very start fire on the first move

    // Moves by seconds times the speed, calling the events passed and sampling. Answers false when a clip that
    // plays once has run out at either end (it is then sampled at that end).
    bool Advance(const AnimationClip& clip, double seconds, Object& target);
    // Whether the play time has left the clip in the direction of play.
    bool RanOut(const AnimationClip& clip) const;
};

}  // namespace engine::motion
