/*
 * Advances the game one frame at a time and owns what the frame works on: the active scene, the
 * persistent scene, coroutines, delayed calls and the queues for starting and destroying. Frame
 * fixes the order of the steps; script hooks mostly add to queues that a later step empties, so
 * objects are not freed under a running loop. Routines and delayed calls live in a run-order list
 * plus an index by owner, and finished records are only marked until Compact removes them from
 * both at the end of the frame. A serial counter shared by both lists keeps work added during a
 * pass out of that pass. Scene loads requested by scripts wait until destruction is done.
 */
#include "runtime/core/Engine.h"

#include <algorithm>

#include "runtime/core/Log.h"
#include "runtime/core/SceneLoader.h"

namespace rt {
namespace {
constexpr double kTimeEpsilon = 1e-7;  // frame times are sums of 1/60: compare with slack

// Calls the hooks of an object's own components before those of its children, and only for
// components that have awoken. A hook may free the object, so the handle is tested before each
// further access.
void CallOnDestroy(GameObject* go) {
    Handle<GameObject> h(go);
    for (size_t i = 0; h && i < go->Components().size(); ++i) {
        Component* c = go->Components()[i].get();
        if (c->awoken) c->OnDestroy();
    }
    for (size_t i = 0; h && i < go->ChildCount(); ++i) CallOnDestroy(go->Child(i));
}

// Copies one object and its subtree, recording in remap which copy stands for which original.
// Field values are copied as they are, so references still point into the source until Instantiate
// runs the remap step over comps. That has to wait for the whole tree, since a field may refer to
// an object cloned later.
void CloneInto(const GameObject* src, GameObject* dst, RemapTable& remap,
               std::vector<std::pair<const Component*, Component*>>& comps) {
    remap.map[src] = dst;
    dst->EnableRect(src->HasRect());
    dst->RectT() = src->RectT();
    dst->SetLocalRotation(src->LocalRotation());
    dst->SetLocalScale(src->LocalScale());
    if (src->HasRect()) {
        dst->SetAnchoredPosition(src->AnchoredPosition());
    }
    for (auto& c : src->Components()) {
        const ClassInfo* ci = c->Class();
        // A component whose class has no description or no make function cannot be built, so the
        // clone goes without it.
        if (!ci || !ci->make) continue;
        std::unique_ptr<Component> copy = ci->make();
        for (auto& f : ci->fields) f.copy(copy.get(), c.get());
        copy->SetEnabled(c->Enabled());
        Component* raw = dst->AttachComponent(std::move(copy));  // dst is not live yet: no hooks
        remap.map[c.get()] = raw;
        comps.push_back({c.get(), raw});
    }
    for (auto& ch : src->Children()) {
        auto child = std::make_unique<GameObject>(ch->Name());
        GameObject* raw = dst->AddChild(std::move(child));
        raw->SetActive(ch->ActiveSelf());
        CloneInto(ch.get(), raw, remap, comps);
    }
    if (!src->HasRect())
        dst->SetLocalPosition(src->LocalPosition());
    else {
        // Only z is wanted from the source here, but SetLocalPosition takes x and y as well; the
        // anchored position is therefore written again last, so that it has the final say.
        Vec3 lp = dst->LocalPosition();
        lp.z = src->LocalPosition().z;
        dst->SetLocalPosition(lp);
        dst->SetAnchoredPosition(src->AnchoredPosition());
    }
}
}  // namespace

Engine& Engine::Get() {
    static Engine e;
    return e;
}

// Order is compared across all phases, and RunSystems then picks out its own phase. A system of
// order -100 runs before one of order 10 whichever was added first, and equal orders keep the
// order they were added in.
void Engine::AddSystem(Phase phase, std::function<void()> fn, int order) {
    systems_.push_back({phase, order, std::move(fn)});
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const System& a, const System& b) { return a.order < b.order; });
}

void Engine::RunSystems(Phase p) {
    for (size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i].phase == p) systems_[i].fn();
}

