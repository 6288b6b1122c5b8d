#pragma once
// Scenes: a registry of scene builders by name and build index, and the loaded scenes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class SceneData;

enum class LoadSceneMode { Single, Additive };

// A value handle to a loaded (or once loaded) scene; stale handles read as invalid.
struct Scene {
    uint64_t id = 0;

    bool IsValid() const;
    bool isLoaded() const;
    std::string name() const;
    int buildIndex() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const;
    // Creates a root object in this scene (what scene builders use).
    GameObject& Create(std::string name = "GameObject") const;

    friend bool operator==(const Scene&, const Scene&) = default;
};

using SceneBuilder = std::function<void(Scene&)>;

// Progress of an asynchronous scene load or unload. Loads stop at 0.9 until activation is allowed.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    int priority = 0;
    // Called once the operation is done.
    std::function<void(AsyncOperation&)> completed;

private:
    friend class Runtime;
    float progress_ = 0.0f;
    bool done_ = false;
};

class SceneManager {
public:
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Null (with a warning) when no such scene is registered.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(const std::string& name);
    static Scene GetSceneByBuildIndex(int buildIndex);
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static int sceneCountInBuildSettings();
    static void MoveGameObjectToScene(GameObject& object, Scene scene);

    // Called after a scene has been built and its objects woken, before their first frame.
    using LoadedListener = std::function<void(Scene, LoadSceneMode)>;
    static int AddSceneLoaded(LoadedListener listener);
    static void RemoveSceneLoaded(int token);
};

// Keeps an object (its whole hierarchy) alive across single scene loads.
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine
