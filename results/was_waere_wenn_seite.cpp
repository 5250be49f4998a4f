/*
 * Lets the user vary a plan with five sliders and shows the effect on balance and yearly results.
 * The shared state holds two things: the live slider values and `stand`, the values the results
 * were last computed for. Moving a slider updates its text at once; letting go runs `losgelassen`,
 * which rebuilds the results if the values differ from `stand` and then hands them to the plan
 * store. Since a store update can lead to a new page, scroll position and focused slider are noted
 * in the state first, and the next constructor picks them up.
 */
#include "results/was_waere_wenn_seite.h"

#include "calc/kontostand.h"
#include "calc/szenarien.h"
#include "core/formatierung.h"
#include "core/plan_speicher.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/uebersetzung.h"
#include "results/diagramm_ansichten.h"
#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/karte.h"
#include "shell/bausteine/rad_nur_mit_fokus.h"
#include "shell/bausteine/rad_seitwaerts.h"
#include "shell/bausteine/schalter_zeile.h"
#include "shell/bausteine/seiten_inhalt.h"
#include "shell/bausteine/symbole.h"
#include "shell/bausteine/text_bausteine.h"
#include "shell/hilfe/hilfe.h"
#include "shell/plan/ueberblick_seite.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kwx {

namespace {

int ganz(double x)
{
    // Slider values are bounded (-50..50, 0..6), so the conversion is safe once clamped.
    return static_cast<int>(std::lround(std::clamp(std::isfinite(x) ? x : 0.0, -1e6, 1e6)));
}

// Leaves `aktiv` at its default, since the results are computed from the sliders whether or not
// the switch is on. `szenarioRechnerAusReglern` adds the flag for storing.
SzenarioRechnerEinstellung einstellungAus(const ReglerStand& s)
{
    SzenarioRechnerEinstellung e;
    e.umsatz = s.umsatz;
    e.material = s.material;
    e.personal = s.personal;
    e.kosten = s.kosten;
    e.verzug = s.verzug;
    return e;
}

bool gleich(const ReglerStand& a, const ReglerStand& b)
{
    // Exact comparison of the numbers is enough, because the slider handler stores whole values
    // and an untouched value is compared with its own copy.
    return a.umsatz == b.umsatz && a.material == b.material && a.personal == b.personal &&
           a.kosten == b.kosten && a.verzug == b.verzug;
}

QWidget* ergebnisZelle(const Kontext& kontext, const std::string& bezeichnung, double wert, double planWert,
                       const std::string& zusatz, const char* hilfe)
{
    auto* kopf = new QWidget;
    auto* k = new QHBoxLayout(kopf);
    k->setContentsMargins(0, 0, 0, 0);
    k->addWidget(seitenText(bezeichnung, 12, QFont::Normal, farbe::grau), 1);
    // A null `hilfe` leaves out the help button, and an empty `zusatz` leaves out the dot after
    // the amount.
    if (hilfe) k->addWidget(new HilfeKnopf(kontext, bezeichnung, {hilfe}));
    const std::string zeile = formatiereBetrag(wert) + (zusatz.empty() ? "" : " · " + zusatz);
    // Zero still counts as positive and keeps the normal colour.
    auto* w = seitenText(zeile, 18, QFont::Bold, wert >= 0 ? farbe::dunkelblau : farbe::dunkelorange);
    w->setObjectName(QStringLiteral("ergebnis_wert"));
    auto* vergleich =
        seitenText(uebersetze("Plan: {0} · {1}", std::vector<std::string>{formatiereBetrag(planWert),
                                                                          differenzText(wert, planWert)}),
                   12, QFont::Normal, farbe::grau);
    vergleich->setObjectName(QStringLiteral("ergebnis_vergleich"));
    return new Karte(spalteAus({kopf, w, vergleich}, 4));
}

} // namespace

ReglerStand WasWaereWennSeiteZustand::aktuellerReglerStand() const
{
    // Only the delay is rounded here, as it counts whole months. The percentages are passed on as
    // they are, including fractions read from a plan.
    return {umsatz, material, personal, kosten, ganz(verzug)};
}

