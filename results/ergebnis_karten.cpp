/*
 * Turns calculated figures into finished widgets. Each card constructor runs its calculation once,
 * collects row widgets in a vector and hands them to spalteAus, whose result goes into the card's
 * layout; the plan is read only during construction, so a changed plan needs a new card. Two
 * widgets keep reacting afterwards: the derivation panel opens and closes through a state object
 * shared with its creator, and the cost display switches between stacked and side by side when it
 * is resized. Wording and the rules for warnings come from the text helpers, so colour and text
 * follow the same conditions.
 */
#include "results/ergebnis_karten.h"

#include "calc/kapitalbedarf.h"
#include "core/formatierung.h"
#include "core/uebersetzung.h"
#include "results/diagramm_ansichten.h"
#include "results/diagramm_maler.h"
#include "results/ergebnis_texte.h"
#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/flaeche.h"
#include "shell/bausteine/hinweis_box.h"
#include "shell/bausteine/seiten_inhalt.h"
#include "shell/bausteine/symbole.h"
#include "shell/bausteine/text_bausteine.h"
#include "shell/hilfe/hilfe.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

namespace kwx {

namespace {

// Marks shortfalls: negative amounts, a debt-service coverage below 1.0 and a living that is not
// covered within the plan.
const QColor rot{0xC6, 0x42, 0x3A};

// The line has no parent yet; it gets one when the column that holds the rows is put together.
QWidget* trennlinie()
{
    auto* linie = new QWidget;
    linie->setFixedHeight(1);
    linie->setStyleSheet(QStringLiteral("background: %1;").arg(farbe::kartenRand.name()));
    return linie;
}

std::string betrag(double v)
{
    return formatiereBetrag(v);
}

// The pair holds a month index and the balance of that month. The index counts from January of the
// plan start year: with start year 2025, index 14 is March 2026.
std::string standMitMonat(const Plan& plan, const std::pair<int, double>& stand)
{
    return betrag(stand.second) + " (" + monatsnameUndJahr(plan.planStartJahr(), stand.first) + ")";
}

} // namespace

QWidget* kartenZeile(const std::string& bezeichnung, const std::string& wert, std::optional<QColor> wertFarbe,
                     bool fett)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    l->addWidget(seitenText(bezeichnung, 14, fett ? QFont::Bold : QFont::Medium, farbe::dunkelblau), 1);
    auto* w2 =
        seitenZeile(wert, 14, fett ? QFont::Bold : QFont::DemiBold, wertFarbe.value_or(farbe::dunkelblau));
    // Rows built here share this object name, so a lookup by name has to start at a single row to
    // be unique.
    w2->setObjectName(QStringLiteral("wert"));
    w2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->addWidget(w2, 0);
    return w;
}

