#include "app/einstieg.h"

#include "app/anwendungs_start.h"
#include "core/diagnose.h"
#include "shell/start/start_aufgaben.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace kwx {

int starteAnwendung(int argc, char** argv, FensterHaken haken)
{
    QElapsedTimer uhr;
    uhr.start();
    QApplication anwendung(argc, argv);
    // The application-data folder is ".../Orvanta/KWX Zentavo".
    QCoreApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QCoreApplication::setApplicationName(QStringLiteral("KWX Zentavo"));

    int ergebnis = 0;
    {
        AnwendungsStart start(standardOrte(), std::move(haken));
        start.zeige();
        // For the automatic start test only: KWX_NACH_ERSTEM_BILD_SCHLIESSEN=1 reports the window title
        // and the time to the first frame on stderr and closes the window once the tasks after that
        // frame (plan load, start tasks) have run.
        if (qEnvironmentVariableIntValue("KWX_NACH_ERSTEM_BILD_SCHLIESSEN") == 1) {
            QMainWindow* fenster = &start.fenster();
            nachErstemBild(fenster, [fenster, uhr] {
                std::fprintf(stderr, "%s: erstes Bild nach %lld ms\n", qPrintable(fenster->windowTitle()),
                             static_cast<long long>(uhr.elapsed()));
                QTimer::singleShot(0, fenster, [fenster] { fenster->close(); });
            });
        }
        ergebnis = QApplication::exec();
        // Every change was saved when it was made; only the state mark of the check mode goes, so
        // the next start reports only a run that really broke off.
        beendeDiagnose();
    }
    return ergebnis;
}

} // namespace kwx
