// Scene objects: a name, an active flag, a parent, ordered children, a transform (local
// position, z rotation in degrees, scale) or a rect transform (anchors, pivot, size and anchored
// position inside the parent's rectangle), and components. Parents own their children and
// components; everything else refers to objects through Handle<>.
#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"
#include "runtime/core/Reflection.h"

namespace rt {

class Component;
class Scene;

struct RectData {
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0, 0};
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // min corner and size, y up
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class GameObject : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // ---- identity and activation
    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);  // awake/enable/disable hooks run synchronously
    bool IsDestroyed() const { return destroyed_; }
    Scene* GetScene() const;
    std::string Path() const;  // "Canvas/Panel/Button"

    // ---- hierarchy
    GameObject* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t i) const {
        return i < children_.size() ? children_[i].get() : nullptr;
    }
    GameObject* FindChild(const std::string& name) const;  // direct child, inactive too
    GameObject* Find(const std::string& path) const;       // "a/b/c" below this, inactive too
    void SetParent(GameObject* parent, bool keepWorldPosition = true);  // nullptr: scene root
    int SiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const GameObject* ancestor) const;
    GameObject* AddChild(std::unique_ptr<GameObject> child);  // appends; for loaders
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }

    // ---- transform (local values are relative to the parent; world values derived)
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 p);
    float LocalRotation() const { return rotation_; }
    void SetLocalRotation(float deg) { rotation_ = deg; }
    Vec3 LocalScale() const { return scale_; }
    void SetLocalScale(Vec3 s) { scale_ = s; }
    Vec3 Position() const;     // world
    void SetPosition(Vec3 p);  // world
    float Rotation() const;    // world z degrees
    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    Vec3 LossyScale() const;

    // ---- rect transform (objects of a canvas)
    bool HasRect() const { return hasRect_; }
    void EnableRect(bool on) { hasRect_ = on; }
    RectData& RectT() { return rect_; }
    const RectData& RectT() const { return rect_; }
    Vec2 RectSize() const;   // own rectangle size in local units
    Rect LocalRect() const;  // own rectangle around the pivot, local units
    Vec2 AnchoredPosition() const { return rect_.anchoredPosition; }
    void SetAnchoredPosition(Vec2 p) { rect_.anchoredPosition = p; }

    // ---- components
    template <class T, class... A>
    T* AddComponent(A&&... a) {
        return static_cast<T*>(
            AttachComponent(std::unique_ptr<Component>(new T(std::forward<A>(a)...))));
    }
    Component* AddComponentByName(const std::string& className);
    Component* AttachComponent(std::unique_ptr<Component> c);  // awake/enable if active in a scene
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    void RemoveComponentNow(Component* c);

    // ---- messages: call every component of this object that has the method, synchronously.
    // An inactive object receives nothing. With no receiver, `required` logs one line.
    bool SendMessage(const std::string& method, const Arg& arg = {}, bool required = true);
    bool SendMessageUpwards(const std::string& method, const Arg& arg = {}, bool required = true);

    // internals used by the engine
    void Internal_SetScene(Scene* s) { scene_ = s; }
    Scene* Internal_RootScene() const { return scene_; }
    void Internal_MarkDestroyed();
    std::unique_ptr<GameObject> Internal_Detach(GameObject* child);
    void Internal_Activate(bool sceneLive);  // runs awake/enable for a loaded scene
    bool Internal_Live() const;              // belongs to a loaded scene (hooks may run)
    void Internal_RefreshActive(bool sceneLive);

  private:
    void PropagateActive(bool parentActive, bool sceneLive);
    Vec2 AnchorReference() const;  // where anchoredPosition is measured from, parent local

    std::string name_;
    bool activeSelf_ = true, activeInHierarchy_ = false, destroyed_ = false, hasRect_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on root objects only
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 position_{};  // local position (for rect objects, anchored position lives in rect_)
    float rotation_ = 0;
    Vec3 scale_{1, 1, 1};
    RectData rect_;
};

// Base of every component. `enabled` matters for behaviours and drawables; hooks are virtual.
class Component : public Object {
  public:
    ~Component() override = default;
    GameObject* gameObject() const { return owner_; }
    GameObject* GO() const { return owner_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }
    const ClassInfo* Class() const;
    std::string ClassName() const;

    // hooks (built-in components use them too)
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // engine bookkeeping
    void Internal_SetOwner(GameObject* g) { owner_ = g; }
    bool awoken = false;
    bool enabledCalled = false;  // OnEnable ran and OnDisable not yet
    bool pendingDestroy = false;
    // What the draw list's walk makes of this component, found by its type once (a component
    // never changes type) instead of three dynamic casts per component and frame: -1 not yet.
    int8_t drawRole = -1;

  private:
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& c : children_)
        if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& c : children_) c->GetComponentsInChildren<T>(out, includeInactive);
}

template <class C>
json FieldCodec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>>::Write(
    const Handle<C>& v) {
    if (C* c = v.Get()) return c->gameObject() ? json(c->gameObject()->Path()) : json(nullptr);
    return nullptr;
}

}  // namespace rt
