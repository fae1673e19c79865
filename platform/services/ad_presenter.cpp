/*
 * Shows a full-screen advert with a countdown, and separately a banner strip, each on its own
 * overlay canvas. Begin takes a request and holds the engine's overlay, SystemTick runs the
 * countdown down, and a permitted close leads to End, which releases the hold and reports the
 * result. The entities keep no state of their own: the refresh methods build a canvas the first
 * time it is needed and then copy the presenter's fields into it. They find entities by name path,
 * so the names given in the build methods must match the paths used there.
 */
#include "platform/services/ad_presenter.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/services/overlay_ui.h"
#include "platform/services/service_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_rect.h"

namespace pel {

namespace {
const glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};

// Accepts a null root and gives null for it, so the setters below quietly do nothing when an
// entity or its component is absent.
Entity* Child(Entity* root, std::string_view path) { return root ? root->FindDescendant(path) : nullptr; }
void SetText(Entity* root, std::string_view path, const std::string& text) {
    if (Entity* e = Child(root, path))
        if (auto* l = e->Get<Label>()) l->text = text;
}
void SetColor(Entity* root, std::string_view path, glm::vec4 color) {
    if (Entity* e = Child(root, path))
        if (auto* g = e->Get<Graphic>()) g->color = color;
}
void SetArt(Entity* root, std::string_view path, const std::string& svg) {
    if (Entity* e = Child(root, path))
        if (auto* i = e->Get<Image>()) i->svg = svg;
}
void SetActive(Entity* root, std::string_view path, bool on) {
    if (Entity* e = Child(root, path)) e->SetActive(on);
}
const OverlayTheme& ThemeOf(Engine& engine) { return ServiceRegistry::Of(engine).Theme(); }
}  // namespace

// Needs a non-empty list, since the index is taken modulo its length. A creative for the scene
// being played is passed over for the next one: with three creatives, index 4 gives 1, or 2 if
// number 1 advertises the active scene. A single creative is shown regardless. The result refers
// into the list passed in.
const AdCreative& CreativeFor(const std::vector<AdCreative>& creatives, int showIndex, const std::string& activeScene) {
    const int count = static_cast<int>(creatives.size());
    int i = showIndex < 0 ? 0 : showIndex % count;
    if (!activeScene.empty() && count > 1 && creatives[i].scene == activeScene) i = (i + 1) % count;
    return creatives[i];
}

void AdPresenter::SetCreatives(std::vector<AdCreative> creatives) {
    // An empty list is ignored and the old one kept, because CreativeFor cannot pick from nothing.
    if (!creatives.empty()) creatives_ = std::move(creatives);
}

// The full-screen advert ---------------------------------------------------------------------

bool AdPresenter::Begin(AdShowRequest request) {
    // One advert at a time: a request made while another is showing is dropped, and none of its
    // callbacks run.
    if (showing_) return false;
    request_ = std::move(request);
    showing_ = true;
    remaining_ = std::max(0.0, request_.seconds);
    // The small tolerance keeps rounding noise from adding a second: 5.0000000001 still shows as
    // 5, not 6.
    shownSecond_ = static_cast<int>(std::ceil(remaining_ - 1e-9));
    // Picked once per show, so the creative does not change while the countdown refreshes the
    // overlay; the counter then moves on for the next show.
    creative_ = CreativeFor(creatives_, shows_, engine_.ActiveSceneName());
    ++shows_;
    // Balanced by PopOverlayHold in End. The showing_ flag guards both sides, so each accepted
    // request pushes and pops once.
    engine_.PushOverlayHold();
    RefreshAdvert();
    return true;
}

bool AdPresenter::CloseAvailable() const {
    if (!showing_) return false;
    // A rewarded advert can be closed from the start, at the cost of the reward; other kinds only
    // once the countdown is done.
    return request_.kind == AdKind::Rewarded || CountdownDone();
}

void AdPresenter::PressClose() {
    if (!CloseAvailable()) return;
    // Only a rewarded advert can report false here, when it is closed early. For other kinds
    // CloseAvailable has already required a finished countdown.
    End(CountdownDone());
}

