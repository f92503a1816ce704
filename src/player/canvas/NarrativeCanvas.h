// The story player: the component of the story scene that plays one episode of one book per visit. It is the
// dialogue runner's presenter (lines, option sets, the commands nobody else takes), owns the stage (the speaker
// slots, the top bar of portraits, the choice buttons, the scene pictures), registers the story's commands and
// functions, and at the end saves the profile and the story variables and returns home.
//
// The class is large because the scripts' vocabulary is; its definitions are split by concern:
//     NarrativeCanvas.cpp          set-up, life cycle, flow commands, the end of the episode
//     NarrativeCommands.cpp        the vocabulary and its registration
//     NarrativeLines.cpp           line presentation, speaker placement, the top bar, text completion
//     NarrativeOptions.cpp         option sets and choices
//     NarrativeVillaOptions.cpp    option sets shown as pins on the villa map
//     NarrativePictureOptions.cpp  option sets shown as a picture choice
//     NarrativeReplay.cpp          replaying the autosave after an interruption
//     NarrativeSceneCommands.cpp   scene and view commands
//     NarrativeCastCommands.cpp    cast on stage commands
//     NarrativeAffinity.cpp        affinity, couples and the value functions
//     NarrativeCloset.cpp          the wardrobe, the player's outfit, the try-on and the outfit functions
//     NarrativeItemShop.cpp        the item shop and its pick
//     NarrativeDebug.cpp           the testers' QA panel over the story
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avatars/looks/AvatarDress.h"
#include "core/resources/TextureCached.h"
#include "dialogue/Dialogue.h"
#include "dialogue/Library.h"
#include "dialogue/runner/DialogueRunner.h"
#include "dialogue/runner/DialogueUIBehaviour.h"
#include "engine/motion/Tween.h"
#include "engine/net/Http.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "player/autosave/RuntimeProgress.h"
#include "player/canvas/NarrativeCanvasParams.h"

namespace engine {
class Object;
namespace ui {
class Image;
class SpriteLibrary;
class Text;
}  // namespace ui
}  // namespace engine

namespace core {

class AdsManager;
class GraphicButtonsManager;
class NarrativeDialogGroup;
class NarrativeDialogSnapshot;
class NarrativeOption;
class NarrativeVarsRAM;
class Popup;
class SwitchViewController;

class NarrativeCanvas : public dialogue::DialogueUIBehaviour {
public:
    using NarrativeCanvasParams = core::NarrativeCanvasParams;
    using Words = std::vector<std::string>;
    using OptionalWords = std::optional<std::vector<std::string>>;
    using Completion = std::function<void()>;

    static constexpr int MAX_OPTIONS = 8;
    static constexpr std::string_view OPTION_TEMPLATE = "ui/OptionTemplate";

    // The episode to play; outlives the scene.
    static inline NarrativeCanvasParams sharedParams;

    // The live story player, else the one on the scene object "NarrativeCanvas", else null.
    static NarrativeCanvas* GetInstance();

    // ---- Set-up and life cycle
    void ShowSeparator();
    void SetCanvasBook(std::string_view key);
    bool IncludeVrell(std::string_view moduleName);
    void OnFinishedSceneLoading();
    void InstanciateSeasonAudioController(std::string_view bookKey);
    void OnButtonClick_Home();
    // Whether the episode is being replayed from its autosave.
    bool InReplay() const { return runtimeProgress.IsReplaying(); }
    // Runs a step that continues the dialogue (a tap, a choice, a command's late completion): a failure in it (a
    // script error, a command or function throwing) ends the visit at home with nothing counted, instead of leaving
    // the story stuck.
    void ContinueGuarded(const std::function<void()>& step);

    // One name of the scripts' vocabulary, as the story player registers it at every episode start.
    struct VocabularyEntry {
        enum class Kind { Blocking, NonBlocking, Function };
        std::string_view name;
        Kind kind = Kind::Blocking;
        int argumentCount = 0;  // of a function; -1 for any number
    };
    // In registration order.
    static std::vector<VocabularyEntry> Vocabulary();
    // The logical path of an episode's script, without a variant.
    static std::string ScriptPath(std::string_view bookKey, int bookId, int episode);
    // A name with the method that serves it; the tables are the vocabulary's.
    struct CommandEntry;

