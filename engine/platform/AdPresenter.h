// What puts a full-screen ad in front of the player. The on-screen overlay (countdown, close
// control) implements this on the UI; HeadlessAdPresenter stands in for it in headless runs
// and tests, where nobody can tap.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/platform/AdSettings.h"

namespace engine {

class AdPresenter {
public:
    /// `watched` is true when the ad ran to its end before it went away.
    using Finished = std::function<void(bool watched)>;

    virtual ~AdPresenter() = default;
    /// Shows an ad of `kind` that runs `seconds`, and calls `onFinished` exactly once when it has
    /// gone away. Main thread only. A presenter already showing an ad finishes the new one at
    /// once, not watched.
    virtual void Show(AdKind kind, float seconds, Finished onFinished) = 0;
    /// Called by the ad service at the start of every frame.
    virtual void Update() {}
};

class HeadlessAdPresenter final : public AdPresenter {
public:
    /// Seconds, unscaled: an ad keeps running while the game's time scale is 0.
    using Clock = std::function<double()>;

    /// One record per ad shown.
    struct Shown {
        AdKind kind;
        float seconds;                ///< how long the ad runs
        double shownAt;               ///< clock reading when it appeared
        std::optional<bool> watched;  ///< set when it finished
    };

    /// Watches every ad to its end, `seconds` after it appeared.
    explicit HeadlessAdPresenter(Clock clock);
    /// Closes every ad `closeAfterSeconds` after it appeared: watched only when that is not
    /// before the ad's end. 0 closes at the first frame.
    HeadlessAdPresenter(Clock clock, float closeAfterSeconds);

    void Show(AdKind kind, float seconds, Finished onFinished) override;
    void Update() override;

    bool showing() const { return static_cast<bool>(finished_); }
    /// The player taps the close control now: watched only when the ad's time is up.
    void CloseNow();
    const std::vector<Shown>& shown() const { return shown_; }

private:
    void Finish(bool watched);

    Clock clock_;
    std::optional<float> closeAfter_;
    std::vector<Shown> shown_;
    Finished finished_;
    double endsAt_ = 0;
    bool watchedAtEnd_ = false;
};

}  // namespace engine
