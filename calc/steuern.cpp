/*
 * Derives yearly taxes from the profit and places them on the plan's months in two ways: as
 * payments in the months they fall due and as an expense spread evenly. The payment side works in
 * two steps: a template, which depends on the model alone, fixes months and assessed amounts, and
 * steuerZahlungen then fills in the yearly taxes, so it can be repeated with new interest figures
 * at little cost. Assessed yearly amounts replace calculated ones in the expense, while assessed
 * prepayments and back-payments act on the payments. Month indexes count from January of the start
 * year.
 */
#include "calc/steuern.h"

#include "core/datum.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

namespace kwx {

namespace {

// A year the list does not cover counts as 0. The sign is tested before the cast, so a negative
// year cannot become a large index.
double wertImJahr(const std::vector<double>& liste, int j)
{
    return j >= 0 && static_cast<std::size_t>(j) < liste.size() ? liste[static_cast<std::size_t>(j)] : 0.0;
}

// The first entry with the key wins. An empty result means there is no notice, which differs from
// a notice over 0: that one does replace a calculated amount.
std::optional<double> bescheid(const PlanModell& modell, const std::string& schluessel)
{
    for (const auto& [k, betrag] : modell.steuerbescheide)
        if (k == schluessel) return betrag;
    return std::nullopt;
}

// Builds the key of a yearly notice, for example "gewst:2026".
std::string jahresSchluessel(std::string_view art, int jahr)
{
    char text[32];
    std::snprintf(text, sizeof text, ":%04d", jahr);
    return std::string(art) + text;
}

// Extends the yearly key by the month, for example "gewst:2026-03".
std::string vorauszahlungsSchluessel(std::string_view art, const Datum& tag)
{
    char monat[8];
    std::snprintf(monat, sizeof monat, "-%02d", tag.monat);
    return jahresSchluessel(art, tag.jahr) + monat;
}

int planMonate(const PlanModell& modell)
{
    return std::max(0, modell.years) * 12;
}

int startMonatsIndex(const PlanModell& modell)
{
    return modell.startDate.monat - 1;
}

// Month index of a back-payment key "<art>-nach:<year>:<YYYY-MM>", or none for any other key.
std::optional<int> nachzahlungsMonat(const PlanModell& modell, std::string_view art,
                                     const std::string& schluessel)
{
    // Exactly two colons are required. With start year 2026, "gewst-nach:2025:2026-05" gives month
    // 4: the last part sets the month, and the middle part is not evaluated. The result can be
    // negative or lie behind the plan's end, so the caller has to check the range.
    const auto erster = schluessel.find(':');
    if (erster == std::string::npos) return std::nullopt;
    const auto zweiter = schluessel.find(':', erster + 1);
    if (zweiter == std::string::npos || schluessel.find(':', zweiter + 1) != std::string::npos)
        return std::nullopt;
    if (std::string_view(schluessel).substr(0, erster) != std::string(art) + "-nach") return std::nullopt;
    const std::string monat = schluessel.substr(zweiter + 1);
    // Seven characters are the length of YYYY-MM; the first day is added because the date reader
    // takes a full date.
    if (monat.size() != 7) return std::nullopt;
    const auto datum = leseIsoDatum(monat + "-01");
    if (!datum) return std::nullopt;
    return planMonat(*datum, modell.startDate.jahr);
}

// Month index of a prepayment key "<art>:<year>-<MM>", or none. A key counts only when it is exactly
// the text bescheidVorauszahlung looks up for that month.
std::optional<int> vorauszahlungsMonat(const PlanModell& modell, std::string_view art,
                                       const std::string& praefix, const std::string& schluessel)
{
    // The shortest valid remainder has four characters: one year digit, the dash and two month
    // digits.
    if (schluessel.size() < praefix.size() + 4 || schluessel.compare(0, praefix.size(), praefix) != 0)
        return std::nullopt;
    const std::string_view rest = std::string_view(schluessel).substr(praefix.size());
    const auto strich = rest.rfind('-');
    if (strich == std::string_view::npos || strich == 0 || rest.size() - strich != 3) return std::nullopt;
    int jahr = 0, monat = 0;
    const auto jahrText = rest.substr(0, strich), monatText = rest.substr(strich + 1);
    // Comparing the end pointers makes sure the whole text was read as a number, so "20x6" is
    // refused rather than cut to 20.
    if (std::from_chars(jahrText.data(), jahrText.data() + jahrText.size(), jahr).ptr !=
            jahrText.data() + jahrText.size() ||
        std::from_chars(monatText.data(), monatText.data() + 2, monat).ptr != monatText.data() + 2)
        return std::nullopt;
    // The upper bound on the year keeps the month calculation below well within the range of int.
    if (monat < 1 || monat > 12 || jahr < modell.startDate.jahr || jahr - modell.startDate.jahr > 10000)
        return std::nullopt;
    const int m = (jahr - modell.startDate.jahr) * 12 + monat - 1;
    // Rebuilding the key catches spellings that parse but differ from the lookup text:
    // "gewst:02026-03" reads as 2026 but is rebuilt as "gewst:2026-03" and refused.
    if (vorauszahlungsSchluessel(art, planMonatsAnfang(modell.startDate.jahr, m)) != schluessel)
        return std::nullopt;
    return m;
}

} // namespace

// With the reduction on and a rate of 0.15, 2027 keeps 0.15, 2030 gives 0.12 and 2032 gives 0.10.
// A low starting rate stops at 0 instead of turning negative.
double kstSatzMitAbsenkung(bool absenkung, int kalenderjahr, double satz)
{
    // One point less per year from 2028, down by five points from 2032 on.
    const double wert = absenkung ? satz - std::min(5, std::max(0, kalenderjahr - 2027)) / 100.0 : satz;
    return wert < 0 ? 0.0 : wert;
}

double kstSatzImJahr(const PlanModell& modell, int j)
{
    return kstSatzMitAbsenkung(modell.kstAbsenkung, modell.startDate.jahr + j, modell.kstSatz);
}

// Each year is taxed on its own profit: a loss gives no tax, and nothing is carried to another
// year here. Negative rates and allowances count as 0.
Jahressteuern jahressteuern(const PlanModell& modell, int j, const SteuerBasis& basis)
{
    Jahressteuern t;
    if (j < 0 || j >= modell.years) return t;
    // Bank interest is kept apart from the rest of the result so that it can change between calls:
    // 50,000 less 1,000 paid plus 200 earned gives a profit of 49,200.
    const double gewinn = wertImJahr(basis.jahresergebnisVorBankzinsen, j) -
                          wertImJahr(basis.jahresSollzinsen, j) + wertImJahr(basis.jahresHabenzinsen, j);
    if (modell.gewstPflicht) {
        // The allowance applies only when the model is not a corporation. A profit of 49,200 with
        // an allowance of 24,500 and factors of 0.035 and 4 gives 24,700 * 0.035 * 4 = 3,458.
        const double freibetrag = modell.kapitalgesellschaft ? 0.0 : std::max(0.0, modell.gewstFreibetrag);
        t.gewerbesteuer = std::max(0.0, gewinn - freibetrag) * std::max(0.0, modell.gewstMesszahl) *
                          std::max(0.0, modell.gewstHebesatz);
    }
    if (modell.kapitalgesellschaft) {
        t.koerperschaftsteuer = std::max(0.0, gewinn) * std::max(0.0, kstSatzImJahr(modell, j));
        // The surcharge is taken on the tax, not on the profit, so the tax must be set first.
        t.solidaritaetszuschlag = std::max(0.0, modell.soliSatz) * t.koerperschaftsteuer;
    } else {
        t.einkommensteuer = std::max(0.0, gewinn) * std::max(0.0, modell.estSatz);
    }
    return t;
}

// Only taxes that apply to the model are replaced; a notice for another kind of tax has no effect.
// Taxes without a notice keep the calculated amount.
Jahressteuern mitSteuerbescheid(const PlanModell& modell, int j, const Jahressteuern& berechnet)
{
    Jahressteuern t = berechnet;
    const int jahr = modell.startDate.jahr + j;
    if (modell.gewstPflicht)
        if (auto betrag = bescheid(modell, jahresSchluessel("gewst", jahr))) t.gewerbesteuer = *betrag;
    if (modell.kapitalgesellschaft) {
        if (auto betrag = bescheid(modell, jahresSchluessel("kst", jahr))) {
            // The assessed amount holds corporation tax and surcharge together.
            const double anteil = *betrag / (1 + std::max(0.0, modell.soliSatz));
            t.koerperschaftsteuer = anteil;
            t.solidaritaetszuschlag = *betrag - anteil;
        }
    } else if (auto betrag = bescheid(modell, jahresSchluessel("est", jahr))) {
        t.einkommensteuer = *betrag;
    }
    return t;
}

std::optional<double> bescheidVorauszahlung(const PlanModell& modell, std::string_view art, int m)
{
    if (m < 0) return std::nullopt;
    return bescheid(modell, vorauszahlungsSchluessel(art, planMonatsAnfang(modell.startDate.jahr, m)));
}

// Collects everything about one tax's payments that does not depend on the profit: assessed
// prepayments by month, the number of payment dates sharing the yearly amount, and back-payments
// with their month.
SteuerZahlungsArt steuerZahlungsArt(const PlanModell& modell, std::string_view art, bool pflichtig,
                                    const GeteilteListe<int>& zahlungsMonate)
{
    const int monate = planMonate(modell);
    const int s = startMonatsIndex(modell);
    SteuerZahlungsArt a;
    a.pflichtig = pflichtig;
    // The monthly lists stay empty for a tax that does not apply, so users must test pflichtig
    // before indexing them.
    if (!pflichtig) return a;
    const auto n = static_cast<std::size_t>(monate);
    a.vorauszahlung.assign(n, std::nullopt);
    a.termineImJahr.assign(n, 0);

    // Months outside 1 to 12 are dropped, and so are repeats, since a repeated month would raise
    // the divisor and leave part of the yearly tax unpaid.
    std::vector<int> termine;
    for (int t : zahlungsMonate)
        if (t >= 1 && t <= 12 && std::find(termine.begin(), termine.end(), t) == termine.end())
            termine.push_back(t);
    // In the first year only the payment months from the start month on fall inside the plan.
    std::vector<int> termineErstesJahr;
    for (int t : termine)
        if (t - 1 >= s) termineErstesJahr.push_back(t);
    // Each payment month stores how many dates share its year; other months keep 0. With dates in
    // months 2, 5, 8 and 11 and a start in April, the first year divides by 3 and later years by
    // 4.
    for (int m = std::max(0, s); m < monate; ++m) {
        const auto& imJahr = m / 12 == 0 ? termineErstesJahr : termine;
        if (std::find(imJahr.begin(), imJahr.end(), m % 12 + 1) != imJahr.end())
            a.termineImJahr[static_cast<std::size_t>(m)] = static_cast<int>(imJahr.size());
    }

    // The colon is part of the prefix, so "gewst-nach:" keys do not match as prepayments.
    const std::string praefix = std::string(art) + ":";
    for (const auto& [schluessel, betrag] : modell.steuerbescheide) {
        if (const auto m = vorauszahlungsMonat(modell, art, praefix, schluessel);
            m && *m >= s && *m < monate && !a.vorauszahlung[static_cast<std::size_t>(*m)])
            a.vorauszahlung[static_cast<std::size_t>(*m)] = betrag; // the first of equal keys counts
        if (const auto m = nachzahlungsMonat(modell, art, schluessel); m && *m >= s && *m < monate)
            a.nachzahlungen.emplace_back(*m, betrag);
    }
    return a;
}

namespace {

// Writes one tax's payments into werte, replacing its old content but reusing its memory. The
// template a must come from the same model, as its lists are indexed by that model's months.
template <class Jahresbetrag>
void zahlungsReihe(const PlanModell& modell, const SteuerZahlungsArt& a, const Jahresbetrag& jahresbetrag,
                   const std::vector<Jahressteuern>& jahre, std::vector<double>& werte)
{
    const int monate = planMonate(modell);
    werte.assign(static_cast<std::size_t>(monate), 0.0);
    // The series already has its full length here, so a tax that does not apply still yields a
    // zero for each plan month.
    if (!a.pflichtig) return;
    for (int m = std::max(0, startMonatsIndex(modell)); m < monate; ++m) {
        const auto i = static_cast<std::size_t>(m);
        // A notice replaces the calculated share, even outside the regular dates, and the other
        // shares stay as they are: 1,200 over four dates with a notice of 500 for the first gives
        // 500, 300, 300 and 300.
        if (a.vorauszahlung[i]) {
            werte[i] = *a.vorauszahlung[i];
            continue;
        }
        if (a.termineImJahr[i] == 0) continue;
        const auto y = static_cast<std::size_t>(m / 12);
        const Jahressteuern jahr = y < jahre.size() ? jahre[y] : Jahressteuern{};
        werte[i] = jahresbetrag(jahr) / static_cast<double>(a.termineImJahr[i]);
    }
    // Back-payments come on top of the month's prepayment and several may share a month. They must
    // follow the loop, which assigns and would overwrite them. The indexes were limited to plan
    // months when the template was built.
    for (const auto& [m, betrag] : a.nachzahlungen)
        werte[static_cast<std::size_t>(m)] += betrag;
}

double gewerbesteuerBetrag(const Jahressteuern& t)
{
    return t.gewerbesteuer;
}
// Surcharge and corporation tax are paid as one amount, matching the yearly notice, which also
// covers both.
double koerperschaftsteuerBetrag(const Jahressteuern& t)
{
    return t.koerperschaftsteuer + t.solidaritaetszuschlag;
}
double einkommensteuerBetrag(const Jahressteuern& t)
{
    return t.einkommensteuer;
}

} // namespace

// Builds the template for a single use and lets the caller choose which part of the yearly taxes
// is paid; repeated passes avoid this cost by keeping a template.
std::vector<double> steuerZahlungsReihe(const PlanModell& modell, std::string_view art, bool pflichtig,
                                        const GeteilteListe<int>& zahlungsMonate,
                                        const std::function<double(const Jahressteuern&)>& jahresbetrag,
                                        const std::vector<Jahressteuern>& jahre)
{
    std::vector<double> werte;
    zahlungsReihe(modell, steuerZahlungsArt(modell, art, pflichtig, zahlungsMonate), jahresbetrag, jahre,
                  werte);
    return werte;
}

// Corporation tax and income tax exclude each other through the legal form, while trade tax
// follows its own flag. Income tax has fixed quarterly dates instead of dates from the model.
SteuerZahlungsVorlage steuerZahlungsVorlage(const PlanModell& modell)
{
    static const GeteilteListe<int> estMonate{3, 6, 9, 12};
    return {steuerZahlungsArt(modell, "gewst", modell.gewstPflicht, modell.gewstMonate),
            steuerZahlungsArt(modell, "kst", modell.kapitalgesellschaft, modell.kstMonate),
            steuerZahlungsArt(modell, "est", !modell.kapitalgesellschaft, estMonate)};
}

void steuerZahlungen(const PlanModell& modell, const SteuerZahlungsVorlage& vorlage, const SteuerBasis& basis,
                     SteuerZahlungen& ziel)
{
    // The yearly amounts are the calculated ones, without mitSteuerbescheid: a yearly notice
    // changes the expense, while payments follow monthly notices and back-payment entries.
    std::vector<Jahressteuern> jahre;
    jahre.reserve(static_cast<std::size_t>(std::max(0, modell.years)));
    for (int j = 0; j < modell.years; ++j)
        jahre.push_back(jahressteuern(modell, j, basis));
    zahlungsReihe(modell, vorlage.gewerbesteuer, gewerbesteuerBetrag, jahre, ziel.gewerbesteuer);
    zahlungsReihe(modell, vorlage.koerperschaftsteuer, koerperschaftsteuerBetrag, jahre,
                  ziel.koerperschaftsteuer);
    zahlungsReihe(modell, vorlage.einkommensteuer, einkommensteuerBetrag, jahre, ziel.einkommensteuer);
}

SteuerZahlungen steuerZahlungen(const PlanModell& modell, const SteuerBasis& basis)
{
    SteuerZahlungen z;
    steuerZahlungen(modell, steuerZahlungsVorlage(modell), basis, z);
    return z;
}

// Months before the start keep 0. Assessed prepayments and back-payments play no part here, which
// is why expense and payments can differ.
SteuerAufwand steuerAufwandReihen(const PlanModell& modell, const SteuerBasis& basis)
{
    const int monate = planMonate(modell);
    const int s = startMonatsIndex(modell);
    const auto n = static_cast<std::size_t>(monate);
    SteuerAufwand a{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0), std::vector<double>(n, 0.0),
                    std::vector<double>(n, 0.0)};
    for (int j = 0; j < modell.years; ++j) {
        const Jahressteuern t = mitSteuerbescheid(modell, j, jahressteuern(modell, j, basis));
        // The first year is spread over its remaining months: with a start in April, a tax of 900
        // gives 100 in each of nine months. A start month from 1 to 12 keeps the divisor at 1 or
        // more.
        const int von = j == 0 ? s : 12 * j;
        const int bis = 12 * j + 12;
        const double anzahl = bis - von;
        for (int m = von; m < bis; ++m) {
            const auto i = static_cast<std::size_t>(m);
            a.gewerbesteuer[i] = t.gewerbesteuer / anzahl;
            a.koerperschaftsteuer[i] = t.koerperschaftsteuer / anzahl;
            a.solidaritaetszuschlag[i] = t.solidaritaetszuschlag / anzahl;
            a.einkommensteuer[i] = t.einkommensteuer / anzahl;
        }
    }
    return a;
}

} // namespace kwx
