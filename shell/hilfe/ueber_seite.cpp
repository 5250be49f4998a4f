#include "shell/hilfe/ueber_seite.h"

#include "core/atomare_datei.h"
#include "core/programm_version.h"
#include "core/qt/meldung.h"
#include "core/qt/qt_text.h"
#include "core/uebersetzung.h"
#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/karte.h"
#include "shell/bausteine/seiten_inhalt.h"
#include "shell/bausteine/symbole.h"
#include "shell/hilfe/adressen.h"
#include "shell/hilfe/info_seite.h"
#include "shell/hilfe/lizenzen.h"
#include "shell/hilfe/pruefmodus_schalter.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <vector>

namespace kwx {

namespace {

QLabel* text(const std::string& inhalt, int groesse, QFont::Weight gewicht = QFont::Normal,
             const QColor& farbe = QColor())
{
    auto* label = new QLabel(q(inhalt));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(themaSchrift(groesse, gewicht));
    if (farbe.isValid()) label->setStyleSheet(QStringLiteral("color: %1;").arg(farbe.name()));
    return label;
}

QWidget* kopfKarte(const Kontext& kontext, QWidget* seite)
{
    auto* zeile = new QWidget;
    auto* layout = new QHBoxLayout(zeile);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("ueber_logo"));
    const QPixmap bild = logoBild();
    if (!bild.isNull()) logo->setPixmap(bild.scaledToHeight(44, Qt::SmoothTransformation));
    logo->setAccessibleName(QStringLiteral("KWX Orvanta"));
    logo->setToolTip(QStringLiteral("KWX Orvanta"));
    layout->addWidget(logo, 0, Qt::AlignVCenter);

    auto* name = text(std::string(programmName), 18, QFont::Bold, farbe::dunkelblau);
    name->setObjectName(QStringLiteral("ueber_name"));
    QPointer<QWidget> wache(seite);
    auto* version = new VersionsZeile(q(uebersetze("Version {0}", {std::string(programmVersion)})),
                                      [kontext, wache] { schaltePruefmodusPerTipp(kontext, wache); });
    version->setObjectName(QStringLiteral("ueber_version"));
    version->setFont(themaSchrift(13));
    version->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
    layout->addWidget(spalteAus({name, version}, 2), 1);
    return new Karte(zeile);
}

QWidget* herausgeberKarte()
{
    std::vector<QWidget*> zeilen;
    auto* firma = text(std::string(herausgeber::firma), 15, QFont::DemiBold);
    firma->setObjectName(QStringLiteral("ueber_firma"));
    zeilen.push_back(firma);
    zeilen.push_back(text(std::string(herausgeber::strasse), 14));
    zeilen.push_back(text(std::string(herausgeber::ort), 14));
    zeilen.push_back(herausgeberZeile(uebersetze("Telefon"), std::string(herausgeber::telefon)));
    zeilen.push_back(herausgeberZeile(uebersetze("E-Mail"), std::string(herausgeber::email)));
    zeilen.push_back(herausgeberZeile(uebersetze("Web"), std::string(herstellerAdresse)));
    zeilen.push_back(
        herausgeberZeile(uebersetze("Geschäftsführung"), std::string(herausgeber::geschaeftsfuehrung)));
    zeilen.push_back(herausgeberZeile(uebersetze("USt-IdNr."), std::string(herausgeber::ustIdNr)));
    auto* rechte = text(rechteZeile(), 12, QFont::Normal, farbe::grau);
    rechte->setObjectName(QStringLiteral("ueber_rechte"));
    zeilen.push_back(rechte);
    auto* karte = new Karte(spalteAus(zeilen, 4));
    karte->setObjectName(QStringLiteral("ueber_herausgeber"));
    return karte;
}

QWidget* komponentenKarte()
{
    std::vector<QWidget*> zeilen;
    for (const OpenSourceKomponente& k : openSourceKomponenten()) {
        auto* name = text(k.name, 14, QFont::DemiBold);
        name->setObjectName(QStringLiteral("komponente_name"));
        auto* lizenz = text(k.lizenz + " \u00b7 \u00a9 " + k.rechteinhaber, 12, QFont::Normal, farbe::grau);
        lizenz->setObjectName(QStringLiteral("komponente_lizenz"));
        zeilen.push_back(spalteAus({name, lizenz}, 2));
    }
    auto* karte = new Karte(spalteAus(zeilen, 10));
    karte->setObjectName(QStringLiteral("ueber_komponenten"));
    return karte;
}

} // namespace

QLabel* herausgeberZeile(const std::string& label, const std::string& wert)
{
    auto* zeile = new QLabel(QStringLiteral("<span style=\"color: %1;\">%2: </span>%3")
                                 .arg(farbe::grau.name(), q(label).toHtmlEscaped(), q(wert).toHtmlEscaped()));
    zeile->setObjectName(QStringLiteral("herausgeber_zeile"));
    zeile->setTextFormat(Qt::RichText);
    zeile->setWordWrap(true);
    zeile->setFont(themaSchrift(14));
    return zeile;
}

void schaltePruefmodusPerTipp(const Kontext& kontext, QWidget* seite)
{
    if (!zaehleVersionsTipp()) return;
    QPointer<QWidget> wache(seite);
    const bool an = schaltePruefmodus();
    if (wache) zeigeMeldung(kontext, pruefmodusMeldung(an), MeldungsOptionen{.dauer = meldungsDauer});
}

VersionsZeile::VersionsZeile(const QString& text, std::function<void()> beiTippen, QWidget* eltern)
    : QLabel(text, eltern), beiTippen_(std::move(beiTippen))
{
    setTextFormat(Qt::PlainText);
}

void VersionsZeile::mousePressEvent(QMouseEvent* ereignis)
{
    if (ereignis->button() == Qt::LeftButton && beiTippen_) {
        ereignis->accept();
        beiTippen_();
        return;
    }
    QLabel::mousePressEvent(ereignis);
}

UeberSeite::UeberSeite(const Kontext& kontext, QWidget* eltern) : QWidget(eltern)
{
    setObjectName(QStringLiteral("ueber_seite"));
    auto* hinweis =
        text(uebersetze("Diese App verwendet Open-Source-Software. Die Lizenzen erlauben die Nutzung in "
                        "dieser App. Die vollständigen Lizenztexte aller Bestandteile liegen der App bei."),
             13, QFont::Normal, farbe::grau);
    auto* lizenzen = gefuellterKnopf(q(uebersetze("Alle Lizenztexte anzeigen")));
    lizenzen->setObjectName(QStringLiteral("ueber_lizenzen"));
    setzeKnopfSymbol(lizenzen, Symbol::dokument, Qt::white, 20);
    connect(lizenzen, &QPushButton::clicked, this, [kontext] { zeigeLizenzen(kontext); });

    const std::vector<QWidget*> kinder = {
        kopfKarte(kontext, this),
        new AbschnittsTitel(kontext, uebersetze("Herausgeber")),
        herausgeberKarte(),
        new AbschnittsTitel(kontext, uebersetze("Open-Source-Software")),
        hinweis,
        komponentenKarte(),
        lizenzen,
    };
    setzeSeitenRahmen(this, uebersetze("Über diese App"), new SeitenInhalt(kinder));
}

UeberSeite* oeffneUeberSeite(const Kontext& kontext, std::function<void()> geschlossen)
{
    auto* seite = new UeberSeite(kontext);
    oeffneSeitenRoute(kontext, seite, uebersetze("Über diese App"), std::move(geschlossen));
    return seite;
}

} // namespace kwx
