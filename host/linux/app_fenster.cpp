/*
 * Runs a Qt main window around the engine's view. Creation places and sizes the window, makes the
 * view at the same size and leaves showing to the frame callback. Closing stores the placement,
 * detaches the view's widget and shuts the engine down, in that order.
 */
#include "host/linux/app_fenster.h"

#include "core/anwendungs_daten_ordner.h"
#include "core/atomare_datei.h"
#include "host/linux/datei_registrierung.h"
#include "host/linux/fenster_ort.h"

#include <QCloseEvent>

namespace kwx {

LinuxAppFenster::LinuxAppFenster(const KwxEngineSchnittstelle& engine, EngineProjekt projekt)
    : projekt_(std::move(projekt)), ansicht_(engine)
{
    setWindowTitle(QStringLiteral("KWX Zentavo"));
}

LinuxAppFenster::~LinuxAppFenster()
{
    // Ends the engine before the base destructor deletes the remaining child widgets; after a
    // close it does nothing.
    ansicht_.loese();
}

bool LinuxAppFenster::erzeuge()
{
    const FensterMasse masse = standardFensterMasse();
    move(masse.ursprung.x, masse.ursprung.y);
    resize(masse.breite, masse.hoehe);
    if (!ansicht_.erzeuge(projekt_, masse.breite, masse.hoehe)) return false;
    setCentralWidget(static_cast<QWidget*>(ansicht_.fenster()));
    // The callback holds this window as a bare pointer, so the window must not go away while the
    // callback is pending.
    ansicht_.zeigeNachDemNaechstenBild([](void* fenster) { static_cast<LinuxAppFenster*>(fenster)->zeige(); },
                                       this);
    return true;
}

std::filesystem::path LinuxAppFenster::datenOrdner() const
{
    return anwendungsDatenOrdner();
}

void LinuxAppFenster::zeige()
{
    zeigeHauptfenster(*this, DateiRegistrierung(datenOrdner()));
}

void LinuxAppFenster::closeEvent(QCloseEvent* ereignis)
{
    // A window closed before its first frame was never shown; storing it would overwrite the
    // user's placement with the default one.
    if (isVisible()) {
        DateiRegistrierung registrierung(datenOrdner());
        speichereFensterPlatzierung(*this, registrierung);
    }
    // The view goes with the engine; takes it out first, so the window does not delete it again.
    if (centralWidget()) takeCentralWidget();
    ansicht_.loese();
    QMainWindow::closeEvent(ereignis);
}

EngineProjekt linuxEngineProjekt(const std::filesystem::path& ordner, std::vector<std::string> argumente)
{
    return {utf8AusPfad(ordner / "assets"), utf8AusPfad(ordner / "icudtl.dat"),
            utf8AusPfad(ordner / "libapp.so"), std::move(argumente)};
}

} // namespace kwx
