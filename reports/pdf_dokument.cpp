/*
 * Collects single pages and flows as parts, splits each flow into pages, paints them through Qt
 * into a memory buffer and lets qpdf rewrite the result with the author added. Layout happens on
 * demand and once per part, in seitenZahl() or at the start of alsBytes(); painting follows when
 * the total page count is known. Measuring and painting share one writer as their device, so the
 * sizes found in layout hold on the page. alsBytes() works a single time per document.
 */
#include "reports/pdf_dokument.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

// qpdf 11 asks its users to choose the smart-pointer transition level.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <stdexcept>

namespace kwx::pdf {

namespace {

// Text is laid out at this resolution; the painter works in points on top of it.
constexpr int aufloesung = 1200;

struct Platziert
{
    // Not owned: points into Teil::stuecke or into the header rows shared by a table's pieces, so
    // neither may change once the pages are set.
    const FlussStueck* stueck;
    double y;
};

struct Seite
{
    std::vector<Platziert> stuecke;
};

struct Teil
{
    SeitenFormat format;
    ElementPtr einzelInhalt; // single page
    KopfBauer kopf;
    FussBauer fuss;
    std::vector<ElementPtr> inhalt;

    // Layout of a flow.
    bool gesetzt = false;
    std::vector<FlussStueck> stuecke;
    std::vector<Seite> seiten;
    double kopfHoehe = 0, fussHoehe = 0;

