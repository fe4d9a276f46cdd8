#pragma once

// Support e-mail and store rating. For now the support mail is only announced in the log.
class MiscUtils {
  public:
    static void SendEmail();
};
