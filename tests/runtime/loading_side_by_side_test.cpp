// Loading work run side by side: every job runs exactly once, on no more threads than allowed,
// and the call returns only when all are done.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "runtime/core/SideBySide.h"

namespace {

TEST(SideBySide, EveryJobRunsOnceOnAtMostTheThreadsAllowed) {
    struct Case {
        size_t count, maxThreads;
    };
    for (Case c : {Case{0, 4}, Case{1, 4}, Case{3, 4}, Case{200, 4}, Case{50, 1}, Case{50, 0}}) {
        SCOPED_TRACE(std::to_string(c.count) + " jobs, " + std::to_string(c.maxThreads));
        std::vector<std::atomic<int>> runs(c.count);
        std::mutex m;
        std::set<std::thread::id> threads;
        rt::RunSideBySide(
            c.count,
            [&](size_t i) {
                runs[i].fetch_add(1);
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                std::lock_guard<std::mutex> lock(m);
                threads.insert(std::this_thread::get_id());
            },
            c.maxThreads);
        for (size_t i = 0; i < c.count; ++i) EXPECT_EQ(runs[i].load(), 1) << i;
        EXPECT_LE(threads.size(), std::max<size_t>(c.maxThreads, 1));
        if (c.maxThreads <= 1 && c.count > 0) {
            EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
        }
    }
}

}  // namespace
