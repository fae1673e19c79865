/*
 * Shows house adverts on overlay canvases: a full-screen one with a countdown, and a banner that
 * can be shown or hidden independently. Begin starts the full-screen advert, SystemTick counts it
 * down, and PressClose leads to End, which reports the result to the requester. Each overlay is
 * built when first needed and afterwards only refreshed, with its parts found by their entity
 * paths. One overlay hold is pushed in Begin and popped in End, and showing_ keeps the two in
 * step.
 */
#include "platform/services/ad_presenter.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/services/overlay_ui.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_rect.h"

namespace pel {

namespace {
// Games of this bundle that the house adverts promote, in turn.
const AdCreative kCreatives[] = {
    {"Lumberman", "Chop left, chop right, mind the branches!", {0.91f, 0.45f, 0.20f, 1.f}, "Lumberman"},
    {"Vado Vo", "Sort the balls until every tube holds one colour", {0.42f, 0.36f, 0.90f, 1.f}, "SortIt"},
    {"Didiz Ud", "Stack the blocks as high as you dare", {0.13f, 0.62f, 0.58f, 1.f}, "StackIt"},
    {"Brick Breaker", "Fourteen levels of bricks and beyond", {0.88f, 0.25f, 0.42f, 1.f}, "Bricks"},
    {"Basketball", "Tap, bounce, score through every hoop", {0.94f, 0.52f, 0.10f, 1.f}, "Basketball"},
    {"Zovada rir Oduvo", "Land your ship on the target planet", {0.20f, 0.45f, 0.85f, 1.f}, "Aliens"},
    {"Duduz Odid", "Flap through the pipes as long as you can", {0.26f, 0.66f, 0.30f, 1.f}, "Bird"},
    {"Rirov Evo", "Bounce the cat up an endless tower", {0.80f, 0.33f, 0.72f, 1.f}, "JumpyCat"},
};
// Taken from the array, so a new row joins the rotation without further changes.
constexpr int kCreativeCount = static_cast<int>(sizeof(kCreatives) / sizeof(kCreatives[0]));

const glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
const glm::vec4 kInk = Rgb(0x1B2136);

// Gives null for a null root or an unknown path, and the setters below then do nothing. The names
// given in the Build methods must therefore match the paths used in the Refresh methods: a renamed
// entity stops updating without any error.
Entity* Child(Entity* root, std::string_view path) { return root ? root->FindDescendant(path) : nullptr; }
void SetText(Entity* root, std::string_view path, const std::string& text) {
    if (Entity* e = Child(root, path))
        if (auto* l = e->Get<Label>()) l->text = text;
}
// Works on any Graphic, so the same call colours both shapes and text.
void SetColor(Entity* root, std::string_view path, glm::vec4 color) {
    if (Entity* e = Child(root, path))
        if (auto* g = e->Get<Graphic>()) g->color = color;
}
void SetActive(Entity* root, std::string_view path, bool on) {
    if (Entity* e = Child(root, path)) e->SetActive(on);
}
// Takes the first byte, so a title has to begin with an ASCII character; a multi-byte UTF-8 letter
// would be split.
std::string Initial(const std::string& title) { return title.empty() ? std::string() : title.substr(0, 1); }
}  // namespace

// Picks by rotation, stepping past the game that is being played. With eight entries, showIndex 9
// gives entry 1; if the active scene is "SortIt", entry 2 is used instead. Negative indices count
// as 0, and the scene name must match exactly.
const AdCreative& CreativeFor(int showIndex, const std::string& activeScene) {
    int i = showIndex < 0 ? 0 : showIndex % kCreativeCount;
    if (!activeScene.empty() && kCreatives[i].scene == activeScene) i = (i + 1) % kCreativeCount;
    return kCreatives[i];
}

// The full-screen advert ---------------------------------------------------------------------

bool AdPresenter::Begin(AdShowRequest request) {
    // A second request is turned down while an advert is up, and its onClosed is not called; the
    // false result is all the caller gets.
    if (showing_) return false;
    request_ = std::move(request);
    showing_ = true;
    // A negative duration counts as zero, so the countdown starts out finished.
    remaining_ = std::max(0.0, request_.seconds);
    // Rounds up, so 4.2 seconds left shows as 5. The tiny subtraction keeps a value a hair above 5
    // from showing as 6.
    shownSecond_ = static_cast<int>(std::ceil(remaining_ - 1e-9));
    creative_ = &CreativeFor(shows_, engine_.ActiveSceneName());
    ++shows_;
    engine_.PushOverlayHold();
    RefreshAdvert();
    return true;
}

// A rewarded advert can be left at any time, at the cost of the reward; other kinds must run out
// their countdown first.
bool AdPresenter::CloseAvailable() const {
    if (!showing_) return false;
    return request_.kind == AdKind::Rewarded || CountdownDone();
}

void AdPresenter::PressClose() {
    if (!CloseAvailable()) return;
    // The flag tells the requester whether the countdown had finished, so leaving a rewarded
    // advert early reports false.
    End(CountdownDone());
}

void AdPresenter::PressCard() {
    // The click is only passed on; the advert stays up and its countdown keeps running unless the
    // callback changes that.
    if (showing_ && request_.onClick) request_.onClick();
}

std::string AdPresenter::CountdownText() const {
    int secs = static_cast<int>(std::ceil(remaining_ - 1e-9));
    if (request_.kind == AdKind::Rewarded)
        return secs > 0 ? fmt::format("Reward in {} s", secs) : std::string("Reward earned");
    return secs > 0 ? fmt::format("{}", secs) : std::string();
}

void AdPresenter::End(bool completed) {
    showing_ = false;
    // The callback is moved out before the request is reset, and called last, when showing_ is
    // false and the hold is released. A callback may therefore call Begin for another advert
    // straight away.
    auto closed = std::move(request_.onClosed);
    request_ = {};
    engine_.PopOverlayHold();
    RefreshAdvert();
    if (closed) closed(completed);
}

void AdPresenter::SystemTick(double realSeconds) {
    if (!showing_) return;
    remaining_ -= realSeconds;
    if (remaining_ < 1e-6) remaining_ = 0.0;  // frame steps do not add up to whole seconds exactly
    int second = static_cast<int>(std::ceil(remaining_ - 1e-9));
    // The overlay is refreshed only when the displayed second changes. The step from 1 to 0 is
    // also the one that swaps the countdown for the close button.
    if (second != shownSecond_) {
        shownSecond_ = second;
        RefreshAdvert();
    }
    // Goes through PressClose, so the key obeys the same rule as the button and does nothing while
    // closing is not yet allowed.
    if (engine_.GetInput().KeyPressed(Key::Escape)) PressClose();  // the back button
}

// Creates the fixed layout once. Texts left empty here, and the colours that depend on the
// creative, are filled in by RefreshAdvert.
void AdPresenter::BuildAdvert() {
    Entity& root = CreateOverlayCanvas(engine_, "AdvertOverlay", kAdvertSortOrder);
    advertRoot_ = root;
    // Covers the game and takes every press meant for it.
    Entity& backdrop = CreateShape(root, "Backdrop", Rgb(0x141A2E, 0.97f), Image::Shape::Rect);
    backdrop.Get<UiRect>()->SetStretch();

    Entity& caption = CreateText(root, "Caption", "Advertisement", 44.f, Rgb(0xC9CEE0), false, UiAlign::MiddleLeft);
    Place(caption, {0.f, 1.f}, {0.f, 1.f}, {56.f, -60.f}, {800.f, 100.f});
    caption.Get<Label>()->wrap = false;
    Entity& reward = CreateText(root, "RewardLine", "", 48.f, Rgb(0xFFD45C), true, UiAlign::MiddleCenter);
    Place(reward, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -190.f}, {800.f, 90.f});

