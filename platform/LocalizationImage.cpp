/*
 * Sets the sprite at start, then compares the language each frame and sets it again only after a
 * change.
 */
#include "platform/LocalizationImage.h"

#include "platform/LocalizationManager.h"
#include "runtime/ui/Image.h"

namespace nursery {
RT_REGISTER(LocalizationImage);

void LocalizationImage::Start() { Apply(); }

void LocalizationImage::Update() {
    if (key != LocalizationManager::GetInstance()->language) Apply();
}

void LocalizationImage::Apply() {
    // Recorded before the early return, so an object without an Image does not retry every frame.
    key = LocalizationManager::GetInstance()->language;
    auto* img = gameObject()->GetComponent<rt::Image>();
    if (!img) return;
    if (key == LocalizationManager::chinese)
        img->sprite = zh;
    else if (key == LocalizationManager::english)
        img->sprite = en;
}

}  // namespace nursery
