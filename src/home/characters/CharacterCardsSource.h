// Where the character pages take a book's character cards from: the home runner, which computes them for the
// books on show. A bench or a test may hand in cards of its own.
#pragma once

#include <functional>
#include <string_view>

#include "home/runner/RunnerLibrary.h"

namespace core::CharacterCardsSource {

using Cards = RunnerLibrary::CharacterCards;
using Provider = std::function<Cards(std::string_view bookKey)>;

// The book's cards, by character key; none outside the home scene.
Cards Of(std::string_view bookKey);
// Takes the cards from the provider from now on; an empty one goes back to the home runner.
void Use(Provider provider);

}  // namespace core::CharacterCardsSource
