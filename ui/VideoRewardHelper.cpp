#include "ui/VideoRewardHelper.hpp"

#include "services/AdManager.hpp"
#include "ui/AlertBox.hpp"

void VideoRewardHelper::TellNoVideo() {
  // One dialog at a time: a second tap must not queue another.
  if (AlertBox::IsShowingDialog()) return;
  AlertBox::Show(kTitle, AdManager::IsInternetConnection() ? kNoVideo : kOffline, MessageBoxType::OK);
}
