// The toast pill.
#include "engine/app/ToastView.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "engine/render/Font.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace engine {
namespace {

// Over the game's canvases and the ad overlay: a phone draws its toasts over everything.
constexpr int kToastSortOrder = 1010;
constexpr float kFontSize = 46.0f;
// Counted on both sides of the text but only once in the height, so the pill is always 46 + 56 =
// 102 units tall.
constexpr float kPadding = 56.0f;
// Canvas units: wide enough for the ads manager's notices, and never wider than the screen.
constexpr float kMinWidth = 360.0f, kMaxWidth = 1000.0f;
// Just above the bottom banner strip, below the screens' buttons.
constexpr float kHeightAboveBottom = 210.0f;

// Measures the text laid out bold at kFontSize, the same settings Build gives the label, so the
// two must change together. With no usable font it returns kMaxWidth, and Show then draws the
// widest pill.
float TextWidth(const std::string& text) {
    const Font& font = Font::Instance();
    if (!font.ok()) return kMaxWidth;
    TextLayoutOptions o;
    o.lineHeight = kFontSize;
    o.bold = true;
    TextLayout layout;
    font.Layout(text, o, layout);
    return layout.size.x;
}

}  // namespace

ToastView::ToastView(World& world) : world_(world) {
    // The token is kept because the handler captures `this` and has to be unsubscribed in the
    // destructor.
    subscription_ = world_.Module<Platform>().toast().shown.Subscribe(
        [this](const std::string& text, float seconds) { Show(text, seconds); });
}

ToastView::~ToastView() {
    // The world may be going already; its toast service goes with it.
    if (World::HasCurrent() && &World::Current() == &world_) world_.Module<Platform>().toast().shown.Unsubscribe(subscription_);
}

// Runs on the first Show rather than in the constructor, and again if any of the four references
// is no longer set.
void ToastView::Build() {
    GameObject* root = world_.CreateObject("Toasts");
    root->AddComponent<Canvas>()->sortOrder = kToastSortOrder;
    DontDestroyOnLoad(root);
    GameObject* pill = world_.CreateObject("Toast");
    pill->transform().SetParent(&root->transform(), false);
    auto* rect = pill->AddComponent<RectNode>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.0f};
    rect->anchoredPosition = {0.0f, kHeightAboveBottom};
    auto* image = pill->AddComponent<Image>();
    image->sprite = "rounded";
    image->color = {0.12f, 0.1f, 0.18f, 0.88f};
    image->raycastTarget = false;
    auto* group = pill->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;

    GameObject* label = world_.CreateObject("Text");
    label->transform().SetParent(&pill->transform(), false);
    label->AddComponent<RectNode>()->StretchToParent();
    auto* text = label->AddComponent<Text>();
    text->fontSize = kFontSize;
    text->bold = true;
    text->color = {1.0f, 1.0f, 1.0f, 1.0f};

    root_ = root;
    pill_ = pill;
    text_ = text;
    group_ = group;
}

void ToastView::Show(const std::string& text, float seconds) {
    if (!root_ || !pill_ || !text_ || !group_) Build();
    // The previous toast's fade must end first, or it would go on dimming the new text and then
    // hide the pill early.
    fade_.Kill();
    text_->text = text;
    // A 300-unit text gives 300 + 112 = 412; one of 200 gives 312 and is raised to 360; one of 900
    // gives 1012 and is cut to 1000.
    pill_->GetComponent<RectNode>()->sizeDelta = {std::clamp(TextWidth(text) + 2.0f * kPadding, kMinWidth, kMaxWidth),
                                                  kFontSize + kPadding};
    // An earlier fade may have left the alpha anywhere down to 0.
    group_->alpha = 1.0f;
    pill_->SetActive(true);
    GameObject* pill = pill_.get();
    // The delay holds the pill at full strength: with `seconds` at 2 the fade begins at 2 and the
    // pill is hidden at 2.4.
    fade_ = Tweens::DoFade(*group_, 0.0f, kFadeSeconds)
                .SetDelay(seconds)
                .SetUpdate(true)
                .OnComplete([pill] { pill->SetActive(false); });
}

std::string ToastView::showing() const {
    // The label keeps its last text after the pill is hidden, so the active state decides whether
    // anything is showing.
    if (!pill_ || !text_ || !pill_->activeInHierarchy()) return {};
    return text_->text;
}

}  // namespace engine
