#include "app/einstieg.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

namespace kwx {

int starteAnwendung(int argc, char** argv)
{
    QApplication anwendung(argc, argv);
    QMainWindow fenster;
    fenster.setWindowTitle(QStringLiteral("KWX Zentavo"));
    auto* start = new QWidget(&fenster);
    start->setObjectName(QStringLiteral("startseite"));
    fenster.setCentralWidget(start);
    fenster.move(10, 10);
    fenster.resize(1280, 720);
    fenster.show();
    return QApplication::exec();
}

} // namespace kwx
