// The health notice of the splash scene: shown for 3 seconds on most distribution channels,
// skipped on "none", "overseas" and "hwedu"; also stores the language for the channel.
#pragma once
#include "runtime/core/Script.h"

namespace nursery {

class Health : public rt::Script {
  public:
    rt::Handle<rt::GameObject> health;  // the notice panel

    void Start() override;
    void DownHealth();  // loads "HomeScene"

    static void Reflect(rt::ClassBuilder<Health>& b) {
        b.Field("health", &Health::health).Method("DownHealth", &Health::DownHealth);
    }
};

}  // namespace nursery
