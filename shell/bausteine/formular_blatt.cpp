/*
 * Builds and opens an edit sheet whose content, hint and actions are supplied as callbacks. The
 * content calls the refresh action it is handed, which asks the hint callback again and enables or
 * disables the apply button. A tap on a button runs its callback, stores the outcome in a shared
 * value and closes the sheet; the finished handler then passes that outcome to the caller.
 */
#include "shell/bausteine/formular_blatt.h"

#include "core/uebersetzung.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/unten_blatt.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kwx::detail {

QDialog* oeffneFormularBlatt(const Kontext& kontext, const BlattInhalt& inhalt, const std::string& titel,
                             std::function<bool()> uebernehmen, std::function<bool()> entfernen,
                             BlattHinweis hinweis, std::function<void(BlattAusgang)> fertig)
{
    auto* blatt = new UntenBlatt(fensterVon(kontext), 1.0, 20);
    blatt->setObjectName(QStringLiteral("formular_blatt"));
    // Starts as closed, so leaving the sheet without a button, such as with Escape, needs no
    // handler of its own. It is shared because the handlers run after this function has returned.
    auto ausgang = std::make_shared<BlattAusgang>(BlattAusgang::geschlossen);
    QVBoxLayout* spalte = blatt->spalte();

    auto* titelText = new QLabel(QString::fromStdString(titel));
    titelText->setTextFormat(Qt::PlainText); // may name a position the user typed
    titelText->setObjectName(QStringLiteral("blatt_titel"));
    titelText->setWordWrap(true);
    titelText->setFont(themaSchrift(18, QFont::Bold));
    titelText->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelblau.name()));
    spalte->addWidget(titelText);
    spalte->addSpacing(14);

    auto* hinweisAbstand = new QWidget;
    hinweisAbstand->setFixedHeight(10);
    auto* hinweisText = new QLabel;
    hinweisText->setObjectName(QStringLiteral("blatt_hinweis"));
    hinweisText->setTextFormat(Qt::PlainText);
    hinweisText->setWordWrap(true);
    hinweisText->setFont(themaSchrift(14));
    hinweisText->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelorange.name()));
    auto* knopf = gefuellterKnopf(QString::fromStdString(uebersetze("Übernehmen")));
    knopf->setObjectName(QStringLiteral("blatt_uebernehmen"));
    // Enter in a field applies the sheet; without this the dialog would press the first button of
    // the content (a link, a segment) instead.
    knopf->setDefault(true);

    // Presence of a text decides, not its length: an empty string still disables the button.
    // Without a hint callback the hint stays hidden and the button enabled.
    auto auffrischen = [hinweis, hinweisAbstand, hinweisText, knopf] {
        const std::optional<std::string> text = hinweis ? hinweis() : std::nullopt;
        hinweisAbstand->setVisible(text.has_value());
        hinweisText->setVisible(text.has_value());
        hinweisText->setText(text ? QString::fromStdString(*text) : QString());
        knopf->setEnabled(!text.has_value());
    };
    // Guarded: the content may keep the refresh action in a handler that outlives the sheet.
    QPointer<QWidget> lebt(blatt);
    std::function<void()> auffrischenSicher = [lebt, auffrischen] {
        if (lebt) auffrischen();
    };

    Kontext blattKontext = kontext;
    blattKontext.element = nullptr;
    // Without a builder, or when it returns null, the sheet consists of title, hint and buttons
    // only.
    if (QWidget* w = inhalt ? inhalt(blattKontext, auffrischenSicher) : nullptr) spalte->addWidget(w);
    spalte->addWidget(hinweisAbstand);
    spalte->addWidget(hinweisText);
    spalte->addSpacing(16);
    spalte->addWidget(knopf);
    // The outcome must be stored before done(), which emits finished at once and so runs the
    // handler that reads it. A missing callback or one without a value closes the sheet as
    // rejected.
    QObject::connect(knopf, &QPushButton::clicked, blatt, [blatt, ausgang, uebernehmen] {
        const bool mitWert = uebernehmen && uebernehmen();
        *ausgang = mitWert ? BlattAusgang::uebernommen : BlattAusgang::geschlossen;
        blatt->done(mitWert ? QDialog::Accepted : QDialog::Rejected);
    });
    if (entfernen) {
        spalte->addSpacing(8);
        auto* weg = umrandeterKnopf(QString::fromStdString(uebersetze("Entfernen")));
        weg->setObjectName(QStringLiteral("blatt_entfernen"));
        spalte->addWidget(weg);
        // Needs no test for an empty callback, since the button exists only when one was given.
        QObject::connect(weg, &QPushButton::clicked, blatt, [blatt, ausgang, entfernen] {
            const bool mitWert = entfernen();
            *ausgang = mitWert ? BlattAusgang::entfernt : BlattAusgang::geschlossen;
            blatt->done(mitWert ? QDialog::Accepted : QDialog::Rejected);
        });
    }
    // Sets the opening state once the content exists; otherwise the button would start enabled
    // even if the hint forbids applying.
    auffrischen();

    // The result code is ignored because it cannot tell applying from removing: both close with
    // Accepted.
    QObject::connect(blatt, &QDialog::finished, blatt, [ausgang, fertig](int) {
        if (fertig) fertig(*ausgang);
    });
    // Returns without waiting for the user, so the caller learns the outcome only through
    // `fertig`.
    blatt->open();
    return blatt;
}

} // namespace kwx::detail
