/*
 * Simulates advert loading and showing entirely from timers that Pump advances. The game holds
 * thin advert objects carrying an id; their state, timer and unit live in a slot of the same id,
 * and a slot points back to its advert without owning it. Calls from the game change the slot and
 * queue events, and Pump alone delivers those to the advert's handlers. showing_ holds the id of
 * the one advert in front, or 0 for none; ids start at 1, so looking up 0 finds no slot.
 */
#include "services/LocalAdProvider.hpp"

#include "engine/platform/Reachability.hpp"
#include "services/AdManager.hpp"

#include <algorithm>

namespace {
// showingUnitId returns a reference, so its answer for "nothing showing" needs an object that
// outlives the call.
const std::string kNoUnit;
}

class LocalAdProvider::LocalRewardedAd final : public RewardedAd {
 public:
  LocalRewardedAd(LocalAdProvider* provider, int id) : provider_(provider), id_(id) {}
  // Removes the slot before its raw pointer to this advert could dangle. Once the provider has
  // gone first, provider_ is null and nothing is left to remove.
  ~LocalRewardedAd() override {
    if (provider_) provider_->Forget(id_);
  }
  LocalRewardedAd(const LocalRewardedAd&) = delete;
  LocalRewardedAd& operator=(const LocalRewardedAd&) = delete;

  void LoadAd() override {
    if (provider_) provider_->Load(id_);
  }
  bool IsLoaded() const override { return provider_ && provider_->StateOf(id_) == State::Loaded; }
  void Show() override {
    if (provider_) provider_->Show(id_);
  }

  // Not owned. The provider's destructor sets it to null, which is why each method tests it before
  // use.
  LocalAdProvider* provider_;
  int id_;
};

class LocalAdProvider::LocalInterstitialAd final : public InterstitialAd {
 public:
  LocalInterstitialAd(LocalAdProvider* provider, int id) : provider_(provider), id_(id) {}
  ~LocalInterstitialAd() override {
    if (provider_) provider_->Forget(id_);
  }
  LocalInterstitialAd(const LocalInterstitialAd&) = delete;
  LocalInterstitialAd& operator=(const LocalInterstitialAd&) = delete;

  void LoadAd() override {
    if (provider_) provider_->Load(id_);
  }
  bool IsLoaded() const override { return provider_ && provider_->StateOf(id_) == State::Loaded; }
  void Show() override {
    if (provider_) provider_->Show(id_);
  }
  void Destroy() override {
    if (provider_) provider_->Destroy(id_);
  }

  LocalAdProvider* provider_;
  int id_;
};

// The match is exact and case-sensitive; other text gives nullopt, so the caller decides what to
// do with it.
std::optional<LocalAdProvider::Mode> LocalAdProvider::ParseMode(std::string_view text) {
  if (text == "fill") return Mode::Fill;
  if (text == "nofill") return Mode::NoFill;
  if (text == "offline") return Mode::Offline;
  return std::nullopt;
}

const char* LocalAdProvider::ModeName(Mode mode) {
  switch (mode) {
    case Mode::Fill:
      return "fill";
    case Mode::NoFill:
      return "nofill";
    case Mode::Offline:
      return "offline";
  }
  return "fill";
}

void LocalAdProvider::Install(Mode mode) { AdManager::UseService(std::make_shared<LocalAdProvider>(mode)); }

LocalAdProvider::~LocalAdProvider() {
  // Adverts the game still holds go quiet instead of calling a dead provider.
  for (auto& [id, slot] : slots_) {
    // The downcast holds because CreateRewardedAd, the one place that sets this pointer, stores a
    // LocalRewardedAd.
    if (slot.rewardedAd) static_cast<LocalRewardedAd*>(slot.rewardedAd)->provider_ = nullptr;
    if (slot.interstitialAd) static_cast<LocalInterstitialAd*>(slot.interstitialAd)->provider_ = nullptr;
  }
}

// Wants exactly one slash with text on both sides. In "acc/unit" the slash is at 3 and 4 is below
// the size 8, so it passes; "/unit" fails on slash > 0, "acc/" on 4 < 4, and "a/b/c" on the second
// search.
bool LocalAdProvider::IsValidUnitId(std::string_view id) {
  const std::size_t slash = id.find('/');
  return slash != std::string_view::npos && slash > 0 && slash + 1 < id.size() &&
         id.find('/', slash + 1) == std::string_view::npos;
}

