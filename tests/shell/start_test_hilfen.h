#pragma once

#include "../core_qt/bildschirm_test_hilfen.h"
#include "core/qt/meldung.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <fstream>
#include <functional>
#include <string>

namespace kwx::test {

// A small plan that reads and calculates: named "Café Lindner", March 2027, five years.
inline Json planDokument(const std::optional<std::string>& name = std::nullopt)
{
    std::ifstream datei(std::string(KWX_TEST_DATEN) + "/shell/daten/plan_mini.json");
    Json dokument = Json::parse(datei);
    if (name) dokument["name"] = *name;
    return dokument;
}

// Runs queued rebuilds and the deletion of replaced content.
inline void verarbeite()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Runs `antwort` on the next modal dialog as soon as it shows (while the caller waits in exec).
inline void beiNaechstemDialog(std::function<void(QDialog&)> antwort)
{
    auto* zeitgeber = new QTimer;
    zeitgeber->setInterval(5);
    QObject::connect(zeitgeber, &QTimer::timeout, [zeitgeber, antwort] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        zeitgeber->stop();
        zeitgeber->deleteLater();
        antwort(*dialog);
    });
    zeitgeber->start();
}

// The text of the short message shown in the window, empty when none.
inline std::string gezeigteMeldung(QWidget* fenster)
{
    QWidget* meldung = aktuelleMeldung(fenster);
    if (!meldung) return {};
    auto* text = meldung->findChild<QLabel*>(QStringLiteral("meldung_text"));
    return text ? text->text().toStdString() : std::string();
}

} // namespace kwx::test
