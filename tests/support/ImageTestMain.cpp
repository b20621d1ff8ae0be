/*
 * Sets up the imaging library once, before the tests run.
 */
#include "ImageLib/Startup.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    imaging::InitImaging();
    return RUN_ALL_TESTS();
}
