/*
 * Lists the plan's investments and lets one of them be edited in a sheet. They sit in the document
 * as an array of rows, and a row's position in it is its identity: the page hands that index to
 * bearbeiteInvestition, which passes it on to schreibeInvestition. Adding fills the first free row
 * and removing empties a row, so neither step changes the length of the array. The page draws a
 * snapshot of the rows, while the sheet keeps its own state and changes the document through
 * bearbeitePlan once a result has come back.
 */
#include "input/investitionen_seite.h"

#include "calc/kontostand.h"
#include "core/formatierung.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/uebersetzung.h"
#include "core/waehrung.h"
#include "input/form_elemente.h"
#include "input/listen_zeile.h"
#include "input/zahlungs_listen.h"
#include "input/zahlungsziel.h"
#include "input/zeilen_bausteine.h"
#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/eingabezahl.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/formular_blatt.h"
#include "shell/bausteine/karte.h"
#include "shell/bausteine/oeffne_extern.h"
#include "shell/bausteine/rad_nur_mit_fokus.h"
#include "shell/bausteine/schalter_zeile.h"
#include "shell/bausteine/seiten_inhalt.h"
#include "shell/hilfe/adressen.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

namespace kwx {

namespace {

// A missing key and a value of another type, such as a number stored as text, both read as 0.
double zahlAus(const Json& zeile, const char* schluessel)
{
    const auto it = zeile.find(schluessel);
    return it != zeile.end() && it->is_number() ? it->get<double>() : 0.0;
}

std::optional<int> monatDerZeile(const Plan& plan, const Json& zeile)
{
    return monatVonDatum(plan, zeile.is_object() ? zeile.value("datum", Json()) : Json());
}

int zahlungszielDer(const Json& zeile)
{
    const double z = zahlAus(zeile, "zahlungsziel");
    return std::isfinite(z) ? static_cast<int>(std::clamp(z, 0.0, static_cast<double>(hoechstesZahlungsziel)))
                            : 0;
}

std::string jahreText(int jahre)
{
    return jahre == 1 ? uebersetze("1 Jahr") : uebersetze("{0} Jahre", {std::to_string(jahre)});
}

} // namespace

// The order matters: the sheet fills its drop-down from this list and uses the chosen position as
// an index into it. The texts are also the keys handed to uebersetze.
const std::vector<std::pair<const char*, int>>& ueblicheNutzungsdauern()
{
    static const std::vector<std::pair<const char*, int>> liste = {
        {"Computer, Notebook, Tablet, Drucker, Software", 1},
        {"Mobiltelefon", 5},
        {"Telefonanlage", 10},
        {"Kopiergerät", 7},
        {"Büromöbel", 13},
        {"Registrierkasse", 6},
        {"Pkw", 6},
        {"Lkw, Transporter", 9},
        {"Motorrad, Motorroller", 7},
        {"Fahrrad", 7},
        {"Ladeneinbauten, Schaufensteranlagen", 8},
        {"Gaststätteneinbauten", 8},
        {"Verkaufstheke", 10},
        {"Kühlschrank", 10},
        {"Geschirrspülmaschine", 7},
        {"Kamera, Fotogerät", 7},
        {"Werkstatteinrichtung", 14},
        {"Lagereinrichtung, Regale", 14},
        {"Gabelstapler", 8},
    };
    return liste;
}

// Date and price decide together; the name does not count. A removed row keeps its name but has a
// null date and a price of 0, so it is free again.
bool istInvestitionBelegt(const Json& zeile)
{
    if (!zeile.is_object()) return false;
    const auto datum = zeile.find("datum");
    return datum != zeile.end() && !datum->is_null() && zahlAus(zeile, "nettopreis") != 0.0;
}

// Copies free rows and elements that are not objects too, so that a position here is the same as
// in the document. A missing list, or a value that is not an array, gives no rows.
std::vector<Json> investitionsZeilen(const Plan& plan)
{
    const Json& d = plan.dokument();
    const auto it = d.find("investitionen");
    if (it == d.end() || !it->is_array()) return {};
    return std::vector<Json>(it->begin(), it->end());
}

// The limit of 800 itself belongs to the lower band: 800 gives 0, 800.01 gives 3. A price that is
// not above 0 gives no suggestion.
std::string nutzungsdauerVorschlag(const std::string& preisText)
{
    const double preis = leseEingabezahl(preisText);
    if (preis > 800) return "3";
    if (preis > 0) return "0";
    return "";
}

// Applies where a price above 800 is written off at once: 1200 with a life of 0 or with gwg set
// shows the hint, 1200 with 3 years and no gwg does not.
bool zeigtGwgHinweis(const std::string& preisText, const std::string& nutzungsdauerText, bool gwg)
{
    return (leseEingabezahl(nutzungsdauerText) == 0.0 || gwg) && leseEingabezahl(preisText) > 800;
}

// Overwrites one existing row. An index outside the list changes no row, which covers a list that
// has become shorter since the sheet was opened.
void schreibeInvestition(Json& dokument, const Plan& plan, int index, const InvestitionsEingabe& e)
{
    Json& liste = dokument["investitionen"];
    if (!liste.is_array() || index < 0 || static_cast<std::size_t>(index) >= liste.size()) return;
    Json& zeile = liste[static_cast<std::size_t>(index)];
    if (!zeile.is_object()) zeile = Json::object();
    // The row is emptied but stays in the array, because erasing it would shift the index of the
    // rows behind it and cost a free place. name and ustSatz remain.
    if (e.entfernen) {
        zeile["datum"] = nullptr;
        zeile["nettopreis"] = 0.0;
        zeile["afaJahre"] = 0.0;
        zeile.erase("gwg");
        zeile.erase("zahlungsziel");
        return;
    }
    zeile["name"] = e.name;
    zeile["datum"] = plan.datumAusMonat(e.monat);
    zeile["nettopreis"] = e.nettopreis;
    zeile["afaJahre"] = e.afaJahre;
    zeile["ustSatz"] = e.ustSatz;
    if (e.gwg)
        zeile["gwg"] = true;
    else
        zeile.erase("gwg");
    setzeZahlungsziel(zeile, e.zahlungsziel);
}

InvestitionenSeite::InvestitionenSeite(const Kontext& kontext, PlanPtr plan, QWidget* eltern)
    : QWidget(eltern)
{
    setObjectName(QStringLiteral("investitionen_seite"));
    const Kontext& k = kontext;
    const PlanPtr& p = plan;
    QWidget* seite = this;
    const std::vector<Json> zeilen = investitionsZeilen(*p);

    auto* liste = new QWidget;
    auto* l = new QVBoxLayout(liste);
    l->setContentsMargins(0, 4, 0, 4);
    l->setSpacing(0);
    // Holds the first free row only, so gaps left by removed investments are filled from the
    // front.
    std::optional<int> freie;
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        const Json& z = zeilen[i];
        if (!istInvestitionBelegt(z)) {
            if (!freie) freie = static_cast<int>(i);
            continue;
        }
        std::string unter;
        if (const auto m = monatDerZeile(*p, z)) unter = monatKurzMitJahr(*p, *m) + " · ";
        // gwg goes before the life: a row with gwg and 3 years is still shown as written off at
        // once. Comparing with true makes a value that is not a boolean count as not set.
        const double afa = zahlAus(z, "afaJahre");
        if (z.value("gwg", Json(false)) == true || afa == 0.0)
            unter += uebersetze("sofort abgeschrieben");
        else if (afa == 1.0)
            unter += uebersetze("1 Jahr AfA");
        else
            unter += uebersetze("{0} Jahre AfA", {formatiereZahlKurz(afa)});
        if (const int ziel = zahlungszielDer(z); ziel > 0)
            unter += " · " + uebersetze("Zahlungsziel") + ": " + zahlungszielText(ziel);
        ListenZeile::Teile teile;
        teile.titel = ListenZeile::fetterTitel(QString::fromStdString(textVon(z, "name")));
        teile.untertitel = QString::fromStdString(unter);
        teile.ende =
            ListenZeile::betragsText(QString::fromStdString(formatiereBetrag(zahlAus(z, "nettopreis"))));
        // The position in the document, not in the visible list: with only row 1 free, the second
        // line shown opens index 2.
        const int index = static_cast<int>(i);
        // k and p are references to the constructor's parameters, but capturing them by value
        // copies the objects, so the handler does not depend on those parameters after the
        // constructor has returned.
        auto* zeile =
            new ListenZeile(teile, [seite, k, p, index] { bearbeiteInvestition(seite, k, p, index); });
        zeile->setObjectName(QStringLiteral("investition_%1").arg(index));
        l->addWidget(zeile);
    }
    HinzufuegenKachel* neu = nullptr;
    // Without a free row the tile gets no handler and is therefore disabled. This also covers a
    // plan without the list, where the count shown is 0.
    if (freie) {
        const int index = *freie;
        neu = new HinzufuegenKachel(uebersetze("Investition hinzufügen"),
                                    [seite, k, p, index] { bearbeiteInvestition(seite, k, p, index); });
    } else {
        neu = new HinzufuegenKachel(uebersetze("Alle {0} Zeilen belegt", {std::to_string(zeilen.size())}),
                                    nullptr);
    }
    neu->setObjectName(QStringLiteral("investition_hinzufuegen"));
    l->addWidget(neu);

