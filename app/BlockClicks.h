// The scene's full-screen click blocker: switches the "BlockAll" layer on or off, at once or
// after a delay of game time, so nothing can be tapped or dragged while a scene opens, a
// transition runs or an animation must not be disturbed. One per scene; does not survive loads.
#pragma once
#include "runtime/core/Script.h"
#include "runtime/ui/Canvas.h"

namespace nursery {

class BlockClicks : public rt::Script {
  public:
    static rt::Handle<BlockClicks> Instance;  // the blocker of the scene that woke last
    rt::Handle<rt::CanvasGroup> BlockAll;     // group of the "BlockAll" object

    void Awake() override;
    // On (true) or off (false) now; a pending delayed change stays pending.
    void SetBlockAll(bool blockRays);
    // Replaces any pending delayed change with a new one, `time` seconds from now.
    void SetBlockAllDelay(float time, bool blockRays);
    rt::Routine _SetBlockAll(float time, bool blockRays);
    bool IsBlocking() const;

    // From the start of a transition away from this scene until the scene is gone the blocker
    // stays on: a delayed change still pending is dropped, and every later release by the
    // leaving scene (its own delayed changes, the pop-ups, the home scene's first-arrival
    // routine) is refused. EndHold gives releases back, for a transition that stays.
    void HoldForTransition();
    void EndHold();
    // The current scene's blocker is held: releases are refused.
    static bool Held();

    static void Reflect(rt::ClassBuilder<BlockClicks>& b) {
        b.Field("BlockAll", &BlockClicks::BlockAll)
            .Method("SetBlockAll", &BlockClicks::SetBlockAll);
    }

  private:
    void Bind();
    bool held_ = false;
};

}  // namespace nursery