    Entity& countdown = CreateShape(root, "Countdown", Rgb(0xFFFFFF, 0.14f), Image::Shape::Circle);
    Place(countdown, {1.f, 1.f}, {1.f, 1.f}, {-48.f, -50.f}, {120.f, 120.f});
    countdown.Get<Image>()->borderWidth = 6.f;
    countdown.Get<Image>()->borderColor = Rgb(0xFFFFFF, 0.7f);
    CreateText(countdown, "Seconds", "", 56.f, kWhite, true).Get<UiRect>()->SetStretch();

    Entity& close = CreateShape(root, "Close", kWhite, Image::Shape::Circle);
    // Same place and size as the countdown: RefreshAdvert activates exactly one of the two.
    Place(close, {1.f, 1.f}, {1.f, 1.f}, {-48.f, -50.f}, {120.f, 120.f});
    close.Get<Image>()->shadow = true;
    CreateText(close, "Cross", "\u00D7", 88.f, kInk, true).Get<UiRect>()->SetStretch(0.f, 6.f, 0.f, 0.f);
    // The listener keeps a raw this, so the presenter must outlive the overlay's buttons.
    close.Add<Button>().AddListener([this] { PressClose(); });

    Entity& card = CreateShape(root, "Card", kWhite, Image::Shape::RoundedRect, 56.f);
    Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -30.f}, {880.f, 1260.f});
    Image& cardImage = *card.Get<Image>();
    cardImage.shadow = true;
    cardImage.shadowBlur = 40.f;
    cardImage.shadowOffset = {0.f, -18.f};
    // The listener sits on the card as a whole; the Play shape inside it has no button of its own.
    card.Add<Button>([](Button& b) { b.pressedScale = 0.99f; }).AddListener([this] { PressCard(); });

    Entity& badge = CreateText(card, "Badge", "ALSO IN PELMORIX", 40.f, Rgb(0xFFFFFF, 0.85f), true);
    Place(badge, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -70.f}, {760.f, 70.f});
    Entity& icon = CreateShape(card, "Icon", kWhite, Image::Shape::RoundedRect, 90.f);
    Place(icon, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -190.f}, {380.f, 380.f});
    icon.Get<Image>()->shadow = true;
    CreateText(icon, "Initial", "", 250.f, kInk, true).Get<UiRect>()->SetStretch(0.f, 10.f, 0.f, 0.f);
    Entity& title = CreateText(card, "Title", "", 96.f, kWhite, true);
    Place(title, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -620.f}, {800.f, 130.f});
    title.Get<Label>()->bestFit = true;
    title.Get<Label>()->minFontSize = 56.f;
    title.Get<Label>()->shadow = true;
    Entity& tagline = CreateText(card, "Tagline", "", 52.f, Rgb(0xFFFFFF, 0.92f));
    Place(tagline, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -770.f}, {740.f, 160.f});
    Entity& play = CreateShape(card, "Play", kWhite, Image::Shape::Circle);
    Place(play, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 90.f}, {560.f, 150.f});
    play.Get<Image>()->shadow = true;
    play.Get<Image>()->shadowBlur = 0.f;
    play.Get<Image>()->shadowOffset = {0.f, -10.f};
    CreateText(play, "PlayText", "PLAY FREE", 60.f, kInk, true).Get<UiRect>()->SetStretch();
}

