// The frame loop and everything that lives across frames: time, the loaded scenes, scripts,
// timed routines, delayed calls, destruction and scene loads.
//
// Frame order (Engine::Frame), relied on by every script. The clock advances first (time,
// deltaTime, frameCount), then:
//   1. layout systems: canvases are fitted to the screen and rect transforms laid out
//   2. input systems: messages posted from other threads (PostedMessages.h), then input events
//      (pointer handlers, back key, focus changes) delivered by the Input module
//   3. start hooks of scripts that have not started yet
//   4. fixed steps: the frame time (scaled) is accumulated, and for every whole fixed step of
//      0.02 s: FixedUpdate of every script, then routines waiting for a fixed step, then start
//      hooks of scripts created during that step
//   5. Update of every active script
//   6. routines waiting for the next frame or for seconds of game time, in the order they were
//      started (a wait that falls due in the same frame as a delayed call runs before it)
//   7. delayed and repeating calls (Invoke) in order of scheduling, then delayed destroys
//   8. animate systems: animations are advanced and their events called, then particles
//   9. LateUpdate of every active script
//  10. render systems (drawing; headless runs draw only when a picture is wanted)
//  11. routines waiting for the end of the frame
//  12. destruction of what was destroyed this frame (OnDisable, OnDestroy, then freed)
//  13. a requested scene load: the load-start systems run, the new scene is built, the old one
//      is freed, the layout systems run, awake and enable hooks of its objects run in hierarchy
//      order, then the scene-loaded notification, then the load-end systems (which free what
//      only the old scene used); its start hooks run at step 3 of the next frame, before its
//      first update. A load that fails to build runs the load-start systems only.
//  14. end systems, then finished routines and cancelled calls are forgotten
// Anything started during a step that would run it again in the same step waits for the next
// frame (routines and calls started in step 6 or 7 never run twice in one frame).
// The systems are installed by rt::InstallSystems() (runtime/components/Systems.h).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/core/Routine.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Script.h"

namespace rt {

struct TimeState {
    double time = 0;  // game time, seconds (scaled)
    double unscaledTime = 0;
    float deltaTime = 0;  // this frame, scaled
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

class Engine {
  public:
    static Engine& Get();
    void Reset();  // frees every scene and schedule (tests, shutdown)

    // ---- frame
    void Frame(double dt);  // one whole frame
    // Layout: frame start and after a load. LoadStart and LoadEnd: around every scene load,
    // the immediate ones too (see step 13).
    enum class Phase { Layout, Input, Animate, Render, End, LoadStart, LoadEnd };
    // Engine modules hook into the frame here (animators, particles, layout, audio, input).
    // Systems live for the process; Reset does not remove them.
    void AddSystem(Phase phase, std::function<void()> fn, int order = 0);
    TimeState time;

    // ---- scenes
    Scene* ActiveScene() const { return active_.get(); }
    Scene& PersistentScene() { return persistent_; }
    std::string ActiveSceneName() const { return active_ ? active_->Name() : ""; }
    void RequestSceneLoad(const std::string& name);  // done at step 13
    bool LoadSceneNow(const std::string& name);      // immediate (boot, tests)
    bool HasPendingLoad() const { return !pendingLoad_.empty(); }
    std::function<std::unique_ptr<Scene>(const std::string&)> sceneFactory;  // builds a scene
    std::function<bool(const std::string&)> sceneExists;  // unset: every name may exist
    bool SceneAvailable(const std::string& name) const { return !sceneExists || sceneExists(name); }
    int AddSceneLoadedListener(std::function<void(Scene&)> fn);  // returns id
    void RemoveSceneLoadedListener(int id);
    std::vector<std::string> sceneLoadFailures;  // names that could not be built
    std::function<void(const std::string&)> onSceneLoadFailed;

