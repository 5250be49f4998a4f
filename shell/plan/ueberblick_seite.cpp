/*
 * Computes the key figures of a plan and lays them out as its start page: a header band, a notice
 * on the account balance, two groups of tiles leading to other pages and a card for saving the
 * plan as a file. The page constructor derives the figures once through berechneUeberblick, words
 * them and passes them to the building functions, so a changed plan needs a new page. Tile clicks
 * leave through the page-switch callback. FlussFlaeche and KachelGruppe arrange their children
 * without a QLayout; each measures and places with the same function, so the two results agree.
 */
#include "shell/plan/ueberblick_seite.h"

#include "calc/kontostand.h"
#include "calc/plausibilitaet.h"
#include "core/formatierung.h"
#include "core/plan_export.h"
#include "core/qt/meldung.h"
#include "core/qt/qt_text.h"
#include "core/qt/teilen_dialog.h"
#include "core/uebersetzung.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/flaeche.h"
#include "shell/bausteine/hinweis_box.h"
#include "shell/bausteine/seiten_inhalt.h"
#include "shell/bausteine/symbole.h"
#include "shell/bausteine/text_bausteine.h"
#include "shell/hilfe/hilfe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kwx {

namespace {

// Children side by side, wrapping onto further lines; each keeps its preferred width (at most the
// full width) and lines are as high as their tallest child.
class FlussFlaeche : public QWidget
{
  public:
    // The children become Qt children of this widget and are deleted with it; the vector only
    // keeps their order. Null entries are not allowed.
    FlussFlaeche(std::vector<QWidget*> kinder, int hAbstand, int vAbstand, bool mittig)
        : kinder_(std::move(kinder)), h_(hAbstand), v_(vAbstand), mittig_(mittig)
    {
        for (QWidget* k : kinder_)
            k->setParent(this);
        // Wrapping makes the height depend on the width, so the surrounding layout has to ask
        // heightForWidth. Going by sizeHint alone, it would reserve the height of a single line
        // and cut off the wrapped ones.
        QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
        p.setHeightForWidth(true);
        setSizePolicy(p);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override { return ordneAn(breite, false); }
    QSize sizeHint() const override
    {
        // The width with the children on one line: each adds its width and a gap, and the last gap
        // comes off again. Three children of 100 with gap 28 give 384 - 28 = 356. Without children
        // the width is 0, and the layout pass still gets a positive width of 1.
        int b = 0;
        for (QWidget* k : kinder_)
            b += k->sizeHint().width() + h_;
        return {std::max(0, b - h_), ordneAn(std::max(b - h_, 1), false)};
    }
    // No minimum, so a layout may make the widget narrower than one line, which is what lets the
    // children wrap.
    QSize minimumSizeHint() const override { return {0, 0}; }

  protected:
    void resizeEvent(QResizeEvent* e) override
    {
        // The children get their geometry here; heightForWidth and sizeHint run the same pass
        // without moving them.
        ordneAn(width(), true);
        QWidget::resizeEvent(e);
    }

  private:
    // Walks the children line by line and returns the total height at the given width; with
    // `setzen` it also places them. It is const because heightForWidth is, and it can still move
    // the children because they are only pointed to.
    int ordneAn(int breite, bool setzen) const
    {
        int y = 0;
        std::size_t i = 0;
        while (i < kinder_.size()) {
            // One line: as many children as fit.
            std::vector<std::pair<QWidget*, int>> zeile;
            int x = 0;
            while (i < kinder_.size()) {
                QWidget* k = kinder_[i];
                const int w = std::min(breite, k->sizeHint().width());
                // The first child of a line is taken without this test, so the outer loop advances
                // with each line. At width 300 and gap 16, children of 200 and 120 need 336, so
                // the second starts a new line; at exactly 336 they still share one.
                if (!zeile.empty() && x + h_ + w > breite) break;
                x += (zeile.empty() ? 0 : h_) + w;
                zeile.emplace_back(k, w);
                ++i;
            }
            int hoehe = 0;
            for (auto [k, w] : zeile)
                hoehe =
                    std::max(hoehe, k->hasHeightForWidth() ? k->heightForWidth(w) : k->sizeHint().height());
            if (setzen) {
                int px = 0;
                for (auto [k, w] : zeile) {
                    const int kh = k->hasHeightForWidth() ? k->heightForWidth(w) : k->sizeHint().height();
                    k->setGeometry(px, y + (mittig_ ? (hoehe - kh) / 2 : 0), w, kh);
                    px += w + h_;
                }
            }
            y += hoehe + v_;
        }
        // Each line added a gap below itself, so the last one comes off. Without children the
        // difference is negative and the height is 0.
        return std::max(0, y - v_);
    }

    std::vector<QWidget*> kinder_;
    int h_;
    int v_;
    bool mittig_;
};

// The header band: a rounded box with the gradient dark blue, blue, cyan.
class KopfBand : public QWidget
{
  public:
    KopfBand() { setObjectName(QStringLiteral("ueberblick_kopf")); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The end points come from the current rectangle, so the colours stretch with the band
        // when it is resized. The area outside the rounded corners stays unpainted and shows what
        // lies behind.
        QLinearGradient verlauf(rect().topLeft(), rect().bottomRight());
        verlauf.setColorAt(0, farbe::dunkelblau);
        verlauf.setColorAt(0.5, farbe::blau);
        verlauf.setColorAt(1, farbe::cyan);
        QPainterPath pfad;
        pfad.addRoundedRect(QRectF(rect()), 18, 18);
        p.fillPath(pfad, verlauf);
    }
};

// What differs from tile to tile. `ziel` decides the glyph, the object name and the page a click
// opens; without `wert` the value line is left out, and with an empty `hilfe` the help button. The
// tile lists in the page constructor fill the fields by position, so their order here must match
// those lists.
struct KachelDaten
{
    std::string titel;
    std::string untertitel;
    std::optional<std::string> wert;
    QColor farbe;
    PlanSeite ziel;
    std::vector<std::string> hilfe;
};

// The tile's glyph: the target page's, but a store for the costs, which lead to the inputs overview,
// and a PDF document for the report, which leads to the export page.
Symbol kachelSymbol(PlanSeite ziel)
{
    if (ziel == PlanSeite::eingaben) return Symbol::laden;
    if (ziel == PlanSeite::export_) return Symbol::pdf;
    return planSeitenSymbol(ziel);
}

QWidget* baueKachel(const Kontext& kontext, const KachelDaten& d, const OeffneSeite& oeffneSeite)
{
    auto* inhalt = new QWidget;
    auto* zeile = new QHBoxLayout(inhalt);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(0);

    // Only an amber tile draws its glyph in another colour than its tint. The comparison is exact,
    // so such a tile has to be given farbe::bernstein itself and not a similar shade.
    const bool bernstein = d.farbe == farbe::bernstein;
    // A copy, because the 14 percent opacity is meant for the box behind the glyph; the "tint"
    // property further down carries the full colour.
    QColor hinter = d.farbe;
    hinter.setAlphaF(0.14);
    auto* box = new Flaeche(hinter, Qt::transparent, 12);
    box->setObjectName(QStringLiteral("kachel_symbol"));
    box->setFixedSize(42, 42);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto* glyphe = new SymbolAnzeige(kachelSymbol(d.ziel), bernstein ? farbe::dunkelorange : d.farbe, 22);
    glyphe->setObjectName(QStringLiteral("kachel_glyphe"));
    boxLayout->addWidget(glyphe, 0, Qt::AlignCenter);
    zeile->addWidget(box, 0, Qt::AlignVCenter);
    zeile->addSpacing(14);

    // Centred, so a tile without a value line in a taller row keeps title and subtitle together.
    auto* spalte = new QVBoxLayout;
    spalte->setSpacing(0);
    spalte->addStretch(1);
    spalte->addWidget(seitenText(d.titel, 15, QFont::DemiBold, farbe::dunkelblau, "kachel_titel"));
    spalte->addWidget(seitenText(d.untertitel, 13, QFont::Normal, farbe::grau, "kachel_untertitel"));
    if (d.wert) {
        spalte->addSpacing(4);
        spalte->addWidget(seitenText(*d.wert, 14, QFont::DemiBold, farbe::dunkelblau, "kachel_wert"));
    }
    spalte->addStretch(1);
    zeile->addLayout(spalte, 1);
    if (!d.hilfe.empty()) zeile->addWidget(new HilfeKnopf(kontext, d.titel, d.hilfe), 0, Qt::AlignVCenter);
    auto* pfeil = new QLabel;
    pfeil->setPixmap(symbolIcon(Symbol::chevronRechts, farbe::grau, 20).pixmap(20, 20));
    zeile->addWidget(pfeil, 0, Qt::AlignVCenter);

    // `d` refers to an entry of a list that is gone once the page is built, so the click handler
    // gets its own copies of the target and the callback. With an empty callback a click does
    // nothing.
    const PlanSeite ziel = d.ziel;
    auto* karte = new Karte(inhalt, [oeffneSeite, ziel] {
        if (oeffneSeite) oeffneSeite(ziel);
    });
    // Only the pointer is passed on and fromLatin1 reads up to the terminating zero, so the page
    // name must be zero-terminated. The object name follows the target, so two tiles leading to
    // the same page would share it.
    karte->setObjectName(QStringLiteral("kachel_") + QString::fromLatin1(planSeitenName(ziel).data()));
    karte->setProperty("tint", d.farbe);
    return karte;
}

QWidget* gruppenTitel(const std::string& titel)
{
    // The capitals are made from the translated text, so the translation key keeps its normal
    // spelling.
    auto* l = new QLabel(q(titel).toUpper());
    l->setObjectName(QStringLiteral("gruppen_titel"));
    QFont f = themaSchrift(12, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1; padding-top: 4px;").arg(farbe::grau.name()));
    return l;
}

QWidget* baueKopf(const Plan& plan, const std::string& untertitel,
                  const std::vector<std::pair<std::string, std::string>>& kennzahlen)
{
    auto* band = new KopfBand;
    auto* spalte = new QVBoxLayout(band);
    spalte->setContentsMargins(22, 22, 22, 22);
    spalte->setSpacing(0);
    spalte->addWidget(seitenText(plan.planName(), 22, QFont::Bold, Qt::white, "kopf_name"));
    spalte->addSpacing(4);
    spalte->addWidget(seitenText(untertitel, 13, QFont::Normal, farbe::hellblau, "kopf_untertitel"));
    spalte->addSpacing(18);
    std::vector<QWidget*> zahlen;
    // Numbers the object names from 0 in display order ("kopf_kennzahl_0" is the first figure), so
    // a figure inserted in front shifts the names of those after it.
    int i = 0;
    for (const auto& [beschriftung, wert] : kennzahlen) {
        auto* z = new QWidget;
        z->setObjectName(QStringLiteral("kopf_kennzahl_%1").arg(i++));
        auto* l = new QVBoxLayout(z);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(seitenZeile(beschriftung, 12, QFont::Normal, farbe::hellblau, "kennzahl_beschriftung"));
        l->addWidget(seitenZeile(wert, 18, QFont::Bold, Qt::white, "kennzahl_wert"));
        zahlen.push_back(z);
    }
    spalte->addWidget(new FlussFlaeche(std::move(zahlen), 28, 12, false));
    return band;
}

QWidget* baueSicherungsKarte(const Kontext& kontext, const PlanPtr& plan)
{
    auto* links = new QWidget;
    links->setMaximumWidth(520);
    auto* spalte = new QVBoxLayout(links);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(4);
    spalte->addWidget(seitenText(uebersetze("Plan sichern"), 15, QFont::DemiBold, farbe::dunkelblau));
    spalte->addWidget(
        seitenText(uebersetze("Der Plan ist auf diesem Gerät gespeichert. Als Datei kannst du ihn zusätzlich "
                              "sichern oder auf ein anderes Gerät mitnehmen."),
                   13, QFont::Normal, farbe::grau));
    QSizePolicy p = links->sizePolicy();
    p.setHeightForWidth(true);
    links->setSizePolicy(p);

    auto* knopf = new QPushButton(q(uebersetze("Als Datei sichern")));
    setzeKnopfSymbol(knopf, Symbol::speichern, farbe::dunkelblau, 20);
    knopf->setObjectName(QStringLiteral("als_datei_sichern"));
    knopf->setCursor(Qt::PointingHandCursor);
    knopf->setFont(themaSchrift(14, QFont::DemiBold));
    knopf->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: white; border: 1px solid %2;"
                                        " border-radius: 12px; padding: 8px 14px; min-height: 0px; }"
                                        "QPushButton:hover { background: #F0F6FB; }")
                             .arg(farbe::dunkelblau.name(), farbe::kartenRand.name()));
    // The handler holds its own share of the plan, which keeps it alive as long as the button
    // exists; what is saved is the plan this card was built with. Naming the button as context
    // ends the connection together with it.
    QObject::connect(knopf, &QPushButton::clicked, knopf, [kontext, plan, knopf] {
        if (!plan) return;
        sicherePlanAlsDatei(
            teilenUmgebungFuer(knopf,
                               [kontext](const std::string& meldung) { zeigeMeldung(kontext, meldung); }),
            *plan, exportDateiName(*plan));
    });
    auto* hilfe = new HilfeKnopf(kontext, uebersetze("Als Datei sichern"), {"info.71"});
    std::vector<QWidget*> teile{links, knopf};
    // Whether there is help to show is asked of the finished button. An unneeded one has no parent
    // that would delete it, so it is discarded here; left in the flow it would still take up a
    // place and a gap.
    if (hilfe->hatHilfe())
        teile.push_back(hilfe);
    else
        hilfe->deleteLater();
    auto* karte = new Karte(new FlussFlaeche(std::move(teile), 16, 12, true));
    karte->setObjectName(QStringLiteral("sicherungs_karte"));
    return karte;
}

} // namespace

