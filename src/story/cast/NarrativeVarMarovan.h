// One cast member's state in the season being played: its affinity with the player, whom it is coupled with, and
// its definition in the cast directory. Records are never stored: the episode's storage rebuilds them from the
// trait variables of the earlier episodes and changes them as the story sets those variables again.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dialogue/Value.h"

namespace core {

struct MarovanDefinition;

struct NarrativeVarMarovan {
    std::int32_t affinity = 0;
    // A partner's key, or one of the marks "OUT" (left the story), "NONE" (single) and "PLAYER" in any case;
    // nothing when never coupled or freed by a former partner's new couple.
    std::optional<std::string> couple;
    std::shared_ptr<const MarovanDefinition> definition;

    // A trait of the definition first; else "affinity", the pronouns ("she", "her", "hers", "her_p": a capital
    // first letter asks for a capitalised pronoun) and "name" (the display name). Null for anything else.
    dialogue::Value GetTrait(std::string_view name) const;
    // Coupled with someone, the player included.
    bool IsCoupled() const;
    bool IsCoupledWithPlayer() const;
    // The record's fields as JSON, for the variables overlay.
    std::string ToString() const;
};
using NarrativeVarMarovanPtr = std::shared_ptr<NarrativeVarMarovan>;

}  // namespace core
