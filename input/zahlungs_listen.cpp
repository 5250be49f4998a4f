/*
 * Shows and edits the dated payment lists that the plan document holds as JSON arrays, one array
 * per kind. zahlungenAbschnitt turns each entry into a row; a tap on a row or on the add tile
 * opens the sheet of bearbeiteZahlung with the entry's position or with none. The sheet's
 * callbacks share one state object, and its result goes to wendeZahlungAn inside bearbeitePlan,
 * where it enters the list before the list is sorted. The readers betragVon, textVon, listeVon and
 * monatVonDatum accept malformed entries and answer with 0, an empty text, an empty list or none,
 * so the rows need no checks of their own.
 */
#include "input/zahlungs_listen.h"

#include "core/datum.h"
#include "core/formatierung.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/qt_text.h"
#include "core/qt/symbole.h"
#include "core/runden.h"
#include "core/uebersetzung.h"
#include "core/waehrung.h"
#include "input/form_elemente.h"
#include "input/gruendungszuschuss_rechner.h"
#include "input/listen_zeile.h"
#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/eingabezahl.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/formular_blatt.h"
#include "shell/bausteine/karte.h"
#include "shell/bausteine/schalter_zeile.h"
#include "shell/bausteine/unten_blatt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <set>

namespace kwx {

namespace {

// The calculator row of the start-up grant: the icon in front of a bold title and its line.
QWidget* rechnerZeile(const Kontext& kontext, QWidget* seite, const PlanPtr& plan)
{
    auto* titel = new QWidget;
    auto* reihe = new QHBoxLayout(titel);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(14);
    reihe->addWidget(new SymbolAnzeige(Symbol::rechner, farbe::blau, 24), 0, Qt::AlignVCenter);
    auto* texte = new QVBoxLayout;
    texte->setSpacing(2);
    texte->addWidget(ListenZeile::fetterTitel(q(uebersetze("Gründungszuschuss berechnen"))));
    auto* zeile2 =
        new QLabel(q(uebersetze("Aus dem Arbeitslosengeld, für Gründungen aus der Arbeitslosigkeit")));
    zeile2->setTextFormat(Qt::PlainText);
    zeile2->setWordWrap(true);
    zeile2->setFont(themaSchrift(13));
    zeile2->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
    texte->addWidget(zeile2);
    reihe->addLayout(texte, 1);
    ListenZeile::Teile teile;
    teile.titel = titel;
    // Becomes null when the page is destroyed, so a tap that arrives later finds no page and does
    // nothing.
    QPointer<QWidget> s(seite);
    auto* z = new ListenZeile(teile, [kontext, s, plan] {
        if (s) berechneGruendungszuschuss(kontext, s, plan);
    });
    z->setObjectName(QStringLiteral("gz_rechner"));
    return z;
}

// The switch takes its position from the model but writes to the document through bearbeitePlan.
// Its title doubles as the title of the help.
QWidget* ueberschussSchalter(const Kontext& kontext, QWidget* seite, const PlanPtr& plan)
{
    const bool an = plan->modell().gzUeberschussEinlage;
    const std::string titel = uebersetze("Überschuss als Privateinlage im Unternehmen belassen");
    QPointer<QWidget> s(seite);
    auto* schalter = new SchalterZeile(
        titel,
        an ? uebersetze("Übersteigt der Zuschuss den persönlichen Bedarf, bleibt der Rest im Unternehmen.")
           : uebersetze(
                 "Aus: Übersteigt der Zuschuss den persönlichen Bedarf, wird der Rest privat entnommen."),
        an, [kontext, s, plan](bool neu) {
            if (!s) return;
            bearbeitePlan(*plan, kontext, [neu](Json& d) {
                // Off is stored as a missing key, not as false.
                if (neu)
                    d["gzUeberschussEinlage"] = true;
                else
                    d.erase("gzUeberschussEinlage");
            });
        });
    schalter->setObjectName(QStringLiteral("gz_ueberschuss_einlage"));
    auto* feld = new FeldMitHilfe(kontext, schalter, titel, {"info.111"});
    feld->setContentsMargins(16, 4, 8, 4);
    return feld;
}

} // namespace

// Any kind other than the first three falls through to the title of the other payments, so a new
// kind needs its own line here and in zahlungsArtHilfe.
std::string zahlungsArtTitel(const std::string& art)
{
    if (art == "eigenmittel") return uebersetze("Eigenmittel");
    if (art == "gruenderzuschuss") return uebersetze("Gründungszuschuss aus ALG 1 (§§ 93, 94 SGB III)");
    if (art == "sonstigeEinzahlungen") return uebersetze("Sonstige Einzahlungen");
    return uebersetze("Sonstige Auszahlungen");
}

std::vector<std::string> zahlungsArtHilfe(const std::string& art)
{
    if (art == "eigenmittel") return {"info.44"};
    if (art == "gruenderzuschuss") return {"info.45"};
    if (art == "sonstigeEinzahlungen") return {"info.50"};
    return {"info.51"};
}

const Json& listeVon(const Json& objekt, const std::string& schluessel)
{
    // Static because the function returns a reference, which must stay valid when there is no list
    // to refer to. Otherwise the result points into `objekt` and must not outlive it.
    static const Json leer = Json::array();
    const auto l = objekt.find(schluessel);
    return l != objekt.end() && l->is_array() ? *l : leer;
}

// Only a JSON number is read: an amount stored as the text "100" counts as 0 too.
double betragVon(const Json& zahlung)
{
    if (!zahlung.is_object()) return 0;
    const auto b = zahlung.find("betrag");
    return b != zahlung.end() && b->is_number() ? b->get<double>() : 0.0;
}

std::string textVon(const Json& eintrag, const char* schluessel)
{
    if (!eintrag.is_object()) return {};
    const auto t = eintrag.find(schluessel);
    return t != eintrag.end() && t->is_string() ? t->get<std::string>() : std::string();
}

std::optional<int> monatVonDatum(const Plan& plan, const Json& datum)
{
    if (!datum.is_string()) return std::nullopt;
    // monatImPlan throws on a text it cannot read. Callers need an optional instead, so that they
    // can show the raw text or fall back to another month.
    try {
        return plan.monatImPlan(datum.get<std::string>());
    } catch (const std::exception&) {
        return std::nullopt; // a text that is no date
    }
}

double bruchteilAusProzent(std::string_view text)
{
    // Twelve decimals keep what a person types and drop the error of the division, which for "5,2"
    // sits in the 18th decimal.
    return rundeKaufmaennisch(leseEingabezahl(text) / 100, 12);
}

void sortiereNachDatum(Json& liste)
{
    if (!liste.is_array()) return;
    // Comparing texts works because year, month and day stand in this order with leading zeros:
    // "2025-09-01" comes before "2025-10-01". An entry without a date text compares as empty and
    // moves to the front.
    std::stable_sort(liste.begin(), liste.end(),
                     [](const Json& a, const Json& b) { return textVon(a, "datum") < textVon(b, "datum"); });
}

Json& wendeListenEintragAn(Json& dokument, const std::string& schluessel, std::optional<int> index,
                           const Json& ergebnis)
{
    // The access adds a null value for a missing key; the next line turns that, and any other
    // value that is no list, into an empty list.
    Json& liste = dokument[schluessel];
    if (!liste.is_array()) liste = Json::array();
    // With three entries the positions 0 to 2 are in range. An index outside leaves the list as it
    // is, for a removal and for a replacement alike.
    const bool imBereich = index && *index >= 0 && *index < static_cast<int>(liste.size());
    // The type check comes first because value() throws on anything but an object. A marker
    // without an index removes nothing, and it is not appended as if it were a payment.
    if (ergebnis.is_object() && ergebnis.value("entfernen", false)) {
        if (imBereich) liste.erase(liste.begin() + *index);
    } else if (!index) {
        liste.push_back(ergebnis);
    } else if (imBereich) {
        liste[static_cast<std::size_t>(*index)] = ergebnis;
    }
    return liste;
}

void wendeZahlungAn(Json& dokument, const std::string& art, std::optional<int> index, const Json& ergebnis)
{
    // Sorting can move the entry: with January, March and May, changing index 0 to April gives
    // March, April, May, and the entry now stands at 1. An index taken before this call must not
    // be used after it.
    sortiereNachDatum(wendeListenEintragAn(dokument, art, index, ergebnis));
}

QWidget* zahlungenAbschnitt(const Kontext& kontext, QWidget* seite, const PlanPtr& plan,
                            const std::string& art)
{
    const Json& liste = listeVon(plan->dokument(), art);
    const bool zuschuss = art == "gruenderzuschuss";
    std::vector<QWidget*> zeilen;
    if (zuschuss) zeilen.push_back(rechnerZeile(kontext, seite, plan));
    QPointer<QWidget> s(seite);
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const Json& z = liste[i];
        // An entry whose date cannot be read shows its stored text as the title, so it stays
        // visible and can still be opened.
        const std::optional<int> monat =
            monatVonDatum(*plan, z.is_object() ? z.value("datum", Json()) : Json());
        ListenZeile::Teile teile;
        teile.titel =
            ListenZeile::fetterTitel(q(monat ? monatKurzMitJahr(*plan, *monat) : textVon(z, "datum")));
        teile.ende = ListenZeile::betragsText(q(formatiereBetrag(betragVon(z))));
        const int index = static_cast<int>(i);
        // Keeps the kind and the position, not the entry itself: bearbeiteZahlung looks it up in
        // the document again and checks the position.
        auto* zeile = new ListenZeile(teile, [kontext, s, plan, art, index] {
            if (s) bearbeiteZahlung(kontext, s, plan, art, index);
        });
        zeile->setObjectName(q("zahlung_" + art + "_" + std::to_string(i)));
        zeilen.push_back(zeile);
    }
    // The surplus question arises only when a grant payment exists and the personal costs are
    // carried over into the plan.
    if (zuschuss && !liste.empty() && plan->modell().privatUebernehmen)
        zeilen.push_back(ueberschussSchalter(kontext, seite, plan));
    // With 15 payments the tile still adds one; from 16 on it states the limit and gets no action.
    HinzufuegenKachel* kachel = nullptr;
    if (static_cast<int>(liste.size()) < hoechstZahlungenJeArt)
        kachel = new HinzufuegenKachel(uebersetze("Zahlung hinzufügen"), [kontext, s, plan, art] {
            if (s) bearbeiteZahlung(kontext, s, plan, art, std::nullopt);
        });
    else
        kachel = new HinzufuegenKachel(
            uebersetze("Höchstens {0} Zahlungen", {std::to_string(hoechstZahlungenJeArt)}), nullptr);
    kachel->setObjectName(q("zahlung_neu_" + art));
    zeilen.push_back(kachel);
    auto* abschnitt = new KartenAbschnitt(kontext, zahlungsArtTitel(art), zeilen, zahlungsArtHilfe(art));
    abschnitt->setObjectName(q("abschnitt_" + art));
    return abschnitt;
}