SzenarioRechnerEinstellung WasWaereWennSeiteZustand::szenarioRechnerAusReglern() const
{
    SzenarioRechnerEinstellung e = einstellungAus(aktuellerReglerStand());
    e.aktiv = aktiv;
    return e;
}

void WasWaereWennSeiteZustand::setzeReglerZurueck()
{
    // `aktiv` is not touched: a reset neutralises the sliders but leaves the scenario calculation
    // switched on if it was.
    umsatz = material = personal = kosten = verzug = 0;
    stand = aktuellerReglerStand();
}

void WasWaereWennSeiteZustand::lies(const Plan& plan)
{
    // The plan is read once per state. A page that is built later over the same state keeps the
    // slider values found there instead of loading them again.
    if (gelesen) return;
    const SzenarioRechnerEinstellung e = szenarioRechnerAusPlan(plan.dokument());
    aktiv = e.aktiv;
    umsatz = e.umsatz;
    material = e.material;
    personal = e.personal;
    kosten = e.kosten;
    verzug = e.verzug;
    // Taken after all values are set, so the first results match the sliders and a release without
    // a change rebuilds nothing.
    stand = aktuellerReglerStand();
    gelesen = true;
}

std::string reglerWertText(double wert, bool monate)
{
    // Rounding comes first, so the sign is chosen from the number shown: 0.4 and −0.4 both read "0
    // %", 5 reads "+5 %" and −5 gets a typographic minus.
    const int n = ganz(wert);
    if (monate)
        return n == 1 ? uebersetze("1 Monat")
                      : uebersetze("{0} Monate", std::vector<std::string>{std::to_string(n)});
    if (n == 0) return "0 %";
    return std::string(n > 0 ? "+" : "\u2212") + std::to_string(std::abs(n)) + " %";
}

std::string differenzText(double wasWaereWenn, double plan)
{
    const double d = wasWaereWenn - plan;
    // Less than half a unit counts as no change: 1000.4 against 1000 reads as unchanged. Written
    // as a negated comparison so that a difference that is not a number ends up here too.
    if (!(std::abs(d) >= 0.5)) return uebersetze("unverändert");
    // Only the plus is added; for a negative difference the sign is left to `formatiereBetrag`.
    return (d > 0 ? "+" : "") + formatiereBetrag(d);
}

double zusatzBedarf(double reserve, double tiefsterStand)
{
    // The amount that lifts the lowest balance up to the reserve. With a reserve of 5000, a low of
    // −2000 needs 7000, a low of 3000 needs 2000, and a low of 6000 needs nothing.
    return tiefsterStand < reserve ? reserve - tiefsterStand : 0.0;
}

bool weichtVomGespeichertenAb(const Json& dokument, const SzenarioRechnerEinstellung& e)
{
    // Both sides pass through the same conversion, so a plan without an entry is compared by the
    // setting that is read from it, not by the missing key.
    return szenarioRechnerAlsJson(szenarioRechnerAusPlan(dokument)).dump() !=
           szenarioRechnerAlsJson(e).dump();
}

void speichereSzenarioRechner(Json& dokument, const SzenarioRechnerEinstellung& e)
{
    // The neutral, inactive setting is stored as no entry at all. Slider values other than zero
    // are kept even while inactive, so they are still there when the plan is opened again.
    if (!e.aktiv && e.umsatz == 0 && e.material == 0 && e.personal == 0 && e.kosten == 0 && e.verzug == 0)
        dokument.erase("szenarioRechner");
    else
        dokument["szenarioRechner"] = szenarioRechnerAlsJson(e);
}

