// Buttons bound by name: a tap calls a message method on a target object, with an optional
// argument, exactly like a named message. PressBinding does the same for press and release.
// Both give the child the small squash of a pressed toy button.
#pragma once
#include "runtime/core/Script.h"

namespace rt {

struct MethodBinding {
    Handle<GameObject> target;  // object whose scripts receive the call
    std::string method;
    Arg arg;  // optional argument
    void Call() const;
};

template <>
struct FieldCodec<MethodBinding> {
    static bool Read(MethodBinding& v, const json& j, LoadContext& ctx);
    static json Write(const MethodBinding& v);
    static void Remap(MethodBinding& v, const RemapTable& r);
    static const char* Name() { return "binding"; }
};

class Button : public Script {
  public:
    std::vector<MethodBinding> onClick;
    bool interactable = true;
    float pressedScale = 0.92f;
    void OnPointerDown(PointerEvent&) override;
    void OnPointerUp(PointerEvent&) override;
    void OnPointerExit(PointerEvent&) override;
    void OnPointerClick(PointerEvent&) override;
    void OnDisable() override;
    void Click();  // what a tap does (also used by tests and autoplay)
    static void Reflect(ClassBuilder<Button>& b) {
        b.Field("onClick", &Button::onClick)
            .Field("interactable", &Button::interactable)
            .Field("pressedScale", &Button::pressedScale);
    }

  private:
    void Release();
    bool pressed_ = false;
    Vec3 restScale_{1, 1, 1};
};

class PressBinding : public Script {
  public:
    std::vector<MethodBinding> onDown, onUp;
    void OnPointerDown(PointerEvent&) override {
        for (auto& b : onDown) b.Call();
    }
    void OnPointerUp(PointerEvent&) override {
        for (auto& b : onUp) b.Call();
    }
    static void Reflect(ClassBuilder<PressBinding>& b) {
        b.Field("onDown", &PressBinding::onDown).Field("onUp", &PressBinding::onUp);
    }
};

}  // namespace rt
