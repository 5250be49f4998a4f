/*
 * Downloads a PDF into a cache folder and hands back its bytes, or those of the cached copy when
 * the network lets it down. ladeDokument creates a DokumentLadung and calls starte, which checks
 * the address, looks for a cached copy and sends the request. When the reply finishes, werteAus
 * either stores the new document through speichere or turns to leseCache. Every path ends in
 * beende, which queues the callback and then the object's own deletion.
 */
#include "shell/hilfe/dokument_laden.h"

#include "core/atomare_datei.h"
#include "core/sprache.h"
#include "shell/hilfe/adressen.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <system_error>

namespace kwx {

namespace {

// Only plain file names: the name comes from an address and becomes a path in the cache folder.
bool istSichererName(const QString& name)
{
    // An address ending in a slash has an empty file name. The dot rule refuses "..", which would
    // lead out of the cache folder.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) return false;
    // isLetterOrNumber accepts letters of all scripts, so the 0x7F limit is what narrows it to
    // ASCII: "ü" (0xFC) fails. Slashes, backslashes and colons are not on the list, so the name
    // cannot contain a path.
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') ||
              c == QLatin1Char('.')) ||
            c.unicode() > 0x7F)
            return false;
    return true;
}

std::string trimme(std::string t)
{
    // For " ab\n" anfang is 1 and ende is 2, so two characters from position 1 remain. Text of
    // nothing but white space gives an empty string, which starte treats as no tag.
    const auto anfang = t.find_first_not_of(" \t\r\n");
    if (anfang == std::string::npos) return {};
    const auto ende = t.find_last_not_of(" \t\r\n");
    return t.substr(anfang, ende - anfang + 1);
}

// One download: owns its HTTP client and removes itself when done.
class DokumentLadung : public QObject
{
  public:
    DokumentLadung(const std::string& adresse, const std::filesystem::path& ordner, QObject* empfaenger,
                   std::function<void(DokumentErgebnis)> fertig)
        : adresse_(QUrl(QString::fromStdString(adresse))), ordner_(ordner), empfaenger_(empfaenger),
          fertig_(std::move(fertig))
    {
    }

    void starte()
    {
        const QString name = adresse_.fileName();
        if (!adresse_.isValid() || !istSichererName(name)) {
            // The cache is not consulted here, as datei_ is still unset; antwort_ is still null
            // too, which beende allows for.
            beende({std::nullopt, "Ungueltige Adresse"});
            return;
        }
        datei_ = ordner_ / pfadAusUtf8(name.toStdString());
        seite_ = datei_;
        // Appends to the whole name, so "a.pdf" gets "a.pdf.etag" beside it.
        seite_ += ".etag";
        // With an error code the file checks do not throw; a check that fails counts as no file.
        std::error_code fehler;
        vorhanden_ = std::filesystem::is_regular_file(datei_, fehler);
        std::string etag;
        // The tag is only used when its document is there too: a 304 carries no document, so
        // without a copy on disk there would be nothing to show.
        if (vorhanden_ && std::filesystem::is_regular_file(seite_, fehler))
            etag = trimme(leseDateiText(seite_, 4096).value_or(""));

        QNetworkRequest anfrage(adresse_);
        anfrage.setTransferTimeout(dokuVerbindungsFrist);
        anfrage.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        if (!etag.empty()) anfrage.setRawHeader("if-none-match", QByteArray::fromStdString(etag));
        antwort_ = netz_.get(anfrage);
        // Stop as soon as the body is known to be too large, announced or received.
        connect(antwort_, &QNetworkReply::downloadProgress, this, [this](qint64 empfangen, qint64 gesamt) {
            // Qt reports -1 as the total while the size is unknown. That never exceeds the limit,
            // so then the received count alone decides. Exactly 52428800 bytes still pass.
            const auto grenze = static_cast<qint64>(dokuHoechstGroesse);
            if (!zuGross_ && (empfangen > grenze || gesamt > grenze)) {
                // Set before abort(), because aborting emits finished and werteAus may run before
                // abort() returns; it must already find the flag.
                zuGross_ = true;
                antwort_->abort();
            }
        });
        connect(antwort_, &QNetworkReply::finished, this, [this] { werteAus(); });
    }

  private:
    void werteAus()
    {
        // Without an HTTP answer the attribute is empty and converts to 0.
        const int status = antwort_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const auto netzFehler = antwort_->error();
        std::string fehler;
        // The order of the tests matters. An aborted reply can carry status 200 and a network
        // error, so zuGross_ comes first. Qt also reports an error for a status such as 404, so
        // the status is tested before netzFehler to give "HTTP 404".
        if (zuGross_) {
            fehler = "Dokument zu gross";
        } else if (status == 304 && vorhanden_) {
            antwort_->readAll();
            return beende(leseCache(""));
        } else if (status == 0) {
            fehler = antwort_->errorString().toStdString();
        } else if (status != 200) {
            fehler = "HTTP " + std::to_string(status);
        } else if (netzFehler != QNetworkReply::NoError) {
            fehler = antwort_->errorString().toStdString(); // broken off mid-body
        } else {
            const QByteArray bytes = antwort_->readAll();
            bool laengeOk = true;
            // Compared only when the server announced a length: 1000 announced and 900 received is
            // incomplete, while an answer without the header has to pass the PDF checks alone.
            const qlonglong erwartet =
                antwort_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&laengeOk);
            if (laengeOk && antwort_->hasRawHeader("content-length") && erwartet != bytes.size())
                fehler = "Dokument unvollstaendig";
            else if (static_cast<std::size_t>(bytes.size()) > dokuHoechstGroesse)
                fehler = "Dokument zu gross";
            else if (!bytes.startsWith("%PDF-"))
                fehler = "Kein PDF-Dokument";
            else if (!bytes.right(1024).contains("%%EOF"))
                fehler = "Dokument unvollstaendig"; // a PDF ends with its end-of-file marker
            else
                fehler = speichere(bytes);
            // A failed write does not return here: it falls through to the copy on disk or, with
            // none, reports the write error.
            if (fehler.empty()) return beende({bytes, ""});
        }
        beende(leseCache(fehler));
    }

    // Writes the new copy; the side file follows the document. Empty on success.
    std::string speichere(const QByteArray& bytes)
    {
        std::error_code fehler;
        std::filesystem::create_directories(ordner_, fehler);
        if (fehler) return fehler.message();
        const DateiErgebnis geschrieben =
            schreibeAtomar(datei_, std::string_view(bytes.constData(), bytes.size()));
        // The document is written before its tag. If the run ends in between, the old tag stays
        // beside the new document and at worst costs another download. The other way round, a new
        // tag beside the old document would bring a 304 and keep the outdated copy.
        if (!geschrieben) return geschrieben.fehler;
        const QByteArray etag = antwort_->rawHeader("etag");
        if (!etag.isEmpty()) {
            // A side file that cannot be written must not pair an old tag with the new copy.
            if (!schreibeAtomar(seite_, etag.toStdString())) std::filesystem::remove(seite_, fehler);
        } else {
            // Without a tag in the answer the previous one no longer fits the document; once it is
            // gone, the next request is unconditional.
            std::filesystem::remove(seite_, fehler);
        }
        return {};
    }

    // `grund` is reported only when there was no copy at the start. A readable copy hides it, and
    // an unreadable one replaces it with the read error.
    DokumentErgebnis leseCache(const std::string& grund)
    {
        if (!vorhanden_) return {std::nullopt, grund.empty() ? "Kein Dokument im Zwischenspeicher" : grund};
        std::string lesefehler;
        auto inhalt = leseDateiText(datei_, dokuHoechstGroesse, &lesefehler);
        if (!inhalt) return {std::nullopt, lesefehler};
        return {QByteArray::fromStdString(*inhalt), ""};
    }

    void beende(DokumentErgebnis ergebnis)
    {
        // Deleted later because beende usually runs inside the reply's own finished signal.
        if (antwort_) antwort_->deleteLater();
        // Later, never from within starte(): callers expect `fertig` after ladeDokument returned.
        QMetaObject::invokeMethod(
            this,
            [this, ergebnis = std::move(ergebnis)]() mutable {
                // A destroyed receiver has set the pointer to null by now. A null receiver passed
                // to ladeDokument has the same effect: `fertig` is never called.
                if (empfaenger_ && fertig_) fertig_(std::move(ergebnis));
                deleteLater();
            },
            Qt::QueuedConnection);
    }

    QUrl adresse_;
    std::filesystem::path ordner_;
    std::filesystem::path datei_;
    std::filesystem::path seite_;
    QPointer<QObject> empfaenger_;
    std::function<void(DokumentErgebnis)> fertig_;
    QNetworkAccessManager netz_;
    QNetworkReply* antwort_ = nullptr;
    // Found out once in starte, before the request; werteAus and leseCache rely on that answer.
    bool vorhanden_ = false;
    bool zuGross_ = false;
};

// Both name parts must keep to the characters istSichererName allows, or the download is refused.
std::string dokumentAdresse(const char* deutsch, const char* andere)
{
    return std::string(dokuBasisAdresse) + "KWX-Zentavo-" +
           (aktuelleSprache() == Sprache::de ? deutsch : andere) + ".pdf";
}

} // namespace

std::string handbuchAdresse()
{
    return dokumentAdresse("Benutzerhandbuch", "User-Manual");
}
std::string tutorialAdresse()
{
    return dokumentAdresse("Tutorial", "Tutorial-EN");
}

std::filesystem::path dokuOrdner(const std::filesystem::path& anwendungsOrdner)
{
    return anwendungsOrdner / "doku";
}

void ladeDokument(const std::string& adresse, const std::filesystem::path& cacheOrdner, QObject* empfaenger,
                  std::function<void(DokumentErgebnis)> fertig)
{
    // Has no parent and no other owner: it lives until the queued call in beende runs, so this
    // thread needs a running event loop.
    auto* ladung = new DokumentLadung(adresse, cacheOrdner, empfaenger, std::move(fertig));
    ladung->starte();
}

} // namespace kwx
