/*
 * Salts and hashes the sorted query text, so that signing and checking both go through Signature
 * and agree whenever the entries and the app id agree.
 */
#include "services/FirstOpenQuery.h"

#include "engine/data/Md5.h"

namespace first_open {

std::string QueryText(const Parameters& parameters) {
    std::string text;
    for (const auto& [key, value] : parameters) {
        if (!text.empty()) text += '&';
        text += key + "=" + value;
    }
    return text;
}

std::string Signature(std::string_view appId, Parameters parameters) {
    auto rd = parameters.find("rd");
    // The map is a copy, so the salt never reaches the caller: app id "abcdef" with rd "7" adds
    // "abcde=7" to the hashed text only.
    parameters[std::string(appId.substr(0, 5))] = rd == parameters.end() ? "" : rd->second;
    return engine::Md5Hex(QueryText(parameters));
}

Parameters Signed(std::string_view appId, Parameters parameters) {
    std::string sign = Signature(appId, parameters);
    parameters["sign"] = sign;
    return parameters;
}

bool IsValid(std::string_view appId, Parameters parameters) {
    auto sign = parameters.find("sign");
    if (sign == parameters.end() || appId.size() < 5) return false;
    std::string given = sign->second;
    // Signed hashes before it adds "sign", so the entry has to go before hashing again.
    parameters.erase(sign);
    return Signature(appId, std::move(parameters)) == given;
}

}  // namespace first_open
