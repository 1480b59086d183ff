// The advert manager over the local provider, on game time.
#include "services/AdManager.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/platform/Reachability.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Widgets.hpp"
#include "game/GameBoot.hpp"
#include "services/ExternalSettings.hpp"
#include "services/HouseAdvert.hpp"
#include "services/LocalAdProvider.hpp"
#include "ui/AlertBox.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Mode = LocalAdProvider::Mode;
// An eighth of a second has an exact binary form, so sums of frames bring no rounding drift and
// times can be compared closely.
constexpr float kDt = 0.125f;

// Time moves only when a test steps the loop or pumps the provider, so minutes of waiting cost a
// few hundred frames. The service, the network state and the settings are static and outlive a
// test, which is why SetUp and TearDown both put them in a known state.
class AdManagerTest : public testing::Test {
 protected:
  // The resource root has to be set before ExternalSettings::Load, which reads its file from
  // there.
  void SetUp() override {
    engine::Time::Reset();
    engine::Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources");
    ASSERT_TRUE(ExternalSettings::Load());
    engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  // The scene goes first, so the manager is destroyed while its service is still in place. The
  // settings are loaded again because a test may have overwritten an identifier. The loop still
  // refers to the destroyed scene and must not be stepped after this.
  void TearDown() override {
    scene.reset();
    AdManager::UseService(nullptr);
    engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ExternalSettings::Load();
  }

  // The manager in a scene; its first frame runs its start.
  void Build(Mode mode) {
    // The service and the alert presenter are both in place before the first frame, because that
    // frame runs the manager's start. The test keeps its own share of the provider to read its
    // counters and to close adverts.
    provider = std::make_shared<LocalAdProvider>(mode);
    AdManager::UseService(provider);
    scene = std::make_unique<engine::Scene>();
    loop = std::make_unique<engine::FrameLoop>(*scene);
    ads = &scene->CreateObject("AdManager").AddComponent<AdManager>();
    ads->SetAlertPresenter(&alerts);
    Frames(1);
    // Read after the first frame, so that it matches the time from which the manager's start set
    // its timers.
    startTime = engine::Time::time;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop->Step(kDt);
  }
  // Rounds to whole frames: 4.875 s is 39 steps and 0.25 s is 2.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kDt))); }
  // The manager has no video object until the service is initialised, and that counts as not
  // loaded.
  bool Loaded() const { return ads->rewardBasedVideo && ads->rewardBasedVideo->IsLoaded(); }

  // The callback keeps a bare pointer to the counter, so the counter must live for as long as
  // frames may still deliver a reward. It also fails the test if it is ever called with false.
  std::function<void(bool)> Counting(int* calls) {
    return [calls](bool ok) {
      EXPECT_TRUE(ok);
      ++*calls;
    };
  }

  std::shared_ptr<LocalAdProvider> provider;
  std::unique_ptr<engine::Scene> scene;
  std::unique_ptr<engine::FrameLoop> loop;
  AdManager* ads = nullptr;
  float startTime = 0.0f;
  // The messages the advert manager asked to show, title and text.
  struct RecordedAlerts final : IAlertPresenter, std::vector<std::pair<std::string, std::string>> {
    // The recorder is itself a vector of pairs, so tests can compare it whole, or check that it is
    // empty when no message was due.
    void ShowAlert(const std::string& title, const std::string& message) override {
      emplace_back(title, message);
    }
  } alerts;
};

TEST_F(AdManagerTest, StartUpConfiguresTheServiceAndLoadsAVideoTheFrameAfterInitialisation) {
  engine::CapturingLogSink log;
  Build(Mode::Fill);
  ASSERT_EQ(AdManager::Instance(), ads);
  EXPECT_TRUE(provider->pausesAppInBackground());
  EXPECT_EQ(provider->requestConfiguration().testDeviceIds, std::vector<std::string>{"SIMULATOR"});
  EXPECT_EQ(provider->requestConfiguration().tagForChildDirectedTreatment,
            TagForChildDirectedTreatment::Unspecified);
  // Despite their names these three fields hold the next time at which something is allowed, not
  // the last time it happened: a minute ahead for showing an interstitial, 20 s ahead for loading
  // one and for a load made by a video request.
  EXPECT_FLOAT_EQ(ads->lastIntAdTime, startTime + 60.0f);
  EXPECT_FLOAT_EQ(ads->lastIntLoadAdTime, startTime + 20.0f);
  EXPECT_FLOAT_EQ(ads->lastShowVideoAdsTime, startTime + 20.0f);
  EXPECT_FALSE(ads->rewardBasedVideo);

  while (!provider->initialized()) Frames(1);
  // Initialisation completes on one frame and the manager asks for its video on the next, so the
  // count is still zero here and becomes one a frame later.
  EXPECT_EQ(provider->loadsRequested(), 0);
  Frames(1);
  EXPECT_EQ(provider->loadsRequested(), 1);
  ASSERT_TRUE(ads->rewardBasedVideo);
  EXPECT_FALSE(Loaded());
  Seconds(LocalAdProvider::kLoadDelay);
  EXPECT_TRUE(Loaded());
  EXPECT_TRUE(log.Contains("HandleRewardedAdLoaded event received"));
}

TEST_F(AdManagerTest, AVideoWatchedToTheEndRewardsOnceAndOneClosedEarlyRewardsNothing) {
  engine::CapturingLogSink log;
  Build(Mode::Fill);
  Seconds(3.0f);
  ASSERT_TRUE(Loaded());
  int rewards = 0;
  ads->ShowRewardVideo(Counting(&rewards));
  EXPECT_TRUE(AdManager::IsAdShowing());
  EXPECT_TRUE(provider->showingIsRewarded());
  EXPECT_EQ(provider->showingUnitId(), ExternalSettings::android_rewarded_id);
  // The video pays at 5 s. This stops one frame short, at 39 frames, and the 2 frames further down
  // reach 5.125 s, so the reward is pinned to within a frame on either side.
  Seconds(4.875f);
  EXPECT_TRUE(log.Contains("HandleRewardedAdOpening event received"));
  EXPECT_EQ(rewards, 0);
  const int loadsBefore = provider->loadsRequested();
  Seconds(0.25f);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(AdManager::IsAdShowing());
  EXPECT_TRUE(log.Contains("HandleRewardedAdClosed event received"));
  // The close loads the next video and holds off request-made loads.
  EXPECT_EQ(provider->loadsRequested(), loadsBefore + 1);
  // The close may have come up to one frame before this check, hence the tolerance of one step.
  EXPECT_NEAR(ads->lastShowVideoAdsTime, engine::Time::time + 20.0f, kDt);
  // Only the replacement is alive: the watched advert was released when the next one took its
  // place.
  EXPECT_EQ(provider->liveAdverts(), 1);
  // A repeated reward notification finds the callback used up.
  ads->HandleUserEarnedReward(AdReward{"Reward", 1.0});
  EXPECT_EQ(rewards, 1);

  Seconds(2.0f);
  ASSERT_TRUE(Loaded());
  int second = 0;
  ads->ShowRewardVideo(Counting(&second));
  Seconds(2.0f);
  provider->CloseShowingAd();
  // Six seconds take the clock well past the point where the closed video would have paid, and
  // give the replacement time to load.
  Seconds(6.0f);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(Loaded());
  EXPECT_TRUE(alerts.empty());
}

TEST_F(AdManagerTest, WithNoFillEveryRequestSaysSoButLoadsOnlyOnceInTwentySeconds) {
  Build(Mode::NoFill);
  Seconds(3.0f);
  EXPECT_FALSE(Loaded());
  int rewards = 0;
  // Start-up has already made its own load, so the checks count from here. The hold runs until 20
  // s after the start: the request at 3 s loads nothing, the one at 23 s loads and moves the hold
  // to 43 s, and the one at 28 s is held again. A failed load does not retry by itself, or the
  // count would be higher.
  const int loadsAtStart = provider->loadsRequested();
  ads->ShowRewardVideo(Counting(&rewards));  // within 20 s of start-up
  EXPECT_EQ(provider->loadsRequested(), loadsAtStart);

  Seconds(20.0f);
  ads->ShowRewardVideo(Counting(&rewards));
  EXPECT_EQ(provider->loadsRequested(), loadsAtStart + 1);
  Seconds(5.0f);
  ads->ShowRewardVideo(Counting(&rewards));
  EXPECT_EQ(provider->loadsRequested(), loadsAtStart + 1);

  const std::pair<std::string, std::string> noVideo{"Error", "No Videos Available!"};
  EXPECT_EQ(alerts, (std::vector<std::pair<std::string, std::string>>(3, noVideo)));
  // A refused request must not pay later, so the clock runs on for longer than a whole video.
  Seconds(10.0f);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(AdManager::IsAdShowing());
}

TEST_F(AdManagerTest, OfflineTheRequestShowsTheConnectionMessageAndLoadsAgain) {
  Build(Mode::Fill);
  Seconds(3.0f);
  ASSERT_TRUE(Loaded());
  engine::Reachability::Set(engine::NetworkReachability::NotReachable);
  EXPECT_FALSE(AdManager::IsInternetConnection());
  int rewards = 0;
  const int loads = provider->loadsRequested();
  ads->ShowRewardVideo(Counting(&rewards));
  ads->ShowRewardVideo(Counting(&rewards));
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0].first, "Error");
  EXPECT_EQ(alerts[0].second, "You must connect to \na Wi-Fi or cellular data \nnetwork to watch videos.");
  // Offline requests skip the 20 s hold: both load, though only 3 s have passed since start-up.
  // Each load replaces the video that was ready, which is why nothing is loaded once they have
  // failed.
  EXPECT_EQ(provider->loadsRequested(), loads + 2);
  EXPECT_FALSE(AdManager::IsAdShowing());
  // Loads without a network fail; the video comes back once the device is online.
  Seconds(3.0f);
  EXPECT_FALSE(Loaded());
  engine::Reachability::Set(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_TRUE(AdManager::IsInternetConnection());
  // Being online again loads nothing by itself. After 30 s there is still no video, and it is the
  // next request, now past the hold, that both shows the message and starts the load.
  Seconds(30.0f);
  ads->ShowRewardVideo(Counting(&rewards));
  EXPECT_EQ(alerts.back().second, "No Videos Available!");
  Seconds(3.0f);
  ads->ShowRewardVideo(Counting(&rewards));
  EXPECT_TRUE(AdManager::IsAdShowing());
  Seconds(6.0f);
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdManagerTest, AnOfflineNetworkNeverFills) {
  engine::CapturingLogSink log;
  // Here only the provider is offline. The device still reports a network, so the player gets the
  // message about missing videos and not the one about the connection.
  Build(Mode::Offline);
  Seconds(30.0f);
  EXPECT_FALSE(Loaded());
  EXPECT_FALSE(log.Contains("HandleRewardedAdLoaded"));
  int rewards = 0;
  // This request comes 30 s after the start, past the first hold, so it loads, fails and sets the
  // next hold to 50 s. The request at 40 s therefore loads nothing even though the mode now fills,
  // and the one at 52 s does.
  ads->ShowRewardVideo(Counting(&rewards));
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].second, "No Videos Available!");
  Seconds(10.0f);
  EXPECT_EQ(rewards, 0);
  // The mode may change under a running game: the next load fills, once
  // 20 s have passed since the last request that loaded.
  provider->SetMode(Mode::Fill);
  ads->ShowRewardVideo(Counting(&rewards));
  Seconds(2.0f);
  EXPECT_FALSE(Loaded());
  Seconds(10.0f);
  ads->ShowRewardVideo(Counting(&rewards));
  Seconds(2.0f);
  EXPECT_TRUE(Loaded());
}

