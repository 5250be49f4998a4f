/*
 * Builds the company page of a plan as a column of cards and provides the sheet for renaming the
 * company. The page constructor reads the plan model once and turns it into rows, so every text,
 * switch position and enabled state shows the plan as it was at construction. Switches and the
 * legal form choice write to the plan directly through `bearbeitePlan`; the tappable rows instead
 * open a dialog, which receives the page, the context and the plan. The two summary functions
 * condense tax rates and payment shares into the one-line texts of those rows.
 */
#include "input/unternehmen_seite.h"

#include "core/formatierung.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/uebersetzung.h"
#include "core/waehrung.h"
#include "input/form_elemente.h"
#include "input/laufzeit_dialoge.h"
#include "input/steuer_dialoge.h"
#include "input/zahlungseingang_dialog.h"
#include "input/zeilen_bausteine.h"
#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/eingabezahl.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/formular_blatt.h"
#include "shell/bausteine/karte.h"
#include "shell/bausteine/schalter_zeile.h"
#include "shell/bausteine/seiten_inhalt.h"

#include <QButtonGroup>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kwx {

namespace {

// One row of a single choice: the radio button, the bold title and an optional line under it; a
// tap anywhere on the row chooses it.
class AuswahlZeile : public QWidget
{
  public:
    // The row does not make the choice exclusive by itself; that takes a button group around the
    // buttons returned by `knopf()`. `gewaehlt` is applied here, before a caller can connect to
    // the button, so the initial state triggers no handler.
    AuswahlZeile(const std::string& titel, const std::string& untertitel, bool gewaehlt)
    {
        auto* zeile = new QHBoxLayout(this);
        zeile->setContentsMargins(16, 8, 16, 8);
        zeile->setSpacing(8);
        knopf_ = new QRadioButton;
        knopf_->setChecked(gewaehlt);
        zeile->addWidget(knopf_, 0, Qt::AlignVCenter);
        auto* texte = new QVBoxLayout;
        texte->setSpacing(2);
        auto* t = new QLabel(QString::fromStdString(titel));
        t->setTextFormat(Qt::PlainText);
        t->setWordWrap(true);
        t->setFont(themaSchrift(15, QFont::Bold));
        t->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelblau.name()));
        texte->addWidget(t);
        // Skipped for an empty subtitle, so that no blank label and no extra spacing end up under
        // the title.
        if (!untertitel.empty()) texte->addWidget(kleinerText(untertitel));
        zeile->addLayout(texte, 1);
        setCursor(Qt::PointingHandCursor);
    }
    QRadioButton* knopf() const { return knopf_; }

  protected:
    // Reacts on release, and only inside the row, so a press can be cancelled by dragging off it.
    // Going through `click()` makes the tap behave like one on the button itself: within an
    // exclusive group, the chosen row stays chosen and emits no `toggled`.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) knopf_->click();
    }

  private:
    // Owned by the row through its layout; a button group that takes it up does not become its
    // owner.
    QRadioButton* knopf_ = nullptr;
};

// A card row with its help button, which keeps clear of the card's edge.
QWidget* mitHilfe(const Kontext& kontext, QWidget* feld, const std::string& titel,
                  std::vector<std::string> schluessel)
{
    return imRand(new FeldMitHilfe(kontext, feld, titel, std::move(schluessel)), QMargins(0, 0, 8, 0));
}

// A switch row inside a card, indented like the list rows.
QWidget* schalterImRand(QWidget* schalter)
{
    return imRand(schalter, QMargins(16, 8, 8, 8));
}

} // namespace

// Takes a fraction, not a percentage: 0.15 is formatted as the number 15. Rates and shares in the
// model are stored this way, so passing an already multiplied value would show it a hundred times
// too large.
std::string prozentMitZeichen(double bruchteil)
{
    return formatiereZahlKurz(bruchteil * 100.0) + " %";
}

