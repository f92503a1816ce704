// One operation per analytics event: each names the event and its own parameters; the pipeline does the rest.
#include "base/Text.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/util/StoredPrefsEx.h"
#include "engine/host/Host.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {

// Wraps the parameters in the optional that the pipeline takes, so it is present on every event
// sent from here; an event with no parameters of its own passes an empty set.
void Send(std::string_view name, EventParams parameters = {}) {
    Analytics::ProcessEvent(name, std::move(parameters));
}

// A parameter value holds an owned string and has no alternative for a view, so each text is
// copied before it goes into the list.
std::string Text(std::string_view text) {
    return std::string(text);
}

// Removes the spaces altogether instead of replacing them: "RED HAT" becomes "REDHAT". Other white
// space stays.
std::string WithoutBlanks(std::string_view text) {
    return base::ReplaceAll(text, " ", "");
}

// Where the player opened a screen from: the launch and home scenes count as home, the story as narrative.
std::string From() {
    // Anything but the two scenes named below counts as narrative, so a new menu scene would be
    // reported as the story until it is added here.
    const std::string& scene = engine::World::Current().ActiveScene().Name();
    return scene == Constants::SCENE_LAUNCH || scene == Constants::SCENE_LIBRARY ? "home" : "narrative";
}

}  // namespace

void Analytics::Send_AdView(std::string_view type, std::string_view name, std::string_view state, double revenue,
                            std::optional<std::string_view> network) {
    // Only an absent network becomes "unknown"; one that is given but empty is sent as empty text.
    Send("ad_view", {{"ad_type", Text(type)},
                     {"ad_name", Text(name)},
                     {"ad_state", Text(state)},
                     {"value", revenue},
                     {"ad_network", Text(network.value_or("unknown"))}});
}

void Analytics::Send_AdImpression(std::string_view platform, std::string_view format, std::string_view source,
                                  std::string_view unitName, std::string_view currency, double value) {
    // The block covers both the building of the parameters and the whole pipeline call, so a
    // standard exception from either ends here and the ad code that reported the impression goes
    // on.
    try {
        Send("ad_impression", {{"ad_platform", Text(platform)},
                               {"ad_format", Text(format)},
                               {"ad_source", Text(source)},
                               {"ad_unit_name", Text(unitName)},
                               {"currency", Text(currency)},
                               {"value", value}});
    } catch (const std::exception&) {
        // An impression that cannot be described is not worth a failure.
    }
}

void Analytics::Send_SessionStart() {
    Send("session_start", {{"version", Text(Device::Host().ApplicationVersion())}});
}

void Analytics::Send_PlayerSetup(std::string_view body) {
    Send("player_setup", {{"body", Text(body)}});
}

void Analytics::Send_EpisodeStart() {
    // No parameters of its own: the episode is among the common parameters that the pipeline adds.
    Send("episode_start");
}

void Analytics::Send_EpisodeExit() {
    Send("episode_exit");
}

void Analytics::Send_EpisodeCompleted() {
    Send("episode_completed");
}

void Analytics::Send_TermsAccepted() {
    Send("terms_accept");
}

void Analytics::Send_SelectChoice(std::string_view title, int group, std::string_view optionGroup, int choiceID,
                                  std::string_view variant, int gemCost) {
    // An empty variant means the unaltered choice and is sent as "base", so the stream never
    // receives a blank there.
    Send("selectChoice", {{"title", Text(title)},
                          {"group", group},
                          {"optionGroup", Text(optionGroup)},
                          {"choice", choiceID},
                          {"variant", variant.empty() ? std::string("base") : Text(variant)},
                          {"gems", gemCost}});
}

void Analytics::Send_SeasonCompleted(std::string_view partner) {
    Send("season_completed", {{"partner_id", Text(partner)}});
}

void Analytics::Send_NextSeasonPrompt(std::string_view suggestedNextSeason, bool accepted) {
    // The answer goes out as the text "yes" or "no", because the pipeline leaves out a parameter
    // that holds a truth value.
    Send("next_season_prompted", {{"suggested_next_season", Text(suggestedNextSeason)},
                                  {"did_follow_prompt", std::string(accepted ? "yes" : "no")}});
}

void Analytics::Send_QuestCompleted(int gemReward) {
    Send("quest_completed", {{"gem_reward", gemReward}});
}

void Analytics::Send_RestartEpisode(int ticketCost) {
    Send("restart_episode", {{"ticket_cost", ticketCost}});
}

void Analytics::Send_RestartVolume(int ticketCost) {
    Send("restart_volume", {{"ticket_cost", ticketCost}});
}

void Analytics::Send_RestartSeason() {
    Send("restart_season");
}

void Analytics::Send_ChangeOutfit(std::string_view outfitStart, std::string_view outfitEnd) {
    Send("outfit_changed", {{"outfit_start", Text(outfitStart)}, {"outfit_end", Text(outfitEnd)}});
}

void Analytics::Send_SocialAction(Social_Action id) {
    // An action outside the enumeration has an empty name, so the event is still sent, with an
    // empty id.
    Send("social_action", {{"social_action_id", Text(Social_ActionName(id))}});
}