void AdPresenter::RefreshAdvert() {
    // Hiding an advert that was never built needs no canvas, so one is created only when there is
    // something to show.
    if (!advertRoot_) {
        if (!showing_) return;
        BuildAdvert();
    }
    Entity* root = advertRoot_.Get();
    root->SetActive(showing_);
    // A hidden overlay keeps its old contents; they are all set again before the next advert is
    // seen.
    if (!showing_) return;
    const AdCreative& c = Creative();
    const bool rewarded = request_.kind == AdKind::Rewarded;
    SetColor(root, "Card", c.color);
    SetText(root, "Card/Title", c.title);
    SetText(root, "Card/Tagline", c.tagline);
    SetText(root, "Card/Icon/Initial", Initial(c.title));
    SetColor(root, "Card/Icon/Initial", c.color);
    SetColor(root, "Card/Play/PlayText", c.color);
    SetText(root, "Caption", rewarded ? "Advertisement \u00B7 Rewarded" : "Advertisement");
    SetActive(root, "RewardLine", rewarded);
    // The countdown text has two homes: the reward line for rewarded adverts, the circle for the
    // others. The circle is never active for a rewarded advert, because that one can always be
    // closed.
    if (rewarded) SetText(root, "RewardLine", CountdownText());
    SetActive(root, "Countdown", !CloseAvailable());
    if (!rewarded) SetText(root, "Countdown/Seconds", CountdownText());
    SetActive(root, "Close", CloseAvailable());
}

