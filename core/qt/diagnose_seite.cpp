/*
 * Builds a plain-text report from the log lines and offers it on a page that shows, copies and
 * clears it. The constructor makes the title bar and the scroll area once; baueInhalt makes what
 * lies inside the scroll area and runs again after the log is cleared. Both copying buttons end in
 * kopiereDiagnose, which collects the report afresh on a click. The page opens through the
 * context's navigator or as a window of its own, also from the action of the crash notice.
 */
#include "core/qt/diagnose_seite.h"

#include "core/qt/qt_text.h"
#include "core/qt/seiten_rahmen.h"
#include "core/qt/umbruch_layout.h"

#include "core/diagnose.h"
#include "core/programm_version.h"
#include "core/qt/meldung.h"
#include "core/qt/symbole.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace kwx {

namespace {

// The button starts without a parent and gets one when it is added to a layout. A filled button
// carries a white symbol, an outlined one a dark blue symbol; kwxRolle is a dynamic property that
// a style sheet can select on.
QPushButton* knopf(const QString& text, const char* schluessel, Symbol symbol, bool gefuellt)
{
    auto* k = new QPushButton(text);
    setzeKnopfSymbol(k, symbol, gefuellt ? QColor(Qt::white) : QColor(0x17, 0x40, 0x6D), 20);
    k->setObjectName(QString::fromLatin1(schluessel));
    k->setCursor(Qt::PointingHandCursor);
    k->setProperty("kwxRolle", gefuellt ? QStringLiteral("gefuellt") : QStringLiteral("umrandet"));
    return k;
}

} // namespace

std::string diagnoseText()
{
    std::string text = "KWX Zentavo \u2013 Diagnose\nVersion " + std::string(programmName) + " " +
                       std::string(programmVersion) + "\nnative App\n";
    // The header already ends with a line feed and each entry brings one in front, which gives the
    // empty line between them: entries "a" and "b" end the text as "native App\n\na\nb".
    const auto& zeilen = diagnoseZeilen();
    if (zeilen.empty()) text += "\n(noch keine Eintr\u00e4ge)";
    for (const std::string& zeile : zeilen)
        text += "\n" + zeile;
    return text;
}

void kopiereDiagnose(const Kontext& kontext, QWidget* seite)
{
    // Setting the clipboard text emits change signals whose handlers run before setText returns
    // and could delete the page. The context may be a member of that page, so it is read only
    // after the check.
    QPointer<QWidget> wache(seite);
    QGuiApplication::clipboard()->setText(q(diagnoseText()));
    if (wache) zeigeMeldung(kontext, "Diagnose in die Zwischenablage kopiert.");
}

void teileDiagnose(const Kontext& kontext, QWidget* seite)
{
    // No share facility on this platform: the text goes to the clipboard instead.
    kopiereDiagnose(kontext, seite);
}

DiagnoseSeite::DiagnoseSeite(const Kontext& kontext, QWidget* eltern) : QWidget(eltern), kontext_(kontext)
{
    setObjectName(QStringLiteral("diagnose_seite"));
    setzeTitelRahmen(this, QStringLiteral("Diagnose"), nullptr, symbolIcon(Symbol::zurueck, Qt::white, 22),
                     QStringLiteral("Zurück"));
    // The cast holds because setzeTitelRahmen has just put a QVBoxLayout on the page, so that call
    // must come first. It got no content widget, and the scroll area is added below the bar here
    // instead.
    auto* spalte = static_cast<QVBoxLayout*>(layout());

    auto* rolle = new QScrollArea;
    rolle->setWidgetResizable(true);
    rolle->setFrameShape(QFrame::NoFrame);
    auto* koerper = new QWidget;
    koerper_ = new QVBoxLayout(koerper);
    koerper_->setContentsMargins(16, 16, 16, 16);
    rolle->setWidget(koerper);
    spalte->addWidget(rolle, 1);
    baueInhalt();
}

