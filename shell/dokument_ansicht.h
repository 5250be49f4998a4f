#pragma once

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
class QStackedWidget;
class QToolButton;

namespace kwx {

// The viewer page of a downloaded document: a title bar and, by the state of the download, a
// progress indicator, the error text with "Erneut versuchen" (key "doku_erneut"), or the PDF.
// Each opening downloads anew (revalidating the cached copy); the back button closes the page.
class DokumentAnsicht : public QWidget
{
  public:
    DokumentAnsicht(const Kontext& kontext, std::string titel, std::string adresse,
                    std::filesystem::path cacheOrdner, QWidget* eltern = nullptr);
    ~DokumentAnsicht() override;

    enum class Zustand { laedt, fehlgeschlagen, fertig };
    Zustand zustand() const { return zustand_; }
    const std::string& titel() const { return titel_; }
    const std::string& adresse() const { return adresse_; }

    // Starts a new download in place of the last one ("Erneut versuchen").
    void ladeNeu();

  private:
    void zeigeZustand(Zustand zustand);
    void speichereKopie();

    Kontext kontext_;
    std::string titel_;
    std::string adresse_;
    std::filesystem::path cacheOrdner_;
    Zustand zustand_ = Zustand::laedt;
    QStackedWidget* stapel_ = nullptr;
    QToolButton* speichern_ = nullptr;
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
