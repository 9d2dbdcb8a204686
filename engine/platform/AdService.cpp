// The simulated ad service: decisions are made on the main thread when a request is made (so a
// seed fixes them), the worker only lets the latency pass, and answers come back through the
// dispatcher.
#include "engine/platform/AdService.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Connection.h"
#include "engine/platform/Dispatcher.h"

namespace engine {

const char* AdFailureName(AdFailure failure) {
    switch (failure) {
        case AdFailure::None: return "none";
        case AdFailure::Unreachable: return "unreachable";
        case AdFailure::NoFill: return "no fill";
        case AdFailure::Busy: return "busy";
        case AdFailure::NotFullScreen: return "not a full-screen ad";
        case AdFailure::InvalidKey: return "invalid SDK key";
    }
    return "none";
}

namespace {

// Time base for the worker's queue. It is monotonic, so changes to the system clock do not shift
// due times, and it is separate from clock_, which drives game-time answers.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Members are initialised in declaration order, so clock_ has to be declared before
// defaultPresenter_, which copies it, and defaultPresenter_ before presenter_, which points into
// it.
AdService::AdService(AdSettings settings, Dispatcher& dispatcher, const Connection& connection, Clock clock,
                     std::uint64_t seed, AdTiming timing)
    : settings_(settings),
      dispatcher_(dispatcher),
      connection_(connection),
      clock_(std::move(clock)),
      timing_(timing),
      random_(seed),
      defaultPresenter_(std::make_unique<HeadlessAdPresenter>(clock_)),
      presenter_(defaultPresenter_.get()) {}

AdService::~AdService() {
    {
        // Setting the flag under the mutex means the worker cannot miss it between testing stop_
        // and starting to wait. Jobs still queued are dropped, and worker_ is joinable only if a
        // request was ever made.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void AdService::SetNetwork(AdNetworkId network, const AdNetworkSettings& settings) {
    settings_.network(network) = settings;
}

// Null switches back to the built-in headless presenter, so presenter_ always has a target.
void AdService::SetPresenter(AdPresenter* presenter) { presenter_ = presenter ? presenter : defaultPresenter_.get(); }

void AdService::Post(std::function<void()> job) {
    // The queue may outlive the service, so the job holds only a weak reference to alive_ and is
    // skipped if the service is gone when its turn comes.
    dispatcher_.Post([alive = std::weak_ptr<int>(alive_), job = std::move(job)] {
        if (alive.lock()) job();
    });
}

// --- start-up ---

void AdService::Start(AdNetworkId network, const AdStartOptions& options, std::function<void(bool, AdFailure)> done) {
    AdFailure failure = AdFailure::None;
    // Reachability is tested before the key, so an unreachable mediation network reports
    // Unreachable even when its key is invalid too.
    if (!connection_.reachable() || !settings_.network(network).reachable)
        failure = AdFailure::Unreachable;
    else if (network == AdNetworkId::Mediation && !IsValidSdkKey(options.sdkKey))
        failure = AdFailure::InvalidKey;
    // The outcome is fixed now but takes effect in the posted job, so done runs after Start has
    // handed over, not inside it. A failed start leaves started_ and startOptions_ as they were.
    Post([this, network, options, failure, done = std::move(done)] {
        const bool started = failure == AdFailure::None;
        if (started) {
            started_[static_cast<int>(network)] = true;
            startOptions_[static_cast<int>(network)] = options;
        } else {
            Log::Warning(Concat("ad network ", AdNetworkName(network), " did not start: ", AdFailureName(failure)));
        }
        if (done) done(started, failure);
    });
}

// --- loading ---

void AdService::Load(AdNetworkId network, AdKind kind, LoadCallback onLoaded) {
    Slot& slot = SlotFor(network, kind);
    // An ad already in the slot is reported through the queue, so the caller is not called back
    // from within its own Load.
    if (slot.ready) {
        if (onLoaded) Post([onLoaded, network, kind] { onLoaded({network, kind, true, AdFailure::None}); });
        return;
    }
    // Later calls join the request in flight: three loads of one slot make one request and all get
    // its result. Empty callbacks are stored as well and skipped in Deliver.
    slot.waiting.push_back(std::move(onLoaded));
    if (!slot.loading) Request(network, kind);
}

void AdService::Load(AdKind kind, LoadCallback onLoaded) {
    // Mediation is asked only after Primary has failed, so onLoaded hears one final result and
    // Primary's failure is not passed on.
    Load(AdNetworkId::Primary, kind, [this, kind, onLoaded = std::move(onLoaded)](const AdLoadResult& primary) {
        if (primary.loaded) {
            if (onLoaded) onLoaded(primary);
            return;
        }
        Load(AdNetworkId::Mediation, kind, onLoaded);
    });
}

bool AdService::IsReady(AdNetworkId network, AdKind kind) const { return SlotFor(network, kind).ready; }

bool AdService::IsReady(AdKind kind) const {
    return IsReady(AdNetworkId::Primary, kind) || IsReady(AdNetworkId::Mediation, kind);
}

bool AdService::IsLoading(AdNetworkId network, AdKind kind) const { return SlotFor(network, kind).loading; }

// Decides the result at once and queues only its arrival. The entry in pending_ holds the result,
// while the job given to the worker carries just the id and a shared flag.
void AdService::Request(AdNetworkId network, AdKind kind) {
    const AdNetworkSettings& net = settings_.network(network);
    AdLoadResult result{network, kind, false, AdFailure::None};
    if (!connection_.reachable() || !net.reachable) {
        result.failure = AdFailure::Unreachable;
    } else {
        // Whole millionths, so that a fill of 1 always fills and 0 never does.
        const auto threshold = static_cast<std::uint32_t>(std::clamp(net.fillRate, 0.0f, 1.0f) * 1'000'000.0f);
        // A fill rate of 0.25 gives a threshold of 250000, so draws from 0 to 249999 load. An
        // unreachable network takes no draw, which leaves the random sequence where it was.
        result.loaded = random_.NextBelow(1'000'000) < threshold;
        if (!result.loaded) result.failure = AdFailure::NoFill;
    }
    SlotFor(network, kind).loading = true;

    const std::uint64_t id = nextId_++;
    const double latency = std::max(net.loadLatencySeconds, 0.0f);
    auto flag = std::make_shared<Flag>();
    // In game time, a request at clock 12 with latency 0.5 is due at 12.5. In real time the worker
    // does the waiting and dueAt is not used.
    pending_[id] = {result, timing_ == AdTiming::GameTime ? clock_() + latency : 0.0, false, flag};
    {
        // The mutex covers what both threads touch: jobs_, stop_ and the posted flags. The thread
        // starts with the first request and cannot enter its loop until this lock is released.
        std::lock_guard lock(mutex_);
        const double sleep = timing_ == AdTiming::RealTime ? latency : 0.0;
        jobs_.emplace(SteadySeconds() + sleep, Job{id, std::move(flag)});
        if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    }
    wake_.notify_all();
}

// Takes jobs in order of due time and holds the mutex except while waiting or posting. Every
// wake-up goes back to the top, so stop_ and the earliest job are read afresh.
void AdService::WorkerLoop() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (jobs_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const double due = jobs_.begin()->first;
        const double now = SteadySeconds();
        if (now < due) {
            // Woken early by a new job (perhaps due sooner) or by stop: look again.
            wake_.wait_for(lock, std::chrono::duration<double>(due - now));
            continue;
        }
        Job job = std::move(jobs_.begin()->second);
        jobs_.erase(jobs_.begin());
        // Posting without the mutex keeps the dispatcher's work out of this lock, so Request and
        // Update are not held up by it.
        lock.unlock();
        dispatcher_.Post([alive = std::weak_ptr<int>(alive_), this, id = job.id] {
            if (alive.lock()) Arrived(id);
        });
        lock.lock();
        // Set only once the arrival is in the dispatcher. Update relies on that order: seeing the
        // flag tells it that anything it posts next queues behind the arrival.
        job.flag->posted = true;
        posted_.notify_all();
    }
}

void AdService::Arrived(std::uint64_t id) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    it->second.arrived = true;
    // In game time the answer waits for its frame; DeliverDue hands it over.
    if (timing_ == AdTiming::RealTime) Deliver(id);
}

void AdService::Deliver(std::uint64_t id) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    // Copied because the erase destroys the entry, and the result is needed to the end of the
    // method.
    const AdLoadResult result = it->second.result;
    pending_.erase(it);
    Slot& slot = SlotFor(result.network, result.kind);
    // The slot is settled before any callback runs, so a callback that asks IsReady sees the new
    // state and one that calls Load can start a fresh request.
    slot.loading = false;
    slot.ready = result.loaded;
    // Moved out first because a callback may call Load and add to slot.waiting, which would upset
    // a loop running over it.
    std::vector<LoadCallback> waiting = std::move(slot.waiting);
    slot.waiting.clear();
    for (auto& callback : waiting)
        if (callback) callback(result);
    // This has to follow the callbacks: the one from ShowView reports a failure only while
    // view.wanted is still set.
    if (!IsFullScreen(result.kind) && !result.loaded) {
        // Nothing to show: the view is gone, and the next show makes a new one.
        View& view = ViewFor(result.network, result.kind);
        view.showing = view.wanted = view.made = false;
    }
    loaded.Invoke(result);
    // Comes last so that a Show waiting for this ad, or a handler of loaded, gets it first.
    // AutoShow then finds busy_ set or the slot empty and does nothing.
    AutoShow(result);
}

