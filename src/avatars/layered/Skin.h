// One skin tone of a layered character: the body in that tone and the face expressions drawn for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "avatars/layered/Expression.h"
#include "avatars/layered/Layer.h"

namespace core {

class Skin {
public:
    // The tone's name; "" for artwork without a tone label.
    std::string _name;
    std::vector<Layer> _body;
    std::vector<Expression> _expressions;

    void EnableSkin();
    void DisableSkin();
    // Shows the expression of that name and hides the others; without one, warns naming the character and
    // shows "idle" instead.
    void EnableExpression(std::string_view expressionName, std::string_view name);
    void DisableExpression();
    const std::vector<Layer>& GetBodyLayers() const { return _body; }
    std::vector<Layer>& GetBodyLayers() { return _body; }
    // Every layer of every expression, in order.
    std::vector<const Layer*> GetExpressionLayers() const;

    // Import: face artwork into the tone's expression for its path, anything else into the body layer of that
    // name.
    void AddImage(std::string_view layerName, std::string_view imageName, std::string_view imagePath,
                  engine::Vec2 position, engine::Object& parent, std::string_view folder,
                  const PhotoshopToCharacterConfig& config);
    void SetBody(std::vector<Layer> body) { _body = std::move(body); }
    void SetExpressions(std::vector<Expression> expressions) { _expressions = std::move(expressions); }
    // Import: the expressions and the body layers updated, then each sorted by name.
    void Update(const PhotoshopToCharacterConfig& config);
};

// The expression of that name in the list, appended when there is none.
Expression& ExpressionNamed(std::vector<Expression>& expressions, const std::string& name);

}  // namespace core
