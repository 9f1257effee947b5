// A text label that shows the current language's text of its key ("@@" becomes a line break)
// and follows a change of language at the next frame.
#pragma once
#include <string>

#include "runtime/core/Script.h"

namespace nursery {

class LocalizationText : public rt::Script {
  public:
    std::string key = " ";

    void Start() override;
    void Update() override;

    static void Reflect(rt::ClassBuilder<LocalizationText>& b) {
        b.Field("key", &LocalizationText::key);
    }

  private:
    void Apply();
};

}  // namespace nursery
