/*
 * Turns report data into tables. Money tables take rows with a kind and one value per period: the
 * kind decides font, colour and row ground, and the number of periods decides whether the narrow
 * layout applies. Text tables take cells that are strings or finished elements, with alignment per
 * column. The helpers at the end prepare the input, summing monthly values into periods and
 * building rows from quantity and price, or append a titled table to a list of elements.
 */
#include "reports/bericht_tabellen.h"

#include "core/formatierung.h"
#include "core/runden.h"
#include "core/uebersetzung.h"
#include "reports/bericht.h"

#include <algorithm>

namespace kwx {

using namespace pdf;

namespace {

// Takes whitespace off both ends, " Miete " becoming "Miete"; a string of nothing but whitespace
// gives an empty one.
std::string getrimmt(const std::string& s)
{
    const auto anfang = s.find_first_not_of(" \t\r\n\f\v");
    if (anfang == std::string::npos) return {};
    const auto ende = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(anfang, ende - anfang + 1);
}

} // namespace

TextStil berichtStil(double groesse, bool fett, QColor farbe)
{
    return TextStil{groesse, fett, farbe};
}

ElementPtr abschnittsUeberschrift(const std::string& text)
{
    // The pdf:: is needed because the parameter named text hides the function of that name.
    return spalte({pdf::text(text, berichtStil(13, true, berichtFarbe::dunkelblau)), abstand(6)}, true);
}

bool istSchmaleTabelle(std::size_t periodenSpalten, bool ganzeBetraege)
{
    // Ten periods still get the normal layout, eleven the narrow one. Padding and font size both
    // depend on this test, so they switch together.
    return !ganzeBetraege && berichtMitCent() && periodenSpalten > 10;
}

double betragsTabellenSchrift(std::size_t periodenSpalten, const BetragsTabellenOptionen& o)
{
    // A requested size below the limit is kept: 8.5 becomes 6.5, but 6 stays 6.
    return istSchmaleTabelle(periodenSpalten, o.ganzeBetraege) ? std::min(o.schriftGroesse, 6.5)
                                                               : o.schriftGroesse;
}

// The dash is decided on the rounded amount: in whole-amount mode 0.4 shows "-", while otherwise
// betragOderStrich rounds to cents and 0.4 is printed as an amount.
BetragsText betragsZelle(double v, ZeilenArt art, double groesse, bool ganzeBetraege)
{
    BetragsText b;
    if (ganzeBetraege)
        b.text = rundeGanzzahlig(v) == 0 ? "-" : formatiereBetrag(v, {.mitSymbol = false, .mitCent = false});
    else
        b.text = betragOderStrich(v);
    b.stil = zeilenSchrift(art, groesse);
    // The limit of half a cent keeps an amount like -0.004, shown as "-", from turning red. Result
    // rows keep their white type because they stand on dark blue.
    if (v < -0.005 && art != ZeilenArt::ergebnis) b.stil.farbe = berichtFarbe::rot;
    return b;
}

std::string betragOderStrich(double betrag)
{
    // Rounding in cents catches leftovers of floating-point sums: 0.004 gives 0.4 cents, rounds to
    // 0 and becomes a dash.
    if (rundeGanzzahlig(100 * betrag) == 0) return "-";
    return berichtBetrag(betrag, false);
}

TextStil zeilenSchrift(ZeilenArt art, double groesse, bool kopf)
{
    // A header is bold and dark blue whatever kind is passed. White for result rows relies on the
    // dark blue ground that betragsTabelle gives them, so the two must change together.
    TextStil stil{groesse, kopf || art != ZeilenArt::normal, Qt::black};
    if (art == ZeilenArt::ergebnis && !kopf)
        stil.farbe = Qt::white;
    else if (kopf || art == ZeilenArt::gruppe || art == ZeilenArt::summe)
        stil.farbe = berichtFarbe::dunkelblau;
    return stil;
}

ElementPtr tabellenZelle(const std::string& inhalt, const TextStil& stil, bool rechtsbuendig, double groesse,
                         bool schmal, bool engeZeilen)
{
    // The vertical padding grows with the font: at 8.5 pt it is 3.57 above and below, or 2.55 with
    // tight lines. The side padding depends on the narrow mode alone.
    const double seite = schmal ? 2 : 4;
    const double oben = groesse * (engeZeilen ? 0.3 : 0.42);
    return box(text(inhalt, stil, rechtsbuendig ? HAusrichtung::rechts : HAusrichtung::links),
               innenAbstand(seite, oben, seite, oben));
}

ElementPtr betragsTabelle(const std::vector<Zeitraum>& spalten, const std::vector<TabellenZeile>& zeilen,
                          const BetragsTabellenOptionen& o)
{
    // Mode and font size are settled once for the whole table, so header and body cells share
    // padding and size.
    const bool schmal = istSchmaleTabelle(spalten.size(), o.ganzeBetraege);
    const double s = betragsTabellenSchrift(spalten.size(), o);
    auto zelle = [&](const std::string& t, const TextStil& stil, bool rechts) {
        return TabellenZelle{tabellenZelle(t, stil, rechts, s, schmal, o.engeZeilen), VAusrichtung::oben};
    };

    // The list starts with the label column, and resize fills in one column of weight 1 per
    // period. With weight 3 and three periods the label takes half the width.
    std::vector<TabellenSpalte> breiten{{o.ersteSpalteFlex}};
    breiten.resize(spalten.size() + 1, TabellenSpalte{1});

    std::vector<TabellenReihe> reihen;
    TabellenReihe kopf;
    kopf.kopf = true;
    kopf.hintergrund = berichtFarbe::kopfZeile;
    const TextStil kopfStil = zeilenSchrift(ZeilenArt::normal, s, true);
    kopf.zellen.push_back(zelle(uebersetze("Position"), kopfStil, false));
    for (const Zeitraum& z : spalten)
        kopf.zellen.push_back(zelle(z.bezeichnung, kopfStil, true));
    reihen.push_back(std::move(kopf));

    for (const TabellenZeile& zeile : zeilen) {
        TabellenReihe r;
        if (zeile.art == ZeilenArt::gruppe) {
            r.hintergrund = berichtFarbe::gruppenZeile;
            // Keeps a group heading with the row below it, so that it does not end a page alone.
            r.mitNaechster = true;
        }
        if (zeile.art == ZeilenArt::summe) r.hintergrund = berichtFarbe::summenZeile;
        if (zeile.art == ZeilenArt::ergebnis) r.hintergrund = berichtFarbe::dunkelblau;
        const TextStil stil = zeilenSchrift(zeile.art, s);
        r.zellen.push_back(zelle(zeile.bezeichnung, stil, false));
        for (std::size_t i = 0; i < spalten.size(); ++i) {
            // Rows without values, or with fewer values than periods, still get an empty cell per
            // period, so each row has the label plus one cell for every column.
            if (!zeile.werte || i >= zeile.werte->size()) {
                r.zellen.push_back(zelle("", stil, true));
                continue;
            }
            const BetragsText b = betragsZelle((*zeile.werte)[i], zeile.art, s, o.ganzeBetraege);
            r.zellen.push_back(zelle(b.text, b.stil, true));
        }
        reihen.push_back(std::move(r));
    }
    TabellenOptionen to;
    to.trennLinie = Rahmen{0.4, berichtFarbe::linie};
    return tabelle(std::move(breiten), std::move(reihen), to);
}

ElementPtr einfacheTabelle(const std::map<int, ZellAusrichtung>& spaltenAusrichtung,
                           const TextStil& zellSchrift, const std::vector<std::vector<EinfacheZelle>>& zeilen,
                           const TextStil& kopfSchrift, const std::vector<EinfacheZelle>& kopfzeile,
                           const EinfacheTabellenOptionen& o)
{
    // The widest row counts, header included, so a data row longer than the header still has a
    // column for each of its cells.
    std::size_t spaltenZahl = kopfzeile.size();
    for (const auto& z : zeilen)
        spaltenZahl = std::max(spaltenZahl, z.size());

    auto zelle = [&](const EinfacheZelle& inhalt, ZellAusrichtung a, const TextStil& stil) {
        ElementPtr e;
        // A string is set in the given style and alignment; a finished element is used as it is
        // and takes just the padding and the vertical alignment from here.
        if (const auto* t = std::get_if<std::string>(&inhalt))
            e = text(*t, stil, a.h);
        else
            e = std::get<ElementPtr>(inhalt);
        return TabellenZelle{box(e, o.zellAbstand), a.v};
    };

    std::vector<TabellenReihe> reihen;
    TabellenReihe kopf;
    kopf.kopf = true;
    kopf.hintergrund = berichtFarbe::kopfZeile;
    // An entry in the alignment map applies to header and data alike. Without one, header cells
    // are centred both ways and data cells sit top left.
    for (std::size_t k = 0; k < kopfzeile.size(); ++k) {
        const auto it = spaltenAusrichtung.find(static_cast<int>(k));
        const ZellAusrichtung a = it != spaltenAusrichtung.end()
                                      ? it->second
                                      : ZellAusrichtung{HAusrichtung::mitte, VAusrichtung::mitte};
        kopf.zellen.push_back(zelle(kopfzeile[k], a, kopfSchrift));
    }
    reihen.push_back(std::move(kopf));
    int nummer = 0;
    for (const auto& z : zeilen) {
        ++nummer;
        TabellenReihe r;
        for (std::size_t k = 0; k < z.size(); ++k) {
            const auto it = spaltenAusrichtung.find(static_cast<int>(k));
            const ZellAusrichtung a = it != spaltenAusrichtung.end() ? it->second : ZellAusrichtung{};
            TextStil stil = zellSchrift;
            // The hook is asked for string cells alone, since an element brings its own style. An
            // empty answer leaves the cell style in place.
            if (o.zellSchriftFuer)
                if (const auto* t = std::get_if<std::string>(&z[k]))
                    if (auto eigen = o.zellSchriftFuer(static_cast<int>(k), *t, nummer)) stil = *eigen;
            r.zellen.push_back(zelle(z[k], a, stil));
        }
        reihen.push_back(std::move(r));
    }

    std::vector<TabellenSpalte> spalten(spaltenZahl);
    // Weights for columns the table does not have are skipped; key 7 in a table of four columns
    // has no effect.
    for (const auto& [k, flex] : o.spaltenBreiten)
        if (k >= 0 && static_cast<std::size_t>(k) < spaltenZahl)
            spalten[static_cast<std::size_t>(k)].flex = flex;
    TabellenOptionen to;
    to.trennLinie = Rahmen{0.4, berichtFarbe::linie};
    to.breiteFuellen = true;
    return tabelle(std::move(spalten), std::move(reihen), to);
}

ElementPtr tabellenBlock(const std::string& titel, const std::vector<EinfacheZelle>& kopfzeile,
                         const std::vector<std::vector<EinfacheZelle>>& zeilen)
{
    // Starts at 1, so the first column falls back to the defaults of einfacheTabelle: heading
    // centred, data at the left.
    std::map<int, ZellAusrichtung> ausrichtung;
    for (std::size_t k = 1; k < kopfzeile.size(); ++k)
        ausrichtung[static_cast<int>(k)] = mitteRechts;
    return spalte({spalte({text(titel, berichtStil(10.5, true, berichtFarbe::blau)), abstand(4)}, true),
                   einfacheTabelle(ausrichtung, berichtStil(8.5), zeilen,
                                   berichtStil(8.5, true, berichtFarbe::dunkelblau), kopfzeile),
                   abstand(12)});
}

// Each period is half-open: months 12 to 24 call monatsWert for 12 through 23. A period with equal
// bounds gives 0, and the result has one value per period in the same order.
std::vector<double> periodenWerte(const std::vector<Zeitraum>& spalten,
                                  const std::function<double(int)>& monatsWert)
{
    std::vector<double> werte;
    werte.reserve(spalten.size());
    for (const Zeitraum& z : spalten) {
        double summe = 0;
        for (int m = z.vonMonat; m < z.bisMonat; ++m)
            summe += monatsWert(m);
        werte.push_back(summe);
    }
    return werte;
}

// Both strings are compared without outer whitespace, and case matters. Group "Miete" with name
// "Halle" gives "Miete – Halle", while "Miete Halle" stays as it is; the name itself is returned
// untrimmed.
std::string positionsBezeichnung(const std::string& gruppe, const std::string& name)
{
    const std::string g = getrimmt(gruppe);
    if (!g.empty() && !getrimmt(name).starts_with(g)) return g + " \u2013 " + name;
    return name;
}

std::vector<TabellenZeile> berichtPositionsZeilen(const GeteilteListe<ErloesPosition>& positionen,
                                                  const std::vector<Zeitraum>& spalten)
{
    std::vector<TabellenZeile> zeilen;
    for (const ErloesPosition& p : positionen) {
        const auto& menge = p.menge.alle();
        // Drops lines whose quantities are all zero or absent. A line with a quantity but a price
        // of 0 stays and shows dashes.
        if (std::none_of(menge.begin(), menge.end(), [](double x) { return x != 0; })) continue;
        const auto& preis = p.preis.alle();
        TabellenZeile z;
        z.bezeichnung = positionsBezeichnung(p.gruppe, p.name);
        // A month beyond the end of either list counts as 0, so periods may reach further than the
        // stored months.
        z.werte = periodenWerte(spalten, [&](int m) {
            const auto i = static_cast<std::size_t>(m);
            return i < menge.size() && i < preis.size() ? menge[i] * preis[i] : 0.0;
        });
        zeilen.push_back(std::move(z));
    }
    return zeilen;
}

void betragsTabelleMitTitel(std::vector<ElementPtr>& inhalt, const std::string& titel,
                            const std::vector<TabellenZeile>& zeilen, const std::vector<Zeitraum>& spalten,
                            int planJahre)
{
    // Returning before the title is added keeps a heading without a table out of the report.
    if (zeilen.empty()) return;
    BetragsTabellenOptionen o;
    o.schriftGroesse = planJahre < 10 ? 8.5 : 7.5;
    inhalt.push_back(spalte({text(titel, berichtStil(10.5, true, berichtFarbe::blau)), abstand(4)}, true));
    inhalt.push_back(betragsTabelle(spalten, zeilen, o));
    inhalt.push_back(abstand(12));
}

} // namespace kwx
