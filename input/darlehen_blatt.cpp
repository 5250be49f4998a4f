/*
 * Builds the loan sheet, the course card inside it and the call that opens it. All input goes into
 * one shared `DarlehenBlattWerte`, which the form's callbacks read again when a hint or the result
 * is wanted. Month, rhythm and basis choices run through `aktualisiere`, which sets visibility and
 * refreshes the form, while typing goes straight to `zeigeVerlauf`. The card is calculated from
 * the same entry that would be saved. Nothing reaches the plan until the form returns a result to
 * `bearbeiteDarlehen`.
 */
#include "core/formatierung.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/qt_text.h"
#include "core/uebersetzung.h"
#include "core/waehrung.h"
#include "input/darlehen.h"
#include "input/form_elemente.h"
#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/eingabezahl.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/formular_blatt.h"
#include "shell/bausteine/rad_nur_mit_fokus.h"
#include "shell/bausteine/segment_auswahl.h"
#include "shell/bausteine/symbole.h"
#include "shell/bausteine/text_bausteine.h"
#include "shell/hilfe/hilfe.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace kwx {

namespace {

QLabel* warnText(const std::string& text, bool fett)
{
    return seitenText(text, 13, fett ? QFont::Bold : QFont::Normal, farbe::dunkelorange);
}

std::string mitRhythmus(double betrag, int zahlungenProJahr)
{
    return formatiereBetragExakt(betrag) + " " + rhythmusText(zahlungenProJahr);
}

// The sheet's content. The month drop-downs, the rhythm and the basis rebuild the dependent parts;
// every keystroke in a text field recomputes the course card at once.
class DarlehenInhalt : public QWidget
{
  public:
    // The fields are built in display order and write into `*werte_` on each change. `auffrischen`
    // is kept for later and not called from here.
    DarlehenInhalt(const Kontext& kontext, PlanPtr plan, std::shared_ptr<DarlehenBlattWerte> werte,
                   std::function<void()> auffrischen)
        : kontext_(kontext), plan_(std::move(plan)), werte_(std::move(werte)),
          auffrischen_(std::move(auffrischen))
    {
        setObjectName(QStringLiteral("darlehen_dialog"));
        const bool annuitaet = werte_->art == "annuitaetendarlehen";
        // Zero-based like the month values of the sheet: a plan starting in April gives 3.
        const int ersterMonat = plan_->modell().startDate.monat - 1;
        const std::string symbol(waehrungsSymbol(aktuelleWaehrung()));
        auto* spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(12);

        auto* reihe = new QHBoxLayout;
        reihe->setSpacing(12);
        reihe->addWidget(textFeld(uebersetze("Betrag"), symbol, werte_->betrag,
                                  QStringLiteral("darlehen_betrag"), uebersetze("Betrag"), "info.52"));
        reihe->addWidget(textFeld(uebersetze("Zinssatz"), uebersetze("% p. a."), werte_->zins,
                                  QStringLiteral("darlehen_zins"), uebersetze("Zinssatz"), "info.53"));
        spalte->addLayout(reihe);

        spalte->addWidget(new FeldMitHilfe(kontext_,
                                           new MonatsAuswahl(*plan_, uebersetze("Auszahlung"),
                                                             werte_->auszahlung, ersterMonat,
                                                             [this](int m) {
                                                                 // The value is stored before the update, which reads
                                                                 // everything from `werte_`.
                                                                 werte_->auszahlung = m;
                                                                 aktualisiere();
                                                             }),
                                           uebersetze("Auszahlung"), {"info.54"}));
        auto* tilgungsFeld = new QWidget;
        auto* tilgungsSpalte = new QVBoxLayout(tilgungsFeld);
        tilgungsSpalte->setContentsMargins(0, 0, 0, 0);
        tilgungsSpalte->setSpacing(6);
        const std::string tilgungsTitel = annuitaet ? uebersetze("Erste Rate") : uebersetze("Tilgungsbeginn");
        auto* tilgung =
            new MonatsAuswahl(*plan_, tilgungsTitel, werte_->tilgungsbeginn, ersterMonat, [this](int m) {
                werte_->tilgungsbeginn = m;
                aktualisiere();
            });
        tilgung->setObjectName(QStringLiteral("darlehen_tilgungsbeginn"));
        tilgungsSpalte->addWidget(new FeldMitHilfe(kontext_, tilgung, tilgungsTitel, {"info.55"}));
        // Shown only while both months are equal. An earlier start of repayment is reported by the
        // form through `extras.hinweis` in `bearbeiteDarlehen`.
        gleichHinweis_ = warnText(
            uebersetze("Tilgungsbeginn liegt vor oder am Auszahlungstag. Bitte Datum prüfen."), false);
        gleichHinweis_->setObjectName(QStringLiteral("tilgung_hinweis"));
        tilgungsSpalte->addWidget(gleichHinweis_);
        spalte->addWidget(tilgungsFeld);

        auto* rhythmusFeld = new QWidget;
        QVBoxLayout* rhythmusSpalte = beschrifteteSpalte(rhythmusFeld, uebersetze("Zahlungsrhythmus"));
        static constexpr int monate[] = {1, 3, 12};
        // The reverse of `monate`: 12 selects position 2, 3 selects position 1, and anything else
        // the monthly segment. The labels below have to keep the order of that array.
        const int gewaehlt = werte_->monateJeZahlung == 12 ? 2 : werte_->monateJeZahlung == 3 ? 1 : 0;
        auto* rhythmus = new SegmentAuswahl(
            {uebersetze("monatlich"), uebersetze("vierteljährlich"), uebersetze("jährlich")}, gewaehlt,
            [this](int i) {
                // The clamp keeps an unexpected position, such as -1 for no selection, inside the
                // array.
                werte_->monateJeZahlung = monate[std::clamp(i, 0, 2)];
                aktualisiere();
            });
        rhythmus->setObjectName(QStringLiteral("darlehen_rhythmus"));
        rhythmusSpalte->addWidget(rhythmus);
        spalte->addWidget(
            new FeldMitHilfe(kontext_, rhythmusFeld, uebersetze("Zahlungsrhythmus"), {"info.56"}));

        if (annuitaet) {
            auto* vorgabeFeld = new QWidget;
            QVBoxLayout* vorgabeSpalte = beschrifteteSpalte(vorgabeFeld, uebersetze("Rate berechnen aus"));
            auto* vorgabe = mitRadNurMitFokus(new QComboBox);
            vorgabe->setObjectName(QStringLiteral("darlehen_vorgabe"));
            // The items must stand in the order of `RatenVorgabe`, since index and enum value are
            // cast into each other in both directions.
            vorgabe->addItem(q(uebersetze("Anfängliche Tilgung")));
            vorgabe->addItem(q(uebersetze("Feste Rate")));
            vorgabe->addItem(q(uebersetze("Tilgungsdauer")));
            vorgabe->setCurrentIndex(static_cast<int>(werte_->vorgabe));
            // `activated` fires only for a choice by the user, so setting the index from code does
            // not start an update.
            QObject::connect(vorgabe, &QComboBox::activated, this, [this](int i) {
                werte_->vorgabe = static_cast<RatenVorgabe>(std::clamp(i, 0, 2));
                aktualisiere();
            });
            vorgabeSpalte->addWidget(vorgabe);
            spalte->addWidget(
                new FeldMitHilfe(kontext_, vorgabeFeld, uebersetze("Rate berechnen aus"), {"info.57"}));
            // Both fields exist for annuity loans only and stay null otherwise. They are hidden
            // rather than removed when the basis changes, so a text typed earlier is back when its
            // basis is selected again.
            tilgungssatzFeld_ = textFeld(uebersetze("Anfängliche Tilgung"), uebersetze("% p. a."),
                                         werte_->tilgungssatz, QStringLiteral("darlehen_tilgungssatz"),
                                         uebersetze("Anfängliche Tilgung"), "info.57");
            rateFeld_ = textFeld(uebersetze("Rate je Zahlung (Zins und Tilgung)"), symbol, werte_->rate,
                                 QStringLiteral("darlehen_rate"), uebersetze("Feste Rate"), "info.57");
            spalte->addWidget(tilgungssatzFeld_);
            spalte->addWidget(rateFeld_);
        }
        // Built for both kinds: an instalment loan always needs the term, an annuity loan only
        // when it is the chosen basis.
        laufzeitFeld_ =
            textFeld(uebersetze("Tilgungsdauer ab Tilgungsbeginn"), uebersetze("Monate"), werte_->laufzeit,
                     QStringLiteral("darlehen_laufzeit"), uebersetze("Tilgungsdauer"), "info.57");
        spalte->addWidget(laufzeitFeld_);

        // A fixed place for a card that is replaced again and again, so that each new card appears
        // at the same position in the column.
        kartenPlatz_ = new QWidget;
        kartenPlatz_->setObjectName(QStringLiteral("darlehen_karten_platz"));
        kartenLayout_ = new QVBoxLayout(kartenPlatz_);
        kartenLayout_->setContentsMargins(0, 2, 0, 0);
        spalte->addWidget(kartenPlatz_);
        // Comes last because it touches the fields created above. The form is not refreshed here,
        // as it is still waiting for this widget to be returned.
        aktualisiere(false);
    }

  private:
    // `ziel` must be a member of `*werte_`: the handler keeps a reference to it for as long as
    // this widget lives, and the shared pointer held here keeps the target alive.
    QWidget* textFeld(const std::string& bezeichnung, const std::string& einheit, std::string& ziel,
                      const QString& schluessel, const std::string& hilfeTitel, const char* hilfe)
    {
        auto* f = new ZahlFeld(bezeichnung, einheit, ziel);
        f->eingabe()->setObjectName(schluessel);
        QObject::connect(f->eingabe(), &QLineEdit::textChanged, this, [this, &ziel](const QString& t) {
            // Stored first, because the card is calculated from `werte_` and would otherwise lag
            // one keystroke behind. The form is not refreshed, since its hint depends on the two
            // months only.
            ziel = t.toStdString();
            zeigeVerlauf();
        });
        return new FeldMitHilfe(kontext_, f, hilfeTitel, {hilfe});
    }

    // Brings everything that depends on a choice in line with `werte_`. Field visibility follows
    // kind and basis: with a fixed rate chosen only the rate field shows, and for an instalment
    // loan only the term.
    void aktualisiere(bool mitHinweis = true)
    {
        gleichHinweis_->setVisible(werte_->tilgungsbeginn == werte_->auszahlung);
        const bool annuitaet = werte_->art == "annuitaetendarlehen";
        // Null for an instalment loan, as is the rate field.
        if (tilgungssatzFeld_) tilgungssatzFeld_->setVisible(werte_->vorgabe == RatenVorgabe::tilgung);
        if (rateFeld_) rateFeld_->setVisible(werte_->vorgabe == RatenVorgabe::rate);
        laufzeitFeld_->setVisible(!annuitaet || werte_->vorgabe == RatenVorgabe::laufzeit);
        zeigeVerlauf();
        if (mitHinweis) auffrischen_();
    }

    // Synchronous on purpose: the card always shows the text just typed.
    void zeigeVerlauf()
    {
        if (karte_) {
            kartenLayout_->removeWidget(karte_);
            // `deleteLater` acts only once control is back in the event loop; without hiding, the
            // old card could still be seen beside the new one.
            karte_->hide();
            karte_->deleteLater();
            // Reset at once because the method may return below without making a new card, and the
            // next call would then touch a deleted widget.
            karte_ = nullptr;
        }
        const std::optional<DarlehensVerlauf> verlauf = berechneDarlehensVerlauf(
            *plan_, werte_->art, werte_->platz, sammleDarlehenWerte(*plan_, *werte_));
        // The whole place is hidden without a course, so its margin leaves no gap in the sheet.
        kartenPlatz_->setVisible(verlauf.has_value());
        if (!verlauf) return;
        // The card needs the payout as a month count over calendar years, not from the plan's
        // start: April of 2026 is 2026 * 12 + 3 = 24315.
        karte_ = new DarlehensUeberblick(kontext_, *verlauf, plan_->planStartJahr() * 12 + werte_->auszahlung,
                                         werte_->art == "annuitaetendarlehen");
        kartenLayout_->addWidget(karte_);
        karte_->show();
    }

    Kontext kontext_;
    PlanPtr plan_;
    // Shared with the callbacks made in `bearbeiteDarlehen`, which read the current input from it.
    std::shared_ptr<DarlehenBlattWerte> werte_;
    std::function<void()> auffrischen_;
    QLabel* gleichHinweis_ = nullptr;
    QWidget* tilgungssatzFeld_ = nullptr;
    QWidget* rateFeld_ = nullptr;
    QWidget* laufzeitFeld_ = nullptr;
    QWidget* kartenPlatz_ = nullptr;
    QVBoxLayout* kartenLayout_ = nullptr;
    // The card on display, or null while the input gives no course.
    QWidget* karte_ = nullptr;
};

} // namespace

// Lists the figures of one course, leaving out those that do not apply, and adds warnings below.
// The background already tells whether the loan is fully repaid. The object is a snapshot: changed
// input needs a new card.
DarlehensUeberblick::DarlehensUeberblick(const Kontext& kontext, const DarlehensVerlauf& v,
                                         int auszahlungsMonat, bool istAnnuitaet, QWidget* eltern)
    : Flaeche(v.vollstaendigGetilgt ? farbe::hellblau : farbe::hellbernstein, Qt::transparent, 8, eltern)
{
    setObjectName(QStringLiteral("darlehen_info"));
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(12, 12, 12, 12);
    spalte->setSpacing(0);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(8);
    kopf->addWidget(new SymbolAnzeige(Symbol::info, farbe::dunkelblau, 20), 0, Qt::AlignVCenter);
    auto* titel = new QLabel(q(uebersetze("Darlehen im Überblick")));
    titel->setFont(themaSchrift(15, QFont::Bold));
    titel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(farbe::dunkelblau.name()));
    kopf->addWidget(titel);
    kopf->addWidget(new HilfeKnopf(kontext, uebersetze("Darlehen im Überblick"), {"info.81"}), 0,
                    Qt::AlignVCenter);
    kopf->addStretch(1);
    spalte->addLayout(kopf);
    spalte->addSpacing(8);

    auto* raster = new QGridLayout;
    raster->setHorizontalSpacing(12);
    raster->setVerticalSpacing(4);
    raster->setColumnStretch(0, 1);
    int zeile = 0;
    // The row number advances only when a row is added, so figures that are left out leave no gaps
    // in the grid.
    auto fuege = [&](const std::string& beschriftung, const std::string& wert, const char* schluessel) {
        QLabel* links = seitenText(beschriftung, 13, QFont::Normal, farbe::grau);
        QLabel* rechts = seitenZeile(wert, 13, QFont::Bold, farbe::dunkelblau);
        rechts->setObjectName(QString::fromLatin1(schluessel));
        rechts->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        raster->addWidget(links, zeile, 0);
        raster->addWidget(rechts, zeile, 1);
        ++zeile;
    };
    fuege(istAnnuitaet ? uebersetze("Rate (Zins und Tilgung)") : uebersetze("Tilgungsrate"),
          mitRhythmus(v.rate, v.zahlungenProJahr), "info_rate");
    // For an instalment loan the row above shows the repayment part alone, so the first payment
    // including interest is listed separately. The rate of an annuity loan already contains the
    // interest.
    if (!istAnnuitaet && v.ersterTilgungsmonat)
        fuege(uebersetze("Erste Rate mit Zinsen"), formatiereBetragExakt(v.ersteRateMitZinsen),
              "info_erste_rate");
    // Without a last month the period falls back to the first month at both ends.
    if (v.ersterTilgungsmonat)
        fuege(
            uebersetze("Tilgungszeitraum"),
            uebersetze("{0} bis {1}", {monatsLabel(*v.ersterTilgungsmonat),
                                       monatsLabel(v.letzterTilgungsmonat.value_or(*v.ersterTilgungsmonat))}),
            "info_zeitraum");
    if (v.anzahlRaten > 0) fuege(uebersetze("Anzahl Raten"), std::to_string(v.anzahlRaten), "info_anzahl");
    // Only a loan that is fully repaid has a term to state. Both months must use the same count: a
    // payout at 24315 and a last rate at 24345 give 30, shown as 2 years and 6 months.
    if (v.letzterTilgungsmonat && v.vollstaendigGetilgt)
        fuege(uebersetze("Laufzeit ab Auszahlung"), laufzeitText(*v.letzterTilgungsmonat - auszahlungsMonat),
              "info_laufzeit");
    // The same sum in both cases; the label tells whether it covers the whole loan or only the
    // part within the plan.
    if (v.vollstaendigGetilgt)
        fuege(uebersetze("Zinsen insgesamt"), formatiereBetrag(v.zinsenGesamt), "info_zinsen");
    else
        fuege(uebersetze("Zinsen bis Planende"), formatiereBetrag(v.zinsenGesamt), "info_zinsen");
    // Half a cent is the limit, so a rounding remainder such as 0.004 does not appear as debt,
    // while 0.01 does.
    if (v.restschuldAmPlanende > 0.005)
        fuege(uebersetze("Restschuld am Planende"), formatiereBetrag(v.restschuldAmPlanende),
              "info_restschuld");
    spalte->addLayout(raster);

    // The same half cent as tolerance: at a rate of 100, interest of 100.004 passes and 100.01
    // warns. A rate of 0 is left out, since there is no payment to compare yet.
    if (istAnnuitaet && v.rate > 0 && v.zinsErstePeriode > v.rate + 0.005) {
        spalte->addSpacing(6);
        auto* w =
            warnText(uebersetze("Die Rate von {0} deckt nicht einmal die Zinsen von {1}. Gezahlt werden die "
                                "vollen Zinsen, getilgt wird nichts.",
                                {formatiereBetragExakt(v.rate), formatiereBetragExakt(v.zinsErstePeriode)}),
                     true);
        w->setObjectName(QStringLiteral("darlehen_rate_unter_zins"));
        spalte->addWidget(w);
    }
    // Independent of the warning above; a rate below the interest can bring up both.
    if (!v.vollstaendigGetilgt) {
        spalte->addSpacing(6);
        auto* w =
            warnText(uebersetze("Mit diesen Angaben wird das Darlehen nicht vollständig getilgt. Bitte Rate, "
                                "Tilgung oder Tilgungsdauer prüfen."),
                     false);
        w->setObjectName(QStringLiteral("darlehen_nicht_getilgt"));
        spalte->addWidget(w);
    }
}

