/*
 * Lists a plan's funding programmes with their payment totals and edits one of them in a form
 * sheet. Each row carries its list index; a tap opens the sheet for that index, while the add tile
 * opens it without one. The sheet works on a shared Werte object instead of the plan: the form
 * writes changes into it, and the hint and result functions read them from there. When the sheet
 * ends with a result, that result is applied to the plan's list in one bearbeitePlan call.
 */
#include "input/foerdermittel.h"

#include "core/formatierung.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/qt_text.h"
#include "core/qt/symbole.h"
#include "core/uebersetzung.h"
#include "core/utf8.h"
#include "core/waehrung.h"
#include "input/form_elemente.h"
#include "input/listen_zeile.h"
#include "input/zahlungs_listen.h"
#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/eingabezahl.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/formular_blatt.h"
#include "shell/bausteine/karte.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace kwx {

namespace {

// The sheet's content: the name and the payment rows, which it rebuilds itself when a row is
// added or removed.
class FoerderInhalt : public QWidget
{
  public:
    // The values being edited, shared by the form and the sheet's callbacks. Because they live
    // outside the widgets, the rows can be torn down and rebuilt without losing input. Amounts
    // stay as typed text until foerdermittelErgebnis reads them.
    struct Werte
    {
        std::string name;
        std::vector<FoerderZeile> zeilen;
    };

    FoerderInhalt(const Kontext& kontext, PlanPtr plan, std::shared_ptr<Werte> werte,
                  std::function<void()> auffrischen)
        : plan_(std::move(plan)), werte_(std::move(werte)), auffrischen_(std::move(auffrischen))
    {
        setObjectName(QStringLiteral("foerdermittel_dialog"));
        auto* spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(12);
        auto* name = new QWidget;
        QVBoxLayout* nameSpalte = beschrifteteSpalte(name, uebersetze("Bezeichnung"));
        auto* feld = new QLineEdit(q(werte_->name));
        feld->setObjectName(QStringLiteral("foerder_name"));
        feld->setPlaceholderText(q(uebersetze("z. B. Innovationsförderung")));
        QObject::connect(feld, &QLineEdit::textChanged, this, [this](const QString& t) {
            // The value has to be stored before the sheet is told to refresh, since the hint about
            // a missing name reads it from werte_.
            werte_->name = t.toStdString();
            auffrischen_();
        });
        nameSpalte->addWidget(feld);
        spalte->addWidget(new FeldMitHilfe(kontext, name, uebersetze("Fördermittel"), {"info.107"}));
        zeilenFlaeche_ = new QWidget;
        zeilenLayout_ = new QVBoxLayout(zeilenFlaeche_);
        zeilenLayout_->setContentsMargins(0, 0, 0, 0);
        zeilenLayout_->setSpacing(12);
        spalte->addWidget(zeilenFlaeche_);
        baueZeilen();
    }