void DiagnoseSeite::baueInhalt()
{
    // On a rebuild the old content leaves the layout and is hidden at once; otherwise it would
    // stay on view beside the new content until the deferred deletion runs.
    if (inhalt_) {
        koerper_->removeWidget(inhalt_);
        inhalt_->hide();
        inhalt_->deleteLater();
    }
    inhalt_ = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt_);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(12);

    if (unerwartetBeendet()) {
        auto* box = new QLabel(
            q("Das Programm wurde beim letzten Mal unerwartet beendet (abgestürzt oder beendet, ohne "
              "dass das Programmfenster geschlossen wurde). Letzter Stand: " +
              letzterStand().value_or("")));
        box->setObjectName(QStringLiteral("diagnose_absturz"));
        box->setWordWrap(true);
        box->setStyleSheet(QStringLiteral("QLabel { background: #FFF1DB; color: #7A4A00; border-radius: 10px;"
                                          " padding: 12px; }"));
        spalte->addWidget(box);
    }

    auto* hinweis =
        new QLabel(QStringLiteral("Das Protokoll bleibt auf diesem Computer. Es enthält nur technische Werte "
                                  "(Zeiten, Speicher, Programmversion), keine "
                                  "Zahlen aus deinem Plan. Es wird nichts automatisch gesendet."));
    hinweis->setObjectName(QStringLiteral("diagnose_hinweis"));
    hinweis->setWordWrap(true);
    QFont klein = hinweis->font();
    klein.setPixelSize(12);
    hinweis->setFont(klein);
    hinweis->setStyleSheet(QStringLiteral("color: #5A6B78;"));
    spalte->addWidget(hinweis);

    auto* knoepfe = new QWidget;
    auto* reihe = new UmbruchLayout(knoepfe, 8, 8, false);
    auto* teilen = knopf(QStringLiteral("Diagnose teilen"), "diagnose_teilen", Symbol::teilen, true);
    auto* kopieren = knopf(QStringLiteral("Kopieren"), "diagnose_kopieren", Symbol::kopieren, false);
    auto* loeschen = knopf(QStringLiteral("Löschen"), "diagnose_loeschen", Symbol::loeschen, false);
    reihe->addWidget(teilen);
    reihe->addWidget(kopieren);
    reihe->addWidget(loeschen);
    // Naming the page as receiver ends the connection with the page, so the captured pointer is
    // not used after it.
    connect(teilen, &QPushButton::clicked, this, [this] { teileDiagnose(kontext_, this); });
    connect(kopieren, &QPushButton::clicked, this, [this] { kopiereDiagnose(kontext_, this); });
    connect(loeschen, &QPushButton::clicked, this, [this] {
        loescheDiagnose();
        // The clicked button belongs to the old content; deleteLater keeps it alive until the handler ends.
        baueInhalt();
    });
    spalte->addWidget(knoepfe);

    // This label keeps the report as it was at this build. Entries logged later show up here only
    // after another baueInhalt, while a copy taken later already has them.
    auto* text = new QLabel(q(diagnoseText()));
    text->setObjectName(QStringLiteral("diagnose_text"));
    // Log lines may hold angle brackets or other markup; as plain text they appear literally.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont fest = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fest.setStyleHint(QFont::Monospace);
    fest.setPixelSize(12);
    text->setFont(fest);
    spalte->addWidget(text);
    // The stretch takes the spare height, so short content stays at the top.
    spalte->addStretch(1);

    koerper_->addWidget(inhalt_);
}

DiagnoseSeite* oeffneDiagnoseSeite(const Kontext& kontext)
{
    auto* seite = new DiagnoseSeite(kontext);
    // The back button only calls close(); this attribute turns that into deletion. The returned
    // pointer is therefore good only until the page closes.
    seite->setAttribute(Qt::WA_DeleteOnClose);
    if (kontext.zeigeSeite) {
        kontext.zeigeSeite(seite);
    } else {
        // The window flag makes the page a separate top-level window although the main window owns
        // it. Without a main window it has no parent and opens at 800 x 600. Changing the parent
        // hides a widget, so show() comes afterwards.
        seite->setParent(kontext.fenster, Qt::Window);
        seite->resize(kontext.fenster ? kontext.fenster->size() : QSize(800, 600));
        seite->setWindowTitle(QStringLiteral("Diagnose"));
        seite->show();
    }
    return seite;
}

void zeigeAbsturzHinweis(const Kontext& kontext)
{
    MeldungsOptionen optionen;
    // The action can run long after this call has returned, so it holds its own copy of the
    // context.
    optionen.aktion = MeldungsAktion{"Diagnose", [kontext] { oeffneDiagnoseSeite(kontext); }};
    // A given duration wins over the shorter default that a message with an action would get.
    optionen.dauer = absturzMeldungsDauer;
    optionen.schluessel = "absturz_hinweis";
    zeigeMeldung(kontext, "Das Programm wurde beim letzten Mal unerwartet beendet.", optionen);
}

} // namespace kwx
