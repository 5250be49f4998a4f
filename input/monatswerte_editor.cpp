/*
 * Builds an editing page for the monthly series of one position and hands the edited lists back
 * through a callback. werte_ holds the numbers and texte_ the cell texts month by month, so edits
 * survive when widgets are rebuilt. baue() makes the page and then calls baueTabelle(), which
 * fills in the grid for the chosen year. Typing runs through uebernehmeMonatswert(), which updates
 * both stores, the following cells and the amounts. oeffneMonatswerteEditor() puts the editor on a
 * page route and reports the result when that closes.
 */
#include "input/monatswerte_editor.h"

#include "core/formatierung.h"
#include "core/plan_modell.h"
#include "core/qt/qt_text.h"
#include "core/uebersetzung.h"
#include "input/form_elemente.h"
#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/eingabezahl.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/hinweis_box.h"
#include "shell/bausteine/jahres_auswahl.h"
#include "shell/bausteine/karte.h"
#include "shell/bausteine/schalter_zeile.h"
#include "shell/bausteine/seiten_inhalt.h"
#include "shell/hilfe/info_seite.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace kwx {

namespace {

// Percent wins over a stored unit. An empty result tells the table to leave out the unit label and
// the bracketed unit in the heading.
QString einheitText(const Wertfeld& f)
{
    if (f.prozent) return QStringLiteral("%");
    return f.einheit ? q(*f.einheit) : QString();
}

// Reads "saison" as a whole number, cutting off decimals (2.9 gives 2). A missing or non-numeric
// entry gives 0. The finite and size checks come before the cast because converting an
// out-of-range double to int is undefined.
int ganzeSaison(const Json& position)
{
    const Json s = position.is_object() ? position.value("saison", Json(0)) : Json(0);
    if (!s.is_number()) return 0;
    const double d = s.get<double>();
    return std::isfinite(d) && std::fabs(d) < 1000 ? static_cast<int>(d) : 0;
}

// Content width below which the table is laid out compactly. baueTabelle() and resizeEvent() must
// subtract the same margins before comparing, or they would disagree about the layout.
constexpr int kompaktUnter = 600;

// A click into a cell selects its text, as a spreadsheet does: what is typed replaces the value
// instead of going in at the click ("9" into "812" would give "9812").
class MarkiertBeimKlick : public QObject
{
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        // Only the click that brings the focus selects. A further click in the focused cell sends
        // no FocusIn, so it can still place the cursor.
        if (ereignis->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(ereignis)->reason() == Qt::MouseFocusReason)
            if (auto* feld = qobject_cast<QLineEdit*>(objekt)) {
                QPointer<QLineEdit> f(feld);
                // After the press has placed the cursor.
                QTimer::singleShot(0, feld, [f] {
                    if (f) f->selectAll();
                });
            }
        // The event is passed on, so the line edit still handles its focus as usual.
        return QObject::eventFilter(objekt, ereignis);
    }
};

} // namespace

// Fields without a monthly series, such as "sozialSatz", get no column and no list here. `jahr`
// has to be a valid plan year index, since only waehleJahr() clamps it.
MonatswerteEditor::MonatswerteEditor(const Kontext& kontext, PlanPtr plan, Json position,
                                     std::vector<Wertfeld> felder, int jahr, BetragImMonat betragImMonat,
                                     QWidget* eltern)
    : QWidget(eltern), kontext_(kontext), plan_(std::move(plan)), position_(std::move(position)),
      betragImMonat_(std::move(betragImMonat)), jahr_(jahr)
{
    setObjectName(QStringLiteral("monatswerte_editor"));
    markierer_ = new MarkiertBeimKlick(this);
    for (const Wertfeld& f : felder) {
        if (!f.monatsreihe) continue;
        reihen_.push_back(f);
        std::vector<double> liste = werteReihe(position_, f.schluessel);
        std::vector<QString> texte;
        // The texts are made before the list is moved into werte_. Both lists therefore have the
        // same length and share the month as index.
        for (double w : liste)
            texte.push_back(zellText(f, w));
        werte_[f.schluessel] = std::move(liste);
        texte_[f.schluessel] = std::move(texte);
    }
    spalte_ = new QVBoxLayout(this);
    spalte_->setContentsMargins(0, 0, 0, 0);
    baue();
}

