#include "dragdrop/MosquitoMove.h"

#include "audio/SoundManager.h"
#include "dragdrop/DragSupport.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Random.h"

namespace nursery {
RT_REGISTER(MosquitoMove);

int MosquitoMove::activeSoundsCount = 0;

void MosquitoMove::Start() { StartCoroutine(Opening(), "Opening"); }

rt::Vec3 MosquitoMove::Corner(const rt::Handle<rt::GameObject>& h) const {
    const rt::GameObject* g = h.Get();
    return g ? g->Position() : rt::Vec3{};
}

rt::Routine MosquitoMove::Opening() {
    rt::GameObject* go = gameObject();
    mosquitoSound = rt::Handle<rt::AudioSource>(go->GetComponent<rt::AudioSource>());
    TryToBuzz();
    go->SetPosition({2000, 2000, 2000});  // out of sight until it flies in
    if (rt::GameObject* holder = go->Parent())
        if (rt::GameObject* room = holder->Parent()) {
            LimitTopLeft = rt::Handle<rt::GameObject>(room->FindChild("TL"));
            LimitBottomRight = rt::Handle<rt::GameObject>(room->FindChild("BR"));
        }
    co_await rt::WaitForSeconds(0.2);
    const rt::Vec3 tl = Corner(LimitTopLeft), br = Corner(LimitBottomRight);
    const float r = rt::Random::Range(0.0f, 2.0f);
    const float x =
        r > 1 ? tl.x - rt::Random::Range(2.0f, 3.0f) : br.x + rt::Random::Range(2.0f, 3.0f);
    const float y = rt::Random::Range(br.y, tl.y);
    gameObject()->SetPosition({x, y, 0});
    StartCoroutine("SetTargetPos");
    bMove = true;
}

// Buzzing starts only with the sound on, once per mosquito, and for at most maxActiveSounds
// mosquitoes at a time; each starts at its own moment (up to about a second late) and pitch.
void MosquitoMove::TryToBuzz() {
    // a swatted mosquito never buzzes again (it would hold a place of the four until gone)
    if (bUnisten || SoundManager::soundOn != 1 || bSoundActive ||
        activeSoundsCount >= maxActiveSounds)
        return;
    rt::AudioSource* src = mosquitoSound.Get();
    if (!src) return;
    ++activeSoundsCount;
    bSoundActive = true;
    src->PlayDelayed(float(rt::Random::Range(0, 50000)) / 44100.0f);
    src->pitch = rt::Random::Range(0.95f, 1.5f);
}

rt::Routine MosquitoMove::SetTargetPos() {
    co_await rt::EndOfFrame();
    PrevTargetPos = gameObject()->Position();
    const rt::Vec3 tl = Corner(LimitTopLeft), br = Corner(LimitBottomRight);
    TargetPos = {rt::Random::Range(br.x, tl.x), rt::Random::Range(br.y, tl.y), 0};
    TryToBuzz();
}

void MosquitoMove::Update() {
    if (!bMove) return;
    timePom += rt::DeltaTime() * speed;
    gameObject()->SetPosition(rt::Vec3::Lerp(PrevTargetPos, TargetPos, timePom));
    if (timePom > 1) {
        speed = rt::Random::Range(0.1f, 0.3f);
        timePom = 0;
        StartCoroutine("SetTargetPos");
    }
}

void MosquitoMove::Smack() {
    if (bUnisten) return;
    bUnisten = true;
    rt::GameObject* go = gameObject();
    if (rt::GameObject* flying = go->Child(0)) flying->SetActive(false);
    if (rt::GameObject* swatted = go->Child(1)) swatted->SetActive(true);
    drag::TellController("NextPhase", rt::Arg(std::string("MosquitoHit")), false);
    if (bSoundActive) {
        if (auto* src = mosquitoSound.Get()) src->Stop();
        --activeSoundsCount;
        bSoundActive = false;
    }
    rt::E().Destroy(go, 1.0);
}

}  // namespace nursery
