/*
 * Builds the group of one position list from the plan's document. The rows are first sorted into
 * occupied and free while the yearly sums are added up; then the heading with the total, the
 * occupied rows and the tile for adding are laid out in that order. Clicks pass a copied table
 * reference and row indices on to the editing functions, so they do not hold on to the JSON read
 * here. Which rows are expanded lives in the page's state, where a newly built table finds it
 * again.
 */
#include "input/positions_tabelle.h"

#include "core/formatierung.h"
#include "core/qt/qt_text.h"
#include "core/uebersetzung.h"
#include "input/form_elemente.h"
#include "input/listen_zeile.h"
#include "input/positionen_bearbeiten.h"
#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/karte.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kwx {

namespace {

// The frame's own shape is switched off, so the line is just the background of a widget one pixel
// high. It has no parent until a layout takes it in.
QWidget* trenner()
{
    auto* linie = new QFrame;
    linie->setFrameShape(QFrame::NoFrame);
    linie->setFixedHeight(1);
    linie->setStyleSheet(QStringLiteral("background: %1;").arg(farbe::kartenRand.name()));
    return linie;
}

// An indented blue action row under the sub-positions.
QWidget* aktionsZeile(Symbol symbol, const std::string& text, const std::string& schluessel,
                      std::function<void()> aktion)
{
    // The indent of 24 matches that of the sub-position rows, so the actions line up below them.
    ListenZeile::Teile teile;
    teile.symbol = symbol;
    teile.symbolFarbe = farbe::blau;
    teile.titel = ListenZeile::fetterTitel(q(text), farbe::blau);
    teile.einzug = 24;
    auto* z = new ListenZeile(teile, std::move(aktion));
    z->setObjectName(q(schluessel));
    return z;
}

// Joins the path and the zero-based row, as in "pfad_3" for the fourth row. The result is part of
// the object names and of the key under which an expanded row is remembered, so a changed format
// affects both.
std::string zeilenSchluessel(const std::string& pfad, int zeile)
{
    return pfad + "_" + std::to_string(zeile);
}

} // namespace