// Returns the engine to an empty state with a live persistent scene. Installed systems are kept,
// which matters because InstallSystems adds them only once per process.
void Engine::Reset() {
    pendingLoad_.clear();
    if (active_) {
        active_->SetLive(false);
        active_.reset();
    }
    persistent_.SetLive(false);
    while (!persistent_.Roots().empty()) persistent_.DetachRoot(persistent_.Roots().back().get());
    // The coroutine frames are destroyed explicitly, before the records that hold their handles
    // go.
    for (auto& r : routines_)
        if (r->h) r->h.destroy();
    routines_.clear();
    routinesByOwner_.clear();
    invokes_.clear();
    invokesByOwner_.clear();
    delayedDestroys_.clear();
    destroyQueue_.clear();
    destroyComponents_.clear();
    scripts_.clear();
    pendingStart_.clear();
    loadedListeners_.clear();
    sceneLoadFailures.clear();
    sceneExists = nullptr;
    ForgetCheckedScenes();
    time = TimeState{};
    persistent_.SetLive(true);
}

// ---- the frame ------------------------------------------------------------------------------
void Engine::Frame(double dt) {
    persistent_.SetLive(true);
    // Scaled and unscaled time run side by side: with dt 0.02 and timeScale 0.5, deltaTime is 0.01
    // and unscaledDeltaTime 0.02. Routine waits, delayed calls and delayed destruction all use the
    // scaled clock, so at timeScale 0 it stands still for them.
    time.unscaledDeltaTime = float(dt);
    time.deltaTime = float(dt * time.timeScale);
    time.time += double(time.deltaTime);
    time.unscaledTime += dt;
    ++time.frameCount;

    RunSystems(Phase::Layout);  // 1
    RunSystems(Phase::Input);   // 2
    RunStarts();                // 3

    // 4. fixed steps
    time.fixedAccumulator += double(time.deltaTime);
    const float frameDelta = time.deltaTime;
    // Runs as many whole steps as the saved-up time covers and carries the rest over: with a step
    // of 0.02 and 0.05 saved, two steps run and 0.01 stays. Because of the slack a step may run a
    // hair early and leave a tiny negative rest, which is set to 0 after the loop.
    while (time.fixedAccumulator + kTimeEpsilon >= time.fixedDeltaTime) {
        time.fixedAccumulator -= time.fixedDeltaTime;
        time.fixedTime += time.fixedDeltaTime;
        ++time.fixedStepCount;
        time.inFixedStep = true;
        // Hooks and routines inside a fixed step see the step's length as deltaTime. The frame's
        // own value is put back before RunStarts and before the next round.
        time.deltaTime = time.fixedDeltaTime;
        ForEachScript([](Script* s) {
            if (s->started && s->IsActiveAndEnabled()) s->FixedUpdate();
        });
        RunRoutines(WaitKind::FixedStep);
        time.inFixedStep = false;
        time.deltaTime = frameDelta;
        RunStarts();
    }
    if (time.fixedAccumulator < 0) time.fixedAccumulator = 0;

    // 5. update
    ForEachScript([](Script* s) {
        if (s->started && s->IsActiveAndEnabled()) s->Update();
    });
    RunRoutines(WaitKind::NextFrame);  // 6 (frame and seconds waits, in order of start)
    RunInvokes();                      // 7
    RunSystems(Phase::Animate);        // 8
    ForEachScript([](Script* s) {      // 9
        if (s->started && s->IsActiveAndEnabled()) s->LateUpdate();
    });
    RunSystems(Phase::Render);          // 10
    RunRoutines(WaitKind::EndOfFrame);  // 11
    RunDestruction();                   // 12
    if (!pendingLoad_.empty()) {        // 13
        // The name is taken out before loading, so a request made by a hook during this load stays
        // in pendingLoad_ and is served next frame instead of being wiped.
        std::string name;
        name.swap(pendingLoad_);
        PerformLoad(name);
    }
    RunSystems(Phase::End);  // 14
    Compact();
}

// Each round takes the whole queue, so scripts queued by a Start hook get theirs in the next round
// of the same call. After 64 rounds the remainder waits for the next call, which keeps scripts
// that endlessly create others from hanging the frame.
void Engine::RunStarts() {
    for (int guard = 0; guard < 64 && !pendingStart_.empty(); ++guard) {
        std::vector<Handle<Script>> batch;
        batch.swap(pendingStart_);
        for (auto& h : batch) {
            Script* s = h.Get();
            if (!s) continue;
            // Cleared even when the script is skipped below; the flag must not claim a place in a
            // queue the script has already left.
            s->startQueued = false;
            if (s->started) continue;
            if (!s->IsActiveAndEnabled() || !s->gameObject()->Internal_Live())
                continue;  // re-queued on enable
            s->started = true;
            s->Start();
        }
    }
}

