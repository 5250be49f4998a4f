/*
 * Builds the sheet in which one position is edited and turns its fields into a result for the
 * caller. The sheet works on a copy of the position and writes nothing to the plan. A shared state
 * object holds the choices and pointers to the widgets; the signal handlers change it and then
 * refresh the parts that depend on it. Each closing button stores a result before it ends the
 * sheet, and the finished handler passes that result on, or an empty one when the sheet was
 * dismissed. Fields remember the text they were filled with, so typed values can be told from
 * untouched ones.
 */
#include "input/positions_editor.h"

#include "core/plan_modell.h"
#include "core/qt/qt_text.h"
#include "core/qt/symbole.h"
#include "core/uebersetzung.h"
#include "core/utf8.h"
#include "input/form_elemente.h"
#include "input/zahlungsziel.h"
#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/eingabezahl.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/flaeche.h"
#include "shell/bausteine/rad_nur_mit_fokus.h"
#include "shell/bausteine/schalter_zeile.h"
#include "shell/bausteine/segment_auswahl.h"
#include "shell/bausteine/unten_blatt.h"
#include "shell/hilfe/hilfe.h"
#include "shell/start/plan_karte.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace kwx {

namespace {

QLabel* grauerText(const std::string& text, const QString& schluessel = QString())
{
    auto* l = new QLabel(q(text));
    if (!schluessel.isEmpty()) l->setObjectName(schluessel);
    // Plain text keeps characters such as "<" in a text from being read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(themaSchrift(13));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
    return l;
}

// The four known keys get a short word, as the label beside the increase does not need the full
// field name; other fields keep their own.
std::string steigerungsBezeichnung(const Wertfeld& f)
{
    if (f.schluessel == "menge") return uebersetze("Menge");
    if (f.schluessel == "preis") return uebersetze("Preis");
    if (f.schluessel == "betrag") return uebersetze("Betrag");
    if (f.schluessel == "gehalt") return uebersetze("Gehalt");
    return f.bezeichnung;
}

// The editor's state while the sheet is open; the fields' texts live in their widgets.
struct EditorZustand
{
    // Held for as long as the state lives, so the sheet keeps showing the plan it was opened with.
    PlanPtr plan;
    Json position;
    std::vector<Wertfeld> felder;
    bool mitZahlungsziel = false;
    PositionsEditorOptionen optionen;

    QLineEdit* nameEingabe = nullptr;
    std::map<std::string, QLineEdit*> wertEingaben;
    // The text the editor itself last put into each value field. A field whose text differs from
    // it counts as typed.
    std::map<std::string, QString> letzteVorbelegung;
    std::map<std::string, QLineEdit*> steigerungEingaben;
    // Filled together with the increase fields, under the same keys.
    std::map<std::string, QString> steigerungVorbelegung;
    // The term in months, or -1 for the extra entry that revenue rows have in the list.
    int zahlungszielWahl = 0;
    // Kept apart from the number, because a term of 3 could come from the list as well as from the
    // free field.
    bool individuellesZiel = false;
    QLineEdit* zielMonateEingabe = nullptr;
    double ustWahl = 0.19;
    // Counts from 0 at January of the first plan year, so 12 is January of the second.
    int abMonat = 0;
    // Plan years that may serve as a season's template, counted from 1; empty means that no season
    // is offered.
    std::vector<int> vorlageJahre;
    // The chosen template year, 0 while the season is switched off.
    int saisonJahr = 0;

    // Parts that follow a choice.
    QComboBox* zielAuswahl = nullptr;
    // These pointers stay null when their part of the sheet is not built, so they are tested
    // before use.
    QWidget* zielMonate = nullptr;
    QLabel* steigerungHinweis = nullptr;
    SegmentAuswahl* saisonSegmente = nullptr;
    QLabel* saisonHinweis = nullptr;

