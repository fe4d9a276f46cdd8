#pragma once
namespace engine {

// How the device reaches the internet, as far as the system tells.
enum class NetworkReachability { NotReachable, Cellular, Wifi, Unknown };

// Looks at the network interfaces that are up and have an address: none but loopback is not
// reachable; a wireless one is Wifi, a mobile-broadband one Cellular, anything else (a cable)
// Unknown.
NetworkReachability CurrentReachability();

}  // namespace engine
