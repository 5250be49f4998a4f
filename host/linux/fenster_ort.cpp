/*
 * Carries a Qt window's geometry and state into the placement record and back. Saving reads the
 * window, replaces a minimized state, encodes the record and stores the bytes; showing reads the
 * same entry and falls back to the default size when it is missing or unusable. The record's right
 * and bottom edges lie one past the last pixel while QRect's corners are inclusive, so conversions
 * must allow for that one pixel.
 */
#include "host/linux/fenster_ort.h"

#include "host/fenster_masse.h"
#include "host/linux/datei_registrierung.h"
#include "host/registrierung.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kwx {

namespace {

constexpr FensterPunkt ursprung{10, 10};
constexpr std::int32_t breite = 1280;
constexpr std::int32_t hoehe = 720;

// When no screen contains the point, the primary one is used. A value outside 24 to 2400,
// including the 0 that stands for no screen at all, counts as 96.
std::uint32_t dpiBei(QPoint punkt)
{
    const QScreen* bildschirm = QGuiApplication::screenAt(punkt);
    if (!bildschirm) bildschirm = QGuiApplication::primaryScreen();
    const double dpi = bildschirm ? bildschirm->logicalDotsPerInch() : 0.0;
    if (!std::isfinite(dpi) || dpi < 24.0 || dpi > 2400.0) return standardDpi;
    // Rounded, not truncated: 119.6 gives 120.
    return static_cast<std::uint32_t>(std::lround(dpi));
}

bool aufEinemBildschirm(const FensterRechteck& r)
{
    // A rectangle from 10 to 1290 ends at pixel 1289 and so keeps its width of 1280.
    const QRect rechteck(QPoint(r.links, r.oben), QPoint(r.rechts - 1, r.unten - 1));
    // One shared pixel is enough; the window may lie mostly outside the screen.
    for (const QScreen* bildschirm : QGuiApplication::screens())
        if (bildschirm->geometry().intersects(rechteck)) return true;
    return false;
}

// Width or height of a stored rectangle, within what a Qt window can take.
int spanne(std::int32_t von, std::int32_t bis)
{
    // Taken in 64 bits, as corners far apart would overflow an int before the clamp could act.
    const std::int64_t spanne = std::int64_t{bis} - von;
    return static_cast<int>(std::clamp<std::int64_t>(spanne, 0, QWIDGETSIZE_MAX));
}

} // namespace

FensterMasse standardFensterMasse()
{
    return skaliereFenster(ursprung, breite, hoehe, dpiBei(QPoint(ursprung.x, ursprung.y)));
}

FensterPlatzierung platzierungVon(const QWidget& fenster)
{
    FensterPlatzierung p;
    const Qt::WindowStates zustand = fenster.windowState();
    if (zustand & Qt::WindowMinimized) {
        p.anzeigeBefehl = anzeige::minimiert;
        // Qt keeps the maximized bit while the window is minimized. The flag carries it to
        // zumSpeichern, which then stores the window as maximized.
        if (zustand & Qt::WindowMaximized) p.flags = anzeige::maximiertWieder;
    } else if (zustand & Qt::WindowMaximized) {
        p.anzeigeBefehl = anzeige::maximiert;
    }
    // zeigeHauptfenster does not use these two positions when it shows a stored record.
    p.minimiertPosition = {-1, -1};
    p.maximiertPosition = {-1, -1};
    QRect normal = fenster.normalGeometry();
    // A window may have no valid normal geometry yet, for instance before it is first shown; its
    // current geometry then serves.
    if (!normal.isValid()) normal = fenster.geometry();
    // Uses left plus width because QRect::right() is one less: left 10 and width 1280 give 1290,
    // not 1289.
    p.normalRechteck = {normal.left(), normal.top(), normal.left() + normal.width(),
                        normal.top() + normal.height()};
    return p;
}

void zeigeHauptfenster(QWidget& fenster, const DateiRegistrierung& registrierung)
{
    const std::optional<std::vector<std::uint8_t>> wert =
        registrierung.leseBinaer(programmSchluessel, wertFensterposition);
    const std::optional<FensterPlatzierung> gespeichert =
        wert ? gespeichertePlatzierung(*wert, aufEinemBildschirm) : std::nullopt;
    if (gespeichert) {
        const FensterRechteck& r = gespeichert->normalRechteck;
        // Set before the window is maximized too, so that it has this size to return to.
        fenster.setGeometry(r.links, r.oben, spanne(r.links, r.rechts), spanne(r.oben, r.unten));
        if (gespeichert->anzeigeBefehl == anzeige::maximiert)
            fenster.showMaximized();
        else
            fenster.showNormal();
        return;
    }
    const FensterMasse masse = standardFensterMasse();
    fenster.move(masse.ursprung.x, masse.ursprung.y);
    fenster.resize(masse.breite, masse.hoehe);
    fenster.showNormal();
}

void speichereFensterPlatzierung(const QWidget& fenster, DateiRegistrierung& registrierung)
{
    const PlatzierungsBytes bytes = kodierePlatzierung(zumSpeichern(platzierungVon(fenster)));
    registrierung.schreibeBinaer(programmSchluessel, wertFensterposition, bytes);
}

} // namespace kwx
