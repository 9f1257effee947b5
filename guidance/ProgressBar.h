// The horizontal progress bar of a minigame scene: the controller hands it the finished
// fraction, and the bar jumps there or glides there (filling at a quarter of its length per
// second, emptying at half). Every scene starts with an empty bar.
#pragma once
#include "runtime/core/Script.h"
#include "runtime/ui/Image.h"

namespace nursery {

class ProgressBar : public rt::Script {
  public:
    rt::Handle<rt::Image> ProgressBarFill;  // horizontally filled image; fillAmount is shown
    float Value = 0;                        // target fraction 0..1; reset to 0 on wake

    void Awake() override;
    // Clamps to 0..1 and stores it in Value; jumps there, or (re)starts the glide.
    void SetProgress(float value, bool bSmoothChange);
    // The glide toward Value, one fixed step at a time; never overshoots.
    rt::Routine SmoothUpdateProgres();

    static void Reflect(rt::ClassBuilder<ProgressBar>& b) {
        b.Field("ProgressBarFill", &ProgressBar::ProgressBarFill)
            .Field("Value", &ProgressBar::Value)
            .Method("SmoothUpdateProgres", &ProgressBar::SmoothUpdateProgres);
    }

  private:
    float Fill() const;
    void SetFill(float f);
};

}  // namespace nursery
