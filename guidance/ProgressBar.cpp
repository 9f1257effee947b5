/*
 * Keeps a target fraction in Value and brings the image's fillAmount to it, at once or by a
 * coroutine. SetProgress stores the clamped target before starting the glide, which rereads it at
 * each step. Without an image, Fill falls back to Value and the glide ends at once.
 */
#include "guidance/ProgressBar.h"

#include <algorithm>

#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(ProgressBar);

namespace {
// Values above 1 become 1; 0, below 0 and NaN become 0.
float Clamp01(float v) {
    if (!(v > 0)) return 0;
    return std::min(v, 1.0f);
}
}  // namespace

float ProgressBar::Fill() const {
    if (auto* img = ProgressBarFill.Get()) return img->fillAmount;
    return Value;
}

void ProgressBar::SetFill(float f) {
    if (auto* img = ProgressBarFill.Get()) img->fillAmount = f;
}

void ProgressBar::Awake() {
    SetFill(Clamp01(Value));
    SetProgress(0, false);
}

void ProgressBar::SetProgress(float value, bool bSmoothChange) {
    Value = Clamp01(value);
    if (!bSmoothChange) {
        SetFill(Value);
        return;
    }
    // Stopped by name first, so two glides never pull at the bar together; the new one starts from
    // the fill shown now.
    StopCoroutine("SmoothUpdateProgres");
    StartCoroutine("SmoothUpdateProgres");
}

rt::Routine ProgressBar::SmoothUpdateProgres() {
    if (!ProgressBarFill.Get()) co_return;
    if (Fill() < Value) {
        // fills at 0.25 of the bar per second of fixed steps
        while (true) {
            co_await rt::WaitForFixedStep();
            SetFill(Fill() + 0.25f * rt::FixedDeltaTime());
            if (Fill() >= Value) break;
        }
    } else if (Fill() > Value) {
        // empties twice as fast
        while (true) {
            co_await rt::WaitForFixedStep();
            SetFill(Fill() - 0.5f * rt::FixedDeltaTime());
            if (Fill() <= Value) break;
        }
    }
    // A step can pass the target: with 0.02 s steps, 0.498 becomes 0.503 for a Value of 0.5, and
    // this puts it back.
    SetFill(Value);
}

}  // namespace nursery
