// Scene requests, preparation and activation.
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// The untitled scene makes active_ valid before the first load, so Activate can count on a
// previous scene. The raw pointers stay good while scenes_ grows and shrinks because it holds the
// scenes by unique_ptr.
SceneManager::SceneManager(World& world) : world_(world) {
    scenes_.push_back(std::make_unique<Scene>(world, nextSceneId_++, "DontDestroyOnLoad", -1, SceneKind::Persistent));
    persistent_ = scenes_.back().get();
    scenes_.push_back(std::make_unique<Scene>(world, nextSceneId_++, "Templates", -1, SceneKind::Templates));
    templates_ = scenes_.back().get();
    scenes_.push_back(std::make_unique<Scene>(world, nextSceneId_++, "Untitled", -1, SceneKind::Regular));
    active_ = scenes_.back().get();
}

SceneManager::~SceneManager() = default;

void SceneManager::SetBuildList(std::vector<std::string> sceneNames) { buildList_ = std::move(sceneNames); }

int SceneManager::BuildIndexOf(std::string_view name) const {
    // A name listed twice gives its first place.
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

std::string SceneManager::ResolveName(std::string_view nameOrIndex) const {
    int index = -1;
    const char* end = nameOrIndex.data() + nameOrIndex.size();
    auto [ptr, ec] = std::from_chars(nameOrIndex.data(), end, index);
    // The number must use up the whole text: "2" is an index, "2b" a name. "-1" also counts as a
    // number and, being out of range, gives the empty string.
    if (!nameOrIndex.empty() && ec == std::errc() && ptr == end)
        return index >= 0 && index < static_cast<int>(buildList_.size()) ? buildList_[index] : std::string();
    const bool developer = std::find(developerScenes_.begin(), developerScenes_.end(), nameOrIndex) != developerScenes_.end();
    return BuildIndexOf(nameOrIndex) >= 0 || developer ? std::string(nameOrIndex) : std::string();
}

std::vector<Scene*> SceneManager::loadedScenes() { return {active_, persistent_}; }

// Going through text leaves the range check to ResolveName, so a bad index fails like an unknown
// name.
std::shared_ptr<AsyncOperation> SceneManager::LoadScene(int buildIndex) { return LoadScene(std::to_string(buildIndex)); }
std::shared_ptr<AsyncOperation> SceneManager::LoadScene(std::string_view nameOrIndex) { return Request(nameOrIndex, false); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return LoadSceneAsync(std::to_string(buildIndex));
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameOrIndex) {
    return Request(nameOrIndex, true);
}

std::shared_ptr<AsyncOperation> SceneManager::Request(std::string_view nameOrIndex, bool async) {
    PendingLoad load;
    load.name = ResolveName(nameOrIndex);
    load.buildIndex = BuildIndexOf(load.name);
    load.async = async;
    load.operation = std::make_shared<AsyncOperation>();
    // A second owner for the caller, since load is moved into the queue below.
    auto operation = load.operation;
    // An unknown name fails here and is never queued. completed has then fired before the caller
    // receives the operation, so the caller learns of it from isDone and failed.
    if (load.name.empty()) {
        Fail(load, Concat("scene '", nameOrIndex, "' is not in the build list (", buildList_.size(),
                          " scenes) nor a developer scene"));
        return operation;
    }
    pending_.push_back(std::move(load));
    return operation;
}

void SceneManager::Fail(PendingLoad& load, const std::string& message) {
    AsyncOperation& op = *load.operation;
    // The result is stored before anyone is told, so handlers of completed see a finished, failed
    // operation. Progress stays where it was: 0 when preparing failed, 0.9 when building did.
    op.error_ = message;
    op.done_ = true;
    world_.ReportFatal(message);
    op.completed.Invoke(op);
}

void SceneManager::ProcessLoads() {
    const std::uint64_t frame = world_.time().frameCount;
    // Loads finish strictly in request order: an asynchronous one waiting at the front also holds
    // back those behind it.
    while (!pending_.empty()) {
        PendingLoad& load = pending_.front();
        // A set builder marks a load prepared in an earlier frame, so the source is not asked
        // again.
        if (!load.builder) {
            std::string error;
            load.builder = source_ ? source_(load.name, error) : std::nullopt;
            if (!load.builder) {
                if (error.empty()) error = source_ ? "unknown error" : "no scene source is set";
                // load refers to the queue's front and dies with pop_front, so it is moved out
                // first. Popping before Fail also lets its handlers request further loads without
                // disturbing this entry.
                PendingLoad failed = std::move(load);
                pending_.pop_front();
                Fail(failed, Concat("scene '", failed.name, "' failed to load: ", error));
                continue;
            }
            load.operation->progress_ = 0.9f;
            load.preparedFrame = frame;
        }
        // An asynchronous load is prepared in one frame and activated in a later one.
        if (load.async && (frame <= load.preparedFrame || !load.operation->allowSceneActivation)) return;
        PendingLoad current = std::move(load);
        pending_.pop_front();
        Activate(current);
    }
}

bool SceneManager::Activate(PendingLoad& load) {
    scenes_.push_back(std::make_unique<Scene>(world_, nextSceneId_++, load.name, load.buildIndex, SceneKind::Regular));
    Scene* next = scenes_.back().get();
    Scene* previous = active_;

    world_.BeginConstruction();
    std::string error;
    bool ok = false;
    // An exception from the builder becomes an ordinary failure, so the cleanup below still runs
    // and EndConstruction still matches BeginConstruction.
    try {
        ok = (*load.builder)(*next, error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!ok) {
        // The roots come as a separate list, so destroying objects does not disturb the loop.
        // active_ has not changed yet, which keeps the current scene in place.
        for (GameObject* root : next->GetRootGameObjects()) world_.DestroyNow(*root);
        world_.EndConstruction();
        // Removes next, the scene appended at the top of this function; its objects must be gone
        // first.
        scenes_.pop_back();
        Fail(load, Concat("scene '", load.name, "' failed to load: ", error.empty() ? "unknown error" : error));
        return false;
    }

    // The old scene goes before the new one wakes, so that singletons of the new scene find no rivals.
    for (GameObject* root : previous->GetRootGameObjects()) world_.DestroyNow(*root);
    previous->loaded_ = false;
    active_ = next;
    world_.EndConstruction();

    AsyncOperation& op = *load.operation;
    op.progress_ = 1.0f;
    op.done_ = true;
    activeSceneChanged.Invoke(*previous, *next);
    op.completed.Invoke(op);
    // The previous scene is kept until here because activeSceneChanged hands it out by reference;
    // handlers must not hold on to it afterwards.
    std::erase_if(scenes_, [previous](const auto& s) { return s.get() == previous; });
    return true;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    // Activate clears the old scene through its parentless objects, so it is the root's scene that
    // decides what survives; the whole tree therefore moves with it.
    GameObject* root = &object.transform().root()->gameObject();
    if (root != &object)
        Log::Warning(Concat("DontDestroyOnLoad works on root objects; moving the root of '", object.transform().path(), "'"));
    root->SetSceneRecursive(persistent_);
}

}  // namespace engine
