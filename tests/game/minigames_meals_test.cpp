// The two meals on their real scenes, played through real pointer events: every step of the
// blender meal and of the cereal meal in order, with the counts, the gates, the guards and the
// timings their controllers keep (the third fruit counts, the button works a second later and
// only once, the blender leaves and the spoon comes, five spoonfuls, the tissue; the milk
// first, the container swaps, the bowl's cross-fades, stirring only once the spoon is all
// there). Also what the real scenes must hold for the scripts that look things up by name.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/GameData.h"
#include "dragdrop/DragItem.h"
#include "dragdrop/Spoon.h"
#include "menus/ItemAction.h"
#include "minigames/Minigame5A.h"
#include "minigames/Minigame5B.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/render/DrawList.h"
#include "runtime/ui/Camera.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::DragItem;
using nursery::Minigame5A;
using nursery::Minigame5B;
using nursery::Spoon;

class Meal : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        nursery::GameData::bCompletedMinigame = false;
        UseShippedScenes();
    }
    void Open(const std::string& scene) {
        ASSERT_TRUE(rt::E().LoadSceneNow(scene));
        rt::DrawList::Build(true);
        Frames(90);  // the opening: the baby's look, a second, the first hint
    }
    static rt::GameObject* Go(const std::string& path) { return rt::E().Find(path); }
    static rt::Vec2 Screen(rt::Vec3 w) {
        rt::Vec3 s = rt::Camera::Main()->WorldToScreenPoint({w.x, w.y, 0});
        return {s.x, s.y};
    }
    // Press on `from`, move to `to` in 15 frames, rest `hold` frames, let go.
    static void Drag(rt::Vec2 from, rt::Vec2 to, int hold = 20) {
        tst::Drag(from, to, {.moves = 15, .hold = hold});
    }
    static void DragItemTo(rt::GameObject* item, rt::GameObject* target, int hold = 20) {
        Drag(Screen(item->Position()), Screen(target->Position()), hold);
    }
    static void Tap(rt::GameObject* go) {
        rt::Vec2 p = Screen(go->Position());
        rt::Input::Get().Push({rt::RawInput::Down, p});
        rt::Input::Get().Push({rt::RawInput::Up, p});
        Frames(1);
    }
    // The spoon to one of its points: the finger carries the spoon's origin, so it aims at the
    // point minus the tip's offset; it rests there long enough for the tenth-second test.
    static void SpoonTo(Spoon* s, int point) {
        rt::GameObject* go = s->gameObject();
        rt::Vec3 tip = s->TestPoint->Position() - go->Position();
        Drag(Screen(go->Position()), Screen(s->TargetPoint[size_t(point)]->Position() - tip), 25);
        Frames(40);  // home again
    }
    static void FeedFive(Spoon* s) {
        for (int k = 1; k <= 5; ++k) {
            SCOPED_TRACE(k);
            SpoonTo(s, 0);
            EXPECT_EQ(s->spoonTestPoint, Spoon::SpoonTestPoint::Mouth);
            EXPECT_TRUE(s->FoodSpoon->Enabled());
            if (k < 5) {
                EXPECT_NEAR(s->FoodBowl->LocalScale().x, 1 - k / 25.0f, 1e-4f);
                const float want =
                    s->FoodBowlStartPos->Position().y +
                    (s->FoodBowlEndPos->Position().y - s->FoodBowlStartPos->Position().y) * k /
                        5.0f;
                EXPECT_NEAR(s->FoodBowl->Position().y, want, 1e-3f);
            } else {
                EXPECT_FALSE(s->FoodBowl->ActiveSelf()) << "the fifth dip empties the bowl";
            }
            SpoonTo(s, 1);
            EXPECT_EQ(s->feedCount, k);
            EXPECT_FALSE(s->FoodSpoon->Enabled());
            EXPECT_NEAR(s->CleanWithTissue->color.a, 0.2f * k, 1e-4f);
        }
    }
};