    double leseFeld(const Wertfeld& f) const
    {
        const auto it = wertEingaben.find(f.schluessel);
        const double w = it != wertEingaben.end() ? leseEingabezahl(it->second->text().toStdString()) : 0.0;
        // Percent fields show 10 for a stored 0.1; reading divides by 100 again.
        return f.prozent ? w / 100 : w;
    }

    // Reads the widgets at the moment of closing. The texts are not mirrored in the state while
    // typing, so this has to run while the sheet still exists.
    PositionsErgebnis sammle(bool aufteilen) const
    {
        PositionsErgebnis e;
        std::string name = nameEingabe ? trimmeLeerraum(nameEingabe->text().toStdString()) : std::string();
        // An emptied name field does not erase the name: the stored one is kept, or "-" if there
        // is none.
        if (name.empty()) {
            const Json n = position.value("name", Json(nullptr));
            name = n.is_string() ? n.get<std::string>() : std::string("-");
        }
        e.name = name;
        // Without a VAT field the rate stays unset, which tells the writer to leave the stored one
        // alone.
        if (optionen.mitUst) e.ustSatz = ustWahl;
        e.abMonat = abMonat;
        for (const Wertfeld& f : felder) {
            e.werte[f.schluessel] = leseFeld(f);
            // Untouched fields are listed beside their values, so the receiver can tell a value
            // that was merely shown from one that was entered.
            if (unveraendert(f)) e.unveraendert.insert(f.schluessel);
        }
        // A rate of 0 or an empty field is left out, so an empty map means no increase. An entry
        // of 2.5 is passed on as 0.025.
        for (const auto& [k, feld] : steigerungEingaben)
            if (const double r = leseEingabezahl(feld->text().toStdString()); r != 0)
                e.steigerung[k] = r / 100;
        if (mitZahlungsziel) e.zahlungsziel = zahlungszielWahl;
        e.aufteilen = aufteilen;
        // Set only when the season was on offer. Its 0 then means switched off, while an unset
        // value means that the question was not asked.
        if (optionen.mitSaison && !vorlageJahre.empty()) e.saison = saisonJahr;
        return e;
    }

    // The field's text and its increase are as the editor filled them.
    bool unveraendert(const Wertfeld& f) const
    {
        const auto w = wertEingaben.find(f.schluessel);
        const auto v = letzteVorbelegung.find(f.schluessel);
        // Compares texts instead of numbers, so typing a value and restoring the old text counts
        // as unchanged.
        if (w == wertEingaben.end() || v == letzteVorbelegung.end() || w->second->text() != v->second)
            return false;
        // A changed increase makes the field count as changed even when its value was not touched,
        // since the rate alters the months that follow.
        const auto s = steigerungEingaben.find(f.schluessel);
        return s == steigerungEingaben.end() || s->second->text() == steigerungVorbelegung.at(f.schluessel);
    }

    // Brings the parts that depend on a choice up to date; the typed texts stay.
    void zeige()
    {
        const int start = plan->planStartJahr();
        // The free entry is added last and so has the highest index; the others are found by their
        // number of months.
        if (zielAuswahl) {
            const int index =
                individuellesZiel ? zielAuswahl->count() - 1 : zielAuswahl->findData(zahlungszielWahl);
            zielAuswahl->setCurrentIndex(index);
        }
        if (zielMonate) zielMonate->setVisible(individuellesZiel);
        // The increase starts in the January after the chosen month. With a plan start in 2026,
        // month 3 gives 2026 + 0 + 1 = 2027, and month 15 gives 2026 + 1 + 1 = 2028.
        if (steigerungHinweis)
            steigerungHinweis->setText(q(uebersetze(
                "Die Steigerung greift immer zum Jahresanfang: erstmals im Januar {0}, danach jedes Jahr "
                "im Januar. Der gewählte Monat legt nur fest, ab wann die eingegebenen Werte gelten. Die "
                "Monatswerte lassen sich danach einzeln ändern.",
                {std::to_string(start + abMonat / 12 + 1)})));
        if (saisonSegmente) {
            saisonSegmente->setVisible(saisonJahr != 0);
            saisonHinweis->setVisible(saisonJahr != 0);
            // Template year 2 of a plan that starts in 2026 is 2027, and the repetition begins in
            // 2028. With the season off the text is hidden.
            saisonHinweis->setText(
                q(uebersetze("Ab {0} wiederholen sich die Monatswerte von {1} Monat für Monat, jeweils mit "
                             "der Steigerung pro Jahr.",
                             {std::to_string(start + saisonJahr), std::to_string(start + saisonJahr - 1)})));
        }
    }
};

QWidget* mitHilfe(const Kontext& k, QWidget* feld, const std::string& titel,
                  std::vector<std::string> schluessel)
{
    return new FeldMitHilfe(k, feld, titel, std::move(schluessel));
}

} // namespace

