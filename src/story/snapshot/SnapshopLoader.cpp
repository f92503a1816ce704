/*
 * Loads the contestant's picture once, at start, for the book current at that moment; the book
 * must therefore be set beforehand, and a later change does not refresh the image.
 */
#include "story/snapshot/SnapshopLoader.h"

#include "core/app/App.h"
#include "core/util/Util.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<SnapshopLoader>("SnapshopLoader");

}  // namespace

void SnapshopLoader::Start() {
    if (_image) {
        _image->SetSprite(Util::LoadMarovanPIC(App::Book(), _avatarName));
    }
}

void SnapshopLoader::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("_image", _image).Add("_avatarName", _avatarName).Add("_imageSize", _imageSize);
}

}  // namespace core
