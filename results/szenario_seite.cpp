/*
 * Builds the scenario page from a stored plan as one column of widgets, along with the small
 * calculations and texts it needs. The constructor and the year selector both run
 * `baueSzenarioSeite`, which derives variants, chart, tables and buttons afresh and puts them in
 * place of the previous content. Tapping an assumptions row leads to `bearbeiteSzenarioKategorie`,
 * whose sheet writes the new deviations to the plan store and leaves `plan_` alone. The selected
 * year, the comparison table's state and the what-if state live in `zustand_`, so they outlast a
 * rebuild. The order of the variants ties colours, table columns and the worst case warning
 * together.
 */
#include "results/szenario_seite.h"

#include "calc/kontostand.h"
#include "calc/szenario_rechner.h"
#include "core/formatierung.h"
#include "core/plan_speicher.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/uebersetzung.h"
#include "input/form_elemente.h"
#include "results/diagramm_ansichten.h"
#include "results/klapp_tabelle.h"
#include "results/szenarien_pdf.h"
#include "results/was_waere_wenn_seite.h"
#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/eingabezahl.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/formular_blatt.h"
#include "shell/bausteine/hinweis_box.h"
#include "shell/bausteine/jahres_auswahl.h"
#include "shell/bausteine/karte.h"
#include "shell/bausteine/seiten_inhalt.h"
#include "shell/bausteine/symbole.h"
#include "shell/bausteine/text_bausteine.h"
#include "shell/hilfe/hilfe.h"
#include "shell/plan/ueberblick_seite.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kwx {

namespace {

// A row of the assumptions table: label, then 84 px cells; tapping it edits the category.
class AnnahmenZeile : public QWidget
{
  public:
    // `kopf` switches to the smaller grey header style. An empty `beiTippen` makes the row
    // passive: no hand cursor, no place in the tab order, and both event handlers below do nothing
    // of their own.
    AnnahmenZeile(std::vector<std::pair<std::string, QColor>> zellen, const std::string& bezeichnung,
                  std::function<void()> beiTippen, bool kopf)
        : beiTippen_(std::move(beiTippen))
    {
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(0, 8, 0, 8);
        l->setSpacing(8);
        l->addWidget(seitenText(bezeichnung, kopf ? 12 : 14, kopf ? QFont::Bold : QFont::Normal,
                                kopf ? farbe::grau : farbe::dunkelblau),
                     1);
        for (const auto& [inhalt, farbe] : zellen) {
            // Header texts may take two lines rather than be cut in their narrow cells.
            auto* z = kopf ? seitenText(inhalt, 12, QFont::Bold, farbe)
                           : seitenZeile(inhalt, 14, QFont::Bold, farbe);
            z->setFixedWidth(84);
            z->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->addWidget(z);
        }
        if (beiTippen_) {
            setCursor(Qt::PointingHandCursor);
            // Reachable with Tab only; a mouse press does not move the focus here, and the tap is
            // handled on release.
            setFocusPolicy(Qt::TabFocus);
        }
    }

  protected:
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (beiTippen_) beiTippen_();
    }
    // Gives a focused row the same action as a tap. Other keys go to the base class, which ignores
    // them so that they can reach the parent widget.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (beiTippen_ &&
            (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space))
            beiTippen_();
        else
            QWidget::keyPressEvent(e);
    }

  private:
    std::function<void()> beiTippen_;
};

} // namespace

QColor variantenFarbe(std::size_t position)
{
    static const QColor farben[] = {
        {0xC6, 0x42, 0x3A}, {0x19, 0x7D, 0xD2}, {0x00, 0xCC, 0xA5}, {0xFF, 0xAB, 0x2F}};
    // Positions past the end share the last colour: position 3 and position 7 both give the fourth
    // entry.
    return farben[std::min<std::size_t>(position, 3)];
}

std::vector<TabellenZeile> szenarioVergleichsTabelle(const Plan& plan, int jahr)
{
    // The value columns follow the order of this list. The page builds its column headings from
    // the same function, so both sides must keep using it unsorted and unfiltered.
    const auto varianten = szenarioVarianten(plan);
    std::vector<TabellenZeile> zeilen;
    for (const SzenarioVergleichsPosition& p : szenarioVergleichsPositionen()) {
        std::vector<double> werte;
        for (const SzenarioVariante& v : varianten)
            werte.push_back(p.wert(*v.plan, jahr));
        zeilen.push_back({p.bezeichnung, std::move(werte), p.art, {}});
    }
    return zeilen;
}

