#include "calc/rechenkern.h"

#include "calc/abschreibung.h"
#include "calc/arbeitsstand.h"
#include "calc/buchung.h"
#include "calc/kredite.h"
#include "calc/liquiditaet.h"
#include "calc/steuern.h"
#include "calc/ust_abrechnung.h"
#include "core/diagnose.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace kwx {

namespace {

std::size_t ix(int m)
{
    return static_cast<std::size_t>(m);
}

} // namespace

int absoluterMonat(const Datum& datum)
{
    return datum.absoluterMonat();
}

std::string monatsSchluessel(int absolut)
{
    const Datum monat = Datum::ausAbsolutemMonat(absolut);
    char puffer[32];
    std::snprintf(puffer, sizeof puffer, "%04d-%02d", monat.jahr, monat.monat);
    return puffer;
}

std::vector<double> nullReihe(int n)
{
    return std::vector<double>(n > 0 ? ix(n) : 0, 0.0);
}

void addiereReihe(Monatswerte& ziel, const Monatswerte& quelle)
{
    for (std::size_t i = 0; i < ziel.size() && i < quelle.size(); ++i)
        ziel[i] += quelle[i];
}

Arbeitsstand::Arbeitsstand(const Rechenkern& k)
    : kern(k), modell(k.modell), M(k.planMonate()), s(k.startMonatsIndex()), ust(k.modell.ustPflicht),
      uebernehmen(!k.modell.kapitalgesellschaft && k.modell.privatUebernehmen), mitZuschuss(false)
{
    if (!modell.kapitalgesellschaft)
        for (const Zahlung& z : modell.gruenderzuschuss)
            if (z.betrag != 0) mitZuschuss = true;
#define KWX_REIHEN_EIGEN(schluessel) &schluessel,
#define KWX_REIHEN_SICHT(schluessel, feld)
#define KWX_REIHE(name) &name,
    for (Monatswerte* r :
         {KWX_ERGEBNIS_REIHEN(KWX_REIHEN_EIGEN, KWX_REIHEN_SICHT) KWX_ARBEITS_REIHEN(KWX_REIHE)})
#undef KWX_REIHEN_EIGEN
#undef KWX_REIHEN_SICHT
#undef KWX_REIHE
        r->assign(ix(M), 0.0);
    for (std::vector<double>* r : {&jahresergebnisVorBankzinsen, &jahresSollzinsen, &jahresHabenzinsen})
        r->assign(ix(modell.years), 0.0);
}

void Rechenkern::pruefeModell() const
{
    // Longer plans are not offered anywhere; the bound also keeps a damaged file from sizing the grid.
    if (modell.years < 1 || modell.years > 14)
        throw RechenFehler("Planjahre ausserhalb 1 bis 14: " + std::to_string(modell.years));
    if (modell.startDate.monat < 1 || modell.startDate.monat > 12) throw RechenFehler("Startmonat ungueltig");
    // A monthly list shorter than the plan comes only from a damaged or hand-made file; the plan is
    // refused rather than calculated with invented months.
    const std::size_t n = ix(planMonate());
    // The place is named only for the message, so it is spelt out only when a list is short: a large
    // plan has thousands of lines.
    const auto pruefe = [n](const Reihe& r, const auto& wo) {
        if (r.size() < n)
            throw RechenFehler("Monatsreihe zu kurz: " + wo() + " (" + std::to_string(r.size()) + " statt " +
                               std::to_string(n) + " Werte)");
    };
    const auto stelle = [](const std::string& liste, std::size_t i, const char* feld) {
        return [&liste, i, feld] { return liste + "[" + std::to_string(i) + "]." + feld; };
    };
    const auto pruefePositionen = [&](const GeteilteListe<ErloesPosition>& liste,
                                      const std::string& bereich) {
        for (std::size_t i = 0; i < liste.size(); ++i) {
            pruefe(liste[i].menge, stelle(bereich, i, "menge"));
            pruefe(liste[i].preis, stelle(bereich, i, "preis"));
        }
    };
    pruefePositionen(modell.erloese, "erloese");
    pruefePositionen(modell.sonstigeErtraege, "sonstigeErtraege");
    pruefePositionen(modell.wareneinkauf, "wareneinkauf");
    pruefePositionen(modell.fremdleistungen, "fremdleistungen");
    for (const auto& [kategorie, positionen] : modell.kosten) {
        // A category is published under its own key beside the fixed series; a clash would hide one.
        for (const char* fest : festeReihenSchluessel)
            if (kategorie == fest)
                throw RechenFehler("Kostenkategorie mit dem Namen einer Ergebnisreihe: " + kategorie);
        const std::string liste = "kosten." + kategorie;
        for (std::size_t i = 0; i < positionen.size(); ++i)
            pruefe(positionen[i].betrag, stelle(liste, i, "betrag"));
    }
    const std::string personal = "personal";
    for (std::size_t i = 0; i < modell.personal.size(); ++i) {
        pruefe(modell.personal[i].anzahl, stelle(personal, i, "anzahl"));
        pruefe(modell.personal[i].gehalt, stelle(personal, i, "gehalt"));
    }
}