void Analytics::Send_TransactionIAP(std::string_view id, std::string_view transactionID,
                                    std::string_view validatedPurchaseDate, std::string_view validatedTransactionID) {
    // One purchase gives two events: this one with the full transaction data, then a shorter one
    // that names only the product.
    Send("transactionIAP", {{"id", Text(id)},
                            {"transactionID", Text(transactionID)},
                            {"validatedPurchaseDate", Text(validatedPurchaseDate)},
                            {"validatedTransactionID", Text(validatedTransactionID)}});
    Send("purchase_completed", {{"product", Text(id)}});
    // Stored in the preferences, not in memory, so the next spend is recognised as the first after
    // a purchase even when it comes in a later launch. Send_VirtualCurrencySpend reads and clears
    // it.
    StoredPrefsEx::Set(Constants::PREFS_IAP_PURCHASED, true);
}

void Analytics::Send_VirtualCurrencyEarn(std::string_view currency, std::string_view source, int quantity) {
    // The source loses its spaces here, as the item name does when currency is spent, so both ids
    // have the same form in the stream.
    Send("earn_virtual_currency",
         {{"virtual_currency_name", Text(currency)}, {"value", quantity}, {"source_id", WithoutBlanks(source)}});
}

void Analytics::Send_VirtualCurrencySpend(std::string_view currency, std::optional<std::string_view> itemName,
                                          int quantity) {
    // A missing item name is sent as empty text; the parameter itself is present on each spend.
    const std::string item = WithoutBlanks(itemName.value_or(""));
    Send("spend_virtual_currency",
         {{"virtual_currency_name", Text(currency)}, {"value", quantity}, {"item_name", item}});
    // Set by Send_TransactionIAP. The flag holds no count: two purchases followed by three spends
    // give one extra event, on the first of those spends.
    if (StoredPrefsEx::Get(Constants::PREFS_IAP_PURCHASED)) {
        Send_FirstSpendAfterPurchase(currency, item);
        // Cleared after the report; without this each later spend would be reported as the first
        // one too.
        StoredPrefsEx::Set(Constants::PREFS_IAP_PURCHASED, false);
    }
}

void Analytics::Send_FirstSpendAfterPurchase(std::string_view currency, std::string_view itemName) {
    // Takes the item name as it comes. Send_VirtualCurrencySpend hands it over already without
    // spaces; another caller would have to remove them itself.
    Send("first_spend_after_purchase", {{"virtual_currency_name", Text(currency)}, {"item_name", Text(itemName)}});
}

void Analytics::Send_NarrativeWarning(std::string_view levelKey, std::string_view missingVar) {
    Send("narrativeWarning", {{"keylevel", Text(levelKey)}, {"variable", Text(missingVar)}});
}

void Analytics::Send_Error(std::string_view error) {
    Send("reported_errors", {{"error", Text(error)}});
}

void Analytics::Send_OpenStore() {
    Send("open_store", {{"from", From()}});
}

void Analytics::Send_StoreTapProduct(std::string_view product) {
    // A tap without a product id tells nothing, so no event is sent.
    if (!product.empty()) {
        Send("store_tap_product", {{"product", Text(product)}});
    }
}

void Analytics::Send_PurchaseNotCompleted(std::string_view reason) {
    // The event exists for its reason; with an empty one it is dropped.
    if (!reason.empty()) {
        Send("purchase_not_completed", {{"reason", Text(reason)}});
    }
}

void Analytics::Send_BeOutOfTickets() {
    Send("be_out_of_tickets");
}

void Analytics::Send_OpenWardrobe() {
    Send("open_wardrobe", {{"from", From()}});
}

void Analytics::Send_WardrobePurchasePopup(const std::vector<std::string>& items, int totalPrice) {
    // An empty selection sends no event at all, not even one with the price.
    if (items.empty()) {
        return;
    }
    EventParams parameters;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Names count from 1 while the index counts from 0. The items "hat" and "coat" at a total
        // of 150 give item1 = hat, item2 = coat and totalPrice = 150. The number of parameters
        // therefore grows with the selection.
        parameters.Set("item" + std::to_string(i + 1), items[i]);
    }
    parameters.Set("totalPrice", totalPrice);
    Send("wardrobe_purchase_popup", std::move(parameters));
}

void Analytics::Send_WardrobePurchaseCompleted() {
    Send("wardrobe_purchase_completed");
}

void Analytics::Send_WardrobePurchaseCanceled() {
    Send("wardrobe_purchase_canceled");
}

void Analytics::Send_ExceptionSavingCloud(std::string_view message) {
    // An exception without a message is not reported.
    if (!message.empty()) {
        Send("exception_saving", {{"message", Text(message)}});
    }
}

void Analytics::Send_PushNotificationStatus(bool notificationsEnabled) {
    Send("notification_status", {{"notifications_enabled", notificationsEnabled}});
}

void Analytics::Send_DownloadStarted() {
    Send("download_started");
}

void Analytics::Send_DownloadFinished() {
    Send("download_finished");
}

void Analytics::Send_DeveloperLog(std::string_view tag, std::string_view info) {
    // Only the tag is required: an empty info is still sent, as empty text.
    if (!tag.empty()) {
        Send("developer_log", {{"tag", Text(tag)}, {"info", Text(info)}});
    }
}

}  // namespace core