    dialogue::HandlerExecutionType RunCommand(const dialogue::Command& command,
                                              std::function<void()> onCommandComplete) override;
    void DialogueComplete() override;

    // ---- Flow commands
    void Command_Delay(const Words& words, Completion onComplete);
    void Command_Exit(const Words& words, Completion onComplete);
    void Command_PushNetwork(const OptionalWords& words);
    void Command_PopNetwork(const OptionalWords& words);

    // ---- Lines
    dialogue::HandlerExecutionType RunLine(const dialogue::Line& line,
                                           dialogue::ILineLocalisationProvider& localisationProvider,
                                           std::function<void()> onLineComplete) override;
    void OnClickContinue();
    void OnLineUpdate(std::string text, std::function<void(int)> optionAction, int optionIndex);

    // What a line's header says: the speaker key, and the expression, thought and no-name marks.
    struct TalkHeader {
        std::string key;
        std::optional<std::string> expression;
        bool thinking = false;
        bool noName = false;
    };
    static TalkHeader ParseMarovanTalkHeader(std::string_view header);

    bool PrepareDialogGroup(NarrativeDialogGroup* group);
    NarrativeDialogGroup* GetMarovanInGroup(std::string_view name);
    // Lets frames go by, a second at most, while what the cast member of that key shows is still being decoded
    // ahead, so that its entrance's frame only makes textures.
    engine::Routine WaitForNewcomer(const std::string& key);
    NarrativeDialogGroup* FindMarovanGroup(std::string_view name, bool& newGroup);
    NarrativeDialogGroup* FindMarovanGroup(std::string_view name, bool& newGroup, bool& replaceGroup);
    NarrativeDialogGroup* ReplaceMarovan(std::string_view name);
    NarrativeDialogGroup* ReplaceMarovanGroup(int index, std::string_view name, bool& newGroup, bool& replaceGroup);
    void InsertInSnapshotGroup(std::string_view name);
    void FNC_AddMarovanSnapshot(std::optional<std::string> down, std::optional<std::string> up, int slotIndex);
    engine::Routine CR_AddMarovanSnapshot(std::optional<std::string> down, std::optional<std::string> up,
                                          int slotIndex);
    NarrativeDialogSnapshot* FindMarovanAtTop(std::string_view name);
    void RemoveAffinityGFX();
    // Who stands where now, as an autosave step records it.
    StageCast CurrentStageCast() const;

    // Text completion.
    std::string MyOverrideTextForLine(const dialogue::Line& line, const std::string& baseText);
    std::string ReplaceVars(std::string_view text, bool storageForm);
    std::string ReplaceVarsEX(std::string_view text);
    std::string GetTextByGenre(std::string_view text);
    std::optional<std::string> RemoveBrackets(std::optional<std::string_view> text);

    // Expressions given to characters not on stage, for their next entrance.
    void pushPendingExpression(std::string_view name, std::string_view expression);
    std::string popPendingExpression(std::string_view name, std::string_view defaultExpression);

    // ---- Options
    void RunOptions(const dialogue::OptionSet& optionSet, dialogue::ILineLocalisationProvider& localisationProvider,
                    std::function<void(int)> onOptionSelected) override;
    void OnSelectionClick(int index, std::string purchaseKey);
    void OnSelectedOption(int index, NarrativeOption& option);
    std::string ChoiceIdentifier(int index);
    void AnalyticsChoiceSelection(int index, int price);
    NarrativeOption* GetOption(int index);
    void OnSelectionVillaClick(int index);
    void OnGraphicButtonSelectionClick(int index, std::string purchaseKey);
    void Command_GraphicButtons(const OptionalWords& words);
    // Closes the picture screen and ends the picture mode.
    void Close();

