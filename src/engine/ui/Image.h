// A picture on the interface: a sprite (or a plain colour without one) over the object's rectangle, tinted by the
// colour. It draws simple (stretched), sliced (nine-slice: corners keep their size), tiled, or filled (a part of
// it, along x, along y or as a sweep around the centre, for bars and timers). It may keep the sprite's aspect, and
// shade from its colour to a second one, top to bottom or left to right.
#pragma once

#include "base/Enum.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial };
enum class GradientDirection { None, Vertical, Horizontal };

constexpr auto EnumNames(ImageType) {
    return std::to_array<base::EnumEntry<ImageType>>({{ImageType::Simple, "simple"},
                                                      {ImageType::Sliced, "sliced"},
                                                      {ImageType::Tiled, "tiled"},
                                                      {ImageType::Filled, "filled"}});
}
constexpr auto EnumNames(FillMethod) {
    return std::to_array<base::EnumEntry<FillMethod>>(
        {{FillMethod::Horizontal, "horizontal"}, {FillMethod::Vertical, "vertical"}, {FillMethod::Radial, "radial"}});
}
constexpr auto EnumNames(GradientDirection) {
    return std::to_array<base::EnumEntry<GradientDirection>>({{GradientDirection::None, "none"},
                                                              {GradientDirection::Vertical, "vertical"},
                                                              {GradientDirection::Horizontal, "horizontal"}});
}

class Image : public Graphic {
public:
    const SpritePtr& GetSprite() const { return sprite; }
    void SetSprite(SpritePtr value);
    // By logical path through the current sprite library; a missing one is reported once.
    void SetSprite(std::string_view logical);

    ImageType Type() const { return type; }
    void SetType(ImageType value);
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);
    void SetFillMethod(FillMethod value);
    void SetPreserveAspect(bool value);
    void SetGradient(GradientDirection direction, Color to);

    // The rectangle drawn in local space: the object's, narrowed to the sprite's aspect when asked.
    Rect DrawnRect() const;

    void Fill(render::DrawList& list, DrawContext& context) override;
    std::optional<Rect> DrawnBounds() const override;
    // The sprite's size in canvas units.
    Vec2 PreferredSize(float width) const override;

    void Bind(Fields& fields) override;

private:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    // Horizontal fills start at the right and vertical ones at the top; radial ones sweep anticlockwise.
    bool fillFromEnd = false;
    bool fillCentre = true;
    bool preserveAspect = false;
    GradientDirection gradient = GradientDirection::None;
    // The colour the gradient runs to, at the bottom or on the right.
    Color gradientColor = WHITE;
};

}  // namespace engine::ui