void AdPresenter::PressCard() {
    // Leaves the advert open and its countdown running.
    if (showing_ && request_.onClick) request_.onClick();
}

std::string AdPresenter::CountdownText() const {
    int secs = static_cast<int>(std::ceil(remaining_ - 1e-9));
    if (request_.kind == AdKind::Rewarded)
        return secs > 0 ? fmt::format("Reward in {} s", secs) : std::string("Reward earned");
    return secs > 0 ? fmt::format("{}", secs) : std::string();
}

// The order matters: the callback is moved out before the request is cleared, and runs last, when
// showing_ is already false and the hold released. It can therefore call Begin for another advert
// without that new state being overwritten here.
void AdPresenter::End(bool completed) {
    showing_ = false;
    auto closed = std::move(request_.onClosed);
    request_ = {};
    engine_.PopOverlayHold();
    RefreshAdvert();
    if (closed) closed(completed);
}

double AdPresenter::SecondsUntilDue() const {
    if (!showing_) return std::numeric_limits<double>::infinity();
    // The countdown shows ceil(remaining): it next changes when remaining reaches the whole
    // second below it, and the close button comes at 0.
    const double below = std::ceil(remaining_ - 1e-9) - 1.0;
    // With 4.3 seconds left the text shows 5 and changes at 4, so the answer is 0.3. Once the
    // countdown is at 0 nothing more is due, hence infinity.
    return remaining_ <= 0.0 ? std::numeric_limits<double>::infinity() : std::max(0.0, remaining_ - std::max(0.0, below));
}

void AdPresenter::SystemTick(double realSeconds) {
    if (!showing_) return;
    remaining_ -= realSeconds;
    // This also catches a step longer than the time left, so the remaining time never stays
    // negative.
    if (remaining_ < 1e-6) remaining_ = 0.0;  // frame steps do not add up to whole seconds exactly
    int second = static_cast<int>(std::ceil(remaining_ - 1e-9));
    // The overlay is refreshed only when the displayed number changes: going from 2.2 to 1.9 turns
    // 3 into 2, while 1.9 to 1.6 changes nothing.
    if (second != shownSecond_) {
        shownSecond_ = second;
        RefreshAdvert();
    }
    // Asked for on each tick while showing, even before closing is allowed; PressClose then
    // ignores it.
    if (engine_.GetInput().TakeKeyPress(Key::Escape)) PressClose();  // the back button
}

