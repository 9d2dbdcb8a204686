// Templates and level content loaded by resource path ("Tracks/Level3" is
// assets/resources/Tracks/Level3.json), cached, and copied with Instantiate. A template that
// fails to load is reported once and loads nothing; the caller carries on.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldModule.h"
#include "engine/data/Reflection.h"

namespace engine {

class ResourceRequest {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    /// The loaded template, or null when the path loads nothing.
    GameObject* asset() const { return asset_.get(); }
    const std::string& path() const { return path_; }
    /// Called once when the request is done (also when it loaded nothing).
    Event<ResourceRequest&> completed;

private:
    friend class Resources;
    std::string path_;
    Ref<GameObject> asset_;
    bool done_ = false;
    std::uint64_t requestedFrame_ = 0;
};

class Resources : public WorldModule {
public:
    static constexpr ModuleSlot kSlot = ModuleSlot::Resources;
    explicit Resources(World& world);

    /// Folder that resource paths are relative to (assets/resources).
    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& root() const { return root_; }
    /// Folder of the scene parts (assets/parts; engine/data/ScenePart.h).
    void SetPartsRoot(std::filesystem::path root) { partsRoot_ = std::move(root); }
    /// The object of the part named `name` (parts/<name>.json), read on first use and kept; null
    /// with `error` set when it cannot be read.
    const Json* LoadPart(std::string_view name, std::string& error);

    /// The template at `path`, loaded on first use; nullptr when it is missing or broken.
    GameObject* Load(std::string_view path);
    /// True while `path` is being read: a template met again then contains a copy of itself.
    bool IsLoading(std::string_view path) const {
        auto it = cache_.find(path);
        return it != cache_.end() && it->second.loading;
    }
    /// Loads on a later frame (at the start of the next one) and then calls `completed`.
    std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path);
    /// As Load, for a template that data refers to ("@path" in a scene or template): the
    /// referrer holds only a weak reference, so the template is kept through UnloadUnused.
    GameObject* LoadReferenced(std::string_view path);
    /// Drops cached templates that no request is waiting for and no data refers to; they load
    /// again when asked.
    void UnloadUnused();
    /// Drops the cached template at `path` (loaded or failed) unless a request waits for it; the
    /// next Load reads it again.
    void Unload(std::string_view path);

    /// Where Load reads a template's text: the file itself unless set (the fuzz programs serve
    /// their input from memory). Gets the file's path; returns the text, or nullopt with `error`.
    using TextSource = std::function<std::optional<std::string>(const std::filesystem::path& file, std::string& error)>;
    void SetTextSource(TextSource source) { textSource_ = std::move(source); }
    std::size_t cachedCount() const { return cache_.size(); }

    /// Convenience over the current world's module.
    static GameObject* LoadTemplate(std::string_view path);

    void FrameBegin() override;

private:
    struct Entry {
        Ref<GameObject> object;
        bool failed = false;
        bool loading = false;  // being read now: a template that contains itself
        bool referenced = false;  // named by data: kept through UnloadUnused
    };

    std::filesystem::path root_;
    std::filesystem::path partsRoot_;
    TextSource textSource_;
    std::map<std::string, Json, std::less<>> parts_;
    std::map<std::string, Entry, std::less<>> cache_;
    std::vector<std::shared_ptr<ResourceRequest>> pending_;
};

/// False (and `error` set) for paths that are empty, absolute, or step outside the root.
bool IsSafeResourcePath(std::string_view path, std::string& error);

}  // namespace engine
