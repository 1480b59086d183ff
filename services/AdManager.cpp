/*
 * Requests, shows and replaces rewarded videos and interstitials through an exchangeable
 * AdService, with one AdManager active at a time. Awake claims the instance, Start sets the
 * earliest times for showing and reloading and initialises the service, and the first rewarded
 * load then travels through a locked queue to Update. Update runs queued actions before it pumps
 * the service. A rewarded video's reward reaches the caller through the stored success callback,
 * and closing the video requests the next one.
 */
#include "services/AdManager.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/platform/Reachability.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "services/ExternalSettings.hpp"
#include "services/LocalAdProvider.hpp"

namespace {

// Process-wide rather than per manager, so an installed service outlives the manager that used it.
std::shared_ptr<AdService>& InstalledService() {
  static std::shared_ptr<AdService> service;
  return service;
}

float Now() { return engine::Time::time; }

}  // namespace

// The loaded adverts, the pending reward callback, the timers and the queue stay with the
// original.
AdManager::AdManager(const AdManager& other)
    : ComponentOf<AdManager>(other),
      adsDifferenceTime(other.adsDifferenceTime),
      OnAdLoadedEvent(other.OnAdLoadedEvent),
      OnAdFailedToLoadEvent(other.OnAdFailedToLoadEvent),
      OnAdOpeningEvent(other.OnAdOpeningEvent),
      OnAdFailedToShowEvent(other.OnAdFailedToShowEvent),
      OnUserEarnedRewardEvent(other.OnUserEarnedRewardEvent),
      OnAdClosedEvent(other.OnAdClosedEvent),
      alerts_(other.alerts_) {}

AdManager::~AdManager() {
  if (s_instance == this) s_instance = nullptr;
}

void AdManager::UseService(std::shared_ptr<AdService> service) { InstalledService() = std::move(service); }

AdService& AdManager::Service() {
  std::shared_ptr<AdService>& service = InstalledService();
  if (!service) service = std::make_shared<LocalAdProvider>(LocalAdProvider::Mode::Fill);
  return *service;
}

bool AdManager::IsInternetConnection() {
  const engine::NetworkReachability r = engine::Reachability::Current();
  return r == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
         r == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

// Asks the slot directly, because going through Service() would create the fallback provider just
// to answer false.
bool AdManager::IsAdShowing() { return InstalledService() && InstalledService()->IsAdShowing(); }

void AdManager::Configure(const engine::JsonValue& json) {
  adsDifferenceTime = json["adsDifferenceTime"].AsFloat(adsDifferenceTime);
}

void AdManager::Awake() {
  if (s_instance && s_instance != this) {
    // Start and Update test this flag, so a duplicate does no advert work even if they still run
    // after Destroy.
    duplicate_ = true;
    scene().Destroy(sceneObject());
    return;
  }
  s_instance = this;
  self_ = std::make_shared<AdManager*>(this);
}

void AdManager::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
  // Expires the weak pointers held by Start's callbacks, so an initialisation that finishes later
  // finds no manager to call.
  self_.reset();
}

void AdManager::Start() {
  if (duplicate_) return;
  if (!ExternalSettings::loaded()) ExternalSettings::Load();
  const float now = Now();
  // The first interstitial is held back for a full interval, as if one had just been shown.
  lastIntAdTime = now + adsDifferenceTime;
  lastIntLoadAdTime = now + kReloadSeconds;
  lastShowVideoAdsTime = now + kReloadSeconds;

  AdService& service = Service();
  service.SetiOSAppPauseOnBackground(true);
  AdRequestConfiguration configuration;
  configuration.testDeviceIds = {"SIMULATOR"};
  configuration.tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
  service.SetRequestConfiguration(configuration);
  std::weak_ptr<AdManager*> self = self_;
  service.Initialize([self] {
    // The service may finish on a thread of its own: the first load waits
    // for the game's thread.
    if (std::shared_ptr<AdManager*> alive = self.lock()) {
      (*alive)->RunOnMainThread([self] {
        if (std::shared_ptr<AdManager*> still = self.lock()) (*still)->RequestAndLoadRewardedAd();
      });
    }
  });
}

void AdManager::RunOnMainThread(std::function<void()> action) {
  std::lock_guard<std::mutex> guard(queueLock_);
  mainThreadQueue_.push_back(std::move(action));
}

