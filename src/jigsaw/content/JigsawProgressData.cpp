/*
 * Turns progress into a status word: 0 "init", 40 "continue", 100 "complete".
 */
#include "jigsaw/content/JigsawProgressData.h"

namespace ZEPT {

std::string JigsawProgressData::GetOpenStatus() const {
    if (progress <= 0) return "init";
    if (progress < 100) return "continue";
    return "complete";
}

}  // namespace ZEPT
