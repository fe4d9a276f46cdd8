#include "services/MiscUtils.h"

#include "engine/core/Log.h"

void MiscUtils::SendEmail() {
    engine::Log::Warning("SendEmail: using the default support address");
}