void AdService::AutoShow(const AdLoadResult& result) {
    if (result.kind != AdKind::AppOpen || !result.loaded || busy_) return;
    if (!appOpenAutoShow_[static_cast<int>(result.network)] || !IsReady(result.network, AdKind::AppOpen)) return;
    // Claimed here because Present does not set it; the job posted when the ad finishes releases
    // it.
    busy_ = true;
    Present(result.network, AdKind::AppOpen, {});
}

void AdService::SetAppOpenAutoShow(AdNetworkId network, bool autoShow) {
    appOpenAutoShow_[static_cast<int>(network)] = autoShow;
}

// In game time, waits until the worker has posted every answer due this frame, then queues
// DeliverDue behind them. An answer due at 12.5 is therefore handed over in the first frame whose
// clock reaches 12.5, whatever the thread timing.
void AdService::Update() {
    presenter_->Update();
    if (timing_ != AdTiming::GameTime || pending_.empty()) return;
    const double now = clock_();
    bool anyDue = false;
    {
        // The wait releases this mutex, which the worker needs to set the flag. Testing stop_ as
        // well lets the wait end on shutdown.
        std::unique_lock lock(mutex_);
        for (auto& entry : pending_) {
            const auto& pending = entry.second;  // named, not bound: lambdas may not capture bindings in clang 14
            if (pending.dueAt > now + 1e-9) continue;
            anyDue = true;
            // The worker does not sleep in game time, so this wait is short; it makes the frame
            // of every answer independent of how the threads happened to run.
            posted_.wait(lock, [&] { return pending.flag->posted || stop_; });
        }
    }
    // Behind every due answer in the queue: by the time this runs, all of them have arrived.
    if (anyDue) Post([this] { DeliverDue(); });
}