TEST_F(AdManagerTest, InterstitialsWaitAMinuteAndThenShowAtMostOnceAMinute) {
  // The configuration file leaves this identifier empty, so the test supplies a well-formed one;
  // TearDown loads the file's value back.
  ExternalSettings::android_interstitial_id = "pedalosaur-house/interstitial-test";
  Build(Mode::Fill);
  Seconds(58.0f);
  ads->ShowInterstitial();
  // At 58 s the minute's wait is not over, and the call returns without even requesting an advert,
  // although the 20 s hold on loading has long passed.
  EXPECT_FALSE(ads->interstitial);

  Seconds(3.0f);
  ads->ShowInterstitial();  // none loaded yet: one is requested
  ASSERT_TRUE(ads->interstitial);
  EXPECT_NEAR(ads->lastIntLoadAdTime, engine::Time::time + 20.0f, 1e-3f);
  Seconds(2.0f);
  ASSERT_TRUE(ads->interstitial->IsLoaded());
  // Kept only to compare addresses after the close. The manager owns the advert and replaces it,
  // so this pointer must not be followed later.
  const InterstitialAd* shown = ads->interstitial.get();
  ads->ShowInterstitial();
  EXPECT_TRUE(AdManager::IsAdShowing());
  EXPECT_FALSE(provider->showingIsRewarded());
  EXPECT_NEAR(ads->lastIntAdTime, engine::Time::time + 60.0f, 1e-3f);
  Seconds(5.25f);
  EXPECT_FALSE(AdManager::IsAdShowing());
  // The close asked for a fresh one.
  EXPECT_NE(ads->interstitial.get(), shown);
  // The advert closes at 5 s and the check comes at 5.25 s, so the timer may lag by two frames.
  EXPECT_NEAR(ads->lastIntLoadAdTime, engine::Time::time + 20.0f, kDt * 2);
  Seconds(2.0f);
  ASSERT_TRUE(ads->interstitial->IsLoaded());
  // Loaded, but refused: the last one was shown about 7 s ago and the next is due a minute after
  // it. The call after 60 more seconds is past that.
  ads->ShowInterstitial();
  EXPECT_FALSE(AdManager::IsAdShowing());
  Seconds(60.0f);
  ads->ShowInterstitial();
  EXPECT_TRUE(AdManager::IsAdShowing());
  EXPECT_TRUE(alerts.empty());
}

