/*
 * Asks for consent to the terms of use and repeats the question until there is an outcome. A loop
 * object shows one dialog at a time; the `finished` signal of a dialog, or the destruction of the
 * terms page, starts the next step, so the state between steps sits in that object. The dialogs
 * only report how they ended and the loop decides what follows. A refusal goes through a
 * replaceable process-wide function, while the outcome reaches the caller through a callback, in
 * which the start task records the consent.
 */
#include "shell/start/zustimmung.h"

#include "core/qt/bereiche.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/qt_text.h"
#include "core/sprach_zustand.h"
#include "core/uebersetzung.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/dialog_schicht.h"
#include "shell/bausteine/farben.h"
#include "shell/hilfe/info_seite.h"
#include "shell/hilfe/info_texte.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>

namespace kwx {

namespace {

// The widget the dialogs are shown in: the application's area, else the asking screen's window.
QWidget* dialogFlaeche(const Kontext& kontext, QWidget* bildschirm)
{
    if (kontext.fenster) return kontext.fenster.data();
    return bildschirm ? bildschirm->window() : nullptr;
}

QLabel* dialogTitel(const std::string& text)
{
    auto* titel = new QLabel(q(text));
    titel->setObjectName(QStringLiteral("dialog_titel"));
    titel->setWordWrap(true);
    titel->setFont(themaSchrift(20, QFont::Bold));
    titel->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelblau.name()));
    return titel;
}

