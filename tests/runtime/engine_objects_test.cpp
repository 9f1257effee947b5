// Scene objects across their lifetime: references to destroyed objects and components read as
// empty (right away, at the end of the frame, or after a delay), template copies follow their
// own inner references, and reparenting keeps where an object is on screen.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/Log.h"
#include "tests/runtime/TestScripts.h"

namespace {

using tst::EngineTest;
using tst::Trace;

class EngineObjects : public EngineTest {};

// Destroys a parent and checks its child through handles of three types, one of them to the
// component's base class, since destruction has to reach the whole subtree and every kind of
// handle.
TEST_F(EngineObjects, DestroyedObjectAndItsComponentsReadAsEmptyAfterTheFrame) {
    rt::GameObject* go = rt::E().CreateObject("Toy");
    rt::GameObject* child = rt::E().CreateObject("Wheel", go);
    auto* probe = child->AddComponent<tst::HookProbe>();
    rt::Handle<rt::GameObject> hGo(go), hChild(child);
    rt::Handle<tst::HookProbe> hProbe(probe);
    rt::Handle<rt::Component> hAsComponent(probe);
    // This frame gets Start out of the way and leaves 0.0167 s on the fixed clock. The next frame
    // brings it to 0.0333 s, past one 0.02 s step, which is why FixedUpdate appears in the trace
    // below.
    Frames(1);
    Trace().clear();

    rt::E().Destroy(go);
    EXPECT_TRUE(hGo && hChild && hProbe);  // alive until the end of this frame
    Frames(1);
    EXPECT_FALSE(hGo);
    EXPECT_FALSE(hChild);
    EXPECT_FALSE(hProbe);
    EXPECT_FALSE(hAsComponent);
    EXPECT_EQ(hProbe.Get(), nullptr);
    EXPECT_EQ(rt::E().Find("Toy"), nullptr);
    // its last frame still updated, then it was switched off and destroyed exactly once
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"Wheel:FixedUpdate", "Wheel:Update", "Wheel:LateUpdate",
                                        "Wheel:OnDisable", "Wheel:OnDestroy"}));
    Trace().clear();
    Frames(2);
    EXPECT_TRUE(Trace().empty());
    // a new object may reuse the slot: the old handles stay empty
    rt::GameObject* again = rt::E().CreateObject("Again");
    EXPECT_FALSE(hGo);
    EXPECT_FALSE(hChild);
    // Even if the new object sits at the same slot, the old handle must not resolve to it: a slot
    // gets a new generation when it is reused.
    EXPECT_NE(hGo.Get(), again);
}

TEST_F(EngineObjects, DestroyedComponentLeavesItsObject) {
    rt::GameObject* go = rt::E().CreateObject("Toy");
    auto* probe = go->AddComponent<tst::HookProbe>();
    rt::Handle<tst::HookProbe> h(probe);
    // Destroying a component is also put off to the end of the frame, so the handle still reads as
    // set on the next line.
    rt::E().Destroy(probe);
    EXPECT_TRUE(h);
    Frames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(go->GetComponent<tst::HookProbe>(), nullptr);
    EXPECT_EQ(rt::E().Find("Toy"), go);
}

TEST_F(EngineObjects, DelayedDestroyWaitsForItsTime) {
    rt::GameObject* go = rt::E().CreateObject("Splash");
    rt::Handle<rt::GameObject> h(go);
    rt::E().Destroy(go, 0.5);
    // 29 frames are 0.483 s, just short of the delay; the 30th reaches 0.5 s.
    Frames(29);
    EXPECT_TRUE(h);
    Frames(1);  // 0.5 s
    EXPECT_FALSE(h);
}

TEST_F(EngineObjects, DestroyImmediateEmptiesHandlesAtOnce) {
    rt::GameObject* go = rt::E().CreateObject("Toy");
    go->AddComponent<tst::HookProbe>();
    rt::Handle<rt::GameObject> h(go);
    rt::E().DestroyImmediate(go);
    EXPECT_FALSE(h);
    // The probe was destroyed before its first Start, so this frame checks that the loop runs on
    // without it.
    Frames(1);
}