std::string tiefststandText(const Plan& plan)
{
    // The month comes back as an index within the plan, so the plan is needed again to turn it
    // into a calendar month.
    const auto [monat, stand] = tiefsterKontostand(plan);
    return formatiereBetrag(stand) + " (" + monatKurzMitJahr(plan, monat) + ")";
}

std::string prozentEingabeText(double anteil)
{
    // The stored fraction becomes the percent the user types, 0.15 giving 15. The empty text is
    // replaced because the edit field should show a number for "no deviation".
    const std::string t = zahlAlsEingabetext(anteil * 100);
    return t.empty() ? "0" : t;
}

std::optional<std::string> pruefeAbweichungen(const std::string& worst, const std::string& best)
{
    // Works on the raw field texts in percent, before they are divided by 100. The limit itself is
    // refused: −100 gives the hint, −99 passes. One bad value of the two is enough.
    if (leseEingabezahl(worst) <= -100 || leseEingabezahl(best) <= -100)
        return uebersetze("Die Abweichung muss größer als −100 % sein.");
    return std::nullopt;
}

void setzeKategorieAbweichung(Json& satz, const std::string& kategorie, double anteil)
{
    // `rfind` with start 0 matches at the beginning only, so this is a prefix test. The 7 below is
    // the length of that prefix: "kosten.x" is written to `satz["kosten"]["x"]`, while a key
    // without the prefix lands directly in `satz`.
    if (kategorie.rfind("kosten.", 0) == 0) {
        // A missing or differently typed `kosten` becomes an empty object first, so that the keyed
        // write has an object to go into. An existing object keeps its other entries.
        if (!satz.contains("kosten") || !satz["kosten"].is_object()) satz["kosten"] = Json::object();
        satz["kosten"][kategorie.substr(7)] = anteil;
    } else {
        satz[kategorie] = anteil;
    }
}

bool szenarienSindVorgabe(const Szenarien& s)
{
    // Comparing the serialised sets covers the nested cost entries as well, without a comparison
    // field by field. Both sets have to match; a change in just one of them brings up the reset
    // button on the page.
    return abweichungenAlsJson(s.worst).dump() == abweichungenAlsJson(worstCaseVorgabe()).dump() &&
           abweichungenAlsJson(s.best).dump() == abweichungenAlsJson(bestCaseVorgabe()).dump();
}

// A null `zustand` is replaced by a fresh state, so the rest of the class can use `zustand_`
// unchecked. `plan` has no such fallback and must not be null.
SzenarioSeite::SzenarioSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand, QWidget* eltern)
    : QWidget(eltern), kontext_(kontext), plan_(std::move(plan)),
      zustand_(zustand ? std::move(zustand) : std::make_shared<SeitenZustand>())
{
    setObjectName(QStringLiteral("szenario_seite"));
    // The outer layout has to exist before the first build, which places its content through
    // `layout()`. It stays for the life of the page; later builds change only what is in it.
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    baueSzenarioSeite();
}

