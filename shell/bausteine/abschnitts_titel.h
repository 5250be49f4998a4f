#pragma once

#include "core/qt/kontext.h"

#include <QWidget>

#include <string>
#include <vector>

namespace kwx {

// A section heading row: the bold title, a help button when keys are given, then `anhang` at the
// right end.
class AbschnittsTitel : public QWidget
{
  public:
    AbschnittsTitel(const Kontext& kontext, const std::string& titel,
                    std::vector<std::string> hilfeSchluessel = {}, QWidget* anhang = nullptr,
                    QWidget* eltern = nullptr);
};

// An input with a help button beside it; the button hides itself when no key has a text.
class FeldMitHilfe : public QWidget
{
  public:
    FeldMitHilfe(const Kontext& kontext, QWidget* feld, const std::string& titel,
                 std::vector<std::string> hilfeSchluessel, QWidget* eltern = nullptr);
};

} // namespace kwx
