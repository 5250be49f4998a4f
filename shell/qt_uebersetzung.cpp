#include "shell/qt_uebersetzung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace kwx {

bool setzeQtUebersetzung(Sprache sprache)
{
    // One translator for the run, loaded anew for each language.
    static QPointer<QTranslator> uebersetzer; // goes with the application object
    if (!uebersetzer) uebersetzer = new QTranslator(QCoreApplication::instance());
    QCoreApplication::removeTranslator(uebersetzer);
    const std::string_view code = sprachCode(sprache);
    const QString datei =
        QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
            .filePath(QStringLiteral("qtbase_%1.qm").arg(QLatin1String(code.data(), qsizetype(code.size()))));
    // The exact file only: QTranslator's own fallback would take another language's file.
    if (!QFileInfo::exists(datei) || !uebersetzer->load(datei)) return false;
    return QCoreApplication::installTranslator(uebersetzer);
}

} // namespace kwx