    // ---- Replay after interruption
    void RuntimeProgress_Restart();
    void RuntimeProgress_RestoreStatus();
    void CB_RestoreStatus();
    // True when the line was passed over by the replay.
    bool RuntimeProgress_IsPlayingLine(const dialogue::Line& line, const std::function<void()>& onLineComplete);
    // True when the replay answered the option set with its recorded choice.
    bool RuntimeProgress_IsPlayingOptions(const dialogue::OptionSet& optionSet,
                                          const std::function<void(int)>& onOptionSelected);
    void StopPlayback();
    void RestoreFinalPlayerOverlays();
    void RuntimeProgress_SetPendingReset(int steps, std::string_view tag);
    bool RuntimeProgress_IsPendingReset() const;
    // False when it cut the record back and restarted this frame.
    bool RuntimeProgress_OnUpdate();
    bool RuntimeProgress_ResetToStep(int steps, bool save);
    bool RuntimeProgress_IsPlaying() const;
    bool RuntimeProgress_IsPlaying(const Completion& onComplete, std::string_view tag);

    // ---- Scene and view commands
    void Command_Scene(const Words& words, Completion onComplete);
    void Command_SceneFlash(const Words& words, Completion onComplete);
    void Command_SceneDress(const Words& words, Completion onComplete);
    void Command_NarratorBackground(const Words& words, Completion onComplete);
    void Command_CutScene(const Words& words, Completion onComplete);
    void Command_MarovanIntro(const Words& words, Completion onComplete);
    void Command_SwitchView(const Words& words, Completion onComplete);
    void Command_Lights(const Words& words, Completion onComplete);
    void Command_HidePanel(const Words& words, Completion onComplete);
    void Command_HideText(const Words& words, Completion onComplete);
    void Command_PlaySound(const Words& words, Completion onComplete);
    void Command_PlayMusic(const Words& words, Completion onComplete);
    void Command_ObjectName(const Words& words, Completion onComplete);
    void Command_CheckQuest(const OptionalWords& words);
    void Command_CheckFTUE(const OptionalWords& words);
    void Command_Log(const OptionalWords& words);
    void Command_OptionGroup(const OptionalWords& words);
    void Command_OptionPrices(const OptionalWords& words);
    void Command_OpenVilla(const OptionalWords& words);
    void FinishSceneAnim();
    void CheckSwitchViewFocus();
    void ShowNarratorUI(bool on);
    // The scene-change ad's close, shown or not.
    void OnInterstitialDismiss(bool success);

    // ---- Cast on stage commands
    void Command_Actor(const Words& words, Completion onComplete);
    void Command_ShowTop7(const Words& words, Completion onComplete);
    void Command_Goout(const Words& words, Completion onComplete);
    void Command_ActorLock(const Words& words, Completion onComplete);
    void Command_SetExpression(const Words& words, Completion onComplete);
    void Command_PlayerExp(const Words& words, Completion onComplete);
    void Command_TopExp(const Words& words, Completion onComplete);
    void Command_ActorDress(const Words& words, Completion onComplete);
    void Command_ActorSceneSkin(const Words& words, Completion onComplete);
    void Command_GroupSceneOverlay(const Words& words, Completion onComplete);
    void Command_GroupSceneWear(const Words& words, Completion onComplete);
    void S6_ClearScreenLockedActors();
    void HideTopBarIfEmpty();

    // ---- Affinity, couples and value functions
    void Command_ResetAffinity(const Words& words, Completion onComplete);
    void Command_Affinity(const Words& words, Completion onComplete);
    void Command_Explojis(const Words& words, Completion onComplete);
    void Command_Couple(const Words& words, Completion onComplete);
    void Command_CoupleNoView(const Words& words, Completion onComplete);
    void Command_Uncouple(const Words& words, Completion onComplete);
    void Command_Leave(const Words& words, Completion onComplete);
    dialogue::Datum Function_Trait(dialogue::Arguments arguments);
    dialogue::Datum Function_TraitAffinity(dialogue::Arguments arguments);
    dialogue::Datum Function_MinAffinity(dialogue::Arguments arguments);
    dialogue::Datum Function_MaxAffinity(dialogue::Arguments arguments);
    dialogue::Datum Function_AffinityEX(dialogue::Arguments arguments);
    dialogue::Datum Function_HashTag(dialogue::Arguments arguments);
    dialogue::Datum Function_Name(dialogue::Arguments arguments);
    dialogue::Datum Function_Max3(dialogue::Arguments arguments);
    dialogue::Datum Function_Max2(dialogue::Arguments arguments);
    dialogue::Datum Function_Min3(dialogue::Arguments arguments);
    dialogue::Datum Function_Min2(dialogue::Arguments arguments);

