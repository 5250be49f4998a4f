/*
 * Turns the rows of a yearly or monthly table into a sheet with live sums. jahresMonatsBlatt first
 * writes plain numbers and records in ExportZeile objects which sheet row each table row landed
 * on; setzeFormeln then overwrites sum cells through summenFormel. A formula is written when its
 * terms reproduce the table's numbers, so a row whose parts do not add up keeps its numbers. Rows
 * have to be in place before the formulas, and later rows may be appended but not inserted above
 * them.
 */
#include "workbooks/jahres_monats_blatt.h"

#include "core/uebersetzung.h"

#include <cmath>

namespace kwx {

namespace {

// Columns count from 0 for the first period. A column outside the values counts as 0, which also
// covers the -1 that a term with versatz 1 asks for in the first period.
double wertIn(const ExportZeile& z, int spalte)
{
    if (spalte < 0 || !z.zeile->werte || static_cast<std::size_t>(spalte) >= z.zeile->werte->size()) return 0;
    return (*z.zeile->werte)[static_cast<std::size_t>(spalte)];
}

// The terms point into z.kinder, so they hold until that list changes or z goes away. A row
// without details gives an empty list, which summenFormel ignores.
std::vector<FormelTerm> termeDerKinder(const ExportZeile& z)
{
    std::vector<FormelTerm> terme;
    for (const auto& k : z.kinder)
        terme.push_back({&k, 1, 0});
    return terme;
}

// Dereferences t.werte, so callers check it first. The label takes cell 0, so the value of period
// k stands in cell k + 1.
BlattZeile zeileMitWerten(const std::string& bezeichnung, Stil bezeichnungsStil, const TabellenZeile& t,
                          Stil wertStil, int ebene)
{
    BlattZeile z;
    z.gliederungsEbene = ebene;
    z.zellen.emplace_back(bezeichnung, bezeichnungsStil);
    for (double w : *t.werte)
        z.zellen.emplace_back(w, wertStil);
    return z;
}

// Finds rows by translated label, so the labels here must equal those of the table in the current
// language. Costs and taxes are added, not subtracted, because they are expected with a negative
// sign; otherwise the check in summenFormel fails and the numbers stay. Missing parts are left
// out, and a missing target is passed on as null, which summenFormel accepts.
void setzeGuvFormeln(Blatt& blatt, const std::vector<ExportZeile>& zeilen, int n)
{
    auto finde = [&](const std::string& bezeichnung) -> const ExportZeile* {
        for (const auto& z : zeilen)
            if (z.zeile->bezeichnung == bezeichnung) return &z;
        return nullptr;
    };
    auto summe = [&](const std::string& ziel, const std::vector<std::string>& teile) {
        std::vector<FormelTerm> terme;
        for (const auto& t : teile)
            if (const auto* z = finde(t)) terme.push_back({z, 1, 0});
        summenFormel(blatt, finde(ziel), terme, n);
    };
    summe(uebersetze("Rohertrag"), {uebersetze("Umsatzerlöse"), uebersetze("Sonstige Erträge"),
                                    uebersetze("Wareneinsatz und Fremdleistungen")});
    summe(uebersetze("Gewinn vor Steuern"),
          {uebersetze("Rohertrag"), uebersetze("Betriebliche Kosten"), uebersetze("Personalkosten"),
           uebersetze("Abschreibungen"), uebersetze("Zinsen")});
    summe(uebersetze("Gewinn nach Steuern"),
          {uebersetze("Gewinn vor Steuern"), uebersetze("Gewerbesteuer"), uebersetze("Körperschaftsteuer"),
           uebersetze("Solidaritätszuschlag")});
}

// Goes by order, not by label: the first five rows that are not normal are taken as opening
// balance, inflows, outflows, surplus and closing balance. The normal rows between two of the
// first three are the parts of the lower one. With an opening balance of 100, inflows of 50 and
// outflows of 30, the surplus is 20 and the closing balance 120.
void setzeLiquiditaetsFormeln(Blatt& blatt, const std::vector<ExportZeile>& zeilen, int n)
{
    std::vector<std::size_t> summen; // positions of the rows that are not `normal`
    for (std::size_t i = 0; i < zeilen.size(); ++i)
        if (zeilen[i].zeile->art != ZeilenArt::normal) summen.push_back(i);
    if (summen.size() < 5) return;
    auto zwischen = [&](std::size_t von, std::size_t bis) {
        std::vector<FormelTerm> terme;
        for (std::size_t i = von + 1; i < bis; ++i)
            if (zeilen[i].zeile->art == ZeilenArt::normal) terme.push_back({&zeilen[i], 1, 0});
        return terme;
    };
    const ExportZeile* r[5];
    for (int k = 0; k < 5; ++k)
        r[k] = &zeilen[summen[static_cast<std::size_t>(k)]];
    summenFormel(blatt, r[1], zwischen(summen[0], summen[1]), n);
    summenFormel(blatt, r[2], zwischen(summen[1], summen[2]), n);
    summenFormel(blatt, r[3], {{r[1], 1, 0}, {r[2], -1, 0}}, n);
    summenFormel(blatt, r[4], {{r[0], 1, 0}, {r[3], 1, 0}}, n);
    // Each period opens with the closing balance of the one before.
    summenFormel(blatt, r[0], {{r[4], 1, 1}}, n, 1);
}

} // namespace

// The check compares table values, not sheet cells, so earlier calls do not affect it. It runs
// over the columns before the first cell is written: one mismatch leaves the whole row as numbers.
void summenFormel(Blatt& blatt, const ExportZeile* zeile, const std::vector<FormelTerm>& terme,
                  int spaltenAnzahl, int startSpalte)
{
    if (zeile == nullptr || terme.empty() || terme.size() > 200) return;
    for (int k = startSpalte; k < spaltenAnzahl; ++k) {
        double summe = 0;
        for (const auto& t : terme)
            summe += t.vorzeichen * wertIn(*t.zeile, k - t.versatz);
        if (std::fabs(summe - wertIn(*zeile, k)) > 0.01) return;
    }
    bool allePlus = true;
    for (const auto& t : terme)
        allePlus = allePlus && t.vorzeichen > 0 && t.versatz == 0;
    // A range needs adjacent rows: indices 4, 5 and 6 give 6 - 4 + 1 = 3, the number of terms, and
    // in the first period SUM(B5:B7). Terms at 4 and 7 fail the test, as a range would also add
    // the rows between them, such as deeper details.
    const bool bereich = allePlus && terme.size() >= 2 &&
                         terme.back().zeile->zeilenIndex - terme.front().zeile->zeilenIndex + 1 ==
                             static_cast<int>(terme.size());
    auto& zellen = blatt.zeilen[static_cast<std::size_t>(zeile->zeilenIndex)].zellen;
    for (int j = startSpalte; j < spaltenAnzahl; ++j) {
        std::string formel;
        if (bereich) {
            const std::string l = spaltenBuchstabe(j + 1);
            formel = "SUM(" + l + std::to_string(terme.front().zeile->zeilenIndex + 1) + ":" + l +
                     std::to_string(terme.back().zeile->zeilenIndex + 1) + ")";
        } else if (allePlus && terme.size() >= 3) {
            formel = "SUM(";
            for (std::size_t i = 0; i < terme.size(); ++i)
                formel += (i > 0 ? "," : "") + spaltenBuchstabe(j + 1) +
                          std::to_string(terme[i].zeile->zeilenIndex + 1);
            formel += ")";
        } else {
            // Handles one or two scattered terms, minus signs and shifted columns, for example
            // B9-B13.
            for (std::size_t i = 0; i < terme.size(); ++i) {
                const auto& t = terme[i];
                if (t.vorzeichen < 0)
                    formel += "-";
                else if (i > 0)
                    formel += "+";
                formel += spaltenBuchstabe(j - t.versatz + 1) + std::to_string(t.zeile->zeilenIndex + 1);
            }
        }
        const auto spalte = static_cast<std::size_t>(j + 1);
        if (spalte >= zellen.size()) continue;
        zellen[spalte] = {ZellFormel{formel}, zellen[spalte].stil};
    }
}

void setzeFormeln(Blatt& blatt, const std::vector<ExportZeile>& exportZeilen, Formeln formeln,
                  int spaltenAnzahl)
{
    if (formeln == Formeln::keine) return;
    // The formulas of the set follow after this loop, so where both fit a row they replace the sum
    // over its details.
    for (const auto& t : exportZeilen) {
        for (const auto& d : t.kinder)
            summenFormel(blatt, &d, termeDerKinder(d), spaltenAnzahl);
        summenFormel(blatt, &t, termeDerKinder(t), spaltenAnzahl);
    }
    if (formeln == Formeln::liquiditaet)
        setzeLiquiditaetsFormeln(blatt, exportZeilen, spaltenAnzahl);
    else
        setzeGuvFormeln(blatt, exportZeilen, spaltenAnzahl);
}

std::optional<Blatt>
jahresMonatsBlatt(const std::string& name, const std::string& planName,
                  const std::function<std::vector<TabellenZeile>(const std::vector<Zeitraum>&)>& zeilenQuelle,
                  const std::vector<Zeitraum>& zeitraeume, const std::vector<std::string>& kopfTexte,
                  Formeln formeln, const std::optional<std::string>& fussnote)
{
    // ExportZeile keeps pointers into this list, so it must stay alive and unchanged until
    // setzeFormeln is done.
    const std::vector<TabellenZeile> zeilen = zeilenQuelle(zeitraeume);
    if (zeilen.empty()) return std::nullopt;

    std::vector<double> breiten(zeitraeume.size() + 1, 14.0);
    breiten[0] = 42.0;
    Blatt blatt(name, std::move(breiten));
    fuegeZeileHinzu(blatt, name + " · " + planName, Stil::titel);
    leerzeile(blatt);
    BlattZeile kopf;
    kopf.zellen.push_back({std::string(), Stil::kopf});
    for (const auto& text : kopfTexte)
        kopf.zellen.push_back({text, Stil::kopf});
    blatt.zeilen.push_back(std::move(kopf));

    auto naechsterIndex = [&] { return static_cast<int>(blatt.zeilen.size()); };
    std::vector<ExportZeile> exportZeilen;
    for (const auto& t : zeilen) {
        // Rows without values become headings and stay out of exportZeilen, so the liquidity
        // formulas do not count them among their five rows.
        if (!t.werte) {
            fuegeZeileHinzu(blatt, t.bezeichnung, Stil::gruppe);
            continue;
        }
        // The index is read before the row is added, so it is the row's own. Title, blank row and
        // header take 0 to 2; the first table row gets 3, or row 4 if it has values and appears in
        // formulas.
        ExportZeile ez{&t, naechsterIndex(), {}};
        const Stil wertStil = t.art == ZeilenArt::summe      ? Stil::summe
                              : t.art == ZeilenArt::ergebnis ? Stil::ergebnis
                                                             : Stil::betrag;
        blatt.zeilen.push_back(zeileMitWerten(
            t.bezeichnung, t.art == ZeilenArt::normal ? Stil::normal : Stil::gruppe, t, wertStil, 0));
        for (const auto& d : t.unterzeilen) {
            if (!d.werte) continue;
            ExportZeile ed{&d, naechsterIndex(), {}};
            blatt.zeilen.push_back(
                zeileMitWerten(d.bezeichnung, Stil::eingerueckt, d, Stil::einzelbetrag, 1));
            for (const auto& e : d.unterzeilen) {
                if (!e.werte) continue;
                ed.kinder.push_back({&e, naechsterIndex(), {}});
                blatt.zeilen.push_back(
                    zeileMitWerten("  " + e.bezeichnung, Stil::eingerueckt, e, Stil::einzelbetrag, 2));
            }
            ez.kinder.push_back(std::move(ed));
        }
        exportZeilen.push_back(std::move(ez));
    }
    setzeFormeln(blatt, exportZeilen, formeln, static_cast<int>(zeitraeume.size()));
    if (fussnote) {
        leerzeile(blatt);
        fuegeZeileHinzu(blatt, *fussnote, Stil::grau);
    }
    return blatt;
}

} // namespace kwx
