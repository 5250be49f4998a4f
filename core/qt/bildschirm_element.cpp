#include "core/qt/bildschirm_element.h"

#include "core/qt/fokus_pfad.h"

#include <QMetaObject>
#include <QVBoxLayout>

namespace kwx {

BildschirmElement::BildschirmElement(const Kontext& kontext, QWidget* eltern)
    : QWidget(eltern), kontext_(kontext.fuer(this))
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

void BildschirmElement::neuAufbauen()
{
    geplant_ = false;
    // The control that had the focus keeps it in the new content (a rebuild after an edit, a
    // year switch): without this Qt moves it to the first control of the window.
    const FokusPfad fokus = merkeFokus(inhalt_);
    QWidget* neu = baue();
    if (inhalt_) {
        // Deleted later: the old content may still be inside one of its own event handlers.
        inhalt_->hide();
        layout_->removeWidget(inhalt_);
        inhalt_->deleteLater();
        inhalt_ = nullptr;
    }
    if (!neu) neu = new QWidget;
    inhalt_ = neu;
    layout_->addWidget(inhalt_);
    // The layout would show it only with the next event loop turn: one frame without content.
    if (isVisible()) inhalt_->show();
    stelleFokusWieder(inhalt_, fokus);
    ++aufbauten_;
}

void BildschirmElement::neuAufbauenPlanen()
{
    if (geplant_) return;
    geplant_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (geplant_) neuAufbauen();
        },
        Qt::QueuedConnection);
}

void BildschirmElement::showEvent(QShowEvent* ereignis)
{
    if (!inhalt_) neuAufbauen();
    QWidget::showEvent(ereignis);
}

} // namespace kwx
