// One portrait of the bar above the stage: a picture drawn ahead of time of a character who is in the scene but
// not in a speaker slot, chosen by expression, outfit and the overlays the scene puts on the character (a
// blindfold), so that no avatar has to be built for it. The story player decides who sits in the bar.
//
//     portrait.Init("sunvara_6", "Rosa", AvatarDress::DAYWEAR);   // Rosa's resting face in day wear
//     portrait.SetMarovanExpression("HAPPY");
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avatars/looks/AvatarDress.h"
#include "avatars/looks/AvatarExpresion.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
class Image;
}

namespace core {

class NarrativeDialogSnapshot : public engine::Component {
public:
    bool SetMarovan(std::string_view book, std::optional<std::string_view> character, AvatarDress dress);
    const std::optional<std::string>& GetMarovan() const { return marovanName; }
    bool IsEmpty() const { return !marovanName; }
    AvatarDress GetDress() const { return dress; }

    // Finds and shows the picture for an expression name (exact case; anything else is the resting face).
    void SetMarovanExpression(std::string_view expression);
    void Init(std::string_view book, std::optional<std::string_view> character, AvatarDress dress);
    void Prepare();
    engine::Routine CR_Goout();
    void ReleaseNow();

    // The snapshot folder of a book, and the picture names tried for an overlay and for the plain face.
    static std::string Folder(std::string_view book);
    static std::vector<std::string> OverlayNames(std::string_view overlay, std::string_view key, AvatarDress dress);
    static std::vector<std::string> FaceNames(std::string_view key, AvatarExpresion expression, AvatarDress dress);

    void Bind(engine::Fields& fields) override;

    std::string bookKey;
    std::string currentExpression;
    std::optional<std::string> marovanName;
    engine::Ref<engine::ui::Image> marovanPic;
    AvatarExpresion expresion = AvatarExpresion::IDLE;
    AvatarDress dress = AvatarDress::SWIMWEAR;

protected:
    void Wake() override;

private:
    bool ShowOverlayPicture();
    // The first of the names that the book has a picture for, or null.
    engine::ui::SpritePtr FirstPicture(const std::vector<std::string>& names) const;

    engine::ui::SpritePtr ownPicture;
};

}  // namespace core
