#pragma once
// What the game asks of an advertising service: initialisation, request
// configuration, rewarded and interstitial adverts with their notifications.
// The adverts are one tight group with the service that makes them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class TagForChildDirectedTreatment { Unspecified, True, False };

struct AdRequestConfiguration {
  std::vector<std::string> testDeviceIds;
  TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
};

struct AdReward {
  std::string type;
  double amount = 0.0;
};

// One rewarded advert. Notifications may arrive at any time after LoadAd
// until the advert is destroyed; none arrives after that.
class RewardedAd {
 public:
  virtual ~RewardedAd() = default;

  std::function<void()> OnAdLoaded;
  std::function<void(const std::string& error)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void(const std::string& error)> OnAdFailedToShow;
  std::function<void(const AdReward& reward)> OnUserEarnedReward;
  std::function<void()> OnAdClosed;

  virtual void LoadAd() = 0;  // with a default request
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;

 protected:
  RewardedAd() = default;
  RewardedAd(const RewardedAd&) = default;
  RewardedAd& operator=(const RewardedAd&) = default;
};

// One interstitial (full-screen) advert.
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;

  std::function<void()> OnAdLoaded;
  std::function<void(const std::string& error)> OnAdFailedToLoad;
  std::function<void()> OnAdClosed;

  virtual void LoadAd() = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  // Releases what the service holds for it; it cannot be shown afterwards.
  virtual void Destroy() = 0;

 protected:
  InterstitialAd() = default;
  InterstitialAd(const InterstitialAd&) = default;
  InterstitialAd& operator=(const InterstitialAd&) = default;
};

class AdService {
 public:
  virtual ~AdService() = default;

  // iOS: pause the app while an advert is in front.
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  virtual void SetRequestConfiguration(const AdRequestConfiguration& configuration) = 0;
  // `onComplete` may be called from any thread.
  virtual void Initialize(std::function<void()> onComplete) = 0;

  virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;

  // Called every frame with the frame's time: a service that runs on the
  // game's own clock delivers what is due; one with threads of its own has
  // nothing to do.
  virtual void Pump(float /*dt*/) {}
  // An advert covers the screen.
  virtual bool IsAdShowing() const { return false; }

 protected:
  AdService() = default;
  AdService(const AdService&) = default;
  AdService& operator=(const AdService&) = default;
};
