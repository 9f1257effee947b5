// The cream spots that a controller shows on the baby and takes away again ("Minigame 4" after
// the tube is tapped, "Minigame 7" after the mosquitoes): the spot images sit in two holders,
// one on the head and one on the body; each child of a holder is a spot place whose first child
// holds the spot image. The list is the controller's own field (scenes may fill it); when it
// is empty it is built once from the holders, head spots first. The rubbing area (an ItemAction
// "RubCream") is there only from the end of the fade-in until the cream is rubbed in.
//
// Timing: Show waits one fixed step, then both fades advance by 2 x the fixed step length per fixed
// step (half a second from one end to the other), setting every spot to white with the new alpha
// and then waiting one fixed step, as long as the alpha has not reached its end.
#pragma once
#include <vector>

#include "menus/ItemAction.h"
#include "runtime/core/Script.h"
#include "runtime/ui/Image.h"

namespace nursery {

class CreamSpots {
  public:
    using List = std::vector<rt::Handle<rt::Image>>;
    CreamSpots(List& spots, rt::Handle<rt::GameObject>& head, rt::Handle<rt::GameObject>& body,
               rt::Handle<ItemAction>& rub)
        : spots_(spots), head_(head), body_(body), rub_(rub) {}
    CreamSpots(const CreamSpots&) = delete;
    CreamSpots& operator=(const CreamSpots&) = delete;

    // One fixed step, the list built if empty, the fade-in; then the places' own pictures go
    // off and the rubbing area comes (active and enabled).
    rt::Routine Show();
    // The fade-out; then every spot's place goes inactive.
    rt::Routine Hide();

  private:
    void BuildOnce();  // only when the list is empty; a holder without places adds none
    void SetAlpha(float a);

    List& spots_;
    rt::Handle<rt::GameObject>& head_;
    rt::Handle<rt::GameObject>& body_;
    rt::Handle<ItemAction>& rub_;
};

}  // namespace nursery
