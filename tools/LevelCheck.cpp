// The level checker.
#include "tools/LevelCheck.h"

#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "game/core/GameManager.h"
#include "game/core/LevelProperty.h"
#include "tools/LevelScan.h"
#include "tools/ToolWorld.h"

namespace tools {
namespace {

// Loads the scenes of the build list and the developer scenes, each in a world of its own, and
// turns what goes wrong into report entries naming a file and, where known, an object. A scene is
// loaded and stepped once, then its level lists and their tracks are read, and only then do the
// remaining start-up frames run. Logged errors are drained from one shared collector at fixed
// points, so the place of a drain decides which file an error is charged to. Levels with a track
// that loads are queued for the bot and played after the scene's world is gone.
constexpr float kFrameSeconds = 1.0f / 60.0f;

std::string Number(float v) {
    char text[32];
    // A float near the top of its range needs about forty characters; snprintf then cuts the text
    // instead of overrunning the buffer.
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : "; ") + l;
    return out;
}

class Checker {
public:
    Checker(const std::filesystem::path& assets, const CheckOptions& options, CheckReport& report)
        : assets_(assets), options_(options), report_(report) {}

    void Run() {
        std::string error;
        std::vector<std::string> scenes;
        {
            // This world only supplies the scene lists. The block ends its life before CheckScene
            // makes the next one, so the two never overlap.
            std::unique_ptr<engine::World> world = MakeToolWorld(assets_, options_.seed, error);
            if (!world) {
                Add(ShownPath(assets_, assets_ / "build.json"), "", error);
                return;
            }
            scenes = world->scenes().buildList();
            const std::vector<std::string>& developer = world->scenes().developerScenes();
            // Duplicates stay in: a name found in both lists is checked and counted twice.
            scenes.insert(scenes.end(), developer.begin(), developer.end());
        }
        if (scenes.empty()) Add(ShownPath(assets_, assets_ / "build.json"), "", "the build list holds no scene");
        // What this build cannot check becomes a note, not a problem, so ok() can still be true.
        if (!TypeExists(options_.rules.finishLine))
            report_.notes.push_back("this build has no " + options_.rules.finishLine +
                                    " component: tracks are not checked for a finish line");
        if (!options_.playLevel) report_.notes.push_back("no bot is given: levels are not played to their end");
        for (const std::string& scene : scenes) CheckScene(scene);
    }

private:
    void Add(std::string file, std::string object, std::string message) {
        report_.problems.push_back({std::move(file), std::move(object), std::move(message)});
    }

    void CheckScene(const std::string& name) {
        const std::string shown = ShownPath(assets_, assets_ / "scenes" / (name + ".json"));
        std::string error;
        std::unique_ptr<engine::World> world = MakeToolWorld(assets_, options_.seed, error);
        if (!world) {
            Add(shown, "", error);
            return;
        }
        // Drops whatever was logged up to here, including errors left by a scene that returned
        // early, so that the drain after the first frame speaks for this scene alone.
        logs_.TakeErrors();
        world->scenes().LoadScene(name);
        world->Step(kFrameSeconds);
        // Counted before the fatal error is looked at: a scene that fails to load is in the total,
        // one whose world could not be made is not.
        ++report_.scenes;
        if (world->fatalError()) {
            Add(shown, "", "the scene does not load: " + *world->fatalError());
            return;
        }
        for (const std::string& e : logs_.TakeErrors()) Add(shown, "", "while the scene loads: " + e);

        // The levels are read before the scene runs on, so that a broken track is reported here
        // with its file rather than by the level controller's own load.
        for (game::GameManager* manager : Controllers(*world)) {
            const std::string at = manager->gameObject().transform().path();
            if (manager->Levels.empty()) Add(shown, at, "GameManager.Levels is empty: the scene has no level to play");
            for (std::size_t i = 0; i < manager->Levels.size(); ++i) {
                // The index in the message counts from 0 while CheckLevel's label counts from 1:
                // Levels[2] is "level 3".
                if (game::LevelProperty* level = manager->Levels[i].get())
                    CheckLevel(*world, name, shown, *level, static_cast<int>(i));
                else
                    Add(shown, at, "GameManager.Levels[" + std::to_string(i) + "] names no LevelProperty");
            }
        }
        // With the default of 5 the scene runs 5/60, about 0.08 seconds, past its loading frame;
        // this is where errors from Start show.
        for (int i = 0; i < options_.startFrames; ++i) world->Step(kFrameSeconds);
        if (world->fatalError()) Add(shown, "", "the scene stops: " + *world->fatalError());
        for (const std::string& e : logs_.TakeErrors()) Add(shown, "", "while the scene starts: " + e);

        // The bot plays in a world of its own: the game's singletons of this one go first.
        world.reset();
        // Without a bot the queue is empty, so an unset playLevel is never called.
        for (const PendingPlay& play : plays_) {
            const std::string failure = options_.playLevel(play.level);
            if (!failure.empty()) Add(play.sceneShown, play.levelAt, "the bot cannot complete " + play.label + ": " + failure);
        }
        plays_.clear();
    }

