/*
 * Pointer events only note the press and its start; Update measures the hold each frame, so the
 * grown-up's task comes up while the finger is still down.
 */
#include "app/ParentsCorner.h"

#include "app/ParentsPanel.h"
#include "popups/ParentalGate.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace nursery {
RT_REGISTER(ParentsCorner);

void ParentsCorner::OnPointerDown(rt::PointerEvent&) {
    held_ = true;
    downAt_ = rt::GameTime();
}

void ParentsCorner::OnPointerUp(rt::PointerEvent&) { held_ = false; }

void ParentsCorner::Update() {
    if (!held_ || rt::GameTime() - downAt_ < kHoldSeconds) return;
    // Cleared first, so one press asks once, however long it lasts.
    held_ = false;
    rt::Log("parents' corner: held");
    rt::Handle<rt::GameObject> panel = Panel;
    ParentalGate::Ask([panel] {
        if (rt::GameObject* p = panel.Get())
            if (auto* pp = p->GetComponent<ParentsPanel>()) pp->Open();
    });
}

}  // namespace nursery