TEST_F(AdManagerTest, TheShippedEmptyInterstitialIdentifierNeverDeliversOne) {
  ASSERT_TRUE(ExternalSettings::android_interstitial_id.empty());
  Build(Mode::Fill);
  Seconds(61.0f);
  ads->ShowInterstitial();
  ASSERT_TRUE(ads->interstitial);
  // Read after the request at 61 s, so that one is already counted. It holds further loads until
  // 81 s: the call at 66 s adds none and the one at 86 s adds one.
  const int loads = provider->loadsRequested();
  Seconds(5.0f);
  EXPECT_FALSE(ads->interstitial->IsLoaded());
  ads->ShowInterstitial();  // within 20 s of the last request
  EXPECT_EQ(provider->loadsRequested(), loads);
  Seconds(20.0f);
  ads->ShowInterstitial();
  EXPECT_EQ(provider->loadsRequested(), loads + 1);
  EXPECT_FALSE(AdManager::IsAdShowing());
}

TEST_F(AdManagerTest, ASecondManagerRemovesItsOwnObject) {
  Build(Mode::Fill);
  engine::SceneObject& other = scene->CreateObject("AnotherAdManager");
  // The duplicate finds an instance already registered and gives way by removing its scene object,
  // so after one frame only the first manager's object can be found.
  other.AddComponent<AdManager>();
  Frames(1);
  EXPECT_EQ(AdManager::Instance(), ads);
  EXPECT_EQ(scene->Find("AnotherAdManager"), nullptr);
  EXPECT_NE(scene->Find("AdManager"), nullptr);
}

