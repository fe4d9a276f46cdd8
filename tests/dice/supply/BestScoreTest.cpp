#include <gtest/gtest.h>

#include "dice/supply/ApplicationModel.h"
#include "engine/store/KeyValueStore.h"

namespace {

// Another copy of the game raised the stored best after this one loaded its own: a lower best
// from this copy must not overwrite it.
TEST(BestScore, IsNeverStoredBelowWhatIsStored) {
    engine::KeyValueStore store;
    store.SetInt("HighestScore", 100);
    ApplicationModel::Bind(store);
    EXPECT_EQ(ApplicationModel::Get().HighestScore, 100);

    store.SetInt("HighestScore", 900);  // the other copy
    ApplicationModel::SetHighestScore(500);
    EXPECT_EQ(store.GetInt("HighestScore"), 900);
    ApplicationModel::SetHighestScore(1000);
    EXPECT_EQ(store.GetInt("HighestScore"), 1000);
    ApplicationModel::Unbind();
}

}  // namespace