// Rates are stored as fractions but typed as percent: 0.25 becomes the text for 25.
// uebernehmeMonatswert() divides by 100 on the way back.
QString MonatswerteEditor::zellText(const Wertfeld& f, double wert) const
{
    return q(zahlAlsEingabetext(f.prozent ? wert * 100 : wert));
}

// Clamps to the plan's years (three years allow 0 to 2) and forgets the cell being edited. The
// rebuild waits for the event loop because the call can come from the year selector, which baue()
// replaces while its callback would still be running.
void MonatswerteEditor::waehleJahr(int jahr)
{
    jahr_ = std::clamp(jahr, 0, std::max(0, plan_->modell().years - 1));
    aktiv_.reset();
    QPointer<MonatswerteEditor> selbst(this);
    QTimer::singleShot(0, this, [selbst] {
        if (selbst) selbst->baue();
    });
}

// Rebuilds everything on the page. Values, texts, year and switch state live in the editor, so
// none of them is lost with the old widgets.
void MonatswerteEditor::baue()
{
    const int start = plan_->planStartJahr();
    const int jahre = std::max(1, plan_->modell().years);
    std::vector<QWidget*> teile;
    auto* kopf = new QLabel(q(uebersetze("Monatswerte")));
    kopf->setFont(themaSchrift(18, QFont::Bold));
    kopf->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelblau.name()));
    teile.push_back(kopf);
    QPointer<MonatswerteEditor> selbst(this);
    teile.push_back(new JahresAuswahl(start, jahre, jahr_, [selbst](int i) {
        if (selbst) selbst->waehleJahr(i);
    }));
    // The hint appears from the first repeated year on. With a start year of 2025 and s = 2, index
    // 2 is 2027, and the text says that 2027 onwards takes its values from 2026.
    if (const int s = ganzeSaison(position_); s > 1 && jahr_ >= s)
        teile.push_back(
            new HinweisBox(uebersetze("Saisonaler Verlauf: Ab {0} übernimmt die App die Monatswerte von "
                                      "{1}. Ändere die Werte deshalb in {1}.",
                                      {std::to_string(start + s), std::to_string(start + s - 1)}),
                           false, QStringLiteral("saison_hinweis")));
    // The switch only sets folgemonate_, which is read at each keystroke, so toggling it needs no
    // rebuild.
    auto* schalter = new SchalterZeile(
        uebersetze("Änderung gilt auch für die folgenden Monate"),
        uebersetze(
            "Die folgenden Monate mit dem bisherigen Wert werden mitgeändert, bis zur nächsten Änderung."),
        folgemonate_, [selbst](bool an) {
            if (selbst) selbst->folgemonate_ = an;
        });
    schalter->setObjectName(QStringLiteral("folgemonate_schalter"));
    teile.push_back(new FeldMitHilfe(kontext_, schalter,
                                     uebersetze("Änderung gilt auch für die folgenden Monate"), {"info.78"}));
    // The table gets its own holder so that baueTabelle() can exchange it alone, for instance
    // after a resize.
    auto* platz = new QWidget;
    tabellenPlatz_ = new QVBoxLayout(platz);
    tabellenPlatz_->setContentsMargins(0, 0, 0, 0);
    // The previous table belongs to the page content being replaced. The new holder starts empty,
    // so the old pointer must not reach the swap in baueTabelle().
    tabelle_ = nullptr;
    teile.push_back(platz);
    auto* ok = gefuellterKnopf(q(uebersetze("Übernehmen")));
    ok->setObjectName(QStringLiteral("monatswerte_uebernehmen"));
    // No final reading of the cells is needed here, as each keystroke has already written its
    // number to werte_.
    connect(ok, &QPushButton::clicked, this, [selbst] {
        if (selbst && selbst->beiUebernehmen_) selbst->beiUebernehmen_(selbst->werte_);
    });
    teile.push_back(ok);

    tauscheInhalt(spalte_, inhalt_, new SeitenInhalt(teile));
    baueTabelle();
}

