#pragma once
// Scenes: a build list of (index, name, path, builder). A builder creates the scene's entities
// and templates; the engine runs the lifecycle once it returns.

#include <functional>
#include <string>
#include <vector>

namespace pel {

class Engine;
class Entity;

class SceneBuilder {
public:
    explicit SceneBuilder(Engine& engine) : engine_(engine) {}
    // A live entity of the scene (its components' OnCreate runs after the builder returns).
    Entity& Create(std::string name, Entity* parent = nullptr);
    // A template: kept out of the live scene, cloned into it by game code.
    Entity& Template(std::string name, Entity* parent = nullptr);
    Engine& GetEngine() const { return engine_; }

private:
    Engine& engine_;
};

struct SceneInfo {
    int index = 0;
    std::string name;
    std::string path;
    std::function<void(SceneBuilder&)> build;
    // Listed scenes form the build list the menu and --list-scenes show; others (a gallery, a
    // test scene) are reachable by index or name only.
    bool listed = true;
    // Optional: starts work the scene's first frame will need (on worker threads) when the
    // program opens on this scene, before the window is up.
    std::function<void()> prepare = {};
};

class BuildList {
public:
    void Add(SceneInfo info) { scenes_.push_back(std::move(info)); }
    const SceneInfo* ByIndex(int index) const;
    const SceneInfo* ByName(const std::string& name) const;
    // Listed scenes in index order.
    std::vector<const SceneInfo*> Listed() const;
    const std::vector<SceneInfo>& All() const { return scenes_; }

private:
    std::vector<SceneInfo> scenes_;
};

}  // namespace pel
