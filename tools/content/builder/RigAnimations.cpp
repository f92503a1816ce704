#include "tools/content/builder/RigAnimations.h"

#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include <fmt/format.h>

namespace content {

namespace {

constexpr double IDLE_LENGTH = 6;          // two breaths
constexpr double BREATH_RISE = 1.6;        // units the shoulders and head lift
constexpr double KEY_STEP = 0.25;          // seconds between the keys of a smooth curve
constexpr std::array BLINKS = {2.6, 5.1};  // seconds into the idle loop
constexpr double BLINK_LENGTH = 0.14;      // seconds the lids stay closed
constexpr double EXPRESSION_LENGTH = 2.4;
constexpr double STEAM_LENGTH = 3;
constexpr double STEAM_RISE = 36;
constexpr double LEVEL_IN_LENGTH = 1.6;
constexpr double LEVEL_IN_STRIDE = 14;  // units of the step in, sideways
constexpr double LEVEL_IN_DIP = 5;      // units the figure sinks with the stride
constexpr double LEVEL_IN_NEAR = 1.03;  // its scale once it has come nearer
constexpr const char* LEVEL_IN_FACE = "cts_flirty";
constexpr std::array LEVEL_IN_BLINK = {1.0};  // once the head has turned

// How each expression holds the face beyond its brows and mouth pictures.
struct Face {
    const char* name;
    double browLift;  // units upwards
    double lids;      // the eyes' height as a scale
    double mouth;     // the mouth's scale
    double tilt;      // the head's turn in degrees, counter-clockwise
};

constexpr std::array FACES = {
    Face{"idle", 0, 1, 1, 0},
    Face{"happy", 2, 0.92, 1.06, 2},
    Face{"angry", -3, 0.86, 1, 0},
    Face{"flirty", 1, 0.76, 1, -4},
    Face{"sad", 1, 0.86, 0.95, 3},
    Face{"surprised", 5, 1.14, 1.1, 0},
    Face{"embarrassed", 2, 0.8, 0.95, -3},
    Face{"suspicious", -1, 0.66, 1, 2},
    Face{"thinking", 2, 0.9, 1, 5},
    Face{"cts_flirty", 2, 0.7, 1, -5},
    Face{"serious", -2, 0.9, 1, 0},
    Face{"evil", -3, 0.72, 1.04, -2},
    Face{"excited", 4, 1.1, 1.1, 1},
};

const Face& FaceOf(const std::string& expression) {
    for (const Face& face : FACES) {
        if (expression == face.name) return face;
    }
    return FACES.front();
}

base::Json Vec(double time, double x, double y) {
    return base::Json::Object().Set("time", time).Set("x", x).Set("y", y);
}

base::Json Angle(double time, double value) {
    return base::Json::Object().Set("time", time).Set("value", value);
}

double Round(double value) {
    return std::round(value * 1000) / 1000;
}

// Breathing: a rise and fall of the torso, keyed densely enough to read as a smooth curve.
base::Json Breath() {
    base::Json keys = base::Json::Array();
    for (double time = 0; time <= IDLE_LENGTH + 1e-9; time += KEY_STEP) {
        const double phase = std::sin(time / IDLE_LENGTH * 2 * std::numbers::pi * 2 - std::numbers::pi / 2);
        keys.Push(Vec(time, 0, Round(BREATH_RISE * (phase + 1) / 2)));
    }
    return keys;
}

// The closed lids shown for a moment at each blink.
base::Json Blinks(std::span<const double> blinks) {
    base::Json keys = base::Json::Array();
    for (const double at : blinks) {
        keys.Push(base::Json::Object().Set("time", at).Set("name", "lids"))
            .Push(base::Json::Object().Set("time", at + BLINK_LENGTH).Set("name", ""));
    }
    return base::Json::Object().Set("attachment", std::move(keys));
}

base::Json Idle() {
    return base::Json::Object()
        .Set("bones", base::Json::Object().Set("torso", base::Json::Object().Set("translate", Breath())))
        .Set("slots", base::Json::Object().Set("lids", Blinks(BLINKS)));
}

base::Json Attachment(const std::string& name) {
    return base::Json::Object().Set("attachment",
                                    base::Json::Array().Push(base::Json::Object().Set("time", 0).Set("name", name)));
}

// An expression holds its face from its first frame, since the skeleton's mix eases it in and a still picture
// freezes it at time 0; the brows and the head then drift a little so that it does not freeze.
base::Json Expression(const std::string& expression) {
    const Face& face = FaceOf(expression);
    const double half = EXPRESSION_LENGTH / 2;
    const base::Json brows = base::Json::Array()
                                 .Push(Vec(0, 0, face.browLift))
                                 .Push(Vec(half, 0, face.browLift + 0.6))
                                 .Push(Vec(EXPRESSION_LENGTH, 0, face.browLift));
    const base::Json lids = base::Json::Array().Push(Vec(0, 1, face.lids)).Push(Vec(EXPRESSION_LENGTH, 1, face.lids));
    const base::Json mouth =
        base::Json::Array().Push(Vec(0, face.mouth, face.mouth)).Push(Vec(EXPRESSION_LENGTH, face.mouth, face.mouth));
    const base::Json tilt = base::Json::Array()
                                .Push(Angle(0, face.tilt))
                                .Push(Angle(half, face.tilt * 1.2 + 0.4))
                                .Push(Angle(EXPRESSION_LENGTH, face.tilt));
    return base::Json::Object()
        .Set("slots", base::Json::Object()
                          .Set("brows", Attachment("brows_" + expression))
                          .Set("mouth", Attachment("mouth_" + expression)))
        .Set("bones", base::Json::Object()
                          .Set("brows", base::Json::Object().Set("translate", brows))
                          .Set("eyes", base::Json::Object().Set("scale", lids))
                          .Set("mouth", base::Json::Object().Set("scale", mouth))
                          .Set("head", base::Json::Object().Set("rotate", tilt)));
}

// Every bone at its setup pose, so that a still picture shows no breath, blink or turn.
base::Json Snapshot(const Kit& kit) {
    base::Json bones = base::Json::Object();
    for (const KitBone& bone : kit.bones) {
        bones.Set(bone.name, base::Json::Object()
                                 .Set("rotate", base::Json::Array().Push(Angle(0, 0)))
                                 .Set("translate", base::Json::Array().Push(Vec(0, 0, 0)))
                                 .Set("scale", base::Json::Array().Push(Vec(0, 1, 1))));
    }
    return base::Json::Object().Set("bones", std::move(bones));
}

base::Json Colour(double time, double alpha) {
    return base::Json::Object()
        .Set("time", time)
        .Set("color", fmt::format("ffffff{:02x}", static_cast<int>(alpha * 255)));
}

// Puffs that rise, swell and fade, and start again.
base::Json Steam() {
    const base::Json colour = base::Json::Array()
                                  .Push(Colour(0, 0))
                                  .Push(Colour(STEAM_LENGTH * 0.3, 0.9))
                                  .Push(Colour(STEAM_LENGTH * 0.7, 0.6))
                                  .Push(Colour(STEAM_LENGTH, 0));
    const base::Json rise = base::Json::Array().Push(Vec(0, 0, 0)).Push(Vec(STEAM_LENGTH, 0, STEAM_RISE));
    const base::Json swell = base::Json::Array().Push(Vec(0, 0.9, 0.9)).Push(Vec(STEAM_LENGTH, 1.2, 1.2));
    return base::Json::Object()
        .Set("slots", base::Json::Object().Set("steam", Attachment("steam").Set("color", colour)))
        .Set("bones",
             base::Json::Object().Set("effect", base::Json::Object().Set("translate", rise).Set("scale", swell)));
}

// A timeline of one value per key, as "rotate" reads it.
base::Json Angles(std::initializer_list<std::pair<double, double>> keys) {
    base::Json timeline = base::Json::Array();
    for (const auto& [time, value] : keys) timeline.Push(Angle(time, value));
    return timeline;
}

// The introduction's entrance, played alone and without mixing, so it starts from the rest pose and keys the
// introduction's knowing face from its first frame: the figure takes a step in, dipping with the stride and
// growing a little as it comes near, sways onto one hip while the head turns to the camera, and settles into the
// rest pose where the step took it, which it holds once the animation ends.
base::Json LevelIn(const Kit& kit) {
    constexpr double END = LEVEL_IN_LENGTH;
    const base::Json stride = base::Json::Array()
                                  .Push(Vec(0, 0, 0))
                                  .Push(Vec(0.2, LEVEL_IN_STRIDE * 0.45, -LEVEL_IN_DIP))
                                  .Push(Vec(0.45, LEVEL_IN_STRIDE, 0))
                                  .Push(Vec(END, LEVEL_IN_STRIDE, 0));
    const base::Json near = base::Json::Array()
                                .Push(Vec(0, 1, 1))
                                .Push(Vec(0.45, LEVEL_IN_NEAR, LEVEL_IN_NEAR))
                                .Push(Vec(END, LEVEL_IN_NEAR, LEVEL_IN_NEAR));
    base::Json bones =
        base::Json::Object()
            .Set("root", base::Json::Object().Set("translate", stride).Set("scale", near))
            .Set("hips", base::Json::Object().Set("rotate", Angles({{0, 0}, {0.5, 4}, {1.2, 3}, {END, 0}})))
            .Set("torso", base::Json::Object().Set("rotate", Angles({{0, 0}, {0.5, -3}, {1.2, -2}, {END, 0}})))
            .Set("head",
                 base::Json::Object().Set("rotate", Angles({{0, 0}, {0.45, 2}, {0.8, -7}, {1.3, -5}, {END, 0}})));
    base::Json slots = base::Json::Object().Set("lids", Blinks(LEVEL_IN_BLINK));
    if (std::ranges::find(kit.expressions, LEVEL_IN_FACE) != kit.expressions.end()) {
        const Face& face = FaceOf(LEVEL_IN_FACE);
        slots.Set("brows", Attachment(std::string("brows_") + LEVEL_IN_FACE))
            .Set("mouth", Attachment(std::string("mouth_") + LEVEL_IN_FACE));
        bones
            .Set("brows",
                 base::Json::Object().Set(
                     "translate", base::Json::Array().Push(Vec(0, 0, face.browLift)).Push(Vec(END, 0, face.browLift))))
            .Set("eyes", base::Json::Object().Set(
                             "scale", base::Json::Array().Push(Vec(0, 1, face.lids)).Push(Vec(END, 1, face.lids))));
    }
    return base::Json::Object().Set("bones", std::move(bones)).Set("slots", std::move(slots));
}

// Keeps only the timelines of bones and slots the kit has, so that a smaller kit still makes a skeleton that reads.
base::Json KeepKnown(const Kit& kit, base::Json animation) {
    const auto prune = [&animation](std::string_view member, const auto& known) {
        base::Json* timelines = animation.Find(member);
        if (timelines == nullptr) return;
        std::vector<std::string> unknown;
        for (const auto& [name, timeline] : timelines->Members()) {
            if (!known(name)) unknown.push_back(name);
        }
        for (const std::string& name : unknown) timelines->Erase(name);
    };
    prune("bones", [&kit](const std::string& name) { return kit.FindBone(name) != nullptr; });
    prune("slots", [&kit](const std::string& name) { return kit.FindSlot(name) != nullptr; });
    return animation;
}

}  // namespace

std::string ExpressionAnimation(const std::string& expression) {
    return "Expresiones/" + expression + "_EX";
}

base::Json RigAnimations(const Kit& kit) {
    base::Json animations = base::Json::Object().Set("idle", KeepKnown(kit, Idle()));
    for (const std::string& expression : kit.expressions) {
        animations.Set(ExpressionAnimation(expression), KeepKnown(kit, Expression(expression)));
    }
    // The story asks for this one by a name of its own.
    if (std::ranges::find(kit.expressions, "cts_flirty") != kit.expressions.end()) {
        animations.Set("Expresiones/CTS_flirty", KeepKnown(kit, Expression("cts_flirty")));
    }
    return animations.Set("snapshot", Snapshot(kit))
        .Set("steam", KeepKnown(kit, Steam()))
        .Set("CTS_LevelIn", KeepKnown(kit, LevelIn(kit)));
}

}  // namespace content
