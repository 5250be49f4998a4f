/*
 * Assembles small row and text widgets from the shared building blocks, so that pages get the same
 * spacing and colours; each function returns a new widget without a parent, which the caller has
 * to place.
 */
#include "input/zeilen_bausteine.h"

#include "input/form_elemente.h"
#include "input/listen_zeile.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/text_bausteine.h"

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
    // An invalid colour, which is the default argument, stands for "not given" and becomes grey.
    return seitenText(text, groesse, QFont::Normal, farbe.isValid() ? farbe : farbe::grau);
}

QWidget* mitBezeichnung(const std::string& bezeichnung, QWidget* feld)
{
    auto* w = new QWidget;
    // The label's column becomes the layout of the new widget, and the control is added below the
    // label.
    beschrifteteSpalte(w, bezeichnung)->addWidget(feld);
    return w;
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
    // Without a right widget an empty one takes its place, so the left one keeps half the width
    // instead of filling the row.
    reihe->addWidget(rechts ? rechts : new QWidget, 1);
    return w;
}

} // namespace kwx
