// The simulated ad-mediation service: a primary and a mediation network that start up, load
// banners, medium rectangles, interstitials, rewarded and app-open ads, and show the
// full-screen ones through an AdPresenter. Loads are answered by a worker thread after the
// network's latency; every callback reaches the game through the main-loop dispatcher, never
// directly from the worker.
//
// Index: settings and presenter · start-up · loading (one network, or primary then mediation)
// · showing full-screen ads · banners and medium rectangles · the per-frame Update.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/platform/AdPresenter.h"
#include "engine/platform/AdSettings.h"

namespace engine {

class Connection;
class Dispatcher;

enum class AdFailure {
    None,
    Unreachable,    ///< no connection, or the network is down
    NoFill,         ///< the network had no ad for this request
    Busy,           ///< a full-screen ad is already being shown or prepared
    NotFullScreen,  ///< Show was asked for a banner or medium rectangle
    InvalidKey,     ///< the mediation network was started without a valid SDK key
};

/// What a network is started with.
struct AdStartOptions {
    std::string sdkKey;  ///< checked by the mediation network only
    bool personalizedAds = true;
    bool isForFamily = false;
    bool testAds = false;
};

const char* AdFailureName(AdFailure failure);

struct AdLoadResult {
    AdNetworkId network = AdNetworkId::Primary;
    AdKind kind = AdKind::Interstitial;
    bool loaded = false;
    AdFailure failure = AdFailure::None;  ///< why not, when not loaded
};

/// What to call when a full-screen ad is over. Each runs on the main thread from a dispatcher
/// drain; unset ones are skipped. Exactly one of onClosed and onFailed runs per Show.
struct AdShowCallbacks {
    /// A rewarded ad was watched to its end; runs before onClosed. Never for other kinds, for an
    /// ad closed early, or for one that could not be shown.
    std::function<void()> onReward;
    /// The ad was shown and has gone away.
    std::function<void(bool watched)> onClosed;
    /// Nothing was shown.
    std::function<void(AdFailure)> onFailed;
};

/// How load latency is counted. RealTime: the worker sleeps the latency and the answer arrives
/// when it wakes (windowed play). GameTime: the answer is held until the clock has advanced by
/// the latency and arrives at exactly that frame on every run with the same inputs (headless
/// runs and tests, where frames have a fixed length); the worker does not sleep.
enum class AdTiming { RealTime, GameTime };

class AdService {
public:
    /// Unscaled seconds; the world's real time in the program.
    using Clock = std::function<double()>;
    using LoadCallback = std::function<void(const AdLoadResult&)>;

    /// `dispatcher` and `connection` must outlive the service. Fill draws come from a generator
    /// seeded with `seed`, one draw per request to a reachable network, in request order.
    AdService(AdSettings settings, Dispatcher& dispatcher, const Connection& connection, Clock clock,
              std::uint64_t seed, AdTiming timing);
    /// Stops the worker; answers still on their way are dropped, their callbacks never run.
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    const AdSettings& settings() const { return settings_; }
    /// Changes a network's behaviour for requests made from now on.
    void SetNetwork(AdNetworkId network, const AdNetworkSettings& settings);
    /// The presenter of full-screen ads; null puts back the built-in HeadlessAdPresenter that
    /// watches every ad to its end. The presenter must outlive its use here.
    void SetPresenter(AdPresenter* presenter);
    AdPresenter& presenter() { return *presenter_; }

    /// Starts `network`; `done(started)` runs at the next drain. The mediation network needs a
    /// valid SDK key; neither starts without a connection or while it is down. Ads load whether
    /// or not a network has started: keeping ads off a network that has not is the caller's
    /// business, as with real networks that queue early requests.
    void Start(AdNetworkId network, const AdStartOptions& options, std::function<void(bool started, AdFailure)> done = {});
    bool IsStarted(AdNetworkId network) const { return started_[static_cast<int>(network)]; }
    /// The options of the last successful Start.
    const AdStartOptions& startOptions(AdNetworkId network) const { return startOptions_[static_cast<int>(network)]; }

    /// Asks `network` for an ad of `kind`. The callback runs once with the answer: at once-ish
    /// (next drain) when one is ready already; joined to a load already under way; else after
    /// the network's latency. A loaded ad stays ready until it is shown.
    void Load(AdNetworkId network, AdKind kind, LoadCallback onLoaded = {});
    /// The primary network first; when it fails, the mediation network.
    void Load(AdKind kind, LoadCallback onLoaded = {});
    bool IsReady(AdNetworkId network, AdKind kind) const;
    /// Either network has one ready.
    bool IsReady(AdKind kind) const;
    bool IsLoading(AdNetworkId network, AdKind kind) const;
    /// Raised on the main thread with every load answer, after the callbacks waiting for it.
    Event<const AdLoadResult&> loaded;

