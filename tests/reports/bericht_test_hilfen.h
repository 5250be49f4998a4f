/*
 * Builds plans for the report tests and reads finished PDFs back as text. Plans start as JSON,
 * from a file or from vollerPlan, may be changed by the test, and become a PlanPtr through
 * planAus, which takes the same way as opening a stored plan. In the other direction seitenTexte
 * opens the PDF bytes through GelesenesPdf and returns one string per page, with line ends and
 * blanks made uniform. The search functions enthaelt, zeileSteht and pruefeZeile rely on that
 * uniform text. Everything is inline, since several test files include this header.
 */
#pragma once

#include "core/json.h"
#include "core/plan.h"
#include "core/plan_migration.h"
#include "core/plan_vorlage.h"
#include "reports/bericht_tabellen.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfSelection>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kwx::test {

// A plan as the store opens it (migrations included).
inline PlanPtr planAus(Json dokument)
{
    return oeffnePlanEintrag("20260101-120000-000", std::make_shared<Json>(std::move(dokument)), {});
}

// A path that cannot be opened gives a stream without content, which the parser rejects with an
// exception, so a wrong path ends the test instead of yielding an empty plan.
inline Json ladeJson(const std::string& pfad)
{
    std::ifstream datei(pfad);
    return Json::parse(datei);
}

// KWX_ASSETS_QUELLE comes from the build as a string literal; std::string makes the joining with
// the file name possible.
inline PlanPtr musterPlan()
{
    return planAus(ladeJson(std::string(KWX_ASSETS_QUELLE) + "/musterdaten.json"));
}

inline PlanPtr goldenPlan(const std::string& name)
{
    return planAus(ladeJson(std::string(KWX_TEST_DATEN) + "/calc/daten/golden_" + name + ".json"));
}

// A monthly series of `jahre` years.
inline Json reihe(int jahre, double wert, double schritt = 0)
{
    Json r = Json::array();
    // The step starts again every twelve entries: reihe(2, 40, 2) gives 40, 42 and so on up to 62,
    // then 40 again. Zero years give an empty array.
    for (int i = 0; i < jahre * 12; ++i)
        r.push_back(wert + schritt * (i % 12));
    return r;
}

