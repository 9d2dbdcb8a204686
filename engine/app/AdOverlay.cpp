// The on-screen ad overlay.
#include "engine/app/AdOverlay.h"

#include <cmath>

#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Above every game canvas.
constexpr int kOverlaySortOrder = 1000;

// Creates an object with its RectNode already placed, so callers add only what is drawn or
// clicked. Anchors are fractions of the parent, from 0 at the left or bottom to 1 at the right or
// top.
GameObject* Node(World& world, const char* name, GameObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                 glm::vec2 position, glm::vec2 size) {
    GameObject* o = world.CreateObject(name);
    if (parent) o->transform().SetParent(&parent->transform(), false);
    auto* rect = o->AddComponent<RectNode>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return o;
}

// Returns the Text so that a caller can change it later, as the countdown does.
Text* Label(GameObject& o, const std::string& text, float size, glm::vec4 color, bool bold = true) {
    auto* t = o.AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->bold = bold;
    return t;
}

// Corner or edge of the screen that a position names, as an anchor (0 left/bottom, 1 right/top).
glm::vec2 Anchor(AdPosition position) {
    switch (position) {
        case AdPosition::TopLeft: return {0.0f, 1.0f};
        case AdPosition::TopCenter: return {0.5f, 1.0f};
        case AdPosition::TopRight: return {1.0f, 1.0f};
        case AdPosition::Centered: return {0.5f, 0.5f};
        case AdPosition::CenterLeft: return {0.0f, 0.5f};
        case AdPosition::CenterRight: return {1.0f, 0.5f};
        case AdPosition::BottomLeft: return {0.0f, 0.0f};
        case AdPosition::BottomCenter: return {0.5f, 0.0f};
        case AdPosition::BottomRight: return {1.0f, 0.0f};
    }
    return {0.5f, 0.0f};
}

const char* Headline(AdKind kind) {
    switch (kind) {
        case AdKind::Rewarded: return "Rewarded video";
        case AdKind::AppOpen: return "Welcome back!";
        default: return "Advertisement";
    }
}

}  // namespace

// From here on the ad service holds a pointer to this object, which the destructor takes back.
AdOverlay::AdOverlay(World& world) : world_(world) { Platform::Get().ads().SetPresenter(this); }

AdOverlay::~AdOverlay() {
    // An ad still up counts as not watched, so its caller gets an answer and the held time scale
    // is given back.
    if (finished_) Finish(false);
    // The world may already be going; only hand the service back its own presenter if it lives.
    if (World::HasCurrent() && &World::Current() == &world_) Platform::Get().ads().SetPresenter(nullptr);
}

// Real time, because Show sets timeScale to 0 and a countdown on game time would stand still.
double AdOverlay::Now() const { return world_.time().realtime; }

void AdOverlay::Show(AdKind kind, float seconds, Finished onFinished) {
    // A set `finished_` marks an ad as up. A second request is answered with false at once, and
    // the first ad goes on undisturbed.
    if (finished_) {
        if (onFinished) onFinished(false);
        return;
    }
    finished_ = std::move(onFinished);
    kind_ = kind;
    endsAt_ = Now() + seconds;
    // Read before the next line zeroes it; Finish restores this value.
    heldTimeScale_ = world_.time().timeScale;
    world_.time().timeScale = 0.0f;
    GameObject* overlay = Build(kind);
    overlay_ = overlay;
    // The countdown label is built empty, so this first pass fills it and sets whether the cross
    // is active without waiting for a frame.
    Update();
}

// Returns the root for Show to keep, and also sets `countdown_` and `closeControl_`, which Update
// changes as the ad runs.
GameObject* AdOverlay::Build(AdKind kind) {
    World& w = world_;
    GameObject* root = w.CreateObject("Ad Overlay");
    root->AddComponent<Canvas>()->sortOrder = kOverlaySortOrder;
    // The ad outlives a scene load, so its callback still gets its answer from the player or the
    // clock.
    DontDestroyOnLoad(root);

    // The dim takes every pointer, so nothing under the ad reacts.
    GameObject* dim = Node(w, "Dim", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    dim->AddComponent<Image>()->color = {0.05f, 0.04f, 0.1f, 0.92f};

    GameObject* card = Node(w, "Card", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {880, 1280});
    auto* cardImage = card->AddComponent<Image>();
    cardImage->sprite = "rounded";
    cardImage->color = kind == AdKind::Rewarded ? glm::vec4(1.0f, 0.83f, 0.38f, 1.0f) : glm::vec4(0.62f, 0.82f, 1.0f, 1.0f);

    Label(*Node(w, "Headline", card, {0.5f, 1}, {0.5f, 1}, {0, -130}, {800, 120}), Headline(kind), 76, {0.2f, 0.1f, 0.3f, 1});
    GameObject* art = Node(w, "Art", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {420, 420});
    auto* artImage = art->AddComponent<Image>();
    artImage->sprite = kind == AdKind::Rewarded ? "gift" : "star";
    artImage->color = {1, 1, 1, 1};
    Label(*Node(w, "Pitch", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -250}, {800, 100}), "Mother Runner: play free today!", 48,
          {0.25f, 0.15f, 0.35f, 1}, false);
    countdown_ = Label(*Node(w, "Countdown", card, {0.5f, 0}, {0.5f, 0}, {0, 140}, {800, 100}), "", 56, {0.2f, 0.1f, 0.3f, 1});

    GameObject* close = Node(w, "Close", root, {1, 1}, {1, 1}, {-110, -110}, {120, 120});
    auto* closeImage = close->AddComponent<Image>();
    closeImage->sprite = "close";
    closeImage->color = {1, 1, 1, 1};
    close->AddComponent<Button>()->onClick.AddListener([this] { Close(); });
    closeControl_ = close;
    return root;
}

