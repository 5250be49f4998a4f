#include <gtest/gtest.h>

// The folders without Qt (plan core, calculation, workbooks) test without a QApplication, so a Qt
// dependency creeping into them fails to link.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