void AdService::DeliverDue() {
    const double now = clock_();
    // Ids are gathered first because Deliver erases from pending_ and its callbacks may add new
    // requests, either of which could break a loop over the container.
    std::vector<std::uint64_t> due;
    for (const auto& [id, pending] : pending_)
        if (pending.arrived && pending.dueAt <= now + 1e-9) due.push_back(id);
    for (std::uint64_t id : due) Deliver(id);
}

// --- full-screen ads ---

void AdService::Fail(AdShowCallbacks& callbacks, AdFailure failure) {
    // Posted so that a refused Show does not call back into its caller before returning.
    if (callbacks.onFailed) Post([onFailed = std::move(callbacks.onFailed), failure] { onFailed(failure); });
}

void AdService::Show(AdNetworkId network, AdKind kind, AdShowCallbacks callbacks) {
    if (!IsFullScreen(kind)) return Fail(callbacks, AdFailure::NotFullScreen);
    if (busy_) return Fail(callbacks, AdFailure::Busy);
    // Held from here through loading and showing, so a second Show is refused with Busy even while
    // this one is still waiting for its ad.
    busy_ = true;
    if (IsReady(network, kind)) return Present(network, kind, std::move(callbacks));
    Load(network, kind, [this, kind, callbacks = std::move(callbacks)](const AdLoadResult& r) mutable {
        if (r.loaded) return Present(r.network, kind, std::move(callbacks));
        // Released before onFailed, so the callback can call Show again without being told Busy.
        busy_ = false;
        if (callbacks.onFailed) callbacks.onFailed(r.failure);
    });
}

void AdService::Show(AdKind kind, AdShowCallbacks callbacks) {
    if (!IsFullScreen(kind)) return Fail(callbacks, AdFailure::NotFullScreen);
    if (busy_) return Fail(callbacks, AdFailure::Busy);
    // A ready ad wins over loading one: if Primary is empty and Mediation is ready, Mediation
    // shows at once. Only when neither is ready does the load go through Primary and then
    // Mediation.
    for (AdNetworkId network : {AdNetworkId::Primary, AdNetworkId::Mediation}) {
        if (IsReady(network, kind)) {
            busy_ = true;
            return Present(network, kind, std::move(callbacks));
        }
    }
    busy_ = true;
    Load(kind, [this, kind, callbacks = std::move(callbacks)](const AdLoadResult& r) mutable {
        // r.network may be Mediation here, since the load can have fallen back, so the result says
        // whose slot to use.
        if (r.loaded) return Present(r.network, kind, std::move(callbacks));
        busy_ = false;
        if (callbacks.onFailed) callbacks.onFailed(r.failure);
    });
}

