/*
 * Gives the shared page frame its contents: each page constructor hands EingabeSeite a hint, help
 * keys and a function that makes the groups for one year, and the frame calls that function again
 * on each rebuild. The tables find their rows by a path of keys into the plan document, so one
 * table class serves all the pages. The commission tile reads its figures from the plan and opens
 * an editor, whose result is written to the plan store under the plan's id. The builders
 * registered at the end connect the pages to the plan view.
 */
#include "input/eingabe_seiten.h"

#include "calc/kontostand.h"
#include "core/formatierung.h"
#include "core/plan_speicher.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/qt_text.h"
#include "core/uebersetzung.h"
#include "input/erlaeuterung_karte.h"
#include "input/listen_zeile.h"
#include "input/positionen_bearbeiten.h"
#include "input/positions_editor.h"
#include "input/positions_tabelle.h"
#include "input/zahlungsziel.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/karte.h"
#include "shell/hilfe/hilfe.h"
#include "shell/plan/seiten_fabrik.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kwx {

namespace {

// The path is the chain of keys from the document root to the list, for example {"kosten",
// "raumkosten"} for a nested one and {"erloese"} for a top-level one.
PositionsTabelle* tabelle(const Kontext& k, const PlanPtr& p, const SeitenZustandPtr& z, std::string titel,
                          std::vector<std::string> pfad, PositionsArt art, int jahr,
                          std::vector<std::string> hilfe)
{
    return new PositionsTabelle(k, p, std::move(titel), PositionsListe{std::move(pfad), art, jahr},
                                std::move(hilfe), z);
}

} // namespace

// The list is built once, on the first call, but the titles are functions and not strings, so each
// call to titel() translates anew and follows a change of language. The keys must match those
// under `kosten` in the plan document, or the category gets no table.
const std::vector<KostenKategorie>& kostenKategorien()
{
    static const std::vector<KostenKategorie> k = {
        {"raumkosten", [] { return uebersetze("Raumkosten"); }},
        {"fahrzeugkosten", [] { return uebersetze("Fahrzeug- und Reisekosten"); }},
        {"kommunikation", [] { return uebersetze("Kommunikation, Marketing, Büro"); }},
        {"versicherungen", [] { return uebersetze("Versicherungen und Beiträge"); }},
        {"reparatur", [] { return uebersetze("Wartung und Reparaturen"); }},
        {"warenabgabe", [] { return uebersetze("Lager und Versand"); }},
        {"sonstigeKosten", [] { return uebersetze("Sonstige Kosten"); }}};
    return k;
}

// The group function already runs inside the EingabeSeite constructor, before this class's body.
// It therefore captures copies of the context, plan and state and must not use `this`. The object
// name set in the body replaces the one given by the base class.
ErloeseSeite::ErloeseSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand, QWidget* eltern)
    : EingabeSeite(
          kontext, plan,
          uebersetze(
              "Den Provisionssatz für Vertriebspartner legst du je Erlösposition im Feld „Provision“ fest "
              "(0 % = keine Provision)."),
          [kontext, plan, zustand](int jahr) {
              // The order in the vector is the order on the page. A year switch calls this again,
              // so the widgets are new each time and should hold nothing that has to outlast a
              // rebuild.
              return std::vector<QWidget*>{tabelle(kontext, plan, zustand, uebersetze("Erlöse"), {"erloese"},
                                                   PositionsArt::mengePreis, jahr, {"4C12", "4B12"}),
                                           tabelle(kontext, plan, zustand, uebersetze("Sonstige Erträge"),
                                                   {"sonstigeErtraege"}, PositionsArt::mengePreis, jahr,
                                                   {"4C38"}),
                                           new ErlaeuterungKarte(kontext, plan)};
          },
          uebersetze("Erlöse"), {"4C9", "4C85"}, zustand, eltern)
{
    setObjectName(QStringLiteral("erloese_seite"));
}

// With neither hint nor help keys the frame leaves out the hint row, and the page starts with the
// year selector.
WareneinsatzSeite::WareneinsatzSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand,
                                     QWidget* eltern)
    : EingabeSeite(
          kontext, plan, std::nullopt,
          [kontext, plan, zustand](int jahr) {
              return std::vector<QWidget*>{
                  tabelle(kontext, plan, zustand, uebersetze("Wareneinkauf"), {"wareneinkauf"},
                          PositionsArt::mengePreis, jahr, {"4C47"}),
                  tabelle(kontext, plan, zustand, uebersetze("Fremdleistungen"), {"fremdleistungen"},
                          PositionsArt::mengePreis, jahr, {"4C74"}),
                  provisionsKachel(kontext, plan, jahr), new ErlaeuterungKarte(kontext, plan)};
          },
          std::nullopt, {}, zustand, eltern)
{
    setObjectName(QStringLiteral("wareneinsatz_seite"));
}

KostenSeite::KostenSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand, QWidget* eltern)
    : EingabeSeite(
          kontext, plan, uebersetze("Nettobeträge je Monat. Die Vorsteuer rechnet die App aus dem USt-Satz."),
          [kontext, plan, zustand](int jahr) {
              // Walks the fixed category list and not the document, so the order on the page
              // doesn't depend on the order of the keys: a `kosten` holding sonstigeKosten and
              // raumkosten gives two tables, Raumkosten first. Keys outside the list are not
              // shown, and if `kosten` is missing or not an object, no table appears.
              std::vector<QWidget*> gruppen;
              const Json& kosten = plan->dokument().value("kosten", Json::object());
              for (const KostenKategorie& k : kostenKategorien())
                  if (kosten.is_object() && kosten.contains(k.schluessel))
                      gruppen.push_back(tabelle(kontext, plan, zustand, k.titel(), {"kosten", k.schluessel},
                                                PositionsArt::betrag, jahr, {}));
              return gruppen;
          },
          uebersetze("Betriebliche Kosten"), {"4C91"}, zustand, eltern)
{
    setObjectName(QStringLiteral("kosten_seite"));
}

