/*
 * Looks the key up again on every frame and writes to the label only when the text differs, so a
 * changed language needs no notification.
 */
#include "platform/LocalizationText.h"

#include "platform/LocalizationManager.h"
#include "runtime/ui/Text.h"

namespace nursery {
RT_REGISTER(LocalizationText);

void LocalizationText::Start() { Apply(); }
void LocalizationText::Update() { Apply(); }

void LocalizationText::Apply() {
    auto value = LocalizationManager::GetInstance()->GetValue(key);
    if (!value) return;  // unknown key: the label keeps its text
    std::string s = *value;
    // The search resumes just past the inserted break: in "a@@b" the match is at 1 and the next
    // search starts at 2.
    for (size_t p = s.find("@@"); p != std::string::npos; p = s.find("@@", p + 1))
        s.replace(p, 2, "\n");
    if (auto* t = gameObject()->GetComponent<rt::Text>(); t && t->text != s) t->text = s;
}

}  // namespace nursery