    // ---- The wardrobe, the player's outfit and the item shop
    void Command_Closet(const Words& words, Completion onComplete);
    void Command_PlayerDress(const Words& words, Completion onComplete);
    void Command_TryOutfit(const Words& words, Completion onComplete);
    void Command_TryOutfitZoom(const Words& words, Completion onComplete);
    void Command_TryOutfitEnd(const Words& words, Completion onComplete);
    void Command_DressUsed(const Words& words, Completion onComplete);
    void Command_ItemShop(const OptionalWords& words);
    dialogue::Datum Function_PremiumOutfit(dialogue::Arguments arguments);
    dialogue::Datum Function_GetPlayerEyeColour(dialogue::Arguments arguments);
    dialogue::Datum Function_GetPlayerDressColour(dialogue::Arguments arguments);
    // The gem price of the outfit being tried on; 0 when it is owned.
    int GetTryOutfitPrice();
    // Buys and wears the outfit being tried on; false when none is.
    bool ApplyTryOutfit(int price);
    std::string GetClosetProperty(std::string_view section, std::string_view property);
    // Slides the stage aside for the item shop, and back.
    void ItemShopTransition(bool outOfView, float duration);

    // What opens the wardrobe in its story form and the item shop: the real screens unless replaced. onReturn may
    // be given no screen (it could not open); the shop calls either onReturn or onFailed, once.
    using ClosetReturn = std::function<void(engine::Object* screen)>;
    using ClosetOpener =
        std::function<void(std::string_view bookKey, AvatarDress dress, Completion onLoaded, ClosetReturn onReturn)>;
    using ItemShopReturn = std::function<void(const std::string& variable, const std::string& value, Popup* shop,
                                              std::function<void()> hide)>;
    using ItemShopOpener = std::function<void(std::string_view bookKey, std::string_view shopName,
                                              ItemShopReturn onReturn, Completion onFailed)>;
    static inline ClosetOpener closetOpener;
    static inline ItemShopOpener itemShopOpener;
    // Under which stored preferences a book's shop keeps its last pick: its variable and its value. A replay gives
    // the pick back to the story from there instead of opening the shop again.
    static std::string ItemShopPickKey(std::string_view bookKey, std::string_view shopName);

    // ---- The testers' QA panel, shown in debug mode only
    static constexpr float FAST_MODE_TIME_SCALE = 20;
    static constexpr std::string_view DEBUG_PROGRESS_NAME = "debugProgress";
    // The deployment setting that holds the address of the testers' storage, where the variable lists are.
    static constexpr std::string_view QA_STORAGE_SETTING = "QA_STORAGE_URL";
    static constexpr double DEBUG_DOWNLOAD_TIMEOUT_SECONDS = 8;

    // The step viewer: opened on the last recorded step, moved by a number of steps within the record, redrawn.
    void DebugOpenPanel();
    void DebugStepMove(int delta);
    void DebugUpdateStepsPanel();
    int DebugGetTotalSteps() const;
    // Restarts the episode at the viewed step, the autosave cut back to it.
    void DebugStepReload();
    // The fast and automatic-continue switches.
    void DebugSpeedUp();
    void DebugAutoClick();
    // Opens the variables panel, the book's variable list downloaded first once a visit.
    void DebugVarChange();
    // The testers' copy of the record: saved (and uploaded), uploaded, loaded and replayed.
    void DebugProgressSave();
    void DebugUploadTempgame();
    void DebugProgressLoad();
    static std::string DebugProgressName(bool withExtension);
    // Deletes the autosave and plays the episode again from its beginning.
    void DebugResetAndPlay();
    void DebugReloadData() {}
    // For an indicator of script downloads; the story player itself never raises it.
    engine::Event<bool> OnVrellDownload;

