// A few process-wide values of the app (advert counters, first-time flags, the application id);
// reset when the object first wakes. Nothing else in the game reads them.
#pragma once
#include <string>

#include "runtime/core/Script.h"

namespace nursery {

class GlobalVariables : public rt::Script {
  public:
    static int gameMod;
    static int currentLvl;
    static int numberOfStart;
    static std::string mgDrawShaper_SavedProgres;
    static bool homeFlexiClosed;
    static bool babySelectFlexiClosed;
    static std::string applicationID;
    static int homeInterstitialCounter;
    static int nextInterstitialCounter;
    static int babyInterstitialCounter;
    static bool panelFirstTimeShown;

    void Awake() override;
    void Start() override;
    void DisableLog(std::string message);  // switches the debug log's console echo off

    static void Reflect(rt::ClassBuilder<GlobalVariables>& b) {
        b.Method("DisableLog", &GlobalVariables::DisableLog);
    }
};

}  // namespace nursery
