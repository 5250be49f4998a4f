/*
 * Renders a string as a label with clickable web addresses and inline icons. `baue` finds
 * candidates with `linkMuster`, lets `pruefeLink` trim and check each one, and escapes everything
 * else into the HTML. An anchor carries only its position in `links_`, not the address; a tap
 * sends that number through linkActivated to `oeffneLink`, which looks the address up. HTML and
 * `links_` must therefore be built together and in the same order.
 */
#include "shell/bausteine/link_text.h"

#include "shell/bausteine/farben.h"
#include "shell/bausteine/oeffne_extern.h"
#include "shell/bausteine/symbole.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace kwx {

namespace {

const QChar markeMehr(0x22EE);
const QChar markeInfo(0x24D8);

const QRegularExpression& linkMuster()
{
    // Case-sensitive: "HTTP://" is no link.
    static const QRegularExpression muster(
        QStringLiteral("(?:https?://|www\\.)[^\\s<>()\u201E\u201C\u201D\"\u00AB\u00BB]+"),
        QRegularExpression::UseUnicodePropertiesOption);
    return muster;
}

// The PNG is embedded in the address itself, so the HTML refers to no file or resource.
QString bildAlsDatenAdresse(Symbol symbol, const QColor& farbe, int groesse)
{
    // Drawn at twice the size so the icon stays sharp on high-density screens.
    const QPixmap bild = symbolBild(symbol, farbe, groesse * 2, 1.0);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

QString escape(const QString& t)
{
    // Escaping comes first; the other way round the inserted line breaks would be escaped too and
    // show up as text.
    return t.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

std::optional<std::pair<std::string, QUrl>> pruefeLink(std::string_view treffer)
{
    std::string gezeigt(treffer);
    // Marks are removed one at a time, so an ending such as "!)." disappears completely.
    while (!gezeigt.empty() && std::string_view(".,;:!?)").find(gezeigt.back()) != std::string_view::npos)
        gezeigt.pop_back();
    const std::string adresse = gezeigt.rfind("http", 0) == 0 ? gezeigt : "https://" + gezeigt;
    const QUrl url(QString::fromStdString(adresse), QUrl::StrictMode);
    // Text that was nothing but punctuation, or a scheme with only dots behind it, ends up without
    // a host and is refused.
    if (gezeigt.empty() || !url.isValid() || url.host().isEmpty()) return std::nullopt;
    return std::pair{gezeigt, url};
}

LinkText::LinkText(std::string text, TextStil stil, QWidget* eltern)
    : QLabel(eltern), text_(std::move(text)), stil_(std::move(stil))
{
    setWordWrap(true);
    setObjectName(QStringLiteral("link_text"));
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With this off, QLabel emits linkActivated instead of opening the target itself; the href is
    // a number and no address.
    setOpenExternalLinks(false);
    connect(this, &QLabel::linkActivated, this, [this](const QString& ziel) {
        bool ok = false;
        const auto i = ziel.toULongLong(&ok);
        if (ok) oeffneLink(static_cast<std::size_t>(i));
    });
    baue();
}

void LinkText::oeffneLink(std::size_t i) const
{
    if (i < links_.size()) oeffneExtern(links_[i].second);
}

void LinkText::baue()
{
    links_.clear();
    QFont schrift = font();
    const int groesse = stil_.groesse.value_or(14);
    schrift.setPixelSize(groesse);
    if (stil_.fett) schrift.setBold(true);
    setFont(schrift);
    // The icons are finished pictures that do not follow the palette, so their colour has to be
    // settled here.
    const QColor farbe = stil_.farbe.value_or(palette().color(QPalette::WindowText));
    if (stil_.farbe) {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, *stil_.farbe);
        setPalette(p);
    }

    const QString text = QString::fromStdString(text_);
    const bool hatMarke = text.contains(markeMehr) || text.contains(markeInfo);
    auto treffer = linkMuster().globalMatch(text);
    reinText_ = !hatMarke && !linkMuster().match(text).hasMatch();
    // The factor becomes a percentage: 1.4 gives a line height of 140%.
    const QString zeile =
        stil_.zeilenHoehe
            ? QStringLiteral("<p style=\"margin:0; line-height:%1%;\">").arg(qRound(*stil_.zeilenHoehe * 100))
            : QStringLiteral("<p style=\"margin:0;\">");
    if (reinText_) {
        // Plain text in a QLabel has no line height, so even a text without links takes the HTML
        // route when one is set.
        if (stil_.zeilenHoehe) {
            setTextFormat(Qt::RichText);
            setText(zeile + escape(text) + QStringLiteral("</p>"));
        } else {
            setTextFormat(Qt::PlainText);
            setText(text);
        }
        return;
    }

    // At 14 pixels this gives 16 (16.1 rounded), drawn as a picture of 32 and shown at 16.
    const int symbolGroesse = qRound(groesse * 1.15);
    QString html = zeile;
    // Plain text goes through by user-perceived characters; a marker becomes an inline icon.
    auto fuegeTextHinzu = [&](const QString& stueck) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, stueck);
        qsizetype anfang = 0;
        QString lauf;
        for (qsizetype ende = finder.toNextBoundary(); ende != -1; ende = finder.toNextBoundary()) {
            const QString zeichen = stueck.mid(anfang, ende - anfang);
            anfang = ende;
            // The whole cluster is compared, so a marker joined with a combining character is
            // longer than one character and stays text.
            if (zeichen == markeMehr || zeichen == markeInfo) {
                html += escape(lauf);
                lauf.clear();
                const Symbol symbol = zeichen == markeMehr ? Symbol::mehr : Symbol::info;
                html += QStringLiteral(
                            "<img src=\"%1\" width=\"%2\" height=\"%2\" style=\"vertical-align:middle\" "
                            "alt=\"%3\">")
                            .arg(bildAlsDatenAdresse(symbol, farbe, symbolGroesse))
                            .arg(symbolGroesse)
                            .arg(zeichen);
            } else {
                lauf += zeichen;
            }
        }
        html += escape(lauf);
    };

    qsizetype p = 0;
    while (treffer.hasNext()) {
        const QRegularExpressionMatch m = treffer.next();
        const auto link = pruefeLink(m.captured().toStdString());
        // `p` stays where it is, so a refused match comes out as ordinary text with the next
        // piece.
        if (!link) continue;
        fuegeTextHinzu(text.mid(p, m.capturedStart() - p));
        const QString gezeigt = QString::fromStdString(link->first);
        // The href is the index this link is about to get, so the anchor must be written before
        // the push_back.
        html += QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline;\">%3</a>")
                    .arg(links_.size())
                    .arg(farbe::blau.name(), escape(gezeigt));
        links_.push_back(*link);
        // Advances by the shown length and not the matched one, so trimmed punctuation is kept as
        // text: a match at 5 with 20 characters, one dot trimmed, continues at 24 with the dot.
        p = m.capturedStart() + gezeigt.size();
    }
    fuegeTextHinzu(text.mid(p));
    html += QStringLiteral("</p>");
    setTextFormat(Qt::RichText);
    setText(html);
}

} // namespace kwx
