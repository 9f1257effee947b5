// What every carried tool does the same way, written once: the start-up lookups, the lift (the
// grab offset taken where the finger pressed, the tool put under the holder that draws it above
// the scene, its place among its parent's children remembered), the follow step under the limit
// line, the release (how far the tool still trails the finger, then the tool's own target test),
// the glide home that puts it back at its place, and the end of a drag cut short by the app
// losing its focus.
//
// How it is composed: the tools stay plain scene scripts with their own names and fields (the
// scenes bind to them). Each tool holds a DragContract<Self> member and forwards its bound
// methods to it; the contract reads the fields a tool has by their names (bDrag, StartPosition,
// x, y, diffPos or dragOffset, TopMovementLimit, TestTopMovementLimit, DragItemParent or
// ActiveItemHolder, ParentOld or StartParent, TestPoint, bMovingBack, bEnableDrag, bIskoriscen,
// appFoucs, mouseFollowSpeed, testDistance or SnapDistance, ActiveItem) and calls the tool's
// differences through DragHooks, a table of member pointers given where the member is declared.
//
//   class Spoon : public rt::Script {
//     public:
//       rt::Vec3 StartPosition{};  bool bDrag = false;  ...  bool appFoucs = true;
//       void Start() override { contract.Start(); }                    // "StartSeq"
//       void Update() override { contract.Follow(); ... }
//       void OnBeginDrag(rt::PointerEvent& e) override { contract.BeginDrag(e); }
//       void OnEndDrag(rt::PointerEvent& e) override { contract.EndDrag(e); }
//       void OnApplicationFocus(bool f) override { contract.FocusChanged(f); }
//       rt::Routine MoveBack() { return contract.GoHome(); }
//     private:
//       void Lifted(rt::PointerEvent&);   // what lifting does
//       void Released();                  // the target test at release
//       DragContract<Spoon> contract{*this, {.lifted = &Spoon::Lifted, .released = &Spoon::Released,
//           .repeatingTest = "TestTarget", .retakeHome = true, .moveHolder = true}};
//   };
//
// The target test at release: a tool let go while it still trails the finger is judged at two
// points, where its test point is and where it would come to rest under the finger; a target
// within the radius of either is reached. That helps a tool that trails short of its target and
// one thrown a little past it alike. The radius is TargetRadius(), the one place it is read;
// every accepted drop goes through Deliver(), the one place a drop is handed to the tool.
//
// Timing: the follow step runs in the tool's Update; the glide home is a routine of the tool
// (started by the name "MoveBack") of fixed steps.
//
// Assist mode (the parents' corner): every radius 1.5 times as wide, and tap to place: a tap
// on a tool that could be dragged now lifts it as a drag start would, with its test point
// under the finger; the next press anywhere, once let go, is its release there, judged and
// delivered exactly as a drag let go at that point (the same messages, counts, flights and
// sounds). A tool forwards its OnPointerClick to Tapped(); dragging works as before. A tool
// that works while it is held at its target (the soap and the towel rubbing, the plug, the
// toothbrush brushing, the spoon stirring) names that test as `worksHere`: placed by a tap where
// it works, it stays held there, rubbing in a small circle as a finger would, until its work
// lets it go (or the next tap takes it away there).
#pragma once
#include <cmath>
#include <functional>

#include "app/ParentSettings.h"
#include "audio/SoundManager.h"
#include "dragdrop/DragSupport.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Routine.h"
#include "runtime/core/Script.h"
#include "runtime/platform/Input.h"
#include "runtime/ui/Camera.h"