TEST_F(Meal, TheBlenderMealStepByStep) {
    Open("Minigame 5A");
    auto* mg = rt::E().FindObjectOfType<Minigame5A>();
    ASSERT_NE(mg, nullptr);
    EXPECT_EQ(Minigame5A::CompletedActionNo, 0);
    EXPECT_EQ(DragItem::OneItemEnabledNo, -1);
    EXPECT_FALSE(mg->BlenderButton->Enabled()) << "the button is off until the fruit is in";
    EXPECT_FALSE(mg->BlenderTopPart->Enabled());
    rt::GameObject* drop = Go("Canvas/Blender/Jug/DropPoint");
    ASSERT_NE(drop, nullptr);

    // a fruit let go far from the blender glides back to where its drag began
    rt::GameObject* apple = Go("Canvas/Fruit1");
    const rt::Vec3 home = apple->Position();
    Drag(Screen(home), Screen(home + rt::Vec3{0, -2.5f, 0}));
    Frames(40);
    EXPECT_NEAR(apple->Position().x, home.x, 1e-4f);
    EXPECT_NEAR(apple->Position().y, home.y, 1e-4f);
    EXPECT_EQ(mg->FruitCount(), 0);

    // the fruits in another order than their numbers: the slots fill in drop order
    const char* order[] = {"Canvas/Fruit3", "Canvas/Fruit1", "Canvas/Fruit2"};
    const int numbers[] = {3, 1, 2};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(order[i]);
        rt::Handle<rt::GameObject> fruit(Go(order[i]));
        DragItemTo(fruit.Get(), drop, 10);
        Frames(60);  // arc, sink, the chopped picture 0.2 s later
        EXPECT_EQ(mg->FruitCount(), i + 1);
        EXPECT_TRUE(mg->FruitChops[size_t(i)]->Enabled());
        EXPECT_EQ(mg->FruitChops[size_t(i)]->sprite, mg->SpriteFruitChops[size_t(numbers[i] - 1)]);
        EXPECT_EQ(Minigame5A::CompletedActionNo, i == 2 ? 1 : 0);
        Frames(62);
        EXPECT_EQ(fruit.Get(), nullptr) << "the fruit is gone a second after its chop shows";
    }
    EXPECT_TRUE(mg->BlenderButton->Enabled()) << "a second after the third fruit";

    rt::GameObject* button = mg->BlenderButton->gameObject();
    Tap(button);
    EXPECT_EQ(mg->animBlender->CurrentState(), "BlenderOn");
    Frames(30);
    Tap(button);  // a second tap while it blends does nothing
    EXPECT_EQ(mg->Phase(), 1);
    Frames(212);  // 4 s of blending in all
    EXPECT_EQ(Minigame5A::CompletedActionNo, 2);
    EXPECT_EQ(mg->Phase(), 2);
    EXPECT_TRUE(mg->BlenderTopPart->Enabled());
    EXPECT_FALSE(mg->animBlender->Enabled());
    EXPECT_EQ(mg->animDish->CurrentState(), "showDish");

    rt::Handle<rt::GameObject> blender(mg->animBlender->gameObject());
    DragItemTo(mg->BlenderTopPart->gameObject(), Go("Canvas/JugPourPoint"), 10);
    Frames(40);  // the flight, the pour begins
    EXPECT_TRUE(mg->DishFood->gameObject()->ActiveSelf()) << "the mash slides into the dish";
    Frames(60);
    EXPECT_EQ(Minigame5A::CompletedActionNo, 3);
    EXPECT_NEAR(mg->DishFood->gameObject()->Position().y, mg->DishFoodEndPos->Position().y, 1e-3f);
    EXPECT_NEAR(mg->DishFood->gameObject()->LocalScale().x, 1, 1e-3f);
    Frames(92);  // 1.5 s later the blender leaves
    EXPECT_EQ(mg->animBlender->CurrentState(), "hideBlender");
    for (auto& c : mg->FruitChops) EXPECT_FALSE(c->Enabled());
    auto* spoon = Go("Canvas/Spoon")->GetComponent<Spoon>();
    EXPECT_FALSE(spoon->Enabled());
    Frames(56);  // 0.9 s after it started leaving the spoon comes
    EXPECT_TRUE(spoon->Enabled());
    Frames(70);
    EXPECT_EQ(blender.Get(), nullptr) << "gone 2 s after it started leaving";
    Frames(30);

    FeedFive(spoon);
    EXPECT_EQ(Minigame5A::CompletedActionNo, 4);
    EXPECT_TRUE(spoon->bFixAnimationMove);
    Frames(40);
    rt::GameObject* tissue = Go("Canvas/Tissue");
    ASSERT_NE(tissue, nullptr);
    EXPECT_EQ(DragItem::OneItemEnabledNo, 4);
    EXPECT_EQ(Go("Canvas/Spoon"), nullptr);
    rt::LogCapture log;
    DragItemTo(tissue, Go("Canvas/FacePoint"), 10);
    for (int i = 0; i < 200 && Minigame5A::CompletedActionNo < 5; ++i) Frames(1);  // the wipe
    EXPECT_EQ(Minigame5A::CompletedActionNo, 5);
    EXPECT_TRUE(nursery::GameData::bCompletedMinigame);
    Frames(56);
    EXPECT_FALSE(Go("Canvas/ButtonNext")) << "Next waits a second after the last action";
    EXPECT_TRUE(Go("Canvas/ButtonHome"));
    Frames(6);
    EXPECT_FALSE(Go("Canvas/ButtonHome"));
    EXPECT_TRUE(log.Contains("insert 完成"));
    EXPECT_TRUE(Go("Canvas/ButtonNext")->ActiveSelf());
    EXPECT_EQ(Go("Canvas/Tissue"), nullptr) << "faded out and put away";
}

