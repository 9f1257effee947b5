// The baby's look: fills its thirty-odd images from one of four sprite sets by baby number,
// and shows or hides clothes, bib, diaper, rash, dirt and runny nose for a minigame.
#pragma once
#include <vector>

#include "runtime/core/Script.h"
#include "runtime/ui/Image.h"

namespace nursery {

class SetBabyAtlas : public rt::Script {
  public:
    using Img = rt::Handle<rt::Image>;
    using Obj = rt::Handle<rt::GameObject>;

    // sprite sets (22+ entries); a set's sheet is read when SetBaby first takes it
    std::vector<rt::SpriteByPath> Baby1, Baby2, Baby3, Baby4;
    Img Body, Head, EyebrowLeft, EyeWhiteLeft, EyeBallLeft, EyeLidlLeft1, EyeLidlLeft2,
        EyeLidlLeft3, EyeLidlLeft4, EyebrowRight, EyeWhiteRight, EyeBallRight, EyeLidlRight1,
        EyeLidlRight2, EyeLidlRight3, EyeLidlRight4, EatMouth4, EatMouth2, EatMouth1, EatMouth6,
        IdleMouth3, IdleMouth1, CryMouth0, CryMouth1, CryMouth2, MouthBT1, MouthBT2, BabyClothes,
        BabyDiaper, Nose, Bib;
    Obj RedSpots1, RedSpots2, Dirt, Poop, CleanNose;

    void SetBaby(int babyIndex);
    void SetMinigame(int mgIndex);

    static void Reflect(rt::ClassBuilder<SetBabyAtlas>& b);
    static void CheckAssets(const SetBabyAtlas& a, rt::AssetCheck& check);  // every set's pictures
};

}  // namespace nursery