void AdService::Present(AdNetworkId network, AdKind kind, AdShowCallbacks callbacks) {
    // Cleared before the presenter runs, so a Load made while the ad is on screen requests the
    // next one instead of reporting this one.
    SlotFor(network, kind).ready = false;  // an ad is shown once
    presenter_->Show(kind, settings_.Seconds(kind), [this, alive = std::weak_ptr<int>(alive_), kind,
                                                     callbacks = std::move(callbacks)](bool watched) mutable {
        // The presenter can be supplied from outside and finish after the service is gone, so this
        // test must come before any use of this.
        if (!alive.lock()) return;
        // The overlay may finish from inside a UI callback: hand the outcome over like any other.
        Post([this, kind, watched, callbacks = std::move(callbacks)] {
            // Released first so that either callback may show the next ad. The reward comes before
            // onClosed, and only for a rewarded ad watched to its end.
            busy_ = false;
            if (kind == AdKind::Rewarded && watched && callbacks.onReward) callbacks.onReward();
            if (callbacks.onClosed) callbacks.onClosed(watched);
        });
    });
}

// --- banners and medium rectangles ---

void AdService::ShowView(AdNetworkId network, AdKind kind, AdPosition position, std::function<void(AdFailure)> onFailed) {
    if (IsFullScreen(kind)) {
        if (onFailed) Post([onFailed = std::move(onFailed)] { onFailed(AdFailure::NotFullScreen); });
        return;
    }
    View& view = ViewFor(network, kind);
    // The position counts only when the view is made. Later calls keep the old one until
    // DestroyView or a failed load clears made.
    if (!view.made) {
        view.made = true;
        view.position = position;
    }
    view.wanted = true;
    // Unlike full-screen ads, showing a view leaves the slot ready, so hiding and showing again
    // needs no new load.
    if (IsReady(network, kind)) {
        view.showing = true;
        return;
    }
    Load(network, kind, [this, network, kind, onFailed = std::move(onFailed)](const AdLoadResult& r) {
        View& v = ViewFor(network, kind);
        if (r.loaded) {
            // HideView during the load clears wanted, so the ad arrives without appearing, and a
            // failure in that case is not reported.
            v.showing = v.wanted;
        } else if (v.wanted) {
            v.wanted = false;
            if (onFailed) onFailed(r.failure);
        }
    });
}

void AdService::HideView(AdNetworkId network, AdKind kind) {
    View& view = ViewFor(network, kind);
    view.showing = false;
    view.wanted = false;
}

void AdService::DestroyView(AdNetworkId network, AdKind kind) {
    if (IsFullScreen(kind)) return;
    View& view = ViewFor(network, kind);
    view.showing = view.wanted = view.made = false;
    // Drops the loaded ad with the view, so the next ShowView has to load again. HideView keeps
    // it.
    SlotFor(network, kind).ready = false;
}

void AdService::RefreshView(AdNetworkId network, AdKind kind) {
    if (IsFullScreen(kind) || !ViewFor(network, kind).made || IsLoading(network, kind)) return;
    // Calls Request directly because Load would return early while the current ad is ready. That
    // ad stays showing meanwhile; if the refresh fails, Deliver clears the slot and the view.
    Request(network, kind);
}

bool AdService::IsViewShowing(AdNetworkId network, AdKind kind) const { return ViewFor(network, kind).showing; }

AdPosition AdService::ViewPosition(AdNetworkId network, AdKind kind) const { return ViewFor(network, kind).position; }

void AdService::ShowBanner(AdNetworkId network, std::function<void(AdFailure)> onFailed) {
    // BottomCenter applies only if this network's banner view is not made yet; an existing one
    // keeps its position.
    ShowView(network, AdKind::Banner, AdPosition::BottomCenter, std::move(onFailed));
}

void AdService::HideBanner(AdNetworkId network) { HideView(network, AdKind::Banner); }

bool AdService::IsBannerShowing(AdNetworkId network) const { return IsViewShowing(network, AdKind::Banner); }

}  // namespace engine
