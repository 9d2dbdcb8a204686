// The headless ad presenter.
#include "engine/platform/AdPresenter.h"

#include <algorithm>
#include <utility>

namespace engine {

HeadlessAdPresenter::HeadlessAdPresenter(Clock clock) : clock_(std::move(clock)) {}

HeadlessAdPresenter::HeadlessAdPresenter(Clock clock, float closeAfterSeconds)
    : clock_(std::move(clock)), closeAfter_(std::max(closeAfterSeconds, 0.0f)) {}

void HeadlessAdPresenter::Show(AdKind kind, float seconds, Finished onFinished) {
    // A non-empty finished_ doubles as the busy flag, so a second ad is refused without a record
    // in shown_.
    if (finished_) {
        if (onFinished) onFinished(false);
        return;
    }
    const double now = clock_();
    shown_.push_back({kind, seconds, now, std::nullopt});
    // With a 30 second ad, closing after 5 ends it at now + 5, unwatched; closing after 40 is cut
    // to 30 and counts as watched.
    const float runs = closeAfter_ ? std::min(*closeAfter_, seconds) : seconds;
    endsAt_ = now + runs;
    watchedAtEnd_ = !closeAfter_ || *closeAfter_ >= seconds;
    // An empty callback still marks the presenter busy until the ad ends.
    finished_ = onFinished ? std::move(onFinished) : Finished([](bool) {});
}

void HeadlessAdPresenter::Update() {
    // The small tolerance keeps rounding in the clock sum from delaying the end by a frame.
    if (finished_ && clock_() + 1e-9 >= endsAt_) Finish(watchedAtEnd_);
}

void HeadlessAdPresenter::CloseNow() {
    if (!finished_) return;
    const Shown& ad = shown_.back();
    Finish(clock_() + 1e-9 >= ad.shownAt + ad.seconds);
}

void HeadlessAdPresenter::Finish(bool watched) {
    // The callback is moved out and the record completed before the call, because the callback may
    // call Show again, which needs finished_ empty and appends to shown_.
    Finished done = std::move(finished_);
    finished_ = nullptr;
    shown_.back().watched = watched;
    done(watched);
}

}  // namespace engine
