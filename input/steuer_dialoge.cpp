/*
 * Builds two tax sheets, one for the tax rates and one for the amounts of a year's assessments,
 * and turns their entries into changes of the plan document. Assessment amounts are stored under
 * text keys made of a tax code and a period, and reading, counting and writing all rely on the
 * same key forms. In each sheet the content builder puts its input fields into a shared state, the
 * collector reads them from there, and the closing callback hands the result to bearbeitePlan.
 * Month indexes count from 0 at January of the start year, even when the plan starts later in that
 * year.
 */
#include "input/steuer_dialoge.h"

#include "calc/rechenergebnis.h"
#include "core/formatierung.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/uebersetzung.h"
#include "core/waehrung.h"
#include "input/form_elemente.h"
#include "input/zeilen_bausteine.h"
#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/eingabezahl.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/formular_blatt.h"
#include "shell/bausteine/rad_nur_mit_fokus.h"
#include "shell/bausteine/schalter_zeile.h"
#include "shell/plan/steuer_hinweis.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace kwx {

namespace {

// Pads to two digits, so 3 gives "03". The clamp to 0..99 keeps the result at exactly two
// characters, which also fits the buffer.
std::string zweiStellig(int n)
{
    char puffer[8];
    std::snprintf(puffer, sizeof puffer, "%02d", std::clamp(n, 0, 99));
    return puffer;
}

// Key of a payment date, with `monat` from 1 to 12: "gewst", 2026 and 2 give "gewst:2026-02". A
// changed format would no longer match the keys already stored in plans.
std::string monatsSchluessel(const std::string& art, int jahr, int monat)
{
    return art + ":" + std::to_string(jahr) + "-" + zweiStellig(monat);
}

// Amount stored under exactly this key. No value means that nothing was entered, which is
// different from a stored 0.
std::optional<double> gespeichert(const PlanModell& modell, const std::string& schluessel)
{
    for (const auto& [k, v] : modell.steuerbescheide)
        if (k == schluessel) return v;
    return std::nullopt;
}

bool enthaelt(const GeteilteListe<int>& liste, int wert)
{
    return std::find(liste.begin(), liste.end(), wert) != liste.end();
}

std::string waehrungsEinheit()
{
    return std::string(waehrungsSymbol(aktuelleWaehrung()));
}

// A stored 0 shows as "0", so it stays apart from an empty (automatic) field.
std::string bescheidText(std::optional<double> wert)
{
    if (!wert) return {};
    return *wert == 0.0 ? std::string("0") : zahlAlsEingabetext(*wert);
}

// Rates are kept as fractions and edited as percentages, so 0.15 is shown as 15.
// sammleSteuersaetze divides by 100 again on the way back.
std::string prozentFeld(double bruchteil)
{
    return zahlAlsEingabetext(bruchteil * 100.0);
}

QWidget* mitHilfe(const Kontext& kontext, QWidget* feld, const std::string& titel, const char* schluessel)
{
    return new FeldMitHilfe(kontext, feld, titel, {schluessel});
}

// The object name goes to the inner line edit, not to the surrounding ZahlFeld, so a search by
// name finds the widget that holds the text.
ZahlFeld* zahlFeld(const std::string& bezeichnung, const std::string& einheit, const std::string& text,
                   bool mitVorzeichen, const QString& schluessel)
{
    auto* f = new ZahlFeld(bezeichnung, einheit, text, mitVorzeichen);
    f->eingabe()->setObjectName(schluessel);
    return f;
}

// Reads a field that may not exist: the pointer is null when the field was not built for this kind
// of company or has been destroyed since. `sonst` then takes the place of the text.
std::string text(const QPointer<QLineEdit>& feld, const std::string& sonst = {})
{
    return feld ? feld->text().toStdString() : sonst;
}

} // namespace