TEST_F(AdManagerTest, AManagerGoneBeforeInitialisationEndsIsLeftAlone) {
  Build(Mode::Fill);
  // Build ran a single frame, so the service is still initialising when the manager is destroyed.
  // From here the provider is pumped directly, because the loop's scene is gone.
  scene.reset();
  EXPECT_EQ(AdManager::Instance(), nullptr);
  // The pending completion finds no manager and does nothing.
  provider->Pump(1.0f);
  EXPECT_TRUE(provider->initialized());
  EXPECT_EQ(provider->loadsRequested(), 0);
}

TEST_F(AdManagerTest, TheAlertBoxsPresenterPutsTheMessagesInTheBox) {
  Build(Mode::NoFill);
  ads->SetAlertPresenter(&AlertBox::Presenter());
  // The smallest hierarchy the box can show with: a panel under it holding three buttons and two
  // labels, each found by its exact name. All of it is built before the AlertBox component is
  // added.
  engine::SceneObject& box = scene->CreateObject("AlertBox");
  engine::SceneObject& panel = scene->CreateObject("PanelParent", &box.transform());
  for (const char* name : {"YesButton", "NoButton", "OkButton"}) {
    scene->CreateObject(name, &panel.transform()).AddComponent<engine::Button>();
  }
  for (const char* name : {"titleLabelText", "MainLabelText"}) {
    scene->CreateObject(name, &panel.transform()).AddComponent<engine::Text>();
  }
  AlertBox& alertBox = box.AddComponent<AlertBox>();
  ASSERT_TRUE(alertBox.CanShow());
  engine::Reachability::Set(engine::NetworkReachability::NotReachable);
  // Being offline, the request is refused at once, so the reward callback can be empty.
  ads->ShowRewardVideo([](bool) {});
  Frames(1);
  ASSERT_TRUE(alertBox.currentMessage());
  // The manager sends "Error"; the title arrives in the box in capitals.
  EXPECT_EQ(alertBox.currentMessage()->Title, "ERROR");
  EXPECT_EQ(alertBox.currentMessage()->Message, AdManager::kOfflineMessage);
  EXPECT_EQ(alertBox.currentMessage()->MsgType, MessageBoxType::OK);
}

