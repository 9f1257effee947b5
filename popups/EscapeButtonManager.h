// The Android back key: a stack of back-key actions for the whole run (each opened pop-up pushes
// its close action, the home scene an exit action); each press performs the newest one, then
// presses are ignored for 2 seconds. Emptied at every scene load.
#pragma once
#include <string>
#include <vector>

#include "runtime/core/Script.h"

namespace nursery {

class EscapeButtonManager : public rt::Script {
  public:
    static rt::Handle<EscapeButtonManager> Instance;
    bool bDisableEsc = false;
    static std::vector<std::string> EscapeButonFunctionStack;  // back() is the top

    void Awake() override;
    void Start() override;  // survives scene loads from here on
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    static void AddEscapeButonFunction(const std::string& functionName,
                                       const std::string& functionParam = "");
    rt::Routine DisableEsc();

    static void Reflect(rt::ClassBuilder<EscapeButtonManager>& b) {
        b.Field("bDisableEsc", &EscapeButtonManager::bDisableEsc)
            .Method("DisableEsc", &EscapeButtonManager::DisableEsc);
    }

  private:
    void OnSceneLoaded(rt::Scene& s);
    void HandleBack();
    int listener_ = 0;
};

}  // namespace nursery
