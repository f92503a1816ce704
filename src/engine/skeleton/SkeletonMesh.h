// What a skeleton renderer draws: its pictures as quads in skeleton space, cut into submeshes wherever the atlas
// page changes along the draw order, one material per page in use, and for each submesh the canvas renderer that
// records what it draws with. A material's texture can be set by the game (the texture loaders do); one left
// empty is the page loaded from the skeleton's folder, the first time it is asked for.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine::skeleton {

class Material {
public:
    // texelsPerUnit says how fine the skeleton's pages are, so that a small screen may load them smaller.
    Material(std::string name, std::string page, std::string pageFolder, float texelsPerUnit = 0);

    // "<atlas base name><page> (Instance)", or the name a base material was given.
    const std::string& Name() const { return name; }
    // The atlas page it draws; empty for a base material.
    const std::string& Page() const { return page; }

    // The texture set, else the page loaded from the skeleton's folder through the shared page cache. Null when
    // there is neither.
    const std::shared_ptr<render::Texture>& MainTexture();
    bool HasMainTexture() const { return mainTexture != nullptr; }
    void SetMainTexture(std::shared_ptr<render::Texture> texture);

private:
    std::string name;
    std::string page;
    std::string pageFolder;
    float texelsPerUnit = 0;
    std::shared_ptr<render::Texture> mainTexture;
    bool loadTried = false;  // a page that failed is not read again every frame
};

struct MeshQuad {
    std::array<Vec2, 4> corners;  // in skeleton space: top-left, top-right, bottom-right, bottom-left
    Rect uv;
    Color color;  // the slot's colour times the attachment's
};

// One submesh's drawing: the run of quads it was given, and the material and texture chosen for it.
class CanvasRenderer {
public:
    void SetMesh(int first, int count);
    int FirstQuad() const { return firstQuad; }
    int QuadCount() const { return quadCount; }

    // How many materials it holds; a skeleton's submesh holds one.
    int materialCount = 0;
    // Draws the submesh with the material and that texture. The material must outlive the next rebuild of the
    // mesh (a skeleton's own materials do).
    void SetMaterial(const Material& value, std::shared_ptr<render::Texture> texture);
    const Material* GetMaterial() const { return material; }
    const std::shared_ptr<render::Texture>& Texture() const { return texture; }
    // Forgets the material and texture, so that a submesh nobody chose one for draws nothing.
    void ClearMaterial();

private:
    int firstQuad = 0;
    int quadCount = 0;
    const Material* material = nullptr;
    std::shared_ptr<render::Texture> texture;
};

}  // namespace engine::skeleton