void Engine::RegisterScript(Script* s) { scripts_.push_back(Handle<Script>(s)); }

// Start does not run here but at the next RunStarts, which comes after input and again after each
// fixed step.
void Engine::QueueStart(Script* s) {
    s->startQueued = true;
    pendingStart_.push_back(Handle<Script>(s));
}

// Nothing is stopped here. RunRoutines and RunInvokes ask only that the owner still exists, so
// what a disabled script left waiting can still come due.
void Engine::OnScriptDisabled(Script*) {}

void Engine::OnScriptDestroyed(Script* s) {
    StopRoutines(s, nullptr);
    CancelInvokes(s, nullptr);
}

// ---- routines ---------------------------------------------------------------------------------
Engine::RoutineRec* Engine::AddRoutineRec(std::unique_ptr<RoutineRec> rec) {
    // The key is stored apart from the handle so that the record can still be found in the index
    // once the owner is gone. Records are held by unique_ptr, so the raw pointers in the index
    // survive growth of routines_.
    rec->ownerKey = rec->owner.RawId();
    RoutineRec* raw = rec.get();
    routines_.push_back(std::move(rec));
    routinesByOwner_[raw->ownerKey].push_back(raw);
    return raw;
}

// The first segment runs inside this call, up to the routine's first wait, so its effects are
// visible to the caller on return.
void Engine::StartRoutine(Script* owner, Routine r, const std::string& name) {
    if (!r.Valid()) return;
    if (!owner || !owner->gameObject() || !owner->gameObject()->ActiveInHierarchy())
        return;  // a routine cannot start on an inactive object (r frees the coroutine)
    auto rec = std::make_unique<RoutineRec>();
    rec->owner.Reset(owner);
    rec->name = name;
    rec->h = r.Release();
    rec->id = nextRoutineId_++;
    Resume(*AddRoutineRec(std::move(rec)));
}

Engine::RoutineRec* Engine::FindRoutine(uint64_t ownerKey, uint64_t id) {
    auto it = routinesByOwner_.find(ownerKey);
    if (it != routinesByOwner_.end())
        for (RoutineRec* r : it->second)
            if (r->id == id) return r;
    return nullptr;
}

// Runs a coroutine to its next wait, then either ends it or files what it waits for. The running
// flag tells StopRoutines that the coroutine is executing and must not be destroyed; in that case
// it only sets cancelled, and the destruction happens here once control is back.
void Engine::Resume(RoutineRec& r) {
    if (!r.h) return;
    r.running = true;
    r.h.resume();
    r.running = false;
    if (r.cancelled || r.h.done()) {
        // A cancelled routine does not wake its parent. One that finished does, provided the
        // parent is still alive and waiting for a child.
        bool finished = !r.cancelled;
        r.h.destroy();
        r.h = {};
        routinesDirty_ = true;
        // a routine that awaited this one goes on at once
        if (finished && r.parentId)
            if (RoutineRec* parent = FindRoutine(r.ownerKey, r.parentId);
                parent && parent->h && !parent->cancelled && parent->wait == WaitKind::Child) {
                parent->wait = WaitKind::None;
                Resume(*parent);
            }
        return;
    }
    auto& p = r.h.promise();
    if (p.wait == WaitKind::Child) {
        // the awaited routine belongs to the same script and name; its first segment runs now
        auto child = std::make_unique<RoutineRec>();
        child->owner = r.owner;
        child->name = r.name;
        // The child's handle passes to its own record, and the promise's copy is cleared so that
        // only the record holds it.
        child->h = p.child;
        p.child = {};
        child->id = nextRoutineId_++;
        child->parentId = r.id;
        // Must be set before the child runs: a child that finishes in its first segment wakes the
        // parent from inside the call below, and that wake-up requires the parent to be in the
        // Child state.
        r.wait = WaitKind::Child;
        r.serial = serial_++;
        Resume(*AddRoutineRec(std::move(child)));
        return;
    }
    r.wait = p.wait;
    r.resumeAt = time.time + p.seconds;
    r.frameQueued = time.frameCount;
    // A fresh serial is at or above the limit of the pass now running, so the routine is not
    // resumed twice in it. If the pass began with limit 40, a routine resumed in it gets 40 or
    // more and is skipped.
    r.serial = serial_++;
}

