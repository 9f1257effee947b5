/*
 * Keeps the object tree: objects own their children and components, derive their active state and
 * place from their parent, and pass named messages to components. SetActive and SetParent both end
 * in PropagateActive, which walks down the subtree, updates the stored active flags and runs the
 * component hooks. While the scene is not live only the flags change, and a later pass runs the
 * hooks still owed. Transforms work the other way, walking up the parents on each request with
 * nothing cached.
 */
#include "runtime/core/GameObject.h"

#include <algorithm>

#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Script.h"

namespace rt {
namespace {
// Each flag is set before its hook, so a hook that leads back here, such as Awake enabling its own
// component, does not run the same hook twice.
void ActivateComponent(Component* c) {
    GameObject* go = c->gameObject();
    if (!c->awoken) {
        c->awoken = true;
        c->Awake();
    }
    // Awake runs even for a disabled component and may itself deactivate the object, so the state
    // is checked again before OnEnable.
    if (c->pendingDestroy || !go->ActiveInHierarchy()) return;
    if (c->Enabled() && !c->enabledCalled) {
        c->enabledCalled = true;
        c->OnEnable();
    }
    if (auto* s = dynamic_cast<Script*>(c); s && s->Enabled() && !s->started && !s->startQueued)
        Engine::Get().QueueStart(s);
}
// OnDisable runs only if OnEnable did, which keeps the two paired. StopRoutines is called for
// disabled scripts too, because it follows the object going inactive; SetEnabled(false) does not
// call it.
void DeactivateComponent(Component* c) {
    if (c->enabledCalled) {
        c->enabledCalled = false;
        c->OnDisable();
    }
    if (auto* s = dynamic_cast<Script*>(c)) Engine::Get().StopRoutines(s, nullptr);
}
}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // children first, then components: handles to them read as empty from here on
    children_.clear();
    // The engine is told while the scripts still exist, before the components are freed.
    for (auto& c : components_)
        if (auto* s = dynamic_cast<Script*>(c.get())) Engine::Get().OnScriptDestroyed(s);
    components_.clear();
}

// AddChild clears scene_ on children, so the scene is read at the top of the tree. Null for a tree
// that is in no scene.
Scene* GameObject::GetScene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

bool GameObject::Internal_Live() const {
    Scene* s = GetScene();
    return s && s->Live();
}

std::string GameObject::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    Internal_RefreshActive(Internal_Live());
}

void GameObject::Internal_RefreshActive(bool sceneLive) {
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ != nullptr || !parent_);
    PropagateActive(parentActive, sceneLive);
}

// Clearing the flag makes an active object look newly activated, so each of its components goes
// through ActivateComponent. The parent is taken as active without a check.
void GameObject::Internal_Activate(bool sceneLive) {
    activeInHierarchy_ = false;
    PropagateActive(true, sceneLive);
}

void GameObject::PropagateActive(bool parentActive, bool sceneLive) {
    bool now = parentActive && activeSelf_ && !destroyed_;
    if (now == activeInHierarchy_) {
        // state unchanged, but components added while not live may still need their hooks
        if (now && sceneLive) {
            // Loops by index because a hook may attach components and reallocate the vector, which
            // would invalidate iterators.
            for (size_t i = 0; i < components_.size(); ++i) {
                Component* c = components_[i].get();
                if (!c->awoken || (c->Enabled() && !c->enabledCalled)) ActivateComponent(c);
            }
            for (size_t i = 0; i < children_.size(); ++i)
                children_[i]->PropagateActive(true, sceneLive);
        }
        return;
    }
    // Stored before the hooks run, so that they and any component they attach see the new state.
    activeInHierarchy_ = now;
    if (sceneLive) {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (now)
                ActivateComponent(c);
            else
                DeactivateComponent(c);
            // Example: OnEnable calls SetActive(false). The nested pass has already run the
            // disable hooks and walked the children, so going on here would enable the remaining
            // components of an inactive object.
            if (activeInHierarchy_ != now) return;  // a hook changed our state; it has handled it
        }
    }
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->PropagateActive(activeInHierarchy_, sceneLive);
}

// Searches direct children only, inactive ones included. Among duplicate names the first in
// sibling order wins.
GameObject* GameObject::FindChild(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name && !c->destroyed_) return c.get();
    return nullptr;
}

// Resolves one name per slash: "a/b" finds a here, then b inside it. Empty parts are skipped, so
// "/a//b" gives the same result. There is no backtracking: of two children named a, only the first
// is searched for b.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) cur = cur->FindChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // An empty path yields this object, while "/" matches no name and yields null.
    return const_cast<GameObject*>(cur == this && !path.empty() ? nullptr : cur);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g == ancestor) return true;
    return false;
}

