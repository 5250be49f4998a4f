#pragma once

#include "core/qt/kontext.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QDialog;
class QWidget;

namespace kwx {

// Builds the content of an edit sheet once; `auffrischen` asks the sheet to evaluate its hint
// again (the content's own widgets keep their state and update themselves).
using BlattInhalt = std::function<QWidget*(const Kontext& blattKontext, std::function<void()> auffrischen)>;
// None: no hint. A text (also an empty one) is shown and disables "Übernehmen".
using BlattHinweis = std::function<std::optional<std::string>()>;

enum class BlattAusgang { geschlossen, uebernommen, entfernt };

namespace detail {
// The sheet without its result type. `uebernehmen` and `entfernen` run at the moment of the tap;
// `fertig` runs once when the sheet has closed.
QDialog* oeffneFormularBlatt(const Kontext& kontext, const BlattInhalt& inhalt, const std::string& titel,
                             std::function<bool()> uebernehmen, std::function<bool()> entfernen,
                             BlattHinweis hinweis, std::function<void(BlattAusgang)> fertig);
} // namespace detail

template <class T> struct FormularBlattExtras
{
    // Given: the sheet has an "Entfernen" button that closes it with this value.
    std::function<std::optional<T>()> entfernen;
    BlattHinweis hinweis;
};

// The modal edit sheet of all input dialogs: title (already translated), content, an optional
// hint, "Übernehmen" and optionally "Entfernen". `fertig` receives the apply function's value
// after "Übernehmen", the remove function's after "Entfernen", and none when the sheet was
// closed otherwise (or the function gave none). The sheet changes nothing itself: callers change
// the plan in `fertig`, after checking with a QPointer that their screen still exists.
// Returns the open sheet (it deletes itself when closed).
template <class T>
QDialog* zeigeFormularBlatt(const Kontext& kontext, const BlattInhalt& inhalt, const std::string& titel,
                            std::function<std::optional<T>()> uebernehmen,
                            std::function<void(std::optional<T>)> fertig, FormularBlattExtras<T> extras = {})
{
    auto wert = std::make_shared<std::optional<T>>();
    auto nimm = [wert](const std::function<std::optional<T>()>& f) {
        *wert = f();
        return wert->has_value();
    };
    std::function<bool()> entfernen;
    if (extras.entfernen) entfernen = [nimm, f = extras.entfernen] { return nimm(f); };
    return detail::oeffneFormularBlatt(
        kontext, inhalt, titel, [nimm, f = std::move(uebernehmen)] { return nimm(f); }, std::move(entfernen),
        std::move(extras.hinweis),
        [wert, fertig = std::move(fertig)](BlattAusgang ausgang) {
            if (!fertig) return;
            fertig(ausgang == BlattAusgang::geschlossen ? std::nullopt : std::move(*wert));
        });
}

} // namespace kwx
