// Things in a minigame scene that react to a tap or a drag without being carried anywhere: the
// shower tap, the lamp switch, the blender button, the curtains, the cream tube, the head being
// shampooed, the cream being rubbed in, the blanket and the cradle. `gamePhaseState` names the
// kind of action and the phase name reported to the controller on the main camera's object.
//
// Assist mode: what is done by dragging here is done by a tap as well, exactly as the drag that
// does it: a tap on the head being shampooed or on the cream rubs it in over the time that
// rubbing takes; a tap on the blanket pulls it up; a tap on the cradle (or on the blanket once
// it is up) swings it once to the other side and lets it come back.
#pragma once
#include <string>

#include "dragdrop/BubblesListHolder.h"
#include "runtime/components/Animator.h"
#include "runtime/core/Script.h"
#include "runtime/ui/Image.h"

namespace nursery {

class ItemAction : public rt::Script {
  public:
    bool bEnabled = true;  // reacts to input
    bool bClickForAction = false;
    bool bDragForAction = false;
    std::string gamePhaseState;  // "ShowerTap", "LampHandle", "Cradle", "BlenderButton", ...
    rt::Handle<rt::GameObject> BubblesPref;
    rt::Handle<BubblesListHolder> bubblesAnimHolder;
    float dragProgres = 0;     // rubbing or shampooing progress
    float targertProgres = 0;  // shampoo bubbles made so far
    rt::Handle<rt::Image> ShampoDrop;
    bool bBlanketUp = false;
    rt::Vec3 StartPos{};                // blanket: local rest; cradle: world rest
    rt::Handle<rt::GameObject> EndPos;  // the blanket's covering pose
    rt::Vec3 CradleLeftPos{}, CradleRightPos{};
    int moveCredle = 0;  // 0 rest, 1 swinging left, 2 swinging right, 3 returning
    float timePom = 0;   // time since the current cradle motion began
    bool bBlanketMoveCradle = false;
    int cradle_swing_count = 0;
    int lastCompletedSide = 0;  // 0 none, 1 left, 2 right
    bool bCradleCountEnabled = false;
    rt::Handle<rt::Animator> animator;  // own, or the parent's for the lamp
    bool bLampOn = false;

    void Start() override;
    void Update() override;
    void OnPointerClick(rt::PointerEvent& e) override;
    void OnDrag(rt::PointerEvent& e) override;
    void OnEndDrag(rt::PointerEvent& e) override;

    void MoveCradle(int _moveCredle);
    void ReleasseCradle();
    void AnimCurtainsEnd();
    rt::Routine WaitEnable(float timeE);
    rt::Routine MoveBlanket();
    void CreateBubbles();
    rt::Routine RubByTap();  // assist mode: rubbing, as a finger on it would, until it is done
    rt::Routine SwingByTap();  // assist mode: one swing of the cradle, let go after a while

    static void Reflect(rt::ClassBuilder<ItemAction>& b) {
        b.Field("bEnabled", &ItemAction::bEnabled)
            .Field("bClickForAction", &ItemAction::bClickForAction)
            .Field("bDragForAction", &ItemAction::bDragForAction)
            .Field("gamePhaseState", &ItemAction::gamePhaseState)
            .Field("BubblesPref", &ItemAction::BubblesPref)
            .Field("bubblesAnimHolder", &ItemAction::bubblesAnimHolder)
            .Field("dragProgres", &ItemAction::dragProgres)
            .Field("targertProgres", &ItemAction::targertProgres)
            .Field("ShampoDrop", &ItemAction::ShampoDrop)
            .Field("bBlanketUp", &ItemAction::bBlanketUp)
            .Field("StartPos", &ItemAction::StartPos)
            .Field("EndPos", &ItemAction::EndPos)
            .Field("CradleLeftPos", &ItemAction::CradleLeftPos)
            .Field("CradleRightPos", &ItemAction::CradleRightPos)
            .Field("moveCredle", &ItemAction::moveCredle)
            .Field("timePom", &ItemAction::timePom)
            .Field("bBlanketMoveCradle", &ItemAction::bBlanketMoveCradle)
            .Field("cradle_swing_count", &ItemAction::cradle_swing_count)
            .Field("lastCompletedSide", &ItemAction::lastCompletedSide)
            .Field("bCradleCountEnabled", &ItemAction::bCradleCountEnabled)
            .Field("animator", &ItemAction::animator)
            .Field("bLampOn", &ItemAction::bLampOn)
            .Method("MoveCradle", &ItemAction::MoveCradle)
            .Method("ReleasseCradle", &ItemAction::ReleasseCradle)
            .Method("AnimCurtainsEnd", &ItemAction::AnimCurtainsEnd)
            .Method("WaitEnable", &ItemAction::WaitEnable)
            .Method("MoveBlanket", &ItemAction::MoveBlanket)
            .Method("CreateBubbles", &ItemAction::CreateBubbles)
            .Method("RubByTap", &ItemAction::RubByTap)
            .Method("SwingByTap", &ItemAction::SwingByTap);
    }

  private:
    rt::Animator* Anim();  // looked up on first use
    void Report();         // NextPhase(gamePhaseState)
    void TakeBack();       // UndoPhase(gamePhaseState)
    void SwingTo(int side);
    bool AssistTap();  // a tap in assist mode doing what a drag does; false: none here
    bool rubbing_ = false;  // RubByTap under way
    int tapSide_ = 0;       // the side the last tapped swing went to
};

}  // namespace nursery
