#pragma once

#include "core/qt/kontext.h"

#include <QWidget>

class QVBoxLayout;

namespace kwx {

// A screen element that builds its content from the current state and builds it again whenever
// a scope it looked up (planSpeicherVon, sprachZustandVon) notifies. State that must survive a
// rebuild lives in the subclass's members, never in the built children.
class BildschirmElement : public QWidget
{
  public:
    explicit BildschirmElement(const Kontext& kontext, QWidget* eltern = nullptr);

    // This element's context: the given one, with this element as the building element.
    const Kontext& kontext() const { return kontext_; }

    // Drops the content and builds it anew, now.
    void neuAufbauen();
    // Rebuilds once control returns to the event loop. Notifications arrive inside actions (a
    // button's click handler), whose widgets must outlive the handler; several notifications
    // before the rebuild give one rebuild.
    void neuAufbauenPlanen();

    bool istGebaut() const { return inhalt_ != nullptr; }
    int anzahlAufbauten() const { return aufbauten_; }

  protected:
    // Returns the new content; the element takes ownership. Called at the first show (or the
    // first neuAufbauen) and at every rebuild.
    virtual QWidget* baue() = 0;

    void showEvent(QShowEvent* ereignis) override;

  private:
    Kontext kontext_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* inhalt_ = nullptr;
    bool geplant_ = false;
    int aufbauten_ = 0;
};

} // namespace kwx