QWidget* infoBox(const std::string& text, const QString& schluessel)
{
    auto* box = new Flaeche(QColor(0xE3, 0xF1, 0xFC), QColor(0xB9, 0xDA, 0xF5), 10);
    box->setObjectName(schluessel);
    auto* zeile = new QHBoxLayout(box);
    zeile->setContentsMargins(12, 10, 12, 10);
    zeile->setSpacing(10);
    zeile->addWidget(new SymbolAnzeige(Symbol::info, farbe::blau, 20), 0, Qt::AlignTop);
    auto* l = new QLabel(q(text));
    // Callers find the label by this name when they want to set its text later.
    l->setObjectName(QStringLiteral("info_text"));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(themaSchrift(13));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelblau.name()));
    zeile->addWidget(l, 1);
    return box;
}

QDialog* oeffnePositionsEditor(const Kontext& kontext, std::optional<std::string> erklaerung,
                               std::vector<Wertfeld> felder, bool mitZahlungsziel, PlanPtr plan,
                               std::string titel, Json position, PositionsEditorOptionen optionen,
                               std::function<void(std::optional<PositionsErgebnis>)> fertig)
{
    // Captured by the signal handlers, so it outlives this function and lasts as long as their
    // connections.
    auto z = std::make_shared<EditorZustand>();
    const int jahre = plan->modell().years;
    z->plan = plan;
    z->position = std::move(position);
    z->felder = std::move(felder);
    z->mitZahlungsziel = mitZahlungsziel;
    z->optionen = std::move(optionen);
    // Refers to the copy inside the state, so it may only be taken after the position has been
    // moved there.
    const Json& pos = z->position;
    // The plan's start month counts from 1: a start in April gives index 3.
    z->abMonat = z->optionen.abMonat.value_or(plan->modell().startDate.monat - 1);
    z->zahlungszielWahl = startZahlungsziel(pos, z->optionen.istErloes);
    // A stored term that the list does not offer, such as 5 months, opens the free field with that
    // number.
    z->individuellesZiel = z->zahlungszielWahl >= 0 && !istListenZiel(z->zahlungszielWahl);
    const Json ust = pos.value("ustSatz", Json(nullptr));
    // A missing rate, or one that is not a number, starts at 19 %.
    z->ustWahl = ust.is_number() ? ust.get<double>() : 0.19;
    z->vorlageJahre = vorlageJahre(jahre);
    {
        // The value comes from the document and may be of any type. Whole numbers are accepted
        // even when stored as 2.0; 2.5 or a text gives 0. The limit of 100 is tested before the
        // cast, because converting a double that does not fit an int is undefined.
        const Json s = pos.value("saison", Json(nullptr));
        const int saison =
            s.is_number_integer() || (s.is_number() && std::trunc(s.get<double>()) == s.get<double>())
                ? (std::abs(s.get<double>()) < 100 ? static_cast<int>(s.get<double>()) : 0)
                : 0;
        // A year that is not among the templates is treated as no season, so the segments can rely
        // on finding it.
        z->saisonJahr =
            std::find(z->vorlageJahre.begin(), z->vorlageJahre.end(), saison) != z->vorlageJahre.end()
                ? saison
                : 0;
    }

    auto* blatt = new UntenBlatt(fensterVon(kontext), 1.0, 20);
    blatt->setObjectName(QStringLiteral("positions_editor"));
    QVBoxLayout* spalte = blatt->spalte();
    spalte->setSpacing(12);
    Kontext k = kontext;
    k.element = nullptr;
    // Stays empty until a button stores a result, which is how a dismissed sheet is recognised.
    auto ergebnis = std::make_shared<std::optional<PositionsErgebnis>>();

    auto* kopf = new QLabel(q(titel));
    kopf->setObjectName(QStringLiteral("editor_titel"));
    kopf->setTextFormat(Qt::PlainText);
    kopf->setWordWrap(true);
    kopf->setFont(themaSchrift(18, QFont::Bold));
    kopf->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelblau.name()));
    spalte->addWidget(kopf);
    if (erklaerung) spalte->addWidget(infoBox(*erklaerung, QStringLiteral("kostenart_erklaerung")));

    // The name field is optional; without it the pointer stays null and the stored name is passed
    // on.
    if (z->optionen.mitName) {
        auto* feld = new QWidget;
        QVBoxLayout* f = beschrifteteSpalte(feld, uebersetze("Bezeichnung"));
        z->nameEingabe = new QLineEdit(q(vorbelegterName(pos)));
        z->nameEingabe->setObjectName(QStringLiteral("editor_name"));
        f->addWidget(z->nameEingabe);
        spalte->addWidget(mitHilfe(k, feld, uebersetze("Bezeichnung"), z->optionen.hilfeSchluessel));
    }

    // The row of value fields, VAT and payment term.
    auto* reihe = new QWidget;
    auto* umbruch = new UmbruchLayout(reihe, 12, 10, true);
    for (const Wertfeld& f : z->felder) {
        // The value shown is that of the start month, so a series which changes over the years
        // appears with its number for that month.
        const std::string text = wertTextImMonat(pos, f, z->abMonat);
        auto* zf = new ZahlFeld(f.bezeichnung, f.prozent ? std::optional<std::string>("%") : f.einheit, text);
        zf->eingabe()->setObjectName(q("wert_" + f.schluessel));
        z->wertEingaben[f.schluessel] = zf->eingabe();
        // Must be the very text given to the field, or the untouched field would count as typed.
        z->letzteVorbelegung[f.schluessel] = q(text);
        umbruch->addWidget(mitHilfe(k, zf, f.bezeichnung, f.hilfeSchluessel));
    }
    if (z->optionen.mitUst) {
        auto* feld = new QWidget;
        QVBoxLayout* f = beschrifteteSpalte(feld, uebersetze("USt"));
        auto* box = mitRadNurMitFokus(new QComboBox);
        box->setObjectName(QStringLiteral("ust"));
        for (double satz : {0.19, 0.07, 0.0})
            box->addItem(QString::number(static_cast<int>(std::lround(satz * 100))) + QStringLiteral(" %"),
                         satz);
        const int index = z->ustWahl == 0.19 ? 0 : z->ustWahl == 0.07 ? 1 : z->ustWahl == 0.0 ? 2 : 0;
        box->setCurrentIndex(index);
        // The signal `activated` comes from a choice by the user, not from setting the index in
        // code, so filling the box leaves the rate as it was read.
        QObject::connect(box, &QComboBox::activated, box, [z, box](int i) {
            z->ustWahl = box->itemData(i).toDouble();
            z->zeige();
        });
        f->addWidget(box);
        umbruch->addWidget(mitHilfe(k, feld, uebersetze("USt"), {"info.22"}));
    }
    if (mitZahlungsziel) {
        auto* feld = new QWidget;
        QVBoxLayout* f = beschrifteteSpalte(feld, uebersetze("Zahlungsziel"));
        auto* box = mitRadNurMitFokus(new QComboBox);
        box->setObjectName(QStringLiteral("zahlungsziel"));
        // The entry -1 exists for revenue rows alone.
        if (z->optionen.istErloes) box->addItem(q(zahlungszielText(-1)), -1);
        for (int n : {0, 1, 2, 3, 4, 6, 12})
            box->addItem(q(zahlungszielText(n)), n);
        // 1000 is a marker for the free entry and is not taken over as a term.
        box->addItem(q(uebersetze("individuell (Monate)")), 1000);
        z->zielAuswahl = box;
        f->addWidget(box);
        umbruch->addWidget(mitHilfe(k, feld, uebersetze("Zahlungsziel"), {"info.23"}));

        auto* monate = new ZahlFeld(
            uebersetze("Monate (1 bis {0})", {std::to_string(hoechstesZahlungsziel)}), std::nullopt,
            z->individuellesZiel ? std::to_string(z->zahlungszielWahl) : std::string());
        monate->setObjectName(QStringLiteral("zahlungsziel_monate_feld"));
        monate->eingabe()->setObjectName(QStringLiteral("zahlungsziel_monate"));
        z->zielMonateEingabe = monate->eingabe();
        z->zielMonate = monate;
        umbruch->addWidget(monate);
        QObject::connect(box, &QComboBox::activated, box, [z, box](int i) {
            const int wert = box->itemData(i).toInt();
            if (wert == 1000) {
                z->individuellesZiel = true;
                if (z->zielMonateEingabe->text().trimmed().isEmpty()) {
                    // The free field starts from the term chosen before: 3 stays 3, while -1 and 0
                    // become 1.
                    z->zahlungszielWahl = std::clamp(z->zahlungszielWahl, 1, hoechstesZahlungsziel);
                    z->zielMonateEingabe->setText(QString::number(z->zahlungszielWahl));
                }
            } else {
                z->individuellesZiel = false;
                z->zahlungszielWahl = wert;
            }
            z->zeige();
        });
        // Reacts to typing only, as `textEdited` is not sent for text set in code. The box needs
        // no refresh here, because it is on the free entry already.
        QObject::connect(z->zielMonateEingabe, &QLineEdit::textEdited, z->zielMonateEingabe,
                         [z](const QString& t) {
                             bool ok = false;
                             const int n = t.trimmed().toInt(&ok);
                             z->zahlungszielWahl = std::clamp(ok ? n : 0, 0, hoechstesZahlungsziel);
                         });
    }
    spalte->addWidget(reihe);

    // Yearly increase.
    const bool mitSteigerung =
        std::any_of(z->felder.begin(), z->felder.end(), [](const Wertfeld& f) { return f.mitSteigerung; });
    // Without a field that can rise, the heading, the rates and their hint are all left out.
    if (mitSteigerung) {
        auto* kopfZeile = new QWidget;
        auto* kz = new QHBoxLayout(kopfZeile);
        kz->setContentsMargins(0, 6, 0, 0);
        kz->setSpacing(4);
        auto* kopfText = new QLabel(q(uebersetze("Steigerung pro Jahr (optional)")));
        kopfText->setFont(themaSchrift(15, QFont::Bold));
        kopfText->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelblau.name()));
        kz->addWidget(kopfText);
        kz->addWidget(new HilfeKnopf(k, uebersetze("Steigerung pro Jahr (optional)"), {"info.25"}));
        kz->addStretch(1);
        spalte->addWidget(kopfZeile);
        auto* zeile = new QWidget;
        auto* u = new UmbruchLayout(zeile, 12, 10, true);
        const Json steigerung = pos.value("steigerung", Json(nullptr));
        for (const Wertfeld& f : z->felder) {
            if (!f.mitSteigerung) continue;
            double r = 0;
            // A missing or malformed increase counts as no rate for every field.
            if (steigerung.is_object()) {
                const Json v = steigerung.value(f.schluessel, Json(0));
                r = v.is_number() ? v.get<double>() : 0.0;
            }
            // A stored 0.02 is shown as 2, and no increase as an empty field instead of a 0.
            const std::string text = r != 0 ? zahlAlsEingabetext(r * 100) : std::string();
            auto* zf = new ZahlFeld(steigerungsBezeichnung(f), uebersetze("% p. a."), text, true);
            zf->eingabe()->setObjectName(q("steigerung_" + f.schluessel));
            z->steigerungEingaben[f.schluessel] = zf->eingabe();
            z->steigerungVorbelegung[f.schluessel] = q(text);
            u->addWidget(zf);
        }
        spalte->addWidget(zeile);
        // Starts empty, because the year in the text depends on the chosen month; `zeige` fills it
        // in.
        QWidget* box = infoBox("", QStringLiteral("steigerung_hinweis"));
        z->steigerungHinweis = box->findChild<QLabel*>(QStringLiteral("info_text"));
        spalte->addWidget(box);
    }

    // Seasonal course.
    if (z->optionen.mitSaison && !z->vorlageJahre.empty()) {
        auto* schalter = new SchalterZeile(
            uebersetze("Saisonaler Verlauf"),
            uebersetze("Ein Planjahr dient als Vorlage für die Monatswerte aller folgenden Jahre."),
            z->saisonJahr != 0, nullptr);
        schalter->setObjectName(QStringLiteral("saison_schalter"));
        spalte->addWidget(mitHilfe(k, schalter, uebersetze("Saisonaler Verlauf"), {"info.109"}));
        std::vector<std::string> namen;
        // The names follow the order of the template years, so a segment's index is also the index
        // into that list.
        for (int j : z->vorlageJahre)
            namen.push_back(uebersetze("{0}. Jahr ({1})",
                                       {std::to_string(j), std::to_string(plan->planStartJahr() + j - 1)}));
        // While the season is off its year is 0 and not in the list; the first segment is then
        // preselected so that the index is valid.
        const auto indexVon = [z](int jahr) {
            const auto it = std::find(z->vorlageJahre.begin(), z->vorlageJahre.end(), jahr);
            return it == z->vorlageJahre.end() ? 0 : static_cast<int>(it - z->vorlageJahre.begin());
        };
        auto* segmente = new SegmentAuswahl(namen, indexVon(z->saisonJahr), [z](int i) {
            z->saisonJahr = z->vorlageJahre[static_cast<std::size_t>(i)];
            z->zeige();
        });
        segmente->setObjectName(QStringLiteral("saison_jahr"));
        z->saisonSegmente = segmente;
        spalte->addWidget(segmente);
        z->saisonHinweis = grauerText("", QStringLiteral("saison_hinweis"));
        spalte->addWidget(z->saisonHinweis);
        QObject::connect(schalter->schalter(), &QAbstractButton::toggled, segmente, [z, segmente](bool an) {
            // Switching on begins with the first template year. The click brings the segments in
            // line, which might still show a choice made before the season was switched off.
            z->saisonJahr = an ? z->vorlageJahre.front() : 0;
            if (an) segmente->segment(0)->click();
            z->zeige();
        });
    }

    // Valid from month.
    const bool mitReihen =
        std::any_of(z->felder.begin(), z->felder.end(), [](const Wertfeld& f) { return f.monatsreihe; });
    if (mitReihen) {
        // Offered when at least one field is a monthly series, since a starting month means
        // nothing to single values.
        auto* monat = new MonatsAuswahl(*plan, uebersetze("gilt ab Monat"), z->abMonat, 0, [z](int m) {
            z->abMonat = m;
            // Untouched monthly fields follow the month; typed ones keep their text.
            for (const Wertfeld& f : z->felder) {
                if (!f.monatsreihe) continue;
                QLineEdit* e = z->wertEingaben[f.schluessel];
                // Compared with the last text filled in, not the first, so a field goes on
                // following through several changes of month.
                if (e->text() != z->letzteVorbelegung[f.schluessel]) continue;
                const QString neu = q(wertTextImMonat(z->position, f, m));
                e->setText(neu);
                // Without this the text just set would differ from the remembered one, and the
                // field would stop following at the next change.
                z->letzteVorbelegung[f.schluessel] = neu;
            }
            // The increase hint names a year that depends on the month.
            z->zeige();
        });
        monat->auswahl()->setObjectName(QStringLiteral("ab_monat"));
        spalte->addWidget(mitHilfe(k, monat, uebersetze("gilt ab Monat"), {"info.24"}));
        spalte->addWidget(grauerText(uebersetze("Die Werte gelten ab dem gewählten Monat bis zum Ende des "
                                                "Plans. Frühere Monate bleiben unverändert.")));
    }

    QPointer<UntenBlatt> lebt(blatt);
    // The result has to be stored before `done`, because that call sends `finished`, whose handler
    // reads it.
    const auto schliesse = [blatt, ergebnis](PositionsErgebnis e) {
        *ergebnis = std::move(e);
        blatt->done(QDialog::Accepted);
    };
    if (mitReihen && z->optionen.mitMonatswerten) {
        auto* k2 = new QPushButton(q(uebersetze("Monatswerte einzeln bearbeiten")));
        k2->setObjectName(QStringLiteral("monatswerte_bearbeiten"));
        k2->setIcon(symbolIcon(Symbol::raster, farbe::blau, 20));
        k2->setFlat(true);
        k2->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; font-weight: bold; text-align: left; padding: 6px; }")
                .arg(farbe::blau.name()));
        QObject::connect(k2, &QPushButton::clicked, blatt, [z, schliesse] {
            // The numbers typed so far go along: the month-values editor starts from them.
            PositionsErgebnis e = z->sammle(false);
            // Tells the caller to open the month-values editor with this result instead of writing
            // it straight away.
            e.monatswerteBearbeiten = true;
            schliesse(std::move(e));
        });
        spalte->addWidget(mitHilfe(k, k2, uebersetze("Monatswerte einzeln bearbeiten"), {"info.26"}));
    }

    spalte->addSpacing(6);
    auto* uebernehmen = gefuellterKnopf(q(uebersetze("Übernehmen")));
    uebernehmen->setObjectName(QStringLiteral("editor_uebernehmen"));
    // Enter applies the editor as it applies every other sheet.
    uebernehmen->setDefault(true);
    QObject::connect(uebernehmen, &QPushButton::clicked, blatt,
                     [z, schliesse] { schliesse(z->sammle(false)); });
    spalte->addWidget(uebernehmen);

    if (z->optionen.aufteilbar) {
        auto* teilen = umrandeterKnopf(q(uebersetze("In Unterpositionen aufteilen")));
        teilen->setObjectName(QStringLiteral("aufteilen"));
        teilen->setIcon(symbolIcon(Symbol::aufteilen, farbe::blau, 20));
        QObject::connect(teilen, &QPushButton::clicked, blatt,
                         [z, schliesse] { schliesse(z->sammle(true)); });
        spalte->addWidget(
            mitHilfe(k, teilen, uebersetze("In Unterpositionen aufteilen"), {"info.79", "info.27"}));
    }
    if (z->optionen.entfernbar) {
        auto* weg = umrandeterKnopf(q(uebersetze("Position entfernen")));
        weg->setObjectName(QStringLiteral("position_entfernen"));
        QObject::connect(weg, &QPushButton::clicked, blatt, [schliesse] {
            // A removal does not read the fields, so half-typed input has no effect on it.
            PositionsErgebnis e;
            e.entfernen = true;
            schliesse(std::move(e));
        });
        spalte->addWidget(mitHilfe(k, weg, uebersetze("Position entfernen"), {"info.77"}));
    }
    // Comes after all parts have been built, as it sets their texts and visibility from the
    // starting state.
    z->zeige();

    // Runs however the sheet is closed, so the caller gets an answer either way. An empty result
    // means that it was dismissed.
    QObject::connect(blatt, &QDialog::finished, blatt, [ergebnis, fertig = std::move(fertig)](int) {
        if (fertig) fertig(std::move(*ergebnis));
    });
    // Returns at once; the caller must not expect a result when this function ends.
    blatt->open();
    return blatt;
}

} // namespace kwx
