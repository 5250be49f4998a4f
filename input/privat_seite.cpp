/*
 * Builds the page for personal costs and the sheets that edit them. The group rows read their
 * amounts straight from the position list in the plan's document, while the summary takes its
 * figures from the calculated result. A tap opens a sheet, a collecting function turns the typed
 * texts into numbers, and a write function stores them inside a plan edit. A position belongs to a
 * group by its `zeile` number, but is edited by its index in the list. The page's state remembers
 * which groups are open.
 */
#include "input/privat_seite.h"

#include "calc/kontostand.h"
#include "calc/rechenergebnis.h"
#include "core/formatierung.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/uebersetzung.h"
#include "core/waehrung.h"
#include "input/form_elemente.h"
#include "input/listen_zeile.h"
#include "input/zahlungs_listen.h"
#include "input/zeilen_bausteine.h"
#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/eingabezahl.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/formular_blatt.h"
#include "shell/bausteine/hinweis_box.h"
#include "shell/bausteine/karte.h"
#include "shell/bausteine/rad_nur_mit_fokus.h"
#include "shell/bausteine/schalter_zeile.h"
#include "shell/bausteine/seiten_inhalt.h"
#include "shell/bausteine/text_bausteine.h"
#include "shell/hilfe/hilfe.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <memory>
#include <set>

namespace kwx {

namespace {

// Reads leniently: anything but an object, a missing key and a value that is not a number all give
// 0. Callers that must tell a missing value from a stored 0 have to check for the key themselves.
double zahl(const Json& objekt, const char* schluessel)
{
    if (!objekt.is_object()) return 0.0;
    const auto it = objekt.find(schluessel);
    return it != objekt.end() && it->is_number() ? it->get<double>() : 0.0;
}

// The row of a position as a whole number; none when it has none.
std::optional<int> zeileDer(const Json& position)
{
    // The range is checked before the conversion, because converting a double that does not fit
    // into an int is undefined in C++. Fractions are cut off, so 12.7 counts as row 12.
    const double z = zahl(position, "zeile");
    if (!position.is_object() || !position.contains("zeile") || !std::isfinite(z) || std::abs(z) > 1e6)
        return std::nullopt;
    return static_cast<int>(std::trunc(z));
}

// For reading: adds nothing to the document. The result refers either into the document or to the
// static empty array, so it must not be used after the document has changed or gone.
const Json& positionenVon(const Json& dokument)
{
    static const Json leer = Json::array();
    const auto privat = dokument.find("privat");
    if (privat == dokument.end() || !privat->is_object()) return leer;
    const auto p = privat->find("positionen");
    return p != privat->end() && p->is_array() ? *p : leer;
}

// For writing: creates `privat` and its list when they are missing, and replaces a value of
// another type under either key. The reference points into `dokument`, so changes through it are
// changes of the plan's data.
Json& positionenIn(Json& dokument)
{
    Json& privat = dokument["privat"];
    if (!privat.is_object()) privat = Json::object();
    Json& p = privat["positionen"];
    if (!p.is_array()) p = Json::array();
    return p;
}

std::string einheit()
{
    return std::string(waehrungsSymbol(aktuelleWaehrung()));
}

// One group card: a header with the label, its sum and an expand glyph; a tap opens or closes the
// list of its positions.
class GruppenKarte : public Karte
{
  public:
    // `beiUmschalten` learns the new open state, so the page keeps it across its rebuilds.
    GruppenKarte(QWidget* kopf, SymbolAnzeige* pfeil, QWidget* liste, bool offen,
                 std::function<void(bool)> beiUmschalten)
        : Karte(baueInhalt(kopf, liste), nullptr, QMargins()), pfeil_(pfeil), liste_(liste),
          beiUmschalten_(std::move(beiUmschalten))
    {
        // Both widgets were put into the card's content by the base class call, so here only their
        // starting state is set. `beiUmschalten` is not called for it, as the caller already knows
        // this state.
        liste_->setVisible(offen);
        pfeil_->setzeSymbol(offen ? Symbol::zuklappen : Symbol::aufklappen);
        // The header is a plain widget without a click signal, so the card watches its events
        // instead.
        kopf->installEventFilter(this);
        kopf->setCursor(Qt::PointingHandCursor);
        kopf->setFocusPolicy(Qt::StrongFocus); // Space and Enter open and close it too
        kopf_ = kopf;
    }

