// Independent pieces of loading work run side by side: job(i) for every i in [0, count), on up
// to `maxThreads` threads, the calling thread one of them. Each thread takes the next index
// until none is left; the call returns once every job has finished. A job touches only what
// belongs to its own index and never logs (the log is not shared between threads): whatever a
// job has to say is kept with its result and said by the caller after the call, in index order.
// When no thread can be had, the calling thread does the rest alone.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace rt {

// A phone has four big cores at most: more loading threads only wait on one another.
constexpr size_t kLoadingThreads = 4;

template <class Job>
void RunSideBySide(size_t count, Job&& job, size_t maxThreads = kLoadingThreads) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) job(i);
    };
    const size_t cores =
        std::clamp<size_t>(std::thread::hardware_concurrency(), 1, std::max<size_t>(maxThreads, 1));
    std::vector<std::thread> threads;
    for (size_t t = 1; t < std::min(cores, count); ++t) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& t : threads) t.join();
}

}  // namespace rt
