#pragma once
#include "ui/ClosablePopUp.h"

namespace ZEPT {

// The diamond lesson's popup; for now its only button closes it.
class TurorialBoomPopUp : public ClosablePopUp {};

}  // namespace ZEPT