  private:
    // Clears the row area and builds it again from werte_. Each row's callbacks hold its index, so
    // a row added or removed calls for a full rebuild; otherwise the remaining rows would keep
    // outdated indices.
    void baueZeilen()
    {
        // takeAt hands over the layout item, which is deleted here, but not its widget. The widget
        // is hidden at once, so it does not show beside the new rows, and is deleted later by the
        // event loop.
        while (QLayoutItem* it = zeilenLayout_->takeAt(0)) {
            if (QWidget* w = it->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete it;
        }
        const std::size_t anzahl = werte_->zeilen.size();
        for (std::size_t i = 0; i < anzahl; ++i) {
            auto* zeile = new QWidget;
            zeile->setObjectName(q("foerder_zeile_" + std::to_string(i)));
            auto* reihe = new QHBoxLayout(zeile);
            reihe->setContentsMargins(0, 0, 0, 0);
            reihe->setSpacing(10);
            reihe->addWidget(new MonatsAuswahl(*plan_, uebersetze("Monat"), werte_->zeilen[i].monat, 0,
                                               [this, i](int m) {
                                                   // After a removal the old rows live on until the
                                                   // deferred rebuild. The check keeps a late callback
                                                   // of the last row from writing past the end of the
                                                   // shortened list.
                                                   if (i < werte_->zeilen.size()) werte_->zeilen[i].monat = m;
                                                   auffrischen_();
                                               }),
                             3);
            auto* betrag =
                new ZahlFeld(uebersetze("Betrag"), std::string(waehrungsSymbol(aktuelleWaehrung())),
                             werte_->zeilen[i].betrag, true);
            QObject::connect(betrag->eingabe(), &QLineEdit::textChanged, betrag, [this, i](const QString& t) {
                if (i < werte_->zeilen.size()) werte_->zeilen[i].betrag = t.toStdString();
            });
            reihe->addWidget(betrag, 2);
            auto* weg = new QToolButton;
            weg->setObjectName(QStringLiteral("foerder_zeile_entfernen"));
            weg->setIcon(symbolIcon(Symbol::loeschen, farbe::grau, 20));
            weg->setIconSize(QSize(20, 20));
            weg->setAutoRaise(true);
            weg->setToolTip(q(uebersetze("Entfernen")));
            // At least one row always stays in the form.
            weg->setEnabled(anzahl > 1);
            QObject::connect(weg, &QToolButton::clicked, this, [this, i] {
                // Checked against the current list, not the state at build time: with two rows, a
                // second click arriving before the rebuild finds one row left and does nothing.
                if (werte_->zeilen.size() <= 1 || i >= werte_->zeilen.size()) return;
                werte_->zeilen.erase(werte_->zeilen.begin() + static_cast<std::ptrdiff_t>(i));
                spaeterNeu();
            });
            reihe->addWidget(weg, 0, Qt::AlignBottom);
            zeilenLayout_->addWidget(zeile);
        }
        // The button is left out once the limit is reached: with 15 rows it is still offered, with
        // 16 it is gone.
        if (anzahl < static_cast<std::size_t>(hoechstFoerderZahlungen)) {
            auto* neu = new QPushButton(q(uebersetze("Zahlung hinzufügen")));
            neu->setObjectName(QStringLiteral("foerder_zahlung_neu"));
            setzeKnopfSymbol(neu, Symbol::plus, farbe::blau, 18);
            neu->setFlat(true);
            neu->setCursor(Qt::PointingHandCursor);
            neu->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; font-weight: bold; "
                                              "text-align: left; padding: 4px 0; background: transparent; }")
                                   .arg(farbe::blau.name()));
            QObject::connect(neu, &QPushButton::clicked, this, [this] {
                // Proposes the month after the bottom row's, so month 4 there gives 5. The bottom
                // row need not be the latest one, since the rows are sorted only when the result
                // is built.
                const int letzter = werte_->zeilen.empty() ? 0 : werte_->zeilen.back().monat;
                werte_->zeilen.push_back({letzter + 1, {}});
                spaeterNeu();
            });
            zeilenLayout_->addWidget(neu, 0, Qt::AlignLeft);
        }
    }
    // The tapped button belongs to the rows being replaced: rebuild after its handler.
    void spaeterNeu()
    {
        // The values have already changed at this point; just the widgets lag behind until the
        // event loop runs again.
        QPointer<FoerderInhalt> selbst(this);
        QTimer::singleShot(0, this, [selbst] {
            if (!selbst) return;
            selbst->baueZeilen();
            selbst->auffrischen_();
        });
    }

    PlanPtr plan_;
    std::shared_ptr<Werte> werte_;
    std::function<void()> auffrischen_;
    QWidget* zeilenFlaeche_ = nullptr;
    QVBoxLayout* zeilenLayout_ = nullptr;
};

} // namespace

Json foerdermittelErgebnis(const Plan& plan, const std::string& name, std::vector<FoerderZeile> zeilen)
{
    // The sort is stable, so payments in the same month keep their order from the form. It works
    // on the by-value copy and leaves the form's own rows alone.
    std::stable_sort(zeilen.begin(), zeilen.end(),
                     [](const FoerderZeile& a, const FoerderZeile& b) { return a.monat < b.monat; });
    Json zahlungen = Json::array();
    for (const FoerderZeile& z : zeilen) {
        const double betrag = leseEingabezahl(z.betrag);
        // Only an amount of exactly zero drops a row; negative amounts are kept. Rows for months
        // 5, 2 and 3 with amounts 100, 0 and 50 thus become two payments, month 3 and then month
        // 5. If every amount is zero, the programme is still returned, with an empty payment list.
        if (betrag == 0) continue;
        zahlungen.push_back(Json{{"datum", plan.datumAusMonat(z.monat)}, {"betrag", betrag}});
    }
    Json programm = Json::object();
    programm["name"] = trimmeLeerraum(name);
    programm["zahlungen"] = std::move(zahlungen);
    return programm;
}

void wendeFoerdermittelAn(Json& dokument, std::optional<int> index, const Json& ergebnis)
{
    wendeListenEintragAn(dokument, "foerdermittel", index, ergebnis);
}

QWidget* foerdermittelAbschnitt(const Kontext& kontext, QWidget* seite, const PlanPtr& plan)
{
    const Json& liste = listeVon(plan->dokument(), "foerdermittel");
    std::vector<QWidget*> zeilen;
    QPointer<QWidget> s(seite);
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const Json& p = liste[i];
        const Json& zahlungen = listeVon(p, "zahlungen");
        double summe = 0;
        for (const Json& z : zahlungen)
            summe += betragVon(z);
        std::string zweite;
        std::optional<int> monat;
        // A single payment shows its month on the second line, provided its date can be read. In
        // all other cases the line shows the number of payments. The object check comes first
        // because value() needs an object.
        if (zahlungen.size() == 1 && zahlungen[0].is_object())
            monat = monatVonDatum(*plan, zahlungen[0].value("datum", Json()));
        zweite = monat ? monatKurzMitJahr(*plan, *monat)
                       : uebersetze("{0} Zahlungen", {std::to_string(zahlungen.size())});
        const std::string name = trimmeLeerraum(textVon(p, "name"));
        ListenZeile::Teile teile;
        teile.titel = ListenZeile::fetterTitel(q(name.empty() ? uebersetze("Fördermittel") : name));
        teile.untertitel = q(zweite);
        teile.ende = ListenZeile::betragsText(q(formatiereBetrag(summe)));
        const int index = static_cast<int>(i);
        // The index only has meaning for this plan's list, so the handler keeps both together. The
        // QPointer makes a tap do nothing once the page is gone.
        auto* zeile = new ListenZeile(teile, [kontext, s, plan, index] {
            if (s) bearbeiteFoerdermittel(kontext, s, plan, index);
        });
        zeile->setObjectName(q("foerder_" + std::to_string(i)));
        zeilen.push_back(zeile);
    }
    HinzufuegenKachel* kachel = nullptr;
    // At the limit the tile stays visible, but it states the limit and gets no callback, which
    // makes HinzufuegenKachel disable it.
    if (static_cast<int>(liste.size()) < hoechstFoerdermittel)
        kachel = new HinzufuegenKachel(uebersetze("Fördermittel hinzufügen"), [kontext, s, plan] {
            if (s) bearbeiteFoerdermittel(kontext, s, plan, std::nullopt);
        });
    else
        kachel = new HinzufuegenKachel(
            uebersetze("Höchstens {0} Fördermittel", {std::to_string(hoechstFoerdermittel)}), nullptr);
    kachel->setObjectName(QStringLiteral("foerder_neu"));
    zeilen.push_back(kachel);
    auto* abschnitt =
        new KartenAbschnitt(kontext, uebersetze("Weitere Zuschüsse und Fördermittel"), zeilen, {"info.107"});
    abschnitt->setObjectName(QStringLiteral("abschnitt_foerdermittel"));
    return abschnitt;
}

QDialog* bearbeiteFoerdermittel(const Kontext& kontext, QWidget* seite, const PlanPtr& plan,
                                std::optional<int> index)
{
    const Json& liste = listeVon(plan->dokument(), "foerdermittel");
    // A given index must lie within the list; otherwise nothing opens and the caller gets a null
    // pointer. Without an index the sheet starts a new programme.
    if (index && (*index < 0 || *index >= static_cast<int>(liste.size()))) return nullptr;
    auto werte = std::make_shared<FoerderInhalt::Werte>();
    if (index) {
        const Json& p = liste[static_cast<std::size_t>(*index)];
        werte->name = textVon(p, "name");
        for (const Json& z : listeVon(p, "zahlungen")) {
            // A payment that is not an object gets a null date, and a date that yields no month
            // falls back to month 0, so each stored payment still gets a row.
            const Json datum = z.is_object() ? z.value("datum", Json()) : Json();
            werte->zeilen.push_back(
                {monatVonDatum(*plan, datum).value_or(0), zahlAlsEingabetext(betragVon(z))});
        }
    }
    // The form needs at least one row. The month in startDate counts from 1 and row months count
    // from 0, so a plan starting in March (3) proposes month 2.
    if (werte->zeilen.empty()) werte->zeilen.push_back({plan->modell().startDate.monat - 1, {}});

    BlattInhalt inhalt = [plan, werte](const Kontext& blattKontext, std::function<void()> auffrischen) {
        return new FoerderInhalt(blattKontext, plan, werte, std::move(auffrischen));
    };
    FormularBlattExtras<Json> extras;
    // The name is trimmed as in foerdermittelErgebnis, so one made of spaces alone counts as
    // missing.
    extras.hinweis = [werte]() -> std::optional<std::string> {
        if (trimmeLeerraum(werte->name).empty()) return uebersetze("Bitte eine Bezeichnung eingeben.");
        return std::nullopt;
    };
    // Removal is offered just for an existing programme. The marker object takes the same path as
    // a normal result and is told apart only in wendeFoerdermittelAn.
    if (index) extras.entfernen = []() -> std::optional<Json> { return Json{{"entfernen", true}}; };
    QPointer<QWidget> s(seite);
    return zeigeFormularBlatt<Json>(
        kontext, inhalt, uebersetze("Fördermittel"),
        [werte, plan]() -> std::optional<Json> {
            return foerdermittelErgebnis(*plan, werte->name, werte->zeilen);
        },
        [s, kontext, plan, index](std::optional<Json> ergebnis) {
            if (!ergebnis || !s) return;
            // The change function borrows index and ergebnis by reference, so it is valid only
            // during this call.
            bearbeitePlan(*plan, kontext, [&](Json& d) { wendeFoerdermittelAn(d, index, *ergebnis); });
        },
        std::move(extras));
}

} // namespace kwx