    // Null content given to einzelSeite therefore counts as a flow without content, which yields
    // one blank page.
    bool istFluss() const { return !einzelInhalt; }
    double seitenBreite() const { return format.quer ? a4Hoehe : a4Breite; }
    double seitenHoehe() const { return format.quer ? a4Breite : a4Hoehe; }
    double inhaltsBreite() const { return seitenBreite() - format.links - format.rechts; }
    // A flow reports 0 until setze() has run.
    int seitenZahl() const { return istFluss() ? static_cast<int>(seiten.size()) : 1; }
};

QPageLayout seitenLayout(const SeitenFormat& f)
{
    return QPageLayout(QPageSize(QPageSize::A4), f.quer ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// First pass: turns the content of a flow into pieces and gives each piece that is kept a page and
// a y position.
void setze(Teil& t, const Messung& m)
{
    if (t.gesetzt || !t.istFluss()) return;
    // A second run would append the pieces again and could move the ones the pages point to.
    t.gesetzt = true;
    const double breite = t.inhaltsBreite();
    if (t.kopf) t.kopfHoehe = t.kopf()->hoehe(m, breite) + t.format.abstandNachKopf;
    // The page count is the outcome of this layout, so the footer is measured with three-digit
    // numbers; alsBytes() builds it again with the real ones and draws it in the height found
    // here.
    if (t.fuss) t.fussHoehe = t.fuss(SeitenKontext{999, 999})->hoehe(m, breite) + t.format.abstandVorFuss;
    for (const ElementPtr& e : t.inhalt)
        e->zerlege(m, breite, t.stuecke);

    // Limits of the body area. On portrait A4 with margins of 40, a header of 50 plus a gap of 10
    // and a footer of 20 without a gap, it runs from 100 to 781.89.
    const double oben = t.format.oben + t.kopfHoehe;
    const double unten = t.seitenHoehe() - t.format.unten - t.fussHoehe;
    constexpr double toleranz = 0.01;
    t.seiten.emplace_back();
    double y = oben;
    auto neueSeite = [&] {
        t.seiten.emplace_back();
        y = oben;
    };
    auto platziere = [&](const FlussStueck& s) {
        t.seiten.back().stuecke.push_back({&s, y});
        y += s.hoehe;
    };
    const std::size_t n = t.stuecke.size();
    for (std::size_t i = 0; i < n; ++i) {
        const FlussStueck& s = t.stuecke[i];
        const bool leer = t.seiten.back().stuecke.empty();
        if (s.seitenumbruch) {
            if (!leer) neueSeite();
            continue;
        }
        if (s.abstand && leer) continue;
        // Pieces kept with the next one move together with it.
        double bedarf = s.hoehe;
        // Adds up the chain that starts at this piece. A heading of 20 kept with a row of 15,
        // itself kept with a last row of 15, needs 50. A page break ends the chain, as nothing can
        // be kept across it.
        for (std::size_t j = i; j < n && t.stuecke[j].mitNaechstem && j + 1 < n; ++j) {
            if (t.stuecke[j + 1].seitenumbruch) break;
            bedarf += t.stuecke[j + 1].hoehe;
            if (!t.stuecke[j + 1].mitNaechstem) break;
        }
        // A chain taller than a page cannot be kept; it breaks wherever the page ends.
        if (bedarf > unten - oben + toleranz) bedarf = s.hoehe;
        // On an empty page the piece is placed even if it is too tall; moving it on would only
        // leave a blank page behind.
        if (y + bedarf > unten + toleranz && !leer) {
            neueSeite();
            if (s.abstand) continue;
            if (s.kopf && !s.istKopf)
                for (const FlussStueck& k : *s.kopf)
                    platziere(k);
        }
        platziere(s);
    }
    // A break at the end leaves no empty page; a flow of nothing but breaks and gaps keeps one.
    if (t.seiten.size() > 1 && t.seiten.back().stuecke.empty()) t.seiten.pop_back();
}

} // namespace

// The order of the members matters: the buffer refers to the bytes, the writer to the buffer and
// the measuring object to the writer. They are built in this order and destroyed in reverse.
struct PdfDokument::Daten
{
    DokumentInfo info;
    QByteArray bytes;
    QBuffer puffer{&bytes};
    QPdfWriter schreiber{&puffer};
    std::unique_ptr<Messung> messung;
    std::vector<Teil> teile;
    bool geschrieben = false;
};

PdfDokument::PdfDokument(DokumentInfo info, QString schriftFamilie) : d_(std::make_unique<Daten>())
{
    d_->info = std::move(info);
    d_->puffer.open(QIODevice::WriteOnly);
    // Has to come before Messung is created, which reads the resolution once: 1200 / 72 gives
    // about 16.67 device units per point.
    d_->schreiber.setResolution(aufloesung);
    d_->schreiber.setTitle(QString::fromStdString(d_->info.titel));
    d_->schreiber.setCreator(QString::fromStdString(d_->info.ersteller));
    d_->schreiber.setPageLayout(seitenLayout(SeitenFormat{}));
    d_->messung = std::make_unique<Messung>(&d_->schreiber, std::move(schriftFamilie));
}

PdfDokument::~PdfDokument() = default;

const Messung& PdfDokument::messung() const
{
    return *d_->messung;
}

void PdfDokument::einzelSeite(const SeitenFormat& format, ElementPtr inhalt)
{
    Teil t;
    t.format = format;
    t.einzelInhalt = std::move(inhalt);
    d_->teile.push_back(std::move(t));
}

void PdfDokument::fluss(const SeitenFormat& format, KopfBauer kopf, FussBauer fuss,
                        std::vector<ElementPtr> inhalt)
{
    Teil t;
    t.format = format;
    t.kopf = std::move(kopf);
    t.fuss = std::move(fuss);
    t.inhalt = std::move(inhalt);
    d_->teile.push_back(std::move(t));
}

int PdfDokument::seitenZahl()
{
    int n = 0;
    for (Teil& t : d_->teile) {
        setze(t, *d_->messung);
        n += t.seitenZahl();
    }
    return n;
}

QByteArray PdfDokument::alsBytes()
{
    if (d_->geschrieben) throw std::logic_error("PDF bereits geschrieben");
    if (d_->teile.empty()) throw std::logic_error("PDF ohne Seiten");
    const int gesamt = seitenZahl();
    // Set before painting, so a call that fails further down cannot be repeated on a half-written
    // buffer.
    d_->geschrieben = true;

    QPdfWriter& schreiber = d_->schreiber;
    // The painter opens the first page in begin(), so its layout has to be set before;
    // beginneSeite therefore changes layout and page only from the second page on.
    schreiber.setPageLayout(seitenLayout(d_->teile.front().format));
    QPainter maler;
    if (!maler.begin(&schreiber)) throw std::runtime_error("PDF konnte nicht angelegt werden");
    const double f = d_->messung->faktor();
    Zeichner z{maler, *d_->messung};
    int seite = 0;
    auto beginneSeite = [&](const SeitenFormat& format) {
        if (seite > 0) {
            schreiber.setPageLayout(seitenLayout(format));
            schreiber.newPage();
        }
        ++seite;
        // The transform outlives a page change; without the reset the scales of successive pages
        // would multiply.
        maler.resetTransform();
        maler.scale(f, f);
    };
    for (const Teil& t : d_->teile) {
        const double breite = t.inhaltsBreite();
        if (!t.istFluss()) {
            beginneSeite(t.format);
            t.einzelInhalt->zeichne(z, QRectF(t.format.links, t.format.oben, breite,
                                              t.seitenHoehe() - t.format.oben - t.format.unten));
            continue;
        }
        for (const Seite& s : t.seiten) {
            beginneSeite(t.format);
            if (t.kopf) {
                const ElementPtr kopf = t.kopf();
                // kopfHoehe includes the gap to the content, which is taken off again here.
                kopf->zeichne(
                    z, QRectF(t.format.links, t.format.oben, breite, t.kopfHoehe - t.format.abstandNachKopf));
            }
            if (t.fuss) {
                const ElementPtr fuss = t.fuss(SeitenKontext{seite, gesamt});
                const double h = t.fussHoehe - t.format.abstandVorFuss;
                fuss->zeichne(z, QRectF(t.format.links, t.seitenHoehe() - t.format.unten - h, breite, h));
            }
            for (const Platziert& p : s.stuecke)
                p.stueck->zeichne(z, t.format.links, p.y, breite);
        }
    }
    // Finishes the PDF; before this the buffer does not hold a complete file for qpdf to read.
    maler.end();
    d_->puffer.close();

    // Qt's writer has no author entry; it goes into the document information afterwards, also an
    // empty one (a plan may be named "").
    QPDF pdf;
    pdf.processMemoryFile("bericht.pdf", d_->bytes.constData(), static_cast<size_t>(d_->bytes.size()));
    QPDFObjectHandle anhang = pdf.getTrailer();
    QPDFObjectHandle info = anhang.getKey("/Info");
    if (!info.isDictionary()) {
        info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        anhang.replaceKey("/Info", info);
    }
    info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(d_->info.autor));
    QPDFWriter ausgabe(pdf);
    ausgabe.setOutputMemory();
    ausgabe.write();
    const std::shared_ptr<Buffer> puffer = ausgabe.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(puffer->getBuffer()),
                      static_cast<qsizetype>(puffer->getSize()));
}

} // namespace kwx::pdf