  protected:
    // Toggles on the release of the left mouse button or on the press of a key. Events of other
    // kinds or from other objects go on to the base class.
    bool eventFilter(QObject* objekt, QEvent* e) override
    {
        const bool klick = e->type() == QEvent::MouseButtonRelease &&
                           static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
        const bool taste =
            e->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space ||
                                              static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return ||
                                              static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter);
        if (objekt == kopf_ && (klick || taste)) {
            // `isHidden()` looks at the list's own flag, not at whether its ancestors are on
            // screen, so the toggle is right even while the page itself is not shown.
            const bool offen = liste_->isHidden();
            liste_->setVisible(offen);
            pfeil_->setzeSymbol(offen ? Symbol::zuklappen : Symbol::aufklappen);
            if (beiUmschalten_) beiUmschalten_(offen);
            // Ends the handling here, so the header does not get the event as well.
            return true;
        }
        return Karte::eventFilter(objekt, e);
    }

  private:
    // Static because it runs while the base class is being constructed, before the members of this
    // class exist.
    static QWidget* baueInhalt(QWidget* kopf, QWidget* liste)
    {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(kopf);
        l->addWidget(liste);
        return w;
    }

    // The card does not delete these pointers itself; the header and the list belong to the Qt
    // widget tree through the layout.
    SymbolAnzeige* pfeil_;
    QWidget* liste_;
    std::function<void(bool)> beiUmschalten_;
    QWidget* kopf_ = nullptr;
};

// The groups open on the page; a fresh page starts with all of them closed.
struct OffeneGruppen
{
    // A group is identified by its first row, for example 22 for the insurances. Changing a
    // group's first row therefore also changes the key of its open state.
    std::set<int> ersteZeilen;
};

} // namespace

const std::vector<PrivatGruppe>& privatGruppen()
{
    // Both bounds are included and the ranges do not overlap. Rows in the gaps, such as 20 or 43,
    // belong to no group and appear in no group sum. The order here is the order on the page. The
    // first row 51 is also compared directly when the page and the position sheet choose their
    // help texts, so a change here must be carried over there.
    static const std::vector<PrivatGruppe> gruppen = {
        {"Wohnen und Haushalt", 10, 19},
        {"Versicherungen und Vorsorge", 22, 31},
        {"Auto", 33, 38},
        {"Verpflichtungen", 41, 42},
        {"Freizeit und Sonstiges", 45, 48},
        {"Private Einnahmen (mindern die Entnahme)", 51, 53},
    };
    return gruppen;
}

const std::vector<SozialeVersicherung>& sozialeVersicherungen()
{
    // Row 31 occurs twice, for "pflege" and "alv", so the row alone does not identify an
    // insurance; the key does. The rows lie within 22 to 31, so new positions show up in the
    // insurance group.
    static const std::vector<SozialeVersicherung> liste = {
        {"kranken", "Krankenversicherung", 23},
        {"pflege", "Pflegeversicherung", 31},
        {"rente", "Rentenversicherung/Altersvorsorge", 26},
        {"alv", "Freiwillige Arbeitslosenversicherung", 31},
    };
    return liste;
}

// Both bounds count: for 10 to 19 a position in row 19 is added and one in row 20 is not.
// Positions without a usable row are left out, and a missing amount adds 0.
double summeDerZeilen(const Json& positionen, int ersteZeile, int letzteZeile)
{
    double summe = 0;
    if (!positionen.is_array()) return summe;
    for (const Json& p : positionen)
        if (const auto z = zeileDer(p); z && *z >= ersteZeile && *z <= letzteZeile)
            summe += zahl(p, "monatlich");
    return summe;
}

// Searches in two passes, first for the key under `sozial` and then for the row. Returns the index
// in the list, or -1 when neither finds a position.
int findeSozialePosition(const Json& positionen, const SozialeVersicherung& v)
{
    if (!positionen.is_array()) return -1;
    // This pass covers the whole list first, so a position carrying the key wins over an earlier
    // one that merely has the right row.
    for (std::size_t i = 0; i < positionen.size(); ++i) {
        const Json& p = positionen[i];
        if (p.is_object() && p.value("sozial", Json()).is_string() && p["sozial"] == v.schluessel)
            return static_cast<int>(i);
    }
    // Row 31 is shared by two insurances, so a match by row could pick the position of the other
    // one. These two are found by key alone.
    if (v.zeile == 31) return -1;
    for (std::size_t i = 0; i < positionen.size(); ++i)
        if (zeileDer(positionen[i]) == v.zeile) return static_cast<int>(i);
    return -1;
}

