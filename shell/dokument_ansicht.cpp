/*
 * Shows a PDF that is either downloaded from an address or composed by a producer function, with
 * saving and, for composed ones, printing. Both constructors build the widgets in baue() and then
 * call ladeNeu(); its answer arrives later and ends in zeigeBytes() or on the error page. Each
 * change of page or of the title buttons goes through zeigeZustand(). The view reads the document
 * and the document reads puffer_, so they are released in that order before the bytes change or
 * the page dies. Around the viewer stand the function that opens it, a pair of wrapping link
 * buttons and a clickable logo.
 */
#include "shell/dokument_ansicht.h"

#include "core/qt/qt_text.h"
#include "core/qt/seiten_rahmen.h"

#include "core/atomare_datei.h"
#include "core/datei_ablage.h"
#include "core/qt/meldung.h"
#include "core/qt/teilen_dialog.h"
#include "core/sprach_zustand.h"
#include "core/uebersetzung.h"
#include "shell/adressen.h"
#include "shell/app_thema.h"
#include "shell/dokument_laden.h"
#include "shell/farben.h"
#include "shell/oeffne_extern.h"
#include "shell/symbole.h"

#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace kwx {

namespace {

QToolButton* titelKnopf(Symbol symbol, const std::string& hinweis, const char* schluessel)
{
    return titelLeistenKnopf(symbolIcon(symbol, Qt::white, 22), q(hinweis), QString::fromLatin1(schluessel));
}

} // namespace

// The suggested file name is the last path segment of the address: a path ending in /a/b.pdf gives
// "b.pdf", one ending in a slash gives an empty name. It is read from adresse_, not from the
// parameter, which has been moved from by then; this works because adresse_ is declared before
// dateiName_.
DokumentAnsicht::DokumentAnsicht(const Kontext& kontext, std::string titel, std::string adresse,
                                 std::filesystem::path cacheOrdner, QWidget* eltern)
    : QWidget(eltern), kontext_(kontext), titel_(std::move(titel)), adresse_(std::move(adresse)),
      cacheOrdner_(std::move(cacheOrdner)), dateiName_(QUrl(q(adresse_)).fileName().toStdString())
{
    baue();
    ladeNeu();
}

// adresse_ stays empty here. A set erzeuger_ is what the other methods test to tell a composed PDF
// from a downloaded one.
DokumentAnsicht::DokumentAnsicht(const Kontext& kontext, std::string titel, DokumentErzeuger erzeuger,
                                 std::string dateiName, QWidget* eltern)
    : QWidget(eltern), kontext_(kontext), titel_(std::move(titel)), erzeuger_(std::move(erzeuger)),
      dateiName_(std::move(dateiName))
{
    baue();
    // Hidden explicitly, so it stays hidden when the error page around it is shown. It has to
    // follow baue(), which creates the button.
    erneut_->setVisible(false);
    ladeNeu();
}

