// The game's sorting layers: the bands of the drawing order, bottom to top, so that a template or a caller says
// what a canvas is rather than picks a number. A canvas draws at its layer's base plus its own sorting order, which
// places it within the band; higher draws on top and takes taps first.
//
//   Stage           the scenes' own canvases: the story's stage and its dialogue, home, launch
//   Cutscene        cut-scenes and cast introductions, which cover the stage while they play
//   StoryInterface  the story's full-screen choices over the stage: the picture choices, the villa map
//   Popups          the popup layer, which the story also opens while a cut-scene plays
//   Focus           a button the tutorial lifts above the popups' dimming (the stage's order 200 is its base)
//   Loading         the overlay that takes every tap while an operation runs
//   Rewards         the reward overlay, which a reward may bring up under a popup or while the loading overlay stands
//   Fade            the screen fade that hides the cuts of the stage and the cut-scenes, over the loading overlay
//   SceneCurtain    the curtain between two scenes
//   System          what the phone itself lays over the game (purchase sheets, account pickers)
//
// A nested canvas that sorts on its own stays in the layer of the canvas it lies in, unless it names another.
#pragma once

#include <array>

#include "base/Enum.h"

namespace engine::ui {

enum class SortingLayer {
    Enclosing,
    Stage,
    Cutscene,
    StoryInterface,
    Popups,
    Focus,
    Loading,
    Rewards,
    Fade,
    SceneCurtain,
    System
};

constexpr auto EnumNames(SortingLayer) {
    return std::to_array<base::EnumEntry<SortingLayer>>({{SortingLayer::Enclosing, "Enclosing"},
                                                         {SortingLayer::Stage, "Stage"},
                                                         {SortingLayer::Cutscene, "Cutscene"},
                                                         {SortingLayer::StoryInterface, "StoryInterface"},
                                                         {SortingLayer::Popups, "Popups"},
                                                         {SortingLayer::Focus, "Focus"},
                                                         {SortingLayer::Loading, "Loading"},
                                                         {SortingLayer::Rewards, "Rewards"},
                                                         {SortingLayer::Fade, "Fade"},
                                                         {SortingLayer::SceneCurtain, "SceneCurtain"},
                                                         {SortingLayer::System, "System"}});
}

// The first order of each layer's band; a layer's own orders stay below the next base.
constexpr int LayerBase(SortingLayer layer) {
    switch (layer) {
        case SortingLayer::Enclosing:
        case SortingLayer::Stage: return 0;
        case SortingLayer::Cutscene: return 40;
        case SortingLayer::StoryInterface: return 70;
        case SortingLayer::Popups: return 100;
        case SortingLayer::Focus: return 200;
        case SortingLayer::Loading: return 300;
        case SortingLayer::Rewards: return 350;
        case SortingLayer::Fade: return 400;
        case SortingLayer::SceneCurtain: return 500;
        case SortingLayer::System: return 1000;
    }
    return 0;
}

}  // namespace engine::ui
