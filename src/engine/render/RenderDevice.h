// What a renderer's textures share with it: the GPU context and the count of textures alive. Internal to drawing.
#pragma once

struct SDL_Renderer;

namespace engine::render {

struct RenderDevice {
    SDL_Renderer* renderer = nullptr;
    int liveTextures = 0;
};

}  // namespace engine::render
