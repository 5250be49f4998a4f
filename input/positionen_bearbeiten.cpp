/*
 * Carries the row actions of a positions table from the tap to the stored plan: editing a row or
 * sub-position, editing single months, renaming, and picking a free row. Each action reads the
 * plan by id from the store, opens a dialog or sheet that returns at once, and does the writing in
 * a callback. The callbacks hold copies of the table reference and check that the screen and the
 * plan still exist before they write. The edits themselves are plain functions on a JSON document,
 * run inside one store update. Rows are addressed by path and index throughout, so an action looks
 * its target up again instead of keeping a pointer across an update.
 */
#include "input/positionen_bearbeiten.h"

#include "core/plan_speicher.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/qt_text.h"
#include "core/uebersetzung.h"
#include "core/utf8.h"
#include "input/form_elemente.h"
#include "input/listen_zeile.h"
#include "input/monatswerte_editor.h"
#include "input/positions_editor.h"
#include "input/zahlungsziel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/unten_blatt.h"
#include "shell/hilfe/hilfe.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <set>

namespace kwx {

namespace {

PlanPtr aktuellerPlan(const TabellenBezug& b)
{
    return planSpeicherVon(b.kontext).planMitId(b.planId);
}

// Both halves matter: the QPointer turns null once the screen is destroyed, and the lookup by id
// gives null once the plan is gone. Callbacks call this first, because a dialog can outlast
// either.
bool lebt(const TabellenBezug& b)
{
    return b.bildschirm && aktuellerPlan(b);
}

PlanPtr aktualisiere(const TabellenBezug& b, const std::function<void(Json&)>& bearbeite)
{
    return planSpeicherVon(b.kontext).aktualisierePlan(b.planId, bearbeite);
}

// Fields that hold a single number instead of one per month are left out, so zeroing by these keys
// does not touch them.
std::vector<std::string> reihenSchluessel(const std::vector<Wertfeld>& felder)
{
    std::vector<std::string> k;
    for (const Wertfeld& f : felder)
        if (f.monatsreihe) k.push_back(f.schluessel);
    return k;
}

// Each list keeps its length, so a series of 36 months becomes 36 zeros. A key that is absent or
// holds no list stays as it is.
void nulleReihen(Json& position, const std::vector<Wertfeld>& felder)
{
    for (const std::string& k : reihenSchluessel(felder))
        if (position.contains(k) && position[k].is_array())
            position[k] = Json(std::vector<double>(position[k].size(), 0.0));
}

} // namespace

QPointer<QWidget> bildschirmVon(const Kontext& kontext, QWidget* sonst)
{
    return kontext.element ? kontext.element : QPointer<QWidget>(sonst);
}

int haengeUnterpositionAn(Json& dokument, const PositionsListe& liste, int zeile)
{
    // The pointer leads into the document under edit, so it is good only within this one update.
    Json* p = positionAn(dokument, liste.pfad, zeile);
    if (!p || !p->is_object()) return -1;
    // Built from the row before the list is touched; it takes the row's VAT rate and series
    // lengths from there.
    Json neu = neueUnterposition(*p, werteFelder(liste));
    // A missing key or a value of another type is replaced by an empty list, as push_back needs an
    // array.
    if (!p->contains("unterpositionen") || !(*p)["unterpositionen"].is_array())
        (*p)["unterpositionen"] = Json::array();
    (*p)["unterpositionen"].push_back(std::move(neu));
    // The new entry is last: with two sub-positions already present the result is 2.
    return static_cast<int>((*p)["unterpositionen"].size()) - 1;
}

void schreibePositionsAenderung(Json& dokument, const PositionsListe& liste, int zeile,
                                std::optional<int> unterIndex, const PositionsErgebnis& e)
{
    const std::vector<Wertfeld> felder = werteFelder(liste);
    // The row is needed even when a sub-position is the target, because a removal changes the list
    // that the row holds.
    Json* row = positionAn(dokument, liste.pfad, zeile);
    if (!row || !row->is_object()) return;
    if (e.entfernen) {
        if (unterIndex) {
            // Indexing a missing key creates it with null; the erase below takes that away again.
            Json& unter = (*row)["unterpositionen"];
            if (unter.is_array() && *unterIndex >= 0 && *unterIndex < static_cast<int>(unter.size()))
                unter.erase(static_cast<std::size_t>(*unterIndex));
            // An empty list is dropped along with its key, so a row that lost its last
            // sub-position is a plain row again.
            if (!unter.is_array() || unter.empty()) row->erase("unterpositionen");
        } else {
            // The row object stays in the list. Erasing it would shift the index of the rows
            // behind it, and the help keys "pos.<pfad>.<r>" are built from that index.
            row->erase("unterpositionen");
            nulleReihen(*row, felder);
        }
        return;
    }
    Json* ziel = unterIndex ? positionAn(dokument, liste.pfad, zeile, unterIndex) : row;
    if (!ziel || !ziel->is_object()) return;
    // Read before the result is written, since writing replaces the name and a split has to give
    // the row its old one back.
    const Json vorher = ziel->value("name", Json(nullptr));
    schreibePositionsErgebnis(*ziel, e, felder, istErloesTabelle(liste.pfad));
    if (e.aufteilen && !unterIndex) {
        // Copied after the write, so the first sub-position receives the values just entered,
        // together with the new name, rate and term.
        Json kopie = *row;
        // Sub-positions go one level deep, so the copy must not carry a list of its own.
        kopie.erase("unterpositionen");
        (*row)["unterpositionen"] = Json::array({kopie});
        // A row that had no name loses the key the write gave it, instead of storing null.
        if (vorher.is_null())
            row->erase("name");
        else
            (*row)["name"] = vorher;
        // The amounts now live in the sub-position. The row's own lists stay at full length, as
        // zeros.
        nulleReihen(*row, felder);
        // Increase and season went along with the copy and belong to its values, not to the zeroed
        // row.
        row->erase("steigerung");
        row->erase("saison");
    }
}

void schreibeMonatswerte(Json& dokument, const PositionsListe& liste, int zeile,
                         std::optional<int> unterIndex, const PositionsErgebnis& e,
                         const std::map<std::string, std::vector<double>>& listen)
{
    // Without an index this is the row itself, otherwise the sub-position. If either has gone in
    // the meantime, nothing is written.
    Json* ziel = positionAn(dokument, liste.pfad, zeile, unterIndex);
    if (!ziel || !ziel->is_object()) return;
    (*ziel)["name"] = e.name;
    // Staff positions are edited without VAT, so the result has no rate and a stored one is left
    // alone.
    if (e.ustSatz) (*ziel)["ustSatz"] = *e.ustSatz;
    setzeZahlungsziel(*ziel, e.zahlungsziel, istErloesTabelle(liste.pfad));
    // Each list replaces the stored series as a whole; series that are not in the map keep their
    // values.
    for (const auto& [k, werte] : listen)
        (*ziel)[k] = werte;
    // Three cases: no value leaves the stored season as it is, 0 removes it, and any other number
    // is stored as the template year.
    if (e.saison) {
        if (*e.saison == 0)
            ziel->erase("saison");
        else
            (*ziel)["saison"] = *e.saison;
    }
    // Asked after the season step, so a season left in place there counts too. The object is built
    // anew, which drops rates the user has cleared; without a season the increase is removed
    // altogether.
    if (ziel->contains("saison") && !e.steigerung.empty()) {
        Json s = Json::object();
        for (const auto& [k, r] : e.steigerung)
            s[k] = r;
        (*ziel)["steigerung"] = s;
    } else {
        ziel->erase("steigerung");
    }
}

void bearbeitePosition(const TabellenBezug& bezug, int zeile, bool istNeu,
                       std::optional<std::string> anzeigename, std::optional<int> unterIndex)
{
    const PlanPtr plan = aktuellerPlan(bezug);
    if (!plan) return;
    const PositionsListe& liste = bezug.liste;
    const Json* row = positionAn(plan->dokument(), liste.pfad, zeile);
    if (!row || !row->is_object()) return;
    const std::vector<Wertfeld> felder = werteFelder(liste);
    // A new sub-position arrives with an index of -1, which addresses no entry; the flag keeps
    // that index away from the lookup below.
    const bool neueUnter = istNeu && unterIndex.has_value();
    const Json* vorhanden = neueUnter ? nullptr : positionAn(plan->dokument(), liste.pfad, zeile, unterIndex);
    if (!neueUnter && !vorhanden) return;
    // A copy in both cases: either a zero sub-position that is not in the plan yet, or the stored
    // values.
    const Json position = neueUnter ? neueUnterposition(*row, felder) : *vorhanden;
    // Row indices start at 0 and display numbers at 1, so row 4 without a name is shown as number
    // 5.
    const std::string name = anzeigename.value_or(positionsAnzeigename(*row, zeile + 1));

    std::string titel;
    if (neueUnter)
        titel = uebersetze("Neue Unterposition: {0}", {name});
    else if (unterIndex)
        titel = uebersetze("Unterposition: {0}", {name});
    else if (istNeu)
        titel = uebersetze("Neue Position: {0}", {bezug.titel});
    else
        titel = name; // the row's own name says which line is changed

    std::optional<int> abMonat;
    // With no values to start from, the first month of the shown year is proposed: year 2 gives
    // month 24. For year 0 it stays empty, and the editor falls back to the month in which the
    // plan starts.
    if (istNeu || !hatWerte(position, liste.art)) {
        if (liste.jahr != 0) abMonat = 12 * liste.jahr;
    } else {
        abMonat = ersterMonatMitWert(position, liste);
    }

    PositionsEditorOptionen o;
    o.abMonat = abMonat;
    o.hilfeSchluessel = editorHilfe(liste);
    o.mitUst = liste.art != PositionsArt::personal;
    o.entfernbar = !istNeu;
    o.mitMonatswerten = true;
    // Offered for rows but not for sub-positions, which keeps the nesting at one level.
    o.aufteilbar = unterpositionenErlaubt(liste.pfad) && !unterIndex;
    o.istErloes = istErloesTabelle(liste.pfad);
    // A row with sub-positions takes its amounts from them, so a season of its own is not offered.
    o.mitSaison = !hatUnterpositionen(position);

    // Copied for the callback, which runs long after this function and its reference parameter are
    // gone.
    const TabellenBezug b = bezug;
    oeffnePositionsEditor(
        bezug.kontext, positionsHilfeText(liste.pfad, zeile), felder, liste.art != PositionsArt::personal,
        plan, titel, position, o,
        [b, zeile, unterIndex, neueUnter, name, felder](std::optional<PositionsErgebnis> e) {
            if (!e || !lebt(b)) return;
            std::optional<int> u = unterIndex;
            // A new sub-position without a single number is not added, which also ends the chain
            // of editors after a split. The way to the month-values editor is exempt, because the
            // numbers may still be entered there.
            if (neueUnter && !e->monatswerteBearbeiten) {
                bool alleNull = true;
                for (const Wertfeld& f : felder)
                    if (f.monatsreihe) {
                        const auto w = e->werte.find(f.schluessel);
                        alleNull = alleNull && (w == e->werte.end() || w->second == 0);
                    }
                if (alleNull) return;
            }
            if (neueUnter) {
                // Appending comes first, since both ways below look the sub-position up by its
                // index. The index is taken inside the update and stays -1 if the row has
                // vanished.
                int index = -1;
                aktualisiere(b, [&](Json& d) { index = haengeUnterpositionAn(d, b.liste, zeile); });
                if (index < 0) return;
                u = index;
            }
            if (e->monatswerteBearbeiten) {
                bearbeiteMonatswerte(b, zeile, *e, u);
                return;
            }
            aktualisiere(b, [&](Json& d) { schreibePositionsAenderung(d, b.liste, zeile, u, *e); });
            // The editor of the next sub-position opens once this sheet has gone.
            if (e->aufteilen && !unterIndex)
                QTimer::singleShot(0, [b, zeile, name] {
                    // Checked again because the timer runs later, when the screen may be closed.
                    // The index -1 asks for a new sub-position, whose editor offers no further
                    // split.
                    if (lebt(b)) bearbeitePosition(b, zeile, true, name, -1);
                });
        });
}

void bearbeiteMonatswerte(const TabellenBezug& bezug, int zeile, const PositionsErgebnis& e,
                          std::optional<int> unterIndex)
{
    const PlanPtr plan = aktuellerPlan(bezug);
    if (!plan) return;
    const Json* position = positionAn(plan->dokument(), bezug.liste.pfad, zeile, unterIndex);
    if (!position) return;
    const std::string name = trimmeLeerraum(e.name);
    // A position without a real name is headed by the title of its table.
    const std::string titel = name.empty() || name == "-" ? bezug.titel : e.name;
    const PositionsArt art = bezug.liste.art;
    const std::vector<Wertfeld> felder = werteFelder(bezug.liste);
    // The editor starts from what the position editor's fields were changed to, so nothing typed
    // there is lost; the plan changes only with the month-values editor's "Übernehmen".
    Json kopie = *position;
    // Changes only the local copy, so the plan in the store still holds the old values while the
    // editor is open.
    schreibeGeaenderteWerte(kopie, e, felder);
    const TabellenBezug b = bezug;
    oeffneMonatswerteEditor(
        bezug.kontext, plan, titel, kopie, felder, bezug.liste.jahr,
        [kopie, art](const WerteListen& listen, int monat) {
            // The amount of a month is worked out on a throwaway copy with the lists as they
            // currently stand, so fields that are not monthly, such as a rate, still enter the
            // sum.
            Json p = kopie;
            for (const auto& [k, w] : listen)
                p[k] = w;
            return positionsMonatsbetrag(p, art, monat);
        },
        [b, zeile, unterIndex, e](std::optional<WerteListen> listen) {
            if (!listen || !lebt(b)) return;
            // The earlier editor's result is written in the same update as the lists, so name, VAT
            // and term change together with the months.
            aktualisiere(b, [&](Json& d) { schreibeMonatswerte(d, b.liste, zeile, unterIndex, e, *listen); });
        });
}

QWidget* umbenennePosition(const TabellenBezug& bezug, int zeile, const std::string& name)
{
    const std::string bisher = trimmeLeerraum(name);
    const EingabeDialog d = baueEingabeDialog(fensterVon(bezug.kontext), uebersetze("Bezeichnung ändern"),
                                              QStringLiteral("umbenennen"));
    QDialog* dialog = d.dialog;
    auto* zeileFeld = new QHBoxLayout;
    auto* feldSpalte = new QVBoxLayout;
    auto* bez = new QLabel(q(uebersetze("Bezeichnung")));
    bez->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
    feldSpalte->addWidget(bez);
    // "-" stands for no name, so the field starts empty instead of showing the dash.
    auto* feld = new QLineEdit(q(bisher == "-" ? std::string() : bisher));
    feld->setObjectName(QStringLiteral("umbenennen_feld"));
    feld->setMinimumWidth(360);
    feldSpalte->addWidget(feld);
    zeileFeld->addLayout(feldSpalte, 1);
    zeileFeld->addWidget(new HilfeKnopf(bezug.kontext, uebersetze("Bezeichnung ändern"), {"info.33"}), 0,
                         Qt::AlignBottom);
    d.inhalt->addLayout(zeileFeld);
    QObject::connect(feld, &QLineEdit::returnPressed, dialog, &QDialog::accept);
    const TabellenBezug b = bezug;
    QObject::connect(dialog, &QDialog::accepted, dialog, [b, zeile, feld, bisher] {
        const std::string neu = trimmeLeerraum(feld->text().toStdString());
        // Both sides are trimmed, so a change in outer spaces alone writes nothing.
        if (neu.empty() || neu == bisher || !lebt(b)) return;
        aktualisiere(b, [&](Json& d) {
            if (Json* p = positionAn(d, b.liste.pfad, zeile); p && p->is_object()) (*p)["name"] = neu;
        });
    });
    // Opens without blocking; the answer arrives through the accepted signal above.
    dialog->open();
    feld->setFocus();
    return dialog;
}

QWidget* waehleFreiePosition(const TabellenBezug& bezug, const std::vector<int>& freieZeilen)
{
    const PlanPtr plan = aktuellerPlan(bezug);
    if (!plan || freieZeilen.empty()) return nullptr;
    // Points into the document of `plan`, which has to stay held while the rows are read.
    const Json* liste = positionenAm(plan->dokument(), bezug.liste.pfad);
    if (!liste) return nullptr;
    std::vector<int> angeboten;
    std::set<std::string> namen;
    for (int r : freieZeilen) {
        if (r < 0 || r >= static_cast<int>(liste->size())) continue;
        // The set refuses a name it already has, so of several rows with the same name the first
        // is offered. Unnamed rows carry their number in the display name and so remain apart.
        if (namen.insert(positionsAnzeigename((*liste)[static_cast<std::size_t>(r)], r + 1)).second)
            angeboten.push_back(r);
    }
    const std::string pfad = pfadText(bezug.liste.pfad);

    auto* blatt = new UntenBlatt(fensterVon(bezug.kontext), 0.8, 20);
    blatt->setObjectName(QStringLiteral("freie_positionen"));
    QVBoxLayout* spalte = blatt->spalte();
    spalte->setSpacing(8);
    auto* kopf = new QWidget;
    auto* kopfZeile = new QHBoxLayout(kopf);
    kopfZeile->setContentsMargins(0, 0, 0, 0);
    const std::string kopfText = uebersetze("Position wählen: {0}", {bezug.titel});
    auto* titel = new QLabel(q(kopfText));
    titel->setTextFormat(Qt::PlainText);
    titel->setWordWrap(true);
    titel->setFont(themaSchrift(18, QFont::Bold));
    titel->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelblau.name()));
    kopfZeile->addWidget(titel, 1);
    Kontext k = bezug.kontext;
    k.element = nullptr;
    kopfZeile->addWidget(new HilfeKnopf(k, kopfText, {"info.76"}));
    spalte->addWidget(kopf);

    // The table's text is shown once at the top, and only if some offered row has no text of its
    // own; otherwise the rows explain themselves.
    bool ohneEigenenText = false;
    for (int r : angeboten)
        ohneEigenenText = ohneEigenenText || !hilfeText("pos." + pfad + "." + std::to_string(r));
    if (const auto gruppe = hilfeText("pos." + pfad); gruppe && ohneEigenenText) {
        auto* l = new QLabel(q(*gruppe));
        l->setObjectName(QStringLiteral("gruppen_erklaerung"));
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setFont(themaSchrift(13));
        l->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
        spalte->addWidget(l);
    }
    const TabellenBezug b = bezug;
    // Shared between the rows and the closing handler; -1 means that nothing was chosen.
    auto gewaehlt = std::make_shared<int>(-1);
    for (int r : angeboten) {
        ListenZeile::Teile teile;
        teile.titel =
            ListenZeile::fetterTitel(q(positionsAnzeigename((*liste)[static_cast<std::size_t>(r)], r + 1)));
        if (const auto t = hilfeText("pos." + pfad + "." + std::to_string(r))) teile.untertitel = q(*t);
        auto* z = new ListenZeile(teile, [blatt, gewaehlt, r] {
            *gewaehlt = r;
            blatt->done(QDialog::Accepted);
        });
        z->setObjectName(q("freie_zeile_" + std::to_string(r)));
        spalte->addWidget(z);
    }
    // The editor opens after the sheet has finished, so the two are not stacked. Dismissing the
    // sheet leaves -1 and opens nothing.
    QObject::connect(blatt, &QDialog::finished, blatt, [b, gewaehlt](int) {
        if (*gewaehlt >= 0 && lebt(b)) bearbeitePosition(b, *gewaehlt, true);
    });
    blatt->open();
    return blatt;
}

} // namespace kwx
