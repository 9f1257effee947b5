// The app's master output switch (settings "music", 1 on / 0 off): applied to the master
// volume every frame, so a value written by anyone takes effect at the next frame.
#pragma once
#include "runtime/core/Script.h"

namespace nursery {

class MusicManager : public rt::Script {
  public:
    rt::Handle<rt::GameObject> music_on;  // shown while the output is on
    rt::Handle<rt::GameObject> music_off;

    void Awake() override;
    void Update() override;
    void setMusic(int num);

    static void Reflect(rt::ClassBuilder<MusicManager>& b) {
        b.Field("music_on", &MusicManager::music_on)
            .Field("music_off", &MusicManager::music_off)
            .Method("setMusic", &MusicManager::setMusic);
    }
};

}  // namespace nursery