// Runs once from the constructor and again after each change of year. Collects the sections in
// `teile` from top to bottom, so their order there is the order on screen.
void SzenarioSeite::baueSzenarioSeite()
{
    const Plan& plan = *plan_;
    SzenarioSeiteZustand& z = zustand();
    // The remembered year may come from a longer plan. With three plan years the range is 0 to 2,
    // so a stored 4 becomes 2. The inner `max` keeps the upper bound from dropping below the lower
    // one, which `std::clamp` does not allow.
    z.gewaehltesJahr = std::clamp(z.gewaehltesJahr, 0, std::max(0, plan.planJahre() - 1));
    const int startJahr = plan.planStartJahr();
    const auto varianten = szenarioVarianten(plan);
    // Worst, base and best are the first three; a fourth entry means that the what-if variant is
    // active. This flag adds its column and its note to the assumptions further down.
    const bool mitWasWaereWenn = varianten.size() > 3;
    std::vector<QWidget*> teile;

    auto* intro = new QWidget;
    auto* il = new QHBoxLayout(intro);
    il->setContentsMargins(0, 0, 0, 0);
    il->addWidget(
        seitenText(
            uebersetze("Wie entwickelt sich der Plan, wenn es schlechter oder besser läuft als geplant? Die "
                       "reguläre Planung ist der Base Case."),
            13, QFont::Normal, farbe::grau),
        1);
    il->addWidget(
        new HilfeKnopf(kontext_, uebersetze("Planungsszenarien"), {"13F5", "13F7", "13F77", "13F147"}));
    teile.push_back(intro);

    // Relies on the worst case being first in the list. A lowest balance of exactly zero gives no
    // warning.
    const PlanPtr worst = varianten.front().plan;
    if (tiefsterKontostand(*worst).second < 0)
        teile.push_back(
            new HinweisBox(uebersetze("Im Worst Case wird der Kontostand negativ. Tiefster Stand: {0}.",
                                      std::vector<std::string>{tiefststandText(*worst)}),
                           true, QStringLiteral("worst_case_warnung")));

    std::vector<Zusatzreihe> zusatz;
    std::vector<LegendenEintrag> legende;
    for (std::size_t i = 0; i < varianten.size(); ++i) {
        legende.push_back({variantenFarbe(i), varianten[i].bezeichnung});
        // Index 1 is the base case. The chart already receives it as its main series from `plan`,
        // so adding it here would draw the same line twice. The legend still lists it.
        if (i != 1) zusatz.push_back({variantenFarbe(i), kontostaendeMonatsende(*varianten[i].plan)});
    }
    auto* diagrammInhalt = new QWidget;
    auto* dl = new QVBoxLayout(diagrammInhalt);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->setSpacing(10);
    dl->addWidget(seitenText(uebersetze("Kontostand am Monatsende"), 15, QFont::Bold, farbe::dunkelblau));
    dl->addWidget(new KontostandDiagramm(kontostaendeMonatsende(plan), startJahr, std::move(zusatz),
                                         QStringLiteral("szenario_diagramm")));
    dl->addWidget(new DiagrammLegende(std::move(legende)));
    teile.push_back(new Karte(diagrammInhalt));

    std::vector<QWidget*> kacheln;
    for (const SzenarioVariante& v : varianten)
        kacheln.push_back(new KennzahlKachel(
            uebersetze("Tiefster Kontostand: {0}", std::vector<std::string>{v.bezeichnung}),
            tiefststandText(*v.plan)));
    // Counted before the vector is moved into the group. Doing this inside the call would depend
    // on the order in which the arguments are evaluated.
    const int anzahl = static_cast<int>(kacheln.size());
    auto* gruppe = new KachelGruppe(std::move(kacheln), nullptr, anzahl, 1);
    gruppe->setObjectName(QStringLiteral("szenario_kacheln"));
    teile.push_back(gruppe);

    teile.push_back(new AbschnittsTitel(
        kontext_,
        uebersetze("Vergleich {0}", std::vector<std::string>{std::to_string(startJahr + z.gewaehltesJahr)})));
    // Callbacks that may run later hold this guarded pointer, which turns null when the page is
    // destroyed.
    QPointer<SzenarioSeite> selbst(this);
    teile.push_back(new JahresAuswahl(startJahr, plan.planJahre(), z.gewaehltesJahr, [selbst](int i) {
        if (!selbst) return;
        selbst->zustand().gewaehltesJahr = i;
        // The rebuild replaces the content that holds the very year selector calling here, so it
        // waits until the event loop has left that callback. The year is stored beforehand, and
        // the rebuild reads it from the state.
        QTimer::singleShot(0, selbst, [selbst] {
            if (selbst) selbst->baueSzenarioSeite();
        });
    }));
    std::vector<Zeitraum> spalten;
    for (const SzenarioVariante& v : varianten)
        spalten.push_back({v.bezeichnung, 12 * z.gewaehltesJahr, 12 * z.gewaehltesJahr + 12});
    teile.push_back(
        new KlappTabelle(spalten, szenarioVergleichsTabelle(plan, z.gewaehltesJahr),
                         std::shared_ptr<KlappTabelleZustand>(
                             zustand_, &zustand_->teil<KlappTabelleZustand>("szenario_vergleich")),
                         QStringLiteral("szenario_vergleich")));

    teile.push_back(new AbschnittsTitel(kontext_, uebersetze("Annahmen"), {"13B9", "13C9"}));
    teile.push_back(seitenText(uebersetze("Abweichung je Kategorie vom Base Case. Zum Ändern antippen."), 13,
                               QFont::Normal, farbe::grau));
    if (mitWasWaereWenn)
        teile.push_back(seitenText(
            uebersetze("„Was wäre wenn?“ zeigt die Schieberegler weiter unten (Szenariorechnung aktiv)."), 13,
            QFont::Normal, farbe::grau));

    const Szenarien& szenarien = plan.szenarioEinstellungen();
    // Computed even while the what-if variant is off; it is shown only under `mitWasWaereWenn`.
    const SzenarioAbweichungen wasWaereWenn =
        abweichungenAusSzenarioRechner(szenarioRechnerAusPlan(plan.dokument()));
    auto* annahmen = new QWidget;
    auto* al = new QVBoxLayout(annahmen);
    al->setContentsMargins(0, 0, 0, 0);
    al->setSpacing(0);
    std::vector<std::pair<std::string, QColor>> kopf{{uebersetze("Worst Case"), farbe::grau},
                                                     {uebersetze("Best Case"), farbe::grau}};
    // Header and data rows must get their third cell under the same condition, as each row is a
    // widget of its own with fixed cells and nothing else keeps the columns aligned.
    if (mitWasWaereWenn) kopf.push_back({uebersetze("Was wäre wenn?"), farbe::grau});
    al->addWidget(new AnnahmenZeile(kopf, uebersetze("Kategorie"), nullptr, true));
    for (const SzenarioKategorie& k : szenarioKategorien(plan)) {
        std::vector<std::pair<std::string, QColor>> zellen{
            {formatiereAbweichung(abweichungFuer(szenarien.worst, k.schluessel)), QColor(0xC6, 0x42, 0x3A)},
            {formatiereAbweichung(abweichungFuer(szenarien.best, k.schluessel)), QColor(0x00, 0xA8, 0x8A)}};
        if (mitWasWaereWenn)
            zellen.push_back(
                {formatiereAbweichung(abweichungFuer(wasWaereWenn, k.schluessel)), farbe::dunkelorange});
        // The handler copies `k`, since the loop variable is gone by the time somebody taps the
        // row.
        auto* zeile = new AnnahmenZeile(
            zellen, k.bezeichnung,
            [selbst, k] {
                if (selbst) selbst->bearbeiteSzenarioKategorie(k.schluessel, k.bezeichnung);
            },
            false);
        zeile->setObjectName(QString::fromStdString("szenario_" + k.schluessel));
        al->addWidget(zeile);
    }
    teile.push_back(new Karte(annahmen));

    // With the defaults in effect there is nothing to restore, so the button is left out entirely.
    if (!szenarienSindVorgabe(szenarien)) {
        auto* zurueck =
            new QPushButton(QString::fromStdString(uebersetze("Voreinstellung wiederherstellen")));
        zurueck->setObjectName(QStringLiteral("szenarien_zuruecksetzen"));
        setzeKnopfSymbol(zurueck, Symbol::rueckgaengig, farbe::blau);
        zurueck->setFlat(true);
        zurueck->setCursor(Qt::PointingHandCursor);
        zurueck->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; border: none; background: transparent; "
                           "padding: 4px 0; text-align: left; font-weight: 600; }")
                .arg(farbe::blau.name()));
        // Removes the whole entry rather than writing default numbers into the plan. The handler
        // holds copies of context and plan id and does not touch the page.
        QObject::connect(zurueck, &QPushButton::clicked, this, [kontext = kontext_, id = plan.planId()] {
            planSpeicherVon(kontext).aktualisierePlan(id, [](Json& d) { d.erase("szenarien"); });
        });
        auto* zeile = new QWidget;
        auto* zl = new QHBoxLayout(zeile);
        zl->setContentsMargins(0, 0, 0, 0);
        zl->addWidget(zurueck);
        zl->addStretch(1);
        teile.push_back(zeile);
    }
    auto* pdf = gefuellterKnopf(QString::fromStdString(uebersetze("Planungsszenarien als PDF")));
    pdf->setObjectName(QStringLiteral("szenarien_pdf"));
    setzeKnopfSymbol(pdf, Symbol::pdf, Qt::white);
    // The report gets the plan this page was built from, the same one its figures come from.
    QObject::connect(pdf, &QPushButton::clicked, this,
                     [kontext = kontext_, plan = plan_] { szenarienAlsPdf(kontext, plan); });
    teile.push_back(pdf);
    teile.push_back(seitenText(
        uebersetze("Investitionen, Finanzierung, Steuersätze und private Entnahmen bleiben in allen "
                   "Szenarien gleich. Steuern, Umsatzsteuer, Zinsen und Kontostand werden für jedes "
                   "Szenario neu berechnet."),
        13, QFont::Normal, farbe::grau));
    teile.push_back(new AbschnittsTitel(kontext_, uebersetze("Was wäre wenn?"), {"info.67"}));
    // Each rebuild creates this embedded page anew. Its slider values carry over because they sit
    // in the shared state, which is handed over with the same shared ownership as the table state
    // above.
    teile.push_back(new WasWaereWennSeite(
        kontext_, plan_,
        std::shared_ptr<WasWaereWennSeiteZustand>(zustand_, &zustand_->teil<WasWaereWennSeiteZustand>())));

    // Comes last, so the old content stays in place until the new one is fully assembled.
    tauscheSeitenInhalt(layout(), inhalt_, new SeitenInhalt(teile));
}