WasWaereWennSeite::WasWaereWennSeite(const Kontext& kontext, PlanPtr plan,
                                     std::shared_ptr<WasWaereWennSeiteZustand> zustand, QWidget* eltern)
    : QWidget(eltern), kontext_(kontext), plan_(std::move(plan)),
      zustand_(zustand ? std::move(zustand) : std::make_shared<WasWaereWennSeiteZustand>())
{
    setObjectName(QStringLiteral("was_waere_wenn_seite"));
    // Has to come before `reglerKarte` and `ergebnisse`, which take the slider positions and the
    // applied values from the state.
    zustand_->lies(*plan_);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(14);
    l->addWidget(reglerKarte());
    ergebnisse_ = ergebnisse();
    l->addWidget(ergebnisse_);
    // Needs the widgets made by `reglerKarte`, and needs them inside the page already: showing a
    // widget that has no parent would open it as a window of its own.
    aktualisiereTexte();
    // `exchange` takes the position and clears it, so it serves one page only; a page opened later
    // starts without any scroll correction.
    if (const std::optional<int> vorher = std::exchange(zustand_->fensterY, std::nullopt)) {
        // Twice deferred: after the page is laid out and after the plan view restored its scroll stand.
        QPointer<WasWaereWennSeite> selbst(this);
        QTimer::singleShot(0, this, [selbst, vorher] {
            QTimer::singleShot(0, selbst, [selbst, vorher] {
                if (!selbst || !selbst->window()) return;
                QScrollArea* rolle = nullptr;
                // Looks upwards for the nearest enclosing scroll area. Without one there is
                // nothing to correct.
                for (QWidget* w = selbst->parentWidget(); w && !rolle; w = w->parentWidget())
                    rolle = qobject_cast<QScrollArea*>(w);
                if (!rolle) return;
                const int jetzt = selbst->mapTo(selbst->window(), QPoint(0, 0)).y();
                // Scrolls by the distance the page has moved within the window, so it appears
                // where the old one was. If it stood at 300 and is now at 120, the scroll value
                // drops by 180 and the content moves down to 300 again.
                rolle->verticalScrollBar()->setValue(rolle->verticalScrollBar()->value() + jetzt - *vorher);
            });
        });
    }
    // The slider is remembered by object name, because the widget that had the focus belonged to
    // the previous page.
    if (!zustand_->fokusRegler.isEmpty()) {
        for (const Regler& r : regler_)
            if (r.schieber->objectName() == zustand_->fokusRegler) {
                // Once shown: the old page gives up the focus when it is hidden.
                QTimer::singleShot(0, r.schieber, [s = r.schieber] { s->setFocus(Qt::OtherFocusReason); });
            }
        zustand_->fokusRegler.clear();
    }
}

