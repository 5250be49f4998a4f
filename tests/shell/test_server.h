#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>

#include <deque>
#include <vector>

namespace kwx::test {

// A tiny HTTP server on 127.0.0.1 that answers each request with the next canned answer (the
// last one repeats) and then closes the connection.
class KleinerServer
{
  public:
    struct Antwort
    {
        int status = 200;
        QByteArray kopf; // extra header lines, each ending in "\r\n"
        QByteArray rumpf;
        // Announce this many bytes of body although `rumpf` may be shorter (a broken-off answer).
        qint64 angekuendigt = -1;
    };

    KleinerServer()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                auto puffer = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, puffer] {
                    *puffer += s->readAll();
                    if (!puffer->contains("\r\n\r\n")) return;
                    anfragen.push_back(*puffer);
                    beantworte(s);
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    QString adresse(const char* pfad) const
    {
        const quint16 port = server_.isListening() ? server_.serverPort() : port_;
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(pfad));
    }
    // Closing leaves the port without a listener: connections are refused, as without network.
    void schliesse()
    {
        port_ = server_.serverPort();
        server_.close();
    }
    bool oeffneWieder() { return server_.listen(QHostAddress::LocalHost, port_); }

    std::deque<Antwort> antworten;
    std::vector<QByteArray> anfragen;

  private:
    void beantworte(QTcpSocket* s)
    {
        Antwort a = antworten.empty() ? Antwort{404, {}, {}, -1} : antworten.front();
        if (antworten.size() > 1) antworten.pop_front();
        QByteArray text = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\n";
        text += "Connection: close\r\n";
        text +=
            "Content-Length: " + QByteArray::number(a.angekuendigt >= 0 ? a.angekuendigt : a.rumpf.size()) +
            "\r\n";
        text += a.kopf + "\r\n" + a.rumpf;
        s->write(text);
        s->flush();
        s->disconnectFromHost();
    }

    QTcpServer server_;
    quint16 port_ = 0;
};

} // namespace kwx::test
