#include "core/asset_ordner.h"

#include <gtest/gtest.h>

// The folders without Qt (plan core, calculation, workbooks) test without a QApplication, so a Qt
// dependency creeping into them fails to link.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The build's copy of the assets, as the start-up sets the folder beside the program.
    kwx::setzeAssetOrdner(KWX_ASSETS);
    return RUN_ALL_TESTS();
}
