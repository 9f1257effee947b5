// End-to-end runs of undressing and dressing ("Minigame 1") on the real binary: autoplay for
// every baby finishes (the completion line once, the bridge's changeState(3)), and a script of
// wrong moves: the onesie let go away from the basket glides back onto the baby, a category
// button tapped while the baby still wears its dirty things changes nothing, and once both are
// in the basket the socks cannot go on before the diaper.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

const std::vector<std::string> kDressing = {"--scene", "Minigame 1", "--slot", "0"};

double X(const json& dump, const std::string& path) {
    const json* o = Find(dump, path);
    return o ? (*o)["position"][0].get<double>() : 1e9;
}

class E2eDressingAutoplay : public ::testing::TestWithParam<int> {};

TEST_P(E2eDressingAutoplay, EveryBabyIsUndressedAndDressedToTheEnd) {
    std::vector<std::string> extra = kDressing;
    extra.insert(extra.end(), {"--baby", std::to_string(GetParam()), "--autoplay"});
    TempDir dir;
    RunResult r = RunGame(dir, {.seconds = 20, .extra = extra});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.LogCount("insert 完成"), 1) << r.log;
    EXPECT_TRUE(r.LogHas("changeState3")) << r.log;
    EXPECT_EQ(r.LogCount("autoplay: drag a dirty piece to the basket"), 2) << r.log;
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(r.LogCount("autoplay: drag an item of category " + std::to_string(c)), 1)
            << r.log;
}

INSTANTIATE_TEST_SUITE_P(Babies, E2eDressingAutoplay, ::testing::Values(1, 2, 4, 5));

// Reference canvas 1920x1080, y down; (300, 300) is far from everything. The onesie covers the
// diaper, so the diaper cannot be taken first; the unit tests try that turn rule directly.
TEST(E2eDressing, WrongDropsGoBackButtonsWaitForTheDirtyThingsAndLaterCategoriesWait) {
    const std::string script =
        "2.5 drag @Canvas/Baby/DirtyOnesie 300 300 0.8\n"
        "4.5 tap @Canvas/RightMenu/Category3\n"
        "5.5 drag @Canvas/Baby/DirtyOnesie @Canvas/Basket/Point 1.0\n"
        "8.5 drag @Canvas/Baby/DirtyDiaper @Canvas/Basket/Point 1.0\n"
        "12.0 tap @Canvas/RightMenu/Category3\n"
        "13.0 drag @Canvas/TopMenu/View/Content/M03_01 @Canvas/Baby/SocksPlace 1.0\n";
    struct Stage {
        double seconds;
        double fill;
        bool onesieOn, diaperOn;
    };
    TempDir before;
    RunResult start = RunGame(before, {.seconds = 2.4, .extra = kDressing});
    ASSERT_TRUE(start.dump.is_object()) << start.dumpError;
    for (Stage st : {Stage{5.4, 0.0, true, true}, Stage{8.4, 1.0 / 6, false, true},
                     Stage{11.9, 2.0 / 6, false, false}, Stage{15.5, 2.0 / 6, false, false}}) {
        SCOPED_TRACE("at " + std::to_string(st.seconds) + " s");
        TempDir dir;
        RunResult r = RunGame(dir, {.seconds = st.seconds, .input = script, .extra = kDressing});
        ASSERT_EQ(r.exitCode, 0) << r.log;
        ASSERT_TRUE(r.dump.is_object()) << r.dumpError;
        EXPECT_FALSE(r.LogHas("input: target not found")) << r.log;
        EXPECT_NEAR(Fill(r.dump), st.fill, 0.02);
        EXPECT_EQ(Find(r.dump, "Canvas/Baby/DirtyOnesie") != nullptr, st.onesieOn);
        EXPECT_EQ(Find(r.dump, "Canvas/Baby/DirtyDiaper") != nullptr, st.diaperOn);
        if (st.onesieOn) {  // back on the baby after the wrong drop
            EXPECT_NEAR(X(r.dump, "Canvas/Baby/DirtyOnesie"),
                        X(start.dump, "Canvas/Baby/DirtyOnesie"), 1e-4);
        }
        const json* socks = Find(r.dump, "Canvas/Baby/SocksPlace");
        ASSERT_NE(socks, nullptr);
        EXPECT_EQ(socks->value("children", json::array()).size(), 0u)
            << "no socks before the diaper";
        EXPECT_FALSE(r.LogHas("insert 完成"));
    }
}

}  // namespace
}  // namespace e2e
