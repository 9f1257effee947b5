/*
 * Keeps the table that ties each sound's name and version to the function making it, and turns one
 * entry into a finished sound. Render calls the entry's function, treats the channels in place,
 * then scales them by a shared gain. The table is built once and is const, and Render itself keeps
 * nothing between calls.
 */
#include "tools/synth/Recipes.h"

namespace synth {

const std::vector<Recipe>& AllRecipes() {
    // Built on the first call and kept until exit, so pointers to entries stay valid. Names serve
    // as file names and as stamp keys split at whitespace, so they must be unique and contain no
    // spaces.
    static const std::vector<Recipe> recipes = {
        {"gameplayMusic", 1, true, GameplayMusic},
        {"Record1", 1, true, Record1},
        {"Record2", 1, true, Record2},
        {"Record3", 1, true, Record3},
        {"Record4", 1, true, Record4},
        {"Record5", 1, true, Record5},
        {"ButtonClick", 1, false, ButtonClick},
        {"ButtonClick2", 2, false, ButtonClick2},
        {"PopUpShow", 2, false, PopUpShow},
        {"PopUpHide", 1, false, PopUpHide},
        {"ActionCompleted", 2, false, ActionCompleted},
        {"MinigameCompleted", 4, false, MinigameCompleted},
        {"Coins", 2, false, Coins},
        {"MoquitoSmack", 1, false, MoquitoSmack},
        {"Mosquito", 3, true, Mosquito},
        {"CreamTube", 1, false, CreamTube},
        {"Baby1", 1, false, Baby1},
        {"Baby2", 1, false, Baby2},
        {"DropInWater", 1, false, DropInWater},
        {"Bubble", 1, false, Bubble},
        {"Shower", 2, true, Shower},
        {"BathtubPlug", 1, false, BathtubPlug},
        {"Towel", 1, false, Towel},
        {"NoseClean", 1, false, NoseClean},
        {"Teeth", 2, false, Teeth},
        {"Blender", 1, true, Blender},
        {"BabyChew", 2, false, BabyChew},
        {"Liquid", 1, false, Liquid},
        {"Cereal", 3, false, Cereal},
        {"BabyCry", 1, false, BabyCry},
        {"Blanket", 1, false, Blanket},
        {"LightSwitch", 3, false, LightSwitch},
        {"CradleSwing", 2, false, CradleSwing},
        {"ShowItem", 3, false, ShowItem},
        {"Chimes", 2, false, Chimes},
        {"RattleToy", 2, false, RattleToy},
        {"MixingFood", 2, false, MixingFood},
        {"Triangle", 3, false, Triangle},
        {"CurtainClose", 1, false, CurtainClose},
        {"CurtainOpen", 1, false, CurtainOpen},
        {"PickUp", 1, false, PickUp},
        {"Drop", 1, false, Drop},
    };
    return recipes;
}

Sound Render(const Recipe& recipe) {
    Sound s = recipe.make();
    std::vector<Buf*> channels = {&s.left};
    if (!s.right.empty()) channels.push_back(&s.right);
    float peak = 0.0f;
    for (Buf* ch : channels) {
        // A filter settling from its initial state, or a fade, would make a loop's start differ
        // from its end and be heard at the seam.
        if (!recipe.loops) {
            OnePole dc;  // removes any offset the filters left (a 20 Hz high-pass)
            dc.SetLowpass(20);
            for (float& x : *ch) x = float(dc.High(x));
            Fade(*ch, 0.003, 0.02);
        }
        // Measured after filtering and fading, since both can change the peak.
        peak = std::max(peak, Peak(*ch));
    }
    // One gain for both channels keeps the stereo image.
    if (peak > 0.0f) {
        // -3 dB is a factor of about 0.708, so a peak of 0.5 gives a gain of about 1.416. A silent
        // sound skips this and avoids dividing by zero.
        const float gain = float(std::pow(10.0, -3.0 / 20.0) / peak);
        for (Buf* ch : channels)
            for (float& x : *ch) x *= gain;
    }
    return s;
}

}  // namespace synth