    void Bind(engine::Fields& fields) override;

    // ---- Set in the story scene
    int debugBookID = 5;
    int debugEpisodeID = 1;
    bool debugFastMode = false;
    bool debugAutoClick = false;
    engine::Ref<engine::Object> debugCanvas;
    engine::Ref<engine::ui::Text> debugStepHeader;
    engine::Ref<engine::ui::Text> debugStepLabel;
    engine::Ref<engine::ui::Image> debugBGFF;
    engine::Ref<engine::ui::Image> debugBGAutoClick;
    // Holds the variables panel.
    engine::Ref<engine::Object> debugVarPanel;
    engine::Ref<engine::Object> dialogCanvas;
    engine::Ref<engine::Object> clickScreen;
    engine::Ref<engine::Object> separatorUI;
    engine::Ref<engine::Object> topMarovansBar;
    engine::Ref<engine::Object> sceneRoot;
    engine::Ref<SwitchViewController> switchViewController;
    engine::Ref<NarrativeVarsRAM> varsRAM;
    engine::Ref<NarrativeDialogGroup> groupSVText;
    engine::Ref<NarrativeDialogGroup> groupNarrator;
    engine::Ref<NarrativeDialogGroup> groupPlayer;
    std::vector<engine::Ref<NarrativeDialogGroup>> groupOutscreens;
    std::vector<engine::Ref<NarrativeDialogGroup>> groupMarovans;
    std::vector<engine::Ref<NarrativeDialogSnapshot>> groupSnapshot;
    engine::Ref<engine::Object> optionsRoot;
    std::vector<engine::Ref<NarrativeOption>> optionsButtons;
    float DELAY_TEXT_AFTER_NEW_MAROVAN = 0.35f;
    float DELAY_TEXT_AFTER_REPLACE_MAROVAN = 0.35f;

    // ---- Found when the object is created
    engine::Ref<dialogue::DialogueRunner> vrellRunner;

    // ---- The episode's state
    RuntimeProgress runtimeProgress;
    int numSceneChanges = 0;
    int sceneCounter = 0;
    float zscene = 0;
    AvatarDress sceneDress = AvatarDress::SWIMWEAR;
    bool _restarting = false;
    bool _finishedSceneLoading = false;
    int runtimeProgressQueryReset = -1;
    std::optional<dialogue::Dialogue::ZD_Snapshot> network_snapshot;
    int endEpisodeAdCounter = 0;

    // The QA panel's state in this visit: the step viewed (from 1), and the variable list downloaded once (none
    // when the download failed).
    int debugStepCurrent = 0;
    bool alreadyDownloaded = false;
    std::optional<std::string> downloadedDebugVarInfo;

    // Presentation.
    engine::Ref<NarrativeDialogGroup> currentGroup;
    bool waitingForLineContinue = false;
    bool clickedContinue = false;
    bool waitingForOptionSelection = false;
    bool waitingSceneAnim = false;
    float delayText = 0;
    std::map<std::string, std::string, std::less<>> pendingExpressions;
    // What a cast member about to come on shows: its layered figure's sprites, or its skeleton's pages.
    struct FigureAhead {
        std::vector<std::string> pictures;
        std::vector<PageAhead> pages;
        // Whether any of them is still being decoded.
        bool Pending(engine::ui::SpriteLibrary& sprites) const;
    };
    // Each figure ("dario.DAYWEAR") that a line ahead brings on, as found once.
    std::map<std::string, FigureAhead> figuresAhead;