std::string steigerungsText(double inflation)
{
    // No increase gives an empty text, so the row's subtitle stays empty instead of showing a zero
    // rate.
    if (inflation == 0.0) return {};
    // The sign once: "−2 % p. a." for a decrease.
    return std::string(inflation > 0 ? "+" : "\u2212") + formatiereZahlKurz(std::abs(inflation) * 100.0) +
           " " + uebersetze("% p. a.");
}

// `inflation` is a fraction, so 3 % arrives as 0.03. An index outside the list or an entry that is
// not an object changes no position.
void schreibePrivatPosition(Json& dokument, int index, const std::string& name, double monatlich,
                            double inflation)
{
    Json& positionen = positionenIn(dokument);
    if (index < 0 || static_cast<std::size_t>(index) >= positionen.size()) return;
    Json& p = positionen[static_cast<std::size_t>(index)];
    if (!p.is_object()) return;
    // An empty name keeps the stored one, so clearing the name field does not leave the row
    // nameless.
    if (!name.empty()) p["name"] = name;
    p["monatlich"] = monatlich;
    p["inflation"] = inflation;
}

// Sets the amounts of the social insurances, creating positions where needed. With no pension
// position stored, 200 under "rente" appends one in row 26, while 0 appends nothing. An insurance
// missing from `betraege` is treated as 0.
void schreibeSozialeAbsicherung(Json& dokument, const std::map<std::string, double>& betraege)
{
    Json& positionen = positionenIn(dokument);
    for (const SozialeVersicherung& v : sozialeVersicherungen()) {
        const auto it = betraege.find(v.schluessel);
        const double betrag = it != betraege.end() ? it->second : 0.0;
        // Searched anew for each insurance, because the list may have grown in the step before.
        const int index = findeSozialePosition(positionen, v);
        if (index >= 0) {
            // An existing position keeps its name, row and increase. An amount of 0 is written
            // too, and the position stays in the list.
            positionen[static_cast<std::size_t>(index)]["monatlich"] = betrag;
        } else if (betrag != 0.0) {
            Json neu = Json::object();
            neu["zeile"] = v.zeile;
            neu["name"] = uebersetze(v.bezeichnung);
            neu["monatlich"] = betrag;
            neu["inflation"] = 0.0;
            neu["art"] = "kosten";
            // Lets the next search find this position by key; for row 31 there is no other way to
            // recognise it.
            neu["sozial"] = v.schluessel;
            positionen.push_back(std::move(neu));
        }
    }
}

void schreibeSonstigeEntnahmen(Json& dokument, double betrag)
{
    Json& privat = dokument["privat"];
    if (!privat.is_object()) privat = Json::object();
    // An amount of 0 is stored by removing the key, so no zero entry stays behind in the document.
    if (betrag == 0.0)
        privat.erase("sonstigeEntnahmen");
    else
        privat["sonstigeEntnahmen"] = betrag;
}