namespace nursery {

// A tool's own steps, each at its place in the shared sequence; nullptr: none.
//   gate        may this press lift the tool (the tool's first steps of a drag start go here)
//   lifting     before the lift (the right menu's image is switched on, a top-menu copy made)
//   lifted      after it (sounds, the hint paused, repeated tests scheduled, the tool's looks)
//   follows     besides bDrag and bEnableDrag: whether the held tool follows this frame
//   releasable  besides bDrag: whether a release is taken (the tool's own checks, first)
//   released    after the release (bDrag cleared, Lag() set): the tool's target test
//   focusHeld   besides bDrag: whether a drag is cut short by a focus loss
//   focusLost   a drag cut short; default: the repeated test cancelled, "MoveBack" started
//   goingHome   GoHome: before the glide (the blender closes)
//   homeStep    GoHome: each step of the glide, with its progress
//   home        GoHome: arrived, put back at its place
//   deliver     a target reached: the tool's delivery
template <class T>
struct DragHooks {
    using Step = void (T::*)();
    bool (T::*gate)(rt::PointerEvent&) = nullptr;
    Step lifting = nullptr;
    void (T::*lifted)(rt::PointerEvent&) = nullptr;
    bool (T::*follows)() const = nullptr;
    bool (T::*releasable)() = nullptr;
    Step released = nullptr;
    bool (T::*focusHeld)() const = nullptr;
    Step focusLost = nullptr;
    Step goingHome = nullptr;
    void (T::*homeStep)(float p) = nullptr;
    Step home = nullptr;
    void (T::*deliver)(rt::GameObject* target) = nullptr;
    // assist mode, at the tap that places the tool (Lag() is where it would rest under that
    // finger): whether it works there, held, rather than being let go
    bool (T::*worksHere)() const = nullptr;
    const char* repeatingTest = nullptr;  // the tool's test repeated while held, by name
    bool retakeHome = false;    // StartPosition taken again at each lift
    bool moveHolder = false;    // the holder moved onto the tool's parent before the lift
    bool findLimit = true;      // "TopMovementLimit" looked up by name when unset
    float firstFollowRate = 0;  // > 0: a first follow step at this rate in the same frame
    bool testPointIsSelf = false;  // the tool's own object is its test point
};

namespace drag {
// The tool lifted by a tap and waiting for the tap that places it (one at a time).
inline rt::Handle<rt::Script> tapLifted;
constexpr float kAssistRadius = 1.5f;  // every drop radius, in assist mode
constexpr float kRubRadius = 20;       // a tap-placed tool's rubbing circle, reference pixels
constexpr float kRubTurns = 1.5f;      // its turns a second
}  // namespace drag

template <class T>
class DragContract {
  public:
    DragContract(T& tool, DragHooks<T> hooks) : c_(tool), hooks_(hooks) {}
    DragContract(const DragContract&) = delete;
    DragContract& operator=(const DragContract&) = delete;

    // The start-up routine, started as "StartSeq": after 0.1 s the holder, the home, the test
    // point, the home parent; the used mark cleared.
    void Start() { c_.StartCoroutine(StartUp(), "StartSeq"); }
    rt::Routine StartUp() {
        rt::GameObject* go = c_.gameObject();
        if (hooks_.testPointIsSelf) c_.TestPoint = rt::Handle<rt::GameObject>(go);
        co_await rt::WaitForSeconds(0.1);
        Holder() = rt::Handle<rt::GameObject>(drag::FindHolder());
        c_.StartPosition = go->Position();
        if (!hooks_.testPointIsSelf)
            c_.TestPoint = rt::Handle<rt::GameObject>(go->FindChild("TestPoint"));
        RememberHome(go, false);
        if constexpr (requires { c_.bIskoriscen; }) c_.bIskoriscen = false;
    }
    // At once, for the tools that need no wait: the home parent and place (and, with
    // `position`, the home position) of what the finger carries, `go`.
    void RememberHome(rt::GameObject* go, bool position) {
        if (!go) return;
        if (position) c_.StartPosition = go->Position();
        HomeParent() = rt::Handle<rt::GameObject>(go->Parent());
        homeIndex_ = go->SiblingIndex();
    }

    // Drag start: a tool on its way home ignores it; then the tool's gate; an unset limit is
    // looked up; a tool already held stays as it is; otherwise it is lifted.
    void BeginDrag(rt::PointerEvent& e) {
        if constexpr (requires { c_.bMovingBack; })
            if (c_.bMovingBack) return;
        if (hooks_.gate && !(c_.*hooks_.gate)(e)) return;
        if (hooks_.findLimit && !c_.TopMovementLimit.Get())
            c_.TopMovementLimit = rt::Handle<rt::GameObject>(drag::FindLimit());
        if (c_.bDrag) return;
        c_.bDrag = true;
        lag_ = {};
        if (hooks_.lifting) (c_.*hooks_.lifting)();
        if (rt::GameObject* go = Carried()) Lift(*go, e.pressPosition);
        if (auto* sm = SoundManager::Instance()) sm->PlayPickUp();  // every tool answers the finger
        if (hooks_.lifted) (c_.*hooks_.lifted)(e);
    }

