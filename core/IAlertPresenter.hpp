#pragma once
// Somewhere to tell the player something, with one OK to close it. The game's
// alert box answers it; services that have news (adverts) are handed one.
#include <string>

class IAlertPresenter {
 public:
  virtual ~IAlertPresenter() = default;
  virtual void ShowAlert(const std::string& title, const std::string& message) = 0;

 protected:
  IAlertPresenter() = default;
  IAlertPresenter(const IAlertPresenter&) = default;
  IAlertPresenter& operator=(const IAlertPresenter&) = default;
};
