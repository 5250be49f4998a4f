#pragma once

#include "core/qt/kontext.h"
#include "shell/hilfe/info_texte.h"

#include <QWidget>

#include <functional>
#include <string>

namespace kwx {

// Lays out a page route: a title bar with the back button (key "seite_zurueck", closes the page)
// and the title (key "seite_titel"), and below it `inhalt`, which the page takes.
void setzeSeitenRahmen(QWidget* seite, const std::string& titel, QWidget* inhalt);

// Pushes the page above the current one (it deletes itself when closed); without a navigator in
// the context it opens as a window of its own. `geschlossen` runs once the page is gone.
void oeffneSeitenRoute(const Kontext& kontext, QWidget* seite, const std::string& titel,
                       std::function<void()> geschlossen = nullptr);

// The page of one part of the info asset: the manual or the terms of use. The terms page shows,
// once the user agreed, when that was (key "zustimmung_datum").
class InfoSeite : public QWidget
{
  public:
    InfoSeite(const Kontext& kontext, InfoTeil teil, QWidget* eltern = nullptr);

    InfoTeil teil() const { return teil_; }

  private:
    InfoTeil teil_;
};

// Opens the page of `teil` as a new page route; `geschlossen` runs when it is gone.
InfoSeite* oeffneInfoSeite(const Kontext& kontext, InfoTeil teil,
                           std::function<void()> geschlossen = nullptr);

} // namespace kwx
