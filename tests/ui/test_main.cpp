// The window tests run in one Qt application, the one the application object
// makes; listing the tests needs no display.
#include <gtest/gtest.h>

#include "platform/application.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    rotavix::internal::TApplication application;
    // The program's own title, unlike this file's name: a caption taken from
    // the wrong one of the two shows.
    application.SetTitle("Rotavix");
    return RUN_ALL_TESTS();
}
