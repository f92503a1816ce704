/*
 * Simulates an ad service with one interstitial and one rewarded unit. Each unit goes from loading
 * to loaded to shown, and showing uses up the load. Calls only change state and queue a report;
 * Tick delivers the queue in the input phase, where the events are raised and the sheets opened.
 * Start must have succeeded before a load is accepted, and the unit names given to it are the only
 * ones that match. The fault switches are read along the way, some when a call is made and some
 * when its report is delivered.
 */
#include "sdk/desktop/DesktopAds.h"

#include <functional>

#include "base/Log.h"
#include "engine/host/Host.h"
#include "engine/scene/World.h"
#include "sdk/Services.h"
#include "sdk/desktop/LaterReports.h"
#include "sdk/desktop/SimulationSheet.h"

namespace sdk::desktop {

namespace {

// The shortest wait between an accepted load and its report.
constexpr double LOAD_SECONDS = 0.3;
constexpr const char* COUNTRY_CODE = "US";
constexpr const char* NETWORK_NAME = "Desktop simulation";
constexpr double INTERSTITIAL_REVENUE = 0.012;
constexpr double REWARDED_REVENUE = 0.021;
constexpr const char* REWARD_LABEL = "reward";
constexpr int REWARD_AMOUNT = 1;
constexpr int ERROR_NO_FILL = 204;
constexpr int ERROR_OFFLINE = -1009;
constexpr int ERROR_DISPLAY = -23;
constexpr int ERROR_NOT_READY = -24;

enum class Kind { Interstitial, Rewarded };

// The values follow the order of the rewarded sheet's buttons, "Watch" then "Close early", and
// must change with it. It is a plain enum so that it compares directly with the sheet's int
// outcome.
enum SheetOutcome { WATCH = 0, CLOSE_EARLY = 1 };

// At most one of loaded and loading is true. Both false means the unit may be loaded; Show clears
// loaded, so each load gives one showing.
struct Unit {
    Kind kind;
    std::string id;
    bool loaded = false;
    bool loading = false;
};

// The world is borrowed and must outlive this service, whose destructor still calls it to leave
// the list of systems. Copying is off because the world and the queued reports refer to this very
// object.
class DesktopAds final : public sdk::Ads, public engine::System {
public:
    explicit DesktopAds(engine::World& world) : world(world) { world.AddSystem(*this); }
    ~DesktopAds() override { world.RemoveSystem(*this); }
    DesktopAds(const DesktopAds&) = delete;
    DesktopAds& operator=(const DesktopAds&) = delete;

    AdsFaults faults;

    void SetServiceKey(std::string key) override { serviceKey = std::move(key); }

    void Start(std::string interstitialUnit, std::string rewardedUnit) override {
        // Assigning a new unit also clears its loaded and loading flags.
        interstitial = {Kind::Interstitial, std::move(interstitialUnit)};
        rewarded = {Kind::Rewarded, std::move(rewardedUnit)};
        Later(0, [this] {
            // Read when the report is delivered, so a test may still turn failStart after calling
            // Start. Until this runs, started is false and loads are refused.
            const bool success = !faults.failStart;
            started = success;
            Started.Raise({success, success ? COUNTRY_CODE : ""});
        });
    }

    void SetUserConsent(bool consents) override { userConsent = consents; }
    void SetDoNotSell(bool value) override { doNotSell = value; }

    void LoadInterstitial(const std::string& adUnit) override { Load(interstitial, adUnit); }
    bool IsInterstitialReady(const std::string& adUnit) const override { return Ready(interstitial, adUnit); }
    void ShowInterstitial(const std::string& adUnit, const std::string& placement) override {
        Show(interstitial, adUnit, placement);
    }
    void LoadRewarded(const std::string& adUnit) override { Load(rewarded, adUnit); }
    bool IsRewardedReady(const std::string& adUnit) const override { return Ready(rewarded, adUnit); }
    void ShowRewarded(const std::string& adUnit, const std::string& placement) override {
        Show(rewarded, adUnit, placement);
    }

    // Shows the current settings and which units are loaded. Nothing depends on how the sheet is
    // closed, so it gets no callback.
    void ShowMediationDebugger() override {
        ShowSimulationSheet(
            {"Ad service debugger",
             "Service key: " + (serviceKey.empty() ? std::string("none") : serviceKey) +
                 "\nInterstitial unit: " + interstitial.id + (interstitial.loaded ? " (loaded)" : "") +
                 "\nRewarded unit: " + rewarded.id + (rewarded.loaded ? " (loaded)" : "") +
                 "\nConsent: " + (userConsent ? "yes" : "no") + ", do not sell: " + (doNotSell ? "yes" : "no"),
             {"Close"}},
            nullptr);
    }

    void Tick(engine::FramePhase phase) override {
        // One phase is picked so that the queue is delivered at a single point of the frame.
        if (phase == engine::FramePhase::Input) {
            reports.Deliver();
        }
    }

private:
    // A report on a later frame, and no sooner than that many seconds from now.
    void Later(double seconds, std::function<void()> report) {
        // A stalled report is dropped, not postponed: turning stall off later does not bring it
        // back. Reports queued before the stall are still delivered.
        if (faults.stall) {
            return;
        }
        reports.Later(seconds, std::move(report));
    }

    // Picks the event set by the unit's kind, which lets loading and showing share one code path.
    AdUnitEvents& EventsOf(const Unit& unit) { return unit.kind == Kind::Interstitial ? Interstitial() : Rewarded(); }