// Builds a template of three nested objects whose RefHolder points both inside and outside the
// tree, then checks where the same fields of the copy point. References into the template must
// move to the matching part of the copy, and the others must stay as they are.
TEST_F(EngineObjects, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
    rt::GameObject* outside = rt::E().CreateObject("Shelf");
    rt::GameObject* tmpl = rt::E().CreateObject("Toy");
    rt::GameObject* wheel = rt::E().CreateObject("Wheel", tmpl);
    rt::GameObject* light = rt::E().CreateObject("Light", wheel);
    // Switched off so that the copy can show that the active flag is carried over too.
    light->SetActive(false);
    auto* img = wheel->AddComponent<rt::Image>();
    img->color = {0.5f, 0.25f, 1, 1};
    tmpl->SetLocalPosition({2, 3, 0});
    wheel->SetLocalPosition({1, 0, 0});
    auto* holder = tmpl->AddComponent<tst::RefHolder>();
    holder->inner.Reset(wheel);
    holder->outer.Reset(outside);
    holder->innerImage.Reset(img);
    // The list mixes a grandchild, an outside object and the template's own root, so that each
    // element has to be remapped on its own.
    holder->list = {rt::Handle<rt::GameObject>(light), rt::Handle<rt::GameObject>(outside),
                    rt::Handle<rt::GameObject>(tmpl)};
    holder->count = 42;

    // Shelf is both the new parent and the target of outer references; being above the copy does
    // not make it part of the copied tree.
    rt::GameObject* copy = rt::E().Instantiate(tmpl, outside);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, tmpl);
    EXPECT_EQ(copy->Parent(), outside);
    rt::GameObject* cWheel = copy->FindChild("Wheel");
    ASSERT_NE(cWheel, nullptr);
    rt::GameObject* cLight = cWheel->FindChild("Light");
    ASSERT_NE(cLight, nullptr);
    EXPECT_FALSE(cLight->ActiveSelf());
    auto* ch = copy->GetComponent<tst::RefHolder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->count, 42);
    EXPECT_EQ(ch->inner.Get(), cWheel);
    EXPECT_EQ(ch->outer.Get(), outside);
    // A component reference lands on the component of the matching copied object, here the Image
    // on the new Wheel.
    EXPECT_EQ(ch->innerImage.Get(), cWheel->GetComponent<rt::Image>());
    EXPECT_FLOAT_EQ(cWheel->GetComponent<rt::Image>()->color.g, 0.25f);
    ASSERT_EQ(ch->list.size(), 3u);
    EXPECT_EQ(ch->list[0].Get(), cLight);
    EXPECT_EQ(ch->list[1].Get(), outside);
    EXPECT_EQ(ch->list[2].Get(), copy);
    // the template keeps its own references
    EXPECT_EQ(holder->inner.Get(), wheel);
    EXPECT_EQ(holder->innerImage.Get(), img);
    EXPECT_EQ(holder->list[2].Get(), tmpl);
    // local transforms are copied
    EXPECT_FLOAT_EQ(copy->LocalPosition().x, 2);
    EXPECT_FLOAT_EQ(cWheel->LocalPosition().x, 1);
    // the copy is live: its scripts start and update
    auto* probe = copy->AddComponent<tst::HookProbe>();
    (void)probe;
    // Cleared after AddComponent, because Awake and OnEnable run while the component is being
    // added to an active object. The first frame is shorter than a fixed step, so no FixedUpdate
    // is expected.
    Trace().clear();
    Frames(1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Toy(Clone):Start", "Toy(Clone):Update",
                                                 "Toy(Clone):LateUpdate"}));
}