TEST_F(Meal, TheCerealMealStepByStep) {
    Open("Minigame 5B");
    auto* mg = rt::E().FindObjectOfType<Minigame5B>();
    ASSERT_NE(mg, nullptr);
    ASSERT_EQ(mg->DishFood.size(), 5u);
    EXPECT_EQ(DragItem::OneItemEnabledNo, 1);
    rt::GameObject* pour = Go("Canvas/PourPoint");
    rt::GameObject* milk = mg->Milk.Get();
    rt::GameObject* cereal = mg->Cereal.Get();
    rt::GameObject* fruit = mg->FruitBowl.Get();
    const rt::Vec3 front = milk->Position(), second = cereal->Position(), third = fruit->Position();

    // the cereal before the milk does not move
    Drag(Screen(second), Screen(pour->Position()));
    EXPECT_NEAR(cereal->Position().x, second.x, 1e-4f);
    EXPECT_FALSE(cereal->GetComponent<DragItem>()->bIskoriscen);

    DragItemTo(milk, pour, 10);
    Frames(45);
    EXPECT_TRUE(mg->DishFood[0]->gameObject()->ActiveSelf());
    Frames(60);
    EXPECT_EQ(Minigame5B::CompletedActionNo, 1);
    EXPECT_EQ(DragItem::OneItemEnabledNo, 0) << "closed until the cereal box stands in front";
    Frames(120);  // 2 s later the swap: the milk slides back to the box's place and vanishes
    Frames(32);
    EXPECT_FALSE(milk->ActiveSelf());
    EXPECT_NEAR(milk->Position().x, second.x, 1e-3f);
    EXPECT_EQ(DragItem::OneItemEnabledNo, 0);
    Frames(62);  // the box comes forward in a second, then it may be dragged
    EXPECT_NEAR(cereal->Position().x, front.x, 1e-3f);
    EXPECT_EQ(DragItem::OneItemEnabledNo, 2);

    DragItemTo(cereal, pour, 10);
    Frames(110);  // the pour's two events change the bowl twice
    EXPECT_TRUE(mg->DishFood[2]->gameObject()->ActiveSelf());
    EXPECT_FALSE(mg->DishFood[1]->gameObject()->ActiveSelf());
    EXPECT_FALSE(mg->DishFood[0]->gameObject()->ActiveSelf());
    EXPECT_EQ(Minigame5B::CompletedActionNo, 2);
    Frames(200);
    EXPECT_NEAR(fruit->Position().x, front.x, 1e-3f);
    EXPECT_EQ(DragItem::OneItemEnabledNo, 3);

    DragItemTo(fruit, pour, 10);
    Frames(90);
    EXPECT_TRUE(mg->DishFood[3]->gameObject()->ActiveSelf());
    EXPECT_EQ(Minigame5B::CompletedActionNo, 3);
    auto* spoon = Go("Canvas/Spoon")->GetComponent<Spoon>();
    for (int i = 0; i < 400 && !spoon->Enabled(); ++i) Frames(1);  // 2 s, the bowl slides away
    ASSERT_TRUE(spoon->Enabled()) << "the spoon starts to show";
    EXPECT_FALSE(spoon->bMixingFood) << "no stirring while the spoon still appears";
    // circling the bowl now is a feeding drag: no stirring time
    Frames(7);  // the spoon's script takes its places after 0.1 s
    ASSERT_NE(spoon->TestPoint.Get(), nullptr);
    auto stir = [&](int frames) {
        const rt::Vec3 tip = spoon->TestPoint->Position() - spoon->gameObject()->Position();
        const rt::Vec2 bowl = Screen(spoon->TargetPoint[0]->Position() - tip);
        rt::Input::Get().Push({rt::RawInput::Down, Screen(spoon->gameObject()->Position())});
        Frames(1);
        for (int i = 0; i < frames; ++i) {
            const float a = float(i) * 0.16f;
            rt::Input::Get().Push(
                {rt::RawInput::Move, bowl + rt::Vec2{20 * std::cos(a), 20 * std::sin(a)}});
            Frames(1);
        }
        rt::Input::Get().Push({rt::RawInput::Up, bowl});
        Frames(1);
        Frames(40);
    };
    stir(20);
    EXPECT_EQ(spoon->timeMixingFood, 0);
    Frames(10);
    ASSERT_TRUE(spoon->bMixingFood);
    stir(180);  // three seconds, let go, then a little more than two: done
    EXPECT_NEAR(spoon->timeMixingFood, 3, 0.15f);
    EXPECT_EQ(Minigame5B::CompletedActionNo, 3);
    stir(140);
    EXPECT_EQ(Minigame5B::CompletedActionNo, 4);
    EXPECT_FALSE(spoon->bMixingFood);
    EXPECT_TRUE(mg->DishFood[4]->gameObject()->ActiveSelf());
    EXPECT_FALSE(mg->DishFood[3]->gameObject()->ActiveSelf());
    Frames(40);

    FeedFive(spoon);
    EXPECT_EQ(Minigame5B::CompletedActionNo, 5);
    Frames(40);
    rt::LogCapture log;
    DragItemTo(Go("Canvas/Tissue"), Go("Canvas/FacePoint"), 10);
    Frames(120);
    EXPECT_EQ(Minigame5B::CompletedActionNo, 6);
    Frames(70);
    EXPECT_TRUE(log.Contains("insert 完成"));
    EXPECT_TRUE(Go("Canvas/ButtonNext")->ActiveSelf());
    (void)third;
}

