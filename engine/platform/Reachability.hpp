#pragma once

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// How the device reaches the network, as the platform reports it. Desktop
// and headless builds report a local-area network unless told otherwise
// (an "offline" run sets NotReachable).
class Reachability {
 public:
  static NetworkReachability Current() { return s_current; }
  static void Set(NetworkReachability reachability) { s_current = reachability; }

 private:
  static inline NetworkReachability s_current = NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace engine