    auto* abschreibung = new QLabel(QString::fromStdString(
        uebersetze("Abschreibungen {0}: {1}", {std::to_string(p->planStartJahr()),
                                               formatiereBetrag(summeImPlanjahr(*p, "abschreibungen", 0))})));
    abschreibung->setObjectName(QStringLiteral("investitionen_abschreibung"));
    abschreibung->setTextFormat(Qt::PlainText);
    abschreibung->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    abschreibung->setFont(themaSchrift(15, QFont::Bold));
    abschreibung->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelblau.name()));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new SeitenInhalt({new AbschnittsTitel(k, uebersetze("Investitionen"),
                                              {"4C265", "4E266", "4F266", "4B266", "feld.inv.afa"}),
                          new Karte(liste, nullptr, QMargins()), abschreibung}));
}

// A free row and an index outside the list both count as new, which starts with an empty name,
// switches on the life suggestion and leaves out the remove action.
QDialog* bearbeiteInvestition(QWidget* seite, const Kontext& kontext, const PlanPtr& plan, int index)
{
    const std::vector<Json> zeilen = investitionsZeilen(*plan);
    const Json zeile = index >= 0 && static_cast<std::size_t>(index) < zeilen.size()
                           ? zeilen[static_cast<std::size_t>(index)]
                           : Json::object();
    const bool neu = !istInvestitionBelegt(zeile);

    // The three texts are presets, and typing does not change them; the current input sits in the
    // fields. The pointers to the fields turn null when the widgets are destroyed, so each use
    // tests them first.
    struct Zustand
    {
        std::string name, preis, afa;
        int monat = 0;
        double ustSatz = 0.19;
        bool gwg = false;
        int zahlungsziel = 0;
        std::string automatisch; // the life text set automatically last (new rows)
        QPointer<QLineEdit> nameFeld, preisFeld, afaFeld;
    };
    auto z = std::make_shared<Zustand>();
    // A removed row still has its old name in the document; a new entry must not take it over.
    z->name = neu ? std::string() : textVon(zeile, "name");
    z->preis = zahlAlsEingabetext(zahlAus(zeile, "nettopreis"));
    z->afa = zahlAlsEingabetext(zahlAus(zeile, "afaJahre"));
    z->monat = monatDerZeile(*plan, zeile).value_or(plan->modell().startDate.monat - 1);
    z->ustSatz =
        zeile.contains("ustSatz") && zeile["ustSatz"].is_number() ? zeile["ustSatz"].get<double>() : 0.19;
    z->gwg = zeile.value("gwg", Json(false)) == true;
    z->zahlungsziel = zahlungszielDer(zeile);
    // Equal to the preset at first, so the life field counts as untouched until its text is
    // changed.
    z->automatisch = z->afa;

    BlattInhalt inhalt = [z, plan, neu](const Kontext& k, std::function<void()> auffrischen) -> QWidget* {
        auto* nameSpalte = new QWidget;
        QVBoxLayout* ns = beschrifteteSpalte(nameSpalte, uebersetze("Bezeichnung"));
        auto* name = new QLineEdit(QString::fromStdString(z->name));
        name->setObjectName(QStringLiteral("inv_name"));
        ns->addWidget(name);
        z->nameFeld = name;

        auto* monat =
            new MonatsAuswahl(*plan, uebersetze("Kaufmonat"), z->monat, 0, [z](int m) { z->monat = m; });

        auto* preis = new ZahlFeld(uebersetze("Nettopreis"), std::string(waehrungsSymbol(aktuelleWaehrung())),
                                   z->preis);
        preis->eingabe()->setObjectName(QStringLiteral("inv_preis"));
        auto* afa = new ZahlFeld(uebersetze("Nutzungsdauer"), uebersetze("Jahre"), z->afa);
        afa->eingabe()->setObjectName(QStringLiteral("inv_afa"));
        z->preisFeld = preis->eingabe();
        z->afaFeld = afa->eingabe();

        auto* vorschlaege = mitRadNurMitFokus(new QComboBox);
        vorschlaege->setObjectName(QStringLiteral("afa_auswahl"));
        vorschlaege->setPlaceholderText(QString::fromStdString(uebersetze("Übliche Nutzungsdauer wählen")));
        vorschlaege->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        vorschlaege->setMinimumContentsLength(20);
        vorschlaege->view()->setTextElideMode(Qt::ElideRight);
        for (const auto& [text, jahre] : ueblicheNutzungsdauern())
            vorschlaege->addItem(QString::fromStdString(uebersetze(text) + " – " + jahreText(jahre)), jahre);
        vorschlaege->setCurrentIndex(-1);
        // activated fires for a choice by the user and not for setCurrentIndex, so the reset to -1
        // at the end does not call this again. Choosing "Pkw" sets the life to 6 and fills in the
        // name only if that field is blank.
        QObject::connect(vorschlaege, &QComboBox::activated, vorschlaege, [z, vorschlaege](int i) {
            if (i < 0 || !z->afaFeld || !z->nameFeld) return;
            const auto& eintrag = ueblicheNutzungsdauern()[static_cast<std::size_t>(i)];
            z->afaFeld->setText(QString::number(eintrag.second));
            if (z->nameFeld->text().trimmed().isEmpty())
                z->nameFeld->setText(QString::fromStdString(uebersetze(eintrag.first)));
            vorschlaege->setCurrentIndex(-1);
        });

        auto* link = new QPushButton(
            QString::fromStdString(uebersetze("Amtliche AfA-Tabellen (Bundesfinanzministerium)")));
        link->setObjectName(QStringLiteral("afa_tabellen"));
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        setzeKnopfSymbol(link, Symbol::extern_, farbe::blau, 18);
        link->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; text-align: left; border: none; padding: 2px 0; "
                           "background: transparent; }")
                .arg(farbe::blau.name()));
        QObject::connect(link, &QPushButton::clicked, link, [] {
            oeffneExtern(QUrl(QString::fromUtf8(afaTabellenAdresse.data(),
                                                static_cast<qsizetype>(afaTabellenAdresse.size()))));
        });

        auto* hinweis = kleinerText(
            uebersetze(
                "Hinweis: Steuerlich darf nur ein geringwertiges Wirtschaftsgut (bis 800 € netto) sofort "
                "abgeschrieben werden. Bei diesem Preis ist die Sofortabschreibung eine Planungsannahme; "
                "bitte "
                "Nutzungsdauer prüfen."),
            farbe::dunkelorange, 14);
        hinweis->setObjectName(QStringLiteral("inv_sofort_hinweis"));
        // Defined before the switch and the field handlers because they capture it by value; the
        // hint it shows or hides stands further down in the layout.
        auto pruefeHinweis = [z, hinweis] {
            if (!z->preisFeld || !z->afaFeld) return;
            hinweis->setVisible(zeigtGwgHinweis(z->preisFeld->text().toStdString(),
                                                z->afaFeld->text().toStdString(), z->gwg));
        };

        auto* gwg =
            new SchalterZeile(uebersetze("Geringwertiges Wirtschaftsgut (GWG)"),
                              uebersetze("Bis 800 € netto: im Kaufmonat voll abschreiben, unabhängig von der "
                                         "Nutzungsdauer"),
                              z->gwg, [z, auffrischen, pruefeHinweis](bool an) {
                                  // Must come before pruefeHinweis, which reads z->gwg.
                                  z->gwg = an;
                                  pruefeHinweis();
                                  auffrischen();
                              });
        gwg->setObjectName(QStringLiteral("gwg"));

        auto* ust = mitRadNurMitFokus(new QComboBox);
        ust->setObjectName(QStringLiteral("inv_ust"));
        for (double s : {0.19, 0.07, 0.0})
            ust->addItem(QString::fromStdString(formatiereZahlKurz(s * 100) + " %"), s);
        const int ustIndex = z->ustSatz == 0.07 ? 1 : z->ustSatz == 0.0 ? 2 : 0;
        ust->setCurrentIndex(ustIndex);
        QObject::connect(ust, &QComboBox::activated, ust,
                         [z, ust](int i) { z->ustSatz = ust->itemData(i).toDouble(); });

        auto* ziel = mitRadNurMitFokus(new QComboBox);
        ziel->setObjectName(QStringLiteral("inv_zahlungsziel"));
        // The set sorts the choices and drops duplicates. A stored value outside the usual ones is
        // added, 5 for example between 4 and 6, so findData below always has an entry to select.
        std::set<int> ziele = {0, 1, 2, 3, 4, 6, 12};
        ziele.insert(z->zahlungsziel);
        for (int t : ziele)
            ziel->addItem(QString::fromStdString(zahlungszielText(t)), t);
        ziel->setCurrentIndex(ziel->findData(z->zahlungsziel));
        QObject::connect(ziel, &QComboBox::activated, ziel,
                         [z, ziel](int i) { z->zahlungsziel = ziel->itemData(i).toInt(); });

        QObject::connect(preis->eingabe(), &QLineEdit::textChanged, preis,
                         [z, neu, pruefeHinweis](const QString& t) {
                             // In a new row the life follows the price as long as it still holds
                             // the last suggestion. Typing 1200 into a blank price field gives 0
                             // for 1, 12 and 120, then 3 for 1200. Once the user has typed 5 as
                             // the life, the texts differ and it is left alone.
                             if (neu && z->afaFeld && z->afaFeld->text().toStdString() == z->automatisch) {
                                 z->automatisch = nutzungsdauerVorschlag(t.toStdString());
                                 z->afaFeld->setText(QString::fromStdString(z->automatisch));
                             }
                             // Called directly as well, because setText emits no textChanged when
                             // the life text stays the same, though the price may have crossed
                             // 800.
                             pruefeHinweis();
                         });
        QObject::connect(afa->eingabe(), &QLineEdit::textChanged, afa, [pruefeHinweis] { pruefeHinweis(); });
        pruefeHinweis();

        return untereinander(
            {new FeldMitHilfe(k, nameSpalte, uebersetze("Bezeichnung"), {"info.38"}),
             new FeldMitHilfe(k, monat, uebersetze("Kaufmonat"), {"info.39"}),
             nebeneinander(new FeldMitHilfe(k, preis, uebersetze("Nettopreis"), {"info.40"}),
                           new FeldMitHilfe(k, afa, uebersetze("Nutzungsdauer"), {"info.41"})),
             vorschlaege, link,
             new FeldMitHilfe(k, gwg, uebersetze("Geringwertiges Wirtschaftsgut (GWG)"), {"info.42"}),
             nebeneinander(
                 new FeldMitHilfe(k, mitBezeichnung(uebersetze("USt"), ust), uebersetze("USt"), {"info.43"}),
                 new FeldMitHilfe(k, mitBezeichnung(uebersetze("Zahlungsziel"), ziel),
                                  uebersetze("Zahlungsziel"), {"info.23"})),
             hinweis,
             kleinerText(uebersetze("Nutzungsdauer 0 bedeutet: im Kaufmonat voll abgeschrieben "
                                    "(geringwertiges Wirtschaftsgut). Die Vorsteuer wird zwei Monate nach "
                                    "dem Kauf erstattet."))});
    };

    // Reads the fields themselves and falls back to the presets if they are gone. A blank name
    // becomes a numbered one counted from 1: index 2 gives "Investition 3".
    auto sammle = [z, index]() -> std::optional<InvestitionsEingabe> {
        InvestitionsEingabe e;
        const std::string name = z->nameFeld ? z->nameFeld->text().trimmed().toStdString() : z->name;
        e.name = name.empty() ? uebersetze("Investition {0}", {std::to_string(index + 1)}) : name;
        e.monat = z->monat;
        e.nettopreis = leseEingabezahl(z->preisFeld ? z->preisFeld->text().toStdString() : z->preis);
        e.afaJahre = leseEingabezahl(z->afaFeld ? z->afaFeld->text().toStdString() : z->afa);
        e.ustSatz = z->ustSatz;
        e.gwg = z->gwg;
        e.zahlungsziel = z->zahlungsziel;
        return e;
    };
    FormularBlattExtras<InvestitionsEingabe> extras;
    // Only an occupied row can be removed. The result carries entfernen, and schreibeInvestition
    // then returns before it reads the other fields.
    if (!neu)
        extras.entfernen = []() -> std::optional<InvestitionsEingabe> {
            InvestitionsEingabe e;
            e.name.clear();
            e.ustSatz = 0;
            e.entfernen = true;
            return e;
        };
    QPointer<QWidget> lebt(seite);
    return zeigeFormularBlatt<InvestitionsEingabe>(
        kontext, inhalt, neu ? uebersetze("Neue Investition") : uebersetze("Investition ändern"), sammle,
        [lebt, kontext, plan, index](std::optional<InvestitionsEingabe> e) {
            if (!e || !lebt) return;
            // The captured references are valid just during this callback, so the change has to be
            // made before bearbeitePlan returns.
            bearbeitePlan(*plan, kontext, [&](Json& d) { schreibeInvestition(d, *plan, index, *e); });
        },
        extras);
}

} // namespace kwx
