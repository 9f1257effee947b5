// Game scripts: components with per-frame hooks, pointer handlers, timed routines, delayed
// calls by name and named messages. The engine calls, per frame (see Engine::Frame):
// FixedUpdate for each fixed step, Update, LateUpdate; Start once before the first of them.
#pragma once
#include <string>

#include "runtime/core/GameObject.h"
#include "runtime/core/Routine.h"

namespace rt {

// One pointer event. A copy may be kept across frames (a routine that follows a drag): the
// target is a handle, so it reads as empty once the object is gone.
struct PointerEvent {
    Vec2 position;              // screen pixels, y up from the bottom-left corner
    Vec2 delta;                 // movement since the previous event of this press
    Vec2 pressPosition;         // where the press began
    Handle<GameObject> target;  // the object hit (for a drag: the object pressed)
    bool dragging = false;
};

class Script : public Component {
  public:
    Script();
    ~Script() override;

    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnApplicationFocus(bool focus) {}
    virtual void OnApplicationPause(bool paused) {}
    // Pointer hooks: a class that overrides one handles that event (see Input.h for delivery).
    virtual void OnPointerDown(PointerEvent&) {}
    virtual void OnPointerUp(PointerEvent&) {}
    virtual void OnPointerClick(PointerEvent&) {}
    virtual void OnPointerEnter(PointerEvent&) {}
    virtual void OnPointerExit(PointerEvent&) {}
    virtual void OnBeginDrag(PointerEvent&) {}
    virtual void OnDrag(PointerEvent&) {}
    virtual void OnEndDrag(PointerEvent&) {}
    virtual void OnDrop(PointerEvent&) {}

    // ---- timed routines (owned by this script; see Routine.h for timing)
    void StartCoroutine(Routine r, const std::string& name = "");
    bool StartCoroutine(const std::string& method, const Arg& arg = {});  // by name
    void StopAllCoroutines();
    void StopCoroutine(const std::string& name);
    int RunningRoutines() const;

    // ---- delayed and repeating calls of a message method by name. Another schedule of the
    // same name does not replace an earlier one; both run.
    void Invoke(const std::string& method, double delay);
    void InvokeRepeating(const std::string& method, double delay, double rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;
    bool IsInvoking() const;

    // ---- helpers
    bool CallMethod(const std::string& method, const Arg& arg = {});  // this script only

    bool started = false;
    bool startQueued = false;
};

}  // namespace rt