    // A level without a track, or whose track loads nothing, ends the check early. A missing start
    // does not: the finish line's presence, the spawners and the bot's run are still checked.
    void CheckLevel(engine::World& world, const std::string& sceneName, const std::string& sceneShown,
                    const game::LevelProperty& level, int index) {
        ++report_.levels;
        const std::string levelAt = level.gameObject().transform().path();
        const std::string label = "level " + std::to_string(index + 1) + " of '" + sceneName + "'";
        const std::string track = TrackPath(level);
        if (track.empty()) {
            Add(sceneShown, levelAt, "LevelProperty.Path is empty: " + label + " has no track");
            return;
        }
        const std::string trackShown = ShownPath(assets_, TrackFile(assets_, track));
        // Empties the collector so that loadErrors holds just what this Load logs and can be
        // charged to the track's file.
        logs_.TakeErrors();
        const engine::GameObject* content = world.Module<engine::Resources>().Load(track);
        const std::vector<std::string> loadErrors = logs_.TakeErrors();
        if (!content) {
            Add(trackShown, "",
                "the track of " + label + " (" + levelAt + ", Path '" + level.Path + "') loads nothing" +
                    (loadErrors.empty() ? "" : ": " + Joined(loadErrors)));
            return;
        }
        for (const std::string& e : loadErrors) Add(trackShown, "", e);

        const engine::GameObject* start = level.StartingPosition.get();
        if (!start) Add(sceneShown, levelAt, "LevelProperty.StartingPosition names no object: " + label + " has no start");
        CheckFinish(level, *content, start, label, trackShown);
        CheckSpawners(world, *content, trackShown);

        if (options_.playLevel) plays_.push_back({sceneShown, levelAt, label, LevelToPlay{assets_, sceneName, index, track}});
    }

    void CheckFinish(const game::LevelProperty& level, const engine::GameObject& content, const engine::GameObject* start,
                     const std::string& label, const std::string& trackShown) {
        const std::string& type = options_.rules.finishLine;
        // Run has already noted the missing type once, so nothing is repeated per level.
        if (!TypeExists(type)) return;
        const std::vector<const engine::Component*> finishes = ComponentsNamed(content, type);
        if (finishes.empty()) {
            Add(trackShown, content.transform().path(), "the track has no " + type + ": " + label + " cannot end");
            return;
        }
        if (!start) return;
        // The run goes along +z from the start.
        const float startZ = start->transform().position().z;
        for (const engine::Component* finish : finishes) {
            // The finish line is a template node, so its own transform is not yet its place in the
            // level. PlacedUnder gives the pose it gets there, and the point (0, 0, 0, 1) picks
            // out the position.
            const glm::vec4 at = PlacedUnder(level.transform(), finish->gameObject().transform()) * glm::vec4(0, 0, 0, 1);
            // Equal does not count as ahead: start and finish both at z 12 are reported. Each
            // finish line is tested, so one that lies ahead does not excuse another that does not.
            if (at.z > startZ) continue;
            Add(trackShown, finish->gameObject().transform().path(),
                type + " at z " + Number(at.z) + " does not lie ahead of the start of " + label + " (" +
                    start->transform().path() + " at z " + Number(startZ) + ")");
        }
    }

    void CheckSpawners(engine::World& world, const engine::GameObject& content, const std::string& trackShown) {
        for (const SpawnerRule& rule : options_.rules.spawners) {
            if (!TypeExists(rule.spawner)) continue;
            const std::vector<const engine::Component*> spawners = ComponentsNamed(content, rule.spawner);
            if (spawners.empty()) continue;
            const std::vector<const engine::Component*> catalogues = SceneComponentsNamed(world, rule.catalogue);
            // The first catalogue in the scene serves all spawners of the rule. With none, null
            // goes on to ResolveLookups, which makes that the problem of every lookup.
            const engine::Component* catalogue = catalogues.empty() ? nullptr : catalogues.front();
            for (const engine::Component* spawner : spawners)
                for (const Lookup& lookup : ResolveLookups(rule, *spawner, catalogue))
                    if (!lookup.problem.empty()) Add(trackShown, spawner->gameObject().transform().path(), lookup.problem);
        }
    }

    // Holds copies rather than pointers into the scene, because the world is destroyed before the
    // bot plays.
    struct PendingPlay {
        std::string sceneShown, levelAt, label;
        LevelToPlay level;
    };

    // References to the caller's objects: path, options and report must outlive the checker.
    const std::filesystem::path& assets_;
    const CheckOptions& options_;
    std::vector<PendingPlay> plays_;
    CheckReport& report_;
    // Lives as long as the checker. Warnings are kept too, but TakeErrors passes over them.
    LogCollector logs_{engine::LogLevel::Warning};
};

}  // namespace

std::string CheckReport::Text() const {
    std::string out;
    // An empty object drops its part: "assets/build.json: the build list holds no scene".
    for (const Problem& p : problems) out += p.file + (p.object.empty() ? "" : ": " + p.object) + ": " + p.message + "\n";
    for (const std::string& n : notes) out += "note: " + n + "\n";
    out += "checked " + std::to_string(scenes) + " scenes and " + std::to_string(levels) + " levels: " +
           (problems.empty() ? std::string("no problems") : std::to_string(problems.size()) + " problems") + "\n";
    return out;
}

CheckReport CheckProject(const std::filesystem::path& assets, const CheckOptions& options) {
    CheckReport report;
    Checker(assets, options, report).Run();
    return report;
}

}  // namespace tools
