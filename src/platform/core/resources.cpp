/*
 * Maps path strings to builder functions and turns them into live objects, and joins content file
 * paths to a root folder. Instantiate() looks up the builder and hands it to BuildObject(), which
 * brackets creation and filling between BeginBuild() and EndBuild().
 */
#include "platform/core/resources.h"

#include <map>

#include "platform/core/game_object.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"

namespace portolan {
namespace {

struct ResourceState {
    std::map<std::string, Resources::Builder> templates;
    std::string contentRoot = PORTOLAN_CONTENT_DIR;
};

ResourceState& ResourceGlobals() {
    static ResourceState state;
    return state;
}

} // namespace

GameObject* BuildObject(const std::string& name, Transform* parent, const std::function<void(GameObject&)>& builder) {
    Lifecycle::BeginBuild();
    GameObject* object = GameObject::Create(name, parent);
    // Hooks run by EndBuild() may destroy the object; the handle then yields null instead of a
    // dangling pointer.
    Ref<GameObject> alive(object);
    builder(*object);
    Lifecycle::EndBuild();
    return alive.Get();
}

void Resources::RegisterTemplate(const std::string& path, Builder builder) {
    ResourceGlobals().templates[path] = std::move(builder);
}

bool Resources::HasTemplate(const std::string& path) {
    return ResourceGlobals().templates.count(path) > 0;
}

void Resources::UnregisterTemplate(const std::string& path) {
    ResourceGlobals().templates.erase(path);
}

std::vector<std::string> Resources::TemplatePaths(const std::string& prefix) {
    std::vector<std::string> paths;
    // The map is sorted, so paths come out in order. The prefix is plain text, not whole segments:
    // "Boats/Eng" matches "Boats/Engines/X".
    for (auto& [path, builder] : ResourceGlobals().templates)
        if (path.compare(0, prefix.size(), prefix) == 0) paths.push_back(path);
    return paths;
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
    auto it = ResourceGlobals().templates.find(path);
    if (it == ResourceGlobals().templates.end()) {
        Log::Error("Template not found: " + path);
        return nullptr;
    }
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Copied so that a builder which replaces or removes its own template does not destroy the
    // function while it runs.
    Builder builder = it->second;
    return BuildObject(name, parent, builder);
}

std::string Resources::ContentPath(const std::string& relative) {
    if (relative.empty()) return ResourceGlobals().contentRoot;
    // Adds a slash only if missing: root "/data" gives "/data/a.xml" for both "a.xml" and
    // "/a.xml".
    return ResourceGlobals().contentRoot + (relative.front() == '/' ? "" : "/") + relative;
}

void Resources::SetContentRoot(const std::string& root) {
    ResourceGlobals().contentRoot = root;
}

const std::string& Resources::ContentRoot() {
    return ResourceGlobals().contentRoot;
}

} // namespace portolan