// Builds the title bar and the three pages of stapel_. The pages must be added in the order of the
// Zustand enumerators (laedt 0, fehlgeschlagen 1, fertig 2), because zeigeZustand() uses the
// enumerator's value as the page index.
void DokumentAnsicht::baue()
{
    setObjectName(QStringLiteral("dokument_ansicht"));
    const TitelLeiste leiste = setzeTitelRahmen(
        this, q(titel_), nullptr, symbolIcon(Symbol::zurueck, Qt::white, 22), q(uebersetze("Zurück")));
    leiste.zurueck->setObjectName(QStringLiteral("doku_zurueck"));
    leiste.titel->setObjectName(QStringLiteral("doku_titel"));
    leiste.titel->setFont(themaSchrift(18, QFont::DemiBold));
    auto* kopf = leiste.kopf;
    // The cast relies on setzeTitelRahmen() having given this widget a QVBoxLayout; another kind
    // of layout there would break it.
    auto* spalte = static_cast<QVBoxLayout*>(layout());
    speichern_ = titelKnopf(Symbol::speichern, uebersetze("Speichern"), "doku_speichern");
    speichern_->setVisible(false);
    connect(speichern_, &QToolButton::clicked, this, [this] { speichereKopie(); });
    drucken_ = titelKnopf(Symbol::drucken, uebersetze("Drucken"), "doku_drucken");
    drucken_->setVisible(false);
    connect(drucken_, &QToolButton::clicked, this, [this] { drucke(); });
    kopf->addWidget(drucken_);
    kopf->addWidget(speichern_);

    stapel_ = new QStackedWidget;
    spalte->addWidget(stapel_, 1);

    // Running: a centred progress indicator.
    auto* laden = new QWidget;
    auto* ladenLayout = new QVBoxLayout(laden);
    auto* balken = new QProgressBar;
    balken->setObjectName(QStringLiteral("doku_laedt"));
    // An empty range makes Qt show a moving busy bar, as ladeDokument() is given no callback for
    // progress.
    balken->setRange(0, 0);
    balken->setFixedSize(220, 6);
    balken->setTextVisible(false);
    balken->setStyleSheet(QStringLiteral("QProgressBar { border: none; border-radius: 3px; background: %1; }"
                                         "QProgressBar::chunk { border-radius: 3px; background: %2; }")
                              .arg(farbe::kartenRand.name(), farbe::blau.name()));
    ladenLayout->addStretch(1);
    ladenLayout->addWidget(balken, 0, Qt::AlignHCenter);
    ladenLayout->addStretch(1);
    stapel_->addWidget(laden);

    // Failed: the error text and, 12 below, the retry button.
    auto* fehler = new QWidget;
    auto* fehlerLayout = new QVBoxLayout(fehler);
    fehlerLayout->setContentsMargins(24, 24, 24, 24);
    auto* fehlerText = fehlerText_ = new QLabel(
        q(uebersetze("Das Dokument konnte nicht geladen werden. Bitte prüfe die Internetverbindung.")));
    // Exception messages from the producer end up in this label, so characters such as < are shown
    // as they are and not read as markup.
    fehlerText->setTextFormat(Qt::PlainText);
    fehlerText->setObjectName(QStringLiteral("doku_fehler"));
    fehlerText->setWordWrap(true);
    fehlerText->setAlignment(Qt::AlignCenter);
    fehlerText->setFont(themaSchrift(15));
    auto* erneut = erneut_ = umrandeterKnopf(q(uebersetze("Erneut versuchen")));
    erneut->setObjectName(QStringLiteral("doku_erneut"));
    erneut->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    erneut->setMinimumWidth(220);
    connect(erneut, &QPushButton::clicked, this, [this] { ladeNeu(); });
    fehlerLayout->addStretch(1);
    fehlerLayout->addWidget(fehlerText);
    fehlerLayout->addSpacing(12);
    fehlerLayout->addWidget(erneut, 0, Qt::AlignHCenter);
    fehlerLayout->addStretch(1);
    stapel_->addWidget(fehler);

    // Done: the document.
    dokument_ = new QPdfDocument(this);
    ansicht_ = new QPdfView;
    ansicht_->setObjectName(QStringLiteral("doku_pdf"));
    ansicht_->setDocument(dokument_);
    ansicht_->setPageMode(QPdfView::PageMode::MultiPage);
    ansicht_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    ansicht_->setDocumentMargins(QMargins(24, 24, 24, 24));
    ansicht_->setPageSpacing(16);
    stapel_->addWidget(ansicht_);
}

// dokument_ is a child object and is deleted only by the base class destructor, when the member
// puffer_ is already gone. Closing it here keeps it from reading a destroyed buffer.
DokumentAnsicht::~DokumentAnsicht()
{
    // The view must let go of the document before the buffer under it goes.
    ansicht_->setDocument(nullptr);
    dokument_->close();
}

void DokumentAnsicht::ladeNeu()
{
    // Deleting the marker cancels whatever hangs on it: a pending timer no longer fires, and the
    // answer to an earlier download is dropped. On the first call the pointer is null and the
    // delete does nothing.
    delete ladeMarke_;
    ladeMarke_ = new QObject(this);
    zeigeZustand(Zustand::laedt);
    if (erzeuger_) {
        // After the first frame, so the page and its progress show while the PDF is composed.
        QTimer::singleShot(0, ladeMarke_, [this] {
            // The exception is turned into an error page here because it must not travel through
            // Qt's event loop. Its message goes on a second line below the general sentence.
            try {
                zeigeBytes(erzeuger_());
            } catch (const std::exception& fehler) {
                zeigeFehler(uebersetze("Das PDF konnte nicht erstellt werden.") + "\n" + fehler.what());
            }
        });
        return;
    }
    ladeDokument(adresse_, cacheOrdner_, ladeMarke_, [this](DokumentErgebnis ergebnis) {
        // The label still holds the connection text from baue(), since zeigeFehler() is called
        // only for composed PDFs.
        if (!ergebnis.bytes) {
            zeigeZustand(Zustand::fehlgeschlagen);
            return;
        }
        zeigeBytes(*ergebnis.bytes);
    });
}

