#include "platform/services/ad_presenter.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace pel {

namespace {
// Games of this bundle that the house adverts promote, in turn.
const AdCreative kCreatives[] = {
    {"Lumberman", "Chop left, chop right, mind the branches!", {0.91f, 0.45f, 0.20f, 1.f}},
    {"Vado Vo", "Sort the balls until every tube holds one colour", {0.42f, 0.36f, 0.90f, 1.f}},
    {"Didiz Ud", "Stack the blocks as high as you dare", {0.13f, 0.66f, 0.62f, 1.f}},
    {"Brick Breaker", "Fourteen levels of bricks and beyond", {0.90f, 0.25f, 0.42f, 1.f}},
    {"Basketball", "Tap, bounce, score through every hoop", {0.96f, 0.58f, 0.10f, 1.f}},
    {"Zovada rir Oduvo", "Land your ship on the target planet", {0.20f, 0.45f, 0.85f, 1.f}},
    {"Duduz Odid", "Flap through the pipes as long as you can", {0.30f, 0.72f, 0.30f, 1.f}},
    {"Rirov Evo", "Bounce the cat up an endless tower", {0.85f, 0.35f, 0.75f, 1.f}},
};
constexpr int kCreativeCount = static_cast<int>(sizeof(kCreatives) / sizeof(kCreatives[0]));
}  // namespace

const AdCreative& CreativeFor(int showIndex) {
    int i = showIndex < 0 ? 0 : showIndex % kCreativeCount;
    return kCreatives[i];
}

AdLayout AdLayout::For(glm::ivec2 size, BannerPosition bannerPosition) {
    const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
    const float s = std::min(w / 1080.f, h / 1920.f);
    AdLayout l;
    l.screen = {0, 0, w, h};
    const float cardW = std::min(w * 0.86f, 920.f * s * 1.2f);
    const float cardH = std::min(h * 0.62f, 1180.f * s);
    l.card = {(w - cardW) * 0.5f, (h - cardH) * 0.5f - 20.f * s, cardW, cardH};
    const float btn = 120.f * s, margin = 36.f * s;
    l.close = {w - margin - btn, h - margin - btn, btn, btn};
    l.countdown = l.close;
    l.caption = {margin, h - margin - btn, w - 3 * margin - btn, btn};
    const float bw = std::min(w, 960.f * s), bh = 150.f * s;
    float bx = (w - bw) * 0.5f, by = 0.f;
    switch (bannerPosition) {
        case BannerPosition::TopLeft: bx = 0; by = h - bh; break;
        case BannerPosition::TopCenter: by = h - bh; break;
        case BannerPosition::TopRight: bx = w - bw; by = h - bh; break;
        case BannerPosition::BottomLeft: bx = 0; break;
        case BannerPosition::BottomCenter: break;
        case BannerPosition::BottomRight: bx = w - bw; break;
        case BannerPosition::Center: by = (h - bh) * 0.5f; break;
    }
    l.banner = {bx, by, bw, bh};
    return l;
}

bool AdPresenter::Begin(AdShowRequest request) {
    if (showing_) return false;
    request_ = std::move(request);
    showing_ = true;
    remaining_ = std::max(0.0, request_.seconds);
    shownSecond_ = -1;
    ++shows_;
    engine_.PushOverlayHold();
    Changed();
    return true;
}

bool AdPresenter::CloseAvailable() const {
    if (!showing_) return false;
    return request_.kind == AdKind::Rewarded || CountdownDone();
}

void AdPresenter::PressClose() {
    if (!CloseAvailable()) return;
    End(CountdownDone());
}

void AdPresenter::PressCard() {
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
    auto closed = std::move(request_.onClosed);
    request_ = {};
    engine_.PopOverlayHold();
    Changed();
    if (closed) closed(completed);
}

void AdPresenter::SystemTick(double realSeconds) {
    if (!showing_) return;
    remaining_ = std::max(0.0, remaining_ - realSeconds);
    int second = static_cast<int>(std::ceil(remaining_ - 1e-9));
    if (second != shownSecond_) {
        shownSecond_ = second;
        Changed();
    }
    const Input& in = engine_.GetInput();
    if (in.KeyPressed(Key::Escape)) {
        PressClose();
        return;
    }
    if (!in.PointerPressed()) return;
    AdLayout l = Layout();
    glm::vec2 p = in.PointerPosition();
    if (l.close.Contains(p)) PressClose();
    else if (l.card.Contains(p)) PressCard();
}

void AdPresenter::ShowBanner(const std::string& placementId, BannerPosition position) {
    bannerShown_ = true;
    bannerPosition_ = position;
    bannerPlacement_ = placementId;
    Changed();
}

void AdPresenter::HideBanner() {
    if (!bannerShown_) return;
    bannerShown_ = false;
    Changed();
}

}  // namespace pel