TEST_F(Meal, TwoOverlappingBowlChangesEachHideTheirOwnPreviousLook) {
    Open("Minigame 5B");
    auto* mg = rt::E().FindObjectOfType<Minigame5B>();
    for (auto& f : mg->DishFood) f->gameObject()->SetActive(false);
    mg->DishFood[0]->gameObject()->SetActive(true);
    mg->ChangeSpriteCereal(1);
    Frames(6);  // 0.1 s into the first fade: the second starts
    EXPECT_TRUE(mg->DishFood[1]->gameObject()->ActiveSelf());
    EXPECT_GT(mg->DishFood[1]->color.a, 0.2f);
    EXPECT_LT(mg->DishFood[1]->color.a, 0.6f);
    mg->ChangeSpriteCereal(2);
    Frames(11);  // the first ends (a quarter second): look 0 hidden, the second still fading
    EXPECT_LT(mg->DishFood[2]->color.a, 1.0f);
    EXPECT_FALSE(mg->DishFood[0]->gameObject()->ActiveSelf());
    EXPECT_TRUE(mg->DishFood[2]->gameObject()->ActiveSelf());
    Frames(10);
    EXPECT_FALSE(mg->DishFood[1]->gameObject()->ActiveSelf());
    EXPECT_EQ(mg->DishFood[2]->color.a, 1.0f);
    mg->ChangeSpriteCereal(5);  // no such change
    mg->ChangeSpriteCereal(0);
    Frames(20);
    EXPECT_TRUE(mg->DishFood[2]->gameObject()->ActiveSelf());
}