// The taxes that apply to the plan, in the order in which the assessment sheet lists them.
// Corporation tax and income tax exclude each other, and the latter also needs a rate above 0. The
// list is empty when no tax applies. The conditions must match those in steuerTermineImJahr,
// otherwise a payment date would have no section in the sheet.
std::vector<SteuerArt> steuerArten(const PlanModell& modell)
{
    std::vector<SteuerArt> arten;
    if (modell.kapitalgesellschaft)
        arten.push_back({"kst",
                         uebersetze("Körperschaftsteuer (inkl. Solidaritätszuschlag)"),
                         {"koerperschaftsteuer", "solidaritaetszuschlag"}});
    // The code doubles as the first part of the stored keys, and the last member names the result
    // series that are added up for the yearly estimate.
    if (modell.gewstPflicht) arten.push_back({"gewst", uebersetze("Gewerbesteuer"), {"gewerbesteuer"}});
    if (!modell.kapitalgesellschaft && modell.estSatz > 0)
        arten.push_back({"est", uebersetze("Einkommensteuer"), {"einkommensteuer"}});
    return arten;
}

// Payment dates of plan year `jahr` (0 is the start year), ordered by month, with trade tax ahead
// of corporation or income tax within a month. A month listed twice in the plan still gives one
// date, because the lists are only asked whether they contain it.
std::vector<SteuerTermin> steuerTermineImJahr(const PlanModell& modell, int jahr)
{
    std::vector<SteuerTermin> termine;
    const int kalenderjahr = modell.startDate.jahr + jahr;
    for (int m = 1; m <= 12; ++m) {
        // Month index of the date: March of plan year 1 is 1 * 12 + 3 - 1 = 14.
        const int g = jahr * 12 + m - 1;
        // Leaves out months before the plan starts and after it ends. With a start in April,
        // indexes 0 to 2 are skipped; with 5 years, the last index is 59.
        if (g < modell.startDate.monat - 1 || g >= modell.years * 12) continue;
        if (modell.gewstPflicht && enthaelt(modell.gewstMonate, m))
            termine.push_back({monatsSchluessel("gewst", kalenderjahr, m), g});
        if (modell.kapitalgesellschaft && enthaelt(modell.kstMonate, m))
            termine.push_back({monatsSchluessel("kst", kalenderjahr, m), g});
        // Income tax has no list of months in the plan; its dates are fixed at months 3, 6, 9 and
        // 12.
        if (!modell.kapitalgesellschaft && modell.estSatz > 0 && m % 3 == 0)
            termine.push_back({monatsSchluessel("est", kalenderjahr, m), g});
    }
    return termine;
}

// Finds the entry for a back payment or refund, whose key also carries the month of payment, as in
// "kst-nach:2026:2027-03". As that month is not known in advance, the search goes by the part
// before it and returns the first match.
std::optional<std::string> nachzahlungsMonatSchluessel(const PlanModell& modell, const std::string& art,
                                                       int kalenderjahr)
{
    // The closing colon ends the year, so the match covers the whole year and not just its first
    // digits.
    const std::string anfang = art + "-nach:" + std::to_string(kalenderjahr) + ":";
    for (const auto& [k, v] : modell.steuerbescheide)
        if (k.rfind(anfang, 0) == 0) return k;
    return std::nullopt;
}

// Number of amounts stored for one plan year: its payment dates, the assessed yearly tax and the
// back payment of each tax. Two dates, one yearly amount and one back payment give 4. A stored 0
// counts too, while entries for taxes or dates that no longer apply to the plan do not.
int zaehleSteuerbescheide(const PlanModell& modell, int jahr)
{
    const int kalenderjahr = modell.startDate.jahr + jahr;
    int anzahl = 0;
    for (const SteuerTermin& t : steuerTermineImJahr(modell, jahr))
        if (gespeichert(modell, t.schluessel)) ++anzahl;
    for (const SteuerArt& art : steuerArten(modell)) {
        if (gespeichert(modell, art.code + ":" + std::to_string(kalenderjahr))) ++anzahl;
        if (nachzahlungsMonatSchluessel(modell, art.code, kalenderjahr)) ++anzahl;
    }
    return anzahl;
}

// A blank field gives no value, which later removes the stored amount and returns to the automatic
// one. An entered "0" gives 0.0 and is stored as a real amount.
std::optional<double> leseBescheidFeld(const std::string& text)
{
    const QString getrimmt = QString::fromStdString(text).trimmed();
    if (getrimmt.isEmpty()) return std::nullopt;
    return leseEingabezahl(getrimmt.toStdString());
}