void AdOverlay::Close() {
    // Watched means closed at or after the end time: an ad ending at 30 s and closed at 12 s
    // reports false. The small slack keeps rounding from denying a reward right at the end.
    // Without an ad up, a further tap does nothing.
    if (finished_) Finish(Now() + 1e-6 >= endsAt_);
}

void AdOverlay::Finish(bool watched) {
    // The callback is moved out and run last, when `finished_`, the time scale and the overlay are
    // already cleared. It may therefore call Show again and the new ad is accepted; run any
    // earlier, that call would be refused.
    Finished done = std::move(finished_);
    finished_ = nullptr;
    // Given back before the reward runs, so that what it starts runs at the game's speed. A
    // scale the game set meanwhile is its own and stays.
    if (heldTimeScale_ && World::HasCurrent() && &World::Current() == &world_ && world_.time().timeScale == 0.0f)
        world_.time().timeScale = *heldTimeScale_;
    heldTimeScale_.reset();
    if (GameObject* o = overlay_.get()) Destroy(o);
    overlay_ = nullptr;
    if (done) done(watched);
}

void AdOverlay::Update() {
    // The banner and the rectangle follow the ad service whether or not a full-screen ad is up, so
    // they come before the early return.
    UpdateBanner();
    UpdateMediumRectangle();
    if (!finished_) return;
    if (!overlay_) {  // something destroyed the overlay: the ad is gone, unseen to the end
        Finish(false);
        return;
    }
    const double left = endsAt_ - Now();
    // Rounded up, so 0.2 s left still shows 1, and 0 appears only when the time is over. The cross
    // of a non-rewarded ad depends on that 0, which means a tap on it reports the ad as watched.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0, left)));
    if (Text* t = countdown_.get()) {
        if (kind_ == AdKind::Rewarded) t->text = seconds > 0 ? Concat("Reward in ", seconds, " s") : "Reward earned! Close to collect";
        else t->text = seconds > 0 ? Concat("Ad ends in ", seconds, " s") : "Tap the cross to continue";
    }
    // A rewarded ad may be left early (no reward); the others only once they have run.
    if (GameObject* close = closeControl_.get()) close->SetActive(kind_ == AdKind::Rewarded || seconds == 0);
}

void AdOverlay::UpdateBanner() {
    AdService& ads = Platform::Get().ads();
    // Both networks share one strip, which stays until neither of them shows a banner.
    const bool up = ads.IsBannerShowing(AdNetworkId::Primary) || ads.IsBannerShowing(AdNetworkId::Mediation);
    // Objects are made or destroyed only when the service's answer and `banner_` disagree; in
    // other frames this costs just the queries.
    if (up && !banner_) {
        GameObject* root = world_.CreateObject("Ad Banner");
        // One below the full-screen ad, 999 against 1000, so that its dim covers the banner too.
        root->AddComponent<Canvas>()->sortOrder = kOverlaySortOrder - 1;
        DontDestroyOnLoad(root);
        // Thin strip along the bottom; it lets the finger through so steering near it still works.
        GameObject* strip = Node(world_, "Strip", root, {0, 0}, {1, 0}, {0, 60}, {0, 120});
        auto* image = strip->AddComponent<Image>();
        image->color = {1, 1, 1, 0.95f};
        image->raycastTarget = false;
        Label(*Node(world_, "Text", strip, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Ad  ·  Cozy Cafe: bake, serve, smile", 40,
              {0.3f, 0.3f, 0.4f, 1}, false);
        banner_ = root;
    } else if (!up && banner_) {
        Destroy(banner_.get());
        banner_ = nullptr;
    }
}

void AdOverlay::UpdateMediumRectangle() {
    AdService& ads = Platform::Get().ads();
    // Only the primary network is asked here. The position is read when the card is built, so a
    // change while it's up shows only after the view has been hidden and shown again.
    const bool up = ads.IsViewShowing(AdNetworkId::Primary, AdKind::MediumRectangle);
    if (up && !mrec_) {
        GameObject* root = world_.CreateObject("Ad Medium Rectangle");
        root->AddComponent<Canvas>()->sortOrder = kOverlaySortOrder - 1;
        DontDestroyOnLoad(root);
        // Inside its corner or edge, clear of the banner strip along the bottom.
        const glm::vec2 anchor = Anchor(ads.ViewPosition(AdNetworkId::Primary, AdKind::MediumRectangle));
        // Moves the card from its anchor toward the middle. Top right, anchor (1, 1), gives (-30,
        // -30); a centered axis gives 0. At the bottom the offset is 150 instead of 30, which
        // clears the 120 high banner strip.
        const glm::vec2 inward{(0.5f - anchor.x) * 2.0f * 30.0f, anchor.y == 0.0f ? 150.0f : (0.5f - anchor.y) * 2.0f * 30.0f};
        GameObject* card = Node(world_, "Card", root, anchor, anchor, inward, {825, 690});
        // With the pivot equal to the anchor, the card's own corner or edge is what sits at the
        // offset, so the card extends into the screen and not past its border.
        card->GetComponent<RectNode>()->pivot = anchor;
        auto* image = card->AddComponent<Image>();
        image->sprite = "rounded";
        image->color = {0.98f, 0.9f, 0.96f, 0.97f};
        image->raycastTarget = false;  // the game under it keeps its touches
        Label(*Node(world_, "Text", card, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Ad  ·  Petal Garden: grow and share", 44,
              {0.35f, 0.2f, 0.4f, 1}, false);
        mrec_ = root;
    } else if (!up && mrec_) {
        Destroy(mrec_.get());
        mrec_ = nullptr;
    }
}

}  // namespace engine
