/*
 * Builds the preview page of a report and puts it on screen. Report options become a producer, the
 * producer is wrapped in a page, and the opening function passes that page to the host's page
 * callback or shows it as a window of its own.
 */
#include "reports/pdf_vorschau.h"

#include "core/uebersetzung.h"
#include "reports/datei_name.h"
#include "shell/dokument_ansicht.h"

#include <QPageLayout>
#include <QPageSize>

namespace kwx {

DokumentAnsicht* bauePdfVorschau(const Kontext& kontext, const PlanPtr& plan, BerichtErzeuger erzeuger,
                                 const std::optional<std::string>& stamm)
{
    // The preview's page format is ignored by the producer: every report is A4.
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    // The page gets a callable, not a finished document; `plan` is dereferenced for the file name,
    // so it must not be null.
    auto* seite = new DokumentAnsicht(
        kontext, uebersetze("PDF-Vorschau"), [erzeuger = std::move(erzeuger), a4] { return erzeuger(a4); },
        pdfDateiname(*plan, stamm));
    seite->setObjectName(QStringLiteral("pdf_vorschau"));
    return seite;
}

DokumentAnsicht* bauePdfVorschau(const Kontext& kontext, const PlanPtr& plan, const BerichtOptionen& optionen,
                                 const std::optional<std::string>& stamm)
{
    return bauePdfVorschau(kontext, plan, erzeugeBerichtPdf(plan, optionen), stamm);
}

DokumentAnsicht* oeffnePdfVorschau(const Kontext& kontext, const PlanPtr& plan,
                                   const BerichtOptionen& optionen, const std::optional<std::string>& stamm)
{
    DokumentAnsicht* seite = bauePdfVorschau(kontext, plan, optionen, stamm);
    // Closing the page deletes it, so the returned pointer must not be used after that.
    seite->setAttribute(Qt::WA_DeleteOnClose);
    if (kontext.zeigeSeite) {
        kontext.zeigeSeite(seite);
    } else {
        QWidget* fenster = fensterVon(kontext);
        // `Qt::Window` keeps the page a separate window despite its parent; reparenting hides a
        // widget, hence `show()` comes last.
        seite->setParent(fenster, Qt::Window);
        seite->resize(fenster ? fenster->size() : QSize(1000, 720));
        seite->setWindowTitle(QString::fromStdString(uebersetze("PDF-Vorschau")));
        seite->show();
    }
    return seite;
}

BerichtOptionen szenarienBerichtOptionen()
{
    BerichtOptionen o;
    o.szenarien = true;
    o.deckblattKompakt = true;
    return o;
}

void oeffneSzenarienPdf(const Kontext& kontext, const PlanPtr& plan)
{
    // A null plan stops here, before the file name dereferences it.
    if (plan) oeffnePdfVorschau(kontext, plan, szenarienBerichtOptionen(), uebersetze("Planungsszenarien"));
}

} // namespace kwx
