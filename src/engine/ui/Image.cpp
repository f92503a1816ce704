/*
 * Turns a sprite, or a plain white texture without one, into triangles over the object's
 * rectangle. Fill takes the rectangle from DrawnRect, prepares a function that gives the colour at
 * a local point, and hands both to a MeshBuilder, which makes the shape the image type selects.
 * DrawnBounds starts from the same rectangle, so what a frame skips agrees with what Fill draws.
 * Most setters compare first and ask for a new frame only on a real change.
 */
#include "engine/ui/Image.h"

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/ImageMesh.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine::ui {

namespace {
const bool registered = RegisterComponent<Image>("Image");
}  // namespace

void Image::SetSprite(SpritePtr value) {
    if (sprite != value) {
        sprite = std::move(value);
        SetDirty();
    }
}

void Image::SetSprite(std::string_view logical) {
    SpriteLibrary* library = SpriteLibrary::CurrentOrNull();
    // Without a current library the sprite becomes null, and the image then draws as a plain
    // colour.
    SetSprite(library != nullptr ? library->Get(logical) : nullptr);
}

void Image::SetType(ImageType value) {
    if (type != value) {
        type = value;
        SetDirty();
    }
}

void Image::SetFillAmount(float value) {
    // Clamping comes before the comparison, so setting 1.2 on a full image does not cause a
    // redraw.
    value = std::clamp(value, 0.0f, 1.0f);
    if (fillAmount != value) {
        fillAmount = value;
        SetDirty();
    }
}

void Image::SetFillMethod(FillMethod value) {
    if (fillMethod != value) {
        fillMethod = value;
        SetDirty();
    }
}

void Image::SetPreserveAspect(bool value) {
    if (preserveAspect != value) {
        preserveAspect = value;
        SetDirty();
    }
}

// Does not compare, so each call asks for a new frame. With direction None the second colour is
// stored but not drawn.
void Image::SetGradient(GradientDirection direction, Color to) {
    gradient = direction;
    gradientColor = to;
    SetDirty();
}

// Shrinks the longer side to the sprite's aspect and centres the result. A square sprite in a 200
// by 100 rectangle has aspect 1 against 2, so the width becomes 100 and x moves right by 50.
// Sliced and tiled images ignore the setting.
Rect Image::DrawnRect() const {
    Rect rect = GetTransform().LocalRect();
    const bool keepsAspect = preserveAspect && sprite && (type == ImageType::Simple || type == ImageType::Filled);
    // Empty sizes leave the rectangle alone, as the ratios below would divide by zero.
    if (!keepsAspect || sprite->size.x <= 0 || sprite->size.y <= 0 || rect.width <= 0 || rect.height <= 0) {
        return rect;
    }
    const float aspect = sprite->size.x / sprite->size.y;
    if (rect.width / rect.height > aspect) {
        const float width = rect.height * aspect;
        rect.x += (rect.width - width) * 0.5f;
        rect.width = width;
    } else {
        const float height = rect.width / aspect;
        rect.y += (rect.height - height) * 0.5f;
        rect.height = height;
    }
    return rect;
}

void Image::Fill(render::DrawList& list, DrawContext& context) {
    const Rect rect = DrawnRect();
    const Color from = DrawColor(context);
    // The second colour takes the same tint and group alpha that DrawColor gives the first, so
    // both ends fade and darken together.
    Color to = gradientColor * tint;
    to.a *= context.alpha;
    const GradientDirection direction = gradient;
    // Vertical gradients run from the colour at the top to the second colour at the bottom; horizontal ones from
    // the left to the right.
    auto shade = [rect, from, to, direction](Vec2 local) {
        // Runs once per vertex, in local space. Points outside the rectangle are clamped to the
        // nearer end colour, and a rectangle with no extent uses a factor of 0.
        switch (direction) {
            case GradientDirection::None: return from;
            case GradientDirection::Vertical:
                // Local y grows upwards, so the factor is 0 at the bottom and the colours are
                // passed in reverse: a point three quarters up is 0.75 of the way to the first
                // colour.
                return Lerp(to, from, rect.height > 0 ? std::clamp((local.y - rect.y) / rect.height, 0.0f, 1.0f) : 0);
            case GradientDirection::Horizontal:
                return Lerp(from, to, rect.width > 0 ? std::clamp((local.x - rect.x) / rect.width, 0.0f, 1.0f) : 0);
        }
        return from;
    };
    const std::shared_ptr<render::Texture> texture = sprite ? sprite->texture : context.renderer.White();
    MeshBuilder mesh(list, texture, GetTransform().LocalToWorld(), shade);
    const Rect uv = sprite ? sprite->uv : render::FULL_UV;
    switch (type) {
        case ImageType::Sliced:
            // A sprite without a border has nothing to slice and leaves the switch for the plain
            // quad below; so does a tiled image without a sprite.
            if (sprite && sprite->HasBorder()) {
                const Insets& pixels = sprite->border;
                // Texture units per sprite pixel. A region 0.5 wide over 100 pixels gives 0.005,
                // so a border of 20 pixels spans 0.1 of the texture.
                const Vec2 perPixel{sprite->size.x > 0 ? uv.width / sprite->size.x : 0,
                                    sprite->size.y > 0 ? uv.height / sprite->size.y : 0};
                mesh.Sliced(rect, uv, sprite->UnitBorder(),
                            {pixels.left * perPixel.x, pixels.bottom * perPixel.y, pixels.right * perPixel.x,
                             pixels.top * perPixel.y},
                            fillCentre);
                return;
            }
            break;
        case ImageType::Tiled:
            if (sprite) {
                mesh.Tiled(rect, uv, sprite->UnitSize());
                return;
            }
            break;
        case ImageType::Filled:
            if (fillMethod == FillMethod::Radial) {
                // The radial builder asks for clockwise, so the flag is inverted here.
                mesh.FilledRadial(rect, uv, fillAmount, !fillFromEnd);
            } else {
                mesh.FilledLinear(rect, uv, fillMethod == FillMethod::Horizontal ? 0 : 1, fillAmount, fillFromEnd);
            }
            return;
        case ImageType::Simple: break;
    }
    mesh.Quad(rect, uv);
}

// Every kind of image stays inside its rectangle, but for a sliced one's corners when the rectangle is smaller than
// its borders.
std::optional<Rect> Image::DrawnBounds() const {
    Rect rect = DrawnRect();
    if (type == ImageType::Sliced && sprite && sprite->HasBorder()) {
        const Insets border = sprite->UnitBorder();
        // A bound that is too large only costs drawing a hidden image; one too small would make a
        // visible image vanish.
        rect = {rect.x - border.left, rect.y - border.bottom, rect.width + border.left + border.right,
                rect.height + border.bottom + border.top};
    }
    return GetTransform().WorldBoundsOf(rect);
}

Vec2 Image::PreferredSize(float) const {
    // The offered width is ignored, even when the aspect is preserved.
    return sprite ? sprite->UnitSize() : Vec2{-1, -1};
}

// fillFromEnd and fillCentre have no setter and are reached only here. fillAmount is bound without
// SetFillAmount's clamp, which is why MeshBuilder clamps it again.
void Image::Bind(Fields& fields) {
    Graphic::Bind(fields);
    fields.Add("sprite", sprite)
        .Add("type", type)
        .Add("fillMethod", fillMethod)
        .Add("fillAmount", fillAmount)
        .Add("fillFromEnd", fillFromEnd)
        .Add("fillCentre", fillCentre)
        .Add("preserveAspect", preserveAspect)
        .Add("gradient", gradient)
        .Add("gradientColor", gradientColor);
}

}  // namespace engine::ui
