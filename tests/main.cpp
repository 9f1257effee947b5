// The test runner: the engine's systems are installed once, as the game's start does, before
// any test runs frames.
#include <gtest/gtest.h>

#include "runtime/components/Systems.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    rt::InstallSystems();
    return RUN_ALL_TESTS();
}
