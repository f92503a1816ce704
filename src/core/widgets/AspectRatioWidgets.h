// Widgets that adapt a layout to one class of screen shape (App::getAspectRatio) and act only on that class:
// AspectRatioHide hides objects, AspectRatioSelector copies another rectangle's placement, RectOffsetUtil
// lowers a cover by a fixed offset.
#pragma once

#include <vector>

#include "core/app/App.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

namespace core {

class AspectRatioHide : public engine::Component {
public:
    void Apply();
    bool isMatch() const;
    void Bind(engine::Fields& fields) override;

    AspectRatio aspectRatio = AspectRatio::iPad_34;
    std::vector<engine::Ref<engine::Object>> hideList;

protected:
    void OnEnable() override { Apply(); }
};

class AspectRatioSelector : public engine::Component {
public:
    void Apply();
    bool isMatch() const;
    void Bind(engine::Fields& fields) override;

    AspectRatio aspectRatio = AspectRatio::fullHD_916;
    engine::Ref<engine::Object> dst;
    engine::Ref<engine::Object> src;
    bool includeScale = false;

protected:
    void OnEnable() override { Apply(); }
};

class RectOffsetUtil : public engine::Component {
public:
    static constexpr float DEFAULT_OFFSET_Y = -195;

    void DoFix(bool log);
    void Bind(engine::Fields& fields) override;

    AspectRatio aspectRatio = AspectRatio::None;
    engine::Ref<engine::Object> src;
    bool runInUpdate = false;
    float offsetY = DEFAULT_OFFSET_Y;

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace core

namespace engine {

// Written by name ("iPad_34") or number ("1").
template <>
struct FieldTraits<core::AspectRatio> {
    static bool Parse(std::string_view text, core::AspectRatio& value, FieldContext& context, int line);
};

}  // namespace engine