void Rechenkern::uebertrageKreditMonate(const std::map<int, double>& karte, std::vector<double>& ziel,
                                        bool nurImPlan) const
{
    const long long basis = basisMonat();
    const long long ende = std::min<long long>(planMonate(), static_cast<long long>(ziel.size()));
    for (const auto& [monat, betrag] : karte) {
        const long long d = monat - basis;
        if (d < 0 || d >= ende || (nurImPlan && d < startMonatsIndex())) continue;
        ziel[static_cast<std::size_t>(d)] += betrag;
    }
}

std::vector<double> Rechenkern::privatBedarfJeMonat() const
{
    const int gesamt = planMonate();
    std::vector<double> r = nullReihe(gesamt);
    const int s = startMonatsIndex();
    const auto vorzeichen = [](const PrivatPosition& p) {
        return p.art == PrivatArt::kosten ? p.monatlich : -p.monatlich;
    };
    double ersterMonat = 0;
    for (const PrivatPosition& p : modell.privatPositionen)
        ersterMonat += vorzeichen(p);
    for (int m = s; m < 12 && m < gesamt; ++m)
        r[ix(m)] = ersterMonat;

    std::vector<double> jahresbetrag;
    jahresbetrag.reserve(modell.privatPositionen.size());
    for (const PrivatPosition& p : modell.privatPositionen)
        jahresbetrag.push_back(12 * vorzeichen(p));
    for (int n = 2; n <= modell.years; ++n) {
        // Plan year n lies in calendar year erstesPlanjahr + n - 1; it grows unless before inflationAbJahr.
        const bool waechst = erstesPlanjahr() + n - 1 >= modell.inflationAbJahr;
        double summe = 0;
        for (std::size_t i = 0; i < jahresbetrag.size(); ++i) {
            const PrivatPosition& p = modell.privatPositionen[i];
            if (waechst && !p.ohneInflation) jahresbetrag[i] *= 1 + p.inflation;
            summe += jahresbetrag[i];
        }
        for (int m = 12 * (n - 1); m < 12 * n; ++m)
            r[ix(m)] = summe / 12;
    }
    return r;
}