// Only arms the timer; Pump makes the call once half a second has been counted. A second call
// before then replaces the callback and starts the wait again.
void LocalAdProvider::Initialize(std::function<void()> onComplete) {
  onInitialized_ = std::move(onComplete);
  initializeTimer_ = kInitializeDelay;
}

std::unique_ptr<RewardedAd> LocalAdProvider::CreateRewardedAd(const std::string& adUnitId) {
  const int id = nextId_++;
  auto ad = std::make_unique<LocalRewardedAd>(this, id);
  Slot slot;
  slot.rewarded = true;
  slot.unitId = adUnitId;
  // The caller owns the advert. This pointer stays good until the advert's destructor has Forget
  // erase the slot.
  slot.rewardedAd = ad.get();
  slots_.emplace(id, std::move(slot));
  return ad;
}

std::unique_ptr<InterstitialAd> LocalAdProvider::CreateInterstitialAd(const std::string& adUnitId) {
  const int id = nextId_++;
  auto ad = std::make_unique<LocalInterstitialAd>(this, id);
  Slot slot;
  slot.unitId = adUnitId;
  slot.interstitialAd = ad.get();
  slots_.emplace(id, std::move(slot));
  return ad;
}

LocalAdProvider::State LocalAdProvider::StateOf(int id) const {
  auto it = slots_.find(id);
  return it == slots_.end() ? State::Destroyed : it->second.state;
}

// Asking again while loading restarts the delay, and asking when already loaded gives up that
// readiness until the new load ends. A used advert can be loaded anew. Refused calls are not
// counted and raise no event.
void LocalAdProvider::Load(int id) {
  auto it = slots_.find(id);
  if (it == slots_.end() || it->second.state == State::Destroyed || it->second.state == State::Showing)
    return;
  ++loadsRequested_;
  it->second.state = State::Loading;
  it->second.timer = kLoadDelay;
}

void LocalAdProvider::Show(int id) {
  auto it = slots_.find(id);
  if (it == slots_.end()) return;
  // This also catches a second Show of the advert already in front, since its state is then
  // Showing.
  if (it->second.state != State::Loaded) {
    events_.push_back({id, EventKind::FailedToShow, "The advert is not ready"});
    return;
  }
  // The refused advert stays Loaded, so it can be shown once the other has gone.
  if (showing_) {
    events_.push_back({id, EventKind::FailedToShow, "Another advert is showing"});
    return;
  }
  it->second.state = State::Showing;
  it->second.timer = 0.0f;
  showing_ = id;
  events_.push_back({id, EventKind::Opening, {}});
}

// Ends a showing advert. The state test makes a second call for the same showing do nothing, so
// its reward and closing are queued once.
void LocalAdProvider::Finish(int id, bool watchedToEnd) {
  auto it = slots_.find(id);
  if (it == slots_.end() || it->second.state != State::Showing) return;
  it->second.state = State::Used;
  if (showing_ == id) showing_ = 0;
  // Queued ahead of Closed, so a game handler has granted the reward by the time it hears of the
  // closing.
  if (watchedToEnd && it->second.rewarded) events_.push_back({id, EventKind::EarnedReward, {}});
  events_.push_back({id, EventKind::Closed, {}});
}

void LocalAdProvider::CloseShowingAd() {
  if (showing_) Finish(showing_, false);
}

// Takes the advert down without a Closed event or a reward. The slot remains until the advert
// object itself is deleted, and its state makes later loads do nothing.
void LocalAdProvider::Destroy(int id) {
  auto it = slots_.find(id);
  if (it == slots_.end()) return;
  if (showing_ == id) showing_ = 0;
  it->second.state = State::Destroyed;
}

void LocalAdProvider::Forget(int id) {
  if (showing_ == id) showing_ = 0;
  slots_.erase(id);
  // Whatever was due for it goes nowhere.
  events_.erase(std::remove_if(events_.begin(), events_.end(), [id](const Event& e) { return e.id == id; }),
                events_.end());
}

float LocalAdProvider::showingSecondsLeft() const {
  auto it = slots_.find(showing_);
  return it == slots_.end() ? 0.0f : std::max(kAdvertSeconds - it->second.timer, 0.0f);
}

bool LocalAdProvider::showingIsRewarded() const {
  auto it = slots_.find(showing_);
  return it != slots_.end() && it->second.rewarded;
}