    // The follow step, each frame while held: the pointer read into x, y; what the finger
    // carries closes a share of its gap to the aim.
    void Follow() {
        if (tapLifted_) {
            WaitForPlacingTap();
            return;
        }
        if (working_ && !KeepWorking()) return;
        if (!c_.bDrag) return;
        if constexpr (requires { c_.bEnableDrag; })
            if (!c_.bEnableDrag) return;
        if (hooks_.follows && !(c_.*hooks_.follows)()) return;
        rt::GameObject* go = Carried();
        if (!go) return;
        rt::Vec2 at = working_ ? RubPoint() : rt::Vec2{0, 0};
        if (!working_) {
            const rt::Vec3 m = rt::Input::Get().MousePosition();
            at = {m.x, m.y};
        }
        c_.x = at.x;
        c_.y = at.y;
        const rt::Vec3 to = Aim({c_.x, c_.y});
        if (hooks_.firstFollowRate > 0) drag::Follow(*go, to, hooks_.firstFollowRate);
        drag::Follow(*go, to, FollowRate());
    }

    // Drag end: the tool's own checks; unless held, nothing. Then how far the tool still trails
    // the finger that let go (Lag()), bDrag cleared, and the tool's target test.
    void EndDrag(rt::PointerEvent& e) {
        if (hooks_.releasable && !(c_.*hooks_.releasable)()) return;
        if (!c_.bDrag) return;
        lag_ = {};
        if (const rt::GameObject* go = Carried()) {
            lag_ = Aim(e.position) - go->Position();
            lag_.z = 0;
        }
        c_.bDrag = false;
        if (hooks_.released) (c_.*hooks_.released)();
        lag_ = {};  // only the test at release uses it
    }

    // Assist mode: a tap on the tool lifts it (the tool's own drag start, so its gates hold),
    // unless a tool is already waiting to be placed (this tap places that one) or it is held.
    void Tapped(rt::PointerEvent& e) {
        if (!ParentSettings::AssistMode() || tapLifted_ || drag::tapLifted.Get() || c_.bDrag)
            return;
        rt::PointerEvent lift = e;
        lift.pressPosition = e.position;
        lift.dragging = true;
        c_.OnBeginDrag(lift);
        if (!c_.bDrag) return;
        // the test point goes where the finger will tap
        if constexpr (requires { c_.TestPoint; }) {
            const rt::GameObject* go = Carried();
            const rt::GameObject* tp = c_.TestPoint.Get();
            if (go && tp) {
                rt::Vec3 offset = go->Position() - tp->Position();
                offset.z = 0;
                if constexpr (requires { c_.diffPos; })
                    c_.diffPos = offset;
                else if constexpr (requires { c_.dragOffset; })
                    c_.dragOffset = rt::Vec3{} - offset;
            }
        }
        tapLifted_ = true;
        placingPress_ = false;
        drag::tapLifted = rt::Handle<rt::Script>(&c_);
    }
    bool WaitsForPlacingTap() const { return tapLifted_; }
    // Placed by a tap where it works, and held there rubbing: the tool counts it as a finger
    // moving it.
    bool Rubbing() const { return working_; }

    // Focus change: regained after it was lost while the tool was held, the drag ends there.
    void FocusChanged(bool focus) {
        bool& had = HadFocus();
        if (focus && !had && c_.bDrag && (!hooks_.focusHeld || (c_.*hooks_.focusHeld)())) {
            lag_ = {};
            if (hooks_.focusLost) {
                (c_.*hooks_.focusLost)();
            } else {
                c_.bDrag = false;
                SendHome();
            }
        }
        had = focus;
    }

    // The repeated test cancelled and "MoveBack" started.
    void SendHome() {
        if (hooks_.repeatingTest) c_.CancelInvoke(hooks_.repeatingTest);
        c_.StartCoroutine("MoveBack");
    }

