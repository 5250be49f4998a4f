/*
 * Turns a plan into a column of tappable cards, one per input section, each with a status text and
 * a value. zaehleEingaben walks the model once, without any widget, and the page's constructor
 * combines its counts with sums of the first plan year into a list of Eintrag records. baueKarte
 * makes a card from each record, and a tap passes the record's target page to the callback the
 * page was given. All of this happens during construction, so the cards show the plan as it was at
 * that moment and a changed plan needs a new page.
 */
#include "shell/plan/eingaben_seite.h"

#include "calc/kontostand.h"
#include "core/formatierung.h"
#include "core/uebersetzung.h"
#include "core/waehrung.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/flaeche.h"
#include "shell/bausteine/karte.h"
#include "shell/bausteine/seiten_inhalt.h"
#include "shell/bausteine/text_bausteine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace kwx {

namespace {

// False for an empty list, so a line without any values is not counted; the search ends at the
// first match.
template <class Liste, class Pruefung> bool irgendein(const Liste& werte, Pruefung pruefe)
{
    return std::any_of(werte.begin(), werte.end(), pruefe);
}

// The texts are translated and formatted before they get here; baueKarte only lays them out.
struct Eintrag
{
    std::string titel;
    std::string status;
    std::string wert;
    QColor farbe;
    PlanSeite ziel;
};

QWidget* baueKarte(const Eintrag& e, const OeffneSeite& oeffneSeite)
{
    auto* inhalt = new QWidget;
    auto* zeile = new QHBoxLayout(inhalt);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(0);
    auto* balken = new Flaeche(e.farbe, Qt::transparent, 5);
    balken->setObjectName(QStringLiteral("karte_balken"));
    balken->setFixedSize(10, 36);
    zeile->addWidget(balken, 0, Qt::AlignVCenter);
    zeile->addSpacing(14);
    auto* spalte = new QVBoxLayout;
    spalte->setSpacing(0);
    spalte->addWidget(seitenText(e.titel, 15, QFont::DemiBold, farbe::dunkelblau, "karte_titel"));
    spalte->addWidget(seitenText(e.status, 13, QFont::Normal, farbe::grau, "karte_status"));
    // The text column takes all spare width, which pushes the value and the arrow to the right
    // edge.
    zeile->addLayout(spalte, 1);
    zeile->addWidget(seitenZeile(e.wert, 15, QFont::DemiBold, farbe::dunkelblau, "karte_wert"), 0,
                     Qt::AlignVCenter);
    auto* pfeil = new QLabel;
    pfeil->setPixmap(symbolIcon(Symbol::chevronRechts, farbe::grau, 20).pixmap(20, 20));
    zeile->addWidget(pfeil, 0, Qt::AlignVCenter);
    // Copied out because the record belongs to the caller's local list, which is gone by the time
    // of a tap.
    const PlanSeite ziel = e.ziel;
    auto* karte = new Karte(inhalt, [oeffneSeite, ziel] {
        // With an empty callback the card still shows, but a tap does nothing.
        if (oeffneSeite) oeffneSeite(ziel);
    });
    karte->setObjectName(QStringLiteral("karte_") + QString::fromLatin1(planSeitenName(ziel).data()));
    return karte;
}

} // namespace

// A line adds 1 however many months are filled: amounts of 0, 50 and 50 count once, 0, 0 and 0 not
// at all.
EingabenZaehlung zaehleEingaben(const Plan& plan)
{
    const PlanModell& m = plan.modell();
    EingabenZaehlung z;
    // Negative values count as filled in too, so a correction of -20 makes its line count; staff
    // lines below need a value above 0.
    const auto nichtNull = [](double x) { return x != 0; };
    for (const ErloesPosition& p : m.erloese)
        if (irgendein(p.menge, nichtNull)) ++z.erloese;
    // The category only groups the lines: one with three filled positions adds 3, not 1.
    for (const auto& [kategorie, positionen] : m.kosten)
        for (const KostenPosition& p : positionen)
            if (irgendein(p.betrag, nichtNull)) ++z.kosten;
    for (const PersonalPosition& p : m.personal)
        if (irgendein(p.anzahl, [](double x) { return x > 0; })) ++z.personal;
    // Both parts are needed: a price of 5000 without a date adds nothing.
    for (const Investition& i : m.investitionen)
        if (i.datum && i.nettopreis > 0) ++z.investitionen;
    for (const Tilgungsdarlehen& d : m.ratendarlehen)
        if (d.auszahlung && d.betrag > 0) ++z.darlehen;
    for (const Annuitaetenkredit& d : m.annuitaetendarlehen)
        if (d.auszahlung && d.betrag > 0) ++z.darlehen;
    // A sum, not a count: entries of 10000 and -2000 give 8000.
    for (const Zahlung& e : m.eigenmittel)
        z.eigenmittel += e.betrag;
    return z;
}

