/*
 * Restarts the current book at an episode, at its volume's first episode or from the beginning.
 * Show fills the labels and buttons from a ResetTarget worked out once per opening; a button tap
 * goes through Ask, and the chosen restart then changes the profile, saves it, raises OnReset and
 * calls Finish. The two paid restarts pass through Paid first, which may open the store and run
 * them again later. Finish only records what comes next and closes the popup; OnDestroy carries it
 * out. A plain close takes a shorter path and calls onClose directly.
 */
#include "story/popups/PopupNarrativeReset.h"

#include "base/Format.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/config/Config.h"
#include "core/popups/DialogText.h"
#include "core/popups/PopupButton.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupQuestion.h"
#include "core/profile/Game.h"
#include "core/util/Util.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "home/runner/RunnerLibrary.h"
#include "player/autosave/RuntimeProgress.h"
#include "services/analytics/Analytics.h"
#include "services/attribution/AppsFlyerWrapper.h"
#include "story/stage/StageCallbacks.h"
#include "story/vars/NarrativeVars.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupNarrativeReset>("PopupNarrativeReset");

constexpr int COVER_TILE = 1;
constexpr int LOGO_TILE = 0;

// Kept as state of the current world, so the listeners hang on that world rather than on a popup,
// which comes and goes.
struct ResetState {
    engine::Event<> onReset;
};

// A restart the player cannot use shows greyed, without its shadow.
void SetUsable(const engine::Ref<PopupButton>& button, bool usable) {
    if (!button) {
        return;
    }
    button->SetInteractable(usable);
    // The wrapped m_button is set as well, when there is one, so that the two agree.
    if (button->m_button) {
        button->m_button->SetInteractable(usable);
    }
    if (auto* shadow = button->GetObject().GetComponentInChildren<engine::ui::Shadow>(true)) {
        shadow->SetEnabled(usable);
    }
}

// The volume's number, or 0 when the catalogue has no record to take it from.
std::string VolumeText(const ResetTarget& target) {
    return target.found ? Util::NumberToRoman(target.volume) : "0";
}

// A book without the picture shows none rather than a blank plate.
void ShowPicture(const engine::Ref<engine::ui::Image>& image, const LibraryData* library,
                 const LibraryData::BookPtr& book, int tileSize) {
    if (!image) {
        return;
    }
    // Without a library or a book the sprite is null too, and the image object is switched off
    // below.
    engine::ui::SpritePtr sprite =
        library != nullptr && book != nullptr ? library->GetCover(book->key, tileSize) : nullptr;
    // The test comes before the move, which hands the sprite over.
    image->GetObject().SetActive(sprite != nullptr);
    image->SetSprite(std::move(sprite));
}

// The names are asked for by book alone, so a restart of one episode does not single out that
// episode's autosaves.
void DeleteAutosaves(const std::string& bookKey) {
    RuntimeProgress::RuntimeProgress_Delete(RuntimeProgress::GetAutoSaveNames(bookKey));
}

}  // namespace

engine::Event<>& PopupNarrativeReset::OnReset() {
    return engine::World::Current().State<ResetState>().onReset;
}

PopupNarrativeReset* PopupNarrativeReset::Show(std::function<void()> onCloseCall) {
    auto* popup = dynamic_cast<PopupNarrativeReset*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    // When the popup cannot be created the caller gets null, and onCloseCall is not run.
    if (popup == nullptr) {
        return nullptr;
    }
    popup->onClose = std::move(onCloseCall);
    popup->Fill();
    PopupManager::Show(popup);
    return popup;
}

void PopupNarrativeReset::Fill() {
    LibraryData* library = App::Library();
    Game* game = App::GetGame();
    book = library != nullptr ? library->GetBook(App::Book()) : nullptr;
    if (book == nullptr || game == nullptr) {
        base::Log::Error(base::Format("ERROR: Not found EPISODE info for {0} EP{1}", App::Book(), 0));
        // A default target replaces any earlier one; the labels and buttons below are still filled
        // from it.
        target = {};
    } else {
        const std::string key = book->key;
        // Find receives the profile's stored episode and a test it can put to an episode number,
        // so the lookups by book key stay here.
        target = ResetTarget::Find(*book, game->PlayingEpisodeGet(key), [&key](int episode) {
            return RuntimeProgress::RuntimeProgress_IsPlayingEpisode(key, episode);
        });
    }

    DialogText::Set(m_restartEpisodePrice, Util::NumberToString(Config::RestartEpisodeCost(), false));
    DialogText::Set(m_restartEpisodeTipLabel, App::T("restartEpisodeTip"));
    DialogText::Set(m_restartEpisodeLabel, base::Format("{0} {1}", App::T("restartEpisode"), target.episode));
    DialogText::Set(m_restartVolumePrice, Util::NumberToString(Config::RestartVolumeCost(), false));
    DialogText::Set(m_restartVolumeTipLabel, App::T("restartVolumeTip"));
    DialogText::Set(m_restartVolumeLabel, App::T("restartVolume") + " " + VolumeText(target));
    DialogText::Set(m_restartSeasonTipLabel, App::T("restartBookTip"));
    DialogText::Set(m_restartSeasonLabel, App::T("restartBook"));

    SetUsable(m_restartVolume, target.VolumeUsable());
    SetUsable(m_restartEpisode, target.EpisodeUsable());
    // The season restart takes no tickets and does not use the target, so its button is enabled
    // whatever the target holds.
    SetUsable(m_restartSeason, true);

    ShowPicture(bookImage, library, book, COVER_TILE);
    ShowPicture(bookLogo, library, book, LOGO_TILE);
}

