/*
 * Answers which wardrobe options an avatar may choose from, for a skin tone, a section and the
 * episode being played. AvatarConfig::FromJson reads a configuration, GetSkin picks a tone out of
 * it and ties the two together, and the tone's Get and GetWithExtras then build the lists. The
 * tone points back to its configuration weakly, because the configuration itself holds the tones.
 * Lists are handed out as copies, so adding episode extras leaves the configuration unchanged.
 */
#include "avatars/skeletal/AvatarConfig.h"

#include <charconv>
#include <exception>

#include "avatars/closet/Closet.h"
#include "base/JsonFields.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "player/canvas/NarrativeCanvas.h"

namespace core {

namespace {

// These bounds replace an episode number that is left out or cannot be read: 0 opens the range at
// its start and 999 at its end, so "7/3" runs from episode 3 to 999.
constexpr int FIRST_EPISODE_UNSET = 0;
constexpr int LAST_EPISODE_UNSET = 999;

using OwnList = std::vector<std::string> SkinConfig::*;

// The sections whose options differ by skin tone; every other section's come from the configuration's props.
constexpr std::pair<ClosetSection, OwnList> TONE_LISTS[] = {
    {ClosetSection::hair, &SkinConfig::hair},
    {ClosetSection::eyes, &SkinConfig::eyes},
    {ClosetSection::eyebrow, &SkinConfig::eyebrow},
    {ClosetSection::nose, &SkinConfig::nose},
    {ClosetSection::mouth, &SkinConfig::mouth},
    {ClosetSection::tint, &SkinConfig::tint},
    {ClosetSection::iris, &SkinConfig::iris},
    {ClosetSection::lipstick, &SkinConfig::lipstick},
    {ClosetSection::piercing, &SkinConfig::piercing},
    {ClosetSection::tattooarm, &SkinConfig::tattooarm},
    {ClosetSection::tattoolegs, &SkinConfig::tattoolegs},
    {ClosetSection::tattootorso, &SkinConfig::tattootorso},
};

// The whole trimmed text must be a number: " +12 " gives 12, while "12a", an empty text or a
// number too large for an int gives nothing. from_chars accepts no plus sign, hence its removal
// first.
std::optional<int> ToInt(std::string_view text) {
    text = base::Trim(text);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

int CurrentEpisode(std::string_view bookKey) {
    // In a story, the episode being played; elsewhere the profile's episode of the book.
    if (NarrativeCanvas::GetInstance() != nullptr &&
        base::EqualsIgnoreCase(NarrativeCanvas::sharedParams.bookKey, bookKey)) {
        return NarrativeCanvas::sharedParams.episodeID;
    }
    Game* game = Game::Instance();
    return game != nullptr ? game->PlayingEpisodeGet(bookKey) : 1;
}

// Adds one extra ("7/3/5": item 7 from episode 3 to 5) when the episode is in its range; at the front in its
// first episode, so that what is new shows first.
void AddExtra(std::vector<std::string>& list, std::string_view section, std::string_view extra, int episode,
              bool unlockAll) {
    // An extra with no slash names no episode and is dropped, even when everything is unlocked.
    const std::vector<std::string> pieces = base::Split(extra, '/');
    if (pieces.size() < 2) {
        return;
    }
    const std::string& id = pieces[0];
    if (unlockAll) {
        list.push_back(id);
        return;
    }
    const int from = ToInt(pieces[1]).value_or(FIRST_EPISODE_UNSET);
    const int to = pieces.size() > 2 ? ToInt(pieces[2]).value_or(LAST_EPISODE_UNSET) : LAST_EPISODE_UNSET;
    // For "7/3/5", episode 3 puts item 7 first, episodes 4 and 5 put it last, and episode 6 leaves
    // it out. Extras that start in the same episode end up in reverse order, since each goes in
    // front of the one before.
    if (episode < from || episode > to) {
        return;
    }
    if (episode == from) {
        list.insert(list.begin(), id);
    } else {
        list.push_back(id);
    }
    base::Log::Info("+ Episode Item <color=yellow>{0}/{1}</color> from {2} to {3}", section, id, from, to);
}

}  // namespace

// fullConfig has no entry here, so a tone that has been through JSON comes back without a
// configuration; Clone depends on that.
void SkinConfig::Map(base::JsonFields& fields) {
    fields("skin", skin)("eyes", eyes)("eyebrow", eyebrow)("hair", hair)("tint", tint)("iris", iris)("mouth", mouth)(
        "lipstick", lipstick)("nose", nose)("piercing", piercing)("tattooarm", tattooarm)("tattootorso", tattootorso)(
        "tattoolegs", tattoolegs)("body", body);
}

std::optional<std::vector<std::string>> SkinConfig::Get(ClosetSection section) const {
    for (const auto& [listed, list] : TONE_LISTS) {
        if (listed == section) {
            return this->*list;
        }
    }
    // Locking keeps the configuration alive while its list is copied; an expired or never set
    // pointer ends like an unknown section, with nothing.
    const std::shared_ptr<const AvatarConfig> owner = fullConfig.lock();
    const auto* props = owner != nullptr ? owner->props.Find(ClosetSectionName(section)) : nullptr;
    if (props == nullptr) {
        if (Constants::VERBOSE()) {
            base::Log::Warning("Not found equivalent SkinConfig data for ClosetSection.{0}",
                               ClosetSectionName(section));
        }
        return std::nullopt;
    }
    return *props;
}

std::optional<std::vector<std::string>> SkinConfig::GetWithExtras(ClosetSection section,
                                                                  std::string_view bookKey) const {
    // Extras only add to a section that has a list; they never create one.
    std::optional<std::vector<std::string>> list = Get(section);
    if (!list) {
        return std::nullopt;
    }
    // A failure here costs only the extras not yet added: the list as it stands is still returned.
    try {
        const std::shared_ptr<const AvatarConfig> owner = fullConfig.lock();
        const auto* extras = owner != nullptr ? owner->propsEpisodeUnlock.Find(ClosetSectionName(section)) : nullptr;
        if (extras == nullptr) {
            return list;
        }
        const int episode = CurrentEpisode(bookKey);
        const bool unlockAll = Closet::OffersEveryEpisodeItem(bookKey);
        for (const std::string& extra : *extras) {
            AddExtra(*list, ClosetSectionName(section), extra, episode, unlockAll);
        }
    } catch (const std::exception& error) {
        base::Log::Warning(std::string("Error getting Closet with Episode Unlocks...\n") + error.what());
    }
    return list;
}

std::shared_ptr<SkinConfig> SkinConfig::Clone(const SkinConfig& config) {
    try {
        return std::make_shared<SkinConfig>(base::FromJson<SkinConfig>(base::ToJson(config)));
    } catch (const std::exception& error) {
        base::Log::Warning(std::string("Unable to Clone SkinConfig: ") + error.what());
        return nullptr;
    }
}

void AvatarConfig::Map(base::JsonFields& fields) {
    fields("version", version)("disabledSections", disabledSections)("initialSetup", initialSetup)("skins", skins)(
        "props", props)("propsEpisodeUnlock", propsEpisodeUnlock)("propsHiddenParts", propsHiddenParts);
}

std::shared_ptr<AvatarConfig> AvatarConfig::FromJson(const base::Json& json) {
    if (!json.IsObject()) {
        return nullptr;
    }
    // GetSkin needs the configuration to be owned by a shared pointer, which make_shared provides.
    auto config = std::make_shared<AvatarConfig>();
    base::JsonRead(json, *config);
    return config;
}

std::shared_ptr<SkinConfig> AvatarConfig::GetSkin(std::string_view tone) {
    if (skins.empty()) {
        return nullptr;
    }
    const std::shared_ptr<AvatarConfig> self = weak_from_this().lock();
    if (self == nullptr) {
        base::Log::Error("An avatar configuration gave a skin tone without being shared");
        return nullptr;
    }
    // An unknown tone falls back to the first one; of two tones with the same name, the earlier
    // wins.
    SkinConfig* chosen = &skins.front();
    for (SkinConfig& entry : skins) {
        if (entry.skin == tone) {
            chosen = &entry;
            break;
        }
    }
    // The result points into the skins vector, so the vector must not change in size while a tone
    // is held.
    chosen->fullConfig = self;
    // The tone keeps its configuration alive for as long as it is held.
    return std::shared_ptr<SkinConfig>(self, chosen);
}

}  // namespace core
