/*
 * Shows the interest rates and the liquidity reserve of the business account as one tappable row,
 * and edits them in a sheet. The sheet's fields write their text into a shared buffer on every
 * change; when the sheet is applied, the buffer is turned into numbers and written to the plan
 * document in one update. Rates are fractions in the plan and percentages in the fields, so they
 * are converted on the way in and on the way out. Row and sheet both watch the page, and nothing
 * happens once it is gone.
 */
#include "input/kontozinsen_blatt.h"

#include "core/formatierung.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/qt_text.h"
#include "core/qt/symbole.h"
#include "core/uebersetzung.h"
#include "core/waehrung.h"
#include "input/form_elemente.h"
#include "input/listen_zeile.h"
#include "input/zahlungs_listen.h"
#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/eingabezahl.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/formular_blatt.h"
#include "shell/bausteine/karte.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace kwx {

void wendeKontozinsenAn(Json& dokument, const KontozinsenAngaben& angaben)
{
    dokument["habenzins"] = angaben.habenzins;
    dokument["sollzins"] = angaben.sollzins;
    // A reserve of 5000 is stored as it is; 0 or -10 erases the key, so an earlier reserve does
    // not survive in the document.
    if (angaben.reserve > 0)
        dokument["liquiditaetsreserve"] = angaben.reserve;
    else
        dokument.erase("liquiditaetsreserve");
}

QWidget* kontozinsenAbschnitt(const Kontext& kontext, QWidget* seite, const PlanPtr& plan)
{
    const PlanModell& m = plan->modell();
    std::string zweite =
        uebersetze("{0} % Guthaben · {1} % Dispo", {prozentText(m.habenzins), prozentText(m.sollzins)});
    // The reserve gets its own subtitle line and appears only above 0. The row's line limit stays
    // at 0, so neither line is cut.
    if (plan->liquiditaetsReserve() > 0)
        zweite +=
            "\n" + uebersetze("Liquiditätsreserve") + ": " + formatiereBetrag(plan->liquiditaetsReserve());
    ListenZeile::Teile teile;
    teile.titel = ListenZeile::fetterTitel(q(uebersetze("Guthaben- und Dispozins")));
    teile.untertitel = q(zweite);
    teile.ende = new SymbolAnzeige(Symbol::chevronRechts, farbe::grau, 20);
    // Becomes null when the page is destroyed; a plain pointer captured by the row's action would
    // dangle.
    QPointer<QWidget> s(seite);
    auto* zeile = new ListenZeile(teile, [kontext, s, plan] {
        if (s) bearbeiteKontozinsen(kontext, s, plan);
    });
    zeile->setObjectName(QStringLiteral("kontozinsen_zeile"));
    auto* abschnitt = new KartenAbschnitt(kontext, uebersetze("Geschäftskonto"), {zeile}, {"3B53", "3B56"});
    abschnitt->setObjectName(QStringLiteral("abschnitt_geschaeftskonto"));
    return abschnitt;
}

QDialog* bearbeiteKontozinsen(const Kontext& kontext, QWidget* seite, const PlanPtr& plan)
{
    struct Texte
    {
        std::string haben, soll, reserve;
    };
    // Shared, because the builder, the field signals and the result function all use the texts
    // after this function has returned.
    auto texte = std::make_shared<Texte>();
    // A stored 0.02 appears as 2; the result function below turns it back into 0.02. The reserve
    // is an amount and is not scaled.
    texte->haben = zahlAlsEingabetext(plan->modell().habenzins * 100);
    texte->soll = zahlAlsEingabetext(plan->modell().sollzins * 100);
    texte->reserve = zahlAlsEingabetext(plan->liquiditaetsReserve());

    BlattInhalt inhalt = [texte](const Kontext& blattKontext, std::function<void()>) {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("kontozinsen_dialog"));
        auto* spalte = new QVBoxLayout(w);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);
        auto feld = [&](const std::string& bezeichnung, const std::string& einheit, std::string& ziel,
                        const QString& schluessel, const char* hilfe) {
            auto* f = new ZahlFeld(bezeichnung, einheit, ziel);
            f->eingabe()->setObjectName(schluessel);
            // `ziel` refers to a member of `*texte`, so the handler also holds the shared pointer:
            // the reference stays valid as long as the connection exists.
            QObject::connect(f->eingabe(), &QLineEdit::textChanged, f,
                             [&ziel, texte](const QString& t) { ziel = t.toStdString(); });
            return new FeldMitHilfe(blattKontext, f, bezeichnung, {hilfe});
        };
        auto* reihe = new QHBoxLayout;
        reihe->setSpacing(12);
        reihe->addWidget(feld(uebersetze("Guthabenzins"), uebersetze("% p. a."), texte->haben,
                              QStringLiteral("guthabenzins"), "info.58"));
        reihe->addWidget(feld(uebersetze("Dispozins"), uebersetze("% p. a."), texte->soll,
                              QStringLiteral("dispozins"), "info.59"));
        spalte->addLayout(reihe);
        spalte->addSpacing(12);
        spalte->addWidget(feld(uebersetze("Liquiditätsreserve"),
                               std::string(waehrungsSymbol(aktuelleWaehrung())), texte->reserve,
                               QStringLiteral("liquiditaetsreserve"), "info.60"));
        return w;
    };
    QPointer<QWidget> s(seite);
    return zeigeFormularBlatt<KontozinsenAngaben>(
        kontext, inhalt, uebersetze("Zinsen auf dem Geschäftskonto"),
        [texte]() -> std::optional<KontozinsenAngaben> {
            return KontozinsenAngaben{bruchteilAusProzent(texte->haben), bruchteilAusProzent(texte->soll),
                                      leseEingabezahl(texte->reserve)};
        },
        [s, kontext, plan](std::optional<KontozinsenAngaben> ergebnis) {
            // No result means that the sheet was closed without applying.
            if (!ergebnis || !s) return;
            bearbeitePlan(*plan, kontext, [&](Json& d) { wendeKontozinsenAn(d, *ergebnis); });
        });
}

} // namespace kwx
