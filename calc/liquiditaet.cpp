/*
 * Carries the monthly cash flows and the profit and loss account of an Arbeitsstand to their final
 * figures. All steps share this one state, and each reads series that earlier ones filled: private
 * flows and grants, payment sums before interest, the interest and tax iteration, then the closing
 * of both accounts. The iteration is needed because interest depends on the balance, the balance
 * on tax payments, and the taxes on the yearly interest.
 */
#include "calc/liquiditaet.h"

#include <algorithm>
#include <cmath>

namespace kwx {

namespace {

std::size_t ix(int m)
{
    return static_cast<std::size_t>(m);
}

} // namespace

Monatswerte zahlungenJeMonat(const Arbeitsstand& st, const GeteilteListe<Zahlung>& zahlungen)
{
    Monatswerte r(ix(st.M), 0.0);
    for (const Zahlung& z : zahlungen)
        st.addiereInReihe(r, st.kern.planMonatVonDatum(z.datum), z.betrag);
    return r;
}

// Splits the start-up grant between private use and the business. Where u is false, the whole
// grant is a business receipt; where it is true, it first reduces the private withdrawals.
void buchePrivatUndFoerderung(Arbeitsstand& st)
{
    const PlanModell& md = st.modell;
    st.einzEigenmittel = zahlungenJeMonat(st, md.eigenmittel);
    st.gruendungszuschussReihe = zahlungenJeMonat(st, md.gruenderzuschuss);
    st.einzSonstiges = zahlungenJeMonat(st, md.sonstigeEinzahlungen);
    st.ausSonstiges = zahlungenJeMonat(st, md.sonstigeAuszahlungen);
    st.privatBedarf = st.kern.privatBedarfJeMonat();

    for (const Foerderung& f : md.foerdermittel) {
        Monatswerte r = zahlungenJeMonat(st, f.zahlungen);
        // Must come before the detail row is built, because that moves r away.
        addiereReihe(st.foerderSumme, r);
        st.detailFoerdermittel.push_back({f.name, {}, {}, Reihe(std::move(r))});
    }
    const bool kapital = md.kapitalgesellschaft;
    // For a corporation, the start-up grant is listed as one more funding row.
    if (kapital && !md.gruenderzuschuss.empty())
        st.detailFoerdermittel.push_back({"<foerdermittel>", {}, {}, Reihe(st.gruendungszuschussReihe)});

    // u sets the grant against the private need; e pays its surplus into the business. Without u
    // the surplus is 0, so e has no effect.
    const bool u = st.uebernehmen;
    const bool e = md.gzUeberschussEinlage;
    for (int m = 0; m < st.M; ++m) {
        const auto i = ix(m);
        // With u set and a need p of 2000, a grant g of 1500 leaves 500 to withdraw. A grant of
        // 2600 leaves nothing to withdraw and a surplus of 600, which goes to gzEinlage or
        // lqZuschussPrivat depending on e.
        const double p = st.privatBedarf[i];
        const double g = st.gruendungszuschussReihe[i];
        // Other withdrawals stop entirely once a start-up grant is planned, whatever its date.
        st.lqSonstigePrivat[i] =
            (!kapital && !st.mitZuschuss && st.liegtImPlan(m)) ? md.sonstigeEntnahmen : 0.0;
        // The grant covers the private need first; only the rest is withdrawn.
        st.bedarfNachZuschuss[i] = u ? std::max(0.0, p - g) : 0.0;
        st.privatentnahmen[i] = st.bedarfNachZuschuss[i] + st.lqSonstigePrivat[i];
        st.einzZuschuss[i] = st.foerderSumme[i] + (u ? 0.0 : g);
        st.zuschussPrivat[i] = u ? g : 0.0;
        // The inner max keeps a negative need from raising the surplus above the grant itself.
        st.zuschussUeberschuss[i] = u ? std::max(0.0, g - std::max(0.0, p)) : 0.0;
        st.gzEinlage[i] = e ? st.zuschussUeberschuss[i] : 0.0;
        st.lqZuschussPrivat[i] = e ? 0.0 : st.zuschussUeberschuss[i];
        st.lqGruendungszuschuss[i] = kapital ? 0.0 : g;
        st.lqFoerdermittel[i] = st.foerderSumme[i] + (kapital ? g : 0.0);
        st.lqPrivatBedarf[i] = u ? std::max(0.0, p) : 0.0;
    }
}

// Overdraft and credit interest are left out, since they come from iteriereZinsenUndSteuern; loan
// interest is included.
double jahresergebnisVorBankzinsen(const Arbeitsstand& st, int k)
{
    return jahressumme(st.summeErtraege, k) - jahressumme(st.summeWareneinsatz, k) -
           jahressumme(st.personalkosten, k) - jahressumme(st.betrieblicheKosten, k) -
           jahressumme(st.abschreibungen, k) - jahressumme(st.darlehenszinsenGuv, k);
}

void rechneJahresergebnisse(Arbeitsstand& st)
{
    for (int k = 0; k < st.modell.years; ++k)
        st.jahresergebnisVorBankzinsen[ix(k)] = jahresergebnisVorBankzinsen(st, k);
}

// Needs the series from buchePrivatUndFoerderung. Income-related taxes and bank interest are
// missing here and are added in zinsDurchlauf and schliesseLiquiditaet; VAT and loan interest are
// already in.
void summiereZahlungenVorZinsen(Arbeitsstand& st)
{
    for (std::size_t i = 0; i < ix(st.M); ++i) {
        st.einzahlungenVorZinsen[i] = st.einzForderungen[i] + st.einzUst[i] + st.einzKredit[i] +
                                      st.einzZuschuss[i] + st.gzEinlage[i] + st.einzEigenmittel[i] +
                                      st.einzSonstiges[i] + st.einzUstErstattung[i];
        st.auszahlungenVorSteuern[i] = st.ausWareneinkauf[i] + st.ausFremdleistungen[i] +
                                       st.ausBetrieblich[i] + st.ausPersonal[i] + st.vorsteuer[i] +
                                       st.ausInvest[i] + st.darlehenszinsenKasse[i] + st.ausTilgung[i] +
                                       st.privatentnahmen[i] + st.ausSonstiges[i] + st.ustZahllast[i];
    }
}

namespace {

// One pass: taxes from the current yearly interest sums, then the balance run with interest on each
// month's opening balance. Writes the yearly sums of this pass into sollNeu / habenNeu.
void zinsDurchlauf(Arbeitsstand& st, const SteuerZahlungsSchritt& steuern, double soll, double haben,
                   std::vector<double>& sollNeu, std::vector<double>& habenNeu)
{
    steuern(st);
    double b = 0;
    for (int m = 0; m < st.M; ++m) {
        const auto i = ix(m);
        // Stored before the month's flows are added, so the series holds opening balances, as
        // kontostandMonatsende expects.
        st.banksaldo[i] = b;
        // Months before the start skip their flows too, so the balance is still 0 when the start
        // month begins.
        if (m < st.s) {
            st.sollzinsenMonat[i] = 0;
            st.habenzinsenMonat[i] = 0;
            continue;
        }
        // At most one of the two is above 0. An opening balance of -12000 at a rate of 0.10 costs
        // 100 for the month.
        const double sz = std::max(0.0, -b) * soll / 12.0;
        const double hz = std::max(0.0, b) * haben / 12.0;
        st.sollzinsenMonat[i] = sz;
        st.habenzinsenMonat[i] = hz;
        // These flows must match those in schliesseLiquiditaet, or a month's opening balance plus
        // its surplus would no longer equal the next opening balance.
        b += st.einzahlungenVorZinsen[i] + hz - st.auszahlungenVorSteuern[i] - st.ausGewst[i] - st.ausKst[i] -
             st.ausEst[i] - sz;
    }
    for (int k = 0; k < st.modell.years; ++k) {
        sollNeu[ix(k)] = jahressumme(st.sollzinsenMonat, k);
        habenNeu[ix(k)] = jahressumme(st.habenzinsenMonat, k);
    }
}

} // namespace

// Repeats the pass until the yearly interest sums settle, then runs one more. The returned count
// includes that last pass: without any interest, starting from sums of 0, it is 2.
int iteriereZinsenUndSteuern(Arbeitsstand& st, const SteuerZahlungsSchritt& steuerZahlungen)
{
    const double soll = std::max(0.0, st.modell.sollzins);
    const double haben = std::max(0.0, st.modell.habenzins);
    const auto jahre = ix(st.modell.years);
    std::vector<double> sollNeu(jahre, 0.0), habenNeu(jahre, 0.0);
    int durchlaeufe = 0;
    for (int n = 0; n < 30; ++n) {
        zinsDurchlauf(st, steuerZahlungen, soll, haben, sollNeu, habenNeu);
        ++durchlaeufe;
        // The largest change over all years and both kinds of interest decides.
        double delta = 0;
        for (std::size_t k = 0; k < jahre; ++k)
            delta = std::max({delta, std::abs(sollNeu[k] - st.jahresSollzinsen[k]),
                              std::abs(habenNeu[k] - st.jahresHabenzinsen[k])});
        // Stored before the exit test, so that the next pass, including the final one, computes
        // its taxes from the newest sums.
        st.jahresSollzinsen = sollNeu;
        st.jahresHabenzinsen = habenNeu;
        // A NaN delta never compares below the bound and simply runs the 30 passes.
        if (delta < 1e-6) break;
    }
    // The final pass fixes the monthly interest, the balance and the tax payments (from the sums of
    // the pass before); the P&L taxes then use this pass's own sums.
    zinsDurchlauf(st, steuerZahlungen, soll, haben, sollNeu, habenNeu);
    ++durchlaeufe;
    st.jahresSollzinsen = sollNeu;
    st.jahresHabenzinsen = habenNeu;
    st.zinsDurchlaeufe = durchlaeufe;
    return durchlaeufe;
}

// Needs the monthly bank interest of the iteration. Credit interest lowers the expense: 50 + 30 -
// 10 = 70, and the total can become negative.
void schliesseGuv(Arbeitsstand& st, const std::function<void(Arbeitsstand&)>& steuerAufwand)
{
    for (std::size_t i = 0; i < ix(st.M); ++i) {
        st.zinsen[i] = st.darlehenszinsenGuv[i] + st.sollzinsenMonat[i] - st.habenzinsenMonat[i];
        st.summeAufwendungen[i] =
            st.betrieblicheKosten[i] + st.personalkosten[i] + st.zinsen[i] + st.abschreibungen[i];
        st.gewinnVorSteuern[i] = st.rohertrag[i] - st.summeAufwendungen[i];
    }
    // Runs between the loops because it needs the profit before tax, while the loop below reads
    // the tax series.
    steuerAufwand(st);
    for (std::size_t i = 0; i < ix(st.M); ++i)
        st.gewinnNachSteuern[i] = st.gewinnVorSteuern[i] - st.gewerbesteuer[i] - st.koerperschaftsteuer[i] -
                                  st.solidaritaetszuschlag[i];
}

// Runs after the iteration, whose monthly interest and tax payments it adds to the sums prepared
// by summiereZahlungenVorZinsen.
void schliesseLiquiditaet(Arbeitsstand& st)
{
    double kumuliert = 0;
    for (std::size_t i = 0; i < ix(st.M); ++i) {
        st.einzHabenzinsen[i] = st.habenzinsenMonat[i];
        const double r = st.einzahlungenVorZinsen[i] + st.habenzinsenMonat[i];
        const double a = st.auszahlungenVorSteuern[i] + st.ausGewst[i] + st.ausKst[i] + st.ausEst[i] +
                         st.sollzinsenMonat[i];
        st.ueberdeckung[i] = r - a;
        kumuliert += st.ueberdeckung[i];
        st.ueberdeckungKum[i] = kumuliert;
        // A grant for private use shows as receipt and as use without changing the surplus.
        st.summeEinzahlungen[i] = r + st.zuschussPrivat[i] - st.gzEinlage[i];
        // With a grant of 2600, a need of 2000 and the surplus paid in, r already holds 600. Both
        // totals therefore rise by 2600 - 600 = 2000, and the receipts show the full grant.
        st.summeAuszahlungen[i] = a + st.zuschussPrivat[i] - st.gzEinlage[i];
        st.ausZinsen[i] = st.darlehenszinsenKasse[i] + st.sollzinsenMonat[i];
    }
}

} // namespace kwx
