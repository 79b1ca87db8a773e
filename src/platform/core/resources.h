#pragma once
#include <functional>
#include <string>
#include <vector>

namespace portolan {

class GameObject;
class Transform;

/// Object templates by resource path ("Boats/Engines/Tanker_Ship_0", "Popups/SettingsPopup").
/// A template is a builder that fills a fresh object; every instantiation builds independently,
/// and the object's components are awoken only once the builder has finished.
class Resources {
public:
    using Builder = std::function<void(GameObject&)>;

    static void RegisterTemplate(const std::string& path, Builder builder);
    static bool HasTemplate(const std::string& path);
    /// Forgets a template (tests that follow a screen's way when a template is missing).
    static void UnregisterTemplate(const std::string& path);
    static std::vector<std::string> TemplatePaths(const std::string& prefix = {});
    /// Builds the template under `parent` (or as a root of the active scene). A missing template logs
    /// and returns nullptr. The object is named after the path's last segment.
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
    /// Absolute path of a read-only content file ("XML/GameTextXML" -> <content>/XML/GameTextXML).
    static std::string ContentPath(const std::string& relative);
    static void SetContentRoot(const std::string& root);
    static const std::string& ContentRoot();
};

/// Builds an object in one go: the builder runs with activation held back, then Awake and OnEnable
/// run over the whole new hierarchy. Scenes and templates use it.
GameObject* BuildObject(const std::string& name, Transform* parent, const std::function<void(GameObject&)>& builder);

} // namespace portolan
