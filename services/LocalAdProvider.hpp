#pragma once
#include "services/AdService.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Stands in for an advertising network, on the game's own clock: adverts
// load after a short delay and show as the game's own full-screen house
// advert for five seconds, which the player watches to the end (earning the
// reward of a rewarded advert) or closes early. It reaches no network. Its
// mode decides what loads answer: always filled, never filled, or offline;
// a device without a network (the platform's reachability) is offline too.
class LocalAdProvider final : public AdService {
 public:
  enum class Mode { Fill, NoFill, Offline };

  static constexpr float kInitializeDelay = 0.5f;
  static constexpr float kLoadDelay = 1.5f;
  static constexpr float kAdvertSeconds = 5.0f;

  // "fill", "nofill" or "offline".
  static std::optional<Mode> ParseMode(std::string_view text);
  static const char* ModeName(Mode mode);
  // Makes a provider in `mode` the advert manager's service. Call before the
  // game scene is built (the manager takes its service when it starts).
  static void Install(Mode mode);

  explicit LocalAdProvider(Mode mode = Mode::Fill) : mode_(mode) {}
  ~LocalAdProvider() override;
  LocalAdProvider(const LocalAdProvider&) = delete;
  LocalAdProvider& operator=(const LocalAdProvider&) = delete;

  Mode mode() const { return mode_; }
  // Applies to loads that finish from now on.
  void SetMode(Mode mode) { mode_ = mode; }

  // The advert in front, for whatever draws it and its close button.
  bool IsAdShowing() const override { return showing_ != 0; }
  float showingSecondsLeft() const;
  bool showingIsRewarded() const;
  const std::string& showingUnitId() const;
  // The player closes the advert in front: before its end, no reward.
  void CloseShowingAd();

  // What the game told the service.
  bool pausesAppInBackground() const { return pauseOnBackground_; }
  const AdRequestConfiguration& requestConfiguration() const { return configuration_; }
  bool initialized() const { return initialized_; }
  int loadsRequested() const { return loadsRequested_; }
  int liveAdverts() const { return static_cast<int>(slots_.size()); }

  // An identifier has the form "account/unit", neither part empty.
  static bool IsValidUnitId(std::string_view id);

  void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
  void SetRequestConfiguration(const AdRequestConfiguration& configuration) override {
    configuration_ = configuration;
  }
  void Initialize(std::function<void()> onComplete) override;
  std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
  std::unique_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
  void Pump(float dt) override;

 private:
  class LocalRewardedAd;
  class LocalInterstitialAd;
  friend class LocalRewardedAd;
  friend class LocalInterstitialAd;

  enum class State { Idle, Loading, Loaded, Showing, Used, Destroyed };
  enum class EventKind { Loaded, FailedToLoad, Opening, FailedToShow, EarnedReward, Closed };
  struct Slot {
    bool rewarded = false;
    std::string unitId;
    State state = State::Idle;
    float timer = 0.0f;
    RewardedAd* rewardedAd = nullptr;
    InterstitialAd* interstitialAd = nullptr;
  };
  struct Event {
    int id;
    EventKind kind;
    std::string text;
  };

  void Load(int id);
  void Show(int id);
  void Destroy(int id);
  void Forget(int id);
  State StateOf(int id) const;
  void Finish(int id, bool rewarded);
  void Deliver(const Event& event);

  Mode mode_;
  bool pauseOnBackground_ = false;
  AdRequestConfiguration configuration_;
  bool initialized_ = false;
  std::function<void()> onInitialized_;
  float initializeTimer_ = 0.0f;
  int loadsRequested_ = 0;

  std::map<int, Slot> slots_;
  int nextId_ = 1;
  int showing_ = 0;
  // Notifications wait for the next pump, as a network's would.
  std::vector<Event> events_;
};
