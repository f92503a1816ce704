/*
 * Picks a still picture for a character and shows it in marovanPic. SetMarovan stores the
 * character, book and outfit; SetMarovanExpression builds picture names from them, tries the
 * overlay pictures first and the plain faces after, and shows the first one that loads. The
 * character must therefore be set before the expression, which is the order Init keeps. ReleaseNow
 * empties the portrait and gives the image back the sprite that Wake kept.
 */
#include "story/stage/NarrativeDialogSnapshot.h"

#include <exception>

#include "avatars/scene/SceneSkinManager.h"
#include "base/Enum.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/resources/ResourcesEx.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<NarrativeDialogSnapshot>("NarrativeDialogSnapshot");

constexpr std::string_view NO_OVERLAY = "NONE";

// An overlay value names a skin, perhaps in a folder ("overlay/Blindfold"): its name is the part after the last
// "/", in upper case.
std::string OverlayName(std::string_view value) {
    // "overlay/Blindfold" becomes "OVERLAY/BLINDFOLD", the slash is at 7, and "BLINDFOLD" is
    // returned. A value that ends in "/" gives an empty name, which ShowOverlayPicture skips.
    const std::string upper = base::ToUpper(value);
    const std::size_t slash = upper.rfind('/');
    return slash == std::string::npos ? upper : upper.substr(slash + 1);
}

}  // namespace

std::string NarrativeDialogSnapshot::Folder(std::string_view book) {
    return "Books/BooksData/" + std::string(book) + "/Snapshots/";
}

std::vector<std::string> NarrativeDialogSnapshot::OverlayNames(std::string_view overlay, std::string_view key,
                                                               AvatarDress dress) {
    // The name for the outfit comes before the general one, because FirstPicture takes the first
    // that loads. "BLINDFOLD" on "rosa" in DAYWEAR gives "BLINDFOLD_DAYWEAR_rosa", then
    // "BLINDFOLD_rosa".
    const std::string name(overlay);
    return {name + "_" + base::EnumName(dress) + "_" + std::string(key), name + "_" + std::string(key)};
}

std::vector<std::string> NarrativeDialogSnapshot::FaceNames(std::string_view key, AvatarExpresion expression,
                                                            AvatarDress dress) {
    // Each name gives up a little more: first the expression, then the outfit. "rosa", HAPPY and
    // DAYWEAR give "rosa_HAPPY_DAYWEAR", "rosa_IDLE_DAYWEAR" and "rosa_IDLE_SWIMWEAR". The exact
    // match must stay in front, since the warning in SetMarovanExpression reports that one.
    const std::string character(key);
    return {character + "_" + base::EnumName(expression) + "_" + base::EnumName(dress),
            character + "_IDLE_" + base::EnumName(dress), character + "_IDLE_" + base::EnumName(AvatarDress::SWIMWEAR)};
}

void NarrativeDialogSnapshot::Wake() {
    if (marovanPic) {
        // This has to be read before a portrait replaces it, or ReleaseNow would put a character's
        // face back instead.
        ownPicture = marovanPic->GetSprite();
    }
}

bool NarrativeDialogSnapshot::SetMarovan(std::string_view book, std::optional<std::string_view> character,
                                         AvatarDress given) {
    // A missing or empty character empties the portrait and hides its image, while bookKey and
    // dress keep their last values. The result is false either way, so it says nothing about which
    // case ran.
    if (character && !character->empty()) {
        marovanName = base::ToLower(*character);
        bookKey = std::string(book);
        // The skin manager's answer is stored, not the outfit given, and the picture names are
        // built from it.
        dress = SceneSkinManager::GetSkinAsAvatarDress(*marovanName, given);
    } else {
        marovanName.reset();
        if (marovanPic) {
            marovanPic->GetObject().SetActive(false);
        }
    }
    return false;
}

engine::ui::SpritePtr NarrativeDialogSnapshot::FirstPicture(const std::vector<std::string>& names) const {
    for (const std::string& name : names) {
        if (auto picture = ResourcesEx::LoadSprite(Folder(bookKey) + name)) {
            return picture;
        }
    }
    return nullptr;
}

// Needs marovanName and marovanPic to be set, as both are used unchecked; SetMarovanExpression
// tests them first. False tells it to show a plain face.
bool NarrativeDialogSnapshot::ShowOverlayPicture() {
    try {
        const auto overlays = SceneSkinManager::GetOverlays(marovanName);
        if (!overlays) {
            return false;
        }
        // The first overlay that has a picture wins; one without a picture is passed over and the
        // next is tried.
        for (const auto& [kind, value] : *overlays) {
            const std::string overlay = OverlayName(value);
            if (overlay.empty() || overlay == NO_OVERLAY) {
                continue;
            }
            if (auto picture = FirstPicture(OverlayNames(overlay, *marovanName, dress))) {
                marovanPic->SetSprite(std::move(picture));
                return true;
            }
        }
    } catch (const std::exception& error) {
        // The error stops here and the result is false, so a failed overlay lookup still ends in a
        // plain face.
        base::Log::Warning(std::string("Dialog Snapshot Overlay Exception:") + error.what());
    }
    return false;
}

void NarrativeDialogSnapshot::SetMarovanExpression(std::string_view expression) {
    if (expression.empty()) {
        return;
    }
    // An unknown name is drawn as IDLE, yet currentExpression keeps the text as it was given. Both
    // are stored even when there is no character or image to draw.
    expresion = base::EnumFromName<AvatarExpresion>(expression).value_or(AvatarExpresion::IDLE);
    currentExpression = std::string(expression);
    if (!marovanName || !marovanPic) {
        return;
    }
    if (!ShowOverlayPicture()) {
        // Without a picture the portrait keeps the one it showed before, and says which it looked for.
        const std::vector<std::string> names = FaceNames(*marovanName, expresion, dress);
        if (auto picture = FirstPicture(names)) {
            marovanPic->SetSprite(std::move(picture));
        } else {
            base::Log::Warning("Not found portrait picture " + Folder(bookKey) + names.front() + " nor its idle ones");
        }
    }
    GetObject().SetActive(true);
}

void NarrativeDialogSnapshot::Init(std::string_view book, std::optional<std::string_view> character,
                                   AvatarDress given) {
    // A wrong order here would look for the picture under the previous character, book and outfit.
    SetMarovan(book, character, given);
    SetMarovanExpression("IDLE");
    // SetMarovanExpression switches on this component's object but not the image's, which Prepare
    // may have hidden.
    if (marovanPic) {
        marovanPic->GetObject().SetActive(true);
    }
}

void NarrativeDialogSnapshot::Prepare() {
    // The portrait's object is on but its image stays hidden until Init shows it; a new expression
    // alone does not bring it back.
    GetObject().SetActive(true);
    if (marovanPic) {
        marovanPic->GetObject().SetActive(false);
    }
}

engine::Routine NarrativeDialogSnapshot::CR_Goout() {
    // There is no movement to wait for, so the routine finishes in its first step.
    ReleaseNow();
    co_return;
}

void NarrativeDialogSnapshot::ReleaseNow() {
    if (marovanPic) {
        marovanPic->SetSprite(ownPicture);
    }
    // This alone is what makes IsEmpty true; the book, outfit and expression stay as they were.
    marovanName.reset();
    GetObject().SetActive(false);
}

void NarrativeDialogSnapshot::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("bookKey", bookKey)
        .Add("currentExpression", currentExpression)
        .Add("marovanPic", marovanPic)
        .Add("expresion", expresion)
        .Add("dress", dress);
}

}  // namespace core