QLabel* dialogText(const std::string& text)
{
    auto* label = new QLabel(q(text));
    label->setObjectName(QStringLiteral("dialog_text"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setFont(themaSchrift(15));
    return label;
}

// Shared frame of both dialogs. WA_DeleteOnClose makes a dialog delete itself after it ends, so
// callers keep no pointer to it beyond the `finished` handler.
void richteDialogEin(QDialog* dialog, const std::string& titel)
{
    // No close button: only the dialog's own buttons end it.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setWindowTitle(q(titel));
    dialog->setModal(true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setMinimumWidth(420);
    dialog->setMaximumWidth(560);
}

// The state of one consent loop. A child of the screen that asked, so it goes with that screen;
// otherwise it removes itself when the loop ends.
class ZustimmungsAblauf : public QObject
{
  public:
    ZustimmungsAblauf(const Kontext& kontext, QWidget* bildschirm, std::function<void(bool)> fertig)
        : QObject(bildschirm), kontext_(kontext), bildschirm_(bildschirm), fertig_(std::move(fertig))
    {
    }

    void frage()
    {
        if (!bildschirm_) return beende(false);
        QWidget* flaeche = dialogFlaeche(kontext_, bildschirm_);
        auto* dialog = new NutzungsbedingungenDialog(flaeche);
        // Reading the dialog here is valid because WA_DeleteOnClose defers the deletion until
        // control is back in the event loop. With `this` as context, the connection ends when the
        // loop object goes.
        connect(dialog, &QDialog::finished, this, [this, dialog] { antwort(dialog->ergebnis()); });
        zeigeInFenster(dialog, flaeche);
    }

  private:
    void beende(bool zugestimmt)
    {
        // The callback is moved to a local first: it may destroy the screen and, with it, this
        // object, so no member is touched after the call. The move also leaves `fertig_` no longer
        // holding the callback for a second run.
        auto fertig = std::move(fertig_);
        deleteLater();
        if (fertig) fertig(zugestimmt);
    }

    // Picks the next step from the dialog's text: "ok" ends the loop with true, "nein" tries to
    // end the program, "lesen" detours over the terms page.
    void antwort(const std::string& ergebnis)
    {
        if (ergebnis == "ok") return beende(true);
        if (ergebnis == "nein") {
            // Works on a copy, so replacing the hook during the call does not destroy the function
            // being run. An empty hook falls back to `beendeApp`.
            const BeendenFunktion beenden = beendenFunktion();
            const bool endet = beenden ? beenden() : beendeApp();
            // When the hook returns false the program goes on, so the refusal notice follows, and
            // its end leads back to the question.
            if (endet || !bildschirm_) return beende(false);
            QWidget* flaeche = dialogFlaeche(kontext_, bildschirm_);
            auto* hinweis = new AblehnungsDialog(flaeche);
            connect(hinweis, &QDialog::finished, this, [this] { frage(); });
            zeigeInFenster(hinweis, flaeche);
            return;
        }
        if (ergebnis == "lesen") {
            if (!bildschirm_) return beende(false);
            auto* seite = oeffneInfoSeite(kontext_, InfoTeil::bedingungen);
            // Waits for the page object to be destroyed, not merely hidden, before asking again.
            connect(seite, &QObject::destroyed, this, [this] { frage(); });
            return;
        }
        // Any other text counts as no answer, for example the empty one left when the dialog ends
        // without `schliesseMit`.
        frage();
    }

    Kontext kontext_;
    QPointer<QWidget> bildschirm_;
    std::function<void(bool)> fertig_;
};

} // namespace

BeendenFunktion& beendenFunktion()
{
    // Created on first use and returned by reference, so an assignment by one caller holds for the
    // whole process.
    static BeendenFunktion funktion = beendeApp;
    return funktion;
}

bool beendeApp()
{
    if (!QCoreApplication::instance()) std::exit(0);
    // Leaves every running event loop; the program's main then returns 0. Nothing needs saving.
    QCoreApplication::exit(0);
    // `exit` only tells the event loop to stop and then returns, so code after this call still
    // runs; the true result lets the caller stop by itself.
    return true;
}

// The Ignored width policy makes the layout disregard the label's length, so buttons with equal
// stretch get equal widths whatever the language; `paintEvent` then fits the label.
EinzeiligerKnopf::EinzeiligerKnopf(const QString& text, bool gefuellt, QWidget* eltern)
    : QPushButton(text, eltern)
{
    setProperty("kwxRolle", gefuellt ? QStringLiteral("gefuellt") : QStringLiteral("umrandet"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

// The base class would demand room for the whole label. A fixed 40 lets the layout go narrower,
// while the height still follows the font and style.
QSize EinzeiligerKnopf::minimumSizeHint() const
{
    return {40, QPushButton::minimumSizeHint().height()};
}

// Lets the style draw the button without text, then draws the label itself in a font scaled to the
// room left. Example: a button 100 wide leaves 84; a label 120 wide gives the factor 0.7, so a 15
// px font becomes 10 px (10.5 cut off).
void EinzeiligerKnopf::paintEvent(QPaintEvent*)
{
    QStylePainter maler(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString beschriftung = option.text;
    // With the text left in, the style would draw it too, at full size beneath the scaled one.
    option.text.clear();
    maler.drawControl(QStyle::CE_PushButton, option);

    const QRect feld = rect().adjusted(8, 0, -8, 0);
    QFont schrift = font();
    const int breite = QFontMetrics(schrift).horizontalAdvance(beschriftung);
    if (breite > feld.width() && breite > 0 && feld.width() > 0) {
        const double faktor = static_cast<double>(feld.width()) / breite;
        // A font set in points reports a pixel size of -1, so it is scaled in points instead. Both
        // branches have a lower limit, 6 px or 5 pt, at which shrinking stops.
        if (schrift.pixelSize() > 0)
            schrift.setPixelSize(std::max(6, static_cast<int>(schrift.pixelSize() * faktor)));
        else
            schrift.setPointSizeF(std::max(5.0, schrift.pointSizeF() * faktor));
    }
    maler.setFont(schrift);
    maler.setPen(option.palette.color(QPalette::ButtonText));
    maler.drawText(feld, Qt::AlignCenter | Qt::TextSingleLine, beschriftung);
}

NutzungsbedingungenDialog::NutzungsbedingungenDialog(QWidget* eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("zustimmung_dialog"));
    const std::string titel = uebersetze("Nutzungsbedingungen");
    richteDialogEin(this, titel);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(24, 24, 24, 20);
    spalte->setSpacing(16);
    spalte->addWidget(dialogTitel(titel));
    // When the info texts or the entry are absent, the dialog still appears with an empty text, so
    // the question is not skipped.
    const std::string text = infoTexte() && infoTexte()->contains("zustimmung")
                                 ? textInSprache((*infoTexte())["zustimmung"])
                                 : std::string();
    spalte->addWidget(dialogText(text));

    auto* reihe = new QHBoxLayout;
    reihe->setSpacing(8);
    struct Knopf
    {
        std::string label;
        const char* schluessel;
        const char* ergebnis;
        bool gefuellt;
    };
    // Order matters: the first entry becomes the default button and takes the focus below.
    const Knopf knoepfe[] = {
        {uebersetze("Ablehnen"), "zustimmung_ablehnen", "nein", true},
        {uebersetze("Lesen"), "zustimmung_lesen", "lesen", false},
        {uebersetze("Zustimmen"), "zustimmung_ok", "ok", false},
    };
    QPushButton* ablehnen = nullptr;
    for (const Knopf& k : knoepfe) {
        auto* knopf = new EinzeiligerKnopf(q(k.label), k.gefuellt);
        knopf->setObjectName(QString::fromLatin1(k.schluessel));
        const std::string ergebnis = k.ergebnis;
        connect(knopf, &QPushButton::clicked, this, [this, ergebnis] { schliesseMit(ergebnis); });
        reihe->addWidget(knopf, 1);
        if (!ablehnen) ablehnen = knopf;
    }
    spalte->addLayout(reihe);
    // Enter right after the dialog opens declines.
    ablehnen->setDefault(true);
    ablehnen->setFocus(Qt::OtherFocusReason);
    // Focus given to the dialog itself is passed on to the decline button as well.
    setFocusProxy(ablehnen);
}

// The text must be stored before `done`, which emits `finished` at once, and the handler reads it
// there. All answers share the Accepted code; only the text tells them apart. `done` is needed
// since `reject` is overridden to do nothing.
void NutzungsbedingungenDialog::schliesseMit(std::string ergebnis)
{
    ergebnis_ = std::move(ergebnis);
    done(QDialog::Accepted);
}

AblehnungsDialog::AblehnungsDialog(QWidget* eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("zustimmung_abgelehnt"));
    const std::string titel = uebersetze("Nutzungsbedingungen abgelehnt");
    richteDialogEin(this, titel);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(24, 24, 24, 20);
    spalte->setSpacing(16);
    spalte->addWidget(dialogTitel(titel));
    spalte->addWidget(dialogText(uebersetze("Ohne Zustimmung zu den Nutzungsbedingungen lässt sich die App "
                                            "nicht nutzen. Deine Ablehnung wird nicht "
                                            "gespeichert; beim nächsten Öffnen wirst du erneut gefragt. Du "
                                            "kannst dieses Fenster jetzt schließen.")));
    auto* zurueck = new QPushButton(q(uebersetze("Zurück zur Zustimmung")));
    zurueck->setObjectName(QStringLiteral("zustimmung_zurueck"));
    zurueck->setFlat(true);
    zurueck->setCursor(Qt::PointingHandCursor);
    zurueck->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; font-weight: 600; border: none; padding: 8px; }")
            .arg(farbe::blau.name()));
    connect(zurueck, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    spalte->addWidget(zurueck, 0, Qt::AlignRight);
}

void fordereZustimmung(const Kontext& kontext, QWidget* bildschirm, std::function<void(bool)> fertig)
{
    // Without a screen there is nothing to own the loop object, so the callback gets its false
    // before this function returns.
    if (!bildschirm) {
        if (fertig) fertig(false);
        return;
    }
    (new ZustimmungsAblauf(kontext, bildschirm, std::move(fertig)))->frage();
}

void pruefeNutzungsbedingungen(const Kontext& kontext, QWidget* startSeite, DateiAblage* ablage, Uhr uhr)
{
    if (!startSeite) return;
    // The clock is read when the user agrees, not when the question appears. `ablage` is captured
    // as a bare pointer, so the storage must outlive the loop.
    fordereZustimmung(kontext, startSeite, [ablage, uhr = std::move(uhr)](bool zugestimmt) {
        if (!zugestimmt) return;
        const auto jetzt = uhr ? uhr() : std::chrono::system_clock::now();
        speichereZustimmung(ablage, lokaleZeit(jetzt).value_or(LokaleZeit{}));
    });
}

void pruefeNutzungsbedingungen(const Kontext& kontext, QWidget* startSeite)
{
    DateiAblage* ablage = kontext.sprachBereich ? &sprachZustandVon(kontext).ablage() : nullptr;
    pruefeNutzungsbedingungen(kontext, startSeite, ablage);
}

} // namespace kwx