// Resumes the routines whose wait matches this point of the frame. Seconds waits are served by the
// NextFrame pass, while fixed-step and end-of-frame waits take the next pass of their kind, which
// may be in the same frame. The loop goes by index because a resumed routine can append new ones.
void Engine::RunRoutines(WaitKind kind) {
    const uint64_t limit = serial_;
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineRec* r = routines_[i].get();
        if (!r->h || r->cancelled || r->serial >= limit) continue;
        bool due = false;
        if (kind == WaitKind::NextFrame) {
            if (r->wait == WaitKind::NextFrame)
                due = r->frameQueued < time.frameCount;
            else if (r->wait == WaitKind::Seconds)
                due = r->frameQueued < time.frameCount && time.time + kTimeEpsilon >= r->resumeAt;
        } else if (r->wait == kind) {
            due = true;
        }
        if (!due) continue;
        // The owning script is gone, so the coroutine is freed without running again.
        if (!r->owner) {
            r->h.destroy();
            r->h = {};
            routinesDirty_ = true;
            continue;
        }
        Resume(*r);
    }
}

// Ends the owner's routines of one name, or all of them when name is null. An awaited child
// carries its parent's name, so stopping by name ends the whole chain and leaves no parent waiting
// for a child that will not finish.
void Engine::StopRoutines(Script* owner, const std::string* name) {
    if (!owner) return;
    auto it = routinesByOwner_.find(owner->Id());
    if (it == routinesByOwner_.end()) return;
    std::vector<RoutineRec*>& list = it->second;  // ending a routine may start another
    for (size_t i = 0; i < list.size(); ++i) {
        RoutineRec* r = list[i];
        if (!r->h) continue;
        if (name && r->name != *name) continue;
        if (r->running) {
            r->cancelled = true;
        } else {
            r->h.destroy();
            r->h = {};
            routinesDirty_ = true;
        }
    }
}

// A routine waiting for a child counts along with that child, so one awaiting another gives 2.
int Engine::CountRoutines(const Script* owner) const {
    if (!owner) return 0;
    auto it = routinesByOwner_.find(owner->Id());
    if (it == routinesByOwner_.end()) return 0;
    int n = 0;
    for (const RoutineRec* r : it->second)
        if (r->h && !r->cancelled) ++n;
    return n;
}

// ---- delayed calls ----------------------------------------------------------------------------
void Engine::AddInvoke(Script* owner, const std::string& method, double delay, double rate) {
    if (!owner) return;
    auto r = std::make_unique<InvokeRec>();
    r->owner.Reset(owner);
    r->ownerKey = owner->Id();
    r->method = method;
    // A negative delay counts as zero. At time 3 a delay of 2 falls due at 5. A call added during
    // Update with no delay runs in the same frame, but one added by another delayed call waits for
    // the next frame.
    r->at = time.time + std::max(0.0, delay);
    r->rate = rate;
    r->serial = serial_++;
    invokesByOwner_[r->ownerKey].push_back(r.get());
    invokes_.push_back(std::move(r));
}

void Engine::RunInvokes() {
    const uint64_t limit = serial_;
    for (size_t i = 0; i < invokes_.size(); ++i) {
        InvokeRec& r = *invokes_[i];  // the list may grow while we go; the record stays put
        if (r.cancelled || r.serial >= limit) continue;
        if (time.time + kTimeEpsilon < r.at) continue;
        Script* s = r.owner.Get();
        if (!s) {
            r.cancelled = true;
            continue;
        }
        std::string method = r.method;
        // The record is updated before the method runs, so HasInvoke called from inside a one-shot
        // method no longer counts that call. A rate below zero means once. A repeating call moves
        // on from its due time, not from now, and runs at most once per pass: due at 1.0 with rate
        // 0.5 and the time at 2.2, it becomes due at 1.5 and runs again next frame.
        if (r.rate >= 0)
            r.at += std::max(r.rate, 1e-4);
        else
            r.cancelled = true;
        if (!s->CallMethod(method))
            Log("Trying to Invoke method: " + s->ClassName() + "." + method +
                " couldn't be called.");
    }
    for (size_t i = 0; i < delayedDestroys_.size(); ++i) {
        if (time.time + kTimeEpsilon >= delayedDestroys_[i].at) {
            // Due objects are only handed to Destroy, and are freed in the destruction step.
            // Clearing the handle lets the erase below drop the entry, together with entries whose
            // object is already gone.
            if (GameObject* g = delayedDestroys_[i].go.Get()) Destroy(g);
            delayedDestroys_[i].go = nullptr;
        }
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.go; });
}

