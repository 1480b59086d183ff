#pragma once
// Told of every screen the menu manager pushes, for a record of the way
// through the menus (the run's summary keeps one).
class IMenu;

class IMenuObserver {
 public:
  virtual ~IMenuObserver() = default;
  virtual void OnPushed(const IMenu& menu) = 0;

 protected:
  IMenuObserver() = default;
  IMenuObserver(const IMenuObserver&) = default;
  IMenuObserver& operator=(const IMenuObserver&) = default;
};