// A null state is replaced by a private one, so zustand_ is always set and istOffen() and zeige()
// can read it unchecked. The panel is built in full even when closed; opening it later only
// changes its visibility.
DscrHerleitung::DscrHerleitung(std::vector<HerleitungsZeile> zeilen,
                               std::shared_ptr<DscrHerleitungZustand> zustand, QWidget* eltern)
    : QWidget(eltern), zustand_(zustand ? std::move(zustand) : std::make_shared<DscrHerleitungZustand>())
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    knopf_ = new QPushButton(this);
    knopf_->setObjectName(QStringLiteral("dscr_herleitung"));
    knopf_->setFlat(true);
    knopf_->setIconSize(QSize(18, 18));
    knopf_->setCursor(Qt::PointingHandCursor);
    knopf_->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; padding: 4px 0; text-align: left; "
                       "background: transparent; }")
            .arg(farbe::blau.name()));
    l->addWidget(knopf_, 0, Qt::AlignLeft);

    tafel_ = new Flaeche(farbe::seitenHintergrund, Qt::transparent, 8, this);
    auto* t = new QVBoxLayout(tafel_);
    t->setContentsMargins(12, 8, 12, 8);
    t->setSpacing(0);
    for (const HerleitungsZeile& z : zeilen) {
        auto* reihe = new QWidget;
        auto* r = new QHBoxLayout(reihe);
        // Sum rows stand out in four ways: more vertical margin, bold type, a leading "= " and a
        // thin line above.
        const int rand = z.istSumme ? 6 : 3;
        r->setContentsMargins(0, rand, 0, rand);
        r->setSpacing(8);
        const QFont::Weight gewicht = z.istSumme ? QFont::Bold : QFont::Normal;
        r->addWidget(seitenText((z.istSumme ? "= " : "") + z.bezeichnung, 13, gewicht, farbe::dunkelblau), 1);
        auto* wert = seitenZeile(betrag(z.betrag), 13, gewicht, z.betrag < 0 ? rot : farbe::dunkelblau);
        wert->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r->addWidget(wert);
        if (z.istSumme) {
            // The line goes into the layout before its row, which is what puts it above the sum.
            // HexArgb keeps the alpha of 0.6 in the style sheet; the plain colour name would drop
            // it.
            auto* linie = new QWidget;
            linie->setFixedHeight(1);
            QColor grau = farbe::grau;
            grau.setAlphaF(0.6f);
            linie->setStyleSheet(QStringLiteral("background: %1;").arg(grau.name(QColor::HexArgb)));
            t->addWidget(linie);
        }
        t->addWidget(reihe);
    }
    t->addSpacing(4);
    t->addWidget(seitenText(
        uebersetze("Alle geplanten Investitionen werden vorsichtshalber abgezogen, weil "
                   "Ersatzinvestitionen nicht getrennt erfasst werden. Kredite, Einlagen, Zuschüsse, "
                   "sonstige Einzahlungen und der Anfangsbestand zählen nicht mit."),
        12, QFont::Normal, farbe::grau));
    l->addWidget(tafel_);
    // The click flips the shared state first, and zeige() then derives the display from it. With
    // this widget as the context object, the connection ends when the widget is destroyed.
    QObject::connect(knopf_, &QPushButton::clicked, this, [this] {
        zustand_->offen = !zustand_->offen;
        zeige();
    });
    // Sets the first label, icon and visibility from the state, so a card rebuilt with an open
    // state starts open. It has to come last because zeige() uses both the button and the panel.
    zeige();
}

// Brings button and panel in line with zustand_->offen without changing it, so repeated calls do
// no harm.
void DscrHerleitung::zeige()
{
    const bool offen = zustand_->offen;
    knopf_->setText(QString::fromStdString(offen ? uebersetze("Berechnung ausblenden")
                                                 : uebersetze("Berechnung anzeigen")));
    knopf_->setIcon(symbolIcon(offen ? Symbol::zuklappen : Symbol::aufklappen, farbe::blau, 18));
    // The panel already sits in this widget's layout and therefore has a parent, so showing it
    // during construction cannot open a separate window.
    tafel_->setVisible(offen);
}

// jahrIndex counts from 0 at the plan start year: with start year 2025, index 2 gives the title
// year 2027. It goes to the calculation as given, without clamping. The caller shares the
// derivation state so that a new card can pick it up again.
KennzahlenKarte::KennzahlenKarte(const Kontext& kontext, const Plan& plan, int jahrIndex,
                                 std::shared_ptr<DscrHerleitungZustand> herleitung, QWidget* eltern)
    : Karte(nullptr, nullptr, QMargins(16, 16, 16, 16), eltern)
{
    setObjectName(QStringLiteral("kennzahlen"));
    const Kennzahlen k = berechneKennzahlen(plan, jahrIndex);
    std::vector<QWidget*> zeilen;
    // The help is about the key figures of every year: its title carries no year.
    zeilen.push_back(new AbschnittsTitel(kontext,
                                         uebersetze("Kennzahlen {0}", std::vector<std::string>{std::to_string(
                                                                          plan.planStartJahr() + jahrIndex)}),
                                         {}, new HilfeKnopf(kontext, uebersetze("Kennzahlen"), {"info.87"})));
    const auto reihen = kennzahlenZeilen(k);
    for (std::size_t i = 0; i < reihen.size(); ++i) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 4, 0, 4);
        h->setSpacing(12);
        h->addWidget(spalteAus({seitenText(reihen[i].bezeichnung, 14, QFont::DemiBold, farbe::dunkelblau),
                                seitenText(reihen[i].erlaeuterung, 12, QFont::Normal, farbe::grau)},
                               2),
                     1);
        // The last row is taken to be the debt-service coverage. kennzahlenZeilen() must keep it
        // at the end, otherwise the red colour and the name "dscr_wert" land on another figure.
        const bool letzte = i + 1 == reihen.size();
        auto* wert = seitenZeile(reihen[i].wert, 15, QFont::Bold,
                                 letzte && dscrUnterdeckt(k) ? rot : farbe::dunkelblau);
        wert->setObjectName(letzte ? QStringLiteral("dscr_wert") : QStringLiteral("wert"));
        wert->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(wert);
        zeilen.push_back(w);
    }
    // Without derivation lines there is no expander, and the shared state stays untouched.
    if (!k.zeilen.empty()) zeilen.push_back(new DscrHerleitung(k.zeilen, std::move(herleitung)));
    layout()->addWidget(spalteAus(zeilen, 6));
}

