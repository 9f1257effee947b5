// A picture that differs by language: shows `zh` or `en` for the current language and follows
// a change at the next frame; any other language leaves the picture as it is.
#pragma once
#include <string>

#include "runtime/core/Script.h"
#include "runtime/render/Sprite.h"

namespace nursery {

class LocalizationImage : public rt::Script {
  public:
    std::string key;  // the language last applied
    rt::SpriteRef zh = nullptr;
    rt::SpriteRef en = nullptr;

    void Start() override;
    void Update() override;

    static void Reflect(rt::ClassBuilder<LocalizationImage>& b) {
        b.Field("key", &LocalizationImage::key)
            .Field("zh", &LocalizationImage::zh)
            .Field("en", &LocalizationImage::en);
    }

  private:
    void Apply();
};

}  // namespace nursery