// Collects the sections in `teile` in the order in which they appear and puts them into the layout
// at the end. The amounts are read from the plan once, here; the labels do not follow later
// changes of the plan by themselves.
PrivatSeite::PrivatSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand, QWidget* eltern)
    : QWidget(eltern)
{
    // Without a state from the caller the groups can still be opened, but a page built later does
    // not know about it.
    if (!zustand) zustand = std::make_shared<SeitenZustand>();
    setObjectName(QStringLiteral("privat_seite"));
    // Although these are references, the lambdas below capture them by value and so hold their own
    // copies of the context and the plan pointer, which outlast the constructor's parameters.
    const Kontext& k = kontext;
    const PlanPtr& p = plan;
    QWidget* seite = this;
    const PlanModell& m = p->modell();
    const bool kg = m.kapitalgesellschaft;
    // The stored switch has no effect for a corporation, which takes no private withdrawals; so it
    // is combined with the company form once here and used below in this form.
    const bool uebernommen = !kg && m.privatUebernehmen;
    const Json& positionen = positionenVon(p->dokument());
    const Rechenergebnis& ergebnis = p->ergebnis();
    const int startJahr = p->planStartJahr();
    std::vector<QWidget*> teile;

    teile.push_back(new AbschnittsTitel(k, uebersetze("Persönliche Kosten"), {"5B2", "5B8", "5A8", "5B6"}));
    if (kg)
        teile.push_back(
            new HinweisBox(uebersetze("Bei einer Kapitalgesellschaft werden keine Privatentnahmen "
                                      "gerechnet. Die Summe ist ein Anhaltspunkt für das "
                                      "Geschäftsführergehalt, das du unter Personal planst."),
                           false, QStringLiteral("privat_kapitalgesellschaft")));
    // A corporation gets neither the switch nor the template for social insurance, only the note
    // above.
    if (!kg) {
        const std::string titel = uebersetze("Persönliche Kosten in die Liquiditätsplanung übernehmen");
        auto* schalter = new SchalterZeile(
            titel,
            uebersetze(
                "Nötig z. B. für den Gründungszuschuss der Arbeitsagentur: Der Plan muss dann auch die "
                "Lebenshaltung tragen. Ausgeschaltet bleiben die Angaben gespeichert, werden aber nicht "
                "entnommen."),
            m.privatUebernehmen,
            [k, p](bool an) { bearbeitePlan(*p, k, [an](Json& d) { d["privatUebernehmen"] = an; }); });
        schalter->setObjectName(QStringLiteral("privat_uebernehmen"));
        teile.push_back(
            new Karte(new FeldMitHilfe(k, imRand(schalter, QMargins(16, 8, 0, 8)), titel, {"info.61"}),
                      nullptr, QMargins(0, 4, 8, 4)));

        ListenZeile::Teile sozial;
        sozial.symbol = Symbol::schutz;
        sozial.symbolFarbe = farbe::blau;
        sozial.titel = ListenZeile::fetterTitel(QString::fromStdString(uebersetze("Soziale Absicherung")));
        sozial.untertitel =
            QString::fromStdString(uebersetze("Vorlage: Kranken- und Pflegeversicherung, Altersvorsorge, "
                                              "freiwillige Arbeitslosenversicherung"));
        sozial.ende = new SymbolAnzeige(Symbol::chevronRechts, farbe::grau, 20);
        // The raw page pointer is fine inside this handler: the row ends up as a descendant of the
        // page and is destroyed with it.
        auto* sozialZeile =
            new ListenZeile(sozial, [seite, k, p] { bearbeiteSozialeAbsicherung(seite, k, p); });
        sozialZeile->setObjectName(QStringLiteral("sozial_vorlage"));
        teile.push_back(new Karte(sozialZeile, nullptr, QMargins(0, 4, 0, 4)));
        if (!uebernommen)
            teile.push_back(new HinweisBox(
                uebersetze("Nicht übernommen: Die persönlichen Kosten fließen derzeit nicht in die "
                           "Liquiditätsplanung ein."),
                false, QStringLiteral("privat_nicht_uebernommen")));
    }

    // Summary of the engine's private need.
    {
        const Reihe& bedarf = reihe(ergebnis, "privatBedarf");
        // Turns the month of the start date, counted from 1, into an index counted from 0: March,
        // 3, gives 2. A month below 1 is held at 0.
        const std::size_t startMonat = static_cast<std::size_t>(std::max(0, m.startDate.monat - 1));
        // Shows the need in the starting month, not an average over the year. A series that is too
        // short gives 0.
        const double jeMonat = startMonat < bedarf.size() ? bedarf[startMonat] : 0.0;
        std::vector<QWidget*> zusammen;
        zusammen.push_back(seitenText(uebernommen ? uebersetze("Privatentnahme je Monat")
                                                  : uebersetze("Persönlicher Bedarf je Monat"),
                                      13, QFont::Normal, farbe::grau));
        auto* summe = seitenText(formatiereBetrag(jeMonat), 26, QFont::Bold, farbe::dunkelblau);
        summe->setObjectName(QStringLiteral("privat_summe"));
        zusammen.push_back(summe);
        zusammen.push_back(seitenText(
            uebersetze("Im Jahr {0}: {1}", {std::to_string(startJahr),
                                            formatiereBetrag(summeImPlanjahr(ergebnis, "privatBedarf", 0))}),
            14, QFont::Normal, farbe::dunkelblau));
        // The year index 0 is the first plan year, the same one the line above names by its
        // calendar year. The note about the grant appears only when the costs are taken into the
        // plan and the grant is above 0.
        const double zuschuss = summeImPlanjahr(ergebnis, "zuschussPrivat", 0);
        if (uebernommen && zuschuss > 0) {
            auto* z = seitenText(
                uebersetze("Davon deckt der Gründungszuschuss {0}. Aus dem Betrieb entnommen werden {1}; "
                           "ein privater Überschuss bleibt privat.",
                           {formatiereBetrag(zuschuss),
                            formatiereBetrag(summeImPlanjahr(ergebnis, "privatentnahmen", 0))}),
                14, QFont::Normal, farbe::grau);
            z->setObjectName(QStringLiteral("privat_zuschuss"));
            zusammen.push_back(z);
        }
        if (kg)
            zusammen.push_back(
                seitenText(uebersetze("Netto-Bedarf; das Bruttogehalt liegt wegen Lohnsteuer und "
                                      "Sozialabgaben höher."),
                           13, QFont::Normal, farbe::grau));
        auto* karte = new Karte(untereinander(zusammen, 4));
        karte->setObjectName(QStringLiteral("privat_zusammenfassung"));
        teile.push_back(karte);
    }

    // Growth year: the years after the first up to the year after the plan.
    {
        auto* jahr = mitRadNurMitFokus(new QComboBox);
        jahr->setObjectName(QStringLiteral("inflation_ab_jahr"));
        // With start year 2030 and 3 plan years the choices are 2031, 2032 and 2033. The last one
        // lies after the plan, so choosing it starts the increase beyond the planned years.
        for (int y = startJahr + 1; y <= startJahr + m.years; ++y)
            jahr->addItem(QString::number(y), y);
        // A stored year that is not among the choices gives -1, which leaves the box without a
        // selection instead of showing a wrong year.
        jahr->setCurrentIndex(jahr->findData(m.inflationAbJahr));
        // `activated` is sent for a choice by the user and not for `setCurrentIndex` above, so
        // building the page does not edit the plan.
        QObject::connect(jahr, &QComboBox::activated, jahr, [k, p, jahr](int i) {
            const int gewaehlt = jahr->itemData(i).toInt();
            bearbeitePlan(*p, k, [gewaehlt](Json& d) {
                Json& privat = d["privat"];
                // The key cannot be set on a value of another type, so anything but an object is
                // replaced first.
                if (!privat.is_object()) privat = Json::object();
                privat["inflationAbJahr"] = gewaehlt;
            });
        });
        auto* w = new QWidget;
        QVBoxLayout* l = beschrifteteSpalte(w, uebersetze("Preissteigerung ab Jahr"));
        l->addWidget(jahr);
        teile.push_back(new FeldMitHilfe(k, w, uebersetze("Preissteigerung ab Jahr"), {"info.64"}));
    }

    // The six groups.
    for (const PrivatGruppe& g : privatGruppen()) {
        auto* kopf = new QWidget;
        auto* kl = new QHBoxLayout(kopf);
        kl->setContentsMargins(16, 12, 16, 12);
        kl->setSpacing(6);
        const std::string label = uebersetze(g.bezeichnung);
        auto* titel = ListenZeile::fetterTitel(QString::fromStdString(label));
        titel->setWordWrap(false);
        kl->addWidget(titel, 0, Qt::AlignVCenter);
        // Only the group of private income, which starts at row 51, has a help button in its
        // header.
        if (g.ersteZeile == 51) kl->addWidget(new HilfeKnopf(k, label, {"info.65"}), 0, Qt::AlignVCenter);
        kl->addStretch(1);
        // The sum comes from the stored positions, so it is shown whether or not the costs are
        // taken into the plan.
        kl->addWidget(ListenZeile::betragsText(QString::fromStdString(
                          formatiereBetrag(summeDerZeilen(positionen, g.ersteZeile, g.letzteZeile)))),
                      0, Qt::AlignVCenter);
        auto* pfeil = new SymbolAnzeige(Symbol::aufklappen, farbe::grau, 20);
        kl->addWidget(pfeil, 0, Qt::AlignVCenter);

        auto* liste = new QWidget;
        auto* ll = new QVBoxLayout(liste);
        ll->setContentsMargins(0, 0, 0, 4);
        ll->setSpacing(0);
        // Goes through the whole list for each group, because the positions need not be sorted by
        // row. With rows 10, 33 and 12 stored, the group 10 to 19 shows the indices 0 and 2.
        for (std::size_t i = 0; i < positionen.size(); ++i) {
            const Json& pos = positionen[i];
            const auto z = zeileDer(pos);
            if (!z || *z < g.ersteZeile || *z > g.letzteZeile) continue;
            ListenZeile::Teile t;
            t.titel = ListenZeile::fetterTitel(QString::fromStdString(textVon(pos, "name")).trimmed());
            t.untertitel = QString::fromStdString(steigerungsText(zahl(pos, "inflation")));
            t.ende =
                ListenZeile::betragsText(QString::fromStdString(formatiereBetrag(zahl(pos, "monatlich"))));
            t.einzug = 8;
            // The index in the whole list, not the place within the group: the sheet and the write
            // function both look the position up by it.
            const int index = static_cast<int>(i);
            auto* zeile =
                new ListenZeile(t, [seite, k, p, index] { bearbeitePrivatPosition(seite, k, p, index); });
            zeile->setObjectName(QStringLiteral("privat_position_%1").arg(index));
            ll->addWidget(zeile);
        }
        // Copied out of the loop variable, so the handler holds the plain number.
        const int erste = g.ersteZeile;
        auto* karte =
            new GruppenKarte(kopf, pfeil, liste, zustand->teil<OffeneGruppen>().ersteZeilen.count(erste) > 0,
                             [zustand, erste](bool offen) {
                                 // Keeps the page's state in step with the card; the lookup above
                                 // reads it when the page is built again.
                                 auto& offene = zustand->teil<OffeneGruppen>().ersteZeilen;
                                 if (offen)
                                     offene.insert(erste);
                                 else
                                     offene.erase(erste);
                             });
        karte->setObjectName(QStringLiteral("privat_gruppe_%1").arg(g.ersteZeile));
        kopf->setObjectName(QStringLiteral("privat_gruppe_kopf_%1").arg(g.ersteZeile));
        teile.push_back(karte);
    }

    // Other withdrawals; a start-up grant replaces them.
    if (!kg) {
        // One payment other than 0 is enough. The row then shows 0, has no action and is disabled,
        // while the amount stored in the plan is left as it is.
        bool zuschuss = false;
        for (const Zahlung& z : m.gruenderzuschuss)
            if (z.betrag != 0.0) zuschuss = true;
        const std::string titel = uebersetze("Sonstige Privatentnahmen");
        ListenZeile::Teile t;
        t.titel = ListenZeile::fetterTitel(QString::fromStdString(titel));
        t.untertitel =
            QString::fromStdString(zuschuss ? uebersetze("Entfällt bei Gründungszuschuss aus ALG 1")
                                            : uebersetze("je Monat, zusätzlich zu den persönlichen Kosten"));
        t.ende = ListenZeile::betragsText(
            QString::fromStdString(formatiereBetrag(zuschuss ? 0.0 : m.sonstigeEntnahmen)));
        std::function<void()> tippen;
        if (!zuschuss) tippen = [seite, k, p] { bearbeiteSonstigeEntnahmen(seite, k, p); };
        auto* zeile = new ListenZeile(t, tippen);
        zeile->setObjectName(QStringLiteral("sonstige_entnahmen"));
        zeile->setEnabled(!zuschuss);
        teile.push_back(
            new Karte(new FeldMitHilfe(k, zeile, titel, {"info.108"}), nullptr, QMargins(0, 4, 8, 4)));
    }

    // The sections were created without a parent; the layout brings them into the page's widget
    // tree, which deletes them together with the page.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SeitenInhalt(teile));
}

