#include "platform/Application.h"

#include <gtest/gtest.h>

// Every test program runs offscreen with one QApplication: the program's own, so that errors
// escaping a handler are caught as in the program.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    zentar::platform::Application application(argc, argv);
    return RUN_ALL_TESTS();
}