// Gathers the figures for the header, the notice and the tiles in one pass, so they come from the
// same state of the plan. Plan years count from 0, so the first-year sums ask for year 0. The
// costs are the sum of three result rows: goods, operating costs and personnel.
UeberblickZahlen berechneUeberblick(const Plan& plan)
{
    UeberblickZahlen z;
    const PlanModell& m = plan.modell();
    z.startJahr = plan.planStartJahr();
    z.jahre = plan.planJahre();
    const auto [monat, stand] = tiefsterKontostand(plan);
    z.tiefsterMonat = monat;
    z.tiefsterStand = stand;
    z.umsatzJahr1 = summeImPlanjahr(plan, reihen::summeErtraege, 0);
    z.gewinnNachSteuernJahr1 = summeImPlanjahr(plan, reihen::gewinnNachSteuern, 0);
    z.gewinnVorSteuernJahr1 = summeImPlanjahr(plan, reihen::gewinnVorSteuern, 0);
    z.kostenJahr1 = summeImPlanjahr(plan, reihen::summeWareneinsatz, 0) +
                    summeImPlanjahr(plan, reihen::betrieblicheKosten, 0) +
                    summeImPlanjahr(plan, reihen::personalkosten, 0);
    // Months count from 0 across the whole plan, so the last month of a three-year plan is 3 * 12
    // - 1 = 35.
    z.kontostandEnde = kontostandMonatsende(plan, z.jahre * 12 - 1);
    // Unlike the first-year figures, investments and financing run over the complete lists,
    // whatever month an entry belongs to. The amounts are added to what `z` starts with, so these
    // members have to begin at zero.
    for (const Investition& inv : m.investitionen)
        z.investitionen += inv.nettopreis;
    for (const Zahlung& e : m.eigenmittel)
        z.finanzierung += e.betrag;
    for (const Zahlung& g : m.gruenderzuschuss)
        z.finanzierung += g.betrag;
    for (const Tilgungsdarlehen& d : m.ratendarlehen)
        z.finanzierung += d.betrag;
    for (const Annuitaetenkredit& d : m.annuitaetendarlehen)
        z.finanzierung += d.betrag;
    // Starts from the current findings and leaves out those ticked as checked. With findings A, B
    // and C and ticks on B and D, two remain open; the tick on D has no finding and does not lower
    // the count.
    const auto geprueft = gepruefteHinweise(plan);
    for (const Hinweis& h : pruefePlan(plan))
        if (!geprueft.count(h.schluessel)) ++z.offeneHinweise;
    return z;
}

