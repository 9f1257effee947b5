/*
 * Keeps process-wide values in statics, so they can be read without an instance. Waking an
 * instance resets the counters, the flags and the id, and its Start then keeps the object across
 * scene loads.
 */
#include "app/GlobalVariables.h"

#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace nursery {
RT_REGISTER(GlobalVariables);

int GlobalVariables::gameMod = 0;
int GlobalVariables::currentLvl = 0;
int GlobalVariables::numberOfStart = 0;
std::string GlobalVariables::mgDrawShaper_SavedProgres;
bool GlobalVariables::homeFlexiClosed = false;
bool GlobalVariables::babySelectFlexiClosed = false;
std::string GlobalVariables::applicationID;
int GlobalVariables::homeInterstitialCounter = 0;
int GlobalVariables::nextInterstitialCounter = 0;
int GlobalVariables::babyInterstitialCounter = 0;
bool GlobalVariables::panelFirstTimeShown = false;

// No guard limits this to the first instance: another one waking would zero the counters again.
// gameMod, currentLvl, numberOfStart and mgDrawShaper_SavedProgres keep their values.
void GlobalVariables::Awake() {
    homeInterstitialCounter = 0;
    nextInterstitialCounter = 0;
    babyInterstitialCounter = 0;
    panelFirstTimeShown = false;
    homeFlexiClosed = false;
    babySelectFlexiClosed = false;
    applicationID = "com.example.nursery";
}

// Marked to survive loads once the scene it came with is fully awake.
void GlobalVariables::Start() { rt::E().DontDestroyOnLoad(gameObject()); }

void GlobalVariables::DisableLog(std::string message) {
    (void)message;
    rt::SetLogEcho(false);
}

}  // namespace nursery