// Collects the applicable parts first and joins them afterwards, because which part comes first
// depends on the legal form and the trade tax switch. The result is empty for a non-corporation
// that is not liable to trade tax and has an `estSatz` of 0; the caller has to supply a text for
// that case.
std::string steuersaetzeZusammenfassung(const PlanModell& m)
{
    std::vector<std::string> teile;
    const bool kg = m.kapitalgesellschaft;
    if (kg) {
        std::string t = uebersetze("Körperschaftsteuer") + " " + prozentMitZeichen(m.kstSatz);
        if (m.kstAbsenkung) t += " (" + uebersetze("ab 2028 gesenkt") + ")";
        teile.push_back(t);
        if (m.soliSatz > 0)
            teile.push_back(uebersetze("Solidaritätszuschlag") + " " + prozentMitZeichen(m.soliSatz));
    }
    // Both trade tax figures form one part with a separator of its own, since they are shown or
    // left out together.
    if (m.gewstPflicht)
        teile.push_back(uebersetze("Messzahl") + " " + prozentMitZeichen(m.gewstMesszahl) + " · " +
                        uebersetze("Hebesatz") + " " + prozentMitZeichen(m.gewstHebesatz));
    if (!kg && m.estSatz > 0)
        teile.push_back(uebersetze("Einkommensteuer") + " " + prozentMitZeichen(m.estSatz));
    // The allowance is an amount, not a rate, so it is formatted as money. It sits behind the
    // income tax part, which is why it is not merged with the trade tax block above.
    if (m.gewstPflicht && !kg)
        teile.push_back(uebersetze("Freibetrag") + " " + formatiereBetrag(m.gewstFreibetrag));
    std::string text;
    // The separator goes in front of each part except the first, so neither end of the text
    // carries a stray dot.
    for (const std::string& t : teile)
        text += (text.empty() ? "" : " · ") + t;
    return text;
}

// The index in the series is the payment offset, so zero shares are skipped without renumbering
// the rest. For {0.5, 0, 0.5} the text has two parts, with 50 % each, for offsets 0 and 2. A
// series that is empty or all zero gives an empty text.
std::string verteilungsZusammenfassung(const Reihe& verteilung)
{
    std::string text;
    for (std::size_t k = 0; k < verteilung.size(); ++k) {
        if (verteilung[k] == 0.0) continue;
        text += (text.empty() ? "" : " · ") + prozentMitZeichen(verteilung[k]) + " " +
                zahlungsVersatzText(static_cast<int>(k));
    }
    return text;
}

