#pragma once
// Text assets and object templates loaded by path.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/math/math.h"

namespace engine {

class GameObject;
class Transform;

// A registered object template: a builder that fills a fresh root object.
struct Template {
    std::string path;
    explicit operator bool() const { return !path.empty(); }
};
using TemplateBuilder = std::function<void(GameObject& root)>;

class Resources {
public:
    // Text assets live under the content folder's resources/, found by path without extension
    // ("ai_names" reads resources/ai_names.json or .txt). Paths that climb out are refused.
    static std::optional<std::string> LoadText(const std::string& path);
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // A template registered under that path, or an empty one (with a warning).
    static Template LoadTemplate(const std::string& path);
    static bool HasTemplate(const std::string& path);
    static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
};

// Builds a copy of the template as a new object named after it with " (Clone)" rules of the
// engine ("Name(Clone)"); its creation and enable hooks run before this returns.
GameObject* Instantiate(const Template& t);
GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, Transform* parent);

// Queues destruction at the end of the frame (or after a delay in game seconds).
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(GameObject& object, float delay = 0.0f);
class Component;
void Destroy(Component* component, float delay = 0.0f);

template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine
