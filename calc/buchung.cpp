#include "calc/buchung.h"

#include <algorithm>
#include <utility>

namespace kwx {

namespace {

std::size_t ix(int m)
{
    return static_cast<std::size_t>(m);
}

// The receipt shares of a revenue line by month offset, only those other than 0 (the others book
// nothing), and for each offset k the sum of the shares from k on: the shares whose receipt would fall
// after the plan end, whose VAT under accrual VAT is still owed in the revenue month. Also keeps a long
// distribution from costing more than the plan months.
struct Empfangsmuster
{
    Empfangsmuster() = default;
    explicit Empfangsmuster(const std::vector<double>& verteilung) { setze(verteilung); }

    // Everything received `ziel` months later.
    void eigenesZiel(int ziel)
    {
        einzeln.assign(ix(std::max(0, ziel)) + 1, 0.0);
        einzeln.back() = 1.0;
        setze(einzeln);
    }

    std::vector<std::pair<std::size_t, double>> anteile; // (k, share), k ascending
    std::vector<double> rest;                            // one more entry than the distribution has
    std::size_t laenge = 0;

  private:
    void setze(const std::vector<double>& verteilung)
    {
        laenge = verteilung.size();
        anteile.clear();
        for (std::size_t k = 0; k < laenge; ++k)
            if (verteilung[k] != 0) anteile.emplace_back(k, verteilung[k]);
        rest.assign(laenge + 1, 0.0);
        for (std::size_t k = laenge; k-- > 0;)
            rest[k] = rest[k + 1] + verteilung[k];
    }
    std::vector<double> einzeln;
};

} // namespace

void bucheErloesPositionen(Arbeitsstand& st, const GeteilteListe<ErloesPosition>& positionen,
                           Monatswerte& einnahmen, std::vector<DetailZeile>& details,
                           Monatswerte* provisionsBasis)
{
    const bool ist = st.modell.istVersteuerung;
    const std::size_t monate = ix(st.M);
    // Receipt shares are not normalised, so shares below 1 leave revenue unreceived. Every line without
    // its own term shares the plan's distribution.
    const Empfangsmuster plan(st.modell.forderungsverteilung.alle());
    Empfangsmuster eigenes;
    double* summe = einnahmen.data();
    double* forderungen = st.einzForderungen.data();
    double* ustEingang = st.einzUst.data();
    double* schuld = st.ustSchuld.data();
    double* basis = provisionsBasis ? provisionsBasis->data() : nullptr;
    details.reserve(details.size() + positionen.size());
    for (const ErloesPosition& p : positionen) {
        if (p.hatZahlungsziel) eigenes.eigenesZiel(p.zahlungsziel);
        const Empfangsmuster& muster = p.hatZahlungsziel ? eigenes : plan;
        const double* menge = p.menge.alle().data();
        const double* preis = p.preis.alle().data();
        Monatswerte zeile(monate, 0.0);
        for (std::size_t j = ix(st.s); j < monate; ++j) {
            const double d = menge[j] * preis[j];
            if (basis) basis[j] += d * provisionsSatz(p, j);
            if (d == 0) continue;
            zeile[j] = d;
            summe[j] += d;
            const double e = st.ust ? d * p.ustSatz : 0.0;
            const std::size_t imPlan = std::min(muster.laenge, monate - j);
            // Months j + k from s on stay below M here, so they need no check.
            for (const auto& [k, v] : muster.anteile) {
                if (k >= imPlan) break;
                const std::size_t i = j + k;
                forderungen[i] += v * d;
                ustEingang[i] += v * e;
                schuld[ist ? i : j] += v * e;
            }
            if (!ist && muster.rest[imPlan] != 0) schuld[j] += muster.rest[imPlan] * e;
        }
        details.push_back({p.name, {}, {}, Reihe(std::move(zeile))});
    }
}

Monatswerte zahlungenMitZiel(Arbeitsstand& st, const Monatswerte& betrag, double satz, int ziel,
                             Monatswerte& zahlungen)
{
    Monatswerte aufwand(ix(st.M), 0.0);
    for (int j = st.s; j < st.M; ++j) {
        const double g = betrag[ix(j)];
        if (g == 0) continue;
        const double l = g * satz;
        if (st.ust) {
            aufwand[ix(j)] += g;
            st.vorsteuerAnspruch[ix(j)] += l;
        } else {
            aufwand[ix(j)] += g + l;
        }
        const long long i = static_cast<long long>(j) + ziel;
        if (i >= st.M || i < 0) continue;
        if (st.ust) {
            zahlungen[ix(static_cast<int>(i))] += g;
            st.vorsteuer[ix(static_cast<int>(i))] += l;
        } else {
            zahlungen[ix(static_cast<int>(i))] += g + l;
        }
    }
    return aufwand;
}

double provisionImMonat(const Arbeitsstand& st, int m)
{
    double summe = 0;
    for (const ErloesPosition& p : st.modell.erloese)
        summe += monatsbetrag(p, m) * provisionsSatz(p, ix(m));
    return summe;
}

void bucheWareneinsatz(Arbeitsstand& st)
{
    Monatswerte betrag(ix(st.M), 0.0);
    const auto buche = [&](const GeteilteListe<ErloesPosition>& positionen, Monatswerte& aufwand,
                           Monatswerte& zahlungen, const char* bereich) {
        for (const ErloesPosition& p : positionen) {
            for (int m = 0; m < st.M; ++m)
                betrag[ix(m)] = monatsbetrag(p, m);
            Monatswerte x = zahlungenMitZiel(st, betrag, p.ustSatz, p.zahlungsziel, zahlungen);
            addiereReihe(aufwand, x);
            st.detailWareneinsatz.push_back({p.name, bereich, p.gruppe, Reihe(std::move(x))});
        }
    };
    buche(st.modell.wareneinkauf, st.wareneinkauf, st.ausWareneinkauf, "wareneinkauf");
    buche(st.modell.fremdleistungen, st.fremdleistungenOhneProvision, st.ausFremdleistungen,
          "fremdleistungen");

    // Commission is due on the month's revenue, whether or not it has been received; its base was
    // summed while the revenue was booked.
    st.provision = zahlungenMitZiel(st, st.provisionsBasis, st.modell.provision.ustSatz,
                                    st.modell.provision.zahlungsziel, st.ausFremdleistungen);
    st.detailWareneinsatz.push_back({"<provision>", "fremdleistungen", {}, Reihe(st.provision)});
}

void bucheKostenKategorie(Arbeitsstand& st, const std::string& kategorie,
                          const GeteilteListe<KostenPosition>& positionen)
{
    Monatswerte summe(ix(st.M), 0.0);
    for (const KostenPosition& p : positionen) {
        Monatswerte betrag(p.betrag.begin(), p.betrag.begin() + st.M);
        Monatswerte x = zahlungenMitZiel(st, betrag, p.ustSatz, p.zahlungsziel, st.ausBetrieblich);
        addiereReihe(summe, x);
        st.detailKosten.push_back({p.name, kategorie, p.gruppe, Reihe(std::move(x))});
    }
    addiereReihe(st.betrieblicheKosten, summe);
    st.kategorien.emplace_back(kategorie, std::move(summe));
}

void buchePersonal(Arbeitsstand& st)
{
    for (const PersonalPosition& p : st.modell.personal) {
        Monatswerte zeile(ix(st.M), 0.0);
        for (int m = st.s; m < st.M; ++m) {
            const double gehalt = p.gehalt[ix(m)];
            zeile[ix(m)] = (gehalt * p.sozialSatz + gehalt) * p.anzahl[ix(m)];
        }
        addiereReihe(st.personalkosten, zeile);
        st.detailPersonal.push_back({p.name, {}, {}, Reihe(std::move(zeile))});
    }
    // Staff costs carry no VAT and no payment term.
    st.ausPersonal = st.personalkosten;
}

void bucheInvestition(Arbeitsstand& st, const Investition& inv)
{
    if (!inv.datum || inv.nettopreis == 0) return;
    const int w = st.kern.planMonatVonDatum(*inv.datum);
    if (w < st.s || w >= st.M) return;
    const double netto = inv.nettopreis;
    const double steuer = netto * inv.ustSatz;
    st.investitionen[ix(w)] += netto;
    st.investUst[ix(w)] += steuer;
    if (st.ust) st.vorsteuerAnspruch[ix(w)] += steuer;
    const long long i = static_cast<long long>(w) + inv.zahlungsziel;
    if (i < 0 || i >= st.M) return;
    if (st.ust) {
        st.ausInvest[ix(static_cast<int>(i))] += netto;
        st.vorsteuer[ix(static_cast<int>(i))] += steuer;
    } else {
        st.ausInvest[ix(static_cast<int>(i))] += netto + steuer;
    }
}

} // namespace kwx
