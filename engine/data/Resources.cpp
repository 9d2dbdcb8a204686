// The resource cache and its asynchronous requests.
#include "engine/data/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/ObjectReader.h"

namespace engine {

// Turns resource paths into template objects and keeps them in cache_, one entry per path, so that
// later loads return the same object. Load does the work: it checks the path, reads and parses the
// JSON, and has an ObjectReader build the object in the template scene. LoadTemplate,
// LoadReferenced and, through FrameBegin, LoadAsync all end up in it. Failures stay in the cache
// too, until Unload or UnloadUnused drops the entry. LoadPart keeps scene parts as plain JSON in a
// map of its own, which neither of those touches.
bool IsSafeResourcePath(std::string_view path, std::string& error) {
    if (path.empty()) {
        error = "an empty resource path";
        return false;
    }
    if (path.front() == '/' || path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
        error = "resource path '" + std::string(path) + "' must be relative, with '/' between folders";
        return false;
    }
    // Whole parts are compared, so "Tracks/../Level3" is refused while "Level..3" passes.
    for (const auto& part : std::filesystem::path(std::string(path)))
        if (part == ".." || part == ".") {
            error = "resource path '" + std::string(path) + "' may not contain '.' or '..'";
            return false;
        }
    return true;
}

Resources::Resources(World& world) : WorldModule(world) {}

GameObject* Resources::LoadTemplate(std::string_view path) { return World::Current().Module<Resources>().Load(path); }

GameObject* Resources::Load(std::string_view path) {
    if (auto it = cache_.find(path); it != cache_.end()) {
        // A failed path answers null without reading the file or logging again.
        if (it->second.failed) return nullptr;
        // Still loading means this call comes from inside the Build below for the same path. The
        // object is not finished, and starting over would recurse without end.
        if (it->second.loading) {
            Log::Error("resource '" + std::string(path) + "' contains a copy of itself");
            return nullptr;
        }
        if (GameObject* o = it->second.object.get()) return o;
        cache_.erase(it);  // destroyed by someone; load again
    }
    Entry& entry = cache_[std::string(path)];
    std::string error;
    if (!IsSafeResourcePath(path, error)) {
        entry.failed = true;
        Log::Error(error);
        return nullptr;
    }
    const std::filesystem::path file = root_ / (std::string(path) + ".json");
    std::optional<std::string> text = textSource_ ? textSource_(file, error) : ReadTextFile(file.string(), error);
    std::optional<Json> json = text ? ParseJson(*text, file.string(), error) : std::nullopt;
    if (json && (!json->is_object() || !json->contains("object"))) {
        error = file.string() + ": a resource file holds one \"object\"";
        json.reset();
    }
    if (!json) {
        entry.failed = true;
        Log::Error("resource '" + std::string(path) + "' loads nothing: " + error);
        return nullptr;
    }
    ObjectReader reader(world(), file.string());
    entry.loading = true;
    std::vector<GameObject*> roots = reader.Build((*json)["object"], world().scenes().templateScene());
    Entry& done = cache_[std::string(path)];  // map entries stay put while others are added
    done.loading = false;
    if (roots.empty()) {
        done.failed = true;
        Log::Error("resource '" + std::string(path) + "' loads nothing:\n" + reader.ErrorText());
        return nullptr;
    }
    done.object = roots.front();
    return roots.front();
}

const Json* Resources::LoadPart(std::string_view name, std::string& error) {
    if (auto it = parts_.find(name); it != parts_.end()) return &it->second;
    if (!IsSafeResourcePath(name, error)) return nullptr;
    const std::string file = (partsRoot_ / (std::string(name) + ".json")).string();
    std::optional<std::string> text = ReadTextFile(file, error);
    std::optional<Json> json = text ? ParseJson(*text, file, error) : std::nullopt;
    // Unlike in Load, a failure leaves nothing in parts_, so the next call reads the file again.
    // Nothing is logged here; the caller has only `error`.
    if (!json) return nullptr;
    if (!json->is_object() || !json->contains("object") || !(*json)["object"].is_object()) {
        error = file + ": a part file holds one \"object\"";
        return nullptr;
    }
    // The pointer leads into a map, whose entries do not move, so it stays valid while more parts
    // are added.
    return &parts_.emplace(std::string(name), std::move((*json)["object"])).first->second;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path) {
    auto request = std::make_shared<ResourceRequest>();
    request->path_ = std::string(path);
    request->requestedFrame_ = world().time().frameCount;
    pending_.push_back(request);
    return request;
}

void Resources::FrameBegin() {
    const std::uint64_t frame = world().time().frameCount;
    std::vector<std::shared_ptr<ResourceRequest>> ready;
    // Due requests leave pending_ before any of them runs, because a `completed` listener may call
    // LoadAsync and so add to pending_ meanwhile.
    std::erase_if(pending_, [&](const auto& r) {
        // A request made in frame 7 waits while the count is 7 and is taken once it is 8, so it
        // never completes in the frame that asked.
        if (r->requestedFrame_ >= frame) return false;
        ready.push_back(r);
        return true;
    });
    for (auto& r : ready) {
        r->asset_ = Load(r->path_);
        r->done_ = true;
        r->completed.Invoke(*r);
    }
}

GameObject* Resources::LoadReferenced(std::string_view path) {
    GameObject* object = Load(path);
    if (object) cache_.find(path)->second.referenced = true;
    return object;
}

void Resources::Unload(std::string_view path) {
    auto it = cache_.find(path);
    if (it == cache_.end()) return;
    for (const auto& r : pending_)
        if (r->path_ == it->first) return;
    if (GameObject* o = it->second.object.get()) world().DestroyImmediate(*o);
    cache_.erase(it);
}

void Resources::UnloadUnused() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        bool wanted = it->second.referenced;
        for (const auto& r : pending_) wanted |= r->path_ == it->first;
        if (wanted) {
            ++it;
            continue;
        }
        if (GameObject* o = it->second.object.get()) world().DestroyImmediate(*o);
        // Failed entries go this way as well, so their files are tried again on the next Load.
        it = cache_.erase(it);
    }
}

}  // namespace engine
