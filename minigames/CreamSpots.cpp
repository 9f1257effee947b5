/*
 * Fades the spot images in and out for a controller whose list, holders and rubbing area it uses
 * by reference, so the controller must outlive it. Unless the list came filled, Show has to run
 * before Hide, because only Show builds it.
 */
#include "minigames/CreamSpots.h"

#include "runtime/core/Engine.h"

namespace nursery {

void CreamSpots::BuildOnce() {
    if (!spots_.empty()) return;
    for (rt::GameObject* holder : {head_.Get(), body_.Get()}) {
        if (!holder) continue;
        // A first child without an Image still adds an entry, an empty handle that the loops over
        // the list skip.
        for (size_t i = 0; i < holder->ChildCount(); ++i)
            if (rt::GameObject* spot = holder->Child(i)->Child(0))
                spots_.emplace_back(spot->GetComponent<rt::Image>());
    }
}

void CreamSpots::SetAlpha(float a) {
    for (auto& h : spots_)
        if (auto* img = h.Get()) img->color = {1, 1, 1, a};
}

rt::Routine CreamSpots::Show() {
    co_await rt::WaitForFixedStep();
    BuildOnce();
    for (float a = 0; a < 1;) {
        a += 2 * rt::FixedDeltaTime();
        SetAlpha(a);
        co_await rt::WaitForFixedStep();
    }
    for (auto& h : spots_)
        if (auto* img = h.Get())
            if (rt::GameObject* place = img->gameObject()->Parent())
                if (auto* pic = place->GetComponent<rt::Image>()) pic->SetEnabled(false);
    if (auto* r = rub_.Get()) {
        r->gameObject()->SetActive(true);
        r->bEnabled = true;
    }
}

// The places go inactive only after the fade; as parents of the spots they would otherwise hide
// them at once.
rt::Routine CreamSpots::Hide() {
    for (float a = 1; a > 0;) {
        a -= 2 * rt::FixedDeltaTime();
        SetAlpha(a);
        co_await rt::WaitForFixedStep();
    }
    for (auto& h : spots_)
        if (auto* img = h.Get())
            if (rt::GameObject* place = img->gameObject()->Parent()) place->SetActive(false);
}

}  // namespace nursery