// `z` must have been computed from this same plan, because the plan is what turns its month number
// into a month and year. The notice and the liquidity tile both use this text.
std::string tiefsterStandText(const Plan& plan, const UeberblickZahlen& z)
{
    return formatiereBetrag(z.tiefsterStand) + " (" + monatKurzMitJahr(plan, z.tiefsterMonat) + ")";
}

// Takes over the tiles as Qt children, so they are deleted with the group, and announces that its
// height depends on its width: the number of columns changes with the width, and with it the
// number of rows.
KachelGruppe::KachelGruppe(std::vector<QWidget*> kacheln, QWidget* eltern, int spaltenBreit,
                           int spaltenSchmal)
    : QWidget(eltern), kacheln_(std::move(kacheln)), spaltenBreit_(spaltenBreit),
      spaltenSchmal_(spaltenSchmal)
{
    setObjectName(QStringLiteral("kachel_gruppe"));
    for (QWidget* k : kacheln_)
        k->setParent(this);
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
    p.setHeightForWidth(true);
    setSizePolicy(p);
}

// Measures the grid and, with `setzen`, also places the tiles. Unlike in FlussFlaeche, the tiles
// of a row all get the height of the tallest. Each tile is asked for heightForWidth directly, so
// it has to answer that with a real height; a plain QWidget without a layout returns -1 and would
// count as 0.
int KachelGruppe::ordneAn(int breite, bool setzen) const
{
    const int spalten = spaltenBei(breite);
    // The gaps of 10 come off before the division: two columns at width 400 give (400 - 10) / 2 =
    // 195, with the second tile starting at 205. The division rounds down, so a few pixels can
    // stay free on the right. The column count must be at least 1, as it is both the divisor here
    // and the step of the loop.
    const int kachelBreite = std::max(0, (breite - 10 * (spalten - 1)) / spalten);
    int y = 0;
    for (std::size_t i = 0; i < kacheln_.size(); i += static_cast<std::size_t>(spalten)) {
        int hoehe = 0;
        for (std::size_t j = i; j < std::min(kacheln_.size(), i + static_cast<std::size_t>(spalten)); ++j)
            hoehe = std::max(hoehe, kacheln_[j]->heightForWidth(kachelBreite));
        if (setzen)
            for (std::size_t j = i; j < std::min(kacheln_.size(), i + static_cast<std::size_t>(spalten)); ++j)
                kacheln_[j]->setGeometry(static_cast<int>(j - i) * (kachelBreite + 10), y, kachelBreite,
                                         hoehe);
        y += hoehe + 10;
    }
    // Takes off the gap below the last row; an empty group has height 0.
    return std::max(0, y - 10);
}