// A corporation over 14 years with every list in use: the largest report the program makes.
inline Json vollerPlan(int jahre = 14, bool kapitalgesellschaft = true)
{
    // The legal form decides several values together: a corporation gets no trade tax allowance
    // and does not take over the private costs, any other plan gets 24500 and does. Tests that
    // need private costs therefore pass false.
    Json p = {{"name", "Werkstatt Nordlicht GmbH"},
              {"startDate", "2026-03-01"},
              {"years", jahre},
              {"ustPflicht", true},
              {"istVersteuerung", false},
              {"ustQuartal", false},
              {"kstAbsenkung", false},
              {"soliSatz", 0.055},
              {"habenzins", 0},
              {"privatUebernehmen", !kapitalgesellschaft},
              {"kapitalgesellschaft", kapitalgesellschaft},
              {"kstSatz", 0.15},
              {"kstMonate", {3, 6, 9, 12}},
              {"gewstPflicht", true},
              {"gewstMonate", {2, 5, 8, 11}},
              {"gewstMesszahl", 0.035},
              {"gewstHebesatz", 4.1},
              {"gewstFreibetrag", kapitalgesellschaft ? 0 : 24500},
              {"estSatz", 0.2},
              {"sollzins", 0.09},
              {"forderungsverteilung", {0.6, 0.3, 0.1}},
              {"waehrung", "EUR"},
              {"liquiditaetsreserve", 5000},
              {"erlaeuterung", "Die Werkstatt repariert und verkauft Lastenräder.\n\n  Zweiter Absatz mit "
                               "Einzug, der auf der Seite im Blocksatz steht und lang genug ist, um über "
                               "mehr als eine Zeile zu laufen, damit der Blocksatz sichtbar wird."}};
    // Json::array keeps the outer list a list. Braces alone could be read as an object when their
    // elements look like pairs of key and value.
    p["eigenmittel"] = Json::array({{{"datum", "2026-03-01"}, {"betrag", 25000}}});
    p["gruenderzuschuss"] = Json::array({{{"datum", "2026-03-01"}, {"betrag", 1950}}});
    p["foerdermittel"] =
        Json::array({{{"name", "Landesförderung"},
                      {"zahlungen", Json::array({{{"datum", "2026-06-01"}, {"betrag", 8000}}})}}});
    p["sonstigeEinzahlungen"] = Json::array({{{"datum", "2027-02-01"}, {"betrag", 1200}}});
    p["sonstigeAuszahlungen"] = Json::array({{{"datum", "2026-03-01"}, {"betrag", 2500}}});
    p["ratendarlehen"] = Json::array({{{"auszahlung", "2026-03-01"},
                                       {"betrag", 40000},
                                       {"zins", 0.045},
                                       {"tilgungsbeginn", "2027-01-01"},
                                       {"monatlich", true},
                                       {"laufzeitMonate", 96}}});
    p["annuitaetendarlehen"] = Json::array({{{"auszahlung", "2026-04-01"},
                                             {"betrag", 60000},
                                             {"zins", 0.05},
                                             {"beginn", "2026-06-01"},
                                             {"monatlich", true},
                                             {"tilgungssatz", 0.025},
                                             {"laufzeitMonate", 120}}});
    // The key does not exist yet; access creates a null value, and the first push_back turns it
    // into an array. The six rows differ in quantity and price, so they can be told apart in a
    // table: the first starts at 40 pieces of 95.5, the second at 45 of 96.5.
    for (int i = 0; i < 6; ++i)
        p["erloese"].push_back({{"name", "Erlös " + std::to_string(i + 1)},
                                {"ustSatz", 0.19},
                                {"menge", reihe(jahre, 40 + 5 * i, 2)},
                                {"preis", reihe(jahre, 95.5 + i)}});
    p["sonstigeErtraege"].push_back({{"name", "Vermietung"},
                                     {"ustSatz", 0.19},
                                     {"menge", reihe(jahre, 1)},
                                     {"preis", reihe(jahre, 300)}});
    // The parent row has zero quantity and price; the amounts sit in its two sub-items, 10 times
    // 180 = 1800 and 30 times 12.4 = 372 a month.
    p["wareneinkauf"].push_back({{"name", "Teile"},
                                 {"ustSatz", 0.19},
                                 {"menge", reihe(jahre, 0)},
                                 {"preis", reihe(jahre, 0)},
                                 {"unterpositionen", Json::array({{{"name", "Rahmen"},
                                                                   {"ustSatz", 0.19},
                                                                   {"menge", reihe(jahre, 10)},
                                                                   {"preis", reihe(jahre, 180)}},
                                                                  {{"name", "Teile Kleinteile"},
                                                                   {"ustSatz", 0.19},
                                                                   {"menge", reihe(jahre, 30)},
                                                                   {"preis", reihe(jahre, 12.4)}}})}});
    p["fremdleistungen"].push_back({{"name", "Lackierung"},
                                    {"ustSatz", 0.19},
                                    {"menge", reihe(jahre, 4)},
                                    {"preis", reihe(jahre, 150)}});
    // The category is both the key and the start of the row's name, so a line in the report shows
    // which list it came from.
    for (const char* kategorie : {"raumkosten", "fahrzeugkosten", "kommunikation", "versicherungen",
                                  "reparatur", "warenabgabe", "sonstigeKosten"})
        p["kosten"][kategorie] = Json::array({{{"name", std::string(kategorie) + " laufend"},
                                               {"ustSatz", 0.19},
                                               {"betrag", reihe(jahre, 320.25)}}});
    // Salaries rise by 150 from row to row: 2800, 2950, 3100 and 3250.
    for (int i = 0; i < 4; ++i)
        p["personal"].push_back({{"name", "Stelle " + std::to_string(i + 1)},
                                 {"sozialSatz", 0.21},
                                 {"anzahl", reihe(jahre, 1)},
                                 {"gehalt", reihe(jahre, 2800 + 150 * i)}});
    // The month is built as "0" plus one digit, here 03 to 08; more than seven rows would produce
    // an invalid month such as "010". The first asset has a depreciation period of zero and the
    // others a fractional one, so both cases occur.
    for (int i = 0; i < 6; ++i)
        p["investitionen"].push_back({{"name", "Anlage " + std::to_string(i + 1)},
                                      {"datum", "2026-0" + std::to_string(i + 3) + "-01"},
                                      {"nettopreis", 4000.0 * (i + 1)},
                                      {"afaJahre", i == 0 ? 0.0 : 4.6},
                                      {"ustSatz", 0.19}});
    // The third entry has an additional "art" key, so the list holds entries with and without it.
    p["privat"] = {
        {"inflationAbJahr", 2027},
        {"positionen",
         Json::array({{{"name", "Miete"}, {"monatlich", 900}, {"zeile", 10}},
                      {{"name", "Krankenversicherung"}, {"monatlich", 450}, {"zeile", 23}},
                      {{"name", "Nebenjob"}, {"monatlich", 300}, {"zeile", 51}, {"art", "einnahme"}}})}};
    // The template supplies every key the reader expects; the lists above replace its rows.
    NeuerPlanAngaben angaben;
    // These inputs repeat what p holds, so the template is filled for the same length, legal form,
    // name and start that are written over it below.
    angaben.jahre = jahre;
    angaben.kapitalgesellschaft = kapitalgesellschaft;
    angaben.name = p["name"];
    angaben.start = Datum{2026, 3, 1};
    Json dokument = neuerPlanAusVorlage(ladeJson(std::string(KWX_ASSETS_QUELLE) + "/vorlage.json"), angaben);
    // Replaces whole values and merges nothing: nested objects such as "kosten" lose the
    // template's content completely. Keys that p does not have keep the template's value.
    for (auto& [schluessel, wert] : p.items())
        dokument[schluessel] = wert;
    return dokument;
}

