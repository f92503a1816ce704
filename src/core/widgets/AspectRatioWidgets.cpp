/*
 * Three components that compare their own aspectRatio field with App::getAspectRatio and leave the
 * scene alone when the two differ. The hiding and the copying one act on every enable; the offset
 * one acts at Start and, with runInUpdate set, again in each LateUpdate. None of them puts back
 * what it changed. One name table serves both the field parser and the log text.
 */
#include "core/widgets/AspectRatioWidgets.h"

#include <array>
#include <utility>

#include "base/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"

namespace core {

namespace {

const bool hideRegistered = engine::RegisterComponent<AspectRatioHide>("AspectRatioHide");
const bool selectorRegistered = engine::RegisterComponent<AspectRatioSelector>("AspectRatioSelector");
const bool offsetRegistered = engine::RegisterComponent<RectOffsetUtil>("RectOffsetUtil");

// A ratio without a row here cannot be written in a field, by name or by number, and NameOf
// reports it as "None".
constexpr std::array<std::pair<std::string_view, AspectRatio>, 5> NAMES{{
    {"None", AspectRatio::None},
    {"iPad_34", AspectRatio::iPad_34},
    {"fullHD_916", AspectRatio::fullHD_916},
    {"Amazon_58", AspectRatio::Amazon_58},
    {"SuperWide_12", AspectRatio::SuperWide_12},
}};

std::string_view NameOf(AspectRatio ratio) {
    for (const auto& [name, value] : NAMES) {
        if (value == ratio) {
            return name;
        }
    }
    return "None";
}

}  // namespace

bool AspectRatioHide::isMatch() const {
    return App::getAspectRatio() == aspectRatio;
}

// Only ever switches objects off: disabling this component does not show them again. Empty entries
// of the list are skipped.
void AspectRatioHide::Apply() {
    if (!isMatch()) {
        return;
    }
    for (const auto& hidden : hideList) {
        if (hidden) {
            hidden->SetActive(false);
        }
    }
}

void AspectRatioHide::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("aspectRatio", aspectRatio).Add("hideList", hideList);
}

bool AspectRatioSelector::isMatch() const {
    return App::getAspectRatio() == aspectRatio;
}

void AspectRatioSelector::Apply() {
    if (!isMatch() || !dst || !src) {
        return;
    }
    engine::Transform& to = dst->GetTransform();
    const engine::Transform& from = src->GetTransform();
    // Anchors and rotation are not copied, so dst lands exactly on src only when both already
    // agree in those.
    to.SetLocalPosition(from.LocalPosition());
    to.SetAnchoredPosition(from.AnchoredPosition());
    to.SetSizeDelta(from.SizeDelta());
    if (includeScale) {
        to.SetLocalScale(from.LocalScale());
    }
}

void AspectRatioSelector::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("aspectRatio", aspectRatio).Add("dst", dst).Add("src", src).Add("includeScale", includeScale);
}

void RectOffsetUtil::Start() {
    DoFix(true);
}

void RectOffsetUtil::LateUpdate() {
    if (runInUpdate) {
        DoFix(false);
    }
}

void RectOffsetUtil::DoFix(bool log) {
    if (App::getAspectRatio() != aspectRatio || !src) {
        return;
    }
    // Replaces the whole local position, so x and z become 0 whatever they were; the default
    // offset gives (0, -195, 0). LateUpdate passes log as false, which keeps the message from
    // being written every frame.
    src->GetTransform().SetLocalPosition({0, offsetY, 0});
    if (log) {
        base::Log::Info("Fix Cover Transform position in Aspect Ratio " + std::string(NameOf(aspectRatio)) + " to " +
                        fmt::format("{}", offsetY));
    }
}

void RectOffsetUtil::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("aspectRatio", aspectRatio).Add("src", src).Add("runInUpdate", runInUpdate).Add("offsetY", offsetY);
}

}  // namespace core

namespace engine {

bool FieldTraits<core::AspectRatio>::Parse(std::string_view text, core::AspectRatio& value, FieldContext&, int) {
    for (const auto& [name, ratio] : core::NAMES) {
        // Names must match in exact case. A number is a single digit compared with the
        // enumerator's value: "1" picks the ratio whose value is 1, while a longer text can only
        // match as a name. On failure value keeps what it had.
        if (text == name || (text.size() == 1 && text[0] - '0' == static_cast<int>(ratio))) {
            value = ratio;
            return true;
        }
    }
    return false;
}

}  // namespace engine