// Opens the sheet for one position, or returns null when the index does not fit the list. The
// starting texts are taken from the document before the sheet opens; the document is written only
// when the sheet closes with a result.
QDialog* bearbeitePrivatPosition(QWidget* seite, const Kontext& kontext, const PlanPtr& plan, int index)
{
    const Json& positionen = positionenVon(plan->dokument());
    if (index < 0 || static_cast<std::size_t>(index) >= positionen.size()) return nullptr;
    const Json& pos = positionen[static_cast<std::size_t>(index)];
    const int zeile = zeileDer(pos).value_or(0);
    // Row 48 has no field for the increase. Its result carries 0, so confirming the sheet also
    // sets the stored increase of this row to 0.
    const bool ohneSteigerung = zeile == 48;
    struct Zustand
    {
        // Guarded pointers: Qt sets them to null when a field is destroyed, so the collecting
        // function can tell.
        QPointer<QLineEdit> name, betrag, steigerung;
    };
    // Shared by the two lambdas below: building the content fills it and collecting reads it. The
    // content therefore has to be built before the typed values can be collected.
    auto z = std::make_shared<Zustand>();
    const QString startName = QString::fromStdString(textVon(pos, "name")).trimmed();
    const std::string startBetrag = zahlAlsEingabetext(zahl(pos, "monatlich"));
    // Stored as a fraction and edited in per cent: 0.03 is shown as 3, and the collecting function
    // divides by 100 again.
    const std::string startSteigerung = zahlAlsEingabetext(zahl(pos, "inflation") * 100.0);

    // Captures copies of the starting texts and the row, so it needs neither the document nor the
    // locals of this function.
    BlattInhalt inhalt = [=](const Kontext& k, std::function<void()>) -> QWidget* {
        auto* nameSpalte = new QWidget;
        QVBoxLayout* ns = beschrifteteSpalte(nameSpalte, uebersetze("Bezeichnung"));
        auto* name = new QLineEdit(startName);
        name->setObjectName(QStringLiteral("privat_name"));
        ns->addWidget(name);
        z->name = name;
        auto* betrag = new ZahlFeld(uebersetze("Betrag je Monat"), einheit(), startBetrag);
        betrag->eingabe()->setObjectName(QStringLiteral("privat_betrag"));
        z->betrag = betrag->eingabe();
        // Stays null for row 48, so no increase field is placed beside the amount.
        QWidget* rechts = nullptr;
        if (!ohneSteigerung) {
            auto* steigerung =
                new ZahlFeld(uebersetze("Steigerung"), uebersetze("% p. a."), startSteigerung, true);
            steigerung->eingabe()->setObjectName(QStringLiteral("privat_steigerung"));
            z->steigerung = steigerung->eingabe();
            rechts = new FeldMitHilfe(k, steigerung, uebersetze("Steigerung"), {"info.63"});
        }
        return untereinander({new FeldMitHilfe(k, nameSpalte, uebersetze("Bezeichnung"), {"info.84"}),
                              nebeneinander(new FeldMitHilfe(k, betrag, uebersetze("Betrag je Monat"),
                                                             {zeile >= 51 ? "info.65" : "info.62"}),
                                            rechts)});
    };
    struct Ergebnis
    {
        std::string name;
        double monatlich = 0, inflation = 0;
    };
    // Gives a result in every case and does not reject input. An empty name is passed on as it is;
    // the write function then keeps the stored one.
    auto sammle = [z, ohneSteigerung]() -> std::optional<Ergebnis> {
        Ergebnis e;
        e.name = z->name ? z->name->text().trimmed().toStdString() : std::string();
        e.monatlich = z->betrag ? leseEingabezahl(z->betrag->text().toStdString()) : 0.0;
        e.inflation = !ohneSteigerung && z->steigerung
                          ? leseEingabezahl(z->steigerung->text().toStdString()) / 100.0
                          : 0.0;
        return e;
    };
    // The page may be destroyed while the sheet is open. The handler checks this pointer and
    // leaves the plan unchanged then, as it does when the sheet closes without a result.
    QPointer<QWidget> lebt(seite);
    // Titled with the position's name, so the sheet says which row it changes.
    const auto gespeichert = pos.is_object() ? pos.find("name") : pos.end();
    std::string titel = gespeichert != pos.end() && gespeichert->is_string()
                            ? QString::fromStdString(gespeichert->get<std::string>()).trimmed().toStdString()
                            : std::string();
    // A name that is missing, not text or made of spaces gives the general title instead.
    if (titel.empty()) titel = uebersetze("Persönliche Kosten");
    return zeigeFormularBlatt<Ergebnis>(kontext, inhalt, titel, sammle,
                                        [lebt, kontext, plan, index](std::optional<Ergebnis> e) {
                                            if (!e || !lebt) return;
                                            bearbeitePlan(*plan, kontext, [&](Json& d) {
                                                schreibePrivatPosition(d, index, e->name, e->monatlich,
                                                                       e->inflation);
                                            });
                                        });
}

