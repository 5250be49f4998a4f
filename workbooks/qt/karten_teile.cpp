#include "workbooks/qt/karten_teile.h"

#include "shell/bausteine/farben.h"
#include "shell/bausteine/text_bausteine.h"
#include "shell/hilfe/hilfe.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kwx {

QWidget* kartenUeberschrift(const Kontext& kontext, const std::string& titel, const char* hilfeSchluessel)
{
    auto* zeile = new QWidget;
    auto* reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->addWidget(themaLabel(titel, 16, QFont::DemiBold, farbe::dunkelblau), 1);
    reihe->addWidget(new HilfeKnopf(kontext, titel, {hilfeSchluessel}));
    return zeile;
}

QLabel* kartenNotiz(const std::string& text)
{
    QLabel* label = themaLabel(text, 12, QFont::Normal, farbe::grau);
    label->setWordWrap(true);
    return label;
}

} // namespace kwx
