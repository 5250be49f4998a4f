#pragma once

#include "reports/pdf_elemente.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kwx::pdf {

inline constexpr double a4Breite = 595.28;
inline constexpr double a4Hoehe = 841.89;

struct SeitenFormat
{
    bool quer = false;
    double links = 0, oben = 0, rechts = 0, unten = 0; // margins
    double abstandNachKopf = 0;                        // between the header and the content
    double abstandVorFuss = 0;                         // between the content and the footer
};

struct SeitenKontext
{
    int seite = 1;  // counted over the whole document
    int seiten = 1; // pages of the whole document
};

using KopfBauer = std::function<ElementPtr()>;
using FussBauer = std::function<ElementPtr(const SeitenKontext&)>;

struct DokumentInfo
{
    std::string titel;
    std::string autor;
    std::string ersteller;
};

// A PDF document of single pages and multi-page flows, in the order they were added. Laid out in
// two passes, so every footer knows the page count. Text uses one font family in regular and bold,
// embedded as subsets.
class PdfDokument
{
  public:
    PdfDokument(DokumentInfo info, QString schriftFamilie);
    ~PdfDokument();
    PdfDokument(const PdfDokument&) = delete;
    PdfDokument& operator=(const PdfDokument&) = delete;

    const Messung& messung() const;

    // One page; the content fills the area inside the margins (flexible children share what is left).
    void einzelSeite(const SeitenFormat& format, ElementPtr inhalt);
    // Content over as many pages as it needs; header and footer on every page. Page breaks start a
    // new page (none at the top of an empty page); gaps at the top of a page are dropped.
    void fluss(const SeitenFormat& format, KopfBauer kopf, FussBauer fuss, std::vector<ElementPtr> inhalt);

    // Number of pages the document has now.
    int seitenZahl();
    // Lays out and paints every page; the document holds at least one part.
    QByteArray alsBytes();

  private:
    struct Daten;
    std::unique_ptr<Daten> d_;
};

} // namespace kwx::pdf