// Opens one sheet for all the social insurances. The starting amounts are found by the same search
// that the write function uses, so the amount shown and the amount written belong to the same
// position as long as the list is unchanged.
QDialog* bearbeiteSozialeAbsicherung(QWidget* seite, const Kontext& kontext, const PlanPtr& plan)
{
    const Json& positionen = positionenVon(plan->dokument());
    // Maps the key of each insurance to its input field. It is empty until the content is built,
    // and it is shared with the collecting function.
    auto felder = std::make_shared<std::map<std::string, QPointer<QLineEdit>>>();
    std::map<std::string, std::string> start;
    for (const SozialeVersicherung& v : sozialeVersicherungen()) {
        const int i = findeSozialePosition(positionen, v);
        // An insurance without a position starts with an empty field; an existing one shows its
        // stored amount, even when that is 0.
        start[v.schluessel] =
            i >= 0 ? zahlAlsEingabetext(zahl(positionen[static_cast<std::size_t>(i)], "monatlich"))
                   : std::string();
    }
    BlattInhalt inhalt = [felder, start](const Kontext& k, std::function<void()>) -> QWidget* {
        std::vector<QWidget*> teile;
        teile.push_back(new FeldMitHilfe(
            k,
            kleinerText(
                uebersetze("Als Selbständige sicherst du dich selbst ab. Trage die monatlichen Beiträge ein; "
                           "die Arbeitsagentur und die fachkundige Stelle achten darauf."),
                QColor(), 14),
            uebersetze("Soziale Absicherung"), {"info.85"}));
        for (const SozialeVersicherung& v : sozialeVersicherungen()) {
            // The same keys were put into `start` above from the same list, so `at` finds an entry
            // for each insurance.
            auto* f = new ZahlFeld(uebersetze(v.bezeichnung), einheit(), start.at(v.schluessel));
            f->eingabe()->setObjectName(QStringLiteral("sozial_") + QString::fromLatin1(v.schluessel));
            (*felder)[v.schluessel] = f->eingabe();
            teile.push_back(f);
        }
        teile.push_back(
            kleinerText(uebersetze("Die freiwillige Arbeitslosenversicherung muss innerhalb von drei "
                                   "Monaten nach Beginn der Selbständigkeit beantragt werden (§ 28a SGB "
                                   "III).")));
        return untereinander(teile, 12);
    };
    using Werte = std::map<std::string, double>;
    auto sammle = [felder]() -> std::optional<Werte> {
        Werte w;
        // A field that has been destroyed counts as 0. The result holds one entry per field, under
        // the key by which the write function looks it up.
        for (const auto& [schluessel, feld] : *felder)
            w[schluessel] = feld ? leseEingabezahl(feld->text().toStdString()) : 0.0;
        return w;
    };
    QPointer<QWidget> lebt(seite);
    return zeigeFormularBlatt<Werte>(kontext, inhalt, uebersetze("Soziale Absicherung"), sammle,
                                     [lebt, kontext, plan](std::optional<Werte> w) {
                                         // No result or a destroyed page leaves the plan as it is.
                                         if (!w || !lebt) return;
                                         // All amounts go into the plan in a single edit.
                                         bearbeitePlan(*plan, kontext,
                                                       [&](Json& d) { schreibeSozialeAbsicherung(d, *w); });
                                     });
}