    // The next option set.
    std::string currentOptionGroup;
    std::optional<std::deque<std::string>> currentOptionPrices;
    std::string lastNode;
    int group = 0;
    bool openVilla = false;
    std::string openCasa = "Villa";
    std::string villaTime;
    std::string villaTutorial;
    std::string tryOutFitDress;
    // The copies of the choice buttons shown as villa pins, and which of them are important.
    std::vector<engine::Ref<NarrativeOption>> villaOptionsButtonsList;
    std::vector<bool> villaOptionsImportantList;
    // The next option set is a picture choice, shown on this template.
    bool graphicButtons = false;
    std::string graphicButtonsTemplate;
    // The copies of the choice buttons hosted by the pictures, and which of them are important.
    std::vector<engine::Ref<NarrativeOption>> graphicButtonsOptionsList;
    std::vector<bool> graphicButtonsPremiumList;
    engine::Ref<GraphicButtonsManager> graphicButtonsManager;

protected:
    void Wake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Initialize();
    engine::Routine CR_Exit();
    void OnEndEpisodeDismiss(bool success);
    engine::Routine ShowAnotherAdCo();
    engine::Routine CR_Delay(double seconds, Completion onComplete);
    void MakeOptionButtons();
    void EndAfterDialogueError(std::string_view message, std::string_view info);
    void LeaveAfterFailure();
    void EndEpisode();
    void CountFinishedEpisode();
    void CountEpisodesQuest(int finished);
    void PlayExitAnimations();
    void ShowEndEpisodeAd(AdsManager& ads);
    // Shows the scene-change ad when its rules say one is due at this count of the episode's scenes.
    void ConsiderSceneChangeAd(int scenes);
    // The episode is ending or has failed: nothing more is started, and a late end of the dialogue is ignored.
    bool leaving = false;
    // The episode could not be set up or its script failed: the visit has left for home.
    bool failed = false;
    // The node whose end the machine reported last.
    std::optional<std::string> completedNode;
    // The end-of-episode ads' and the scene-change ad's hold on the ads manager's dismiss event.
    std::optional<engine::Subscription> adsDismissed;
    std::optional<engine::Subscription> sceneAdDismissed;

    // Lines.
    engine::Routine CR_RunLine(std::string text, std::function<void()> onLineComplete);
    engine::Routine CR_TextWritting(std::string text, std::function<void(int)> optionAction, int optionIndex);
    // Has the pictures of the cast members that the next few lines bring on stage read ahead on other threads, so
    // that an entrance's frame only makes their textures.
    void ReadAheadEntrances();
    // Has the pictures of the cast member of that key, in the dress the scene gives it, read ahead.
    const FigureAhead& ReadAheadFigure(const std::string& key);
    // Puts a character in an empty cast place, pausing the next text for its entrance and taking down its portrait.
    void EnterEmptyPlace(NarrativeDialogGroup& slot, const std::string& key);
    // The cast place a newcomer takes when both are held: never a locked one, else the one used less recently.
    int ReplacedPlace() const;
    // The player's, the text message's or the narrator's slot for those keys; nothing for a cast member's key.
    std::optional<NarrativeDialogGroup*> FixedSpeakerSlot(std::string_view key) const;
    NarrativeDialogGroup* OffScreenSlot(const TalkHeader& header);
    // The cast place of a line's speaker; a newcomer takes its pending expression in place of the header's.
    NarrativeDialogGroup* CastSlot(TalkHeader& header, bool& newGroup);
    void ResetSpeakerScales();
    // Tells every speaker slot a line begins; their avatars count lines to fall back to resting.
    void NotifyLine(const NarrativeDialogGroup& current);
    void SendContinueSteps();
    // Once a chosen option's text is shown, the buttons go away and the choice goes to the runner.
    void AnswerOption(const std::function<void(int)>& optionAction, int optionIndex);

    engine::RoutineHandle textWriter;
    // The current line is typed out whole: only now may a tap continue the story.
    bool lineRevealEnded = false;