void PopupNarrativeReset::CloseNow() {
    OnPopupPanelButtonClick("close", nullptr);
}

void PopupNarrativeReset::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    const std::string tag = Tag(buttonTag);
    if (tag == "close") {
        // This path does not set closing, so a plain close makes OnDestroy return early and
        // onClose is not run a second time.
        PopupManager::Done(this);
        if (onClose) {
            onClose();
        }
    } else if (tag == "restartepisode" && target.EpisodeUsable()) {
        Ask(App::T("restartEpisode"), App::T("are_sure"), &PopupNarrativeReset::RestartEpisode);
    } else if (tag == "restartvolume" && target.VolumeUsable()) {
        Ask(App::T("restartVolume"), App::T("are_sure"), &PopupNarrativeReset::RestartVolume);
    } else if (tag == "restartseason") {
        const std::string name = book != nullptr ? book->GetName() : std::string();
        Ask(App::T("restartSeason") + "\n<size=20>" + name + "</size>", App::T("are_sure"),
            &PopupNarrativeReset::RestartSeason);
    } else if (tag != "restartepisode" && tag != "restartvolume") {
        // A paid restart that is not usable matches no branch above, and its tag is excluded here,
        // so such a tap is ignored without a log line.
        base::Log::Info("<Unhandled> OnPopupPanelButtonClick: " + tag);
    }
}

// The restart travels as a member pointer and is called only through a live reference, since the
// popup may be gone by the time the question is answered.
void PopupNarrativeReset::Ask(std::string title, std::string body, void (PopupNarrativeReset::*restart)()) {
    PopupQuestion::Show(
        title, body,
        [self = engine::Ref<PopupNarrativeReset>(this), restart] {
            if (self) {
                (self.Get()->*restart)();
            }
        },
        nullptr, {}, {}, 0, {}, false);
}

bool PopupNarrativeReset::Paid(int cost, void (PopupNarrativeReset::*restart)()) {
    // Both callers have tested the profile for null before this. With a cost of 5, 5 tickets pass
    // and 4 lead to the store. Nothing is deducted here.
    if (App::GetGame()->Tickets() >= cost) {
        return true;
    }
    if (const auto& showStore = Game::GetOutlets().showStore) {
        // The profile and its balance are fetched again when the store calls back. If the tickets
        // now suffice, the restart runs from its top and passes Paid once more; if not, nothing
        // happens and the store is not reopened.
        showStore([self = engine::Ref<PopupNarrativeReset>(this), cost, restart] {
            Game* profile = App::GetGame();
            if (self && profile != nullptr && profile->Tickets() >= cost) {
                (self.Get()->*restart)();
            }
        });
    }
    // Also reached when no store outlet is set; the caller then simply stops.
    return false;
}

void PopupNarrativeReset::RestartEpisode() {
    // Tested again because this method is public and also runs from the question and the store,
    // some time after the button was filled in.
    if (!target.EpisodeUsable() || book == nullptr || App::GetGame() == nullptr) {
        return;
    }
    const int cost = Config::RestartEpisodeCost();
    if (!Paid(cost, &PopupNarrativeReset::RestartEpisode)) {
        return;
    }
    const int episode = target.episode;
    base::Log::Info(base::Format("Restart EPISODE #{0}", episode));
    DeleteAutosaves(book->key);
    // The deduction comes before SetEpisode, so the save made there follows both the new balance
    // and the new episode.
    App::GetGame()->TicketsAdd(-cost, std::string(Analytics::ITYPE_RESTARTEPISODE) + "_" + std::to_string(episode));
    SetEpisode(episode);
    AppsFlyerWrapper::Send_TicketSpent("restart_episode", episode, cost);
    Analytics::Send_RestartEpisode(cost);
    // Listeners run after the save, so they find the restarted state already in the profile.
    OnReset().Raise();
    Finish(CONTINUE_BOOK);
}