void AdManager::Update() {
  if (duplicate_) return;
  std::vector<std::function<void()>> due;
  {
    std::lock_guard<std::mutex> guard(queueLock_);
    // Swapping under the lock lets the actions run without it: one that calls RunOnMainThread
    // would otherwise block on the mutex this thread holds. What it adds waits for the next
    // Update.
    due.swap(mainThreadQueue_);
  }
  for (auto& action : due) action();
  Service().Pump(engine::Time::deltaTime);
}

void AdManager::Alert(const std::string& title, const std::string& message) {
  if (alerts_) {
    alerts_->ShowAlert(title, message);
  } else {
    engine::Log::Warning("AdManager: no alert box for \"{}\": {}", title, message);
  }
}

void AdManager::RequestAndLoadRewardedAd() {
  std::unique_ptr<RewardedAd> ad = Service().CreateRewardedAd(ExternalSettings::android_rewarded_id);
  // The handlers are attached before LoadAd, so a result delivered during that call is not missed.
  ad->OnAdLoaded = [this] { HandleRewardedAdLoaded(); };
  ad->OnAdOpening = [this] { HandleRewardedAdOpening(); };
  ad->OnAdFailedToShow = [this](const std::string& message) { HandleRewardedAdFailedToShow(message); };
  ad->OnUserEarnedReward = [this](const AdReward& reward) { HandleUserEarnedReward(reward); };
  ad->OnAdClosed = [this] { HandleRewardedAdClosed(); };
  // The previous advert is dropped, and with it any notification it still had.
  rewardBasedVideo = std::move(ad);
  rewardBasedVideo->LoadAd();
}

void AdManager::InitializeAds() { RequestAndLoadRewardedAd(); }

// The callback hears of an earned reward, as true, and is never called with false. Offline, the
// new callback is dropped and an earlier one stays stored; with no video loaded it is stored, and
// the next online request replaces it.
void AdManager::ShowRewardVideo(std::function<void(bool)> onSuccess) {
  if (!IsInternetConnection()) {
    Alert("Error", kOfflineMessage);
    RequestAndLoadRewardedAd();
    return;
  }
  success = std::move(onSuccess);
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
    rewardBasedVideo->Show();
    return;
  }
  Alert("Error", kNoVideoMessage);
  const float now = Now();
  // A request replaces the current advert, so repeated taps within kReloadSeconds must not throw
  // away one that is still loading.
  if (now < lastShowVideoAdsTime) return;
  lastShowVideoAdsTime = now + kReloadSeconds;
  RequestAndLoadRewardedAd();
}

void AdManager::HandleRewardedAdLoaded() { engine::Log::Info("HandleRewardedAdLoaded event received"); }

void AdManager::HandleRewardedAdOpening() { engine::Log::Info("HandleRewardedAdOpening event received"); }

void AdManager::HandleRewardedAdFailedToShow(const std::string& message) {
  engine::Log::Info("HandleRewardedAdFailedToShow event received with message: {}", message);
}

void AdManager::HandleUserEarnedReward(const AdReward& /*reward*/) {
  if (!success) return;
  // Cleared before the call: a callback that asks for another video stores a new one.
  std::function<void(bool)> callback = std::move(success);
  // A moved-from std::function has an unspecified state, so the null test above needs this
  // explicit reset.
  success = nullptr;
  callback(true);
}

void AdManager::HandleRewardedAdClosed() {
  // Moved forward along with the new request, so a tap right after closing shows the alert but
  // doesn't restart the load.
  lastShowVideoAdsTime = Now() + kReloadSeconds;
  RequestAndLoadRewardedAd();
  engine::Log::Info("HandleRewardedAdClosed event received");
}

// Start loads no interstitial, so the first call past the interval may only request one and leave
// the showing to a later call. With an interval of 60, one shown at 100 blocks further calls until
// 160.
void AdManager::ShowInterstitial() {
  const float now = Now();
  if (now < lastIntAdTime) return;
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->OnAdClosed = [this] {
      lastIntLoadAdTime = Now() + kReloadSeconds;
      RequestAndLoadInterstitialAd();
    };
    lastIntAdTime = now + adsDifferenceTime;
    interstitial->Show();
    return;
  }
  // Keeps frequent calls from destroying an interstitial that is still loading.
  if (now < lastIntLoadAdTime) return;
  lastIntLoadAdTime = now + kReloadSeconds;
  RequestAndLoadInterstitialAd();
}

void AdManager::RequestAndLoadInterstitialAd() {
  if (interstitial) interstitial->Destroy();
  interstitial = Service().CreateInterstitialAd(ExternalSettings::android_interstitial_id);
  interstitial->LoadAd();
}
