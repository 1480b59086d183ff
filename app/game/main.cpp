// pedalosaur: the game's executable. Sets up the engine services from the
// command line, runs the frame loop and, when asked, writes a run summary.
#include "AutopilotGame.hpp"
#include "DailyReplayCheck.hpp"
#include "DailyRideCells.hpp"
#include "DailySummary.hpp"
#include "DesktopSession.hpp"
#include "MenuRecorder.hpp"
#include "Options.hpp"
#include "ReplayCommand.hpp"
#include "RunLength.hpp"
#include "ScriptedInput.hpp"
#include "Summary.hpp"
#include "ValidateCommand.hpp"

#include "core/DailyRide.hpp"
#include "core/GameOptions.hpp"
#include "core/RunSeed.hpp"
#include "core/TempData.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Screen.hpp"
#include "engine/base/Time.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/DataDirectory.hpp"
#include "engine/platform/Reachability.hpp"
#include "engine/platform/SqliteSettingsStore.hpp"
#include "engine/platform/UtcClock.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/widgets/Widgets.hpp"
#include "game/DailyReplayKeeper.hpp"
#include "game/GameBoot.hpp"
#include "game/ReplayExport.hpp"
#include "game/ReplayRecorder.hpp"
#include "game/ReplayShelf.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "services/LocalAdProvider.hpp"
#include "track/GameManager.hpp"
#include "ui/GameOverPopUp.hpp"
#include "ui/MenuMain2.hpp"
#include "ui/NMenuManager.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>

namespace {

constexpr int kExitBadLevelData = 2;
// Like bad level data: the run could not start.
constexpr int kExitBadInputScript = 2;
// A headless run played, but some of its progress never reached the disk.
constexpr int kExitSavesFailed = 3;

// The last runs kept as replays in the data folder, besides the best, and
// the bytes they may take together.
constexpr std::size_t kReplaysKept = 20;
constexpr std::size_t kReplayBytesCap = 64u << 20;

std::string ResourceRoot(const Options& options) {
  const std::string assets = options.assetDir.empty() ? PEDALOSAUR_ASSET_DIR : options.assetDir;
  return assets + "/Resources";
}

// Headless, nobody taps "play": once the game scene stands, the game taps it
// itself, as a finger would, so the main menu leaves as it does for a player;
// without menus it starts the run directly.
void StartRunWhenIdle(engine::Scene& scene, bool* started) {
  GameManager* manager = GameManager::Instance();
  if (*started || !manager || !manager->hasStarted()) return;
  if (TempData::GameState != GameState::MainMenu) {
    *started = true;
    return;
  }
  if (NMenuManager* menus = NMenuManager::Instance()) {
    // Once the main menu is up with its button showing.
    IMenu* top = menus->TopMenu();
    if (!top || !dynamic_cast<MenuMain2*>(top) || !top->IsPanelShowing()) return;
    const engine::SceneObject* button = engine::Widgets::Find(top->sceneObject(), "TapToPlay");
    if (button && button->activeInHierarchy()) engine::Widgets::PressByName(scene, "TapToPlay");
  } else {
    manager->StartNewGame();
    *started = true;
  }
}

// Runs closed so far; a run is over once the rider has closed one more than
// the loop has dealt with.
int RunsClosed() {
  const GamePlayer* player = GamePlayer::Instance();
  return player ? player->runsClosed() : 0;
}

// The native log file beside the saved data, for bug reports; nothing when
// it cannot be opened.
struct LogFile {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, &std::fclose};
  std::unique_ptr<engine::StreamLogSink> sink;
};

LogFile OpenLogFile(const std::string& dataDir) {
  LogFile log;
  log.file.reset(std::fopen((dataDir + "/pedalosaur.log").c_str(), "w"));
  if (log.file) {
    log.sink = std::make_unique<engine::StreamLogSink>(log.file.get(), engine::LogLevel::Debug);
    engine::Log::AddSink(log.sink.get());
  }
  return log;
}

std::string PrepareDataDir(const Options& options) {
  std::string dataDir = options.dataDir;
  if (dataDir.empty()) dataDir = engine::DefaultDataDirectory("pedalosaur");
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  return dataDir;
}

