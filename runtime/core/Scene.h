// A loaded scene: its name and its root objects. The engine keeps the active scene and one
// persistent scene that holds the objects marked to survive scene loads.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/GameObject.h"

namespace rt {

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& Name() const { return name_; }
    bool Live() const { return live_; }
    void SetLive(bool on) { live_ = on; }
    GameObject* AddRoot(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> DetachRoot(GameObject* go);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    GameObject* FindRoot(const std::string& name) const;
    GameObject* FindPath(const std::string& path) const;  // first element is a root; inactive too
    int RootIndex(const GameObject* go) const;
    void MoveRoot(GameObject* go, int index);

  private:
    std::string name_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace rt