// `k`, `p` and `m` are references that serve only while the constructor runs. The handlers capture
// `k` and `p` by value, which copies the context and the plan pointer, so they stay usable after
// the parameters are gone. A handler that needs a model value must copy it too, as `bisher` and
// `istBisher` do, rather than capture `m`.
UnternehmenSeite::UnternehmenSeite(const Kontext& kontext, PlanPtr plan, QWidget* eltern) : QWidget(eltern)
{
    setObjectName(QStringLiteral("unternehmen_seite"));
    const Kontext& k = kontext;
    const PlanPtr& p = plan;
    const PlanModell& m = p->modell();
    QWidget* seite = this;
    // Shared write path of the switches and the legal form: the handler passes in a function that
    // changes the plan's JSON document.
    const auto schreibe = [k, p](const std::function<void(Json&)>& bearbeite) {
        bearbeitePlan(*p, k, bearbeite);
    };
    std::vector<QWidget*> abschnitte;

    // Basic data.
    {
        const std::string start = monatMitJahr(m.startDate.jahr, m.startDate.monat);
        // Plan years are calendar years and the starting year counts as the first, hence the minus
        // 1. A start in April 2025 with 5 years ends in December 2029, so the first year may be
        // shorter than twelve months.
        const std::string ende = monatMitJahr(m.startDate.jahr + m.years - 1, 12);
        auto* name = tippZeile(
            uebersetze("Unternehmen"), p->planName(), Symbol::stift,
            [seite, k, p] { oeffneUnternehmensname(seite, k, p); }, QStringLiteral("unternehmen_name"));
        auto* startZeile = tippZeile(
            uebersetze("Start des Unternehmens"), start, Symbol::stift,
            [seite, k, p] { oeffneStartDesUnternehmens(seite, k, p); }, QStringLiteral("start_aendern"));
        auto* zeitraum = tippZeile(
            uebersetze("Planungszeitraum"),
            uebersetze("{0} bis {1}", {start, ende}) + "\n" +
                uebersetze(
                    "Die Laufzeit kannst du hier verlängern (bis {0} Jahre) oder verkürzen (mindestens {1} "
                    "Jahre).",
                    {std::to_string(laengsteLaufzeit), std::to_string(kuerzesteLaufzeit)}),
            Symbol::stift, [seite, k, p] { oeffneLaufzeitMenue(seite, k, p); },
            QStringLiteral("planungszeitraum"));
        const Waehrung w = waehrungDesPlans(*p);
        // The currency is shown for information only: the row gets neither a symbol nor an action.
        auto* waehrung = tippZeile(uebersetze("Währung"),
                                   std::string(isoCode(w)) + " (" + std::string(waehrungsSymbol(w)) + ")",
                                   std::nullopt, nullptr, QStringLiteral("waehrung"));
        waehrung->setEnabled(false);
        // Dims the whole row to half opacity to match its disabled state. Only the inner row is
        // affected, not the wrapper with the help button that is put around it below.
        auto* blass = new QGraphicsOpacityEffect(waehrung);
        blass->setOpacity(0.5);
        waehrung->setGraphicsEffect(blass);
        abschnitte.push_back(
            new KartenAbschnitt(k, uebersetze("Grunddaten"),
                                {mitHilfe(k, name, uebersetze("Unternehmen"), {"info.1"}),
                                 mitHilfe(k, startZeile, uebersetze("Start des Unternehmens"), {"info.2"}),
                                 mitHilfe(k, zeitraum, uebersetze("Planungszeitraum"), {"info.8"}),
                                 mitHilfe(k, waehrung, uebersetze("Währung"), {"info.7"})},
                                {"3B8", "3B9", "3B10"}));
    }

    // Legal form.
    {
        auto* kg = new AuswahlZeile(uebersetze("Kapitalgesellschaft"), "GmbH, UG", m.kapitalgesellschaft);
        kg->setObjectName(QStringLiteral("rechtsform_kapitalgesellschaft"));
        auto* eu = new AuswahlZeile(uebersetze("Einzelunternehmen oder Personengesellschaft"), {},
                                    !m.kapitalgesellschaft);
        eu->setObjectName(QStringLiteral("rechtsform_einzelunternehmen"));
        // Qt makes radio buttons exclusive on their own only among children of the same parent.
        // Here each button lives in its own row, so without this group both legal forms could be
        // selected at once.
        auto* gruppe = new QButtonGroup(this);
        gruppe->addButton(kg->knopf());
        gruppe->addButton(eu->knopf());
        // Copied because the handlers run long after the constructor has returned.
        const bool bisher = m.kapitalgesellschaft;
        for (auto [zeile, wert] : {std::pair{kg, true}, std::pair{eu, false}})
            QObject::connect(zeile->knopf(), &QRadioButton::toggled, zeile,
                             [schreibe, wert, bisher](bool an) {
                                 // A change makes both buttons emit `toggled`, one with false and
                                 // one with true; `an` keeps only the newly chosen one, so a tap
                                 // causes one write. Example: with a corporation stored, tapping
                                 // the other row gives false for `kg`, which is ignored, and true
                                 // for `eu`, whose `wert` false differs from `bisher` true and is
                                 // written. Choosing the value the page was built with writes
                                 // nothing.
                                 if (an && wert != bisher)
                                     schreibe([wert](Json& d) { d["kapitalgesellschaft"] = wert; });
                             });
        abschnitte.push_back(new KartenAbschnitt(k, uebersetze("Rechtsform"), {kg, eu}, {"info.4"}));
    }

    // VAT.
    {
        auto* pflicht = new SchalterZeile(uebersetze("Umsatzsteuerpflichtig"), {}, m.ustPflicht,
                                          [schreibe, istBisher = m.istVersteuerung](bool an) {
                                              // Both keys change in a single update. Switching
                                              // liability off also clears `istVersteuerung`, so
                                              // the plan never passes through this switch into a
                                              // state with cash accounting but no VAT; switching
                                              // it on keeps the value the page was built with.
                                              // `ustQuartal` is left as it is.
                                              schreibe([an, istBisher](Json& d) {
                                                  d["ustPflicht"] = an;
                                                  d["istVersteuerung"] = an ? istBisher : false;
                                              });
                                          });
        pflicht->setObjectName(QStringLiteral("ust_pflicht"));
        auto* ist = new SchalterZeile(
            uebersetze("Ist-Versteuerung"), uebersetze("Umsatzsteuer erst bei Zahlungseingang"),
            m.istVersteuerung,
            [schreibe](bool an) { schreibe([an](Json& d) { d["istVersteuerung"] = an; }); });
        ist->setObjectName(QStringLiteral("ist_versteuerung"));
        // Without VAT liability this option and the quarterly one below have no effect to choose,
        // so both rows are locked but remain visible with their stored position.
        ist->setEnabled(m.ustPflicht);
        auto* quartal = new SchalterZeile(
            uebersetze("Voranmeldung vierteljährlich"),
            uebersetze("Zahlung oder Erstattung im Monat nach Quartalsende statt monatlich"), m.ustQuartal,
            [schreibe](bool an) { schreibe([an](Json& d) { d["ustQuartal"] = an; }); });
        quartal->setObjectName(QStringLiteral("ust_quartal"));
        quartal->setEnabled(m.ustPflicht);
        abschnitte.push_back(new KartenAbschnitt(
            k, uebersetze("Umsatzsteuer"),
            {mitHilfe(k, schalterImRand(pflicht), uebersetze("Umsatzsteuerpflichtig"), {"info.5"}),
             mitHilfe(k, schalterImRand(ist), uebersetze("Ist-Versteuerung"), {"info.6"}),
             mitHilfe(k, schalterImRand(quartal), uebersetze("Voranmeldung vierteljährlich"), {"info.9"})},
            {"3B11", "3B12"}));
    }

    // Taxes.
    {
        auto* gewst =
            new SchalterZeile(uebersetze("Gewerbesteuerpflichtig"), {}, m.gewstPflicht,
                              [schreibe](bool an) { schreibe([an](Json& d) { d["gewstPflicht"] = an; }); });
        gewst->setObjectName(QStringLiteral("gewst_pflicht"));
        const std::string saetze = steuersaetzeZusammenfassung(m);
        // An empty summary means that no rate applies, and the row then says so instead of showing
        // a blank line.
        auto* saetzeZeile = tippZeile(
            uebersetze("Steuersätze"), saetze.empty() ? uebersetze("keine") : saetze, Symbol::chevronRechts,
            [seite, k, p] { oeffneSteuersaetze(seite, k, p); }, QStringLiteral("steuersaetze"));
        abschnitte.push_back(new KartenAbschnitt(
            k, uebersetze("Steuern"),
            {mitHilfe(k, schalterImRand(gewst), uebersetze("Gewerbesteuerpflichtig"), {"info.10"}),
             saetzeZeile},
            {"3B15", "3B16", "3B22", "3I16", "3J16", "3K16"}));
    }

    // Tax assessments, one row per plan year.
    if (!steuerArten(m).empty()) {
        // The card is left out entirely when no kind of tax applies to the plan, since there would
        // be nothing to enter an assessment for.
        std::vector<QWidget*> zeilen;
        // `i` is the zero-based plan year, used for counting, for the dialog and for the object
        // name; only the label adds the starting year. With a start in 2025, `i` = 2 reads 2027
        // and opens plan year 2. It is captured by value, so each row keeps its own year.
        for (int i = 0; i < m.years; ++i) {
            // The count selects the text: 0 means the taxes are estimated, 1 needs its own
            // singular wording, and larger counts are inserted into the plural.
            const int anzahl = zaehleSteuerbescheide(m, i);
            zeilen.push_back(tippZeile(
                uebersetze("Steuerbescheide {0}", {std::to_string(m.startDate.jahr + i)}),
                anzahl == 1  ? uebersetze("1 Betrag laut Bescheid")
                : anzahl > 0 ? uebersetze("{0} Beträge laut Bescheid", {std::to_string(anzahl)})
                             : uebersetze("automatisch geschätzt"),
                Symbol::chevronRechts, [seite, k, p, i] { oeffneSteuerbescheide(seite, k, p, i); },
                QStringLiteral("bescheide_%1").arg(i)));
        }
        abschnitte.push_back(new KartenAbschnitt(k, uebersetze("Steuerbescheide"), zeilen, {"info.17"}));
    }

    // Customer payments.
    {
        const std::string verteilung = verteilungsZusammenfassung(m.forderungsverteilung);
        auto* zeile = tippZeile(
            uebersetze("Umsatzverteilung"), verteilung.empty() ? "–" : verteilung, Symbol::chevronRechts,
            [seite, k, p] { oeffneZahlungseingang(seite, k, p); }, QStringLiteral("umsatzverteilung"));
        abschnitte.push_back(new KartenAbschnitt(
            k, uebersetze("Zahlungseingang der Kunden"),
            {mitHilfe(k, zeile, uebersetze("Zahlungseingang der Kunden"), {"info.18"})}, {"4C301"}));
    }

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // The cards appear in the order in which the blocks above appended them, so moving a block
    // moves its card.
    l->addWidget(new SeitenInhalt(abschnitte));
}