// Builds the grid for the months of jahr_ and refills the lookup maps for cells and amounts.
void MonatswerteEditor::baueTabelle()
{
    // A width of 0 counts as wide; resizeEvent() corrects the choice once a real size arrives.
    kompakt_ = width() > 0 && width() - 2 * SeitenInhalt::rand < kompaktUnter;
    // Both maps hold plain pointers into the table about to be replaced, so they are emptied
    // before new widgets are entered.
    betraege_.clear();
    felder_.clear();
    auto* raster = new QWidget;
    auto* gitter = new QGridLayout(raster);
    gitter->setContentsMargins(kompakt_ ? 10 : 16, 12, kompakt_ ? 10 : 16, 12);
    gitter->setHorizontalSpacing(kompakt_ ? 6 : 12);
    gitter->setVerticalSpacing(kompakt_ ? 4 : 8);
    const auto kopf = [](const QString& t, Qt::Alignment a) {
        auto* l = new QLabel(t);
        l->setTextFormat(Qt::PlainText);
        l->setFont(themaSchrift(13, QFont::Bold));
        l->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
        l->setAlignment(a | Qt::AlignVCenter);
        return l;
    };
    gitter->addWidget(kopf(q(uebersetze("Monat")), Qt::AlignLeft), 0, 0);
    int spalte = 1;
    for (const Wertfeld& f : reihen_) {
        QString t = q(f.bezeichnung);
        // In the compact layout the cells have no unit label, so the unit moves into the heading,
        // as in "Preis netto (€)".
        if (kompakt_ && !einheitText(f).isEmpty())
            t += QStringLiteral(" (") + einheitText(f) + QStringLiteral(")");
        gitter->addWidget(kopf(t, Qt::AlignLeft), 0, spalte++);
    }
    // After the loop `spalte` is the amount column: with two fields the month is column 0, the
    // fields are 1 and 2, the amount is 3.
    gitter->addWidget(kopf(q(uebersetze("Betrag")), Qt::AlignRight), 0, spalte);

    // Months count from the start of the plan. Year index 1 of a three-year plan covers months 12
    // to 23; the cap keeps rows from running past the plan's end.
    const int ende = std::min(jahr_ * 12 + 12, plan_->modell().years * 12);
    int zeile = 1;
    QPointer<MonatswerteEditor> selbst(this);
    for (int m = jahr_ * 12; m < ende; ++m, ++zeile) {
        auto* monat = new QLabel(q(std::string(kurzeMonatsnamen()[static_cast<std::size_t>(m % 12)])));
        monat->setFont(themaSchrift(14));
        gitter->addWidget(monat, zeile, 0);
        spalte = 1;
        for (const Wertfeld& f : reihen_) {
            auto* zelle = new QWidget;
            auto* z = new QHBoxLayout(zelle);
            z->setContentsMargins(0, 0, 0, 0);
            z->setSpacing(4);
            auto* e = new QLineEdit;
            e->setObjectName(q("monatswert_" + f.schluessel + "_" + std::to_string(m)));
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // These are hints for on-screen keyboards and don't filter what is typed;
            // leseEingabezahl() has to read whatever text arrives.
            e->setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhDigitsOnly);
            e->setMinimumWidth(kompakt_ ? 56 : 90);
            // The stored text is shown, not the number, so the user's own spelling returns after a
            // rebuild. Months beyond the list stay blank.
            const auto& texte = texte_[f.schluessel];
            if (m < static_cast<int>(texte.size())) e->setText(texte[static_cast<std::size_t>(m)]);
            const std::string k = f.schluessel;
            // textEdited fires for user input only. With textChanged, the setText() calls on
            // following cells would come back in here and make each of them the active cell.
            connect(e, &QLineEdit::textEdited, this, [selbst, k, m](const QString& t) {
                if (selbst) selbst->uebernehmeMonatswert(k, m, t);
            });
            // Leaving the cell or pressing Return ends the edit, so the next keystroke fixes a new
            // run of following months.
            connect(e, &QLineEdit::editingFinished, this, [selbst, e, k, m] {
                if (!selbst) return;
                selbst->aktiv_.reset();
                // The cell shows the number as read, so a misreading shows at once.
                const QString gelesen = q(gelesenerZahlText(e->text().toStdString()));
                if (gelesen == e->text()) return;
                e->setText(gelesen);
                selbst->texte_[k][static_cast<std::size_t>(m)] = gelesen;
            });
            e->installEventFilter(markierer_);
            z->addWidget(e, 1);
            if (!kompakt_ && !einheitText(f).isEmpty()) {
                auto* u = new QLabel(einheitText(f));
                u->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
                z->addWidget(u);
            }
            // Keyed by field and plan month, so a carried-over change can find the cells to
            // refresh.
            felder_[{f.schluessel, m}] = e;
            gitter->addWidget(zelle, zeile, spalte++);
        }
        auto* betrag = new QLabel;
        betrag->setObjectName(q("monatsbetrag_" + std::to_string(m)));
        betrag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        betrag->setFont(themaSchrift(14));
        betraege_[m] = betrag;
        gitter->addWidget(betrag, zeile, spalte);
    }
    auto* linie = new QFrame;
    linie->setFixedHeight(1);
    linie->setStyleSheet(QStringLiteral("background: %1;").arg(farbe::kartenRand.name()));
    // `zeile` is now the first free row. With twelve months the line goes into row 13 and the
    // total into row 14.
    gitter->addWidget(linie, zeile++, 0, 1, spalte + 1);
    auto* summeText =
        new QLabel(q(uebersetze("Summe {0}", {std::to_string(plan_->planStartJahr() + jahr_)})));
    summeText->setFont(themaSchrift(14, QFont::Bold));
    gitter->addWidget(summeText, zeile, 0, 1, spalte);
    summe_ = new QLabel;
    summe_->setObjectName(QStringLiteral("monatswerte_summe"));
    summe_->setFont(themaSchrift(14, QFont::Bold));
    summe_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gitter->addWidget(summe_, zeile, spalte);
    gitter->setColumnStretch(spalte, 1);

    tauscheInhalt(tabellenPlatz_, tabelle_, new Karte(raster, nullptr, QMargins()));
    aktualisiereBetraege();
}