// Builds the upper card and fills `regler_`, `verzugHinweis_` and `zuruecksetzen_`, which the
// other methods use without checking.
QWidget* WasWaereWennSeite::reglerKarte()
{
    WasWaereWennSeiteZustand& z = *zustand_;
    std::vector<QWidget*> teile;
    teile.push_back(seitenText(
        uebersetze("Verschiebe die Regler und sieh sofort, wie sich Ergebnis und Kontostand ändern. "
                   "Dein Plan bleibt dabei unverändert."),
        13, QFont::Normal, farbe::grau));
    auto* schalter = new SchalterZeile(
        uebersetze("Szenariorechnung aktiv"),
        uebersetze(
            "Überblick, Auswertung, GuV, Liquiditätsplan und PDF zeigen dann die Werte mit diesen Reglern."),
        z.aktiv, [this](bool an) {
            // Switching only changes the flag and stores it. The results stay as they are, since
            // they do not depend on `aktiv`.
            zustand_->aktiv = an;
            uebernehmeSzenarioRechner();
        });
    schalter->setObjectName(QStringLiteral("szenario_aktiv"));
    teile.push_back(new FeldMitHilfe(kontext_, schalter, uebersetze("Szenariorechnung aktiv"), {"info.100"}));

    struct Zeile
    {
        const char* schluessel;
        std::string bezeichnung;
        // A member pointer ties each row to its value in the state, so one loop can build all the
        // sliders and one handler can write to any of them.
        double WasWaereWennSeiteZustand::*wert;
        int min, max;
        const char* hilfe;
    };
    const Zeile zeilen[] = {
        {"umsatz", uebersetze("Umsatz"), &WasWaereWennSeiteZustand::umsatz, -50, 50, "info.95"},
        {"material", uebersetze("Waren und Fremdleistungen"), &WasWaereWennSeiteZustand::material, -50, 50,
         "info.96"},
        {"personal", uebersetze("Personalkosten"), &WasWaereWennSeiteZustand::personal, -50, 50, "info.97"},
        {"kosten", uebersetze("Betriebliche Kosten"), &WasWaereWennSeiteZustand::kosten, -50, 50, "info.98"},
        {"verzug", uebersetze("Kunden zahlen später"), &WasWaereWennSeiteZustand::verzug, 0, 6, "info.99"},
    };
    for (const Zeile& zeile : zeilen) {
        // The range tells the two kinds of slider apart: the row ending at 6 counts months, the
        // others are percentages. A change to that limit in the table has to be made here as well.
        const bool monate = zeile.max == 6;
        auto* kopf = new QWidget;
        auto* k = new QHBoxLayout(kopf);
        k->setContentsMargins(0, 0, 0, 0);
        k->setSpacing(4);
        k->addWidget(seitenZeile(zeile.bezeichnung, 14, QFont::DemiBold, farbe::dunkelblau));
        k->addWidget(new HilfeKnopf(kontext_, zeile.bezeichnung, {zeile.hilfe}));
        k->addStretch(1);
        auto* wertText = seitenZeile({}, 14, QFont::Bold, farbe::dunkelblau);
        wertText->setObjectName(QStringLiteral("regler_wert_") + QLatin1String(zeile.schluessel));
        k->addWidget(wertText);
        auto* schieber = mitRadNurMitFokus(new QSlider(Qt::Horizontal));
        schieber->setObjectName(QStringLiteral("regler_") + QLatin1String(zeile.schluessel));
        schieber->setRange(zeile.min, zeile.max);
        schieber->setSingleStep(1);
        schieber->setPageStep(monate ? 1 : 5);
        // Set before the signal is connected, so building the card neither recalculates nor stores
        // anything. The slider shows a rounded and limited value, 12.5 as 13 and 80 as 50, while
        // the state keeps the original until the slider is moved.
        schieber->setValue(std::clamp(ganz(z.*zeile.wert), zeile.min, zeile.max));
        schieber->setAccessibleName(QString::fromStdString(zeile.bezeichnung));
        regler_.push_back({zeile.wert, schieber, wertText, monate});
        const auto wert = zeile.wert;
        // The text follows each step. While the handle is held down the handler stops after the
        // bubble, so the costly part, new results and a store update, happens once at the end of a
        // drag.
        QObject::connect(schieber, &QSlider::valueChanged, this, [this, schieber, wert, monate](int v) {
            zustand_.get()->*wert = v;
            aktualisiereTexte();
            if (schieber->isSliderDown()) {
                // The value bubble over the handle while dragging.
                const QString blase = monate ? QString::number(v) : QStringLiteral("%1 %").arg(v);
                QToolTip::showText(QCursor::pos(), blase, schieber);
                return;
            }
            // A change by keyboard or wheel counts as a release.
            losgelassen();
        });
        // Ends a drag with the mouse; the steps in between returned early in the handler above.
        QObject::connect(schieber, &QSlider::sliderReleased, this, [this] { losgelassen(); });
        teile.push_back(spalteAus({kopf, schieber}, 2));
    }
    verzugHinweis_ = seitenText(
        uebersetze("Spätere Zahlungseingänge können dazu führen, dass ein Teil der Einzahlungen erst "
                   "nach dem Planungszeitraum ankommt."),
        12, QFont::Normal, farbe::grau);
    teile.push_back(verzugHinweis_);
    zuruecksetzen_ = new QPushButton(QString::fromStdString(uebersetze("Regler zurücksetzen")));
    zuruecksetzen_->setObjectName(QStringLiteral("regler_zuruecksetzen"));
    setzeKnopfSymbol(zuruecksetzen_, Symbol::rueckgaengig, farbe::blau);
    zuruecksetzen_->setFlat(true);
    zuruecksetzen_->setCursor(Qt::PointingHandCursor);
    zuruecksetzen_->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; background: transparent; "
                       "padding: 4px 0; text-align: left; font-weight: 600; }")
            .arg(farbe::blau.name()));
    QObject::connect(zuruecksetzen_, &QPushButton::clicked, this, [this] {
        zustand_->setzeReglerZurueck();
        for (const Regler& r : regler_) {
            // Blocks `valueChanged`, which would otherwise run a release with a store update for
            // each slider that moves. The state is already zero at this point, and the two calls
            // after the loop follow once for all of them.
            const QSignalBlocker sperre(r.schieber);
            r.schieber->setValue(0);
        }
        aktualisiereTexte();
        losgelassen();
    });
    auto* knopfZeile = new QWidget;
    auto* kz = new QHBoxLayout(knopfZeile);
    kz->setContentsMargins(0, 0, 0, 0);
    kz->addWidget(zuruecksetzen_);
    kz->addStretch(1);
    teile.push_back(knopfZeile);

    auto* karte = new Karte(spalteAus(teile, 12));
    karte->setObjectName(QStringLiteral("was_waere_wenn"));
    return karte;
}