TEST_F(AdManagerTest, TheHouseAdvertCoversTheScreenCountsDownAndClosesEarly) {
  // HouseAdvert comes in through the layout and not through AddComponent, so both sets of
  // components are registered before the layout is loaded and instantiated.
  engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
  RegisterGameComponents(engine::ComponentRegistry::Global());
  Build(Mode::Fill);
  const auto layout = engine::Resources::LoadTemplate("UI/HouseAdvert");
  ASSERT_TRUE(layout);
  engine::SceneObject& advert = scene->Instantiate(*layout);
  HouseAdvert* house = advert.GetComponent<HouseAdvert>();
  // Checks that the layout bound each reference the test goes on to follow; a missing one stops
  // the test here.
  ASSERT_TRUE(house && house->Panel && house->CountdownText && house->CloseButton && house->RewardText);
  Seconds(3.0f);
  EXPECT_FALSE(house->Panel->activeSelf());

  int rewards = 0;
  ads->ShowRewardVideo(Counting(&rewards));
  Frames(1);
  EXPECT_TRUE(house->Panel->activeSelf());
  EXPECT_TRUE(house->RewardText->sceneObject().activeSelf());
  // One frame in, about 4.875 s are left, shown as 5; two seconds later about 2.875 s are left,
  // shown as 3.
  EXPECT_EQ(house->CountdownText->text, "5");
  Seconds(2.0f);
  EXPECT_EQ(house->CountdownText->text, "3");
  // The player taps the close button: the advert ends without its reward.
  EXPECT_TRUE(engine::Widgets::PressByName(*scene, "AdvertCloseButton"));
  Frames(2);
  EXPECT_FALSE(AdManager::IsAdShowing());
  EXPECT_FALSE(house->Panel->activeSelf());
  EXPECT_EQ(rewards, 0);

  // Watched to the end it closes by itself, and pays.
  Seconds(2.0f);
  ads->ShowRewardVideo(Counting(&rewards));
  Seconds(5.5f);
  EXPECT_FALSE(house->Panel->activeSelf());
  EXPECT_EQ(rewards, 1);
}