    // The glide home: one at a time; at the end of the frame it starts, rate·h of the way a
    // fixed step (rate 2: half a second), then the tool is put back at its place under its home
    // parent, exactly at StartPosition.
    rt::Routine GoHome(float rate = 2) {
        if (c_.bMovingBack) co_return;
        if (hooks_.goingHome) (c_.*hooks_.goingHome)();
        c_.bMovingBack = true;
        co_await rt::EndOfFrame();
        rt::Handle<rt::GameObject> self(Carried());
        std::function<void(float)> each;
        if (hooks_.homeStep) each = [this](float p) { (c_.*hooks_.homeStep)(p); };
        co_await drag::Glide(self, c_.StartPosition, rate, std::move(each));
        if (rt::GameObject* go = self.Get()) {
            PutBack(*go);
            go->SetPosition(c_.StartPosition);
            if (auto* sm = SoundManager::Instance()) sm->PlayDrop();  // set down at home
        }
        if (hooks_.home) (c_.*hooks_.home)();
        c_.bMovingBack = false;
    }

    // Back under the home parent at the place it was lifted from, keeping its world position.
    void PutBack(rt::GameObject& go) { drag::PutBack(go, HomeParent().Get(), homeIndex_); }

    // The target test. The radius: the tool's testDistance, or its SnapDistance; in assist
    // mode 1.5 times as wide.
    float TargetRadius() const {
        const float scale = ParentSettings::AssistMode() ? drag::kAssistRadius : 1.0f;
        if constexpr (requires { c_.testDistance; })
            return c_.testDistance * scale;
        else
            return c_.SnapDistance * scale;
    }
    // Whether `target` is within the radius of the test point or of where the tool would rest
    // under the finger (at release; while held the two are one).
    bool Reaches(const rt::GameObject& testPoint, const rt::GameObject& target) const {
        return drag::Within(testPoint.Position(), lag_, target.Position(), TargetRadius());
    }
    // The nearest of `targets` that is reached (ties: the earlier); -1 none.
    int Nearest(const rt::GameObject& testPoint,
                const std::vector<rt::Handle<rt::GameObject>>& targets,
                const std::function<bool(const rt::GameObject&)>& skip = {}) const {
        return drag::NearestTarget(testPoint.Position(), lag_, targets, TargetRadius(), skip);
    }
    // A target reached: handed to the tool's delivery.
    void Deliver(rt::GameObject* target) {
        if (hooks_.deliver) (c_.*hooks_.deliver)(target);
    }
    // How far the tool trailed the finger when it was let go (zero outside the release).
    rt::Vec3 Lag() const { return lag_; }

    // What the finger carries: the tool's ActiveItem where it has one, else the tool.
    rt::GameObject* Carried() const {
        if constexpr (requires { c_.ActiveItem; })
            return c_.ActiveItem.Get();
        else
            return c_.gameObject();
    }

  private:
    // A tool lifted by a tap stays where it is until a press begins and ends (anywhere, a tap
    // or a drag): then it is let go as if dragged there. A drag ended some other way (focus
    // lost) forgets the tap.
    void WaitForPlacingTap() {
        if (!c_.bDrag) {
            EndTapLift();
            return;
        }
        const rt::Input& in = rt::Input::Get();
        if (in.GetMouseButtonDown()) placingPress_ = true;
        if (!placingPress_ || !in.GetMouseButtonUp()) return;
        EndTapLift();
        const rt::Vec3 m = in.MousePosition();
        if (hooks_.worksHere) {
            if (const rt::GameObject* go = Carried()) {
                lag_ = Aim({m.x, m.y}) - go->Position();
                lag_.z = 0;
            }
            const bool works = (c_.*hooks_.worksHere)();
            lag_ = {};
            if (works) {
                working_ = true;
                placingPress_ = false;
                workAt_ = {m.x, m.y};
                workStart_ = rt::GameTime();
                return;
            }
        }
        rt::PointerEvent place;
        place.position = place.pressPosition = {m.x, m.y};
        place.dragging = true;
        c_.OnEndDrag(place);
    }
    // Held at the tapped point while the tool works: its work letting it go ends that; so does
    // the next tap, which lets it go there as a finger lifted there would. False: not held now.
    bool KeepWorking() {
        if (!c_.bDrag) {
            working_ = false;
            return false;
        }
        const rt::Input& in = rt::Input::Get();
        if (in.GetMouseButtonDown()) placingPress_ = true;
        if (!placingPress_ || !in.GetMouseButtonUp()) return true;
        working_ = false;
        rt::PointerEvent place;
        const rt::Vec3 m = in.MousePosition();
        place.position = place.pressPosition = {m.x, m.y};
        place.dragging = true;
        c_.OnEndDrag(place);
        return false;
    }
    // Where the finger would be now, rubbing round the tapped point.
    rt::Vec2 RubPoint() const {
        const double a = 2 * 3.14159265358979 * drag::kRubTurns * (rt::GameTime() - workStart_);
        const float r = drag::kRubRadius * rt::Screen::CanvasScale();
        return {workAt_.x + r * float(std::cos(a)), workAt_.y + r * float(std::sin(a))};
    }
    void EndTapLift() {
        tapLifted_ = false;
        if (drag::tapLifted.Get() == &c_) drag::tapLifted = nullptr;
    }

