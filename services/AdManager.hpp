#pragma once
#include "core/IAlertPresenter.hpp"
#include "engine/scene/Component.hpp"
#include "services/AdService.hpp"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The game's side of the advertising service: keeps a rewarded video
// loaded, shows it when the revive popup asks and reports the reward; an
// interstitial path shows at most once a minute. One manager for the whole
// process: a second one removes its own object. Times are game time.
class AdManager : public engine::ComponentOf<AdManager> {
 public:
  static constexpr float kReloadSeconds = 20.0f;
  static constexpr const char* kOfflineMessage =
      "You must connect to \na Wi-Fi or cellular data \nnetwork to watch videos.";
  static constexpr const char* kNoVideoMessage = "No Videos Available!";

  AdManager() = default;
  // Copies carry the settings, not the adverts.
  AdManager(const AdManager& other);
  ~AdManager() override;

  static AdManager* Instance() { return s_instance; }

  // The service every manager uses from its start; a local provider that
  // always fills unless another is installed.
  static void UseService(std::shared_ptr<AdService> service);
  static AdService& Service();

  // The device reaches the network by carrier data or a local-area network.
  static bool IsInternetConnection();

  float lastIntAdTime = 0.0f;
  float lastIntLoadAdTime = 0.0f;
  float lastShowVideoAdsTime = 0.0f;
  std::unique_ptr<InterstitialAd> interstitial;
  std::function<void(bool)> success;
  std::unique_ptr<RewardedAd> rewardBasedVideo;
  float adsDifferenceTime = 60.0f;

  // Notification lists the scene may fill; nothing raises them.
  std::vector<std::function<void()>> OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent,
      OnAdFailedToShowEvent, OnUserEarnedRewardEvent, OnAdClosedEvent;

  // Where the messages go (the game's alert box); without one they are only
  // logged.
  void SetAlertPresenter(IAlertPresenter* alerts) { alerts_ = alerts; }
  IAlertPresenter* alertPresenter() const { return alerts_; }

  // success(true) once, when the player has earned the reward.
  void ShowRewardVideo(std::function<void(bool)> onSuccess);
  void ShowInterstitial();
  void RequestAndLoadInterstitialAd();
  // Loads a rewarded advert.
  void InitializeAds();
  void RequestAndLoadRewardedAd();

  void HandleRewardedAdLoaded();
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& message);
  void HandleUserEarnedReward(const AdReward& reward);
  void HandleRewardedAdClosed();

  // An advert covers the screen: the game behind it should stand still, as
  // a phone pauses the app.
  static bool IsAdShowing();

  // Queues an action for the next frame's update, from any thread.
  void RunOnMainThread(std::function<void()> action);

  // Field "adsDifferenceTime".
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Alert(const std::string& title, const std::string& message);

  bool duplicate_ = false;
  IAlertPresenter* alerts_ = nullptr;
  // The service's completion may outlive the manager; it finds it through this.
  std::shared_ptr<AdManager*> self_;
  std::mutex queueLock_;
  std::vector<std::function<void()>> mainThreadQueue_;

  static inline AdManager* s_instance = nullptr;
};
