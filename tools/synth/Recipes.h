// Every game sound the synthesiser writes: its file name (without .ogg), its recipe version
// (bump it when the recipe changes so the incremental build redoes that file) and the function
// that makes it. Each recipe seeds its own noise, so the output is the same on every build.
#pragma once
#include <vector>

#include "tools/synth/OggWriter.h"

namespace synth {

struct Recipe {
    const char* name;
    int version;
    bool loops;  // loops are left without fades; their recipes make the seam disappear
    Sound (*make)();
};

// Makes the recipe's sound and finishes it: DC removed, short fades at the ends (not for
// loops) and the peak set to about -3 dBFS.
Sound Render(const Recipe& recipe);

const std::vector<Recipe>& AllRecipes();

// Music.cpp
Sound GameplayMusic();
Sound Record1();
Sound Record2();
Sound Record3();
Sound Record4();
Sound Record5();
// Voices.cpp: the baby's voice and body sounds
Sound Baby1();
Sound Baby2();
Sound BabyCry();
Sound BabyChew();
Sound NoseClean();
// Effects.cpp: interface, toys, bath, feeding, bedtime
Sound ButtonClick();
Sound ButtonClick2();
Sound PopUpShow();
Sound PopUpHide();
Sound ActionCompleted();
Sound MinigameCompleted();
Sound Coins();
Sound MoquitoSmack();
Sound Mosquito();
Sound CreamTube();
Sound DropInWater();
Sound Bubble();
Sound Shower();
Sound BathtubPlug();
Sound Towel();
Sound Teeth();
Sound Blender();
Sound Liquid();
Sound Cereal();
Sound Blanket();
Sound LightSwitch();
Sound CradleSwing();
Sound ShowItem();
Sound Chimes();
Sound RattleToy();
Sound MixingFood();
Sound Triangle();
Sound CurtainClose();
Sound CurtainOpen();
Sound PickUp();
Sound Drop();

}  // namespace synth
