#include "platform/core/frame_pacer.h"

#include <algorithm>

namespace pel {

void FramePacer::CountWork(double seconds) {
    work_[next_] = std::max(0.0, seconds);
    next_ = (next_ + 1) % kWorkWindow;
}

double FramePacer::ShowAt(double now) {
    CountWork(now - begun_);
    if (!anchored_) {
        // The first frame after a wait (or the first of all) is shown as soon as it is drawn,
        // and the grid starts from it.
        anchored_ = true;
        due_ = now;
    }
    shownThisFrame_ = true;
    shown_ = std::max(now, due_);
    return shown_;
}

double FramePacer::NextWake(double period, double now) {
    period_ = period;
    if (!anchored_) {
        anchored_ = true;
        due_ = now;
    }
    due_ += period;
    const double longest = *std::max_element(work_.begin(), work_.end());
    const double target = std::clamp(longest + kMargin, kLeastLead * period, kMostLead * period);
    lead_ = target >= lead_ ? target : std::max(target, lead_ - kLeadStepDown);
    // More than a period behind: a fresh grid, a period after the late picture (or, when this
    // frame showed none, a lead from now, as if the next had woken on time).
    if (due_ < now - period) due_ = shownThisFrame_ ? shown_ + period : now + lead_;
    return due_ - lead_;
}

}  // namespace pel
