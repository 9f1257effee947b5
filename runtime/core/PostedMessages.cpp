/*
 * Holds messages in one queue under a mutex until the main thread takes them. The target is looked
 * up by name at delivery, not when posted, so it may appear or vanish in between.
 */
#include "runtime/core/PostedMessages.h"

#include <mutex>
#include <vector>

#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace rt {
namespace {
struct Posted {
    std::string object, method, arg;
};
std::mutex& Lock() {
    static std::mutex m;
    return m;
}
std::vector<Posted>& Queue() {
    static std::vector<Posted> q;
    return q;
}
}  // namespace

void PostMessage(std::string objectName, std::string method, std::string arg) {
    std::lock_guard<std::mutex> g(Lock());
    Queue().push_back({std::move(objectName), std::move(method), std::move(arg)});
}

void DeliverPostedMessages() {
    std::vector<Posted> batch;
    {
        std::lock_guard<std::mutex> g(Lock());
        // Takes the whole queue and frees the lock before any receiver runs: a receiver may post
        // again without deadlock, and its message waits for the next delivery.
        batch.swap(Queue());
    }
    for (auto& p : batch) {
        GameObject* go = Engine::Get().Find(p.object);
        if (!go) {
            Log("message " + p.method + " for \"" + p.object + "\": no such object");
            continue;
        }
        go->SendMessage(p.method, p.arg.empty() ? Arg() : Arg(p.arg), true);
    }
}

}  // namespace rt