// Swaps the shown document for new bytes. The view gets the document back only after a successful
// load, so after a failure it is left without one.
void DokumentAnsicht::zeigeBytes(const QByteArray& bytes)
{
    ansicht_->setDocument(nullptr);
    dokument_->close();
    // QBuffer ignores setData() while it is open, so without this close a second load would show
    // the old bytes again.
    puffer_.close();
    bytes_ = bytes;
    puffer_.setData(bytes_);
    // The buffer stays open after this method returns, because the document goes on reading from
    // it when pages are rendered.
    puffer_.open(QIODevice::ReadOnly);
    dokument_->load(&puffer_);
    if (dokument_->status() == QPdfDocument::Status::Error) {
        if (erzeuger_)
            zeigeFehler(uebersetze("Das PDF konnte nicht erstellt werden."));
        else
            zeigeZustand(Zustand::fehlgeschlagen);
        return;
    }
    ansicht_->setDocument(dokument_);
    zeigeZustand(Zustand::fertig);
}

void DokumentAnsicht::zeigeFehler(const std::string& text)
{
    fehlerText_->setText(q(text));
    zeigeZustand(Zustand::fehlgeschlagen);
}

// Saving is offered for both kinds of document once one is shown, printing only for composed ones.
void DokumentAnsicht::zeigeZustand(Zustand zustand)
{
    zustand_ = zustand;
    stapel_->setCurrentIndex(static_cast<int>(zustand));
    speichern_->setVisible(zustand == Zustand::fertig);
    drucken_->setVisible(zustand == Zustand::fertig && erzeuger_);
}

void DokumentAnsicht::speichereKopie()
{
    if (erzeuger_) {
        // Sharing where the platform can, else the save dialog; the very bytes on screen.
        Kontext k = kontext_;
        // The fallback is set on a copy, so kontext_ itself keeps its empty window and the current
        // top-level window is looked up afresh each time.
        if (!k.fenster) k.fenster = window();
        const TeilenUmgebung umgebung =
            teilenUmgebung_
                ? *teilenUmgebung_
                : teilenUmgebungFuer(this, [k](const std::string& text) { zeigeMeldung(k, text); });
        teileOderSpeichere(umgebung, bytes_.toStdString(), dateiName_, uebersetze("Dokument gespeichert."),
                           uebersetze("Dokument speichern"));
        return;
    }
    // Sharing is not offered on the desktop, so the document is saved where the user chooses.
    const QString name = q(dateiName_);
    const QString ordner = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The file dialog runs its own event loop, in which this page can be closed and deleted. After
    // it returns, no member may be touched before this pointer has been checked.
    QPointer<DokumentAnsicht> lebt(this);
    const QString ziel =
        QFileDialog::getSaveFileName(this, q(uebersetze("Dokument speichern")),
                                     ordner + QLatin1Char('/') + name, QStringLiteral("PDF (*.pdf)"));
    // An empty path means the user cancelled, so nothing is written and no message appears.
    if (!lebt || ziel.isEmpty()) return;
    // The view passes the length along, so zero bytes inside the PDF do not cut it short, and
    // bytes_ is not copied.
    const DateiErgebnis ergebnis =
        schreibeAtomar(pfadAusUtf8(ziel.toStdString()), std::string_view(bytes_.constData(), bytes_.size()));
    Kontext k = kontext_;
    if (!k.fenster) k.fenster = window();
    zeigeMeldung(k, ergebnis ? uebersetze("Dokument gespeichert.")
                             : uebersetze("Die Datei konnte nicht gespeichert werden."));
}

void DokumentAnsicht::drucke()
{
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setDocName(q(dateiName_));
    drucker.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&drucker, this);
    // Every report is A4 and each page keeps its own orientation: no page set-up is offered.
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, false);
    dialog.setWindowTitle(q(uebersetze("Drucken")));
    QPointer<DokumentAnsicht> lebt(this);
    if (dialog.exec() != QDialog::Accepted || !lebt) return;
    druckeAuf(drucker);
}

