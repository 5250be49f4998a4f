#pragma once

#include "core/plan_export.h"
#include "core/qt/kontext.h"

#include <QBuffer>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPdfDocument;
class QPdfView;
class QPrinter;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kwx {

// Makes the bytes of a PDF the program composes; throws with the user's message when it cannot.
using DokumentErzeuger = std::function<QByteArray()>;

// The viewer page of a downloaded document: a title bar and, by the state of the download, a
// progress indicator, the error text with "Erneut versuchen" (key "doku_erneut"), or the PDF.
// Each opening downloads anew (revalidating the cached copy); the back button closes the page.
// Opened with a producer instead, it is the preview of a composed PDF: the producer runs once,
// right after the page first shows; printing ("doku_drucken") and saving ("doku_speichern") use
// exactly those bytes under the suggested file name.
class DokumentAnsicht : public QWidget
{
  public:
    DokumentAnsicht(const Kontext& kontext, std::string titel, std::string adresse,
                    std::filesystem::path cacheOrdner, QWidget* eltern = nullptr);
    DokumentAnsicht(const Kontext& kontext, std::string titel, DokumentErzeuger erzeuger,
                    std::string dateiName, QWidget* eltern = nullptr);
    ~DokumentAnsicht() override;

    enum class Zustand { laedt, fehlgeschlagen, fertig };
    Zustand zustand() const { return zustand_; }
    const std::string& titel() const { return titel_; }
    const std::string& adresse() const { return adresse_; }

    // Starts a new download in place of the last one ("Erneut versuchen").
    void ladeNeu();

    // The bytes shown, once the document is there.
    const QByteArray& bytes() const { return bytes_; }
    const std::string& dateiName() const { return dateiName_; }
    // Replaces the platform's sharing and save dialog (tests).
    void setzeTeilenUmgebung(TeilenUmgebung umgebung) { teilenUmgebung_ = std::move(umgebung); }
    // Prints every page of the shown document, each in its own orientation.
    void druckeAuf(QPrinter& drucker);

  private:
    void baue();
    void zeigeBytes(const QByteArray& bytes);
    void zeigeFehler(const std::string& text);
    void zeigeZustand(Zustand zustand);
    void speichereKopie();
    void drucke();

    Kontext kontext_;
    std::string titel_;
    std::string adresse_;
    std::filesystem::path cacheOrdner_;
    DokumentErzeuger erzeuger_;
    std::string dateiName_;
    std::optional<TeilenUmgebung> teilenUmgebung_;
    Zustand zustand_ = Zustand::laedt;
    QStackedWidget* stapel_ = nullptr;
    QToolButton* speichern_ = nullptr;
    QToolButton* drucken_ = nullptr;
    QLabel* fehlerText_ = nullptr;
    QPushButton* erneut_ = nullptr;
    QPdfDocument* dokument_ = nullptr;
    QPdfView* ansicht_ = nullptr;
    QBuffer puffer_;
    QByteArray bytes_;
    // Replaced at every download, so an answer to an earlier one is ignored.
    QPointer<QObject> ladeMarke_;
};

// The viewer's title: "Handbuch (PDF)" for the manual of the current language, else
// "Tutorial (PDF)".
std::string dokumentTitel(const std::string& adresse);

// Opens the viewer for the address as a new page; `geschlossen` runs when that page is gone.
DokumentAnsicht* oeffneDokument(const Kontext& kontext, const std::string& adresse,
                                std::function<void()> geschlossen = nullptr);

// The cache folder of the context: "doku" in the application folder of the file storage, else in
// the platform's application data folder.
std::filesystem::path dokuOrdnerVon(const Kontext& kontext);

// Two buttons side by side, wrapping when narrow: the manual ("link_handbuch") and the tutorial
// ("link_tutorial"), each opening the viewer.
class DokumentLinks : public QWidget
{
  public:
    explicit DokumentLinks(const Kontext& kontext, QWidget* eltern = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent*) override;

  private:
    int ordneAn(int breite, bool setzen) const;
    QWidget* handbuch_ = nullptr;
    QWidget* tutorial_ = nullptr;
};

// The maker's logo as a link to the maker's web site (key "logo_link").
class LogoLink : public QWidget
{
  public:
    LogoLink(const QPixmap& bild, const QString& beschreibung, int hoehe, QWidget* eltern = nullptr);
};

} // namespace kwx
