#include "app/einstieg.h"
#include "host/linux/datei_registrierung.h"
#include "host/linux/fenster_ort.h"

#include <QMainWindow>

// The Linux host: the window placement lives in a file of the application-data folder in place of the
// registry; the title bar is the window manager's.
int main(int argc, char** argv)
{
    kwx::FensterHaken haken;
    haken.zeige = [](QMainWindow& fenster, const kwx::StartOrte& orte) {
        kwx::zeigeHauptfenster(fenster, kwx::DateiRegistrierung(orte.datenOrdner));
    };
    haken.beimSchliessen = [](const QMainWindow& fenster, const kwx::StartOrte& orte) {
        kwx::DateiRegistrierung registrierung(orte.datenOrdner);
        kwx::speichereFensterPlatzierung(fenster, registrierung);
    };
    return kwx::starteAnwendung(argc, argv, std::move(haken));
}