// The session's seed: each run draws its own from it, and the bots theirs.
std::uint64_t SessionSeed(const Options& options) {
  return options.seedGiven
             ? options.seed
             : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

void SeedRandom(std::uint64_t sessionSeed) {
  engine::Random::InitState(sessionSeed);
  RunSeed::StartSession(sessionSeed);
}

// A day on the command line is today for the whole game, and the first run
// to start is its ride; a player who has not finished the tutorial rides that
// first, as every first run is.
void ArmDailyRide(const Options& options) {
  if (!options.daily) return;
  engine::UtcClock::FixToday(*options.daily);
  if (SaveData::CompletedTutorial()) DailyRide::Arm(*options.daily);
}

// The platform services a run sees: the screen, sound, adverts and network.
void SetUpPlatform(const Options& options, const DesktopSession* desktop) {
  // Headless, a screen point is a pixel; a window scales them itself.
  if (!desktop) engine::Screen::safeArea = options.safeArea;
  // Sound only in a window someone watches; headless runs and pictures keep
  // the silent backend.
  if (desktop && options.screenshotPath.empty()) engine::Audio::OpenDevice();
  if (const auto mode = LocalAdProvider::ParseMode(options.ads)) LocalAdProvider::Install(*mode);
  if (options.offline) engine::Reachability::Set(engine::NetworkReachability::NotReachable);
}

// What the frame loop leaves for the summary, taken while the scene stands.
struct PlayResult {
  int exitCode = 0;
  FrameTimes times;
  PlayedGame game;
};

// Builds the game scene and plays it until the run length is reached, the
// scene fails or the game is quit; takes down everything that points into it.
PlayResult Play(const Options& options, DesktopSession* desktop, ScriptedInput& scriptedInput,
                bool untilClosed, std::uint64_t sessionSeed, ReplayShelf& replays) {
  PlayResult result;
  engine::Scene scene;
  engine::Scene::SetCurrent(&scene);
  engine::FrameLoop loop(scene);
  if (desktop) desktop->Attach(loop, scene);
  scriptedInput.Attach(loop);
  scriptedInput.SetPressHandler(&engine::Widgets::PressFromScript, &scene);
  scriptedInput.SetSetHandler(&engine::Widgets::SetFromScript, &scene);
  // A player at the window drives the menus, and so do a script that
  // presses widgets and the autopilot: they start the runs and decide when
  // one is the last.
  const bool menusDriven = desktop || scriptedInput.pressesWidgets() || options.autopilot;
  // After the script's step, so that a script can still be played beside it.
  std::optional<AutopilotGame> autopilot;
  if (options.autopilot) autopilot.emplace().Attach(loop, scene, sessionSeed);
  MenuRecorder menuRecorder;
  menuRecorder.Attach();
  DailyRideCells dailyCells;
  // Last on the input step, so it wraps every other source.
  ReplayRecorder replayRecorder(&replays);
  DailyReplayKeeper dailyReplay(replays.folder());
  replayRecorder.Attach(loop);

  // The boot step starts the game scene half a second in; without its
  // description or its level data the scene cannot run, and 2 tells
  // scripts why.
  bool gameSceneFailed = false;
  StartBootScene(scene, &gameSceneFailed);
  const RunLength length(options, scriptedInput.lastEventTime(), untilClosed);
  bool runStarted = false;
  while (!length.Over(result.game.frames, engine::Time::timeAsDouble()) && !gameSceneFailed &&
         !engine::Application::quitRequested()) {
    if (!menusDriven && RunsClosed() > 0) break;
    if (desktop && desktop->quitRequested()) break;
    const float dt = desktop ? desktop->NextStep() : options.dt;
    const auto start = std::chrono::steady_clock::now();
    loop.Step(dt);
    result.times.Add(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    ++result.game.frames;
    replayRecorder.AfterFrame();
    dailyReplay.AfterFrame(replayRecorder);
    dailyCells.AfterFrame();
    menuRecorder.Step();
    if (desktop && !desktop->menuPlayable() && MainMenuTakesTap()) desktop->MarkMenuPlayable();
    if (!menusDriven) StartRunWhenIdle(scene, &runStarted);
  }
  // The run under way when the game stops is kept as it stands.
  replayRecorder.Finish();
  dailyReplay.AfterFrame(replayRecorder);
  replayRecorder.Detach();
  if (gameSceneFailed) result.exitCode = kExitBadLevelData;
  result.game.track = TrackSummary();
  result.game.input = scriptedInput.ToJson();
  if (autopilot) {
    result.game.autopilot = autopilot->ToJson();
    autopilot->Detach();
  }
  menuRecorder.Detach();
  result.game.menus = menuRecorder.ToJson();
  result.game.dailyCells = dailyCells.ToJson();
  scriptedInput.Detach();
  result.game.rides = Rides();
  return result;
}

nlohmann::json RunSummary(const DesktopSession* desktop, const PlayResult& played,
                          const engine::StoreHealth& storeHealth, engine::SqliteSettingsStore& store,
                          const std::string& replaysFolder) {
  nlohmann::json summary = GameSummary(played.game);
  summary["frame_us"] = played.times.ToJson();
  if (desktop) summary["render"] = desktop->RenderSummary();
  summary["store"] = StoreSummary(storeHealth);
  // What the next start would read: the file's values, not those that only
  // ever lived in memory.
  engine::MemorySettingsStore onDisk = store.SavedValues();
  SaveData::Attach(&onDisk);
  summary["saved"] = SaveData::Snapshot();
  summary["daily"] = DailySummary(replaysFolder, played.game.dailyCells);
  SaveData::Attach(&store);
  summary["options"] = GameOptions::Snapshot();
  return summary;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (auto exitCode = ParseOptions(argc, argv, &options)) return *exitCode;

  engine::StreamLogSink console(stderr, engine::LogLevel::Warning);
  engine::Log::AddSink(&console);

  // Content first: validation needs nothing else, and touches no saved data.
  engine::Resources::SetRoot(ResourceRoot(options));
  engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
  RegisterGameComponents(engine::ComponentRegistry::Global());
  if (options.validate || options.replay) {
    int status = 0;
    if (options.validate) {
      status = RunValidate(options);
    } else {
      const std::optional<int> refused = CheckDailyReplay(options);
      status = refused ? *refused : RunReplayCommand(options);
    }
    engine::Log::RemoveSink(&console);
    return status;
  }

  // A script that would fail halfway is refused before anything starts.
  ScriptedInput scriptedInput;
  if (!scriptedInput.Load(options)) {
    engine::Log::RemoveSink(&console);
    return kExitBadInputScript;
  }

  const std::string dataDir = PrepareDataDir(options);
  LogFile logFile = OpenLogFile(dataDir);
  std::unique_ptr<engine::SqliteSettingsStore> store =
      engine::SqliteSettingsStore::Open(dataDir + "/settings.db");
  SaveData::Attach(store.get());

  const std::uint64_t sessionSeed = SessionSeed(options);
  SeedRandom(sessionSeed);
  ArmDailyRide(options);
  // A window unless told otherwise; where none can be opened, headless.
  std::unique_ptr<DesktopSession> desktop;
  if (!options.headless) desktop = DesktopSession::Open(options);
  SetUpPlatform(options, desktop.get());
  // A window plays until it is closed, unless a length or a script is given.
  const bool untilClosed = desktop && !options.frames && !options.seconds && options.screenshotPath.empty() &&
                           options.inputPath.empty();

  ReplayShelf replays(dataDir + "/replays", kReplaysKept, kReplayBytesCap);
  ReplayExport exporter(replays, dataDir);
  GameOverPopUp::SetRunExport(&exporter);
  const PlayResult played = Play(options, desktop.get(), scriptedInput, untilClosed, sessionSeed, replays);
  GameOverPopUp::SetRunExport(nullptr);
  int exitCode = played.exitCode;
  // The picture is read once the scene is gone, so that its copy does not
  // sit on top of the scene's memory.
  if (desktop && !desktop->Finish() && exitCode == 0) exitCode = 1;

  // Like a phone's settings store, flush on the way out: what the game wrote
  // to the store but did not save yet still reaches disk.
  store->Save();
  const engine::StoreHealth storeHealth = store->Health();
  if (!desktop && storeHealth.savesFailed > 0 && exitCode == 0) exitCode = kExitSavesFailed;

  if (!options.summaryPath.empty()) {
    const nlohmann::json summary = RunSummary(desktop.get(), played, storeHealth, *store, replays.folder());
    if (!WriteSummary(summary, options.summaryPath) && exitCode == 0) exitCode = 1;
  }

  engine::Log::RemoveSink(logFile.sink.get());
  engine::Log::RemoveSink(&console);
  return exitCode;
}