void PopupNarrativeReset::RestartVolume() {
    if (!target.VolumeUsable() || book == nullptr || App::GetGame() == nullptr) {
        return;
    }
    const int cost = Config::RestartVolumeCost();
    if (!Paid(cost, &PopupNarrativeReset::RestartVolume)) {
        return;
    }
    DeleteAutosaves(book->key);
    base::Log::Info(base::Format("Restart VOLUME #{0}. Episode Set to {1}", target.volume, target.volumeFirstEpisode));
    App::GetGame()->TicketsAdd(-cost,
                               std::string(Analytics::ITYPE_RESTARTVOLUME) + "_" + std::to_string(target.volume));
    // With volumeFirstEpisode 11 and the player at episode 14, 11 is stored.
    SetEpisode(target.volumeFirstEpisode);
    AppsFlyerWrapper::Send_TicketSpent("restart_volume", target.volume, cost);
    Analytics::Send_RestartVolume(cost);
    OnReset().Raise();
    Finish(CONTINUE_BOOK);
}

void PopupNarrativeReset::RestartSeason() {
    Game* game = App::GetGame();
    if (book == nullptr || game == nullptr) {
        return;
    }
    game->PlayingEpisodeSet(book->key, 1);
    // The book record carries a current episode of its own, which is set along with the profile's.
    book->currentEpisode = 1;
    game->PlayerNameSet(book->key, "");
    game->DeleteCloset();
    // The story variables are optional here: without them the profile is still reset. They are
    // saved on their own, after the profile.
    NarrativeVars* vars = App::GetNarrativeVars();
    if (vars != nullptr) {
        vars->ResetSeason();
    }
    DeleteAutosaves(book->key);
    game->Save(false, true);
    if (vars != nullptr) {
        vars->Save();
    }
    OnReset().Raise();
    Analytics::Send_RestartSeason();
    Finish(PLAY_NEW_BOOK);
}

void PopupNarrativeReset::SetEpisode(int episode) {
    Game* game = App::GetGame();
    game->PlayingEpisodeSet(book->key, episode);
    game->Save(false, true);
}

void PopupNarrativeReset::Finish(std::string_view homeEvent) {
    // What follows a restart waits until the popup has gone: it is destroyed once its hide has played.
    afterHidden = onClose;
    // This string_view is read long after the call has returned, which works because the events
    // passed are static constants; a temporary string would leave it dangling.
    afterRestart = homeEvent;
    closing = true;
    PopupManager::Done(this);
}

void PopupNarrativeReset::OnDestroy() {
    // A plain close, a popup destroyed without a restart and an unload all stop here.
    if (!closing || StageCallbacks::EndedByUnload(*this)) {
        return;
    }
    if (afterHidden) {
        afterHidden();
    }
    // The caller's onClose has run by now, so it finishes before the home is told to play.
    PlayAfterRestart();
}

void PopupNarrativeReset::PlayAfterRestart() {
    RunnerLibrary* home = RunnerLibrary::GetInstance();
    Game* game = App::GetGame();
    // With no home runner the restart still stands, already saved; only the playing on is left
    // out.
    if (afterRestart.empty() || home == nullptr || game == nullptr || book == nullptr) {
        return;
    }
    // The home plays the book from where the restart put it.
    const std::string episode = afterRestart == CONTINUE_BOOK ? std::to_string(game->PlayingEpisodeGet(book->key)) : "";
    // For CONTINUE_BOOK the episode is read back from the profile, where SetEpisode put it, so 7
    // travels as "7"; the new-book event carries no episode number.
    home->OnGameEvent(std::string(afterRestart), book->key, episode);
}

void PopupNarrativeReset::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("m_restartEpisodePrice", m_restartEpisodePrice)
        .Add("m_restartVolumePrice", m_restartVolumePrice)
        .Add("m_restartEpisode", m_restartEpisode)
        .Add("m_restartVolume", m_restartVolume)
        .Add("m_restartSeason", m_restartSeason)
        .Add("m_restartEpisodeLabel", m_restartEpisodeLabel)
        .Add("m_restartEpisodeTipLabel", m_restartEpisodeTipLabel)
        .Add("m_restartVolumeLabel", m_restartVolumeLabel)
        .Add("m_restartVolumeTipLabel", m_restartVolumeTipLabel)
        .Add("m_restartSeasonLabel", m_restartSeasonLabel)
        .Add("m_restartSeasonTipLabel", m_restartSeasonTipLabel)
        .Add("bookImage", bookImage)
        .Add("bookLogo", bookLogo);
}

}  // namespace core