// Lays out the parts that stay the same between shows. Texts that depend on the request or the
// creative start empty and are filled in by RefreshAdvert.
void AdPresenter::BuildAdvert() {
    const OverlayTheme& theme = ThemeOf(engine_);
    Entity& root = CreateOverlayCanvas(engine_, "AdvertOverlay", kAdvertSortOrder);
    advertRoot_ = root;
    // Opaque over the whole screen: nothing of the game shows, and every press meant for it
    // lands here.
    Entity& backdrop = CreateShape(root, "Backdrop", theme.backdrop, Image::Shape::Rect);
    backdrop.Get<UiRect>()->SetStretch();
    if (!theme.backdropSvg.empty()) {
        Entity& art = CreateShape(backdrop, "Art", kWhite, Image::Shape::Rect);
        art.Get<UiRect>()->SetStretch();
        art.Get<Image>()->svg = theme.backdropSvg;
        // Decoration only: presses are left to the backdrop beneath it.
        art.Get<Image>()->raycastTarget = false;
    }

    Entity& caption = CreateText(root, "Caption", "Advertisement", 44.f, theme.caption, true, UiAlign::MiddleLeft);
    Place(caption, {0.f, 1.f}, {0.f, 1.f}, {56.f, -60.f}, {800.f, 100.f});
    caption.Get<Label>()->wrap = false;
    Entity& reward = CreateText(root, "RewardLine", "", 52.f, Rgb(0xFFD45C), true, UiAlign::MiddleCenter);
    Place(reward, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -190.f}, {800.f, 90.f});
    reward.Get<Label>()->shadow = true;

    // The countdown and the close button below share one place and size in the top right corner;
    // RefreshAdvert keeps exactly one of them active.
    Entity& countdown = CreateShape(root, "Countdown", Rgb(0x000000, 0.25f), Image::Shape::Circle);
    Place(countdown, {1.f, 1.f}, {1.f, 1.f}, {-48.f, -50.f}, {120.f, 120.f});
    countdown.Get<Image>()->borderWidth = 6.f;
    countdown.Get<Image>()->borderColor = Rgb(0xFFFFFF, 0.8f);
    CreateText(countdown, "Seconds", "", 56.f, kWhite, true).Get<UiRect>()->SetStretch();

    Entity& close = CreateShape(root, "Close", kWhite, Image::Shape::Circle);
    Place(close, {1.f, 1.f}, {1.f, 1.f}, {-48.f, -50.f}, {120.f, 120.f});
    close.Get<Image>()->shadow = true;
    CreateText(close, "Cross", "\u00D7", 88.f, theme.ink, true).Get<UiRect>()->SetStretch(0.f, 6.f, 0.f, 0.f);
    // The listener captures this presenter, so the presenter must outlive the button. The same
    // holds for the card's listener.
    close.Add<Button>().AddListener([this] { PressClose(); });

    // The card: a big menu tile of the advertised game, raised on its lip.
    const glm::vec2 cardSize{860.f, 1420.f};
    Entity& card = CreateShape(root, "Card", theme.cardLip, Image::Shape::RoundedRect, 64.f);
    Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -40.f}, cardSize);
    Image& lip = *card.Get<Image>();
    lip.shadow = true;
    lip.shadowBlur = 40.f;
    lip.shadowOffset = {0.f, -18.f};
    lip.shadowColor = Rgb(0x000000, 0.35f);
    Entity& face = CreateShape(card, "Face", theme.card, Image::Shape::RoundedRect, 64.f);
    // The face is inset by 18 units on one side, which leaves a strip of the card's own colour
    // visible as the lip.
    face.Get<UiRect>()->SetStretch(0.f, 18.f, 0.f, 0.f);
    // The card carries the button, so the face on top of it must not take the presses.
    face.Get<Image>()->raycastTarget = false;
    card.Add<Button>([&](Button& b) {
        b.pressedScale = 0.99f;
        b.targetGraphic = *face.Get<Image>();
    }).AddListener([this] { PressCard(); });

    Entity& badge = CreateText(card, "Badge", "ALSO IN PELMORIX", 40.f, theme.inkSoft, true);
    Place(badge, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -60.f}, {760.f, 70.f});
    Entity& picture = CreateShape(card, "Picture", kWhite, Image::Shape::RoundedRect, 64.f);
    Place(picture, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -150.f}, {640.f, 600.f});
    picture.Get<Image>()->raycastTarget = false;
    Entity& icon = CreateShape(picture, "Icon", kWhite, Image::Shape::Rect);
    Place(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {540.f, 540.f});
    icon.Get<Image>()->preserveAspect = true;
    icon.Get<Image>()->raycastTarget = false;
    Entity& title = CreateText(card, "Title", "", 100.f, theme.ink, true);
    Place(title, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -780.f}, {780.f, 130.f});
    // A long title stays on one line and may shrink from 100 down to 56 instead of wrapping.
    title.Get<Label>()->wrap = false;
    title.Get<Label>()->bestFit = true;
    title.Get<Label>()->minFontSize = 56.f;
    Entity& tagline = CreateText(card, "Tagline", "", 52.f, theme.inkSoft);
    Place(tagline, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -920.f}, {720.f, 150.f});
    tagline.Get<Label>()->lineSpacing = 1.1f;
    Entity& play = CreateRaisedButton(card, "Play", theme.primary, "PLAY FREE", {580.f, 170.f});
    Place(play, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 80.f}, {580.f, 170.f});
}

