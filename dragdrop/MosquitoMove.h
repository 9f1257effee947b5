// A mosquito of the night room: it comes in from just outside the left or right edge of its
// flying area (the corners "TL" and "BR" beside its holder), then flies leg after leg to random
// points inside it, slower after the first leg. A swat ("Smack") shows it squashed, tells the
// controller once and removes it a second later. At most `maxActiveSounds` mosquitoes buzz at
// once (`activeSoundsCount`, shared); one that could not buzz tries again at its next leg.
#pragma once
#include "runtime/components/AudioSource.h"
#include "runtime/core/Script.h"

namespace nursery {

class MosquitoMove : public rt::Script {
  public:
    float speed = 0.5f;  // leg progress per second
    rt::Handle<rt::GameObject> LimitTopLeft, LimitBottomRight;
    rt::Vec3 TargetPos{}, PrevTargetPos{};
    float timePom = 0;
    bool bMove = false;
    bool bUnisten = false;  // swatted
    rt::Handle<rt::AudioSource> mosquitoSound;
    static int activeSoundsCount;
    bool bSoundActive = false;
    int maxActiveSounds = 4;

    void Awake() override { bMove = false; }
    void Start() override;
    void Update() override;
    void Smack();
    rt::Routine SetTargetPos();

    // For the autoplay player: in flight and not swatted, and where it will be in `seconds`.
    bool InFlight() const { return bMove && !bUnisten; }
    rt::Vec3 Ahead(float seconds) const {
        return rt::Vec3::Lerp(PrevTargetPos, TargetPos, timePom + seconds * speed);
    }

    static void Reflect(rt::ClassBuilder<MosquitoMove>& b) {
        b.Field("LimitTopLeft", &MosquitoMove::LimitTopLeft)
            .Field("LimitBottomRight", &MosquitoMove::LimitBottomRight)
            .Field("TargetPos", &MosquitoMove::TargetPos)
            .Field("PrevTargetPos", &MosquitoMove::PrevTargetPos)
            .Method("Smack", &MosquitoMove::Smack)
            .Method("SetTargetPos", &MosquitoMove::SetTargetPos);
    }

  private:
    rt::Routine Opening();
    void TryToBuzz();
    rt::Vec3 Corner(const rt::Handle<rt::GameObject>& h) const;
};

}  // namespace nursery