    // ---- objects
    void DontDestroyOnLoad(GameObject* go);
    void Destroy(GameObject* go, double delay = 0);
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* go);
    GameObject* Instantiate(const GameObject* tmpl, GameObject* parent,
                            bool worldPositionStays = false);
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);  // live
    GameObject* Find(const std::string& nameOrPath) const;  // active objects, loaded scenes
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Scene* s : LoadedScenes())
            for (auto& r : s->Roots())
                if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    std::vector<Scene*> LoadedScenes() const;  // active first, then persistent

    // ---- script bookkeeping (called by components)
    void RegisterScript(Script* s);
    void QueueStart(Script* s);
    void OnScriptDisabled(Script* s);
    void OnScriptDestroyed(Script* s);

    // ---- routines and delayed calls (Script's API forwards here)
    void StartRoutine(Script* owner, Routine r, const std::string& name);
    void StopRoutines(Script* owner, const std::string* name);
    int CountRoutines(const Script* owner) const;
    void AddInvoke(Script* owner, const std::string& method, double delay, double rate);
    void CancelInvokes(Script* owner, const std::string* method);
    bool HasInvoke(const Script* owner, const std::string* method) const;

    // ---- focus / pause broadcast
    void BroadcastFocus(bool focus);
    void BroadcastPause(bool paused);

    template <class F>
    void ForEachScript(F&& f) {
        size_t n = scripts_.size();
        for (size_t i = 0; i < n; ++i)
            if (Script* s = scripts_[i].Get()) f(s);
    }

  private:
    // Routines and delayed calls are kept in order of start (the order they run in) and, for
    // stopping, counting and cancelling, in a list per owner keyed by the owner's object id.
    struct RoutineRec {
        Handle<Script> owner;
        uint64_t ownerKey = 0;
        std::string name;
        Routine::Handle h;
        WaitKind wait = WaitKind::None;
        double resumeAt = 0;
        uint64_t frameQueued = 0;
        uint64_t serial = 0;
        uint64_t id = 0, parentId = 0;  // parentId: the routine awaiting this one to end
        bool running = false, cancelled = false;
    };
    RoutineRec* FindRoutine(uint64_t ownerKey, uint64_t id);
    uint64_t nextRoutineId_ = 1;
    struct InvokeRec {
        Handle<Script> owner;
        uint64_t ownerKey = 0;
        std::string method;
        double at = 0, rate = -1;
        uint64_t serial = 0;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Handle<GameObject> go;
        double at;
    };
    void Resume(RoutineRec& r);
    void RunRoutines(WaitKind kind);
    void RunStarts();
    void RunInvokes();
    void RunDestruction();
    void PerformLoad(const std::string& name);
    void Compact();
    void RunSystems(Phase p);
    void DestroyNow(GameObject* go);
    struct System {
        Phase phase;
        int order;
        std::function<void()> fn;
    };
    std::vector<System> systems_;

    std::unique_ptr<Scene> active_;
    Scene persistent_{"DontDestroyOnLoad"};
    std::vector<Handle<Script>> scripts_;
    std::vector<Handle<Script>> pendingStart_;
    RoutineRec* AddRoutineRec(std::unique_ptr<RoutineRec> rec);
    std::vector<std::unique_ptr<RoutineRec>> routines_;
    std::unordered_map<uint64_t, std::vector<RoutineRec*>> routinesByOwner_;
    std::vector<std::unique_ptr<InvokeRec>> invokes_;
    std::unordered_map<uint64_t, std::vector<InvokeRec*>> invokesByOwner_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> destroyComponents_;
    std::vector<std::pair<int, std::function<void(Scene&)>>> loadedListeners_;
    int nextListenerId_ = 1;
    std::string pendingLoad_;
    uint64_t serial_ = 1;
    bool routinesDirty_ = false;
};

// Shortcuts used by scripts.
inline Engine& E() { return Engine::Get(); }
inline float DeltaTime() { return Engine::Get().time.deltaTime; }
inline float FixedDeltaTime() { return Engine::Get().time.fixedDeltaTime; }
inline double GameTime() { return Engine::Get().time.time; }

}  // namespace rt
