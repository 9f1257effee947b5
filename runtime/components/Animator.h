// Animation controller of one scene object: runs a controller file (assets/anims) on the
// object, writes the animated properties of the object and its children, and calls the
// methods named by animation events on the animated object. Advanced in the animation step of
// the frame (after delayed calls, before late update); events are called right after.
#pragma once
#include <memory>

#include "runtime/anim/AnimatorState.h"
#include "runtime/core/Script.h"

namespace rt {

class Animator : public Component, public AnimSink {
  public:
    std::string controller;  // controller file name without ".controller.json"
    float speed = 1;

    // the scripts' interface
    void SetBool(const std::string& n, bool v) { state_.SetBool(n, v); }
    void SetInteger(const std::string& n, int v) { state_.SetInt(n, v); }
    void SetFloat(const std::string& n, float v) { state_.SetFloat(n, v); }
    void SetTrigger(const std::string& n) { state_.SetTrigger(n); }
    void ResetTrigger(const std::string& n) { state_.ResetTrigger(n); }
    bool GetBool(const std::string& n) const { return state_.GetBool(n); }
    int GetInteger(const std::string& n) const { return state_.GetInt(n); }
    bool Play(const std::string& stateName, float normalizedTime = 0);
    bool CrossFade(const std::string& stateName, float normalizedDuration, float offset = 0);
    bool CrossFadeInFixedTime(const std::string& stateName, float seconds);
    bool HasState(const std::string& stateName) const { return state_.HasState(stateName); }
    void SetSpeed(float s) { speed = s; }
    float Speed() const { return speed; }
    std::string CurrentState() const { return state_.CurrentStateName(); }
    float NormalizedTime() const { return state_.NormalizedTime(); }
    bool IsInTransition() const { return state_.IsInTransition(); }
    bool Ready() const { return attached_; }
    // The controller being played; nullptr when none is attached.
    const AnimController* Definition() const { return attached_ ? state_.Controller() : nullptr; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Step(float dt);  // advance, write the pose, call events
    void Apply(int bindingId, const AnimValue& v) override;
    static void UpdateAll();
    static void Reflect(ClassBuilder<Animator>& b) {
        b.Field("controller", &Animator::controller)
            .Field("speed", &Animator::speed)
            .Check(&Animator::CheckAssets);
    }
    // The asset check: its controller file loads, with every state the scripts play on it.
    static void CheckAssets(const Animator& a, AssetCheck& check);
    // What the scripts play: a state the asset check expects on a controller.
    static void ExpectState(const std::string& controller, const std::string& state);

  private:
    void AttachController();
    struct Binding {
        Handle<GameObject> go;
        AnimProperty prop;
    };
    AnimatorState state_;
    std::vector<Binding> bindings_;
    bool attached_ = false;
    bool wasDisabled_ = false;
};

}  // namespace rt
