#include "runtime/platform/FramePacer.h"

#include <algorithm>

namespace rt {

double FramePacer::AfterFrame(double now, double presentSeconds, bool shown, double period) {
    period_ = period;
    if (shown) presentAverage_ = presentAverage_ * 0.8 + presentSeconds * 0.2;
    double start;
    // this present waited for the display, or presents do so on average
    if (shown && (presentSeconds > kVsyncShare * period || DisplayPaces())) {
        start = lastStart_ < 0 ? now : std::max(now, lastStart_ + period * kEarly);
        next_ = start;
    } else {
        next_ = (next_ < 0 ? now : next_) + period;
        if (next_ < now - period) next_ = now;  // far behind: a new schedule from here
        start = std::max(now, next_);
    }
    lastStart_ = start;
    return start - now;
}

}  // namespace rt