// The banner ---------------------------------------------------------------------------------

void AdPresenter::ShowBanner(const std::string& placementId, BannerPosition position) {
    // Calling this while the banner is up moves it to the new position. The banner has no
    // countdown and takes no overlay hold.
    bannerShown_ = true;
    bannerPosition_ = position;
    bannerPlacement_ = placementId;
    RefreshBanner();
}

void AdPresenter::HideBanner() {
    if (!bannerShown_) return;
    bannerShown_ = false;
    RefreshBanner();
}

void AdPresenter::BuildBanner() {
    Entity& root = CreateOverlayCanvas(engine_, "BannerOverlay", kBannerSortOrder);
    bannerRoot_ = root;
    // The strip gets no placement here, since its position can change between calls; RefreshBanner
    // places it each time.
    Entity& strip = CreateShape(root, "Banner", kWhite, Image::Shape::Rect);
    Image& image = *strip.Get<Image>();
    image.borderWidth = 3.f;
    image.borderColor = Rgb(0xD5D9E6);
    Entity& icon = CreateShape(strip, "Icon", kWhite, Image::Shape::RoundedRect, 22.f);
    Place(icon, {0.f, 0.5f}, {0.f, 0.5f}, {20.f, 0.f}, {110.f, 110.f});
    CreateText(icon, "Initial", "", 76.f, kWhite, true).Get<UiRect>()->SetStretch(0.f, 4.f, 0.f, 0.f);
    Entity& title = CreateText(strip, "Title", "", 46.f, kInk, true, UiAlign::LowerLeft);
    Place(title, {0.f, 0.5f}, {0.f, 0.f}, {150.f, -4.f}, {520.f, 60.f});
    Entity& tag = CreateText(strip, "Tag", "Advertisement", 30.f, Rgb(0x7A8199), false, UiAlign::UpperLeft);
    Place(tag, {0.f, 0.5f}, {0.f, 1.f}, {150.f, -6.f}, {520.f, 44.f});
    Entity& play = CreateShape(strip, "Play", kWhite, Image::Shape::Circle);
    Place(play, {1.f, 0.5f}, {1.f, 0.5f}, {-24.f, 0.f}, {210.f, 90.f});
    CreateText(play, "PlayText", "PLAY", 40.f, kWhite, true).Get<UiRect>()->SetStretch();
}

void AdPresenter::RefreshBanner() {
    if (!bannerRoot_) {
        if (!bannerShown_) return;
        BuildBanner();
    }
    Entity* root = bannerRoot_.Get();
    root->SetActive(bannerShown_);
    if (!bannerShown_) return;
    const float w = 960.f, h = 150.f;
    // Bottom centre also serves any position value that the switch does not match.
    glm::vec2 anchor{0.5f, 0.f};
    switch (bannerPosition_) {
        case BannerPosition::TopLeft: anchor = {0.f, 1.f}; break;
        case BannerPosition::TopCenter: anchor = {0.5f, 1.f}; break;
        case BannerPosition::TopRight: anchor = {1.f, 1.f}; break;
        case BannerPosition::BottomLeft: anchor = {0.f, 0.f}; break;
        case BannerPosition::BottomCenter: anchor = {0.5f, 0.f}; break;
        case BannerPosition::BottomRight: anchor = {1.f, 0.f}; break;
        case BannerPosition::Center: anchor = {0.5f, 0.5f}; break;
    }
    if (Entity* strip = Child(root, "Banner")) Place(*strip, anchor, anchor, {0.f, 0.f}, {w, h});
    // A fixed index, so the banner neither follows nor advances the shows_ rotation of the
    // full-screen adverts.
    const AdCreative& c = CreativeFor(4);
    SetColor(root, "Banner/Icon", c.color);
    SetText(root, "Banner/Icon/Initial", Initial(c.title));
    SetText(root, "Banner/Title", c.title);
    SetColor(root, "Banner/Play", c.color);
}

}  // namespace pel