int KachelGruppe::heightForWidth(int breite) const
{
    return ordneAn(breite, false);
}

QSize KachelGruppe::sizeHint() const
{
    // 400 is only a nominal width for the first estimate; the layout gets the real height from
    // heightForWidth once the width is known.
    return {400, ordneAn(400, false)};
}

QSize KachelGruppe::minimumSizeHint() const
{
    return {0, 0};
}

void KachelGruppe::resizeEvent(QResizeEvent* e)
{
    ordneAn(width(), true);
    QWidget::resizeEvent(e);
}

UeberblickSeite::UeberblickSeite(const Kontext& kontext, PlanPtr plan, OeffneSeite oeffneSeite,
                                 QWidget* eltern)
    : QWidget(eltern), kontext_(kontext), plan_(std::move(plan)), oeffneSeite_(std::move(oeffneSeite))
{
    setObjectName(QStringLiteral("ueberblick_seite"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without a plan the page stays empty but is still a valid widget with its layout.
    if (!plan_) return;
    const Plan& pl = *plan_;
    const UeberblickZahlen z = berechneUeberblick(pl);
    const std::string tiefst = tiefsterStandText(pl, z);
    const int y = z.startJahr;
    // The last year counts inclusively: a start in 2025 with 3 years ends in 2025 + 3 - 1 = 2027.
    const int letztesJahr = y + z.jahre - 1;
    const Datum start = pl.modell().startDate;

    // The period begins with the actual start month of the plan but ends with December of the last
    // plan year.
    const std::string untertitel =
        (pl.modell().kapitalgesellschaft ? uebersetze("Kapitalgesellschaft")
                                         : uebersetze("Einzelunternehmen/Personengesellschaft")) +
        " · " +
        uebersetze("{0} bis {1}", {monatMitJahr(start.jahr, start.monat), monatMitJahr(letztesJahr, 12)});
    const std::vector<std::pair<std::string, std::string>> kennzahlen = {
        {uebersetze("Umsatz {0}", {y}), formatiereBetrag(z.umsatzJahr1)},
        {uebersetze("Gewinn n. St. {0}", {y}), formatiereBetrag(z.gewinnNachSteuernJahr1)},
        {uebersetze("Kontostand Ende {0}", {letztesJahr}), formatiereBetrag(z.kontostandEnde)},
    };

    // One flag decides the wording and the look of the notice and also the colour of the liquidity
    // tile, so the two cannot contradict each other.
    const bool negativ = z.kontostandNegativ();
    auto* hinweis =
        new HinweisBox(negativ ? uebersetze("Der Kontostand wird negativ. Tiefster Stand: {0}.", {tiefst})
                               : uebersetze("Der Kontostand bleibt in allen Monaten positiv."),
                       negativ, QStringLiteral("kontostand_hinweis"));

    const std::string jahr = std::to_string(y);
    // The tiles appear in the order of this list. Investments of exactly 0 read "noch keine",
    // whereas financing shows its amount even at 0.
    const std::vector<KachelDaten> planen = {
        {uebersetze("Mein Unternehmen"),
         uebersetze("Rechtsform, Steuern und Zahlungseingang"),
         std::nullopt,
         farbe::dunkelblau,
         PlanSeite::unternehmen,
         {"3B8", "3B13", "3B11"}},
        {uebersetze("Meine Umsätze"),
         uebersetze("Produkte, Mengen und Preise"),
         uebersetze("{0} im Jahr {1}", {formatiereBetrag(z.umsatzJahr1), jahr}),
         farbe::blau,
         PlanSeite::erloese,
         {"4C12"}},
        {uebersetze("Meine Kosten"),
         uebersetze("Wareneinsatz, Betriebskosten und Personal"),
         uebersetze("{0} im Jahr {1}", {formatiereBetrag(z.kostenJahr1), jahr}),
         farbe::bernstein,
         PlanSeite::eingaben,
         {"4C47", "4C91", "4C205"}},
        {uebersetze("Investitionen"),
         uebersetze("Anschaffungen und Abschreibungen"),
         z.investitionen == 0 ? uebersetze("noch keine") : formatiereBetrag(z.investitionen),
         farbe::dunkelblau,
         PlanSeite::investitionen,
         {"4C265", "feld.inv.afa"}},
        {uebersetze("Finanzierung"),
         uebersetze("Eigenmittel, Zuschüsse und Darlehen"),
         formatiereBetrag(z.finanzierung),
         farbe::tuerkis,
         PlanSeite::finanzierung,
         {"3B27", "3B59"}},
    };
    // The plausibility tile words its count in three ways: none, exactly one in the singular, and
    // more with the number, so 3 gives "3 offene Hinweise". It turns amber as soon as one finding
    // is open.
    const std::vector<KachelDaten> ergebnisse = {
        {uebersetze("Mein Ergebnis"),
         uebersetze("Gewinn- und Verlustrechnung"),
         uebersetze("{0} vor Steuern {1}", {formatiereBetrag(z.gewinnVorSteuernJahr1), jahr}),
         farbe::blau,
         PlanSeite::guv,
         {"4C9"}},
        {uebersetze("Meine Liquidität"),
         uebersetze("Monatliche Ein- und Auszahlungen"),
         uebersetze("Tiefster Stand {0}", {tiefst}),
         negativ ? farbe::bernstein : farbe::tuerkis,
         PlanSeite::liquiditaet,
         {"4C301", "4C311"}},
        {uebersetze("Auswertung"),
         uebersetze("Grafiken und Kennzahlen"),
         std::nullopt,
         farbe::cyan,
         PlanSeite::auswertung,
         {}},
        {uebersetze("Planungsszenarien"),
         uebersetze("Worst Case und Best Case im Vergleich"),
         std::nullopt,
         farbe::tuerkis,
         PlanSeite::szenarien,
         {"13F5"}},
        {uebersetze("Plausibilitätsprüfung"),
         uebersetze("Auffällige Stellen im Plan"),
         z.offeneHinweise == 1  ? uebersetze("1 offener Hinweis")
         : z.offeneHinweise > 0 ? uebersetze("{0} offene Hinweise", {z.offeneHinweise})
                                : uebersetze("Keine offenen Hinweise"),
         z.offeneHinweise > 0 ? farbe::bernstein : farbe::tuerkis,
         PlanSeite::plausibilitaet,
         {}},
        {uebersetze("PDF-Bericht"),
         uebersetze("Für Bank oder Förderstelle"),
         std::nullopt,
         farbe::dunkelblau,
         PlanSeite::export_,
         {}},
    };
    // Captures by reference, which is fine because it only runs inside this constructor;
    // baueKachel copies what its click handler needs later.
    auto gruppe = [&](const std::vector<KachelDaten>& daten) {
        std::vector<QWidget*> kacheln;
        for (const KachelDaten& d : daten)
            kacheln.push_back(baueKachel(kontext_, d, oeffneSeite_));
        return new KachelGruppe(std::move(kacheln));
    };

    // The list order is the order on the page. The save card gets the shared pointer and not the
    // reference `pl`, because its button needs the plan after this constructor has returned.
    layout->addWidget(new SeitenInhalt({
        baueKopf(pl, untertitel, kennzahlen),
        hinweis,
        gruppenTitel(uebersetze("Planen")),
        gruppe(planen),
        gruppenTitel(uebersetze("Ergebnisse")),
        gruppe(ergebnisse),
        baueSicherungsKarte(kontext_, plan_),
    }));
}

} // namespace kwx