void WasWaereWennSeite::aktualisiereTexte()
{
    // Texts come from the state, not from the slider widgets, so the state has to be written
    // before this is called.
    for (const Regler& r : regler_)
        r.wertText->setText(QString::fromStdString(reglerWertText(zustand_.get()->*r.wert, r.monate)));
    // The reset button and the note on late payments appear only when they apply.
    zuruecksetzen_->setVisible(zustand_->reglerVeraendert());
    verzugHinweis_->setVisible(zustand_->verzug > 0);
}

// Called at the end of any slider change. A release without a new value leaves the results alone,
// and the store check below then finds nothing to save.
void WasWaereWennSeite::losgelassen()
{
    const ReglerStand neu = zustand_->aktuellerReglerStand();
    if (!gleich(neu, zustand_->stand)) {
        // Set before the results are built, because `ergebnisse` reads `stand` and not the live
        // values.
        zustand_->stand = neu;
        QWidget* alt = ergebnisse_;
        ergebnisse_ = ergebnisse();
        delete layout()->replaceWidget(alt, ergebnisse_); // the caller owns the replaced item
        // Hidden at once, as the old widget is out of the layout but still a child of the page
        // until the event loop deletes it.
        alt->hide();
        alt->deleteLater();
    }
    uebernehmeSzenarioRechner();
}

void WasWaereWennSeite::uebernehmeSzenarioRechner()
{
    const SzenarioRechnerEinstellung e = zustand_->szenarioRechnerAusReglern();
    PlanSpeicher& speicher = planSpeicherVon(kontext_);
    // Compares with the plan now in the store, because `plan_` is the one this page was built with
    // and may be older. A removed plan or an unchanged setting ends here, which avoids a needless
    // update.
    const PlanPtr aktuell = speicher.planMitId(plan_->planId());
    if (!aktuell || !weichtVomGespeichertenAb(aktuell->dokument(), e)) return;
    // Cleared first, so that no earlier name remains if none of the sliders has the focus now.
    zustand_->fokusRegler.clear();
    if (window()) zustand_->fensterY = mapTo(window(), QPoint(0, 0)).y();
    for (const Regler& r : regler_)
        if (r.schieber->hasFocus()) zustand_->fokusRegler = r.schieber->objectName();
    // Must stay last: the update can lead to this page being replaced, and the new one needs the
    // position and focus noted above. The update receives its own copy of the setting.
    speicher.aktualisierePlan(plan_->planId(), [e](Json& d) { speichereSzenarioRechner(d, e); });
}