namespace {

SteuerBasis steuerBasis(const Arbeitsstand& st)
{
    return {st.jahresergebnisVorBankzinsen, st.jahresSollzinsen, st.jahresHabenzinsen};
}

void uebernimm(Monatswerte& ziel, std::vector<double>&& quelle, int m)
{
    // Tax series come from another step; keep the grid length whatever it returns.
    quelle.resize(ix(m), 0.0);
    ziel = std::move(quelle);
}

// The same without giving up `quelle`, which the next pass overwrites in place.
void uebernimmKopie(Monatswerte& ziel, const std::vector<double>& quelle, int m)
{
    ziel.assign(quelle.begin(), quelle.begin() + static_cast<std::ptrdiff_t>(std::min(quelle.size(), ix(m))));
    ziel.resize(ix(m), 0.0);
}

Reihe startRaster(const Monatswerte& raster, int s)
{
    const std::size_t versatz = std::min(ix(s), raster.size());
    std::vector<double> r(raster.begin() + static_cast<std::ptrdiff_t>(versatz), raster.end());
    r.resize(raster.size(), 0.0);
    return r;
}

Rechenergebnis baueErgebnis(Arbeitsstand& st)
{
    using Feld = Monatswerte Arbeitsstand::*;
    struct Eintrag
    {
        const char* schluessel;
        Feld feld;
        bool startRaster;
    };
#define KWX_REIHEN_EIGEN(schluessel) {reihen::schluessel, &Arbeitsstand::schluessel, false},
#define KWX_REIHEN_SICHT(schluessel, feld) {reihen::schluessel, &Arbeitsstand::feld, true},
    static const Eintrag katalog[] = {KWX_ERGEBNIS_REIHEN(KWX_REIHEN_EIGEN, KWX_REIHEN_SICHT)};
#undef KWX_REIHEN_EIGEN
#undef KWX_REIHEN_SICHT

    Rechenergebnis e;
    for (const Eintrag& eintrag : katalog) {
        Monatswerte& werte = st.*eintrag.feld;
        e.reihen.fuegeHinzu(eintrag.schluessel,
                            eintrag.startRaster ? startRaster(werte, st.s) : Reihe(werte));
        if (std::string_view(eintrag.schluessel) == reihen::betrieblicheKosten)
            for (auto& [kategorie, reihe] : st.kategorien)
                e.reihen.fuegeHinzu(kategorie, Reihe(std::move(reihe)));
    }

    std::vector<DetailZeile> zinsZeilen;
    zinsZeilen.push_back({"<darlehenszinsen>", {}, {}, Reihe(st.darlehenszinsenGuv)});
    zinsZeilen.push_back({"<sollzinsen>", {}, {}, Reihe(st.sollzinsenMonat)});
    Monatswerte haben = st.habenzinsenMonat;
    for (double& h : haben)
        h = -h;
    zinsZeilen.push_back({"<habenzinsen>", {}, {}, Reihe(std::move(haben))});

    e.details.fuegeHinzu(reihen::erloese, std::move(st.detailErloese));
    e.details.fuegeHinzu(reihen::sonstErtraege, std::move(st.detailSonstErtraege));
    e.details.fuegeHinzu(reihen::lqFoerdermittel, std::move(st.detailFoerdermittel));
    e.details.fuegeHinzu(reihen::summeWareneinsatz, std::move(st.detailWareneinsatz));
    e.details.fuegeHinzu(reihen::betrieblicheKosten, std::move(st.detailKosten));
    e.details.fuegeHinzu(reihen::personalkosten, std::move(st.detailPersonal));
    e.details.fuegeHinzu(reihen::abschreibungen, std::move(st.detailAbschreibungen));
    e.details.fuegeHinzu(reihen::zinsen, std::move(zinsZeilen));
    return e;
}

} // namespace

namespace {

// Amounts near the limit of double turn into infinity or NaN once they are added up; such a plan is
// one that cannot be calculated, never one shown with figures and a verdict. Each series' absolute
// sum is bounded, so every sum of a period and every combination of a few series stays finite.
void pruefeEndlich(const Rechenergebnis& e)
{
    // The place is named only for the message: a large plan has thousands of detail lines.
    const auto endlich = [](const Reihe& werte) {
        // Four sums side by side stay within a few roundings per value of the sum in order, so one
        // clearly below the limit settles it without the long chain of additions; NaN, infinity and
        // sums near the limit are decided by the sum in order.
        const std::vector<double>& w = werte.alle();
        double teil[4] = {0, 0, 0, 0};
        std::size_t i = 0;
        for (; i + 4 <= w.size(); i += 4)
            for (std::size_t k = 0; k < 4; ++k)
                teil[k] += std::fabs(w[i + k]);
        for (; i < w.size(); ++i)
            teil[0] += std::fabs(w[i]);
        if ((teil[0] + teil[1]) + (teil[2] + teil[3]) < endlichkeitsGrenze / 2) return true;
        double summe = 0;
        for (const double x : w)
            summe += std::fabs(x);
        return summe < endlichkeitsGrenze;
    };
    const auto fehler = [](const std::string& wo) { return RechenFehler("Ergebnis nicht endlich: " + wo); };
    for (const auto& [schluessel, werte] : e.reihen)
        if (!endlich(werte)) throw fehler(schluessel);
    for (const auto& [gruppe, zeilen] : e.details)
        for (const DetailZeile& zeile : zeilen)
            if (!endlich(zeile.werte)) throw fehler(gruppe + "." + zeile.name);
}

} // namespace