// The two ends are given differently: the start month in the model counts from 1 and is lowered by
// one, while anlaufphaseEnde already is a month index from 0. With start year 2025, start month 3
// and end 14, the phase runs from March 2025 to March 2026.
std::string anlaufphaseText(const Plan& plan, int anlaufphaseEnde)
{
    const int start = plan.modell().startDate.monat - 1;
    return uebersetze("Anlaufphase {0} bis {1}",
                      std::vector<std::string>{monatsnameUndJahr(plan.planStartJahr(), start),
                                               monatsnameUndJahr(plan.planStartJahr(), anlaufphaseEnde)});
}

// Stacks up to three blocks: the need of the start-up phase, a warning if the liquidity plan falls
// short, and the counter-check, which appears only if its calculation returns a result.
KapitalbedarfKarte::KapitalbedarfKarte(const Kontext& kontext, const Plan& plan, QWidget* eltern)
    : Karte(nullptr, nullptr, QMargins(16, 16, 16, 16), eltern)
{
    setObjectName(QStringLiteral("kapitalbedarf"));
    const Kapitalbedarf bedarf = kapitalbedarf(plan);
    std::vector<QWidget*> zeilen;
    zeilen.push_back(new AbschnittsTitel(kontext, uebersetze("Kapitalbedarf"), {"info.88"}));
    zeilen.push_back(
        seitenText(anlaufphaseText(plan, bedarf.anlaufphaseEnde), 12, QFont::Normal, farbe::grau));
    for (const KapitalbedarfsZeile& z : kapitalbedarfsZeilen(plan, bedarf)) {
        if (z.summe) zeilen.push_back(trennlinie());
        // Only sums can turn red, and only below -0.5: a sum of -0.3 keeps the normal colour, -0.6
        // turns red.
        zeilen.push_back(kartenZeile(z.bezeichnung, betrag(z.betrag),
                                     z.summe && z.betrag < -0.5 ? std::optional<QColor>(rot) : std::nullopt,
                                     z.summe));
    }
    // The same half-unit tolerance on the positive side: a need of 0.4 adds no box, a need of 0.6
    // does.
    if (bedarf.zusaetzlicherBedarf > 0.5)
        zeilen.push_back(
            new HinweisBox(uebersetze("Laut Liquiditätsplan fehlen im ungünstigsten Monat {0}.",
                                      std::vector<std::string>{betrag(bedarf.zusaetzlicherBedarf)}),
                           true, QStringLiteral("zusaetzlicher_bedarf")));
    if (const auto g = gruendungszuschussGegenrechnung(plan)) {
        // An empty widget of fixed height widens the gap before the counter-check beyond the
        // normal row spacing.
        auto* abstand = new QWidget;
        abstand->setFixedHeight(2);
        zeilen.push_back(abstand);
        auto* titel =
            new AbschnittsTitel(kontext, uebersetze("Gegenrechnung ohne Gründungszuschuss"), {"info.90"});
        titel->setObjectName(QStringLiteral("ohne_zuschuss"));
        zeilen.push_back(titel);
        zeilen.push_back(kartenZeile(uebersetze("Gründungszuschuss gesamt"), betrag(g->zuschussGesamt)));
        zeilen.push_back(kartenZeile(
            uebersetze("Tiefster Kontostand mit Zuschuss"), standMitMonat(plan, g->tiefsterStandMit),
            g->tiefsterStandMit.second < -0.5 ? std::optional<QColor>(rot) : std::nullopt));
        zeilen.push_back(kartenZeile(
            uebersetze("Tiefster Kontostand ohne Zuschuss"), standMitMonat(plan, g->tiefsterStandOhne),
            g->tiefsterStandOhne.second < -0.5 ? std::optional<QColor>(rot) : std::nullopt, true));
        const int startJahr = plan.planStartJahr();
        // Uses the same two conditions as gegenrechnungText(), so the box warns exactly when its
        // text reports a negative balance or a missed reserve. With a reserve of 5000, a lowest
        // balance of 3000 warns and one of 6000 does not. A change to one place must be made in
        // the other as well.
        const bool warnung = g->tiefsterStandOhne.second < -0.5 || unterschreitetReserve(*g);
        // gegenrechnungText() knows only month indexes; the lambda adds the start year needed to
        // name month and year.
        zeilen.push_back(new HinweisBox(
            gegenrechnungText(*g, [startJahr](int m) { return monatsnameUndJahr(startJahr, m); }), warnung,
            QStringLiteral("gegenrechnung")));
        if (g->privatbedarfZuerst)
            zeilen.push_back(seitenText(
                uebersetze("Der Zuschuss deckt zuerst deinen persönlichen Bedarf. Ohne ihn steigen die "
                           "Privatentnahmen aus dem Betrieb; das ist in der Gegenrechnung "
                           "berücksichtigt."),
                12, QFont::Normal, farbe::grau));
    }
    layout()->addWidget(spalteAus(zeilen, 8));
}

