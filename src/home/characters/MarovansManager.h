// The older characters page of the book being played: a fixed set of photos laid out in its template, of which
// only those of the book's characters the player has met show, and a bio view (MarovansBio) for the one tapped.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace core {

class MarovansBio;

// A photo of the older page: the key of the character it shows.
class MarovanPhoto : public engine::Component {
public:
    void Bind(engine::Fields& fields) override;

    std::string marovanKey;
};

class MarovansManager : public engine::Component {
public:
    // Opens the bio view on the character; ignored while one is opening.
    void Select(const std::string& key);
    void BackToPhotos();

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> photos;
    engine::Ref<engine::Object> bio;
    engine::Ref<MarovansBio> marovansBio;
    engine::Ref<engine::Object> photosParent;
    std::vector<engine::Ref<MarovanPhoto>> photoList;
    bool lockedUI = false;

protected:
    void Start() override;
    void OnEnable() override;

private:
    engine::Routine CR_OpenBio(std::string key);
};

}  // namespace core