TEST_F(EngineObjects, InstantiatedScriptsGetAwakeEnableAndStart) {
    rt::GameObject* tmpl = rt::E().CreateObject("Tmpl");
    // Switched off before the probe is added, so the template's own script never wakes and the
    // trace holds hooks of the copy alone.
    tmpl->SetActive(false);
    tmpl->AddComponent<tst::HookProbe>();
    Trace().clear();
    rt::GameObject* a = rt::E().Instantiate(tmpl, nullptr);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_TRUE(Trace().empty());  // an inactive copy wakes when it is switched on
    a->SetActive(true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Tmpl(Clone):Awake", "Tmpl(Clone):OnEnable"}));
    Trace().clear();
    Frames(1);
    EXPECT_EQ(Trace().front(), "Tmpl(Clone):Start");
}

// Local transform given to the parent "Hand", with the rotation in degrees; a negative scale
// mirrors that axis, and the label names the row in failure messages.
struct ParentCase {
    const char* what;
    rt::Vec3 pos;
    float rot;
    rt::Vec3 scale;
};

// Moves a toy from the scene root under a transformed parent and back, with its world position
// kept both times. The parent hangs under a shifted and turned Room, so the conversion has to go
// through the whole chain and not just the direct parent.
TEST_F(EngineObjects, SetParentKeepsWorldPosition) {
    const ParentCase cases[] = {
        {"plain", {1, 2, 0}, 0, {1, 1, 1}},
        {"rotated", {1, 2, 0}, 90, {1, 1, 1}},
        {"scaled", {-3, 0.5f, 0}, 0, {2, 0.5f, 1}},
        {"mirrored", {4, -1, 0}, 0, {-1, 1, 1}},
        {"rotated, scaled, mirrored", {0.5f, 0.5f, 0}, 30, {-2, 1.5f, 1}},
        {"upside down", {0, 0, 0}, 180, {1, 1, 1}},
    };
    for (const ParentCase& c : cases) {
        rt::E().Reset();
        rt::GameObject* grand = rt::E().CreateObject("Room");
        grand->SetLocalPosition({0.25f, -0.75f, 0});
        grand->SetLocalRotation(-15);
        rt::GameObject* parent = rt::E().CreateObject("Hand", grand);
        parent->SetLocalPosition(c.pos);
        parent->SetLocalRotation(c.rot);
        parent->SetLocalScale(c.scale);
        rt::GameObject* toy = rt::E().CreateObject("Toy");
        toy->SetPosition({3, 1, 0});
        rt::Vec3 before = toy->Position();

        toy->SetParent(parent, true);
        EXPECT_EQ(toy->Parent(), parent) << c.what;
        rt::Vec3 after = toy->Position();
        EXPECT_NEAR(after.x, before.x, 1e-4) << c.what;
        EXPECT_NEAR(after.y, before.y, 1e-4) << c.what;

        // now it follows the parent
        parent->SetLocalPosition({c.pos.x + 1, c.pos.y, 0});
        // Moving the Hand by 1 along the Room's x axis, which is turned by 15 degrees, shifts the
        // toy by about 0.966 + 0.259 = 1.22 in summed x and y, whatever the Hand's own turn and
        // scale.
        EXPECT_GT(std::fabs(toy->Position().x - before.x) + std::fabs(toy->Position().y - before.y),
                  0.1f)
            << c.what;
        // The Hand has to go back first, or the toy would be detached at the shifted place and
        // fail the comparison with its starting position.
        parent->SetLocalPosition(c.pos);

        // and back to the scene root, still in place, unscaled
        toy->SetParent(nullptr, true);
        EXPECT_EQ(toy->Parent(), nullptr) << c.what;
        EXPECT_NEAR(toy->Position().x, before.x, 1e-4) << c.what;
        EXPECT_NEAR(toy->Position().y, before.y, 1e-4) << c.what;
        // Compares magnitudes, so the mirrored row with scale -1, 1 is included, while 2, 0.5 and
        // -2, 1.5 are left out.
        if (std::fabs(c.scale.x) == std::fabs(c.scale.y)) {
            // without shear the round trip also gives back size and turn
            EXPECT_NEAR(toy->LossyScale().x, 1, 1e-4) << c.what;
            EXPECT_NEAR(toy->LossyScale().y, 1, 1e-4) << c.what;
            // The remainder folds whole turns away, so a rotation of 359.9995 counts as -0.0005
            // and passes.
            EXPECT_NEAR(std::remainder(toy->Rotation(), 360.0f), 0, 1e-3)
                << c.what << " scale " << toy->LocalScale().x << "," << toy->LocalScale().y;
        }
    }
}

TEST_F(EngineObjects, SetParentWithoutKeepingWorldKeepsLocalValues) {
    rt::GameObject* parent = rt::E().CreateObject("Hand");
    parent->SetLocalPosition({5, 5, 0});
    parent->SetLocalScale({2, 2, 1});
    rt::GameObject* toy = rt::E().CreateObject("Toy");
    toy->SetLocalPosition({1, 0, 0});
    toy->SetParent(parent, false);
    EXPECT_FLOAT_EQ(toy->LocalPosition().x, 1);
    // The local offset is now read in the parent's space: x is 5 + 2 * 1 = 7 and y is 5 + 2 * 0 =
    // 5.
    EXPECT_NEAR(toy->Position().x, 7, 1e-4);
    EXPECT_NEAR(toy->Position().y, 5, 1e-4);
    // a loop is refused
    parent->SetParent(toy, true);
    // The toy is already a child of this object, so accepting it as parent would close a cycle;
    // the call leaves the object at the scene root.
    EXPECT_EQ(parent->Parent(), nullptr);
}

}  // namespace