void Engine::CancelInvokes(Script* owner, const std::string* method) {
    if (!owner) return;
    auto it = invokesByOwner_.find(owner->Id());
    if (it == invokesByOwner_.end()) return;
    // Records are marked, not removed, because this may be called from a method that RunInvokes is
    // running while it walks the list.
    for (InvokeRec* r : it->second)
        if (!method || r->method == *method) r->cancelled = true;
}

bool Engine::HasInvoke(const Script* owner, const std::string* method) const {
    if (!owner) return false;
    auto it = invokesByOwner_.find(owner->Id());
    if (it == invokesByOwner_.end()) return false;
    for (const InvokeRec* r : it->second)
        if (!r->cancelled && (!method || r->method == *method)) return true;
    return false;
}

namespace {
// Forgets finished records: from the run order and from their owner's list.
template <class Rec, class Dead>
void Forget(std::vector<std::unique_ptr<Rec>>& all,
            std::unordered_map<uint64_t, std::vector<Rec*>>& byOwner, Dead dead) {
    std::erase_if(all, [&](const std::unique_ptr<Rec>& r) {
        if (!dead(*r)) return false;
        auto it = byOwner.find(r->ownerKey);
        if (it != byOwner.end()) {
            // The index entry goes while the record still exists; the record itself is freed when
            // erase_if drops its unique_ptr. Owners left without records lose their entry, so the
            // map does not grow with every script that ever used it.
            std::erase(it->second, r.get());
            if (it->second.empty()) byOwner.erase(it);
        }
        return true;
    });
}
}  // namespace

// Called at the end of the frame, when the passes over these lists are over and records can be
// freed. Routines are scanned only if one has ended, and dead script handles are swept every 60th
// frame.
void Engine::Compact() {
    if (routinesDirty_) {
        Forget(routines_, routinesByOwner_, [](const RoutineRec& r) { return !r.h; });
        routinesDirty_ = false;
    }
    Forget(invokes_, invokesByOwner_, [](const InvokeRec& r) { return r.cancelled; });
    if (time.frameCount % 60 == 0)
        std::erase_if(scripts_, [](const Handle<Script>& h) { return !h; });
}

// ---- objects ----------------------------------------------------------------------------------
void Engine::Destroy(GameObject* go, double delay) {
    if (!go) return;
    if (delay > 0) {
        delayedDestroys_.push_back({Handle<GameObject>(go), time.time + delay});
        return;
    }
    destroyQueue_.push_back(Handle<GameObject>(go));
}

void Engine::Destroy(Component* c) {
    if (!c) return;
    c->pendingDestroy = true;
    destroyComponents_.push_back(Handle<Component>(c));
}

void Engine::DestroyImmediate(GameObject* go) { DestroyNow(go); }

// Runs the disable hooks, then the destroy hooks, then frees the object through whoever owns it,
// its parent or its scene. Marking it destroyed first makes a nested call from one of those hooks
// return at once. The handle is tested after each round of hooks because they may already have
// freed the object. Hooks are skipped for an object that is not live.
void Engine::DestroyNow(GameObject* go) {
    if (!go || go->IsDestroyed()) return;
    Handle<GameObject> h(go);
    bool live = go->Internal_Live();
    go->Internal_MarkDestroyed();
    if (live) go->Internal_RefreshActive(true);  // OnDisable below
    if (!h) return;
    if (live) CallOnDestroy(go);
    if (!h) return;
    if (GameObject* p = go->Parent())
        p->Internal_Detach(go);  // frees the subtree
    else if (Scene* s = go->Internal_RootScene())
        s->DetachRoot(go);
}

