/*
 * Dresses the baby in two independent steps: SetBaby puts the sprites of one of four sets into the
 * image slots, and SetMinigame switches clothing, rash, dirt and similar extras on or off from a
 * fixed table. The first changes only sprites and the second only active flags, so neither undoes
 * the other and they can run in either order. Both skip slots that are not set. Reflect exposes
 * the sets, the slots and both methods by name, and attaches a check that reports pictures the
 * sprite library cannot find.
 */
#include "baby/SetBabyAtlas.h"

namespace nursery {
RT_REGISTER(SetBabyAtlas);

void SetBabyAtlas::Reflect(rt::ClassBuilder<SetBabyAtlas>& b) {
    b.Field("Baby1", &SetBabyAtlas::Baby1)
        .Field("Baby2", &SetBabyAtlas::Baby2)
        .Field("Baby3", &SetBabyAtlas::Baby3)
        .Field("Baby4", &SetBabyAtlas::Baby4)
        .Field("Body", &SetBabyAtlas::Body)
        .Field("Head", &SetBabyAtlas::Head)
        .Field("EyebrowLeft", &SetBabyAtlas::EyebrowLeft)
        .Field("EyeWhiteLeft", &SetBabyAtlas::EyeWhiteLeft)
        .Field("EyeBallLeft", &SetBabyAtlas::EyeBallLeft)
        .Field("EyeLidlLeft1", &SetBabyAtlas::EyeLidlLeft1)
        .Field("EyeLidlLeft2", &SetBabyAtlas::EyeLidlLeft2)
        .Field("EyeLidlLeft3", &SetBabyAtlas::EyeLidlLeft3)
        .Field("EyeLidlLeft4", &SetBabyAtlas::EyeLidlLeft4)
        .Field("EyebrowRight", &SetBabyAtlas::EyebrowRight)
        .Field("EyeWhiteRight", &SetBabyAtlas::EyeWhiteRight)
        .Field("EyeBallRight", &SetBabyAtlas::EyeBallRight)
        .Field("EyeLidlRight1", &SetBabyAtlas::EyeLidlRight1)
        .Field("EyeLidlRight2", &SetBabyAtlas::EyeLidlRight2)
        .Field("EyeLidlRight3", &SetBabyAtlas::EyeLidlRight3)
        .Field("EyeLidlRight4", &SetBabyAtlas::EyeLidlRight4)
        .Field("EatMouth4", &SetBabyAtlas::EatMouth4)
        .Field("EatMouth2", &SetBabyAtlas::EatMouth2)
        .Field("EatMouth1", &SetBabyAtlas::EatMouth1)
        .Field("EatMouth6", &SetBabyAtlas::EatMouth6)
        .Field("IdleMouth3", &SetBabyAtlas::IdleMouth3)
        .Field("IdleMouth1", &SetBabyAtlas::IdleMouth1)
        .Field("CryMouth0", &SetBabyAtlas::CryMouth0)
        .Field("CryMouth1", &SetBabyAtlas::CryMouth1)
        .Field("CryMouth2", &SetBabyAtlas::CryMouth2)
        .Field("MouthBT1", &SetBabyAtlas::MouthBT1)
        .Field("MouthBT2", &SetBabyAtlas::MouthBT2)
        .Field("BabyClothes", &SetBabyAtlas::BabyClothes)
        .Field("BabyDiaper", &SetBabyAtlas::BabyDiaper)
        .Field("Nose", &SetBabyAtlas::Nose)
        .Field("Bib", &SetBabyAtlas::Bib)
        .Field("RedSpots1", &SetBabyAtlas::RedSpots1)
        .Field("RedSpots2", &SetBabyAtlas::RedSpots2)
        .Field("Dirt", &SetBabyAtlas::Dirt)
        .Field("Poop", &SetBabyAtlas::Poop)
        .Field("CleanNose", &SetBabyAtlas::CleanNose)
        .Method("SetBaby", &SetBabyAtlas::SetBaby)
        .Method("SetMinigame", &SetBabyAtlas::SetMinigame)
        .Check(&SetBabyAtlas::CheckAssets);
}

// Walks the four sets by pointer, so no vector is copied. An empty path counts as a deliberately
// blank entry and is not reported; the length of a set is not checked here.
void SetBabyAtlas::CheckAssets(const SetBabyAtlas& a, rt::AssetCheck& check) {
    for (const auto* set : {&a.Baby1, &a.Baby2, &a.Baby3, &a.Baby4})
        for (const rt::SpriteByPath& s : *set)
            if (!s.path.empty() && !rt::SpriteLibrary::Get().Find(s.path))
                check.Problem(a, "missing picture \"" + s.path + "\"");
}

// Numbers 1 to 3 pick their own set and every other value, 0 and negatives included, falls to
// Baby4. The position of a sprite in its set decides which slot gets it, so reordering a set
// changes the face.
void SetBabyAtlas::SetBaby(int babyIndex) {
    const std::vector<rt::SpriteByPath>& set = babyIndex == 1   ? Baby1
                                               : babyIndex == 2 ? Baby2
                                               : babyIndex == 3 ? Baby3
                                                                : Baby4;
    // A set that is too short yields a null sprite, which fill still assigns, so the slot loses
    // its previous baby's picture instead of keeping it.
    auto entry = [&](size_t i) -> rt::SpriteRef { return i < set.size() ? set[i].Get() : nullptr; };
    auto fill = [&](const Img& slot, size_t i) {
        if (auto* img = slot.Get()) img->sprite = entry(i);
    };
    fill(Head, 0);
    fill(Body, 1);
    // Left and right share one entry here and in the paired lines below.
    fill(EyeBallLeft, 2), fill(EyeBallRight, 2);
    fill(EyebrowLeft, 3), fill(EyebrowRight, 3);
    // Lid numbers do not follow entry order: entries 4, 5, 6 and 7 go to lids 3, 4, 1 and 2.
    fill(EyeLidlLeft3, 4), fill(EyeLidlRight3, 4);
    fill(EyeLidlLeft4, 5), fill(EyeLidlRight4, 5);
    fill(EyeLidlLeft1, 6), fill(EyeLidlRight1, 6);
    fill(EyeLidlLeft2, 7), fill(EyeLidlRight2, 7);
    fill(EyeWhiteLeft, 8), fill(EyeWhiteRight, 8);
    // Entry 9 is not used by any slot. Some mouth pictures serve two animations, as entry 10 does
    // for eating and idling.
    fill(EatMouth1, 10), fill(IdleMouth1, 10);
    fill(EatMouth2, 11), fill(MouthBT2, 11);
    fill(IdleMouth3, 12);
    fill(EatMouth4, 13), fill(MouthBT1, 13);
    fill(CryMouth1, 14);
    fill(EatMouth6, 15);
    fill(CryMouth0, 16);
    fill(CryMouth2, 17);
    // The nose is required on every baby; an unset one is skipped rather than crashing.
    fill(Nose, 18);
    fill(BabyDiaper, 19);
    fill(BabyClothes, 20);
    fill(Bib, 21);
}

void SetBabyAtlas::SetMinigame(int mgIndex) {
    // An unknown minigame leaves the baby's current look untouched.
    if (mgIndex < 0 || mgIndex > 7) return;
    // which of: clothes, diaper, bib, spots1, spots2, dirt, nose, poop are shown
    struct Row {
        // The rows below are filled by position, so this order must match their columns; one spots
        // flag drives both RedSpots objects.
        bool clothes, diaper, bib, spots, dirt, nose, poop;
    };
    // For example, minigame 3 shows diaper, spots, CleanNose and poop, and hides clothes, bib and
    // dirt.
    static const Row rows[8] = {
        {true, true, false, false, true, false, false},    // 0
        {false, true, false, false, false, false, false},  // 1
        {true, false, false, false, false, false, false},  // 2
        {false, true, false, true, false, true, true},     // 3
        {false, true, true, false, false, false, false},   // 4
        {true, true, false, false, false, false, false},   // 5
        {false, true, false, false, false, false, false},  // 6
        {true, false, false, false, false, false, false},  // 7
    };
    const Row& r = rows[mgIndex];
    auto showImg = [](const Img& h, bool on) {
        if (auto* i = h.Get()) i->gameObject()->SetActive(on);
    };
    auto showObj = [](const Obj& h, bool on) {
        if (auto* g = h.Get()) g->SetActive(on);
    };
    showImg(BabyClothes, r.clothes);
    showImg(BabyDiaper, r.diaper);
    showImg(Bib, r.bib);
    showObj(RedSpots1, r.spots);
    showObj(RedSpots2, r.spots);
    showObj(Dirt, r.dirt);
    // The nose flag switches CleanNose; the Nose image itself is never shown or hidden here.
    showObj(CleanNose, r.nose);
    showObj(Poop, r.poop);
}

}  // namespace nursery
