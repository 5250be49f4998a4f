/*
 * Expands one macro list twice to get compile-time names for the fixed result series: first a
 * string constant per entry in `reihen`, then an array holding those constants in list order. The
 * list takes two macro names as parameters, so each expansion decides what an entry turns into,
 * and a new entry reaches both outputs without further edits here. The detail groups are a
 * hand-kept selection of eight of these constants. They reuse the series keys, so a
 * profit-and-loss row can fetch its series and its detail lines under the same key, and a group
 * naming a removed entry fails to compile.
 */
#pragma once

#include <array>

namespace kwx {

// The catalogue of the fixed result series, in the order in which the result holds them; the plan's
// cost category series follow `betrieblicheKosten`. EIGEN(key): a series of the calculation's working
// state under the same name, published as it is. SICHT(key, member): the working series `member`
// published on the start grid (month 0 is the plan's start month), zeros after its end.
// Everything else (the keys below, the working state's members, the result's assembly) is derived
// from this list.
#define KWX_ERGEBNIS_REIHEN(EIGEN, SICHT)                                                                    \
    EIGEN(erloese)                                                                                           \
    EIGEN(sonstErtraege)                                                                                     \
    EIGEN(summeErtraege)                                                                                     \
    EIGEN(wareneinkauf)                                                                                      \
    EIGEN(fremdleistungen)                                                                                   \
    EIGEN(provision)                                                                                         \
    EIGEN(summeWareneinsatz)                                                                                 \
    EIGEN(rohertrag)                                                                                         \
    EIGEN(betrieblicheKosten)                                                                                \
    EIGEN(personalkosten)                                                                                    \
    EIGEN(zinsen)                                                                                            \
    EIGEN(abschreibungen)                                                                                    \
    EIGEN(summeAufwendungen)                                                                                 \
    EIGEN(gewinnVorSteuern)                                                                                  \
    EIGEN(gewerbesteuer)                                                                                     \
    EIGEN(koerperschaftsteuer)                                                                               \
    EIGEN(solidaritaetszuschlag)                                                                             \
    EIGEN(gewinnNachSteuern)                                                                                 \
    EIGEN(einkommensteuer)                                                                                   \
    EIGEN(investUst)                                                                                         \
    EIGEN(investitionen)                                                                                     \
    EIGEN(banksaldo)                                                                                         \
    EIGEN(einzEigenmittel)                                                                                   \
    EIGEN(einzForderungen)                                                                                   \
    EIGEN(einzUst)                                                                                           \
    EIGEN(einzKredit)                                                                                        \
    EIGEN(einzUstErstattung)                                                                                 \
    EIGEN(einzSonstiges)                                                                                     \
    EIGEN(einzZuschuss)                                                                                      \
    EIGEN(zuschussPrivat)                                                                                    \
    EIGEN(lqGruendungszuschuss)                                                                              \
    EIGEN(lqFoerdermittel)                                                                                   \
    EIGEN(lqPrivatBedarf)                                                                                    \
    EIGEN(lqZuschussPrivat)                                                                                  \
    EIGEN(gzEinlage)                                                                                         \
    EIGEN(lqSonstigePrivat)                                                                                  \
    EIGEN(einzHabenzinsen)                                                                                   \
    EIGEN(summeEinzahlungen)                                                                                 \
    EIGEN(ausWareneinkauf)                                                                                   \
    EIGEN(ausFremdleistungen)                                                                                \
    EIGEN(vorsteuer)                                                                                         \
    EIGEN(ustZahllast)                                                                                       \
    EIGEN(ausBetrieblich)                                                                                    \
    EIGEN(ausInvest)                                                                                         \
    EIGEN(ausPersonal)                                                                                       \
    EIGEN(ausGewst)                                                                                          \
    EIGEN(ausKst)                                                                                            \
    EIGEN(ausEst)                                                                                            \
    EIGEN(ausZinsen)                                                                                         \
    EIGEN(ausTilgung)                                                                                        \
    EIGEN(ausSonstiges)                                                                                      \
    EIGEN(privatentnahmen)                                                                                   \
    EIGEN(privatBedarf)                                                                                      \
    EIGEN(summeAuszahlungen)                                                                                 \
    EIGEN(ueberdeckung)                                                                                      \
    EIGEN(ueberdeckungKum)                                                                                   \
    SICHT(kreditAuszahlung, einzKredit)                                                                      \
    SICHT(kreditZinsen, darlehenszinsenKasse)                                                                \
    SICHT(kreditTilgung, ausTilgung)                                                                         \
    EIGEN(kreditRestsaldo)                                                                                   \
    SICHT(habenzinsen, habenzinsenMonat)                                                                     \
    SICHT(sollzinsen, sollzinsenMonat)

// Named keys of the fixed series: reihe(ergebnis, reihen::banksaldo).
namespace reihen {
// The `#` operator makes the text from the identifier itself, so EIGEN(banksaldo) becomes a
// constant `banksaldo` holding "banksaldo", and the two can't drift apart. Renaming an entry
// therefore changes the lookup text too: code using the constant stops compiling, while a place
// that spells the key as a plain string still compiles and looks for the old name. `inline` gives
// the whole program one object per key, so the header may be included in several translation
// units.
#define KWX_REIHEN_EIGEN(schluessel) inline constexpr char schluessel[] = #schluessel;
// Takes two arguments because the list passes two, but uses only the key. SICHT(kreditZinsen,
// darlehenszinsenKasse) yields just `kreditZinsen` with the text "kreditZinsen". Since `feld` is
// dropped before the compiler sees it, a misspelt member name goes unnoticed in this header and
// shows up only where an expansion really uses that argument.
#define KWX_REIHEN_SICHT(schluessel, feld) inline constexpr char schluessel[] = #schluessel;
// No semicolon follows because each expanded entry brings its own. All constants land in one
// namespace, so a key listed twice is a redefinition error here, which keeps the keys unique. Two
// keys may still draw on one working series: `ausTilgung` is published as it is and again through
// SICHT(kreditTilgung, ausTilgung). Both helper macros must be undefined afterwards, because the
// array below defines them again with another body, and a differing redefinition isn't allowed.
KWX_ERGEBNIS_REIHEN(KWX_REIHEN_EIGEN, KWX_REIHEN_SICHT)
#undef KWX_REIHEN_EIGEN
#undef KWX_REIHEN_SICHT
} // namespace reihen

// The fixed series keys in the order in which the result holds them.
#define KWX_REIHEN_EIGEN(schluessel) reihen::schluessel,
// Here an entry becomes an element followed by a comma instead of a declaration. The qualifier is
// needed because this expansion happens outside `reihen`. The comma after the last entry is valid
// in a braced list, so entries can be appended or reordered without treating the end specially. As
// above, the member plays no part: the array holds keys only.
#define KWX_REIHEN_SICHT(schluessel, feld) reihen::schluessel,
// Both the element type and the size are deduced. The constants are char arrays of different
// lengths, but they decay to `const char*`, so all elements share one type, and the size follows
// the number of entries. Index and list position agree: `erloese` is 0, `sonstErtraege` 1,
// `summeErtraege` 2, `wareneinkauf` 3. Moving an entry thus shifts the index of those behind it.
// Comparing two elements with == compares addresses; to compare a key with text from elsewhere,
// turn one side into a string_view first.
inline constexpr std::array festeReihenSchluessel = {KWX_ERGEBNIS_REIHEN(KWX_REIHEN_EIGEN, KWX_REIHEN_SICHT)};
#undef KWX_REIHEN_EIGEN
#undef KWX_REIHEN_SICHT

// The eight detail groups in their order.
inline constexpr std::array detailGruppenSchluessel = {reihen::erloese,
                                                       reihen::sonstErtraege,
                                                       reihen::lqFoerdermittel,
                                                       reihen::summeWareneinsatz,
                                                       reihen::betrieblicheKosten,
                                                       reihen::personalkosten,
                                                       reihen::abschreibungen,
                                                       reihen::zinsen};

} // namespace kwx
