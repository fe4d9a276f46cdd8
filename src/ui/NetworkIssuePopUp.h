#pragma once
#include "ui/ClosablePopUp.h"

namespace ZEPT {

// Shown by a gallery page whose download failed; its only button closes it.
class NetworkIssuePopUp : public ClosablePopUp {
  public:
    void OnEnter() override;
};

}  // namespace ZEPT