    /// Shows a full-screen ad from `network`, loading one first when none is ready.
    void Show(AdNetworkId network, AdKind kind, AdShowCallbacks callbacks);
    /// Shows a ready ad (primary first, then mediation), or loads one with fallback and shows it.
    void Show(AdKind kind, AdShowCallbacks callbacks);
    /// A full-screen ad is being prepared or is on screen.
    bool busy() const { return busy_; }
    /// When on, an app-open ad of `network` that finishes loading is shown at once (unless
    /// another full-screen ad is up). Off by default.
    void SetAppOpenAutoShow(AdNetworkId network, bool autoShow);

    /// Views are banners and medium rectangles. Puts `network`'s view of `kind` on screen,
    /// loading it when needed; `onFailed` when it cannot. A view is placed at `position` when
    /// it is made (its first show, or the first after DestroyView) and stays there.
    void ShowView(AdNetworkId network, AdKind kind, AdPosition position, std::function<void(AdFailure)> onFailed = {});
    /// Takes it off (also cancels a show still loading). The view stays loaded.
    void HideView(AdNetworkId network, AdKind kind);
    /// Takes it off and throws it away: the next show loads a new one.
    void DestroyView(AdNetworkId network, AdKind kind);
    /// Loads the view again, as networks do every so often; a failed reload takes it off
    /// the screen (the `loaded` event tells).
    void RefreshView(AdNetworkId network, AdKind kind);
    bool IsViewShowing(AdNetworkId network, AdKind kind) const;
    /// Where the view was made; bottom-centre before it ever was.
    AdPosition ViewPosition(AdNetworkId network, AdKind kind) const;

    /// The banner as a view at the bottom centre.
    void ShowBanner(AdNetworkId network, std::function<void(AdFailure)> onFailed = {});
    void HideBanner(AdNetworkId network);
    bool IsBannerShowing(AdNetworkId network) const;

    /// Main loop, once a frame before the dispatcher drains: ticks the presenter and, in
    /// GameTime, hands over the answers that are due this frame.
    void Update();

private:
    struct Slot {
        bool ready = false;
        bool loading = false;
        std::vector<LoadCallback> waiting;
    };
    struct View {
        bool showing = false;
        bool wanted = false;
        bool made = false;
        AdPosition position = AdPosition::BottomCenter;
    };
    // Shared with the worker, which sets `posted` once the answer is in the dispatcher's queue.
    struct Flag {
        bool posted = false;
    };
    struct Pending {
        AdLoadResult result;
        double dueAt = 0;  // GameTime only
        bool arrived = false;
        std::shared_ptr<Flag> flag;
    };
    struct Job {
        std::uint64_t id;
        std::shared_ptr<Flag> flag;
    };

    Slot& SlotFor(AdNetworkId n, AdKind k) { return slots_[static_cast<int>(n)][static_cast<int>(k)]; }
    const Slot& SlotFor(AdNetworkId n, AdKind k) const { return slots_[static_cast<int>(n)][static_cast<int>(k)]; }
    View& ViewFor(AdNetworkId n, AdKind k) { return views_[static_cast<int>(n)][k == AdKind::MediumRectangle ? 1 : 0]; }
    const View& ViewFor(AdNetworkId n, AdKind k) const { return views_[static_cast<int>(n)][k == AdKind::MediumRectangle ? 1 : 0]; }
    void AutoShow(const AdLoadResult& result);
    void Request(AdNetworkId network, AdKind kind);
    void Arrived(std::uint64_t id);
    void Deliver(std::uint64_t id);
    void DeliverDue();
    void Present(AdNetworkId network, AdKind kind, AdShowCallbacks callbacks);
    void Fail(AdShowCallbacks& callbacks, AdFailure failure);
    // Runs `job` on the main thread at the next drain, unless the service is gone by then.
    void Post(std::function<void()> job);
    void WorkerLoop();

    AdSettings settings_;
    Dispatcher& dispatcher_;
    const Connection& connection_;
    Clock clock_;
    AdTiming timing_;
    RandomGenerator random_;
    std::unique_ptr<HeadlessAdPresenter> defaultPresenter_;
    AdPresenter* presenter_;
    std::array<std::array<Slot, kAdKindCount>, kAdNetworkCount> slots_{};
    std::array<std::array<View, 2>, kAdNetworkCount> views_{};  // banner, medium rectangle
    std::array<bool, kAdNetworkCount> started_{};
    std::array<AdStartOptions, kAdNetworkCount> startOptions_{};
    std::array<bool, kAdNetworkCount> appOpenAutoShow_{};
    std::map<std::uint64_t, Pending> pending_;  // by request id, so due answers go in request order
    std::uint64_t nextId_ = 1;
    bool busy_ = false;
    // Jobs posted to the dispatcher hold a weak reference and do nothing once the service is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    // Worker state, guarded by mutex_. Jobs wait until their real-time due point.
    std::mutex mutex_;
    std::condition_variable wake_;    // new job or stop
    std::condition_variable posted_;  // a job's answer is in the dispatcher
    std::multimap<double, Job> jobs_; // by due point on the steady clock, seconds
    bool stop_ = false;
    std::thread worker_;              // started with the first request
};

}  // namespace engine