// ---- a scene that lacks what the controller expects ------------------------------------------

// The real scene file with the named objects taken out.
std::string SceneWithout(const std::string& scene, std::vector<std::string> names) {
    std::ifstream in(std::string(NURSERY_SOURCE_ASSETS) + "/scenes/" + scene + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(ss.str());
    std::function<void(nlohmann::json&)> prune = [&](nlohmann::json& list) {
        for (auto it = list.begin(); it != list.end();) {
            const std::string name = (*it).value("name", "");
            if (std::find(names.begin(), names.end(), name) != names.end()) {
                it = list.erase(it);
                continue;
            }
            if (it->contains("children")) prune((*it)["children"]);
            ++it;
        }
    };
    prune(j["objects"]);
    return j.dump();
}

TEST_F(Meal, ABlenderMealWithoutJugThirdChopSlotAndTissueSaysSoOnceAndStillEnds) {
    const std::string text = SceneWithout("Minigame 5A", {"Jug", "Chop2", "Tissue"});
    rt::E().sceneFactory = [text](const std::string& name) {
        rt::LoadReport rep;
        return rt::BuildScene(name, text, "Minigame 5A without jug", rep);
    };
    rt::LogCapture log;
    Open("Minigame 5A");
    auto* mg = rt::E().FindObjectOfType<Minigame5A>();
    ASSERT_NE(mg, nullptr);
    EXPECT_EQ(log.Count("Minigame 5A: the scene has no jug (BlenderTopPart)"), 1);
    EXPECT_EQ(log.Count("Minigame 5A: the scene has no third chop slot (FruitChops)"), 1)
        << "the slots went with the jug";
    EXPECT_EQ(log.Count("Minigame 5A: the scene has no tissue (cgTissue)"), 1);
    EXPECT_EQ(log.Count("Minigame 5A: the scene has no"), 5);
    rt::GameObject* cam = Go("Main Camera");
    for (int n = 1; n <= 3; ++n) {  // the fruits' messages, as their deliveries send them
        cam->SendMessage("NextPhase", rt::Arg("FruitBlender"));
        cam->SendMessage("ShowChoppedFruitBlender", rt::Arg(n));
    }
    Frames(62);
    Tap(mg->BlenderButton->gameObject());
    Frames(320);  // blended: with no jug the pouring is taken as done
    EXPECT_EQ(Minigame5A::CompletedActionNo, 3);
    Frames(250);
    auto* spoon = Go("Canvas/Spoon")->GetComponent<Spoon>();
    ASSERT_TRUE(spoon->Enabled());
    FeedFive(spoon);  // with no tissue the wiping is taken as done
    Frames(100);
    EXPECT_EQ(Minigame5A::CompletedActionNo, 5);
    EXPECT_TRUE(log.Contains("insert 完成"));
}

TEST_F(Meal, ACerealMealWithoutItsCerealBoxGoesOnWithTheFruit) {
    const std::string text = SceneWithout("Minigame 5B", {"Cereal"});
    rt::E().sceneFactory = [text](const std::string& name) {
        rt::LoadReport rep;
        return rt::BuildScene(name, text, "Minigame 5B without cereal", rep);
    };
    rt::LogCapture log;
    Open("Minigame 5B");
    auto* mg = rt::E().FindObjectOfType<Minigame5B>();
    EXPECT_EQ(log.Count("Minigame 5B: the scene has no cereal box (Cereal)"), 1);
    DragItemTo(mg->Milk.Get(), Go("Canvas/PourPoint"), 10);
    Frames(60 + 60 + 120 + 40);
    EXPECT_EQ(Minigame5B::CompletedActionNo, 2) << "the milk, and the cereal taken as poured";
    Frames(150);
    EXPECT_EQ(DragItem::OneItemEnabledNo, 3);
    EXPECT_FALSE(mg->Milk->ActiveSelf());
}

}  // namespace
