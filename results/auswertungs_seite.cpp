/*
 * Assembles the evaluation page of a plan from cards, charts and tiles. One build function creates
 * all sections anew, collects them in a vector and swaps them in as a whole. The chosen year and
 * the states of the findings list and the key-figure card live in a shared state object, so they
 * survive such a rebuild. Choosing another year writes to that state and schedules the next build.
 * The free functions format single parts and need no page.
 */
#include "results/auswertungs_seite.h"

#include "calc/kapitalbedarf.h"
#include "calc/kennzahlen.h"
#include "calc/kontostand.h"
#include "core/formatierung.h"
#include "core/uebersetzung.h"
#include "results/diagramm_ansichten.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/hinweis_box.h"
#include "shell/bausteine/jahres_auswahl.h"
#include "shell/bausteine/karte.h"
#include "shell/bausteine/seiten_inhalt.h"
#include "shell/bausteine/text_bausteine.h"
#include "shell/hilfe/hilfe.h"
#include "shell/plan/plan_seite.h"
#include "shell/plan/ueberblick_seite.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kwx {

namespace {

// The callback is copied into the card's click handler because the reference passed in may be gone
// by the time of a click. An empty callback makes the click do nothing.
QWidget* verweisKarte(PlanSeite seite, const OeffneSeite& oeffneSeite)
{
    auto* zeile = new QWidget;
    auto* l = new QHBoxLayout(zeile);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(seitenText(planSeitenLabel(seite), 15, QFont::DemiBold, farbe::dunkelblau), 1);
    auto* pfeil = new QLabel;
    pfeil->setPixmap(symbolIcon(Symbol::chevronRechts, farbe::grau, 20).pixmap(20, 20));
    l->addWidget(pfeil);
    auto* karte = new Karte(zeile, [oeffneSeite, seite] {
        if (oeffneSeite) oeffneSeite(seite);
    });
    karte->setObjectName(QStringLiteral("verweis_") + QString::fromUtf8(planSeitenName(seite).data()));
    return karte;
}

} // namespace

std::string tiefsterKontostandText(const Plan& plan)
{
    const auto [monat, stand] = tiefsterKontostand(plan);
    return formatiereBetrag(stand) + " (" + monatKurzMitJahr(plan, monat) + ")";
}

// Wraps `inhalt` in a new card whose layout takes it over, so the caller must not delete it. The
// title's stretch of 1 pushes the help button to the right edge.
QWidget* abschnittsKarte(const Kontext& kontext, const std::string& titel, QWidget* inhalt)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(seitenText(titel, 15, QFont::DemiBold, farbe::dunkelblau), 1);
    kopf->addWidget(new HilfeKnopf(kontext, titel, {"info.91"}));
    l->addLayout(kopf);
    l->addWidget(inhalt);
    return new Karte(w);
}

QWidget* jahresKacheln(const Plan& plan, int jahrIndex)
{
    // `jahrIndex` counts from 0: with a plan starting in 2026, index 2 is labelled 2028.
    const std::string jahr = std::to_string(plan.planStartJahr() + jahrIndex);
    // Months count from 0 across the whole plan, so a year's last month is 12 * index + 11: 11 for
    // the first year, 35 for the third. The last tile ignores the year and covers the whole plan.
    std::vector<QWidget*> kacheln{
        new KennzahlKachel(uebersetze("Umsatz {0}", std::vector<std::string>{jahr}),
                           formatiereBetrag(summeImPlanjahr(plan, reihen::summeErtraege, jahrIndex))),
        new KennzahlKachel(uebersetze("Gewinn nach Steuern"),
                           formatiereBetrag(summeImPlanjahr(plan, reihen::gewinnNachSteuern, jahrIndex))),
        new KennzahlKachel(uebersetze("Kontostand Jahresende"),
                           formatiereBetrag(kontostandMonatsende(plan, 12 * jahrIndex + 11))),
        new KennzahlKachel(uebersetze("Tiefster Kontostand"), tiefsterKontostandText(plan)),
    };
    // Names and tiles are matched by position. A new tile needs its name at the same place here,
    // or the loop reads past the end of the array. The loop must also run before the vector is
    // moved into the group.
    const char* namen[] = {"kachel_umsatz", "kachel_gewinn", "kachel_jahresende", "kachel_tiefster"};
    for (std::size_t i = 0; i < kacheln.size(); ++i)
        kacheln[i]->setObjectName(QString::fromLatin1(namen[i]));
    auto* gruppe = new KachelGruppe(std::move(kacheln), nullptr, 4, 2);
    gruppe->setObjectName(QStringLiteral("jahres_kacheln"));
    return gruppe;
}

