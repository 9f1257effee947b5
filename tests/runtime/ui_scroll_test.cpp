// The horizontal scroll view and layout on a real scene: a row of children laid out with
// spacing, the normalized position mapping both ways, and a real pointer drag moving the
// content, clamped at both ends. Buttons bound by name call their method with the argument.
#include <gtest/gtest.h>

#include "runtime/core/SceneLoader.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/ScrollRect.h"
#include "tests/runtime/TestScripts.h"

namespace {

// Receives the button's bound call.
class TapTarget : public rt::Script {
  public:
    void Tapped(int v) { tst::Note(gameObject()->Name() + ":Tapped(" + std::to_string(v) + ")"); }
    static void Reflect(rt::ClassBuilder<TapTarget>& b) { b.Method("Tapped", &TapTarget::Tapped); }
};
const bool kTapTarget = rt::Registry::Register<TapTarget>("TapTarget");

// Screen 1920x1080: one canvas unit is one pixel; the canvas centre is pixel (960, 540).
// The viewport is 1000 wide; five 300-wide items with 50 spacing make 1700: 700 to scroll.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "View", "rect": {"size": [1000, 300]},
     "components": [{"type": "Image"}, {"type": "ScrollRect", "content": "Canvas/View/Content"}],
     "children": [
       {"name": "Content", "rect": {"anchor": [0, 0.5], "pivot": [0, 0.5], "size": [0, 300]},
        "components": [{"type": "HorizontalLayoutGroup", "spacing": 50}],
        "children": [
          {"name": "A", "rect": {"size": [300, 300]}}, {"name": "B", "rect": {"size": [300, 300]}},
          {"name": "C", "rect": {"size": [300, 300]}}, {"name": "D", "rect": {"size": [300, 300]}},
          {"name": "E", "rect": {"size": [300, 300]}}]}]},
    {"name": "Pick", "rect": {"pos": [0, -400], "size": [200, 100]},
     "components": [{"type": "Image"},
                    {"type": "Button", "onClick": [{"target": "Canvas/Pick", "method": "Tapped", "arg": 7}]},
                    {"type": "TapTarget"}]}]}]})";

class UiScroll : public tst::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        rt::Screen::width = 1920;
        rt::Screen::height = 1080;
        rt::E().sceneFactory = [](const std::string& name) {
            rt::LoadReport report;
            auto s = rt::BuildScene(name, kScene, "fixture.json", report);
            EXPECT_TRUE(report.errors.empty())
                << (report.errors.empty() ? "" : report.errors.front());
            return s;
        };
        ASSERT_TRUE(rt::E().LoadSceneNow("Scroll"));
        Frames(1);
        view_ = rt::E().Find("Canvas/View")->GetComponent<rt::ScrollRect>();
        content_ = rt::E().Find("Canvas/View/Content");
    }
    static void Push(rt::RawInput::Type t, float x, float y) { rt::Input::Get().Push({t, {x, y}}); }
    rt::ScrollRect* view_ = nullptr;
    rt::GameObject* content_ = nullptr;
};

TEST_F(UiScroll, LayoutPlacesChildrenLeftToRightWithSpacingAndFitsTheContent) {
    EXPECT_FLOAT_EQ(content_->RectSize().x, 5 * 300 + 4 * 50);
    float x[5];
    for (int i = 0; i < 5; ++i) x[i] = content_->Child(i)->LocalPosition().x;
    for (int i = 1; i < 5; ++i) EXPECT_FLOAT_EQ(x[i] - x[i - 1], 350) << "child " << i;
}

TEST_F(UiScroll, NormalizedPositionMapsToTheContentOffsetBothWays) {
    struct Case {
        float set, offset;
    } cases[] = {{0, 0}, {0.5f, -350}, {1, -700}, {1.5f, -700}, {-1, 0}};
    for (auto c : cases) {
        view_->SetHorizontalNormalizedPosition(c.set);
        EXPECT_FLOAT_EQ(content_->AnchoredPosition().x, c.offset) << "set " << c.set;
        EXPECT_FLOAT_EQ(view_->HorizontalNormalizedPosition(), c.offset / -700) << "set " << c.set;
    }
}

TEST_F(UiScroll, APointerDragMovesTheContentAndStopsAtTheEnds) {
    // drag left by 200 px across a few frames: the content follows
    Push(rt::RawInput::Down, 960, 540);
    rt::E().Frame(1.0 / 60);
    for (int i = 1; i <= 4; ++i) {
        Push(rt::RawInput::Move, 960 - 50.0f * i, 540);
        rt::E().Frame(1.0 / 60);
    }
    EXPECT_NEAR(content_->AnchoredPosition().x, -200, 0.5) << "the content follows the finger";
    EXPECT_NEAR(view_->HorizontalNormalizedPosition(), 200.0f / 700, 1e-3);
    Push(rt::RawInput::Up, 760, 540);
    Frames(120);  // let the fling run out
    float afterFling = content_->AnchoredPosition().x;
    EXPECT_LE(afterFling, -200) << "a fling keeps going the same way";
    EXPECT_GE(afterFling, -700) << "never past the right end";
    // a long drag to the right cannot move past the left end
    Push(rt::RawInput::Down, 700, 540);
    rt::E().Frame(1.0 / 60);
    Push(rt::RawInput::Move, 1900, 540);
    rt::E().Frame(1.0 / 60);
    Push(rt::RawInput::Up, 1900, 540);
    Frames(60);
    EXPECT_FLOAT_EQ(content_->AnchoredPosition().x, 0);
}

TEST_F(UiScroll, AButtonTapCallsItsBoundMethodWithTheArgument) {
    tst::Trace().clear();
    Push(rt::RawInput::Down, 960, 140);  // screen y counts up from the bottom
    rt::E().Frame(1.0 / 60);
    Push(rt::RawInput::Up, 960, 140);
    rt::E().Frame(1.0 / 60);
    auto& t = tst::Trace();
    EXPECT_NE(std::find(t.begin(), t.end(), "Pick:Tapped(7)"), t.end())
        << ::testing::PrintToString(t);
}

}  // namespace
