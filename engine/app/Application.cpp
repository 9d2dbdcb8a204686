// The main loop and start-up order.
#include "engine/app/Application.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "engine/app/AdOverlay.h"
#include "engine/app/ScriptRunner.h"
#include "engine/app/ToastView.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioLog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Project.h"
#include "engine/data/Resources.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/platform/SqliteStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiInput.h"

namespace engine {
namespace {

// Takes the program from its command line to its exit code. RunApplication first settles what can
// be refused early (flags, script, data folder), then builds the world, its services and, if a
// picture is needed, a window. Only then does it load the project and the first scene and step the
// world until ShouldStop says so. The order in which its locals are declared matters as much as
// the order of its calls, because they are destroyed in reverse. This flag is the one piece of
// state shared with the signal handler.
volatile std::sig_atomic_t g_stopRequested = 0;

// A signal handler may do very little; setting a volatile sig_atomic_t is allowed. The main loop
// polls the flag, so the run still ends by a normal return and the destructors run.
void OnStopSignal(int) { g_stopRequested = 1; }

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Asked before each frame with the number of frames already done, so a limit of 0 frames runs none
// and a limit of 3 stops after the third step.
bool ShouldStop(const World& world, const Options& o, std::uint64_t frames, double gameSeconds) {
    if (g_stopRequested || world.quitRequested() || world.fatalError()) return true;
    if (o.frames && frames >= *o.frames) return true;
    // Game time is a sum of rounded steps and may land just under the limit. The small margin lets
    // 0.9999999999 count as 1 second instead of costing one more frame.
    if (o.seconds && gameSeconds + 1e-9 >= *o.seconds) return true;
    return false;
}

// Scripts drive the same UI input path as the mouse.
ScriptHost UiScriptHost(World& world) {
    // The callbacks that use the world hold it by reference, so the host must not outlive it.
    ScriptHost host;
    host.inject = [&world](const PointerEvent& e) { world.Module<UiInput>().Inject(e); };
    host.canvasToScreen = [&world](glm::vec2 p) {
        // Script coordinates are read against the first canvas in draw order, even when several
        // exist.
        const std::vector<Canvas*> canvases = CanvasesInDrawOrder(world);
        if (!canvases.empty()) return canvases.front()->CanvasToScreen(p);
        // No canvas yet: the portrait reference fitted to the screen, as a canvas would be.
        const ScreenSize screen = world.Module<UiInput>().screenSize();
        // The smaller ratio keeps the whole reference area on screen. On a 540x960 screen the
        // scale is 0.5, so the point (540, 480) becomes (270, 960 - 240) = (270, 720); y is
        // flipped on the way.
        const float scale = std::min(screen.width / 1080.0f, screen.height / 1920.0f);
        return glm::vec2(p.x * scale, screen.height - p.y * scale);
    };
    host.screenshot = [&world](const std::string& file, glm::ivec2 size, std::string& error) {
        RenderSystem& render = world.Module<RenderSystem>();
        const ScreenSize screen = render.screenSize();
        // Each axis falls back on its own: a size of (0, 1920) on a 540x960 screen gives a
        // 540x1920 picture.
        return render.Screenshot(file, size.x > 0 ? size.x : screen.width, size.y > 0 ? size.y : screen.height, &error);
    };
    host.screenRectOf = [](const GameObject& object) -> std::optional<UiRect> {
        const RectNode* node = object.GetComponent<RectNode>();
        // A node that is not under a canvas has no place on the screen, so it is answered like an
        // object without a RectNode.
        if (!node || !node->canvas()) return std::nullopt;
        return node->screenRect();
    };
    return host;
}

PlatformSetup PlatformSetupFor(const Options& options, const std::filesystem::path& dataFolder,
                               const std::filesystem::path& assets, std::uint64_t seed) {
    PlatformSetup ps;
    ps.dataFolder = dataFolder;
    ps.assetsFolder = assets;
    ps.headless = options.headless;
    ps.seed = seed;
    // Both networks get the same overrides; the flags cannot tell them apart. Fill rate and
    // latency are handed on as they are, empty when their flag was not given.
    for (AdNetworkOverrides* network : {&ps.overrides.ads.primary, &ps.overrides.ads.mediation}) {
        if (options.adsOffline) network->reachable = false;
        network->fillRate = options.adFill;
        network->loadLatencySeconds = options.adLatency;
    }
    ps.overrides.deviceMemoryMb = options.deviceMemoryMb;
    // Built only when a level was given, because an empty optional must not be dereferenced.
    if (options.batteryLevel) ps.overrides.battery = BatteryState{*options.batteryLevel, false};
    return ps;
}

// A window (visible, or hidden for headless pictures) is needed to show the game or to take a
// screenshot; plain headless runs have none.
bool NeedsPicture(const Options& options, const std::optional<Script>& script) {
    if (!options.headless || !options.screenshot.empty()) return true;
    if (!script) return false;
    // The whole script is searched beforehand, since the window is opened before the first frame.
    // A screenshot command counts even if the run ends before reaching it.
    for (const ScriptCommand& c : script->commands)
        if (c.op == ScriptOp::Screenshot) return true;
    return false;
}

// On failure the error gets a prefix saying which stage failed. The window goes into the caller's
// pointer, because the renderer built on it will live in the world and needs it after this
// function returns.
bool OpenWindow(World& world, const Options& options, std::unique_ptr<Window>& window, std::string& error) {
    WindowOptions wo;
    wo.width = options.windowWidth;
    wo.height = options.windowHeight;
    wo.hidden = options.headless;
    // Waiting for the display's refresh would only slow down a headless run.
    wo.vsync = !options.headless;
    window = Window::Create(wo, error);
    if (!window) {
        error = "cannot open a window: " + error;
        return false;
    }
    auto renderer = std::make_unique<GlRenderer>(*window);
    if (!renderer->ok()) {
        error = "cannot draw: " + renderer->error();
        return false;
    }
    Log::Info(Concat("drawing with OpenGL ", window->glVersion(), window->offscreen() ? " (offscreen)" : ""));
    if (window->offscreen() && !options.headless) {
        Log::Warning("no display here: the game runs, but its window is drawn offscreen and shows nowhere. Stop it"
                     " with Ctrl+C; to see it, take a picture with --screenshot FILE (with --seconds S or --frames N),"
                     " or give it a display with xvfb-run.");
    }
    // The world owns the renderer from here on, so the window has to outlive the world.
    world.Module<RenderSystem>().SetRenderer(std::move(renderer));
    // Takes the size the window really has, which may differ from the one asked for.
    world.Module<UiInput>().SetScreenSize(window->size());
    return true;
}

}  // namespace

int RunApplication(int argc, const char* const* argv, const AppSetup& setup) {
    // With argc 0 the min keeps the start from passing the end, and the list is empty. With argc 3
    // it holds the two arguments after the program's name.
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    // Modes are looked for before the flags are parsed, because ParseCommandLine would refuse
    // their flags as unknown. If several are given, the first in setup.modes wins, whatever their
    // order on the command line.
    for (const AppMode& mode : setup.modes) {
        if (std::find(args.begin(), args.end(), mode.flag) == args.end()) continue;
        RegisterEngineTypes();
        if (setup.registerTypes) setup.registerTypes();
        return mode.run(args, setup);
    }

    std::string error;
    const std::optional<Options> parsed = ParseCommandLine(argc, argv, error);
    if (!parsed) {
        std::cerr << argv[0] << ": " << error << '\n';
        return 2;
    }
    // A reference into parsed, which lives until the function returns.
    const Options& options = *parsed;
    if (options.help) {
        std::cout << UsageText(argv[0]);
        for (const AppMode& mode : setup.modes) std::cout << mode.usage;
        return 0;
    }

    // A bad script is refused before anything runs or is written.
    std::optional<Script> script;
    if (!options.script.empty()) {
        std::vector<std::string> scriptErrors;
        script = LoadScript(options.script, scriptErrors);
        if (!script) {
            for (const std::string& e : scriptErrors) std::cerr << argv[0] << ": " << e << '\n';
            return 2;
        }
    }

    // Installed before the lock is taken and the save store is opened. A signal during start-up is
    // only noted; the loop then ends before its first frame.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    // Two games saving into one folder would undo each other's progress. Held until the save
    // store inside the world has closed.
    const std::filesystem::path dataFolder = DataFolder(setup.name, options.dataDir);
    // Locals are destroyed in reverse order, so standing above the world is what makes the lock
    // outlast it. Moving it below would free the folder while the store is still open.
    std::optional<DataFolderLock> folderLock;
    if (!dataFolder.empty()) {
        std::string holder;
        folderLock = DataFolderLock::Acquire(dataFolder, holder);
        if (!folderLock) {
            std::cerr << argv[0] << ": another game" << (holder.empty() ? "" : " (process " + holder + ")")
                      << " is playing with the data folder " << dataFolder.string()
                      << "; a folder keeps one game's progress, so this one does not start. Close the other game,"
                      << " or give this one a folder of its own with --data-dir.\n";
            return 1;
        }
    }

    // Declared before the world so that the renderer inside it goes first, while its GL context lives.
    std::unique_ptr<Window> window;
    World world;
    // After the world: it hands the ad service back its own presenter while the world lives.
    std::unique_ptr<AdOverlay> adOverlay;
    // The toast view and the audio log are built on parts of the world, so they stand below it and
    // are destroyed first.
    std::unique_ptr<ToastView> toasts;
    std::unique_ptr<AudioLog> audioLog;
    // The flag decides, not the value: --seed 0 seeds with 0. The same seed goes to the world's
    // generator and to the platform services.
    const std::uint64_t seed = options.seedGiven ? options.seed : ClockSeed();
    world.random().Seed(seed);
    RegisterEngineTypes();
    if (setup.registerTypes) setup.registerTypes();

    if (dataFolder.empty()) {
        Log::Warning("no home folder: progress is kept for this run only");
    } else {
        world.Module<Platform>().SetStore(SqliteStore::Open(dataFolder));
        // Told on screen as well as on stderr: a player does not read the terminal.
        Platform& platform = world.Module<Platform>();
        // The cast gives null when Open handed back another kind of store. There is then no later
        // failure to report, so the player is told once, now.
        if (auto* save = dynamic_cast<SqliteStore*>(&platform.store())) {
            save->SetFailureNotice([&platform](std::string_view what) {
                platform.toast().Show(Concat("Progress cannot be saved: ", what, ". The game keeps trying."), 4.0f);
            });
        } else {
            platform.toast().Show("Progress cannot be saved here; it lasts until the game closes.", 4.0f);
        }
    }

    const std::filesystem::path assets = options.assetsDir.empty() ? DefaultAssetsRoot() : std::filesystem::path(options.assetsDir);
    RegisterPlatformServices(world, PlatformSetupFor(options, dataFolder, assets, seed));
    SetupAudio(world, options.headless);
    // The log listens to the Audio module, so it comes after SetupAudio and before anything in a
    // scene can play.
    if (!options.audioLog.empty()) {
        audioLog = std::make_unique<AudioLog>(world.Module<Audio>(), options.audioLog);
        if (!audioLog->ok()) {
            std::cerr << argv[0] << ": --audio-log: " << audioLog->error() << '\n';
            return 2;
        }
    }
    // Headless too: a picture of the run shows the toast a player would have seen.
    toasts = std::make_unique<ToastView>(world);
    // A request to reclaim memory drops the cached templates nothing is waiting for.
    world.Module<Platform>().memoryNotices().reclaimRequested.Subscribe([&world] { world.Module<Resources>().UnloadUnused(); });
    if (NeedsPicture(options, script)) {
        if (!OpenWindow(world, options, window, error)) {
            std::cerr << argv[0] << ": " << error << '\n';
            return 1;
        }
        // A player taps ads away; headless runs keep the presenter that watches them through.
        if (!options.headless) adOverlay = std::make_unique<AdOverlay>(world);
    } else {
        // The screen a window would have: a run must not change when a picture is asked for.
        const ScreenSize screen{options.windowWidth, options.windowHeight};
        // Both branches give the UI input and the render system a screen before the project and
        // the first scene load, so layout has a size to work with.
        world.Module<RenderSystem>().SetHeadlessScreenSize(screen);
        world.Module<UiInput>().SetScreenSize(screen);
    }
    if (!LoadProject(world, assets, error)) {
        std::cerr << argv[0] << ": " << error << '\n';
        return 1;
    }
    // Without --scene the run starts at build index 0. ResolveName can judge the name only after
    // LoadProject has succeeded.
    const std::string first = options.scene.empty() ? "0" : options.scene;
    if (world.scenes().ResolveName(first).empty()) {
        std::cerr << argv[0] << ": scene '" << first << "' is neither in the build list nor a developer scene of "
                  << (assets / "build.json").string() << '\n';
        return 2;
    }
    if (options.autoplay && !setup.autoplay) {
        std::cerr << argv[0] << ": --autoplay: this program has no bot\n";
        return 2;
    }
    // The game's hook comes first, then the bot, then the scene, so both are in place before the
    // first scene is loaded.
    if (setup.onStart) setup.onStart(world);
    if (options.autoplay) setup.autoplay(world);
    world.scenes().LoadScene(first);
    if (script) {
        // The script is moved away here, so NeedsPicture had to look at it earlier.
        ScriptHost host = UiScriptHost(world);
        // Without a frame or time limit the script's end is the run's end.
        world.Module<ScriptRunner>().Run(std::move(*script), std::move(host), !options.frames && !options.seconds);
    }

    std::uint64_t frames = 0;
    std::vector<PointerEvent> pointers;
    // Taken after all loading, so the first interactive step does not include the start-up time.
    auto last = std::chrono::steady_clock::now();
    // A minimised window is the desktop's paused application; restoring it resumes.
    bool paused = false;
    while (!ShouldStop(world, options, frames, world.time().time)) {
        // A hidden window is not polled, so a headless run gets no input from the desktop.
        if (window && !options.headless) {
            pointers.clear();
            const WindowEvents events = window->PollEvents(pointers);
            // Leaves without another step, but the screenshot and the fatal error check after the
            // loop still run.
            if (events.quit) break;
            // The field is empty when nothing about it was reported. Comparing with paused sends
            // each change once, even if the desktop repeats itself.
            if (events.minimized && *events.minimized != paused) {
                paused = *events.minimized;
                world.SendApplicationPause(paused);
            }
            // Injected before Step, so this frame already sees the input.
            for (const PointerEvent& e : pointers) world.Module<UiInput>().Inject(e);
        }
        if (options.headless) {
            // The step is the same however long the frame really took, which keeps runs
            // repeatable: 60 frames at the default 1/60 cover about one second.
            world.Step(options.frameSeconds);
        } else {
            const auto now = std::chrono::steady_clock::now();
            // The real time since the previous frame began, its sleep included.
            world.Step(std::chrono::duration<float>(now - last).count());
            last = now;
            const int fps = world.Module<RenderSystem>().settings.targetFrameRate;
            // Measured from the start of the frame, so the work counts towards the wait. At 60
            // frames per second the slot is 16666 microseconds: a 5 ms step sleeps for about 11.7
            // ms, and a step longer than the slot does not sleep.
            if (fps > 0) std::this_thread::sleep_until(now + std::chrono::microseconds(1000000 / fps));
        }
        ++frames;
    }
    // Also written after a quit or a stop signal. After a fatal error it is skipped, and the error
    // alone decides the exit code.
    if (!world.fatalError() && !options.screenshot.empty()) {
        const ScreenSize size = world.Module<RenderSystem>().screenSize();
        std::string shotError;
        if (!world.Module<RenderSystem>().Screenshot(options.screenshot, size.width, size.height, &shotError)) {
            std::cerr << argv[0] << ": --screenshot: " << shotError << '\n';
            return 1;
        }
        Log::Info("screenshot written to " + options.screenshot);
    }
    if (world.fatalError()) {
        std::cerr << argv[0] << ": " << *world.fatalError() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace engine
