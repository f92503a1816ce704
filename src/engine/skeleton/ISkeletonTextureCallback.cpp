/*
 * Registers the component under its name during static initialisation and supplies the default
 * hook, which reads the submesh material for nothing but its main texture.
 */
#include "engine/skeleton/ISkeletonTextureCallback.h"

#include "engine/scene/Registry.h"

namespace engine::skeleton {

namespace {
const bool registered = RegisterComponent<ISkeletonTextureCallback>("ISkeletonTextureCallback");
}  // namespace

void ISkeletonTextureCallback::OnTextureUpdate(CanvasRenderer& canvasRenderer, const Material& material,
                                               Material& submeshMaterial) {
    canvasRenderer.SetMaterial(material, submeshMaterial.MainTexture());
}

}  // namespace engine::skeleton