// Opens the sheet for one category, with one field each for worst and best case. Nothing is stored
// until the sheet delivers a result.
void SzenarioSeite::bearbeiteSzenarioKategorie(const std::string& schluessel, const std::string& bezeichnung)
{
    const Szenarien& szenarien = plan_->szenarioEinstellungen();
    // The two texts are shared by the input fields, the validation and the final reading. Shared
    // ownership is needed because these callbacks live on after this method has returned.
    auto worstText =
        std::make_shared<std::string>(prozentEingabeText(abweichungFuer(szenarien.worst, schluessel)));
    auto bestText =
        std::make_shared<std::string>(prozentEingabeText(abweichungFuer(szenarien.best, schluessel)));
    const Kontext kontext = kontext_;
    BlattInhalt inhalt = [worstText, bestText](const Kontext& blatt, std::function<void()> auffrischen) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(10);
        l->addWidget(seitenText(
            uebersetze("Abweichung vom Base Case in Prozent. Ein Minus senkt den Wert, ein Plus erhöht ihn."),
            13, QFont::Normal, farbe::grau));
        auto* felder = new QHBoxLayout;
        felder->setSpacing(12);
        // Runs at once for both fields, so capturing by reference is fine here. The inner
        // `textChanged` handler outlives the call and therefore copies `ziel` and `auffrischen`.
        auto feld = [&](const std::string& titel, const char* name, std::shared_ptr<std::string> ziel) {
            auto* z = new ZahlFeld(titel, std::string("%"), *ziel, true);
            z->setObjectName(QString::fromLatin1(name));
            QObject::connect(z->eingabe(), &QLineEdit::textChanged, z, [ziel, auffrischen](const QString& t) {
                *ziel = t.toStdString();
                // The text is stored before the refresh, so whatever the refresh reads already
                // sees the new input.
                auffrischen();
            });
            felder->addWidget(new FeldMitHilfe(blatt, z, titel, {"info.66"}), 1);
        };
        feld(uebersetze("Worst Case"), "abweichung_worst", worstText);
        feld(uebersetze("Best Case"), "abweichung_best", bestText);
        l->addLayout(felder);
        return w;
    };
    using Ergebnis = std::pair<double, double>;
    FormularBlattExtras<Ergebnis> extras;
    extras.hinweis = [worstText, bestText] { return pruefeAbweichungen(*worstText, *bestText); };
    QPointer<SzenarioSeite> selbst(this);
    zeigeFormularBlatt<Ergebnis>(
        kontext_, inhalt, bezeichnung,
        [worstText, bestText]() -> std::optional<Ergebnis> {
            // Back from percent to the stored fraction: an input of 12 gives 0.12, and −5 gives
            // −0.05.
            return Ergebnis{leseEingabezahl(*worstText) / 100, leseEingabezahl(*bestText) / 100};
        },
        [selbst, kontext, schluessel, id = plan_->planId()](std::optional<Ergebnis> ergebnis) {
            // No result means there is nothing to store. A result is also dropped if the page has
            // gone in the meantime.
            if (!ergebnis || !selbst) return;
            PlanSpeicher& speicher = planSpeicherVon(kontext);
            // Reads the plan again by its id, because it may have been changed or removed while
            // the sheet was open. Starting from `plan_` could overwrite newer deviations with
            // older ones.
            const PlanPtr aktuell = speicher.planMitId(id);
            if (!aktuell) return;
            // Starts from both sets as they are in effect and replaces this one category in each.
            // The document thus receives the complete `szenarien` entry, including categories that
            // were not edited.
            Json alle = szenarienAlsJson(aktuell->szenarioEinstellungen());
            setzeKategorieAbweichung(alle["worst"], schluessel, ergebnis->first);
            setzeKategorieAbweichung(alle["best"], schluessel, ergebnis->second);
            speicher.aktualisierePlan(id, [alle](Json& d) { d["szenarien"] = alle; });
        },
        extras);
}

} // namespace kwx
