#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <string>

namespace kwx {

// One line of plain text that never wraps: cut with an ellipsis, or scaled down until it fits.
// Markup in the text is shown as it is written.
class ZeilenText : public QWidget
{
  public:
    enum class Art { abschneiden, einpassen };

    ZeilenText(const std::string& text, QFont schrift, QColor farbe, Art art, QWidget* eltern = nullptr);

    const QString& text() const { return text_; }
    // The text as drawn at the current width.
    QString gezeigterText() const;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QFont gezeigteSchrift() const;

    QString text_;
    QFont schrift_;
    QColor farbe_;
    Art art_;
};

} // namespace kwx