// Shows one sum per plan year and, below the line, the month from which the living stays covered.
TragfaehigkeitKarte::TragfaehigkeitKarte(const Kontext& kontext, const Plan& plan, QWidget* eltern)
    : Karte(nullptr, nullptr, QMargins(16, 16, 16, 16), eltern)
{
    setObjectName(QStringLiteral("tragfaehigkeit"));
    const Tragfaehigkeit t = tragfaehigkeit(plan);
    std::vector<QWidget*> zeilen;
    zeilen.push_back(
        new AbschnittsTitel(kontext, uebersetze("Tragfähigkeit (Lebensunterhalt)"), {"info.89"}));
    zeilen.push_back(
        seitenText(uebersetze("Gewinn nach Steuern minus Einkommensteuer minus persönliche Kosten"), 12,
                   QFont::Normal, farbe::grau));
    for (int j = 0; j < plan.planJahre(); ++j) {
        double summe = 0;
        // Year j covers the month indexes 12 * j to 12 * j + 11, so j = 1 adds up 12 to 23. The
        // second bound stops at the end of the data: a year that is only partly filled sums the
        // months it has, and a year without months gives 0.
        for (int m = 12 * j; m < 12 * j + 12 && m < static_cast<int>(t.ueberschussJeMonat.size()); ++m)
            summe += t.ueberschussJeMonat[static_cast<std::size_t>(m)];
        zeilen.push_back(kartenZeile(std::to_string(plan.planStartJahr() + j), betrag(summe),
                                     summe < 0 ? std::optional<QColor>(rot) : std::nullopt));
    }
    zeilen.push_back(trennlinie());
    // gedecktAb is a month index. If it is empty, the row stays in place and says in red that the
    // point lies outside the planning period.
    zeilen.push_back(t.gedecktAb ? kartenZeile(uebersetze("Lebensunterhalt dauerhaft gedeckt ab"),
                                               monatsnameUndJahr(plan.planStartJahr(), *t.gedecktAb),
                                               std::nullopt, true)
                                 : kartenZeile(uebersetze("Lebensunterhalt dauerhaft gedeckt ab"),
                                               uebersetze("nicht im Planungszeitraum"), rot, true));
    layout()->addWidget(spalteAus(zeilen, 8));
}

// Needs two passes because each percentage depends on the full sum. Amounts of 400 and 600 give
// 40.0 and 60.0 percent. If the sum is not positive, each share is written as 0, which avoids a
// division by zero; an empty list gives an empty text.
std::string kostenStrukturBeschreibung(const std::vector<Kostenanteil>& anteile)
{
    double summe = 0;
    for (const Kostenanteil& a : anteile)
        summe += a.betrag;
    std::string text;
    for (const Kostenanteil& a : anteile) {
        if (!text.empty()) text += ", ";
        text += a.bezeichnung + " " + formatiereDezimal(1, summe > 0 ? a.betrag / summe * 100 : 0) + " %";
    }
    return text;
}

