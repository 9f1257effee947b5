#include "runtime/components/Systems.h"

#include <cstdlib>  // says whether the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "runtime/components/Animator.h"
#include "runtime/components/ParticleSystem.h"
#include "runtime/core/Engine.h"
#include "runtime/core/PostedMessages.h"
#include "runtime/platform/Input.h"
#include "runtime/render/DrawList.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Image.h"

namespace rt {

namespace {
// After a scene load: the pictures of every loaded scene (the persistent one's too, inactive
// objects included) are wanted, those of active objects shown; every other page is freed, and
// the C library gives the free pages of its heaps back to the system (glibc keeps them, and a
// thread's heap in particular: 1-1.5 MB of a tour's peaks, for about 0.1 ms under the curtain).
void KeepScenePages() {
    SpriteLibrary& lib = SpriteLibrary::Get();
    std::vector<Image*> images;
    std::vector<ParticleSystem*> particles;
    for (Scene* scene : Engine::Get().LoadedScenes())
        for (auto& root : scene->Roots()) {
            root->GetComponentsInChildren<Image>(images, true);
            root->GetComponentsInChildren<ParticleSystem>(particles, true);
        }
    for (Image* img : images) {
        const bool shown = img->IsActiveAndEnabled();
        lib.Want(img->sprite, shown && !img->overrideSprite);
        lib.Want(img->overrideSprite, shown);
    }
    for (ParticleSystem* ps : particles)
        for (SpriteRef s : ps->Sprites()) lib.Want(s);
    lib.ReleaseUnwanted();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
}  // namespace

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
    e.AddSystem(Engine::Phase::LoadStart, [] { SpriteLibrary::Get().BeginScene(); });
    e.AddSystem(Engine::Phase::LoadEnd, [] { KeepScenePages(); });
}

}  // namespace rt