    // Options.
    engine::Routine CR_DoRunOptions(dialogue::OptionSet optionSet, std::vector<std::string> texts,
                                    std::function<void(int)> onOptionSelected);
    engine::Routine CR_ClickSelectionOK(int index);
    // What a confirmed choice answers the runner with, kept apart from its button, which may go first.
    struct ChosenOption {
        std::function<void(int)> selectOption;
        int optionID = 0;
    };
    // Logs and records the choice and plays the buttons' exits.
    ChosenOption ConfirmChoice(int index, NarrativeOption& option);
    // Takes the buttons down and goes on along the chosen branch.
    void ContinueWithChoice(const ChosenOption& chosen);
    // An option's text with its leading marks read off: the price it costs and the tier badge it shows, that tier
    // taken off the queue of tiers.
    struct OptionMarks {
        std::string text;
        int price = 0;
        std::string tier;
        bool buysTriedOutfit = false;
        // Marked "&" (after the premium mark): an option that matters, on villa pins and picture choices.
        bool important = false;
    };
    // Villa pins cost their price every time: they skip the check for an earlier purchase.
    OptionMarks ReadOptionMarks(std::string_view text, int optionID, bool purchaseCheck = true);
    // Under which key the profile remembers that this option was bought.
    std::string PurchaseKey(int optionID) const;
    // Choice button i, or nothing when there is no such button.
    NarrativeOption* ChoiceButton(int index) const;
    void CountOptionSet();
    void DeactivateOptionButtons();
    // Past four options the column covers the player's speech: the player's text and thought bubble are hidden.
    void HidePlayerSpeechUnderOptions(std::size_t count);
    void SendChoiceFirstTimeStep();
    void OnOptionPaid(int index, int price, const std::string& purchaseKey);
    // The analytics tag of a gem spend on option i: the outfit on trial for the option that buys it.
    std::string SpendTag(const NarrativeOption& option, int index);
    // What a paid option bought is kept: the outfit on trial, or else the choice under its purchase key.
    void KeepPaidOption(const NarrativeOption* option, int price, const std::string& purchaseKey);

    // Option sets shown on copies of the choice buttons, by the villa map and the picture choices.
    // The set comes up under the fade, the column cleared, waiting for a choice.
    void BeginCopiedOptionSet(std::size_t count);
    // The marks of choice buttons, then the important mark.
    OptionMarks ReadCopiedOptionMarks(std::string_view text, int optionID, bool purchaseCheck);
    // Sets choice button i up for the option and copies it beside button 0; none when there is no button i.
    NarrativeOption* CopyChoiceButton(std::size_t index, const OptionMarks& marks, bool buysTriedOutfit,
                                      const std::function<void(int)>& onOptionSelected,
                                      const dialogue::OptionSet::Option& option);
    // The screen could not be shown: the set shows on the choice buttons, whose purchases are remembered or not.
    void ShowCopiesAsButtons(std::vector<engine::Ref<NarrativeOption>>& copies, bool rememberPurchases);

    // Villa map.
    engine::Routine CR_DoRunVillaOptions(dialogue::OptionSet optionSet, std::vector<std::string> texts,
                                         std::function<void(int)> onOptionSelected);
    // A tapped choice, free or paid; onChosen runs once it is, and not while it waits for gems that never come.
    void ChooseOption(int index, std::string purchaseKey, Completion onChosen);
    // Villa copy i, or nothing when there is no such copy.
    NarrativeOption* VillaCopy(int index) const;

    // Picture choices.
    engine::Routine CR_GraphicButtons(dialogue::OptionSet optionSet, std::vector<std::string> texts,
                                      std::function<void(int)> onOptionSelected);
    engine::Routine CR_ClickContinueGraphicButton(int index);
    // Picture copy i, or nothing when there is no such copy.
    NarrativeOption* PictureCopy(int index) const;
    void ConfirmPicture(int index, const std::string& purchaseKey);
    void OnPicturePaid(int index, int price, const std::string& purchaseKey);

    // Replay.
    engine::Routine CR_PlaybackOption(std::function<void(int)> onOptionSelected, int optionIndex);
    // The halves of the stage restore: the scene, its outfits and the player; then the cast and the top bar.
    void RestoreSceneAndPlayer(const RuntimeSaveItem& step);
    void RestoreCast(const RuntimeSaveItem& step, std::string_view bookKey);
    // The restart's end of an open picture screen or villa map, their copies and the fade.
    void CloseChoiceScreens();
    // Set in replay by a map or picture command: the next set comes as choice buttons but, like a live map or
    // picture set, takes no set ordinal.
    bool replayedSetUncounted = false;