// Opens a sheet with one text field. The closures for reading, checking and saving are created
// before the field exists, so they share a pointer slot that the content builder fills in. Because
// the slot is a `QPointer`, it turns null when the field is destroyed, and the shared pointer
// keeps the slot itself alive as long as one closure needs it.
QDialog* oeffneUnternehmensname(QWidget* seite, const Kontext& kontext, const PlanPtr& plan)
{
    auto feld = std::make_shared<QPointer<QLineEdit>>();
    const QString start = QString::fromStdString(plan->planName());
    // Falls back to the current plan name while there is no field. Trimming here means the check
    // and the saved result see the same text, so a name made of spaces counts as empty.
    auto text = [feld, start] { return (*feld ? (*feld)->text() : start).trimmed(); };
    BlattInhalt inhalt = [feld, start](const Kontext& k, std::function<void()> auffrischen) -> QWidget* {
        auto* w = new QWidget;
        QVBoxLayout* l = beschrifteteSpalte(w, uebersetze("Unternehmen"));
        auto* eingabe = new QLineEdit(start);
        eingabe->setObjectName(QStringLiteral("unternehmen_feld"));
        // Each keystroke refreshes the sheet.
        QObject::connect(eingabe, &QLineEdit::textChanged, eingabe, [auffrischen] { auffrischen(); });
        // Deferred to the next pass of the event loop, because the field is not yet part of the
        // sheet while the builder runs. With `eingabe` as context object the call is dropped if
        // the field is gone by then.
        QTimer::singleShot(0, eingabe, [eingabe] { eingabe->setFocus(); });
        *feld = eingabe;
        l->addWidget(eingabe);
        return new FeldMitHilfe(k, w, uebersetze("Unternehmen"), {"info.1"});
    };
    // The page may be destroyed while the sheet is open; this pointer then becomes null, where a
    // raw one would dangle.
    QPointer<QWidget> lebt(seite);
    return zeigeFormularBlatt<std::string>(
        kontext, inhalt, uebersetze("Unternehmen"),
        [text]() -> std::optional<std::string> { return text().toStdString(); },
        [lebt, kontext, plan](std::optional<std::string> name) {
            // No value means the sheet closed without a result. In that case, or when the page no
            // longer exists, the plan stays untouched.
            if (!name || !lebt) return;
            bearbeitePlan(*plan, kontext, [&](Json& d) { d["name"] = *name; });
        },
        FormularBlattExtras<std::string>{nullptr, [text]() -> std::optional<std::string> {
                                             // The check returns the message to show, or no value
                                             // when the name is acceptable.
                                             if (text().isEmpty())
                                                 return uebersetze("Bitte einen Namen eingeben.");
                                             return std::nullopt;
                                         }});
}

} // namespace kwx