// Recomputes the shown months from the complete lists. The total adds the raw amounts, not the
// formatted texts, and covers the chosen year only. Without a callback each amount is 0.
void MonatswerteEditor::aktualisiereBetraege()
{
    double summe = 0;
    for (auto& [m, label] : betraege_) {
        const double b = betragImMonat_ ? betragImMonat_(werte_, m) : 0.0;
        summe += b;
        label->setText(q(formatiereBetrag(b)));
    }
    if (summe_) summe_->setText(q(formatiereBetrag(summe)));
}

// Runs on each keystroke. An unknown field or a month outside the stored list is ignored.
void MonatswerteEditor::uebernehmeMonatswert(const std::string& schluessel, int monat, const QString& text)
{
    const auto feld = std::find_if(reihen_.begin(), reihen_.end(),
                                   [&](const Wertfeld& f) { return f.schluessel == schluessel; });
    auto liste = werte_.find(schluessel);
    if (feld == reihen_.end() || liste == werte_.end()) return;
    std::vector<double>& werte = liste->second;
    if (monat < 0 || monat >= static_cast<int>(werte.size())) return;
    double v = leseEingabezahl(text.toStdString());
    if (feld->prozent) v /= 100;

    // The run is fixed when editing of the cell begins: the following months equal to the value
    // the cell held then. Fixing it on every keystroke would let intermediate texts ("8" on the way
    // to "80") pull in months the user never meant.
    const Zelle zelle{schluessel, monat};
    if (aktiv_ != zelle) {
        aktiv_ = zelle;
        // The old value has to be read before it is overwritten below, as it defines the run.
        const double alt = werte[static_cast<std::size_t>(monat)];
        // laufEnde_ is the first month outside the run. With 5, 5, 5, 7 and an edit in month 0 it
        // becomes 3: months 1 and 2 follow, month 3 keeps its 7.
        laufEnde_ = monat + 1;
        while (laufEnde_ < static_cast<int>(werte.size()) &&
               werte[static_cast<std::size_t>(laufEnde_)] == alt)
            ++laufEnde_;
    }
    werte[static_cast<std::size_t>(monat)] = v;
    // The edited cell keeps the text exactly as typed. Rewriting it now would disturb a number
    // that is only half entered.
    texte_[schluessel][static_cast<std::size_t>(monat)] = text;
    // The run is counted whatever the switch says; the switch only decides whether it is written.
    if (folgemonate_) {
        const QString neuText = zellText(*feld, v);
        for (int j = monat + 1; j < laufEnde_; ++j) {
            werte[static_cast<std::size_t>(j)] = v;
            texte_[schluessel][static_cast<std::size_t>(j)] = neuText;
            // A run can reach into later years, which have no cells on screen. Their lists change
            // all the same, and the texts show up when that year is chosen.
            if (auto it = felder_.find({schluessel, j}); it != felder_.end()) it->second->setText(neuText);
        }
    }
    aktualisiereBetraege();
}