    void Lift(rt::GameObject& go, rt::Vec2 press) {
        if (hooks_.retakeHome) c_.StartPosition = go.Position();
        // held where the finger first touched it: a brisk flick is far along before the drag
        // is recognised
        if constexpr (requires { c_.diffPos; })
            c_.diffPos = drag::GrabOffset(go, press);
        else if constexpr (requires { c_.dragOffset; })
            c_.dragOffset = rt::Vec3{} - drag::GrabOffset(go, press);
        rt::GameObject* holder = Holder().Get();
        if (!holder || go.Parent() == holder) return;
        if (hooks_.moveHolder)
            if (rt::GameObject* p = go.Parent()) holder->SetPosition(p->Position());
        homeIndex_ = go.SiblingIndex();
        go.SetParent(holder, true);
    }

    // Where the held tool heads with the pointer at `screen`: the pointer's world point plus
    // the grab offset, kept under the limit line (by its own position, or by its upper edge
    // where the tool has an edge marker).
    rt::Vec3 Aim(rt::Vec2 screen) const {
        if constexpr (requires { c_.TestTopMovementLimit; }) {
            const rt::GameObject* go = Carried();
            return drag::WantedUnderEdge(screen, go, c_.TestTopMovementLimit.Get(),
                                         c_.TopMovementLimit.Get());
        } else {
            return drag::Wanted(screen, GrabOffset(), c_.TopMovementLimit.Get());
        }
    }
    rt::Vec3 GrabOffset() const {
        if constexpr (requires { c_.diffPos; })
            return c_.diffPos;
        else if constexpr (requires { c_.dragOffset; })
            return rt::Vec3{} - c_.dragOffset;
        else
            return {};
    }
    float FollowRate() const {
        if constexpr (requires { c_.mouseFollowSpeed; })
            return float(c_.mouseFollowSpeed);
        else
            return drag::kFollowRate;
    }
    auto& Holder() {
        if constexpr (requires { c_.DragItemParent; })
            return c_.DragItemParent;
        else
            return c_.ActiveItemHolder;
    }
    auto& HomeParent() {
        if constexpr (requires { c_.ParentOld; })
            return c_.ParentOld;
        else
            return c_.StartParent;
    }
    bool& HadFocus() {
        if constexpr (requires { c_.appFoucs; })
            return c_.appFoucs;
        else
            return hadFocus_;
    }

    T& c_;
    DragHooks<T> hooks_;
    int homeIndex_ = 0;  // its place among its home parent's children, taken at the lift
    rt::Vec3 lag_{};     // how far it trailed the finger at release
    bool hadFocus_ = true;  // for a tool without appFoucs
    bool tapLifted_ = false;     // lifted by a tap, waiting for the tap that places it
    bool placingPress_ = false;  // that tap (or, while it works, the next one) has pressed
    bool working_ = false;       // placed by a tap where it works, held there
    rt::Vec2 workAt_{};          // where that tap was, screen pixels
    double workStart_ = 0;       // when, game time
};

}  // namespace nursery