const std::string& LocalAdProvider::showingUnitId() const {
  auto it = slots_.find(showing_);
  return it == slots_.end() ? kNoUnit : it->second.unitId;
}

// One step of the clock: initialization first, then the slots' timers, then delivery. Handlers run
// only before or after the loop over slots_, never inside it, because they may add or erase slots.
void LocalAdProvider::Pump(float dt) {
  if (onInitialized_) {
    initializeTimer_ -= dt;
    if (initializeTimer_ <= 0.0f) {
      initialized_ = true;
      // Moved out and cleared before the call, so that a callback which calls Initialize again
      // does not have its new callback wiped.
      std::function<void()> done = std::move(onInitialized_);
      onInitialized_ = nullptr;
      done();
    }
  }

  const bool offline =
      mode_ == Mode::Offline || engine::Reachability::Current() == engine::NetworkReachability::NotReachable;
  std::vector<int> finished;
  for (auto& [id, slot] : slots_) {
    if (slot.state == State::Loading) {
      // The timer counts down while loading but up while showing. With steps of 0.5 s, a load of
      // 1.5 s is answered on the third pump and an advert of 5 s ends on the tenth.
      slot.timer -= dt;
      if (slot.timer > 0.0f) continue;
      // The outcome is settled when the delay ends, not when the load was asked for. Being offline
      // outranks a bad identifier, which outranks no fill; each failure returns the slot to Idle,
      // ready for another load.
      if (offline) {
        slot.state = State::Idle;
        events_.push_back({id, EventKind::FailedToLoad, "Network error"});
      } else if (!IsValidUnitId(slot.unitId)) {
        slot.state = State::Idle;
        events_.push_back(
            {id, EventKind::FailedToLoad, "Invalid advert unit identifier \"" + slot.unitId + "\""});
      } else if (mode_ == Mode::NoFill) {
        slot.state = State::Idle;
        events_.push_back({id, EventKind::FailedToLoad, "No fill"});
      } else {
        slot.state = State::Loaded;
        events_.push_back({id, EventKind::Loaded, {}});
      }
    } else if (slot.state == State::Showing) {
      slot.timer += dt;
      if (slot.timer >= kAdvertSeconds) finished.push_back(id);
    }
  }
  // Runs before the swap below, so the reward and closing of an advert watched to its end go out
  // in this same pump.
  for (int id : finished) Finish(id, true);

  // Handlers may create, load, show or drop adverts (this one included):
  // what they cause waits for the next pump, and a dropped advert's
  // remaining notifications are not delivered.
  std::vector<Event> due;
  due.swap(events_);
  for (const Event& event : due) {
    // Forget can clean only events_, not the batch already swapped out, so each event's slot is
    // looked up again just before delivery.
    if (slots_.count(event.id)) Deliver(event);
  }
}

void LocalAdProvider::Deliver(const Event& event) {
  const Slot& slot = slots_.at(event.id);
  // The handler is copied first: it may destroy the advert that holds it.
  if (RewardedAd* ad = slot.rewardedAd) {
    switch (event.kind) {
      case EventKind::Loaded:
        if (auto f = ad->OnAdLoaded) f();
        break;
      case EventKind::FailedToLoad:
        if (auto f = ad->OnAdFailedToLoad) f(event.text);
        break;
      case EventKind::Opening:
        if (auto f = ad->OnAdOpening) f();
        break;
      case EventKind::FailedToShow:
        if (auto f = ad->OnAdFailedToShow) f(event.text);
        break;
      case EventKind::EarnedReward:
        if (auto f = ad->OnUserEarnedReward) f(AdReward{"Reward", 1.0});
        break;
      case EventKind::Closed:
        if (auto f = ad->OnAdClosed) f();
        break;
    }
  } else if (InterstitialAd* inter = slot.interstitialAd) {
    switch (event.kind) {
      case EventKind::Loaded:
        if (auto f = inter->OnAdLoaded) f();
        break;
      case EventKind::FailedToLoad:
        if (auto f = inter->OnAdFailedToLoad) f(event.text);
        break;
      case EventKind::Closed:
        if (auto f = inter->OnAdClosed) f();
        break;
      // Opening and FailedToShow are queued for interstitials too but are dropped here;
      // EarnedReward is never queued for them, as Finish checks the slot's rewarded flag.
      default:
        break;
    }
  }
}