// Without a state from the caller the page starts with a fresh one, so `zustand_` is never null.
// The layout has to exist before the first build, which puts its content there.
AuswertungsSeite::AuswertungsSeite(const Kontext& kontext, PlanPtr plan, OeffneSeite oeffneSeite,
                                   std::shared_ptr<AuswertungsSeiteZustand> zustand, QWidget* eltern)
    : QWidget(eltern), kontext_(kontext), plan_(std::move(plan)), oeffneSeite_(std::move(oeffneSeite)),
      zustand_(zustand ? std::move(zustand) : std::make_shared<AuswertungsSeiteZustand>())
{
    setObjectName(QStringLiteral("auswertung_seite"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    baueAuswertung();
}

// Runs once from the constructor and again after each choice of a year. Only the tiles, the
// key-figure card and the cost structure depend on that year, but every section is created again.
void AuswertungsSeite::baueAuswertung()
{
    const Plan& plan = *plan_;
    // A shorter plan after an undo of a period change: fall back to its last year.
    zustand_->gewaehltesJahr = std::clamp(zustand_->gewaehltesJahr, 0, std::max(0, plan.planJahre() - 1));
    // Read only after the clamp, since it serves as an index below. A stored 4 in a plan of three
    // years becomes 2; the inner `max` keeps the upper bound at 0 or above, as `std::clamp`
    // requires.
    const int jahr = zustand_->gewaehltesJahr;
    const int startJahr = plan.planStartJahr();

    std::vector<QWidget*> abschnitte;
    const auto [tiefsterMonat, tiefsterStand] = tiefsterKontostand(plan);
    (void)tiefsterMonat;
    // A lowest balance of exactly 0 still counts as not negative.
    abschnitte.push_back(
        tiefsterStand >= 0
            ? new HinweisBox(uebersetze("Der Kontostand bleibt in allen Monaten positiv."), false,
                             QStringLiteral("kontostand_urteil"))
            : new HinweisBox(uebersetze("Der Kontostand wird negativ. Tiefster Stand: {0}.",
                                        std::vector<std::string>{tiefsterKontostandText(plan)}),
                             true, QStringLiteral("kontostand_urteil")));
    abschnitte.push_back(new HinweisListe(kontext_, plan_, zustand_->hinweise));
    abschnitte.push_back(abschnittsKarte(kontext_, uebersetze("Kontostand am Monatsende"),
                                         new KontostandDiagramm(kontostaendeMonatsende(plan), startJahr)));
    abschnitte.push_back(abschnittsKarte(kontext_, uebersetze("Break-even: Umsatz und Kosten je Monat"),
                                         new UmsatzKostenDiagramm(berechneBreakEven(plan), startJahr)));
    // With a single year there is nothing to compare, so the card is left out.
    if (plan.planJahre() > 1) {
        auto* karte = abschnittsKarte(kontext_, uebersetze("Jahresvergleich"),
                                      new JahresvergleichDiagramm(jahresVergleich(plan)));
        karte->setObjectName(QStringLiteral("jahresvergleich"));
        abschnitte.push_back(karte);
    }

    auto* jahresZeile = new QWidget;
    auto* jz = new QHBoxLayout(jahresZeile);
    jz->setContentsMargins(0, 0, 0, 0);
    // The handler may outlive the page; the QPointer turns null when the page is destroyed.
    QPointer<AuswertungsSeite> selbst(this);
    jz->addWidget(new JahresAuswahl(startJahr, plan.planJahre(), jahr,
                                    [selbst](int i) {
                                        if (!selbst) return;
                                        // Stored before the rebuild is scheduled, because the
                                        // rebuild reads the year from the state. The page is also
                                        // the timer's context object, so Qt drops the pending call
                                        // if the page goes first.
                                        selbst->zustand_->gewaehltesJahr = i;
                                        // The chip that was tapped is rebuilt: leave its handler first.
                                        QTimer::singleShot(0, selbst, [selbst] {
                                            if (selbst) selbst->baueAuswertung();
                                        });
                                    }),
                  1);
    jz->addWidget(new HilfeKnopf(kontext_, uebersetze("Ergebnisse"), {"info.86"}));
    abschnitte.push_back(jahresZeile);
    abschnitte.push_back(jahresKacheln(plan, jahr));
    abschnitte.push_back(new KennzahlenKarte(kontext_, plan, jahr, zustand_->herleitung));
    abschnitte.push_back(new KapitalbedarfKarte(kontext_, plan));
    // Shown only for plans that `beziehtPrivatesEin` accepts.
    if (beziehtPrivatesEin(plan)) abschnitte.push_back(new TragfaehigkeitKarte(kontext_, plan));
    auto* kosten = abschnittsKarte(
        kontext_,
        uebersetze("Kostenstruktur {0}", std::vector<std::string>{std::to_string(startJahr + jahr)}),
        new KostenStrukturAnzeige(kostenStruktur(plan, jahr)));
    kosten->setObjectName(QStringLiteral("kostenstruktur_karte"));
    abschnitte.push_back(kosten);
    for (PlanSeite s :
         {PlanSeite::guv, PlanSeite::liquiditaet, PlanSeite::szenarien, PlanSeite::plausibilitaet})
        abschnitte.push_back(verweisKarte(s, oeffneSeite_));

    // The new content is complete before the swap. On the first build `inhalt_` is still null, so
    // there is no old content to replace.
    tauscheSeitenInhalt(layout(), inhalt_, new SeitenInhalt(abschnitte));
}

} // namespace kwx