    // Scene and view commands.
    engine::Routine CR_SceneChange(std::string scene, std::string anim, bool fade, float speed, Completion onComplete);
    engine::Routine CR_SceneFlash(std::string outfit, std::string scene, std::string anim, Completion onComplete);
    engine::Routine CR_NarratorBackground(std::string mode, Completion onComplete);
    void RecordScene(std::string_view scene, std::string_view anim);
    // The dialogue layer, the top bar and every speech bubble hidden.
    void HideStageSpeech();
    void SetNarratorStage(bool narrator);
    void ClearStageAfterFade();
    // The last scene recorded other than the narrator's night: the scene the night covers.
    std::optional<RuntimeSceneItem> sceneUnderNarrator;

    // Cast on stage commands.

    // Affinity, couples and value functions.

    // The wardrobe, the player's outfit and the item shop.
    engine::Routine CR_Closet(AvatarDress dress, bool exit, Completion onComplete);
    engine::Routine CR_ClosetEnd(engine::Ref<engine::Object> screen, AvatarDress dress, bool exit,
                                 Completion onComplete);
    engine::Routine CR_PlayerDress(std::string name, Completion onComplete);
    engine::Routine CR_TryOutfit(AvatarDress dress, std::string item, Completion onComplete);
    engine::Routine CR_PlayerExplojis(std::string effect);
    engine::Routine CR_TryOutfitZoom(std::string mode, Completion onComplete);
    engine::Routine CR_TryOutfitEnd(bool buying, Completion onComplete);
    engine::Routine CR_ItemShop(std::string shopName);
    engine::Routine CR_ItemShopEnd(std::string variable, std::string value, engine::Ref<Popup> shop,
                                   std::function<void()> hide);
    // The shop is gone or never came: the stage slides back and taps continue the story again.
    engine::Routine CR_ItemShopBack();
    // Re-dresses the player's avatar, when there is one, and the player's slot in an outfit kind.
    void RedressPlayer(AvatarDress dress);
    // The outfit kind the player's slot wears, and the dot key of the worn item of its wardrobe section.
    AvatarDress PlayerDressKind() const;
    std::string WornDotKey(AvatarDress dress) const;
    // Hides the player's talk bubble and the texts of the cast and the off-screen voices.
    void HideSpeechForCloseUp();
    // Switches the stage's camera and records the view; false when the stage controller is not yet ready.
    bool SwitchStage(bool closeUp);
    void FinishPlayerTweens();
    // A distance on the story canvas as the piece's parent measures it: the figures stand on a scaled stage, but
    // the story's moves are drawn in the canvas's own units, the same for every piece.
    engine::Vec2 CanvasDistanceFor(const engine::Object& piece, engine::Vec2 distance) const;
    // The close-up lifts the player's element above its focus place, in canvas units: at once to `from`, then
    // easing out to `to`.
    struct Lift {
        float from;
        float to;
        float seconds;
    };
    // The try-on's close-up lifts the player from its focus place, then lets it sink slowly to rest a little lower.
    static constexpr Lift TRY_ON_LIFT{400, 300, 3.5f};
    static constexpr Lift ZOOM_LIFT{310, 300, 1.5f};
    void LiftPlayer(engine::Object& element, float focusY, const Lift& lift);
    // The move of the player's element into the try-on's close-up.
    engine::motion::Tween playerLift;

    // The QA panel.
    engine::Routine CR_DownloadDebugVarInfo();
    engine::Routine CR_UploadTempgame();
    // The book whose variable list the panel shows: the one being played, or the scene's own when none is.
    int DebugVarBookID() const;
    engine::HttpCall debugVarDownload;

    // The vocabulary.
    void RegisterCommands();
    void RegisterCommands_Traits();
    void RegisterCommands_Misc();
    void RegisterCommands_Villa();
    void RegisterCommands_GraphicButtons();
    void RegisterCommands_Avatars();
    void RegisterCommands_Flow();
    void RegisterCommands_S5();
    void RegisterCommands_S6();
    void RegisterCommands_S7();
    void RegisterGroup(std::span<const CommandEntry> group);

    static inline NarrativeCanvas* instance = nullptr;
};

}  // namespace core
