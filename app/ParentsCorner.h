// The parents' corner of the home scene: a small, quiet button that answers only a press held
// for 2 seconds, then asks the grown-up's task and opens the parents' panel behind it.
#pragma once
#include "runtime/core/Script.h"

namespace nursery {

class ParentsCorner : public rt::Script {
  public:
    static constexpr double kHoldSeconds = 2.0;

    rt::Handle<rt::GameObject> Panel;  // the parents' panel (a pop-up with ParentsPanel)

    void OnPointerDown(rt::PointerEvent&) override;
    void OnPointerUp(rt::PointerEvent&) override;
    void Update() override;
    void OnDisable() override { held_ = false; }

    static void Reflect(rt::ClassBuilder<ParentsCorner>& b) {
        b.Field("Panel", &ParentsCorner::Panel);
    }

  private:
    bool held_ = false;
    double downAt_ = 0;
};

}  // namespace nursery
