#include "calc/buchung.h"

#include <algorithm>

namespace kwx {

namespace {

std::size_t ix(int m)
{
    return static_cast<std::size_t>(m);
}

} // namespace

void bucheErloesPositionen(Arbeitsstand& st, const GeteilteListe<ErloesPosition>& positionen,
                           Monatswerte& einnahmen, std::vector<DetailZeile>& details)
{
    const bool ist = st.modell.istVersteuerung;
    for (const ErloesPosition& p : positionen) {
        // Receipt shares by month offset; not normalised, so shares below 1 leave revenue unreceived.
        std::vector<double> verteilung;
        if (p.hatZahlungsziel) {
            verteilung.assign(ix(std::max(0, p.zahlungsziel)) + 1, 0.0);
            verteilung.back() = 1.0;
        } else {
            verteilung = st.modell.forderungsverteilung.alle();
        }
        // Shares whose receipt would fall after the plan end, summed from the back: under accrual VAT
        // their VAT is still owed in the revenue month. Also keeps a long distribution from costing
        // more than the plan months.
        std::vector<double> rest(verteilung.size() + 1, 0.0);
        for (std::size_t k = verteilung.size(); k-- > 0;)
            rest[k] = rest[k + 1] + verteilung[k];
        Monatswerte zeile(ix(st.M), 0.0);
        for (int j = st.s; j < st.M; ++j) {
            const double d = monatsbetrag(p, j);
            if (d == 0) continue;
            zeile[ix(j)] = d;
            einnahmen[ix(j)] += d;
            const double e = st.ust ? d * p.ustSatz : 0.0;
            const std::size_t imPlan = std::min(verteilung.size(), ix(st.M - j));
            // Months j + k from s on stay below M here, so they need no check.
            for (std::size_t k = 0; k < imPlan; ++k) {
                const double v = verteilung[k];
                if (v == 0) continue;
                const std::size_t i = ix(j) + k;
                st.einzForderungen[i] += v * d;
                st.einzUst[i] += v * e;
                st.ustSchuld[ist ? i : ix(j)] += v * e;
            }
            if (!ist && rest[imPlan] != 0) st.addiereInReihe(st.ustSchuld, j, rest[imPlan] * e);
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

double provisionsSatz(const ErloesPosition& position, int m)
{
    return ix(m) < position.provision.size() ? position.provision[ix(m)] : 0.0;
}

double provisionImMonat(const Arbeitsstand& st, int m)
{
    double summe = 0;
    for (const ErloesPosition& p : st.modell.erloese)
        summe += monatsbetrag(p, m) * provisionsSatz(p, m);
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

    // Commission is due on the month's revenue, whether or not it has been received. Line by line, so
    // each line's series are read in order; every month still sums its lines in their order, as
    // provisionImMonat does.
    std::fill(st.provisionsBasis.begin(), st.provisionsBasis.end(), 0.0);
    for (const ErloesPosition& p : st.modell.erloese)
        for (int m = 0; m < st.M; ++m)
            st.provisionsBasis[ix(m)] += monatsbetrag(p, m) * provisionsSatz(p, m);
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
