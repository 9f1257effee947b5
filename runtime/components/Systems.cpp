#include "runtime/components/Systems.h"

#include "runtime/components/Animator.h"
#include "runtime/components/ParticleSystem.h"
#include "runtime/core/Engine.h"
#include "runtime/core/PostedMessages.h"
#include "runtime/platform/Input.h"
#include "runtime/render/DrawList.h"

namespace rt {

void InstallSystems() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine& e = Engine::Get();
    e.AddSystem(Engine::Phase::Layout, [] { LayoutAllCanvases(); });
    e.AddSystem(
        Engine::Phase::Input, [] { DeliverPostedMessages(); }, -100);  // before input
    e.AddSystem(Engine::Phase::Input, [] { Input::Get().Dispatch(); });
    e.AddSystem(Engine::Phase::Animate, [] { Animator::UpdateAll(); });
    e.AddSystem(
        Engine::Phase::Animate, [] { ParticleSystem::UpdateAll(); }, 10);  // after clips
}

}  // namespace rt
