#include "input/form_elemente.h"

#include "core/formatierung.h"
#include "core/plan_modell.h"
#include "input/listen_zeile.h"
#include "shell/app_thema.h"
#include "shell/farben.h"
#include "shell/rad_nur_mit_fokus.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kwx {

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

QLabel* feldBezeichnung(const std::string& text)
{
    auto* l = new QLabel(q(text));
    l->setObjectName(QStringLiteral("feld_bezeichnung"));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(themaSchrift(13));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
    return l;
}

ZahlFeld::ZahlFeld(const std::string& bezeichnung, const std::optional<std::string>& einheit,
                   const std::string& text, bool mitVorzeichen, QWidget* eltern)
    : QWidget(eltern)
{
    setObjectName(QStringLiteral("zahl_feld"));
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(4);
    spalte->addWidget(feldBezeichnung(bezeichnung));
    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(6);
    eingabe_ = new QLineEdit(q(text));
    eingabe_->setObjectName(QStringLiteral("zahl_eingabe"));
    eingabe_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    eingabe_->setInputMethodHints(mitVorzeichen ? Qt::ImhFormattedNumbersOnly
                                                : Qt::ImhFormattedNumbersOnly | Qt::ImhDigitsOnly);
    eingabe_->setMinimumWidth(90);
    zeile->addWidget(eingabe_, 1);
    if (einheit && !einheit->empty()) {
        auto* e = new QLabel(q(*einheit));
        e->setObjectName(QStringLiteral("zahl_einheit"));
        e->setTextFormat(Qt::PlainText);
        e->setFont(themaSchrift(14));
        e->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
        zeile->addWidget(e);
    }
    spalte->addLayout(zeile);
}

QString ZahlFeld::text() const
{
    return eingabe_->text();
}

MonatsAuswahl::MonatsAuswahl(const Plan& plan, const std::string& bezeichnung,
                             std::optional<int> gewaehlterMonat, int ersterMonat,
                             std::function<void(int)> beiAuswahl, QWidget* eltern)
    : QWidget(eltern)
{
    setObjectName(QStringLiteral("monats_auswahl"));
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(4);
    spalte->addWidget(feldBezeichnung(bezeichnung));
    auswahl_ = mitRadNurMitFokus(new QComboBox);
    auswahl_->setObjectName(QStringLiteral("monat_auswahl"));
    const int ende = plan.modell().years * 12;
    const int start = plan.planStartJahr();
    const auto& namen = monatsnamen();
    for (int m = std::max(0, ersterMonat); m < ende; ++m)
        auswahl_->addItem(
            QString::fromUtf8(namen[static_cast<std::size_t>(m % 12)].data(),
                              static_cast<qsizetype>(namen[static_cast<std::size_t>(m % 12)].size())) +
                QLatin1Char(' ') + QString::number(start + m / 12),
            m);
    const int index = gewaehlterMonat && *gewaehlterMonat >= ersterMonat && *gewaehlterMonat < ende
                          ? auswahl_->findData(*gewaehlterMonat)
                          : -1;
    auswahl_->setCurrentIndex(index);
    QObject::connect(auswahl_, &QComboBox::activated, this,
                     [this, beiAuswahl = std::move(beiAuswahl)](int i) {
                         if (beiAuswahl && i >= 0) beiAuswahl(auswahl_->itemData(i).toInt());
                     });
    spalte->addWidget(auswahl_);
}

namespace {

ListenZeile::Teile kachelTeile(const std::string& bezeichnung, bool aktiv)
{
    const QColor farbe = aktiv ? QColor(25, 125, 210) : QColor(90, 107, 120);
    ListenZeile::Teile teile;
    teile.symbol = Symbol::plus;
    teile.symbolFarbe = farbe;
    teile.titel = ListenZeile::fetterTitel(q(bezeichnung), farbe);
    return teile;
}

} // namespace

HinzufuegenKachel::HinzufuegenKachel(const std::string& bezeichnung, std::function<void()> beimTippen,
                                     QWidget* eltern)
    : ListenZeile(kachelTeile(bezeichnung, static_cast<bool>(beimTippen)), beimTippen, eltern)
{
    setObjectName(QStringLiteral("hinzufuegen_kachel"));
    setEnabled(static_cast<bool>(beimTippen));
}

} // namespace kwx