// Rebuilds only when the width crosses the threshold, and only after the resize has been handled,
// so the table isn't replaced in the middle of it. kompakt_ is left for baueTabelle() to update.
void MonatswerteEditor::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const bool kompakt = width() - 2 * SeitenInhalt::rand < kompaktUnter;
    if (tabelle_ && kompakt != kompakt_) {
        QPointer<MonatswerteEditor> selbst(this);
        QTimer::singleShot(0, this, [selbst] {
            if (selbst) selbst->baueTabelle();
        });
    }
}

MonatswerteEditor* oeffneMonatswerteEditor(const Kontext& kontext, PlanPtr plan, const std::string& titel,
                                           Json position, std::vector<Wertfeld> felder, int jahr,
                                           BetragImMonat betragImMonat,
                                           std::function<void(std::optional<WerteListen>)> fertig)
{
    auto* editor = new MonatswerteEditor(kontext, std::move(plan), std::move(position), std::move(felder),
                                         jahr, std::move(betragImMonat));
    auto* seite = new QWidget;
    seite->setObjectName(QStringLiteral("monatswerte_seite"));
    setzeSeitenRahmen(seite, titel, editor);
    // Shared by the button handler and the closing callback, which both outlive this function. It
    // stays empty unless "Übernehmen" is pressed, and that is how `fertig` learns of a cancel.
    auto ergebnis = std::make_shared<std::optional<WerteListen>>();
    QPointer<QWidget> route(seite);
    // The lists must be stored before close(), because closing leads to the callback that reads
    // them.
    editor->setzeBeiUebernehmen([ergebnis, route](const WerteListen& listen) {
        *ergebnis = listen;
        if (route) route->close();
    });
    oeffneSeitenRoute(kontext, seite, titel, [ergebnis, fertig = std::move(fertig)] {
        if (fertig) fertig(std::move(*ergebnis));
    });
    return editor;
}

} // namespace kwx
