#include "shell/abschnitts_titel.h"

#include "shell/app_thema.h"
#include "shell/farben.h"
#include "shell/hilfe.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace kwx {

namespace {

// A wrapping label that asks for the width of its whole text: QLabel's own guess for wrapped text
// is narrower and broke longer titles onto two lines beside free space.
class TitelText : public QLabel
{
  public:
    using QLabel::QLabel;

    QSize sizeHint() const override
    {
        const QMargins r = contentsMargins();
        const int breite = fontMetrics().horizontalAdvance(text()) + r.left() + r.right() + 2;
        return {breite, heightForWidth(breite)};
    }
};

} // namespace

AbschnittsTitel::AbschnittsTitel(const Kontext& kontext, const std::string& titel,
                                 std::vector<std::string> hilfeSchluessel, QWidget* anhang, QWidget* eltern)
    : QWidget(eltern)
{
    setObjectName(QStringLiteral("abschnitts_titel"));
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 4, 0, 4);
    zeile->setSpacing(4);
    auto* text = new TitelText(QString::fromStdString(titel));
    text->setTextFormat(Qt::PlainText);
    text->setObjectName(QStringLiteral("abschnitts_titel_text"));
    text->setWordWrap(true);
    text->setFont(themaSchrift(16, QFont::Bold));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelblau.name()));
    text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A wrapping label asks for a narrow width of its own choosing; a title that fits in one line
    // keeps that line.
    text->setMinimumWidth(std::min(QFontMetrics(text->font()).horizontalAdvance(text->text()) + 2, 320));
    zeile->addWidget(text, 0, Qt::AlignVCenter);
    if (!hilfeSchluessel.empty())
        zeile->addWidget(new HilfeKnopf(kontext, titel, std::move(hilfeSchluessel)), 0, Qt::AlignVCenter);
    zeile->addStretch(1);
    if (anhang) zeile->addWidget(anhang, 0, Qt::AlignVCenter);
}

FeldMitHilfe::FeldMitHilfe(const Kontext& kontext, QWidget* feld, const std::string& titel,
                           std::vector<std::string> hilfeSchluessel, QWidget* eltern)
    : QWidget(eltern)
{
    setObjectName(QStringLiteral("feld_mit_hilfe"));
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(4);
    if (feld) zeile->addWidget(feld, 1, Qt::AlignVCenter);
    zeile->addWidget(new HilfeKnopf(kontext, titel, std::move(hilfeSchluessel)), 0, Qt::AlignVCenter);
}

} // namespace kwx