// Takes ownership and appends the child last. Its active state is not recomputed here; SetParent
// does that once the transform is settled.
GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    child->scene_ = nullptr;
    children_.push_back(std::move(child));
    return children_.back().get();
}

std::unique_ptr<GameObject> GameObject::Internal_Detach(GameObject* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            std::unique_ptr<GameObject> p = std::move(*it);
            children_.erase(it);
            p->parent_ = nullptr;
            return p;
        }
    return nullptr;
}

int GameObject::SiblingIndex() const {
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return int(i);
        return 0;
    }
    return scene_ ? scene_->RootIndex(this) : 0;
}

void GameObject::SetSiblingIndex(int i) {
    if (!parent_) {
        if (scene_) scene_->MoveRoot(this, i);
        return;
    }
    auto& v = parent_->children_;
    int cur = SiblingIndex();
    std::unique_ptr<GameObject> p = std::move(v[cur]);
    v.erase(v.begin() + cur);
    // Clamped after the removal, so i is the index in the final list: moving A to 2 in A, B, C
    // leaves B, C and inserts at the end, and 99 does the same.
    i = std::clamp(i, 0, int(v.size()));
    v.insert(v.begin() + i, std::move(p));
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    // Moving an object under itself or a descendant would make the subtree own itself, cut off
    // from the scene.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // Matrix and scene are read first, since both depend on the parent links that the detach cuts.
    Affine world = WorldMatrix();
    Scene* scene = GetScene();
    std::unique_ptr<GameObject> self;
    if (parent_)
        self = parent_->Internal_Detach(this);
    else if (scene_)
        self = scene_->DetachRoot(this);
    if (!self) return;
    if (parent)
        parent->AddChild(std::move(self));
    else if (scene)
        scene->AddRoot(std::move(self));
    else {
        self.release();
        return;
    }  // unreachable: an object always lives somewhere
    if (keepWorldPosition) {
        Affine pw = parent ? parent->WorldMatrix() : Affine{};
        Affine local = pw.Inverse() * world;
        Vec2 s = local.Scale();
        scale_.x = s.x;
        scale_.y = s.y;
        // a mirrored matrix comes apart as a mirror along local x: the turn is then the one of
        // the flipped x axis, so that turn and mirror together rebuild the same matrix
        rotation_ = s.x < 0 ? std::atan2(-local.b, -local.a) * 180.0f / 3.14159265358979f
                            : local.RotationDeg();
        // Needs the new parent in place, because a rect object stores its position relative to its
        // anchors there. Depth is a plain difference: world 5 under a parent at 2 gives 3.
        SetLocalPosition({local.tx, local.ty, world.tz - pw.tz});
    }
    // Comes last so that hooks set off by the new parent's state find the final transform.
    Internal_RefreshActive(Internal_Live());
}

// The anchors span a share of the parent and sizeDelta is added: parent width 800, anchors 0.25 to
// 0.75 and sizeDelta -20 give 380. Without a parent rect the size is sizeDelta alone.
Vec2 GameObject::RectSize() const {
    Vec2 parentSize{0, 0};
    if (parent_ && parent_->hasRect_) parentSize = parent_->RectSize();
    return {parentSize.x * (rect_.anchorMax.x - rect_.anchorMin.x) + rect_.sizeDelta.x,
            parentSize.y * (rect_.anchorMax.y - rect_.anchorMin.y) + rect_.sizeDelta.y};
}

Rect GameObject::LocalRect() const {
    Vec2 s = hasRect_ ? RectSize() : Vec2{0, 0};
    return {-rect_.pivot.x * s.x, -rect_.pivot.y * s.y, s.x, s.y};
}

// Finds the point in the parent's space that anchoredPosition is measured from. In a parent
// running from -200 to 200, anchors 0 and 0.5 lie at -200 and 0, and pivot 0.25 between them gives
// -150.
Vec2 GameObject::AnchorReference() const {
    if (!parent_ || !parent_->hasRect_) return {0, 0};
    Rect pr = parent_->LocalRect();
    Vec2 amin{pr.x + rect_.anchorMin.x * pr.w, pr.y + rect_.anchorMin.y * pr.h};
    Vec2 amax{pr.x + rect_.anchorMax.x * pr.w, pr.y + rect_.anchorMax.y * pr.h};
    return {amin.x + (amax.x - amin.x) * rect_.pivot.x, amin.y + (amax.y - amin.y) * rect_.pivot.y};
}

Vec3 GameObject::LocalPosition() const {
    if (!hasRect_) return position_;
    Vec2 ref = AnchorReference();
    return {ref.x + rect_.anchoredPosition.x, ref.y + rect_.anchoredPosition.y, position_.z};
}