TEST(LocalAdProviderTest, ModesAndUnitIdentifiers) {
  for (Mode mode : {Mode::Fill, Mode::NoFill, Mode::Offline}) {
    EXPECT_EQ(LocalAdProvider::ParseMode(LocalAdProvider::ModeName(mode)), mode);
  }
  // Names must match exactly what ModeName writes; the enumerator's own spelling is not accepted,
  // and neither is an empty string.
  EXPECT_FALSE(LocalAdProvider::ParseMode("Fill"));
  EXPECT_FALSE(LocalAdProvider::ParseMode(""));
  for (const char* good : {"a/b", "pedalosaur-house/revive-rewarded-android"}) {
    EXPECT_TRUE(LocalAdProvider::IsValidUnitId(good)) << good;
  }
  // A valid identifier has exactly one slash with text on both sides; each of these breaks that in
  // a different way.
  for (const char* bad : {"", "/", "a/", "/b", "ab", "a/b/c"})
    EXPECT_FALSE(LocalAdProvider::IsValidUnitId(bad)) << bad;
}

TEST(LocalAdProviderTest, AnAdvertWithABadIdentifierFailsToLoadAndCannotShow) {
  LocalAdProvider provider(Mode::Fill);
  std::unique_ptr<RewardedAd> ad = provider.CreateRewardedAd("no-slash");
  std::string loadError, showError;
  ad->OnAdFailedToLoad = [&loadError](const std::string& e) { loadError = e; };
  ad->OnAdFailedToShow = [&showError](const std::string& e) { showError = e; };
  ad->LoadAd();
  // With no scene or loop, Pump is the only clock, and the load's failure is reported once the
  // load delay has passed.
  provider.Pump(LocalAdProvider::kLoadDelay);
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_EQ(loadError, "Invalid advert unit identifier \"no-slash\"");
  ad->Show();
  EXPECT_FALSE(provider.IsAdShowing());
  // Pumping zero seconds gives a waiting callback its turn without moving the clock.
  provider.Pump(0.0f);
  EXPECT_EQ(showError, "The advert is not ready");
  // Dropped adverts leave nothing behind.
  ad.reset();
  EXPECT_EQ(provider.liveAdverts(), 0);
}

TEST(ExternalSettingsTest, TheIdentifiersComeFromTheConfigurationFile) {
  engine::Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources");
  ASSERT_TRUE(ExternalSettings::Load());
  EXPECT_TRUE(LocalAdProvider::IsValidUnitId(ExternalSettings::android_rewarded_id));
  EXPECT_TRUE(LocalAdProvider::IsValidUnitId(ExternalSettings::ios_rewarded_id));
  EXPECT_TRUE(ExternalSettings::android_interstitial_id.empty());
  EXPECT_TRUE(ExternalSettings::ios_interstitial_id.empty());

  engine::CapturingLogSink log;
  // A failed load returns false, logs a single message, counted here as either an error or a
  // warning, and clears the identifiers instead of keeping those loaded before.
  EXPECT_FALSE(ExternalSettings::Load("Config/NoSuchFile"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(ExternalSettings::android_rewarded_id.empty());
  // The identifiers are static, so the real file is loaded again for the tests that run after this
  // one.
  ExternalSettings::Load();
}

}  // namespace