// Draws each page as an image over the printer's drawing area. It opens no dialog, so the caller
// must have set up the printer already.
void DokumentAnsicht::druckeAuf(QPrinter& drucker)
{
    const int seiten = dokument_->pageCount();
    if (seiten <= 0) return;
    auto ausrichtung = [this](int seite) {
        const QSizeF groesse = dokument_->pagePointSize(seite);
        // The comparison is strict: 842 by 595 points is landscape, a square page counts as
        // portrait.
        return groesse.width() > groesse.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    };
    // The first page starts with begin(), so its orientation must be set before that. For later
    // pages it must be set directly before newPage(), with no painting in between.
    drucker.setPageOrientation(ausrichtung(0));
    QPainter maler;
    if (!maler.begin(&drucker)) return;
    for (int i = 0; i < seiten; ++i) {
        if (i > 0) {
            drucker.setPageOrientation(ausrichtung(i));
            drucker.newPage();
        }
        // Rendered at most at 300 dpi: a printer's 1200 dpi would take half a gigabyte a page.
        const QRect ziel = maler.viewport();
        const QSizeF punkte = dokument_->pagePointSize(i);
        QSize pixel = ziel.size();
        const double hoechst = 300.0 / 72.0;
        // The limit is 300 / 72, about 4.17 pixels per point: a page of 595 by 842 points is
        // rendered at no more than 2479 by 3508 pixels, even if the target is 9900 wide. A smaller
        // target keeps its own size, and drawImage() stretches the image over the whole target.
        if (punkte.width() > 0 && pixel.width() > punkte.width() * hoechst)
            pixel = (punkte * hoechst).toSize();
        maler.drawImage(ziel, dokument_->render(i, pixel));
    }
    maler.end();
}

std::string dokumentTitel(const std::string& adresse)
{
    return adresse == handbuchAdresse() ? uebersetze("Handbuch (PDF)") : uebersetze("Tutorial (PDF)");
}

std::filesystem::path dokuOrdnerVon(const Kontext& kontext)
{
    if (kontext.sprachBereich)
        return dokuOrdner(kontext.sprachBereich->zustand().ablage().anwendungsOrdner());
    const QString daten = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return dokuOrdner(pfadAusUtf8(daten.toStdString()));
}

// The page deletes itself on closing, so the returned pointer is valid only until then; a caller
// that keeps it should hold it in a QPointer.
DokumentAnsicht* oeffneDokument(const Kontext& kontext, const std::string& adresse,
                                std::function<void()> geschlossen)
{
    auto* seite = new DokumentAnsicht(kontext, dokumentTitel(adresse), adresse, dokuOrdnerVon(kontext));
    seite->setAttribute(Qt::WA_DeleteOnClose);
    // The connection has no receiver object to end it early, so whatever the callback captures
    // must outlive the page.
    if (geschlossen) QObject::connect(seite, &QObject::destroyed, [geschlossen] { geschlossen(); });
    if (kontext.zeigeSeite) {
        kontext.zeigeSeite(seite);
    } else {
        // Without a host for pages the viewer becomes a window of its own: Qt::Window keeps it
        // top-level despite its parent. Setting the parent leaves it hidden, hence the show()
        // below.
        seite->setParent(kontext.fenster, Qt::Window);
        seite->resize(kontext.fenster ? kontext.fenster->size() : QSize(1000, 720));
        seite->setWindowTitle(QString::fromStdString(dokumentTitel(adresse)));
        seite->show();
    }
    return seite;
}

