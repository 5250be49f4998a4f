/*
 * Shows the plan's explanation as one tappable row and lets the user edit it in a modal dialog.
 * The row takes its text from the plan it is built with, and its tap handler opens the dialog with
 * the row itself as caller. When the dialog is accepted, the trimmed text is compared with the
 * text it started from, and a real change goes to bearbeitePlan, addressed by plan id. Nothing
 * here rewrites the row's text afterwards.
 */
#include "input/erlaeuterung_karte.h"

#include "core/qt/bildschirm_dienste.h"
#include "core/qt/qt_text.h"
#include "core/uebersetzung.h"
#include "core/utf8.h"
#include "input/form_elemente.h"
#include "input/listen_zeile.h"
#include "input/plan_erlaeuterung.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/hilfe/hilfe.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kwx {

namespace {

QWidget* erlaeuterungsZeile(const Kontext& kontext, const PlanPtr& plan)
{
    const std::string text = planErlaeuterung(plan->dokument());
    const std::string titelText = uebersetze("Erläuterungen zum Finanzplan");

    QWidget* titel = ListenZeile::titelMitHilfe(kontext, titelText, {"info.110"});

    ListenZeile::Teile teile;
    teile.symbol = Symbol::notiz;
    teile.symbolFarbe = farbe::blau;
    teile.titel = titel;
    teile.untertitel =
        q(text.empty() ? uebersetze("Optional: Besonderheiten deines Plans erläutern, z. B. für die Bank.")
                       : text);
    teile.untertitelZeilen = 3;
    teile.ende = new SymbolAnzeige(Symbol::stift, farbe::grau, 20);

    // The handler needs the row's pointer, but the row exists only once the handler has been
    // passed to its constructor. So the handler shares a QPointer that is filled right after; it
    // also turns null when the row is destroyed.
    auto selbst = std::make_shared<QPointer<QWidget>>();
    auto* zeile = new ListenZeile(teile, [selbst, kontext, plan] {
        if (*selbst) bearbeiteErlaeuterung(kontext, *selbst, *plan);
    });
    *selbst = zeile;
    zeile->setObjectName(QStringLiteral("erlaeuterung_zeile"));
    return zeile;
}

} // namespace

ErlaeuterungKarte::ErlaeuterungKarte(const Kontext& kontext, PlanPtr plan, QWidget* eltern)
    : Karte(erlaeuterungsZeile(kontext, plan), nullptr, QMargins(0, 4, 0, 4), eltern)
{
    setObjectName(QStringLiteral("erlaeuterung_karte"));
}

QDialog* bearbeiteErlaeuterung(const Kontext& kontext, QWidget* aufrufer, const Plan& plan)
{
    // Copied out of the plan because the dialog outlives this call: the accept handler must not
    // hold on to the plan reference.
    const std::string bisher = planErlaeuterung(plan.dokument());
    const std::string planId = plan.planId();

    const EingabeDialog d = baueEingabeDialog(fensterVon(kontext), uebersetze("Erläuterungen zum Finanzplan"),
                                              QStringLiteral("erlaeuterung"));
    QDialog* dialog = d.dialog;
    auto* feld = new QPlainTextEdit(q(bisher));
    feld->setObjectName(QStringLiteral("erlaeuterung_feld"));
    feld->setPlaceholderText(
        q(uebersetze("Z. B. Annahmen zu Umsatz und Saison, Besonderheiten bei Kosten oder Finanzierung.")));
    feld->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid #B7C6D2; border-radius: 4px; "
                                       "padding: 6px; background: white; }"
                                       "QPlainTextEdit:focus { border: 2px solid %1; }")
                            .arg(farbe::blau.name()));
    // The height follows the font: at a line spacing of 18 the field may be 164 (8 * 18 + 20) to
    // 308 pixels high.
    const QFontMetrics m(feld->font());
    const int zeile = m.lineSpacing();
    feld->setMinimumHeight(8 * zeile + 20);
    feld->setMaximumHeight(16 * zeile + 20);
    feld->setFixedWidth(640);
    // At most 4000 characters: a longer paste is cut there.
    QObject::connect(feld, &QPlainTextEdit::textChanged, feld, [feld] {
        const QString t = feld->toPlainText();
        if (t.size() <= erlaeuterungHoechstZeichen) return;
        // setPlainText moves the cursor to the start, so its position is saved first and capped at
        // the new length. It also fires textChanged again; that nested call finds exactly 4000
        // characters and returns.
        QTextCursor c = feld->textCursor();
        const int stelle = std::min<int>(c.position(), erlaeuterungHoechstZeichen);
        feld->setPlainText(t.left(erlaeuterungHoechstZeichen));
        c = feld->textCursor();
        c.setPosition(stelle);
        feld->setTextCursor(c);
    });
    d.inhalt->addWidget(feld);

    QPointer<QWidget> seite(aufrufer);
    QObject::connect(dialog, &QDialog::accepted, dialog, [feld, seite, kontext, planId, bisher] {
        if (!seite) return;
        const std::string neu = trimmeLeerraum(feld->toPlainText().toStdString());
        if (neu == bisher) return;
        // Edits just this one key in the document passed in, so the plan's other entries stay as
        // they are there.
        bearbeitePlan(planId, kontext, [neu](Json& d) {
            if (neu.empty())
                d.erase("erlaeuterung");
            else
                d["erlaeuterung"] = neu;
        });
    });
    // open() returns at once; the outcome arrives through the accepted signal connected above.
    dialog->open();
    feld->setFocus();
    return dialog;
}

} // namespace kwx
