#pragma once
#include "core/Singleton.hpp"

// Behind the video reward buttons on the menus. No video rewards coins
// here: the buttons tell the player why there is no video. The video that
// revives is asked for by the revive popup itself.
class VideoRewardHelper final : public Singleton<VideoRewardHelper> {
 public:
  static constexpr const char* kTitle = "Video Advert";
  static constexpr const char* kOffline = "No Internet Connection";
  static constexpr const char* kNoVideo = "No Video Available";

  void WatchVideoCoins() { TellNoVideo(); }
  void WatchVideoGems() { TellNoVideo(); }
  void WatchLastVideoAgain() { TellNoVideo(); }

 private:
  static void TellNoVideo();
};
