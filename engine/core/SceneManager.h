// Build list, scene loading and the persistent scene.
//
// A load runs in two halves: preparing (reading and checking the scene's data) and activation
// (destroying the old scene's objects and building the new ones). LoadScene does both at the end
// of the current frame; LoadSceneAsync prepares at the end of this frame and activates at the end
// of a later one, once allowSceneActivation is set. A scene that fails to prepare or build is
// reported through World::ReportFatal and leaves the current scene as it was.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class GameObject;
class World;

/// Builds a prepared scene's objects into `scene`. Returns false and sets `error` on failure.
using SceneBuilder = std::function<bool(Scene& scene, std::string& error)>;
/// Reads and checks the data of the scene named `name`; an empty result means failure.
using SceneSource = std::function<std::optional<SceneBuilder>(const std::string& name, std::string& error)>;

class AsyncOperation {
public:
    /// 0 when requested, 0.9 once prepared, 1 when the scene is active.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    /// When false, a prepared scene waits at 0.9 until it is set again.
    bool allowSceneActivation = true;
    /// Called once when the operation is done (also on failure).
    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    std::string error_;
};

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    /// The scenes a player can reach, by build index.
    void SetBuildList(std::vector<std::string> sceneNames);
    const std::vector<std::string>& buildList() const { return buildList_; }
    /// Scenes for developers: they load by name (their build index is -1) but no build index
    /// reaches them.
    void SetDeveloperScenes(std::vector<std::string> sceneNames) { developerScenes_ = std::move(sceneNames); }
    const std::vector<std::string>& developerScenes() const { return developerScenes_; }
    /// Build index of the scene named `name`, or -1 (developer scenes too).
    int BuildIndexOf(std::string_view name) const;
    /// The scene name for a build index or a name (of the build list or a developer scene), or an
    /// empty string when there is no such scene. A text of digits is read as an index.
    std::string ResolveName(std::string_view nameOrIndex) const;

    void SetSource(SceneSource source) { source_ = std::move(source); }
    /// The source scenes are built from (LoadProject's reads assets/scenes), to wrap in another.
    const SceneSource& source() const { return source_; }

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    Scene& templateScene() { return *templates_; }
    /// Every scene whose objects are live: the active one and the persistent one.
    std::vector<Scene*> loadedScenes();

    std::shared_ptr<AsyncOperation> LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadScene(std::string_view nameOrIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrIndex);
    /// True while a load has been requested and has not finished.
    bool isLoading() const { return !pending_.empty(); }

    void DontDestroyOnLoad(GameObject& object);

    /// Fires after a load made a new scene active: (previous, next).
    Event<Scene&, Scene&> activeSceneChanged;

    /// Frame step 9: prepares and activates requested loads.
    void ProcessLoads();

private:
    struct PendingLoad {
        std::string name;
        int buildIndex = -1;
        bool async = false;
        std::uint64_t preparedFrame = 0;
        std::optional<SceneBuilder> builder;
        std::shared_ptr<AsyncOperation> operation;
    };

    std::shared_ptr<AsyncOperation> Request(std::string_view nameOrIndex, bool async);
    void Fail(PendingLoad& load, const std::string& message);
    bool Activate(PendingLoad& load);

    World& world_;
    std::vector<std::string> buildList_;
    std::vector<std::string> developerScenes_;
    SceneSource source_;
    std::deque<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;
    Scene* templates_ = nullptr;
    std::deque<PendingLoad> pending_;
    int nextSceneId_ = 1;
};

}  // namespace engine
