/*
 * Opens support mails and store pages and decides whether the rating popup may appear. The static
 * methods share one binding, which Bind fills and Unbind clears; without it the mail and rating
 * calls do nothing but log or return false. TryRateUS puts the popup up, OnRateChoice receives the
 * answer later, and the two are linked by a flag in the store that ends further prompts.
 */
#include "services/MiscUtils.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/net/UrlEncode.h"
#include "services/StatisticsController.h"
#include "ui/UIManager.h"

namespace {

// The function-local static is created at first use, so the binding does not depend on the
// initialisation order of other files' globals.
std::optional<MiscUtils::Services>& bound() {
    static std::optional<MiscUtils::Services> services;
    return services;
}

void disableRating(engine::KeyValueStore& store) {
    store.SetInt(MiscUtils::kRatingDisabledKey, 1);
}

}  // namespace

void MiscUtils::Bind(const Services& services) {
    bound() = services;
}

void MiscUtils::Unbind() {
    bound().reset();
}

// "a1b2c3d4" gives "a1b2c"; an identifier of fewer than 5 characters comes back whole.
std::string MiscUtils::SupportId(const std::string& uniqueIdentifier) {
    return uniqueIdentifier.substr(0, std::min<size_t>(5, uniqueIdentifier.size()));
}

// Subject and body are escaped separately before joining, since a raw "&", space or line break in
// them would break up the link. The address itself is inserted as it is.
std::string MiscUtils::MailUrl(const std::string& email, const engine::DeviceInfo& device) {
    const std::string subject = engine::PercentEncode("Feedback/Suggestion/" + device.productName);
    const std::string body = engine::PercentEncode(
        "Please Enter your message here\n\n\n\n\n~~~~~~~~\n\nPlease Do Not Modify This\n\nModel: " +
        device.model + "\n\nOS: " + device.operatingSystem +
        "\n\nLanguage: " + device.systemLanguage +
        "\n\nSupport ID: " + SupportId(device.uniqueIdentifier) + "\n\n~~~~~~~~");
    return "mailto:" + email + "?subject=" + subject + "&body=" + body;
}

void MiscUtils::SendEmail() {
    engine::Log::Warning("SendEmail: using the default support address");
    if (!bound()) {
        engine::Log::Warning("SendEmail: no mail service");
        return;
    }
    // The overload checks the binding again, but the settings are read here, so the check above
    // must come first.
    SendEmail(bound()->settings->supportEmail);
}

void MiscUtils::SendEmail(const std::string& email) {
    if (!bound()) {
        engine::Log::Warning("SendEmail: no mail service");
        return;
    }
    const Services& s = *bound();
    s.opener->Open(MailUrl(email, *s.device));
    // Sets the same 5-character id that stands in the mail body, so a mail can be matched with the
    // analytics of its sender. A scene without a controller skips this.
    if (StatisticsController* stats = StatisticsController::Instance(*s.world))
        stats->SetUserProperty("s_id", SupportId(s.device->uniqueIdentifier));
}

// The checks run from binding to stored flag to popup state, and each failure returns false
// without showing anything. True means the popup was requested, not that the player rated.
bool MiscUtils::TryRateUS() {
    if (!bound()) return false;
    const Services& s = *bound();
    if (s.store->GetInt(kRatingDisabledKey, 0) != 0) return false;
    ZEPT::UIManager* manager = ZEPT::UIManager::Instance(*s.world);
    if (!manager) return false;
    // An unregistered type would open the first slot's screen instead.
    const bool registered = std::any_of(
        manager->uiBaseArry.begin(), manager->uiBaseArry.end(),
        [](const ZEPT::UIInfo& info) { return info.uiType == ZEPT::UIType::RatePopUp; });
    if (!registered) return false;
    // A popup already on the stack is not shown a second time.
    const auto stack = manager->Stack();
    if (std::find(stack.begin(), stack.end(), manager->getUiBase(ZEPT::UIType::RatePopUp)) !=
        stack.end())
        return false;
    manager->ShowPopUp(ZEPT::UIType::RatePopUp);
    return true;
}

void MiscUtils::OnRateChoice(RateChoice choice) {
    if (!bound()) {
        engine::Log::Warning("OnRateChoice: no rating service");
        return;
    }
    const Services& s = *bound();
    switch (choice) {
        case RateChoice::Rate:
            // Any platform text other than exactly "ios" takes the market link, which needs the
            // package identifier instead of the App Store id.
            s.opener->Open(s.settings->storePlatform == "ios"
                               ? "itms-apps://itunes.apple.com/app/id" + s.settings->iosAppId +
                                     "?action=write-review"
                               : "market://details?id=" + s.device->packageIdentifier);
            disableRating(*s.store);
            break;
        case RateChoice::Feedback:
            // Feedback counts as a final answer too: the mail opens and the prompt is turned off.
            SendEmail(s.settings->supportEmail);
            disableRating(*s.store);
            break;
        case RateChoice::Refuse:
            disableRating(*s.store);
            break;
        case RateChoice::Postpone:
            break;  // the prompt may come again
    }
}
