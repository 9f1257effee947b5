// Keeps a window's loop to the display's refresh rate. Without it a frame with nothing new to
// show (no present to wait on), or any frame without vsync (a software renderer, a virtual
// display), would start the next one at once and keep a phone busy for nothing.
//
// Whether the display paces the loop is learnt from the presents themselves: a present that
// waits for the display (vsync) takes a good part of a refresh. After such a present, or while
// presents take that long on average, a shown frame waits a little less than a refresh after
// the previous one, so the present, not the wait, meets the display's refresh (one that is
// slower than it says is not missed). Otherwise every
// frame starts on a fixed schedule of whole refresh periods: waits are rounded down to whole
// milliseconds, and the schedule takes that back at the next frame instead of running faster.
// A loop that fell more than a frame behind starts a new schedule rather than rushing to catch
// up.
#pragma once

namespace rt {

class FramePacer {
  public:
    // After a frame: `now` (seconds on a steady clock), how long its present took, whether it
    // showed a new frame, the display's refresh period. Returns how long to wait before the next
    // frame starts.
    double AfterFrame(double now, double presentSeconds, bool shown, double period);
    bool DisplayPaces() const { return presentAverage_ > kVsyncShare * period_; }

  private:
    static constexpr double kVsyncShare = 0.25;  // of a period, a present's average wait
    static constexpr double kEarly = 0.97;       // a shown frame's wait under vsync
    double period_ = 1.0 / 60;
    double presentAverage_ = 0;
    double lastStart_ = -1;  // when the last frame started (the end of its wait)
    double next_ = -1;       // when the last frame was to start, on the fixed schedule
};

}  // namespace rt
