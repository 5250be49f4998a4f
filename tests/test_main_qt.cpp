#include "core/asset_ordner.h"

#include <QApplication>
#include <QFontDatabase>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The build's copy of the assets, as the start-up sets the folder beside the program.
    kwx::setzeAssetOrdner(KWX_ASSETS);
    // Without system fonts offscreen widgets draw empty boxes.
    for (const char* datei : {"/fonts/LiberationSans-Regular.ttf", "/fonts/LiberationSans-Bold.ttf"})
        QFontDatabase::addApplicationFont(QString::fromUtf8(KWX_ASSETS) + QString::fromLatin1(datei));
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 10));
    return RUN_ALL_TESTS();
}