// Both loops go by index so that entries queued by destroy hooks are handled in the same pass. A
// component queued while objects are being destroyed waits for the next frame. An object queued
// twice is harmless, since its second handle gives null.
void Engine::RunDestruction() {
    for (size_t i = 0; i < destroyComponents_.size(); ++i)
        if (Component* c = destroyComponents_[i].Get())
            if (GameObject* g = c->gameObject()) g->RemoveComponentNow(c);
    destroyComponents_.clear();
    for (size_t i = 0; i < destroyQueue_.size(); ++i)
        if (GameObject* g = destroyQueue_[i].Get()) DestroyNow(g);
    destroyQueue_.clear();
}

// Builds the copy apart from any scene, redirects its references, and only then attaches and
// activates it, so awake hooks see a finished tree with references into the clone. Without a
// parent the copy becomes a root of the active scene, or of the persistent one when no scene is
// loaded.
GameObject* Engine::Instantiate(const GameObject* tmpl, GameObject* parent,
                                bool worldPositionStays) {
    if (!tmpl) return nullptr;
    auto root = std::make_unique<GameObject>(tmpl->Name() + "(Clone)");
    root->SetActive(tmpl->ActiveSelf());
    RemapTable remap;
    std::vector<std::pair<const Component*, Component*>> comps;
    CloneInto(tmpl, root.get(), remap, comps);
    for (auto& [src, dst] : comps) {
        const ClassInfo* ci = dst->Class();
        for (auto& f : ci->fields) f.remap(dst, remap);
    }
    Affine world = tmpl->WorldMatrix();
    GameObject* raw;
    if (parent)
        raw = parent->AddChild(std::move(root));
    else
        raw = (active_ ? active_.get() : &persistent_)->AddRoot(std::move(root));
    if (worldPositionStays) {
        Affine pw = parent ? parent->WorldMatrix() : Affine{};
        // Expresses the template's world position in the new parent's space; rotation and scale
        // are left as copied. Under an unrotated, unscaled parent at x 10, a template at world x
        // 25 gets local x 15.
        Affine local = pw.Inverse() * world;
        raw->SetLocalPosition({local.tx, local.ty, world.tz - pw.tz});
    }
    raw->Internal_RefreshActive(raw->Internal_Live());
    return raw;
}

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
    auto go = std::make_unique<GameObject>(name);
    GameObject* raw;
    if (parent)
        raw = parent->AddChild(std::move(go));
    else
        raw = (active_ ? active_.get() : &persistent_)->AddRoot(std::move(go));
    raw->Internal_RefreshActive(raw->Internal_Live());
    return raw;
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> v;
    // The active scene comes first, so Find prefers its objects to persistent ones of the same
    // name.
    if (active_) v.push_back(active_.get());
    v.push_back(const_cast<Scene*>(&persistent_));
    return v;
}

namespace {
// Searches depth first, an object before its children. An inactive object hides its whole subtree
// from the search.
GameObject* FindByName(GameObject* g, const std::string& name) {
    if (!g->ActiveInHierarchy()) return nullptr;
    if (g->Name() == name) return g;
    for (size_t i = 0; i < g->ChildCount(); ++i)
        if (GameObject* r = FindByName(g->Child(i), name)) return r;
    return nullptr;
}
}  // namespace

GameObject* Engine::Find(const std::string& nameOrPath) const {
    // A leading '/' is dropped. A plain name is looked for at every depth, while a path is first
    // tried from the roots of each scene.
    std::string p = nameOrPath;
    if (!p.empty() && p[0] == '/') p.erase(0, 1);
    size_t slash = p.find('/');
    for (Scene* s : LoadedScenes()) {
        if (slash == std::string::npos) {
            for (auto& r : s->Roots())
                if (GameObject* g = FindByName(r.get(), p)) return g;
        } else if (GameObject* g = s->FindPath(p); g && g->ActiveInHierarchy()) {
            return g;
        }
    }
    if (slash != std::string::npos) {
        // a path that does not start at a root: find its first element anywhere
        std::string first = p.substr(0, slash), rest = p.substr(slash + 1);
        // For "Panel/Row/Icon" this looks for an active "Panel" at any depth and then follows
        // "Row/Icon" below it. In each root only the first "Panel" met is tried.
        for (Scene* s : LoadedScenes())
            for (auto& r : s->Roots())
                if (GameObject* g = FindByName(r.get(), first))
                    if (GameObject* t = g->Find(rest); t && t->ActiveInHierarchy()) return t;
    }
    return nullptr;
}

