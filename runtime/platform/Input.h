// Pointer input: the mouse and one touch are one pointer. Raw events (from SDL, scripted input
// or autoplay) are queued and delivered in the input step at the start of the frame: the
// pointer state is updated, the front-most hit is found (canvas drawables in draw order, then
// world colliders), and each event goes to the hit object or, when it has no script handling
// that event, its nearest ancestor that has one; there every active, enabled script that
// handles the event is called, in component order (a Button and a PressBinding on one object
// both fire). A script handles the events whose Script hooks it overrides. Press and release go
// to the object that handles either; the click goes to the object that handles clicks, when the
// release is over that same object and no drag began. A drag starts once the pointer has moved
// more than the drag threshold from the press.
#pragma once
#include <deque>
#include <functional>

#include "runtime/core/Script.h"

namespace rt {

struct RawInput {
    enum Type { Down, Move, Up, Back, FocusLost, FocusGained } type;
    Vec2 pos;  // screen pixels, y up
};

class Input {
  public:
    static Input& Get();
    void Push(RawInput e) { queue_.push_back(e); }
    const std::deque<RawInput>& Queued() const { return queue_; }  // for the coming input step
    void Dispatch();                                               // the input step of the frame
    void Reset();

    // ---- state for scripts (this frame)
    bool GetMouseButton() const { return pressed_; }
    bool GetMouseButtonDown() const { return downThisFrame_; }
    bool GetMouseButtonUp() const { return upThisFrame_; }
    Vec3 MousePosition() const { return {pos_.x, pos_.y, 0}; }
    bool MovedThisFrame() const { return movedThisFrame_; }
    bool BackPressed() const { return backThisFrame_; }
    bool multiTouchEnabled = true;  // the game switches it off; one pointer is followed anyway
    bool Dragging() const { return dragging_; }

    float DragThresholdPixels() const;       // 10 reference pixels, scaled to the screen
    GameObject* Raycast(Vec2 screen) const;  // front-most hittable object
    std::vector<GameObject*> RaycastAll(Vec2 screen) const;  // front first

  private:
    void Down(Vec2 p);
    void Move(Vec2 p);
    void Up(Vec2 p);
    void UpdateHover(Vec2 p, bool allowHover);
    PointerEvent MakeEvent(Vec2 p) const;

    std::deque<RawInput> queue_;
    Vec2 pos_{-1, -1}, pressPos_, lastPos_;
    bool pressed_ = false, downThisFrame_ = false, upThisFrame_ = false, movedThisFrame_ = false;
    bool backThisFrame_ = false, dragging_ = false;
    Handle<GameObject> downObject_, clickObject_, dragObject_, hoverObject_;  // who takes each
    Handle<GameObject> pressObject_, hovered_;
};

// The object that takes an event of one of `bits` hit on `go`: `go` or its nearest ancestor with
// an active, enabled script handling one of them; nullptr when there is none.
GameObject* HandlerObject(GameObject* go, uint32_t bits);
// The first such script on that object.
Script* FindHandler(GameObject* go, uint32_t bits);
// Calls `hook` on every active, enabled script of `go` that handles `bit`; returns how many.
int DeliverPointerEvent(GameObject* go, uint32_t bit, void (Script::*hook)(PointerEvent&),
                        PointerEvent& ev);

}  // namespace rt