// Inverse of LocalPosition: with a reference x of -150, setting x to 10 stores an anchoredPosition
// of 160.
void GameObject::SetLocalPosition(Vec3 p) {
    if (!hasRect_) {
        position_ = p;
        return;
    }
    Vec2 ref = AnchorReference();
    rect_.anchoredPosition = {p.x - ref.x, p.y - ref.y};
    position_.z = p.z;
}

Affine GameObject::LocalMatrix() const { return Affine::TRS(LocalPosition(), rotation_, scale_); }

Affine GameObject::WorldMatrix() const {
    Affine m = LocalMatrix();
    return parent_ ? parent_->WorldMatrix() * m : m;
}

Vec3 GameObject::Position() const {
    Affine m = WorldMatrix();
    return {m.tx, m.ty, m.tz};
}

void GameObject::SetPosition(Vec3 p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    Affine pw = parent_->WorldMatrix();
    Vec2 l = pw.Inverse().Apply({p.x, p.y});
    SetLocalPosition({l.x, l.y, p.z - pw.tz});
}

float GameObject::Rotation() const { return WorldMatrix().RotationDeg(); }

Vec3 GameObject::LossyScale() const {
    Vec2 s = WorldMatrix().Scale();
    return {s.x, s.y, 1};
}

Component* GameObject::AddComponentByName(const std::string& className) {
    const ClassInfo* ci = Registry::Get().Find(className);
    if (!ci) return nullptr;
    return AttachComponent(ci->make());
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->Internal_SetOwner(this);
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // Registered before activation, so the engine has been told of the script when its first hooks
    // run.
    if (auto* s = dynamic_cast<Script*>(raw)) Engine::Get().RegisterScript(s);
    if (activeInHierarchy_ && Internal_Live()) ActivateComponent(raw);
    return raw;
}

void GameObject::RemoveComponentNow(Component* c) {
    for (auto it = components_.begin(); it != components_.end(); ++it)
        if (it->get() == c) {
            if (c->enabledCalled) {
                c->enabledCalled = false;
                c->OnDisable();
            }
            c->OnDestroy();
            if (auto* s = dynamic_cast<Script*>(c)) Engine::Get().OnScriptDestroyed(s);
            components_.erase(it);
            return;
        }
}

// Only sets the flag: FindChild skips the object at once, but it turns inactive at the next
// PropagateActive.
void GameObject::Internal_MarkDestroyed() { destroyed_ = true; }

// Reaches every component that has the method, not just the first. An inactive object receives
// nothing, which counts as having no receiver.
bool GameObject::SendMessage(const std::string& method, const Arg& arg, bool required) {
    bool delivered = false;
    if (activeInHierarchy_) {
        Handle<GameObject> self(this);
        for (size_t i = 0; i < components_.size() && self; ++i) {
            Component* c = components_[i].get();
            const ClassInfo* ci = c->Class();
            const MethodInfo* m = ci ? ci->FindMethod(method) : nullptr;
            if (!m) continue;
            delivered = true;
            if (m->isRoutine) {
                if (auto* s = dynamic_cast<Script*>(c))
                    s->StartCoroutine(m->routine(c, arg), method);
            } else {
                m->call(c, arg);
            }
        }
    }
    // an animation event or a per-frame call repeats the fault: one line per method and object
    if (!delivered && required)
        LogOnce("SendMessage " + method + " has no receiver! (" + Path() + ")");
    return delivered;
}

bool GameObject::SendMessageUpwards(const std::string& method, const Arg& arg, bool required) {
    bool delivered = false;
    // The |= does not short-circuit, so ancestors get the message even after a lower object has
    // handled it. Passing false keeps single objects from logging; the check below reports once
    // for the whole chain.
    for (GameObject* g = this; g; g = g->parent_) delivered |= g->SendMessage(method, arg, false);
    if (!delivered && required)
        LogOnce("SendMessageUpwards " + method + " has no receiver! (" + Path() + ")");
    return delivered;
}

// ---- Component ------------------------------------------------------------------------------
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Without an active owner in a live scene only the flag changes, and PropagateActive runs
    // OnEnable later if it is still on.
    if (!owner_ || !owner_->ActiveInHierarchy() || !owner_->Internal_Live()) return;
    if (on)
        ActivateComponent(this);
    else if (enabledCalled) {
        enabledCalled = false;
        OnDisable();
    }
}

const ClassInfo* Component::Class() const {
    // typeid on the object itself gives its derived class, not Component.
    return Registry::Get().Find(std::type_index(typeid(*this)));
}

std::string Component::ClassName() const {
    const ClassInfo* ci = Class();
    return ci ? ci->name : "Component";
}

}  // namespace rt