// Compares bytes exactly, including case, and accepts a hit inside a longer word or number: "Seite
// 1" is also found in "Seite 10".
inline bool enthaelt(const std::string& text, const std::string& teil)
{
    return text.find(teil) != std::string::npos;
}

// The line stands in the text, ending there; the reader's text extraction joins a line that ends
// in "-" with the next one, so a blank may follow it too.
inline bool zeileSteht(const std::string& text, const std::string& zeile)
{
    // A hit that goes on is skipped and the search continues one byte later. For "Summe 5" in
    // "Summe 50\nSumme 5\n" the first hit is followed by "0", the second by a line break and
    // counts.
    for (std::size_t pos = text.find(zeile); pos != std::string::npos; pos = text.find(zeile, pos + 1)) {
        const std::size_t ende = pos + zeile.size();
        // The end of the text is tested first, as the terminator read there would match none of
        // the characters. The form feed covers a line at the end of a page.
        if (ende == text.size() || text[ende] == '\n' || text[ende] == ' ' || text[ende] == '\f') return true;
    }
    return false;
}

// The row's line: its label and its values as the money table shows them, in column order.
inline void pruefeZeile(const std::string& text, const TabellenZeile& zeile)
{
    // A row without values, such as a heading, is expected as its label alone.
    std::string erwartet = zeile.bezeichnung;
    for (double v : zeile.werte.value_or(std::vector<double>{}))
        erwartet += " " + betragOderStrich(v);
    EXPECT_TRUE(zeileSteht(text, erwartet)) << erwartet;
}

// A PDF opened from its bytes, as a reader opens it; the document reads from a copy of its own.
class GelesenesPdf
{
  public:
    explicit GelesenesPdf(const QByteArray& pdf) : bytes_(pdf), puffer_(&bytes_)
    {
        puffer_.open(QIODevice::ReadOnly);
        dokument.load(&puffer_);
    }
    // A copied object would hold a buffer pointing at the bytes of the original, so copying is
    // ruled out.
    GelesenesPdf(const GelesenesPdf&) = delete;
    GelesenesPdf& operator=(const GelesenesPdf&) = delete;

  private:
    // Declared before the buffer, which keeps a pointer to it: members are built in this order and
    // destroyed in reverse.
    QByteArray bytes_;
    QBuffer puffer_;

  public:
    QPdfDocument dokument; // declared last: it reads from the buffer until it is gone
};

// The text of every page of a PDF, as a reader extracts it.
inline std::vector<std::string> seitenTexte(const QByteArray& pdf)
{
    // Bytes that cannot be loaded give a document with zero pages and so an empty result; tests
    // check the number of pages before they index.
    GelesenesPdf gelesen(pdf);
    QPdfDocument& dokument = gelesen.dokument;
    std::vector<std::string> texte;
    // One line per text line of the page, the cells of a table row separated by blanks, no-break
    // spaces as blanks.
    for (int i = 0; i < dokument.pageCount(); ++i)
        texte.push_back(dokument.getAllText(i)
                            .text()
                            .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                            .replace(QChar(0x00A0), QChar(u' '))
                            .toStdString());
    return texte;
}

} // namespace kwx::test
