#include "shell/hinweis_box.h"

#include "shell/app_thema.h"
#include "shell/farben.h"
#include "shell/symbole.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kwx {

HinweisBox::HinweisBox(const std::string& text, bool warnung, const QString& schluessel, QWidget* eltern)
    : Flaeche(warnung ? farbe::hellbernstein : farbe::hellgruen, QColor(Qt::transparent), 12, eltern),
      warnung_(warnung)
{
    setObjectName(schluessel.isEmpty() ? QStringLiteral("hinweis_box") : schluessel);
    const QColor vorne = warnung ? farbe::dunkelorange : farbe::dunkelgruen;
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(14, 12, 14, 12);
    zeile->setSpacing(10);
    zeile->addWidget(new SymbolAnzeige(warnung ? Symbol::warnung : Symbol::haken, vorne, 20), 0,
                     Qt::AlignVCenter);
    auto* label = new QLabel(QString::fromStdString(text));
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("hinweis_text"));
    label->setWordWrap(true);
    label->setFont(themaSchrift(14));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(vorne.name()));
    zeile->addWidget(label, 1, Qt::AlignVCenter);
}

} // namespace kwx