// The canvas is built at the first show and then only switched on and off. When hiding, the method
// returns before it touches the content.
void AdPresenter::RefreshAdvert() {
    if (!advertRoot_) {
        if (!showing_) return;
        BuildAdvert();
    }
    Entity* root = advertRoot_.Get();
    root->SetActive(showing_);
    if (!showing_) return;
    const AdCreative& c = Creative();
    const bool rewarded = request_.kind == AdKind::Rewarded;
    SetColor(root, "Card/Picture", c.color);
    SetArt(root, "Card/Picture/Icon", c.icon);
    // The icon is a white shape, so it is hidden when the creative has no art, leaving just the
    // coloured picture tile.
    SetActive(root, "Card/Picture/Icon", !c.icon.empty());
    SetText(root, "Card/Title", c.title);
    SetText(root, "Card/Tagline", c.tagline);
    SetText(root, "Caption", rewarded ? "Advertisement \u00B7 Rewarded" : "Advertisement");
    SetActive(root, "RewardLine", rewarded);
    // Rewarded adverts show their countdown in this line, because the round counter is inactive
    // for them: their close button is there from the start.
    if (rewarded) SetText(root, "RewardLine", CountdownText());
    SetActive(root, "Countdown", !CloseAvailable());
    if (!rewarded) SetText(root, "Countdown/Seconds", CountdownText());
    SetActive(root, "Close", CloseAvailable());
}

// The banner ---------------------------------------------------------------------------------

void AdPresenter::ShowBanner(const std::string& placementId, BannerPosition position) {
    // The fields are set before the refresh reads them. Calling this again while the banner is up
    // moves it to the new position.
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
    // The strip gets no position here; RefreshBanner places it each time, since the position can
    // differ between calls.
    Entity& strip = CreateShape(root, "Banner", kWhite, Image::Shape::Rect);
    Image& image = *strip.Get<Image>();
    image.borderWidth = 3.f;
    image.borderColor = Rgb(0xD5D9E6);
    Entity& icon = CreateShape(strip, "Icon", kWhite, Image::Shape::RoundedRect, 22.f);
    Place(icon, {0.f, 0.5f}, {0.f, 0.5f}, {20.f, 0.f}, {110.f, 110.f});
    Entity& art = CreateShape(icon, "Art", kWhite, Image::Shape::Rect);
    Place(art, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {96.f, 96.f});
    art.Get<Image>()->preserveAspect = true;
    art.Get<Image>()->raycastTarget = false;
    const glm::vec4 kInk = ThemeOf(engine_).ink;
    Entity& title = CreateText(strip, "Title", "", 46.f, kInk, true, UiAlign::LowerLeft);
    // Title and tag both hang on the strip's middle line, the title by its bottom edge and the tag
    // by its top edge, so they stack as two rows beside the icon.
    Place(title, {0.f, 0.5f}, {0.f, 0.f}, {150.f, -4.f}, {520.f, 60.f});
    Entity& tag = CreateText(strip, "Tag", "Advertisement", 30.f, Rgb(0x7A8199), false, UiAlign::UpperLeft);
    Place(tag, {0.f, 0.5f}, {0.f, 1.f}, {150.f, -6.f}, {520.f, 44.f});
    Entity& play = CreateShape(strip, "Play", ThemeOf(engine_).primary.face, Image::Shape::Circle);
    Place(play, {1.f, 0.5f}, {1.f, 0.5f}, {-24.f, 0.f}, {210.f, 90.f});
    CreateText(play, "PlayText", "PLAY", 40.f, ThemeOf(engine_).primary.text, true).Get<UiRect>()->SetStretch();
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
    // The anchor also serves as the pivot, which keeps the whole strip on the screen: for
    // TopRight, {1, 1} puts the strip's top right corner on the screen's.
    if (Entity* strip = Child(root, "Banner")) Place(*strip, anchor, anchor, {0.f, 0.f}, {w, h});
    // A fixed index, unlike the advert's running counter, so the banner keeps the same creative
    // while the list stays the same. It wraps to the list's length: with three creatives, 4 % 3
    // picks number 1.
    const AdCreative& c = CreativeFor(creatives_, 4);
    SetColor(root, "Banner/Icon", c.color);
    SetArt(root, "Banner/Icon/Art", c.icon);
    SetActive(root, "Banner/Icon/Art", !c.icon.empty());
    SetText(root, "Banner/Title", c.title);
}

}  // namespace pel
