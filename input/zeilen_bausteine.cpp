#include "input/zeilen_bausteine.h"

#include "input/listen_zeile.h"
#include "shell/app_thema.h"
#include "shell/farben.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kwx {

QWidget* tippZeile(const std::string& titel, const std::string& untertitel, std::optional<Symbol> ende,
                   std::function<void()> beiTippen, const QString& schluessel)
{
    ListenZeile::Teile teile;
    teile.titel = ListenZeile::fetterTitel(QString::fromStdString(titel));
    teile.untertitel = QString::fromStdString(untertitel);
    if (ende) teile.ende = new SymbolAnzeige(*ende, farbe::grau, 20);
    auto* zeile = new ListenZeile(teile, std::move(beiTippen));
    if (!schluessel.isEmpty()) zeile->setObjectName(schluessel);
    return zeile;
}

QLabel* kleinerText(const std::string& text, const QColor& farbe, int groesse)
{
    auto* l = new QLabel(QString::fromStdString(text));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(themaSchrift(groesse));
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                         .arg((farbe.isValid() ? farbe : farbe::grau).name()));
    return l;
}

QWidget* imRand(QWidget* inhalt, const QMargins& rand)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(rand);
    l->addWidget(inhalt);
    return w;
}

QWidget* nebeneinander(QWidget* links, QWidget* rechts)
{
    auto* w = new QWidget;
    auto* reihe = new QHBoxLayout(w);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(12);
    reihe->addWidget(links, 1);
    reihe->addWidget(rechts ? rechts : new QWidget, 1);
    return w;
}

} // namespace kwx