// Applies the pairs in order: a value sets its key, no value removes it. With the same key twice,
// the later pair wins, and oeffneSteuerbescheide depends on that.
void schreibeSteuerbescheide(Json& dokument, const SteuerbescheidWerte& werte)
{
    // Starts from the stored entries, so amounts of other years survive. Anything other than an
    // object under this key is replaced.
    Json bescheide = Json::object();
    if (const auto it = dokument.find("steuerbescheide"); it != dokument.end() && it->is_object())
        bescheide = *it;
    for (const auto& [schluessel, wert] : werte) {
        if (wert)
            bescheide[schluessel] = *wert;
        else
            bescheide.erase(schluessel);
    }
    // Without entries the whole key goes, so a plan with its last amount cleared looks like one
    // that never had any.
    if (bescheide.empty())
        dokument.erase("steuerbescheide");
    else
        dokument["steuerbescheide"] = std::move(bescheide);
}

// Turns the texts of the rate sheet into document values: "15" becomes 0.15, while the allowance
// is an amount and is not divided.
Json sammleSteuersaetze(const SteuersatzFelder& felder, bool kapitalgesellschaft)
{
    const auto satz = [](const std::string& t) { return leseEingabezahl(t) / 100.0; };
    Json werte = Json::object();
    werte["kstSatz"] = satz(felder.kstSatz);
    // The scheduled reduction is written for corporations and the income tax rate for other
    // companies. The key left out is absent from the result, so its stored value stays untouched.
    if (kapitalgesellschaft) werte["kstAbsenkung"] = felder.kstAbsenkung;
    werte["soliSatz"] = satz(felder.soliSatz);
    werte["gewstMesszahl"] = satz(felder.gewstMesszahl);
    werte["gewstHebesatz"] = satz(felder.gewstHebesatz);
    werte["gewstFreibetrag"] = leseEingabezahl(felder.gewstFreibetrag);
    if (!kapitalgesellschaft) werte["estSatz"] = satz(felder.estSatz);
    return werte;
}