// The frame gets a hint but no help keys, so the hint row has no button; the help keys go to the
// table instead.
PersonalSeite::PersonalSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand, QWidget* eltern)
    : EingabeSeite(
          kontext, plan,
          uebersetze(
              "Bruttogehalt je Person und Monat. Die Sozialabgaben des Arbeitgebers kommen als Prozentsatz "
              "hinzu."),
          [kontext, plan, zustand](int jahr) {
              return std::vector<QWidget*>{tabelle(kontext, plan, zustand, uebersetze("Stellen"),
                                                   {"personal"}, PositionsArt::personal, jahr,
                                                   {"4C205", "4D205", "4E205", "4B205"})};
          },
          std::nullopt, {}, zustand, eltern)
{
    setObjectName(QStringLiteral("personal_seite"));
}

// The total is computed while the tile is built, so the figure belongs to the given year and stays
// fixed until the next rebuild makes a new tile.
QWidget* provisionsKachel(const Kontext& kontext, const PlanPtr& plan, int jahr)
{
    const std::string titelText = uebersetze("Vermittlerprovision");
    QWidget* titel = ListenZeile::titelMitHilfe(kontext, titelText, {"4C85", "4D85", "info.31"});

    std::string unter = uebersetze("Satz je Erlösposition (siehe Erlöse)");
    // The term is added to the subtitle only when it is above 0; at 0 the subtitle is just the
    // note on where the rate is set.
    if (const int ziel = plan->modell().provision.zahlungsziel; ziel > 0)
        unter += " · " + uebersetze("Zahlungsziel") + ": " + zahlungszielText(ziel);
    ListenZeile::Teile teile;
    teile.titel = titel;
    teile.untertitel = q(unter);
    teile.ende =
        ListenZeile::betragsText(q(formatiereBetrag(summeImPlanjahr(*plan, reihen::provision, jahr))));
    auto* zeile = new ListenZeile(teile, [kontext, plan] { oeffneProvision(kontext, plan); });
    zeile->setObjectName(QStringLiteral("provision_zeile"));
    auto* karte = new Karte(zeile, nullptr, QMargins(0, 4, 0, 4));
    karte->setObjectName(QStringLiteral("provision_kachel"));
    return karte;
}

// Shows the commission as a single position without a name field. The editor starts from a copy of
// `provision`, and the plan changes only in the callback, once a result arrives.
QDialog* oeffneProvision(const Kontext& kontext, const PlanPtr& plan)
{
    PositionsEditorOptionen o;
    o.mitName = false;
    const Json provision = plan->dokument().value("provision", Json::object());
    // The callback keeps the id and not the plan pointer, so the update is applied to the document
    // the store hands over, not to the one read when the editor opened.
    const std::string planId = plan->planId();
    const QPointer<QWidget> bildschirm = bildschirmVon(kontext, fensterVon(kontext));
    return oeffnePositionsEditor(
        kontext,
        uebersetze(
            "Den Provisionssatz legst du je Erlösposition fest (Seite Erlöse). Hier stehen Umsatzsteuer und "
            "Zahlungsziel der Provision."),
        {}, true, plan, uebersetze("Vermittlerprovision"), provision.is_object() ? provision : Json::object(),
        o, [kontext, planId, bildschirm](std::optional<PositionsErgebnis> e) {
            // Nothing is written when the editor returns no result or when the screen it was
            // opened from is gone by then.
            if (!e || !bildschirm) return;
            planSpeicherVon(kontext).aktualisierePlan(planId, [&](Json& d) {
                // A missing or malformed `provision` is first made an empty object so that the
                // fields can be set; in an existing one the other keys stay as they are.
                if (!d.contains("provision") || !d["provision"].is_object()) d["provision"] = Json::object();
                Json& p = d["provision"];
                // A result without a VAT rate leaves the stored rate untouched, while the payment
                // term is passed on in either case.
                if (e->ustSatz) p["ustSatz"] = *e->ustSatz;
                setzeZahlungsziel(p, e->zahlungsziel);
            });
        });
}

// Each builder creates a new page without a parent, so the caller has to place it in a widget
// tree. The page-opening callback stays unnamed because these pages don't use it.
void verdrahteEingabeSeiten()
{
    setzeSeitenBauer(PlanSeite::erloese, [](const Kontext& k, const PlanPtr& p, const OeffneSeite&,
                                            const SeitenZustandPtr& z) { return new ErloeseSeite(k, p, z); });
    setzeSeitenBauer(PlanSeite::wareneinsatz,
                     [](const Kontext& k, const PlanPtr& p, const OeffneSeite&, const SeitenZustandPtr& z) {
                         return new WareneinsatzSeite(k, p, z);
                     });
    setzeSeitenBauer(PlanSeite::kosten, [](const Kontext& k, const PlanPtr& p, const OeffneSeite&,
                                           const SeitenZustandPtr& z) { return new KostenSeite(k, p, z); });
    setzeSeitenBauer(PlanSeite::personal,
                     [](const Kontext& k, const PlanPtr& p, const OeffneSeite&, const SeitenZustandPtr& z) {
                         return new PersonalSeite(k, p, z);
                     });
}

} // namespace kwx