    // Describes the ad without a revenue; Finish fills that in once the ad has been on screen.
    AdInfo Info(const Unit& unit, std::string placement = {}) const {
        return {unit.id, NETWORK_NAME, std::move(placement), 0};
    }

    static bool Ready(const Unit& unit, const std::string& adUnit) { return unit.id == adUnit && unit.loaded; }

    void Load(Unit& unit, const std::string& adUnit) {
        // A refused load raises no event, only this warning, so a caller waiting for Loaded or
        // LoadFailed hears nothing.
        if (unit.id != adUnit || !started) {
            base::Log::Warning("Ad unit \"{0}\" cannot load: it is not a unit of the started service", adUnit);
            return;
        }
        // A repeated request is ignored: the load under way reports once, and a loaded unit
        // reports nothing new.
        if (unit.loaded || unit.loading) {
            return;
        }
        unit.loading = true;
        // The unit is captured by reference, which holds because both units are members and live
        // as long as the queue beside them.
        Later(LOAD_SECONDS, [this, &unit] {
            // Cleared before the events are raised, so a listener of LoadFailed can ask for
            // another load straight away.
            unit.loading = false;
            // Reachability is checked at the end of the wait, so a network lost during those 0.3
            // seconds fails the load. Offline takes precedence over failLoads when both hold.
            const bool offline = !world.GetHost().NetworkReachable();
            if (offline || faults.failLoads) {
                EventsOf(unit).LoadFailed.Raise(unit.id, offline ? AdError{ERROR_OFFLINE, "The network is unreachable"}
                                                                 : AdError{ERROR_NO_FILL, "No ad to show"});
                return;
            }
            // Set before Loaded is raised, so a listener finds the unit ready and may show it at
            // once.
            unit.loaded = true;
            EventsOf(unit).Loaded.Raise(unit.id, Info(unit));
        });
    }

    void Show(Unit& unit, const std::string& adUnit, const std::string& placement) {
        if (unit.id != adUnit || !unit.loaded || faults.failDisplays) {
            const AdError error = unit.loaded ? AdError{ERROR_DISPLAY, "The ad could not be displayed"}
                                              : AdError{ERROR_NOT_READY, "No ad is loaded"};
            // The error is chosen now and carried along, because the unit's state may differ by
            // the time the report goes out.
            Later(0, [this, &unit, error, placement] {
                EventsOf(unit).DisplayFailed.Raise(unit.id, error, Info(unit, placement));
            });
            return;
        }
        // One ad plays once: the unit must load again after it.
        unit.loaded = false;
        Later(0, [this, &unit, placement] { Play(unit, placement); });
    }

    // Displayed is raised before the sheet opens; the reports that follow wait for the player's
    // choice.
    void Play(Unit& unit, const std::string& placement) {
        EventsOf(unit).Displayed.Raise(unit.id, Info(unit, placement));
        const bool isRewarded = unit.kind == Kind::Rewarded;
        // An interstitial pays no reward, so closing it is its only way out; a rewarded ad may be left early.
        SheetRequest sheet =
            isRewarded
                ? SheetRequest{"Simulated rewarded ad",
                               "A video ad would play here. Watch it to the end to earn the reward.",
                               {"Watch", "Close early"}}
                : SheetRequest{"Simulated ad", "A full-screen ad would play here before the game goes on.", {"Close"}};
        ShowSimulationSheet(std::move(sheet), [this, &unit, placement](int outcome) {
            // Checked again because the sheet answers directly, not through Later. With stall on,
            // closing the sheet ends the ad with no further report.
            if (faults.stall) {
                return;
            }
            // An interstitial's only button may count as watched too, which does no harm because
            // Finish looks at it for rewarded ads alone.
            Finish(unit, placement, outcome == WATCH);
        });
    }

    // The reports of an ad that has been on screen, in the order a phone's service gives them.
    void Finish(const Unit& unit, const std::string& placement, bool watched) {
        const bool isRewarded = unit.kind == Kind::Rewarded;
        AdInfo info = Info(unit, placement);
        info.revenue = isRewarded ? REWARDED_REVENUE : INTERSTITIAL_REVENUE;
        AdUnitEvents& events = EventsOf(unit);
        // Revenue is paid whether or not the ad was watched through. A rewarded ad closed early
        // reports 0.021 and then Hidden; one watched to the end reports its reward of 1 between
        // the two.
        events.RevenuePaid.Raise(unit.id, info);
        if (isRewarded && watched) {
            events.RewardReceived.Raise(unit.id, {REWARD_LABEL, REWARD_AMOUNT}, info);
        }
        events.Hidden.Raise(unit.id, info);
    }

    engine::World& world;
    // Declared after world, which it is built from.
    LaterReports reports{world, "the ad service's report"};
    std::string serviceKey;
    Unit interstitial{Kind::Interstitial, {}};
    Unit rewarded{Kind::Rewarded, {}};
    bool started = false;
    bool userConsent = false;
    bool doNotSell = false;
};

}  // namespace

// The pointer leads into the installed service and is valid only as long as that service is. The
// cast also gives null when no ad service is installed.
AdsFaults* DesktopAdsFaults() {
    auto* ads = dynamic_cast<DesktopAds*>(GetServices().ads.get());
    return ads != nullptr ? &ads->faults : nullptr;
}

std::unique_ptr<sdk::Ads> MakeDesktopAds(engine::World& world) {
    return std::make_unique<DesktopAds>(world);
}

}  // namespace sdk::desktop