PositionsTabelle::PositionsTabelle(const Kontext& kontext, PlanPtr plan, std::string titel,
                                   PositionsListe liste, std::vector<std::string> hilfeSchluessel,
                                   SeitenZustandPtr zustand, QWidget* eltern)
    : QWidget(eltern)
{
    const std::string pfad = pfadText(liste.pfad);
    setObjectName(q("positions_tabelle_" + pfad));
    // Without a state from the caller the table makes its own. Expanding still works then, but the
    // next table built does not know which rows were open.
    if (!zustand) zustand = std::make_shared<SeitenZustand>();
    const Json& dokument = plan->dokument();
    const Json* positionen = positionenAm(dokument, liste.pfad);
    // A null list counts as zero rows, so the pointer is not dereferenced in the loops below.
    const int anzahl = positionen ? static_cast<int>(positionen->size()) : 0;
    double summe = 0;
    for (int r = 0; r < anzahl; ++r) {
        const Json& p = (*positionen)[static_cast<std::size_t>(r)];
        // Entries that are not objects go into neither list. The stored indices are positions in
        // the full list: with rows 0 and 2 occupied and row 1 free, `belegt_` holds 0 and 2 and
        // `frei_` holds 1.
        if (p.is_object() && istBelegt(p, liste.art)) {
            belegt_.push_back(r);
            summe += positionsJahressumme(p, liste.art, liste.jahr);
        } else if (p.is_object()) {
            frei_.push_back(r);
        }
    }

    // Captured by value in the click handlers below, because the constructor's parameters are gone
    // by the time a click arrives.
    TabellenBezug bezug{kontext, plan->planId(), titel, liste, bildschirmVon(kontext, this)};

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    auto* gesamt = new QLabel(q(formatiereBetrag(summe)));
    gesamt->setObjectName(QStringLiteral("tabellen_summe"));
    gesamt->setFont(themaSchrift(15, QFont::Bold));
    gesamt->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
    spalte->addWidget(new AbschnittsTitel(kontext, titel, hilfeSchluessel, gesamt));

    auto* zeilen = new QWidget;
    auto* liste_ = new QVBoxLayout(zeilen);
    liste_->setContentsMargins(0, 0, 0, 0);
    liste_->setSpacing(0);
    const int startJahr = plan->planStartJahr();
    for (int r : belegt_) {
        const Json& p = (*positionen)[static_cast<std::size_t>(r)];
        // The display name gets the row counted from one, while indices and object names count
        // from zero.
        const std::string name = positionsAnzeigename(p, r + 1);
        const double jahresSumme = positionsJahressumme(p, liste.art, liste.jahr);
        if (!hatUnterpositionen(p)) {
            ListenZeile::Teile teile;
            teile.titel = ListenZeile::fetterTitel(q(name));
            teile.untertitel = q(positionsUntertitel(p, liste, startJahr));
            teile.ende = ListenZeile::betragsText(q(formatiereBetrag(jahresSumme)));
            // Captures the index instead of `p`, which refers into the plan's document and is
            // needed only while the row is built.
            auto* z = new ListenZeile(teile, [bezug, r] { bearbeitePosition(bezug, r, false); });
            z->setObjectName(q("position_" + zeilenSchluessel(pfad, r)));
            liste_->addWidget(z);
            liste_->addWidget(trenner());
            continue;
        }
        const Json& unter = unterpositionenVon(p);
        const std::string schluessel = "kostenart_" + zeilenSchluessel(pfad, r);
        // Read from the page's state, so a row that was open before a rebuild starts open again.
        const bool offen = zustand->teil<OffenePositionen>().offen.count(schluessel) > 0;

        auto* ende = new QWidget;
        auto* endeZeile = new QHBoxLayout(ende);
        endeZeile->setContentsMargins(0, 0, 0, 0);
        endeZeile->setSpacing(8);
        endeZeile->addWidget(ListenZeile::betragsText(q(formatiereBetrag(jahresSumme))));
        auto* pfeil = new SymbolAnzeige(offen ? Symbol::zuklappen : Symbol::aufklappen, farbe::grau, 20);
        endeZeile->addWidget(pfeil);

        auto* kinder = new QWidget;
        kinder->setObjectName(q("unterpositionen_" + zeilenSchluessel(pfad, r)));
        auto* kinderSpalte = new QVBoxLayout(kinder);
        kinderSpalte->setContentsMargins(0, 0, 0, 0);
        kinderSpalte->setSpacing(0);
        for (int i = 0; i < static_cast<int>(unter.size()); ++i) {
            const Json& u = unter[static_cast<std::size_t>(i)];
            ListenZeile::Teile teile;
            teile.titel = ListenZeile::fetterTitel(q(unterpositionsName(u, i)));
            teile.untertitel = q(positionsUntertitel(u, liste, startJahr));
            teile.ende =
                ListenZeile::betragsText(q(formatiereBetrag(positionsJahressumme(u, liste.art, liste.jahr))));
            teile.einzug = 24;
            // A sub-position is addressed by two indices: the row `r` of its parent and its own
            // place `i` below it.
            auto* z = new ListenZeile(teile,
                                      [bezug, r, i] { bearbeitePosition(bezug, r, false, std::nullopt, i); });
            z->setObjectName(q("unterposition_" + zeilenSchluessel(pfad, r) + "_" + std::to_string(i)));
            kinderSpalte->addWidget(z);
        }
        // Renaming starts from the stored name, not from the display name in `name`. A stored
        // value that is not text counts as empty.
        const Json n = p.value("name", Json(""));
        const std::string gespeichert = n.is_string() ? n.get<std::string>() : std::string();
        kinderSpalte->addWidget(
            aktionsZeile(Symbol::plus, uebersetze("Unterposition hinzufügen"),
                         "unterposition_hinzufuegen_" + zeilenSchluessel(pfad, r),
                         [bezug, r] { bearbeitePosition(bezug, r, true, std::nullopt, -1); }));
        kinderSpalte->addWidget(
            aktionsZeile(Symbol::stift, uebersetze("Bezeichnung ändern"),
                         "kostenart_umbenennen_" + zeilenSchluessel(pfad, r),
                         [bezug, r, gespeichert] { umbenennePosition(bezug, r, gespeichert); }));
        // The children are built even for a closed row; opening and closing only changes their
        // visibility, without a rebuild.
        kinder->setVisible(offen);

        ListenZeile::Teile teile;
        teile.titel = ListenZeile::fetterTitel(q(name));
        teile.untertitel =
            q(unter.size() == 1 ? uebersetze("1 Unterposition")
                                : uebersetze("{0} Unterpositionen", {std::to_string(unter.size())}));
        teile.ende = ende;
        // The raw pointers refer to widgets in the same table as the header. `isVisible()` also
        // depends on the ancestors, which are on screen when the user clicks the header.
        auto* kopf = new ListenZeile(teile, [zustand, schluessel, kinder, pfeil] {
            auto& menge = zustand->teil<OffenePositionen>().offen;
            const bool jetzt = !kinder->isVisible();
            kinder->setVisible(jetzt);
            pfeil->setzeSymbol(jetzt ? Symbol::zuklappen : Symbol::aufklappen);
            // Records the new state under the same key that is looked up while building; without
            // this the row would fall back to its old state at the next rebuild.
            if (jetzt)
                menge.insert(schluessel);
            else
                menge.erase(schluessel);
        });
        kopf->setObjectName(q(schluessel));
        liste_->addWidget(kopf);
        liste_->addWidget(kinder);
        liste_->addWidget(trenner());
    }

    // The tile's handler captures this copy, so it does not depend on the table object. With no
    // free row the tile gets no action and names the number of rows instead.
    const std::vector<int> freie = frei_;
    HinzufuegenKachel* kachel =
        freie.empty()
            ? new HinzufuegenKachel(uebersetze("Alle {0} Zeilen belegt", {std::to_string(anzahl)}), nullptr)
            : new HinzufuegenKachel(uebersetze("Position hinzufügen"),
                                    [bezug, freie] { waehleFreiePosition(bezug, freie); });
    kachel->setObjectName(q("position_hinzufuegen_" + pfad));
    liste_->addWidget(kachel);
    spalte->addWidget(new Karte(zeilen, nullptr, QMargins()));
}

} // namespace kwx