// Opens the sheet for the single monthly amount of other withdrawals. It starts from the amount in
// the plan's model, whereas the other two sheets read the document's positions.
QDialog* bearbeiteSonstigeEntnahmen(QWidget* seite, const Kontext& kontext, const PlanPtr& plan)
{
    // The pointer is itself shared, because the field does not exist until the content is built;
    // both lambdas then see the same field.
    auto feld = std::make_shared<QPointer<QLineEdit>>();
    const std::string start = zahlAlsEingabetext(plan->modell().sonstigeEntnahmen);
    BlattInhalt inhalt = [feld, start](const Kontext& k, std::function<void()>) -> QWidget* {
        auto* f = new ZahlFeld(uebersetze("Betrag je Monat"), einheit(), start);
        f->eingabe()->setObjectName(QStringLiteral("sonstige_entnahmen_betrag"));
        *feld = f->eingabe();
        return new FeldMitHilfe(k, f, uebersetze("Sonstige Privatentnahmen"), {"info.108"});
    };
    QPointer<QWidget> lebt(seite);
    return zeigeFormularBlatt<double>(
        kontext, inhalt, uebersetze("Sonstige Privatentnahmen"),
        [feld, start]() -> std::optional<double> {
            // If the field is gone, the starting text is read instead, which keeps the previous
            // amount rather than turning it into 0.
            return leseEingabezahl(*feld ? (*feld)->text().toStdString() : start);
        },
        [lebt, kontext, plan](std::optional<double> betrag) {
            if (!betrag || !lebt) return;
            // Confirming 0 removes the entry from the document.
            bearbeitePlan(*plan, kontext, [&](Json& d) { schreibeSonstigeEntnahmen(d, *betrag); });
        });
}

} // namespace kwx
