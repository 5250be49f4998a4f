#include "app/engine_schnittstelle.h"
#include "core/atomare_datei.h"
#include "host/linux/app_fenster.h"

#include <QApplication>

#include <algorithm>
#include <string>
#include <vector>

// The Linux host: the same steps as the Windows host's, through the application library's engine
// interface, with a Qt window in place of the Win32 one and a file in place of the registry.
int main(int argc, char** argv)
{
    std::vector<std::string> argumente(argv + std::min(argc, 1), argv + argc);
    // The windowing system of this platform; the engine uses the application it finds. The host's
    // arguments are the application's, not Qt's.
    int qtArgc = 1;
    QApplication anwendung(qtArgc, argv);
    const KwxEngineSchnittstelle* engine = kwxEngineSchnittstelle();
    kwx::LinuxAppFenster fenster(
        *engine,
        kwx::linuxEngineProjekt(kwx::pfadAusUtf8(QCoreApplication::applicationDirPath().toStdString()),
                                std::move(argumente)));
    if (!fenster.erzeuge()) return 1;
    return QApplication::exec();
}
