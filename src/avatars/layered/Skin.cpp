/*
 * Switches one tone's artwork on and off, and fills it during import. AddImage sends a picture
 * either to an expression or to the body, judged by its path, and Update then brings both lists up
 * to date and sorts them. Body and expressions are switched separately: EnableSkin and DisableSkin
 * leave the face as it is, and EnableExpression leaves the body as it is.
 */
#include "avatars/layered/Skin.h"

#include <algorithm>

#include "avatars/layered/ArtworkTags.h"
#include "avatars/layered/CharacterUtils.h"
#include "avatars/layered/LayerSorting.h"
#include "base/Log.h"
#include "base/Text.h"

namespace core {

namespace {

constexpr std::string_view IDLE = "idle";

}  // namespace

// The reference points into the vector, so a later append can leave it dangling; use it before
// another expression is added. The name is compared exactly, case included.
Expression& ExpressionNamed(std::vector<Expression>& expressions, const std::string& name) {
    auto found = std::find_if(expressions.begin(), expressions.end(),
                              [&name](const Expression& expression) { return expression._name == name; });
    if (found != expressions.end()) {
        return *found;
    }
    expressions.push_back(Expression{name, {}});
    return expressions.back();
}

void Skin::EnableSkin() {
    for (Layer& layer : _body) {
        layer.EnableLayer();
    }
}

void Skin::DisableSkin() {
    for (Layer& layer : _body) {
        layer.DisableLayer();
    }
}

void Skin::EnableExpression(std::string_view expressionName, std::string_view name) {
    bool found = false;
    // The loop runs through the whole list even after a match, because the face shown before has
    // to be hidden wherever it stands.
    for (Expression& expression : _expressions) {
        if (expression._name == expressionName) {
            expression.EnableExpression();
            found = true;
        } else {
            expression.DisableExpression();
        }
    }
    if (found) {
        return;
    }
    base::Log::Warning("! Not found animation:" + std::string(expressionName) + "\nCharacter: " + std::string(name));
    // By now every expression is hidden, so "idle" is the only one to come back on. A tone without
    // "idle" is left with no face showing.
    const auto idle = std::find_if(_expressions.begin(), _expressions.end(),
                                   [](const Expression& expression) { return expression._name == IDLE; });
    if (idle == _expressions.end()) {
        base::Log::Error("Not found required IDLE Expression");
        return;
    }
    idle->EnableExpression();
}

void Skin::DisableExpression() {
    for (Expression& expression : _expressions) {
        expression.DisableExpression();
    }
}

// The pointers lead into the expressions' own layer lists and hold only until a layer or an
// expression is added, sorted or replaced.
std::vector<const Layer*> Skin::GetExpressionLayers() const {
    std::vector<const Layer*> layers;
    for (const Expression& expression : _expressions) {
        for (const Layer& layer : expression._layers) layers.push_back(&layer);
    }
    return layers;
}

void Skin::AddImage(std::string_view layerName, std::string_view imageName, std::string_view imagePath,
                    engine::Vec2 position, engine::Object& parent, std::string_view folder,
                    const PhotoshopToCharacterConfig& config) {
    // The face label is looked for anywhere in the path and decides first; the body gets only
    // pictures whose path lacks it.
    if (base::Contains(imagePath, config.CharacterStructure.ExpressionData.Label)) {
        ExpressionNamed(_expressions, ArtworkTags::ExpressionOfPath(imagePath, config))
            .AddImage(layerName, imageName, imagePath, position, parent, folder, config);
        return;
    }
    // A picture the body holds already stays where it is.
    CharacterUtils::AddToLayers(_body, layerName, imageName, imagePath, position, parent, folder, config);
}

void Skin::Update(const PhotoshopToCharacterConfig& config) {
    UpdateAndSort(_expressions, config);
    UpdateAndSort(_body, config);
}

}  // namespace core
