/*
 * Keeps a scene's root objects in an ordered list that owns them: AddRoot and DetachRoot move
 * ownership in and out together with the object's scene link, while MoveRoot changes only the
 * order.
 */
#include "runtime/core/Scene.h"

#include <algorithm>

namespace rt {

Scene::~Scene() {
    live_ = false;
    // free the newest roots first so references between roots empty out predictably
    while (!roots_.empty()) roots_.pop_back();
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> go) {
    go->Internal_SetScene(this);
    roots_.push_back(std::move(go));
    return roots_.back().get();
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* go) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == go) {
            std::unique_ptr<GameObject> p = std::move(*it);
            roots_.erase(it);
            p->Internal_SetScene(nullptr);
            return p;
        }
    return nullptr;
}

GameObject* Scene::FindRoot(const std::string& name) const {
    for (auto& r : roots_)
        if (r->Name() == name && !r->IsDestroyed()) return r.get();
    return nullptr;
}

GameObject* Scene::FindPath(const std::string& path) const {
    // Without a slash, substr(0, npos) is the whole path and the root is the answer;
    // "Room/Duck/Bill" takes root "Room" and searches "Duck/Bill" below it.
    size_t slash = path.find('/');
    GameObject* root = FindRoot(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return root->Find(path.substr(slash + 1));
}

int Scene::RootIndex(const GameObject* go) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == go) return int(i);
    return -1;
}

void Scene::MoveRoot(GameObject* go, int index) {
    int cur = RootIndex(go);
    if (cur < 0) return;
    std::unique_ptr<GameObject> p = std::move(roots_[cur]);
    roots_.erase(roots_.begin() + cur);
    // The index counts in the list without the moved root: moving A of A, B, C to 2 leaves B, C,
    // so it lands at the end.
    index = std::clamp(index, 0, int(roots_.size()));
    roots_.insert(roots_.begin() + index, std::move(p));
}

}  // namespace rt