QDialog* bearbeiteDarlehen(const Kontext& kontext, QWidget* seite, const PlanPtr& plan,
                           const std::string& art, int platz)
{
    // Read once on opening. From here on the content and the callbacks below share this one
    // object, so each sees the latest input without passing values around.
    auto werte = std::make_shared<DarlehenBlattWerte>(darlehenStartWerte(*plan, art, platz));
    const std::string titel =
        (art == "annuitaetendarlehen" ? uebersetze("Annuitätendarlehen") : uebersetze("Ratendarlehen")) +
        " " + std::to_string(platz + 1);
    BlattInhalt inhalt = [plan, werte](const Kontext& blattKontext, std::function<void()> auffrischen) {
        return new DarlehenInhalt(blattKontext, plan, werte, std::move(auffrischen));
    };
    FormularBlattExtras<Json> extras;
    // Evaluated from the current months at each call. Equal months give no text here; the sheet
    // marks those with a hint of its own.
    extras.hinweis = [werte]() -> std::optional<std::string> {
        if (werte->tilgungsbeginn < werte->auszahlung)
            return uebersetze("Die Tilgung kann nicht vor der Auszahlung beginnen.");
        return std::nullopt;
    };
    // Removal is offered only if the slot held a loan when the sheet opened. It returns a marker
    // in place of a loan, which takes the same way as a normal result and is resolved in
    // `wendeDarlehenAn`.
    if (werte->warBelegt)
        extras.entfernen = []() -> std::optional<Json> { return Json{{"entfernen", true}}; };
    QPointer<QWidget> s(seite);
    return zeigeFormularBlatt<Json>(
        kontext, inhalt, titel,
        [werte, plan]() -> std::optional<Json> { return sammleDarlehenWerte(*plan, *werte); },
        [s, kontext, plan, art, platz](std::optional<Json> ergebnis) {
            // An empty result means there is nothing to write, and a page that has gone means
            // there is no place left to edit from; in both cases the plan stays unchanged.
            if (!ergebnis || !s) return;
            bearbeitePlan(*plan, kontext, [&](Json& d) { wendeDarlehenAn(d, art, platz, *ergebnis); });
        },
        std::move(extras));
}

} // namespace kwx