DokumentLinks::DokumentLinks(const Kontext& kontext, QWidget* eltern) : QWidget(eltern)
{
    setObjectName(QStringLiteral("dokument_links"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The address is passed as a function and called on the click, so the click uses the address
    // valid at that moment and not the one from when the button was built.
    auto knopf = [&](Symbol symbol, const std::string& text, const char* schluessel,
                     std::string (*adresse)()) {
        auto* k = new QPushButton(q(text), this);
        setzeKnopfSymbol(k, symbol, farbe::blau, 20);
        k->setObjectName(QString::fromLatin1(schluessel));
        k->setCursor(Qt::PointingHandCursor);
        k->setFont(themaSchrift(14, QFont::DemiBold));
        k->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: white; border: 1px solid %2;"
                                        " border-radius: 12px; padding: 8px 14px; }"
                                        "QPushButton:hover { background: #F0F6FB; }")
                             .arg(farbe::dunkelblau.name(), farbe::kartenRand.name()));
        connect(k, &QPushButton::clicked, this, [this, kontext, adresse] {
            // Both values are copied to locals first: rejecting the sheet can destroy this widget
            // and the lambda's captures with it. Nothing after the loop may use them or this.
            const Kontext k = kontext;
            const std::string ziel = adresse();
            // Inside a sheet (the help sheet) the viewer would open underneath it: close the sheet.
            for (QWidget* w = parentWidget(); w; w = w->parentWidget())
                if (auto* blatt = qobject_cast<QDialog*>(w)) {
                    blatt->reject();
                    break;
                }
            oeffneDokument(k, ziel);
        });
        return k;
    };
    handbuch_ = knopf(Symbol::buch, uebersetze("Handbuch (PDF)"), "link_handbuch", &handbuchAdresse);
    tutorial_ = knopf(Symbol::schule, uebersetze("Tutorial (PDF)"), "link_tutorial", &tutorialAdresse);
}

// Measures and places with the same rule, so the reported height matches the real arrangement.
// Buttons of 150 and 160 by 36 need 150 + 8 + 160 = 318: at width 320 they share a row of height
// 36, at 300 they stack to 36 + 4 + 36 = 76.
int DokumentLinks::ordneAn(int breite, bool setzen) const
{
    // Side by side 8 apart; the second button moves to a new row 4 below when it does not fit.
    const QSize a = handbuch_->sizeHint();
    const QSize b = tutorial_->sizeHint();
    const bool nebeneinander = a.width() + 8 + b.width() <= breite;
    if (setzen) {
        handbuch_->setGeometry(QRect(QPoint(0, 0), a));
        tutorial_->setGeometry(nebeneinander ? QRect(QPoint(a.width() + 8, 0), b)
                                             : QRect(QPoint(0, a.height() + 4), b));
    }
    return nebeneinander ? std::max(a.height(), b.height()) : a.height() + 4 + b.height();
}

// Only measures, because a layout may ask about widths it does not use in the end.
int DokumentLinks::heightForWidth(int breite) const
{
    return ordneAn(breite, false);
}

// The preferred size is that of a single row; narrower widths are answered by heightForWidth().
QSize DokumentLinks::sizeHint() const
{
    const QSize a = handbuch_->sizeHint();
    const QSize b = tutorial_->sizeHint();
    return {a.width() + 8 + b.width(), std::max(a.height(), b.height())};
}

void DokumentLinks::resizeEvent(QResizeEvent* ereignis)
{
    // The buttons belong to no layout, so this call is what positions them.
    ordneAn(width(), true);
    QWidget::resizeEvent(ereignis);
}

namespace {
class LogoFlaeche : public QLabel
{
  public:
    using QLabel::QLabel;

  protected:
    void mouseReleaseEvent(QMouseEvent* ereignis) override
    {
        // Only a left release inside the label opens the site, so a press can still be called off
        // by dragging away.
        if (ereignis->button() == Qt::LeftButton && rect().contains(ereignis->position().toPoint()))
            oeffneExtern(QUrl(QString::fromUtf8(herstellerAdresse.data(), herstellerAdresse.size())));
        QLabel::mouseReleaseEvent(ereignis);
    }
};
} // namespace

LogoLink::LogoLink(const QPixmap& bild, const QString& beschreibung, int hoehe, QWidget* eltern)
    : QWidget(eltern)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* flaeche = new LogoFlaeche;
    flaeche->setObjectName(QStringLiteral("logo_link"));
    // The logo is scaled in device pixels and then marked with the ratio: height 40 at ratio 2
    // gives 80 pixels that still take up 40 on screen, which keeps it sharp. A null picture skips
    // the scaling.
    const qreal verhaeltnis = devicePixelRatioF();
    QPixmap skaliert =
        bild.isNull() ? bild : bild.scaledToHeight(qRound(hoehe * verhaeltnis), Qt::SmoothTransformation);
    skaliert.setDevicePixelRatio(verhaeltnis);
    flaeche->setPixmap(skaliert);
    flaeche->setCursor(Qt::PointingHandCursor);
    flaeche->setToolTip(q(uebersetze("Zur Webseite von Orvanta")));
    flaeche->setAccessibleName(beschreibung);
    layout->addWidget(flaeche);
}

} // namespace kwx
