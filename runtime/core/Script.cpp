/*
 * Passes a script's routine and delayed-call requests to the engine, with the script itself as
 * owner; no schedule is kept here. Routines started by name are first found in the script's class
 * info, then go through the same overload as routines passed directly. Delayed calls hand over the
 * name unchecked.
 */
#include "runtime/core/Script.h"

#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace rt {

Script::Script() = default;
Script::~Script() = default;

void Script::StartCoroutine(Routine r, const std::string& name) {
    Engine::Get().StartRoutine(this, std::move(r), name);
}

bool Script::StartCoroutine(const std::string& method, const Arg& arg) {
    const ClassInfo* ci = Class();
    const MethodInfo* m = ci ? ci->FindMethod(method) : nullptr;
    // A plain method is refused as well as an unknown name; CallMethod takes both kinds.
    if (!m || !m->isRoutine) {
        Log("StartCoroutine: " + ClassName() + " has no routine " + method);
        return false;
    }
    StartCoroutine(m->routine(this, arg), method);
    return true;
}

// Null in place of a name covers all of this script's routines.
void Script::StopAllCoroutines() { Engine::Get().StopRoutines(this, nullptr); }
void Script::StopCoroutine(const std::string& name) { Engine::Get().StopRoutines(this, &name); }
int Script::RunningRoutines() const { return Engine::Get().CountRoutines(this); }

void Script::Invoke(const std::string& method, double delay) {
    // The -1 fills the place of InvokeRepeating's rate.
    Engine::Get().AddInvoke(this, method, delay, -1);
}
void Script::InvokeRepeating(const std::string& method, double delay, double rate) {
    Engine::Get().AddInvoke(this, method, delay, rate);
}
void Script::CancelInvoke() { Engine::Get().CancelInvokes(this, nullptr); }
void Script::CancelInvoke(const std::string& method) { Engine::Get().CancelInvokes(this, &method); }
bool Script::IsInvoking(const std::string& method) const {
    return Engine::Get().HasInvoke(this, &method);
}
bool Script::IsInvoking() const { return Engine::Get().HasInvoke(this, nullptr); }

bool Script::CallMethod(const std::string& method, const Arg& arg) {
    const ClassInfo* ci = Class();
    const MethodInfo* m = ci ? ci->FindMethod(method) : nullptr;
    if (!m) return false;
    // For a routine, true means it was handed over to run, not that it finished.
    if (m->isRoutine)
        StartCoroutine(m->routine(this, arg), method);
    else
        m->call(this, arg);
    return true;
}

}  // namespace rt
