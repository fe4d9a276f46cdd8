/*
 * Judges the connection from local interfaces alone, sending nothing: getifaddrs supplies the
 * running ones with an IP address, and sysfs tells their kind.
 */
#include "engine/device/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <fstream>
#include <set>
#include <string>

namespace engine {
namespace {

// The interface's DEVTYPE line of its uevent file: "wlan", "wwan", or empty for a cable.
std::string DeviceType(const std::string& name) {
    std::ifstream uevent("/sys/class/net/" + name + "/uevent");
    std::string line;
    while (std::getline(uevent, line))
        if (line.rfind("DEVTYPE=", 0) == 0) return line.substr(8);
    return {};
}

}  // namespace

NetworkReachability CurrentReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::Unknown;
    // A set, because getifaddrs lists an interface once per address.
    std::set<std::string> up;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        // An interface without an address has a null ifa_addr, so that test must come before
        // sa_family is read.
        if (!a->ifa_addr || !(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK))
            continue;
        if (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6)
            up.insert(a->ifa_name);
    }
    freeifaddrs(list);
    if (up.empty()) return NetworkReachability::NotReachable;
    bool cellular = false;
    for (const std::string& name : up) {
        std::string type = DeviceType(name);
        if (type == "wlan") return NetworkReachability::Wifi;
        // Only remembered, since a later name may still be Wi-Fi. "eth0" with "wwan0" gives
        // Cellular.
        cellular = cellular || type == "wwan";
    }
    return cellular ? NetworkReachability::Cellular : NetworkReachability::Unknown;
}

}  // namespace engine