QDialog* bearbeiteZahlung(const Kontext& kontext, QWidget* seite, const PlanPtr& plan, const std::string& art,
                          std::optional<int> index)
{
    const Json& liste = listeVon(plan->dokument(), art);
    // A position outside the list opens no sheet and returns null, so a caller that uses the
    // result has to check it.
    if (index && (*index < 0 || *index >= static_cast<int>(liste.size()))) return nullptr;

    struct Werte
    {
        int monat = 0;
        std::string betrag;
        std::set<int> andereMonate; // taken once when the sheet opens
    };
    // Held by a shared pointer because the sheet's callbacks still use it after this function has
    // returned.
    auto werte = std::make_shared<Werte>();
    // Month indexes count from 0, so a start in March gives 2. This is the first guess for a new
    // payment and the fallback for an entry whose date cannot be read.
    werte->monat = plan->modell().startDate.monat - 1;
    if (index) {
        const Json& z = liste[static_cast<std::size_t>(*index)];
        werte->monat =
            monatVonDatum(*plan, z.is_object() ? z.value("datum", Json()) : Json()).value_or(werte->monat);
        werte->betrag = zahlAlsEingabetext(betragVon(z));
    }
    // The edited entry is left out, or its own month would count as taken and the hint would show
    // at once. Entries without a readable date block no month.
    for (std::size_t i = 0; i < liste.size(); ++i)
        if (!index || static_cast<int>(i) != *index)
            if (auto m =
                    monatVonDatum(*plan, liste[i].is_object() ? liste[i].value("datum", Json()) : Json()))
                werte->andereMonate.insert(*m);
    // A new payment starts in the first month from the start that has none of this kind yet.
    if (!index)
        while (werte->andereMonate.count(werte->monat) && werte->monat + 1 < plan->modell().years * 12)
            ++werte->monat;

    const std::string titel = zahlungsArtTitel(art);
    BlattInhalt inhalt = [plan, werte, titel, art](const Kontext& blattKontext,
                                                   std::function<void()> auffrischen) {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("zahlung_dialog"));
        auto* spalte = new QVBoxLayout(w);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);
        spalte->addWidget(
            new MonatsAuswahl(*plan, uebersetze("Monat"), werte->monat, 0, [werte, auffrischen](int m) {
                werte->monat = m;
                auffrischen();
            }));
        spalte->addSpacing(12);
        auto* feld = new ZahlFeld(uebersetze("Betrag"), std::string(waehrungsSymbol(aktuelleWaehrung())),
                                  werte->betrag, true);
        feld->eingabe()->setObjectName(QStringLiteral("zahlung_betrag"));
        // What a founder types first is the amount; the month is mostly right already.
        UntenBlatt::nimmtErstenFokus(feld->eingabe());
        // The hint only asks whether the amount is empty, so a refresh is needed only when that
        // changes: going from "" to "5" causes one, going from "5" to "50" does not.
        QObject::connect(feld->eingabe(), &QLineEdit::textChanged, feld,
                         [werte, auffrischen](const QString& t) {
                             // Has to be read before the next line overwrites the old text.
                             const bool warLeer = QString::fromStdString(werte->betrag).trimmed().isEmpty();
                             werte->betrag = t.toStdString();
                             if (warLeer != t.trimmed().isEmpty()) auffrischen();
                         });
        spalte->addWidget(new FeldMitHilfe(blattKontext, feld, titel, zahlungsArtHilfe(art)));
        return w;
    };
    FormularBlattExtras<Json> extras;
    // The month is checked before the amount. When all months from the start on are taken, the
    // search above stops at the last one, index 35 for three years, and the first hint shows.
    extras.hinweis = [werte]() -> std::optional<std::string> {
        if (werte->andereMonate.count(werte->monat))
            return uebersetze(
                "In diesem Monat gibt es schon eine Zahlung dieser Art. Bitte den Betrag dort ändern.");
        // An empty amount would be stored as a payment of 0.
        if (QString::fromStdString(werte->betrag).trimmed().isEmpty())
            return uebersetze("Bitte einen Betrag eingeben.");
        return std::nullopt;
    };
    // Offered only for a stored payment. The marker travels the same way as a normal result, and
    // wendeListenEintragAn tells the two apart.
    if (index) extras.entfernen = []() -> std::optional<Json> { return Json{{"entfernen", true}}; };
    QPointer<QWidget> s(seite);
    return zeigeFormularBlatt<Json>(
        kontext, inhalt, titel,
        [werte, plan]() -> std::optional<Json> {
            Json z = Json::object();
            z["datum"] = plan->datumAusMonat(werte->monat);
            z["betrag"] = leseEingabezahl(werte->betrag);
            return z;
        },
        [s, kontext, plan, art, index](std::optional<Json> ergebnis) {
            // Nothing is written without a result or once the page is gone.
            if (!ergebnis || !s) return;
            bearbeitePlan(*plan, kontext, [&](Json& d) { wendeZahlungAn(d, art, index, *ergebnis); });
        },
        std::move(extras));
}

} // namespace kwx