// Which fields appear depends on the legal form. Values without a field are collected from their
// starting text.
QDialog* oeffneSteuersaetze(QWidget* seite, const Kontext& kontext, const PlanPtr& plan)
{
    const PlanModell& m = plan->modell();
    const bool kg = m.kapitalgesellschaft;
    // Shared by the content builder, the collector and the switch callback, which still run after
    // this function has returned. A local variable would be gone by then.
    struct Zustand
    {
        SteuersatzFelder start;
        // These pointers become null when their widget is destroyed, so the collector can tell a
        // missing field from an empty one.
        QPointer<QLineEdit> kst, soli, messzahl, hebesatz, freibetrag, est;
        bool absenkung = false;
    };
    auto z = std::make_shared<Zustand>();
    // The values are assigned by position, so their order must follow the member order of
    // SteuersatzFelder. Most are strings, and a swap would compile unnoticed.
    z->start = {prozentFeld(m.kstSatz),
                prozentFeld(m.soliSatz),
                prozentFeld(m.gewstMesszahl),
                prozentFeld(m.gewstHebesatz),
                zahlAlsEingabetext(m.gewstFreibetrag),
                prozentFeld(m.estSatz),
                m.kstAbsenkung};
    // The switch has no text to read at the end, so its position is kept here and updated by its
    // callback.
    z->absenkung = m.kstAbsenkung;

    BlattInhalt inhalt = [z, kg](const Kontext& k, std::function<void()> auffrischen) -> QWidget* {
        std::vector<QWidget*> teile;
        teile.push_back(new SteuerHinweis);
        if (kg) {
            auto* kst = zahlFeld(uebersetze("Körperschaftsteuersatz"), "%", z->start.kstSatz, false,
                                 QStringLiteral("satz_kst"));
            z->kst = kst->eingabe();
            teile.push_back(mitHilfe(k, kst, uebersetze("Körperschaftsteuersatz"), "info.11"));
            // Takes its position from the state and not from the starting values, so building the
            // content again shows the latest choice.
            auto* schalter = new SchalterZeile(
                uebersetze("Gesetzliche Absenkung ab 2028"),
                uebersetze(
                    "Ab 2028 je Jahr einen Prozentpunkt weniger, ab 2032 fünf Punkte weniger (15 % → 10 %)."),
                z->absenkung, [z, auffrischen](bool an) {
                    z->absenkung = an;
                    auffrischen();
                });
            schalter->setObjectName(QStringLiteral("kst_absenkung"));
            teile.push_back(mitHilfe(k, schalter, uebersetze("Gesetzliche Absenkung ab 2028"), "info.114"));
            auto* soli = zahlFeld(uebersetze("Solidaritätszuschlag auf die Körperschaftsteuer"), "%",
                                  z->start.soliSatz, false, QStringLiteral("satz_soli"));
            z->soli = soli->eingabe();
            teile.push_back(untereinander(
                {mitHilfe(k, soli, uebersetze("Solidaritätszuschlag auf die Körperschaftsteuer"), "info.12"),
                 kleinerText(uebersetze("In Deutschland derzeit 5,5 %. 0 = ohne Solidaritätszuschlag."))},
                4));
        }
        // Trade tax rates are shown for both legal forms, whether or not the plan is currently
        // liable for trade tax.
        auto* messzahl = zahlFeld(uebersetze("Messzahl"), "%", z->start.gewstMesszahl, false,
                                  QStringLiteral("satz_messzahl"));
        auto* hebesatz = zahlFeld(uebersetze("Hebesatz"), "%", z->start.gewstHebesatz, false,
                                  QStringLiteral("satz_hebesatz"));
        z->messzahl = messzahl->eingabe();
        z->hebesatz = hebesatz->eingabe();
        teile.push_back(nebeneinander(mitHilfe(k, messzahl, uebersetze("Messzahl"), "info.13"),
                                      mitHilfe(k, hebesatz, uebersetze("Hebesatz"), "info.14")));
        // Corporations get no field for the allowance. Their stored allowance is still written
        // back, through its starting text.
        if (!kg) {
            auto* freibetrag = zahlFeld(uebersetze("Gewerbesteuer-Freibetrag"), waehrungsEinheit(),
                                        z->start.gewstFreibetrag, false, QStringLiteral("satz_freibetrag"));
            z->freibetrag = freibetrag->eingabe();
            teile.push_back(mitHilfe(k, freibetrag, uebersetze("Gewerbesteuer-Freibetrag"), "info.15"));
            auto* est = zahlFeld(uebersetze("Einkommensteuersatz (Durchschnitt)"), "%", z->start.estSatz,
                                 false, QStringLiteral("satz_est"));
            z->est = est->eingabe();
            teile.push_back(
                untereinander({mitHilfe(k, est, uebersetze("Einkommensteuer"), "info.16"),
                               kleinerText(uebersetze("Pauschal auf den Gewinn, Vorauszahlungen im März, "
                                                      "Juni, September und Dezember. 0 = ohne "
                                                      "Einkommensteuer."))},
                              4));
        }
        return untereinander(teile, 14);
    };
    auto sammle = [z, kg]() -> std::optional<Json> {
        // Starting from the opening values gives every field a fallback. Otherwise a sole
        // proprietor's save would write 0 for the corporation tax rate, which has no field there.
        SteuersatzFelder f = z->start;
        f.kstSatz = text(z->kst, f.kstSatz);
        f.soliSatz = text(z->soli, f.soliSatz);
        f.gewstMesszahl = text(z->messzahl, f.gewstMesszahl);
        f.gewstHebesatz = text(z->hebesatz, f.gewstHebesatz);
        f.gewstFreibetrag = text(z->freibetrag, f.gewstFreibetrag);
        f.estSatz = text(z->est, f.estSatz);
        f.kstAbsenkung = z->absenkung;
        return sammleSteuersaetze(f, kg);
    };
    // The page can be destroyed while the sheet is open; the guarded pointer lets the callback
    // notice that.
    QPointer<QWidget> lebt(seite);
    return zeigeFormularBlatt<Json>(kontext, inhalt, uebersetze("Steuersätze"), sammle,
                                    [lebt, kontext, plan](std::optional<Json> werte) {
                                        // No result, or a page that is gone: the plan stays as it
                                        // is.
                                        if (!werte || !lebt) return;
                                        bearbeitePlan(*plan, kontext, [&](Json& d) {
                                            // Replaces just the collected keys at the top level
                                            // and leaves the rest of the document alone.
                                            for (const auto& [k, v] : werte->items())
                                                d[k] = v;
                                        });
                                    });
}

