/*
 * Builds the report sections for the key figures and for the capital requirement as lists of page
 * elements in reading order. The key figures are computed once per plan year and then transposed,
 * so that years become columns. Red cells are chosen from the finished text and not from the
 * number behind it, so the amount format and the sign test have to stay in step. Amounts pass
 * through berichtBetrag, which reads the shared setting for cents, so that setting must be in
 * place before a section is built.
 */
#include "calc/kapitalbedarf.h"
#include "calc/kennzahlen.h"
#include "core/formatierung.h"
#include "core/runden.h"
#include "core/uebersetzung.h"
#include "reports/bericht_abschnitte.h"
#include "reports/bericht_tabellen.h"
#include "results/ergebnis_texte.h"

#include <cmath>

namespace kwx {

using namespace pdf;

// A typographic minus (U+2212) at the front is enough, but an ASCII hyphen counts only with a
// digit right after it. So "-5" is negative, while the lone "-" that stands for zero in the
// derivation table is not, and neither is a label such as "- Zinsen".
bool istNegativerBetragText(const std::string& text)
{
    if (text.starts_with("\u2212")) return true;
    return text.size() >= 2 && text[0] == '-' && text[1] >= '0' && text[1] <= '9';
}

// The flag for left alignment also marks a label cell: labels keep their normal colour even if
// their text looks like a negative amount. All other cells are right-aligned and go through the
// sign test.
ElementPtr kennzahlZelle(const std::string& text, bool fett, double schriftGroesse, bool linksbuendig)
{
    TextStil stil = berichtStil(schriftGroesse, fett);
    if (!linksbuendig && istNegativerBetragText(text)) stil.farbe = berichtFarbe::rot;
    return box(pdf::text(text, stil, linksbuendig ? HAusrichtung::links : HAusrichtung::rechts),
               innenAbstand(4, 3, 4, 3));
}

std::string dscrText(const std::optional<double>& dscr)
{
    // No value and a non-finite value, such as the result of a division by zero, both print as an
    // en dash.
    if (!dscr || !std::isfinite(*dscr)) return "\u2013";
    std::string t = formatiereDezimal(2, *dscr);
    // The decimal point of the two decimals becomes the language's separator.
    const auto punkt = t.find_last_of(".,");
    // The search runs from the end, so only the last separator is exchanged. With a comma as the
    // language's separator, "1.25" becomes "1,25x".
    if (punkt != std::string::npos) t.replace(punkt, 1, std::string(dezimalTrenner()));
    return t + "x";
}

std::vector<ElementPtr> abschnittKennzahlen(const Plan& plan)
{
    const int n = plan.modell().years;
    const double s = n < 10 ? 8.5 : 7.5;
    // k and r run in parallel: index j is plan year j in both, and r[j] holds the printable rows
    // made from k[j].
    std::vector<Kennzahlen> k;
    std::vector<std::vector<KennzahlZeile>> r;
    for (int j = 0; j < n; ++j) {
        k.push_back(berechneKennzahlen(plan, j));
        r.push_back(kennzahlenZeilen(k.back()));
    }
    std::vector<ElementPtr> inhalt{abschnittsUeberschrift(uebersetze("Kennzahlen"))};
    // Without years the section is just its heading. The return has to come before r[0] and k[0]
    // are read below, since both vectors are empty then.
    if (n == 0) return inhalt;

    std::vector<EinfacheZelle> kopf{uebersetze("Kennzahl")};
    std::map<int, ZellAusrichtung> ausrichtung;
    EinfacheTabellenOptionen o;
    o.zellAbstand = innenAbstand(4, 3, 4, 3);
    o.spaltenBreiten[0] = 3;
    // Column 0 belongs to the labels, so year j sits in column j + 1 in the header, the alignment
    // and the widths alike.
    for (int j = 0; j < n; ++j) {
        kopf.push_back(std::to_string(plan.planStartJahr() + j));
        ausrichtung[j + 1] = mitteRechts;
        o.spaltenBreiten[j + 1] = 1;
    }
    // Only the year columns are tested for a minus. The font size is captured by value, so the
    // callback does not depend on the local variable.
    o.zellSchriftFuer = [s](int spalte, const std::string& text, int) -> std::optional<TextStil> {
        if (spalte != 0 && istNegativerBetragText(text)) return berichtStil(s, false, berichtFarbe::rot);
        return std::nullopt;
    };
    std::vector<std::vector<EinfacheZelle>> zeilen;
    // Turns the figures on their side: row i takes its label from the first year and one value
    // from each year. This relies on kennzahlenZeilen giving the same rows in the same order for
    // every year, as the index is not checked against the other years.
    for (std::size_t i = 0; i < r[0].size(); ++i) {
        std::vector<EinfacheZelle> z{r[0][i].bezeichnung};
        for (int j = 0; j < n; ++j)
            z.push_back(r[static_cast<std::size_t>(j)][i].wert);
        zeilen.push_back(std::move(z));
    }
    inhalt.push_back(einfacheTabelle(ausrichtung, berichtStil(s), zeilen,
                                     berichtStil(s, true, berichtFarbe::dunkelblau), kopf, o));
    inhalt.push_back(abstand(6));
    // The explanations are printed once, from the first year's rows, and stand for all columns.
    for (const KennzahlZeile& z : r[0])
        inhalt.push_back(
            absatz(z.bezeichnung + ": " + z.erlaeuterung, berichtStil(7.5, false, berichtFarbe::grau)));
    inhalt.push_back(abstand(12));

    // The derivation of the debt-service coverage, year by year.
    std::vector<TabellenSpalte> spalten{{3}};
    // Resizing keeps the label column's entry and appends one entry of 1 per year, so five years
    // give six columns, matching the cells of each row.
    spalten.resize(static_cast<std::size_t>(n) + 1, TabellenSpalte{1});
    std::vector<TabellenReihe> reihen;
    TabellenReihe kopfReihe;
    kopfReihe.hintergrund = berichtFarbe::kopfZeile;
    kopfReihe.zellen.push_back({kennzahlZelle(uebersetze("Position"), true, s, true)});
    for (int j = 0; j < n; ++j)
        kopfReihe.zellen.push_back({kennzahlZelle(std::to_string(plan.planStartJahr() + j), true, s, false)});
    reihen.push_back(std::move(kopfReihe));
    // The first year decides which rows appear and what they are called. The other years are
    // matched by position, so a new derivation line must be added at the same place for every
    // year.
    for (std::size_t w = 0; w < k[0].zeilen.size(); ++w) {
        const HerleitungsZeile& zeile = k[0].zeilen[w];
        TabellenReihe reihe;
        reihe.zellen.push_back(
            {kennzahlZelle((zeile.istSumme ? "= " : "") + zeile.bezeichnung, zeile.istSumme, s, true)});
        for (int j = 0; j < n; ++j) {
            const auto& zj = k[static_cast<std::size_t>(j)].zeilen;
            // A year with fewer lines contributes 0.0 here and so shows a "-".
            const double a = w < zj.size() ? zj[w].betrag : 0.0;
            // Zero is judged in cents, even when the report prints without them: 0.004 gives 0.4,
            // rounds to 0 and becomes "-", while 0.006 gives 0.6, rounds to 1 and is printed as an
            // amount.
            const std::string t = rundeGanzzahlig(100 * a) == 0 ? "-" : berichtBetrag(a, false);
            reihe.zellen.push_back({kennzahlZelle(t, zeile.istSumme, s, false)});
        }
        reihen.push_back(std::move(reihe));
    }
    // The ratio closes the table as a bold row of its own. It comes from the computed key figures
    // and is not derived again from the rows above.
    TabellenReihe dscr;
    dscr.zellen.push_back({kennzahlZelle(uebersetze("Kapitaldienstdeckung (DSCR)"), true, s, true)});
    for (int j = 0; j < n; ++j)
        dscr.zellen.push_back({kennzahlZelle(dscrText(k[static_cast<std::size_t>(j)].dscr), true, s, false)});
    reihen.push_back(std::move(dscr));
    TabellenOptionen to;
    to.trennLinie = Rahmen{0.4, berichtFarbe::linie};
    inhalt.push_back(spalte(
        {spalte({text(uebersetze("Berechnung des Kapitaldienstdeckungsgrads"),
                      berichtStil(10, true, berichtFarbe::dunkelblau)),
                 abstand(4)},
                true),
         tabelle(std::move(spalten), std::move(reihen), to), abstand(4),
         absatz(uebersetze("Alle geplanten Investitionen werden vorsichtshalber abgezogen, weil "
                           "Ersatzinvestitionen nicht getrennt erfasst werden. Kredite, Einlagen, Zuschüsse, "
                           "sonstige Einzahlungen und der Anfangsbestand zählen nicht mit."),
                berichtStil(7.5, false, berichtFarbe::grau))}));
    inhalt.push_back(abstand(18));
    return inhalt;
}

// Shortfalls of up to half a currency unit give no warning: 0.5 returns nothing, 0.51 returns the
// text. Written as a negated comparison, the test also sends NaN to the empty result.
std::optional<std::string> fehlbetragsWarnung(double zusaetzlicherBedarf)
{
    if (!(zusaetzlicherBedarf > 0.5)) return std::nullopt;
    return uebersetze("Laut Liquiditätsplan fehlen im ungünstigsten Monat {0}.",
                      {berichtBetrag(zusaetzlicherBedarf)});
}

std::vector<ElementPtr> abschnittKapitalbedarf(const Plan& plan)
{
    const Kapitalbedarf k = kapitalbedarf(plan);
    const TextStil grau = berichtStil(8.5, false, berichtFarbe::grau);
    // Heading and phase line go with the table.
    std::vector<ElementPtr> inhalt{spalte(
        {abschnittsUeberschrift(uebersetze("Kapitalbedarf")),
         absatz(uebersetze("Anlaufphase {0} bis {1}", {monatJahrText(plan, plan.modell().startDate.monat - 1),
                                                       monatJahrText(plan, k.anlaufphaseEnde)}),
                grau),
         abstand(4)},
        true)};
    // This column is a plain amount and not a period, so both bounds are 0. Each row below must
    // carry exactly one value to match it, and the comparison table reuses the same column.
    const std::vector<Zeitraum> betrag{{uebersetze("Betrag"), 0, 0}};
    std::vector<TabellenZeile> zeilen;
    for (const KapitalbedarfsZeile& z : kapitalbedarfsZeilen(plan, k)) {
        TabellenZeile t;
        t.bezeichnung = z.bezeichnung;
        t.werte = std::vector<double>{z.betrag};
        t.art = z.summe ? ZeilenArt::summe : ZeilenArt::normal;
        zeilen.push_back(std::move(t));
    }
    BoxOptionen breite;
    breite.breite = 380;
    inhalt.push_back(box(betragsTabelle(betrag, zeilen), breite));
    if (const auto warnung = fehlbetragsWarnung(k.zusaetzlicherBedarf)) {
        inhalt.push_back(abstand(4));
        inhalt.push_back(absatz(*warnung, berichtStil(8.5, true, berichtFarbe::orange)));
    }
    // The comparison appears only when the calculation returns a result; otherwise the section
    // ends after the table and its possible warning.
    if (const auto g = gruendungszuschussGegenrechnung(plan)) {
        inhalt.push_back(abstand(10));
        inhalt.push_back(spalte({text(uebersetze("Gegenrechnung ohne Gründungszuschuss"),
                                      berichtStil(9.5, true, berichtFarbe::dunkelblau)),
                                 abstand(4)},
                                true));
        auto zeile = [](std::string b, double w, ZeilenArt art) {
            TabellenZeile t;
            t.bezeichnung = std::move(b);
            t.werte = std::vector<double>{w};
            t.art = art;
            return t;
        };
        // Each lowest balance is a pair: first is the month index, which goes into the label, and
        // second is the balance, which goes into the column.
        const std::vector<TabellenZeile> gegen{
            zeile(uebersetze("Gründungszuschuss gesamt"), g->zuschussGesamt, ZeilenArt::normal),
            zeile(uebersetze("Tiefster Kontostand mit Zuschuss") + " (" +
                      monatJahrText(plan, g->tiefsterStandMit.first) + ")",
                  g->tiefsterStandMit.second, ZeilenArt::normal),
            zeile(uebersetze("Tiefster Kontostand ohne Zuschuss") + " (" +
                      monatJahrText(plan, g->tiefsterStandOhne.first) + ")",
                  g->tiefsterStandOhne.second, ZeilenArt::summe)};
        inhalt.push_back(box(betragsTabelle(betrag, gegen), breite));
        inhalt.push_back(abstand(4));
        // Orange needs a balance without the grant below -0.5 or an undercut reserve. A balance of
        // -0.4 alone stays grey, the same half-unit tolerance as in fehlbetragsWarnung.
        const bool warnung = g->tiefsterStandOhne.second < -0.5 || unterschreitetReserve(*g);
        inhalt.push_back(absatz(gegenrechnungText(*g, [&plan](int m) { return monatJahrText(plan, m); }),
                                berichtStil(8.5, true, warnung ? berichtFarbe::orange : berichtFarbe::grau)));
        if (g->privatbedarfZuerst)
            inhalt.push_back(
                absatz(uebersetze("Der Zuschuss deckt zuerst deinen persönlichen Bedarf. Ohne ihn steigen "
                                  "die Privatentnahmen aus dem Betrieb; das ist in der Gegenrechnung "
                                  "berücksichtigt."),
                       berichtStil(8, false, berichtFarbe::grau)));
    }
    inhalt.push_back(abstand(18));
    return inhalt;
}

} // namespace kwx
