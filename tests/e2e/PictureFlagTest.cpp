// `pipsaw --picture N` opens picture N from the main menu.
#include <gtest/gtest.h>

#include <string>

#include "support/Programs.h"
#include "support/TestPaths.h"

namespace {

TEST(PictureFlag, OpensThePictureFromTheMenuAndRejectsABadNumber) {
    testing_support::TempDir data("pipsaw-e2e");
    auto r = testing_support::RunProgram(
        "pipsaw",
        "--headless --log --frames 150 --picture 2 --data-dir '" + data.Path().string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    // The picture was fetched, cut and laid out with every piece in the tray.
    EXPECT_NE(r.output.find("FetchViewData 2"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("initClipToScroll 48"), std::string::npos) << r.output;

    auto bad = testing_support::RunProgram("pipsaw", "--headless --picture -1");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.output.find("--picture"), std::string::npos) << bad.output;
}

}  // namespace
