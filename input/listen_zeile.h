#pragma once

#include "core/qt/kontext.h"
#include "core/qt/symbole.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;

namespace kwx {

// One row of a list card: an optional glyph, the title (a widget, so it can carry a help
// button), an optional subtitle, an optional element at the end. With `beiTippen` the whole row
// reacts to taps (mouse, Enter, space) with hover and press feedback; without it, it is inert.
class ListenZeile : public QWidget
{
  public:
    struct Teile
    {
        std::optional<Symbol> symbol;
        QColor symbolFarbe;
        QWidget* titel = nullptr;
        QString untertitel;
        // 0: as many lines as the text needs; otherwise cut after that many with an ellipsis.
        int untertitelZeilen = 0;
        QWidget* ende = nullptr;
        int einzug = 0;
    };
    ListenZeile(Teile teile, std::function<void()> beiTippen, QWidget* eltern = nullptr);

    QLabel* untertitel() const { return untertitel_; }
    // The title as a bold label in dark blue (or in `farbe`).
    static QLabel* fetterTitel(const QString& text, const QColor& farbe = QColor());
    // A title row: the bold text in one line, then a help button with the same title.
    static QWidget* titelMitHilfe(const Kontext& kontext, const std::string& titel,
                                  std::vector<std::string> hilfeSchluessel);
    // A bold amount at the row's end.
    static QLabel* betragsText(const QString& text);

  protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void resizeEvent(QResizeEvent*) override;

  private:
    void kuerzeUntertitel();
    void loese();

    std::function<void()> beiTippen_;
    QLabel* untertitel_ = nullptr;
    QString untertitelText_;
    int untertitelZeilen_ = 0;
    int schleier_ = 0;
    bool gedrueckt_ = false;
};

} // namespace kwx
