#pragma once
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Settings.h"
#include "engine/device/UrlOpener.h"
#include "engine/store/KeyValueStore.h"

// The player's answer to the rating prompt.
enum class RateChoice : int32_t { Refuse = 0, Postpone = 1, Feedback = 2, Rate = 3 };

// Support e-mail and store rating, through the platform's URL opener. The rating prompt is the
// game's own popup (UIType::RatePopUp); its answer comes back through OnRateChoice.
class MiscUtils {
  public:
    // What the app hands over at start-up; every pointer outlives the binding.
    struct Services {
        engine::World* world = nullptr;
        engine::KeyValueStore* store = nullptr;
        engine::UrlOpener* opener = nullptr;
        const engine::DeviceInfo* device = nullptr;
        const engine::Settings* settings = nullptr;
    };
    static void Bind(const Services& services);
    static void Unbind();

    // The support mail to the settings' address.
    static void SendEmail();
    static void SendEmail(const std::string& email);
    // Shows the rating prompt when the rating facility allows one; whether it did.
    static bool TryRateUS();
    // The rating prompt's answer.
    static void OnRateChoice(RateChoice choice);

    // The first 5 characters of the device's unique identifier.
    static std::string SupportId(const std::string& uniqueIdentifier);
    static std::string MailUrl(const std::string& email, const engine::DeviceInfo& device);

    // Store key: 1 once an answer other than "later" turned further rating requests off.
    static constexpr const char* kRatingDisabledKey = "RatingDisabled";
};