// Sheet for one plan year, with a section for each applicable tax: its payment dates, the assessed
// yearly tax and, if the plan runs on long enough, a back payment with its month.
QDialog* oeffneSteuerbescheide(QWidget* seite, const Kontext& kontext, const PlanPtr& plan, int jahr)
{
    const PlanModell& m = plan->modell();
    const int startJahr = m.startDate.jahr;
    const int kalenderjahr = startJahr + jahr;
    const std::string y = std::to_string(kalenderjahr);

    // Input state of one tax. `alterNachSchluessel` keeps the key found on opening, because a new
    // payment month leads to a different key and the old one must then be removed.
    struct ArtFelder
    {
        std::string code;
        QPointer<QLineEdit> jahresFeld;
        QPointer<QLineEdit> nachFeld;
        std::optional<std::string> alterNachSchluessel;
        std::string nachStart;
        // Month index of the payment, empty while no month is chosen.
        std::optional<int> nachMonat;
    };
    struct Zustand
    {
        std::vector<SteuerTermin> termine;
        // Runs parallel to `termine`: the field at position t belongs to the date at position t.
        std::vector<QPointer<QLineEdit>> terminFelder;
        std::vector<ArtFelder> arten;
    };
    auto z = std::make_shared<Zustand>();
    z->termine = steuerTermineImJahr(m, jahr);
    const std::vector<SteuerArt> arten = steuerArten(m);
    // A back payment can fall between January after the tax year and the end of the plan. For plan
    // year 1 of 5 these are indexes 24 to 59; for plan year 4 the range is empty.
    const int ersterNachMonat = (jahr + 1) * 12;
    const int endeNachMonat = m.years * 12;
    for (const SteuerArt& art : arten) {
        ArtFelder f;
        f.code = art.code;
        f.alterNachSchluessel = nachzahlungsMonatSchluessel(m, art.code, kalenderjahr);
        if (f.alterNachSchluessel) {
            f.nachStart = bescheidText(gespeichert(m, *f.alterNachSchluessel));
            // Cuts "2027-03" out of "kst-nach:2026:2027-03". The day is added because leseIsoDatum
            // expects a full date.
            const std::string teil = f.alterNachSchluessel->substr(f.alterNachSchluessel->rfind(':') + 1);
            if (const auto datum = leseIsoDatum(teil + "-01")) {
                // With a start year of 2025, March 2027 gives 2 * 12 + 3 - 1 = 26.
                const int p = (datum->jahr - startJahr) * 12 + datum->monat - 1;
                // A stored month outside the range has no entry in the list. The amount is still
                // shown, but the month has to be chosen again.
                if (p >= ersterNachMonat && p < endeNachMonat) f.nachMonat = p;
            }
        }
        // Added in the order of `arten`, so one index serves both lists below.
        z->arten.push_back(f);
    }

    BlattInhalt inhalt = [z, arten, plan, jahr, kalenderjahr, y, startJahr, ersterNachMonat,
                          endeNachMonat](const Kontext&, std::function<void()> auffrischen) -> QWidget* {
        const PlanModell& m = plan->modell();
        const Rechenergebnis& ergebnis = plan->ergebnis();
        // Months without a calculated value count as 0, which avoids reading past the end of a
        // series.
        const auto wertImMonat = [&](const char* reihenName, int g) {
            const Reihe& r = reihe(ergebnis, reihenName);
            return g >= 0 && static_cast<std::size_t>(g) < r.size() ? r[static_cast<std::size_t>(g)] : 0.0;
        };
        std::vector<QWidget*> teile;
        teile.push_back(kleinerText(
            uebersetze(
                "Trage Beträge laut Bescheid ein: positiv für Zahlungen und Nachzahlungen, negativ für "
                "Erstattungen. Ein eingetragener Betrag ersetzt nur die Rate dieses Termins, leere Felder "
                "bleiben automatisch. Die Körperschaftsteuer gilt einschließlich Solidaritätszuschlag."),
            QColor(), 14));
        // Each build starts with null pointers in the full length, so the fields can be stored by
        // position although they are created tax by tax.
        z->terminFelder.assign(z->termine.size(), nullptr);
        for (std::size_t a = 0; a < arten.size(); ++a) {
            const SteuerArt& art = arten[a];
            ArtFelder& felder = z->arten[a];
            auto* titel = new QLabel(QString::fromStdString(art.bezeichnung));
            titel->setTextFormat(Qt::PlainText);
            titel->setFont(themaSchrift(15, QFont::Bold));
            titel->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelblau.name()));
            teile.push_back(titel);
            const char* auszahlung = art.code == "gewst" ? "ausGewst"
                                     : art.code == "kst" ? "ausKst"
                                                         : "ausEst";
            for (std::size_t t = 0; t < z->termine.size(); ++t) {
                const SteuerTermin& termin = z->termine[t];
                // The colon matters: "kst:" matches the payment date "kst:2026-03" but not the
                // back payment "kst-nach:2026:2027-03".
                if (termin.schluessel.rfind(art.code + ":", 0) != 0) continue;
                auto* feld = zahlFeld(uebersetze("Zahlungsbetrag laut Bescheid · {0}",
                                                 {monatMitJahr(kalenderjahr, termin.monat % 12 + 1)}),
                                      waehrungsEinheit(), bescheidText(gespeichert(m, termin.schluessel)),
                                      true, QString::fromStdString("bescheid_" + termin.schluessel));
                // The calculated amount is only a placeholder. It is not part of the field's text,
                // so an untouched field is still read as blank and stays automatic.
                feld->eingabe()->setPlaceholderText(QString::fromStdString(uebersetze(
                    "automatisch: {0}", {formatiereBetrag(wertImMonat(auszahlung, termin.monat))})));
                z->terminFelder[t] = feld->eingabe();
                teile.push_back(feld);
            }
            // Adds up the calculated tax over the months of this year that lie within the plan.
            // For corporation tax this covers two series, the tax itself and the solidarity
            // surcharge.
            double geschaetzt = 0;
            for (const std::string& r : art.reihen)
                for (int g = jahr * 12; g < jahr * 12 + 12 && g < m.years * 12; ++g)
                    geschaetzt += wertImMonat(r.c_str(), g);
            // Takes no sign, unlike the other amounts here, since refunds belong in the payment
            // and back payment fields.
            auto* jahresFeld = zahlFeld(uebersetze("Festgesetzte Jahressteuer {0} laut Bescheid", {y}),
                                        waehrungsEinheit(), bescheidText(gespeichert(m, art.code + ":" + y)),
                                        false, QString::fromStdString("bescheid_" + art.code + ":" + y));
            jahresFeld->eingabe()->setPlaceholderText(QString::fromStdString(
                uebersetze("optional, geschätzt: {0}", {formatiereBetrag(geschaetzt)})));
            felder.jahresFeld = jahresFeld->eingabe();
            teile.push_back(jahresFeld);
            // In the last plan year no month is left for a later payment, so neither the amount
            // nor the month is offered.
            if (ersterNachMonat < endeNachMonat) {
                auto* nach = zahlFeld(uebersetze("Nachzahlung (+) / Erstattung (−) für {0}", {y}),
                                      waehrungsEinheit(), felder.nachStart, true,
                                      QString::fromStdString("bescheid_" + art.code + "-nach:" + y));
                nach->eingabe()->setPlaceholderText(QString::fromStdString(uebersetze("optional")));
                felder.nachFeld = nach->eingabe();
                // The hint about a missing month depends on this text, so each change asks the
                // sheet to refresh.
                QObject::connect(nach->eingabe(), &QLineEdit::textChanged, nach,
                                 [auffrischen] { auffrischen(); });

                auto* monatSpalte = new QWidget;
                QVBoxLayout* ms = beschrifteteSpalte(monatSpalte, uebersetze("Zahlungsmonat"));
                auto* auswahl = mitRadNurMitFokus(new QComboBox);
                auswahl->setObjectName(QString::fromStdString("bescheid_" + art.code + "_nachmonat"));
                // The item data carries the month index, and -1 stands for no choice.
                auswahl->addItem(QStringLiteral("–"), -1);
                for (int p = ersterNachMonat; p < endeNachMonat; ++p)
                    auswahl->addItem(QString::fromStdString(monatMitJahr(startJahr + p / 12, p % 12 + 1)), p);
                // Set before the signal is connected, so the preselection does not run the
                // callback. findData finds the month because it was checked against the same range
                // as the list.
                auswahl->setCurrentIndex(felder.nachMonat ? auswahl->findData(*felder.nachMonat) : 0);
                // The callback reaches its entry through the shared state and this index, which
                // keeps the state alive along with it.
                const std::size_t index = a;
                QObject::connect(auswahl, &QComboBox::currentIndexChanged, auswahl,
                                 [z, index, auswahl, auffrischen](int i) {
                                     const int p = auswahl->itemData(i).toInt();
                                     z->arten[index].nachMonat =
                                         p >= 0 ? std::optional<int>(p) : std::nullopt;
                                     auffrischen();
                                 });
                ms->addWidget(auswahl);
                teile.push_back(nebeneinander(nach, monatSpalte));
            }
        }
        teile.push_back(kleinerText(uebersetze(
            "Die festgesetzte Jahressteuer ersetzt den geschätzten Steueraufwand dieses Jahres in der "
            "Gewinn- und Verlustrechnung. Die Nachzahlung oder Erstattung wird im gewählten Monat "
            "zusätzlich in der Liquidität berücksichtigt.")));
        teile.push_back(kleinerText(uebersetze(
            "Die steuerlichen Berechnungen dienen der unverbindlichen Finanzplanung und ersetzen keine "
            "steuerliche Beratung. Bitte stimme die Angaben mit deinem Steuerberater ab.")));
        return untereinander(teile, 12);
    };

    // Gives a message while a back payment has an amount but no month, since no key can be formed
    // without one. A "0" counts as an amount here; a month without an amount raises no message.
    auto hinweis = [z]() -> std::optional<std::string> {
        for (const ArtFelder& f : z->arten)
            if (f.nachFeld && !f.nachFeld->text().trimmed().isEmpty() && !f.nachMonat)
                return uebersetze("Bitte wähle den Zahlungsmonat der Nachzahlung oder Erstattung.");
        return std::nullopt;
    };
    // Collects one pair per field, where a pair without a value deletes the stored entry.
    auto sammle = [z, y, startJahr]() -> std::optional<SteuerbescheidWerte> {
        SteuerbescheidWerte werte;
        for (std::size_t t = 0; t < z->termine.size(); ++t)
            if (z->terminFelder[t])
                werte.emplace_back(z->termine[t].schluessel,
                                   leseBescheidFeld(z->terminFelder[t]->text().toStdString()));
        for (const ArtFelder& f : z->arten) {
            werte.emplace_back(f.code + ":" + y, leseBescheidFeld(text(f.jahresFeld)));
            // Removing the old key first means that a changed month leaves no second entry behind:
            // moving from March to May 2027 drops "kst-nach:2026:2027-03". Clearing the amount
            // deletes the entry in the same way.
            if (f.alterNachSchluessel) werte.emplace_back(*f.alterNachSchluessel, std::nullopt);
            const std::optional<double> nach = leseBescheidFeld(text(f.nachFeld));
            if (nach && f.nachMonat) {
                // Turns the month index back into a date: with a start year of 2025, 26 gives 2025
                // + 2 and month 3, so the key ends in "2027-03".
                const int p = *f.nachMonat;
                const std::string neu = f.code + "-nach:" + y + ":" + std::to_string(startJahr + p / 12) +
                                        "-" + zweiStellig(p % 12 + 1);
                // Written after the removal of the old key, so an unchanged key keeps its value.
                werte.emplace_back(neu, nach);
            }
        }
        return werte;
    };
    QPointer<QWidget> lebt(seite);
    return zeigeFormularBlatt<SteuerbescheidWerte>(
        kontext, inhalt, uebersetze("Steuerbescheide {0}", {y}), sammle,
        [lebt, kontext, plan](std::optional<SteuerbescheidWerte> werte) {
            // As in the rate sheet, nothing is written without a result or once the page is gone.
            if (!werte || !lebt) return;
            bearbeitePlan(*plan, kontext, [&](Json& d) { schreibeSteuerbescheide(d, *werte); });
        },
        FormularBlattExtras<SteuerbescheidWerte>{nullptr, hinweis});
}

} // namespace kwx
