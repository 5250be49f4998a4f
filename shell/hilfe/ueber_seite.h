#pragma once

#include "core/qt/kontext.h"
#include "shell/hilfe/adressen.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

namespace kwx {

// One publisher row: the label and ": " in grey, then the value in the normal text colour.
QLabel* herausgeberZeile(const std::string& label, const std::string& wert);

// The version line's tap handler: on the seventh quick tap it toggles the check mode and, while
// `seite` still exists, shows the check-mode message (not translated) for 4 seconds.
void schaltePruefmodusPerTipp(const Kontext& kontext, QWidget* seite);

// The version line of the about page (key "ueber_version"): a plain text that reports taps.
class VersionsZeile : public QLabel
{
  public:
    VersionsZeile(const QString& text, std::function<void()> beiTippen, QWidget* eltern = nullptr);

  protected:
    void mousePressEvent(QMouseEvent* ereignis) override;

  private:
    std::function<void()> beiTippen_;
};

// The about page: name, version and logo, the publisher, the open-source components and the
// button to the full licence texts (key "ueber_lizenzen").
class UeberSeite : public QWidget
{
  public:
    explicit UeberSeite(const Kontext& kontext, QWidget* eltern = nullptr);
};

// Opens the about page as a new page route; `geschlossen` runs when it is gone.
UeberSeite* oeffneUeberSeite(const Kontext& kontext, std::function<void()> geschlossen = nullptr);

} // namespace kwx