Rechenergebnis Rechenkern::berechne() const
{
    pruefeModell();
    Arbeitsstand st(*this);
    const int M = st.M;

    // Revenue and other income.
    bucheErloesPositionen(st, modell.erloese, st.erloese, st.detailErloese, &st.provisionsBasis);
    bucheErloesPositionen(st, modell.sonstigeErtraege, st.sonstErtraege, st.detailSonstErtraege);
    for (std::size_t i = 0; i < ix(M); ++i)
        st.summeErtraege[i] = st.erloese[i] + st.sonstErtraege[i];

    // Goods, services and commission.
    bucheWareneinsatz(st);
    for (std::size_t i = 0; i < ix(M); ++i) {
        st.fremdleistungen[i] = st.fremdleistungenOhneProvision[i] + st.provision[i];
        st.summeWareneinsatz[i] = st.wareneinkauf[i] + st.fremdleistungen[i];
        st.rohertrag[i] = st.summeErtraege[i] - st.summeWareneinsatz[i];
    }

    for (const auto& [kategorie, positionen] : modell.kosten)
        bucheKostenKategorie(st, kategorie, positionen);
    buchePersonal(st);

    for (const Investition& inv : modell.investitionen) {
        Monatswerte afa = abschreibungsReihe(modell, inv, !modell.ustPflicht);
        afa.resize(ix(M), 0.0);
        addiereReihe(st.abschreibungen, afa);
        st.detailAbschreibungen.push_back({inv.name, {}, {}, Reihe(std::move(afa))});
        bucheInvestition(st, inv);
    }

    const KreditReihen kredite = berechneKredite(modell);
    uebertrageKreditMonate(kredite.auszahlungen, st.einzKredit, true);
    uebertrageKreditMonate(kredite.zinsen, st.darlehenszinsenKasse, true);
    uebertrageKreditMonate(kredite.tilgungen, st.ausTilgung, true);
    uebertrageKreditMonate(kredite.zinsen, st.darlehenszinsenGuv, false);

    buchePrivatUndFoerderung(st);
    rechneUstAb(st);
    rechneJahresergebnisse(st);
    summiereZahlungenVorZinsen(st);

    // The payment months and assessed payments are found once; every pass only spreads the annual
    // taxes, into the same series.
    const SteuerZahlungsVorlage steuerVorlage = steuerZahlungsVorlage(modell);
    SteuerZahlungen zahlungen;
    iteriereZinsenUndSteuern(st, [M, &steuerVorlage, &zahlungen](Arbeitsstand& a) {
        steuerZahlungen(a.modell, steuerVorlage, steuerBasis(a), zahlungen);
        uebernimmKopie(a.ausGewst, zahlungen.gewerbesteuer, M);
        uebernimmKopie(a.ausKst, zahlungen.koerperschaftsteuer, M);
        uebernimmKopie(a.ausEst, zahlungen.einkommensteuer, M);
    });
    schliesseGuv(st, [M](Arbeitsstand& a) {
        SteuerAufwand t = steuerAufwandReihen(a.modell, steuerBasis(a));
        uebernimm(a.gewerbesteuer, std::move(t.gewerbesteuer), M);
        uebernimm(a.koerperschaftsteuer, std::move(t.koerperschaftsteuer), M);
        uebernimm(a.solidaritaetszuschlag, std::move(t.solidaritaetszuschlag), M);
        uebernimm(a.einkommensteuer, std::move(t.einkommensteuer), M);
    });
    schliesseLiquiditaet(st);
    st.kreditRestsaldo = restsaldenImMonat(kredite, modell, M);

    Rechenergebnis ergebnis = baueErgebnis(st);
    pruefeEndlich(ergebnis);
    return ergebnis;
}

std::string zeitmessungsZeile(long long millisekunden)
{
    if (millisekunden < 100) return {};
    return "Rechenkern " + std::to_string(millisekunden) + " ms";
}

Rechenergebnis mitZeitmessung(const std::function<Rechenergebnis()>& rechnung,
                              const std::function<std::string()>& detail)
{
    if (!pruefmodusAn()) return rechnung();
    const auto beginn = std::chrono::steady_clock::now();
    Rechenergebnis ergebnis = rechnung();
    const auto dauer =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - beginn);
    const std::string zeile = zeitmessungsZeile(static_cast<long long>(dauer.count()));
    if (!zeile.empty()) protokolliere(zeile, detail());
    return ergebnis;
}

} // namespace kwx
