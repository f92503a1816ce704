/*
 * Answers with a book's character cards from an installed provider, or else from the library
 * runner, or with an empty set when neither exists.
 */
#include "home/characters/CharacterCardsSource.h"

#include <utility>

namespace core::CharacterCardsSource {

namespace {

Provider& Current() {
    // Built on first use, so Use also works during static initialisation.
    static Provider provider;
    return provider;
}

}  // namespace

Cards Of(std::string_view bookKey) {
    if (const Provider& provider = Current()) {
        return provider(bookKey);
    }
    const RunnerLibrary* runner = RunnerLibrary::GetInstance();
    return runner != nullptr ? runner->GetCharacterCards(bookKey) : Cards{};
}

void Use(Provider provider) {
    Current() = std::move(provider);
}

}  // namespace core::CharacterCardsSource