KostenStrukturAnzeige::KostenStrukturAnzeige(std::vector<Kostenanteil> anteile, QWidget* eltern)
    : QWidget(eltern)
{
    setObjectName(QStringLiteral("kostenstruktur"));
    // Without shares only this sentence is shown. anordnung_ then stays null, which is why the
    // resize handler and stehtNebeneinander() test it first.
    if (anteile.empty()) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(seitenText(uebersetze("In diesem Jahr sind keine Kosten geplant."), 13, QFont::Normal,
                                farbe::grau));
        return;
    }
    double summe = 0;
    std::vector<double> betraege;
    for (const Kostenanteil& a : anteile) {
        summe += a.betrag;
        betraege.push_back(a.betrag);
    }
    setAccessibleName(QString::fromStdString(kostenStrukturBeschreibung(anteile)));

    // The amounts move into a shared, read-only vector, so copies of the painter use the same
    // data. betraege must not be used after this; the total for the centre was added up
    // separately.
    auto* donut = new MalFlaeche<KostenDonutMaler>(
        KostenDonutMaler{std::make_shared<const std::vector<double>>(std::move(betraege))},
        &KostenDonutMaler::zeichneKostenDonut, 150);
    donut->setFixedSize(150, 150);
    donut->setObjectName(QStringLiteral("kosten_donut"));
    // A layout on the drawing surface itself places caption and total over the middle of the
    // donut.
    auto* mitte = new QVBoxLayout(donut);
    mitte->setAlignment(Qt::AlignCenter);
    mitte->setSpacing(0);
    auto* summeText = seitenZeile(uebersetze("Summe"), 12, QFont::Normal, farbe::grau);
    summeText->setAlignment(Qt::AlignHCenter);
    auto* summeWert = seitenZeile(betrag(summe), 14, QFont::Bold, farbe::dunkelblau);
    summeWert->setAlignment(Qt::AlignHCenter);
    mitte->addWidget(summeText);
    mitte->addWidget(summeWert);

    auto* tabelle = new QWidget;
    auto* t = new QVBoxLayout(tabelle);
    t->setContentsMargins(0, 0, 0, 0);
    t->setSpacing(6);
    for (std::size_t j = 0; j < anteile.size(); ++j) {
        auto* reihe = new QWidget;
        reihe->setObjectName(QStringLiteral("kostenanteil_%1").arg(j));
        auto* r = new QHBoxLayout(reihe);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(8);
        // The colour index wraps after seven entries: row 7 takes colour 0 again.
        r->addWidget(new FarbQuadrat(diagrammfarbe::donut[j % 7]), 0, Qt::AlignVCenter);
        r->addWidget(seitenText(anteile[j].bezeichnung, 13, QFont::Normal, farbe::dunkelblau), 1);
        r->addWidget(seitenZeile(formatiereDezimal(1, anteile[j].betrag / summe * 100) + " %", 13,
                                 QFont::DemiBold, farbe::dunkelblau));
        auto* wert = seitenZeile(betrag(anteile[j].betrag), 13, QFont::Normal, farbe::grau);
        // Each row has its own layout, so only a fixed width for the amount keeps the amounts and
        // the percentages before them aligned from row to row.
        wert->setFixedWidth(92);
        wert->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r->addWidget(wert);
        t->addWidget(reihe);
    }

    // Starts stacked, in line with the 14 px spacing; the first resize to a sufficient width turns
    // it. Being set last, the pointer also tells the resize handler that the content is complete.
    anordnung_ = new QBoxLayout(QBoxLayout::TopToBottom, this);
    anordnung_->setContentsMargins(0, 0, 0, 0);
    anordnung_->setSpacing(14);
    anordnung_->addWidget(donut, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    anordnung_->addWidget(tabelle, 1, Qt::AlignVCenter);
}

// Reads the direction from the layout instead of keeping a flag, so the two cannot disagree.
// Without shares the answer is false.
bool KostenStrukturAnzeige::stehtNebeneinander() const
{
    return anordnung_ && anordnung_->direction() == QBoxLayout::LeftToRight;
}

void KostenStrukturAnzeige::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (!anordnung_) return;
    const bool neben = nebeneinander(e->size().width());
    // Touches the layout only when the threshold is crossed: going from 500 to 600 px turns it and
    // widens the spacing to 24, going on to 700 changes nothing. This avoids a new layout pass for
    // each resize step.
    if (neben == stehtNebeneinander()) return;
    anordnung_->setDirection(neben ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    anordnung_->setSpacing(neben ? 24 : 14);
}

} // namespace kwx
