#include <gtest/gtest.h>

#include "platform/content/Resources.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests that do not set a content root of their own read the source tree's content.
    quillon::platform::Resources::SetContentRoot(QUILLON_CONTENT_DIR);
    return RUN_ALL_TESTS();
}