// Builds everything below the slider card as one widget, so that `losgelassen` can exchange it in
// a single step. The switch plays no part here: the effect is shown even while the scenario
// calculation is off.
QWidget* WasWaereWennSeite::ergebnisse()
{
    const Plan& plan = *plan_;
    const ReglerStand& stand = zustand_->stand;
    // With all sliders at zero the plan itself serves as the variant, which saves the calculation.
    // The member keeps the variant alive for the reference `v` below.
    variante_ = stand.alleNull()
                    ? plan_
                    : planVariante(plan, abweichungenAusSzenarioRechner(einstellungAus(stand)), stand.verzug);
    const Plan& v = *variante_;
    // Months are counted from 0, so the end of the plan is `n - 1`: three years give 36 months and
    // the last index is 35.
    const int n = plan.planJahre() * 12;
    const auto [planMonat, planTief] = tiefsterKontostand(plan);
    (void)planMonat;
    const auto [varMonat, varTief] = tiefsterKontostand(v);
    const double reserve = plan.liquiditaetsReserve();

    // Each tile gets the variant's value first and the plan's second; the difference is formed in
    // that direction. The reserve enters both needs, so it comes from the plan once.
    std::vector<QWidget*> kacheln{
        ergebnisZelle(kontext_, uebersetze("Tiefster Kontostand"), varTief, planTief,
                      monatKurzMitJahr(plan, varMonat), nullptr),
        ergebnisZelle(kontext_,
                      reserve > 0 ? uebersetze("Zusätzlicher Finanzierungsbedarf inkl. Reserve")
                                  : uebersetze("Zusätzlicher Finanzierungsbedarf"),
                      zusatzBedarf(reserve, varTief), zusatzBedarf(reserve, planTief), {}, "info.101"),
        ergebnisZelle(kontext_, uebersetze("Kontostand am Planende"), kontostandMonatsende(v, n - 1),
                      kontostandMonatsende(plan, n - 1), {}, nullptr),
    };
    auto* gruppe = new KachelGruppe(std::move(kacheln), nullptr, 3, 1);
    gruppe->setObjectName(QStringLiteral("was_waere_wenn_ergebnisse"));

    // The yearly result before taxes of plan and variant.
    auto* tabelle = new QWidget;
    auto* g = new QGridLayout(tabelle);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(20);
    g->setVerticalSpacing(0);
    // Row 0 holds the years, row 1 the plan and row 2 the variant. Column 0 is kept for the row
    // labels, which is why year `k` goes into column `k + 1`.
    auto zelle = [&](const std::string& t, int zeile, int spalteNr, bool fett, bool rechts, int hoehe) {
        auto* l = seitenZeile(t, 13, fett ? QFont::DemiBold : QFont::Normal, farbe::dunkelblau);
        l->setMinimumHeight(hoehe);
        l->setAlignment((rechts ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        g->addWidget(l, zeile, spalteNr);
    };
    zelle(uebersetze("Jahr"), 0, 0, true, false, 36);
    for (int k = 0; k < plan.planJahre(); ++k) {
        zelle(std::to_string(plan.planStartJahr() + k), 0, k + 1, true, true, 36);
        zelle(formatiereBetrag(summeImPlanjahr(plan, reihen::gewinnVorSteuern, k)), 1, k + 1, false, true,
              34);
        zelle(formatiereBetrag(summeImPlanjahr(v, reihen::gewinnVorSteuern, k)), 2, k + 1, false, true, 34);
    }
    zelle(uebersetze("Plan"), 1, 0, true, false, 34);
    zelle(uebersetze("Was wäre wenn"), 2, 0, true, false, 34);
    auto* rollen = new QScrollArea;
    rollen->setObjectName(QStringLiteral("was_waere_wenn_tabelle"));
    rollen->setFrameShape(QFrame::NoFrame);
    rollen->setWidget(tabelle);
    rollen->setWidgetResizable(true);
    rollen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    radSeitwaerts(rollen);
    // With the vertical bar switched off, rows that do not fit could not be reached, so the
    // minimum height covers the whole table. It is measured here because the cells have to be in
    // place first.
    rollen->setMinimumHeight(tabelle->sizeHint().height() + 18);
    auto* tabellenKarte = new Karte(spalteAus(
        {seitenText(uebersetze("Ergebnis vor Steuern"), 15, QFont::Bold, farbe::dunkelblau), rollen}, 8));

    std::vector<Zusatzreihe> zusatz;
    std::vector<LegendenEintrag> legende{{diagrammfarbe::umsatz, uebersetze("Plan")}};
    // Without a change both lines would be identical, so the second series and its legend entry
    // are added together or not at all.
    if (!stand.alleNull()) {
        zusatz.push_back({diagrammfarbe::kosten, kontostaendeMonatsende(v)});
        legende.push_back({diagrammfarbe::kosten, uebersetze("Was wäre wenn")});
    }
    auto* diagramm =
        new KontostandDiagramm(kontostaendeMonatsende(plan), plan.planStartJahr(), std::move(zusatz));
    auto* diagrammKarte = new Karte(
        spalteAus({seitenText(uebersetze("Kontostand am Monatsende"), 15, QFont::Bold, farbe::dunkelblau),
                   diagramm, new DiagrammLegende(std::move(legende))},
                  8));
    diagrammKarte->setObjectName(QStringLiteral("was_waere_wenn_diagramm"));
    return spalteAus({gruppe, tabellenKarte, diagrammKarte}, 14);
}

} // namespace kwx