// Scenes own whole trees, so the topmost ancestor moves with everything below it. Ownership passes
// along without a copy, and pointers to the objects stay valid.
void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    while (go->Parent()) go = go->Parent();
    Scene* s = go->Internal_RootScene();
    if (!s || s == &persistent_) return;
    std::unique_ptr<GameObject> p = s->DetachRoot(go);
    persistent_.AddRoot(std::move(p));
}

// ---- scenes -----------------------------------------------------------------------------------
void Engine::RequestSceneLoad(const std::string& name) { pendingLoad_ = name; }

// Loads at once instead of waiting for the end of the frame. On success the previous scene has
// been freed by the time this returns, so the caller must not keep pointers into it.
bool Engine::LoadSceneNow(const std::string& name) {
    PerformLoad(name);
    return ActiveSceneName() == name;
}

void Engine::PerformLoad(const std::string& name) {
    RunSystems(Phase::LoadStart);
    // The new scene is built while the old one still stands, so a failed load leaves the current
    // scene running. The price is that both are in memory for a while.
    std::unique_ptr<Scene> next = sceneFactory ? sceneFactory(name) : nullptr;
    if (!next) {
        Log("Scene '" + name + "' couldn't be loaded: no such scene or it is damaged");
        sceneLoadFailures.push_back(name);
        if (onSceneLoadFailed) onSceneLoadFailed(name);
        return;
    }
    if (active_) {
        // the leaving scene: disable and destroy hooks, then free
        for (auto& r : active_->Roots()) {
            Handle<GameObject> h(r.get());
            // Marked before the disable hooks run, so that a DestroyNow on this root from one of
            // them returns without doing anything.
            r->Internal_MarkDestroyed();
            r->Internal_RefreshActive(true);
            if (h) CallOnDestroy(r.get());
        }
        active_->SetLive(false);
        active_.reset();
    }
    active_ = std::move(next);
    active_->SetLive(true);
    RunSystems(Phase::Layout);  // canvases fit the screen before any awake hook reads a position
    // a hook may move a root to the persistent scene (or destroy one) while we go: walk a copy
    std::vector<Handle<GameObject>> roots;
    for (auto& r : active_->Roots()) roots.push_back(Handle<GameObject>(r.get()));
    // Handles of freed roots give null and are passed over. So are roots that are active already,
    // which keeps them from being activated twice.
    for (auto& h : roots)
        if (GameObject* r = h.Get(); r && !r->ActiveInHierarchy()) r->Internal_Activate(true);
    // Works on a copy because a listener may add or remove others. One removed meanwhile is
    // skipped by the id check, and one added meanwhile is first called at the next load.
    auto listeners = loadedListeners_;
    for (auto& [id, fn] : listeners) {
        bool still = std::any_of(loadedListeners_.begin(), loadedListeners_.end(),
                                 [&, key = id](auto& l) { return l.first == key; });
        if (still && active_) fn(*active_);
    }
    RunSystems(Phase::LoadEnd);
}

int Engine::AddSceneLoadedListener(std::function<void(Scene&)> fn) {
    int id = nextListenerId_++;
    loadedListeners_.push_back({id, std::move(fn)});
    return id;
}

void Engine::RemoveSceneLoadedListener(int id) {
    std::erase_if(loadedListeners_, [id](auto& l) { return l.first == id; });
}

// Unlike Update, this does not ask whether the script has started, so a script may get the focus
// hook before its Start; the same holds for the pause hook.
void Engine::BroadcastFocus(bool focus) {
    ForEachScript([focus](Script* s) {
        if (s->IsActiveAndEnabled()) s->OnApplicationFocus(focus);
    });
}

void Engine::BroadcastPause(bool paused) {
    ForEachScript([paused](Script* s) {
        if (s->IsActiveAndEnabled()) s->OnApplicationPause(paused);
    });
}

}  // namespace rt