EingabenUebersicht::EingabenUebersicht(const Kontext& kontext, PlanPtr plan, OeffneSeite oeffneSeite,
                                       QWidget* eltern)
    : QWidget(eltern), plan_(std::move(plan)), oeffneSeite_(std::move(oeffneSeite))
{
    (void)kontext;
    setObjectName(QStringLiteral("eingaben_seite"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without a plan the page keeps its empty layout, and nothing below has to test for null.
    if (!plan_) return;
    // Read from the member, since the parameter was moved from in the initialiser list.
    const Plan& pl = *plan_;
    const PlanModell& m = pl.modell();
    const EingabenZaehlung z = zaehleEingaben(pl);
    // Index 0 is the first plan year; the intro line names that year for the reader.
    const auto jahr1 = [&](const char* reihe) { return formatiereBetrag(summeImPlanjahr(pl, reihe, 0)); };
    // Zero takes the plural text, so an empty section reads "0 Positionen".
    const auto positionen = [](int n) {
        return n == 1 ? uebersetze("1 Position") : uebersetze("{0} Positionen", {n});
    };

    std::string privatStatus;
    // The legal form is tested first, so for a corporation the transfer flag has no effect on the
    // text.
    if (m.kapitalgesellschaft)
        privatStatus = uebersetze("Orientierung für das Geschäftsführergehalt");
    else if (m.privatUebernehmen)
        privatStatus = uebersetze("Privatentnahmen");
    else
        privatStatus = uebersetze("nicht in die Liquiditätsplanung übernommen");

    // The order here is the order of the cards on the page.
    const std::vector<Eintrag> eintraege = {
        {uebersetze("Unternehmen und Steuern"),
         m.kapitalgesellschaft ? uebersetze("Kapitalgesellschaft")
                               : uebersetze("Einzelunternehmen/Personengesellschaft"),
         std::string(isoCode(waehrungDesPlans(pl))), farbe::dunkelblau, PlanSeite::unternehmen},
        {uebersetze("Erlöse"), positionen(z.erloese), jahr1(reihen::summeErtraege), farbe::blau,
         PlanSeite::erloese},
        {uebersetze("Wareneinsatz und Fremdleistungen"), uebersetze("inkl. Provision"),
         jahr1(reihen::summeWareneinsatz), farbe::cyan, PlanSeite::wareneinsatz},
        {uebersetze("Betriebliche Kosten"), positionen(z.kosten), jahr1(reihen::betrieblicheKosten),
         farbe::bernstein, PlanSeite::kosten},
        {uebersetze("Personal"),
         z.personal == 1  ? uebersetze("1 Stelle")
         : z.personal > 0 ? uebersetze("{0} Stellen", {z.personal})
                          : uebersetze("noch keine Stellen"),
         jahr1(reihen::personalkosten), farbe::tuerkis, PlanSeite::personal},
        {uebersetze("Investitionen"),
         z.investitionen == 1  ? uebersetze("1 Anschaffung")
         : z.investitionen > 0 ? uebersetze("{0} Anschaffungen", {z.investitionen})
                               : uebersetze("noch keine"),
         jahr1(reihen::investitionen), farbe::dunkelblau, PlanSeite::investitionen},
        {uebersetze("Finanzierung"),
         z.darlehen == 1  ? uebersetze("Eigenmittel und 1 Darlehen")
         : z.darlehen > 0 ? uebersetze("Eigenmittel und {0} Darlehen", {z.darlehen})
                          : uebersetze("Eigenmittel, keine Darlehen"),
         formatiereBetrag(z.eigenmittel), farbe::grau, PlanSeite::finanzierung},
        {uebersetze("Persönliche Kosten"), privatStatus, jahr1(reihen::privatBedarf), farbe::blau,
         PlanSeite::privat},
    };

    std::vector<QWidget*> kinder;
    auto* intro = seitenText(uebersetze("Summen für {0}. Tippen zum Bearbeiten.", {pl.planStartJahr()}), 13,
                             QFont::Normal, farbe::grau, "eingaben_intro");
    kinder.push_back(intro);
    for (const Eintrag& e : eintraege)
        kinder.push_back(baueKarte(e, oeffneSeite_));
    layout->addWidget(new SeitenInhalt(kinder));
}

} // namespace kwx
