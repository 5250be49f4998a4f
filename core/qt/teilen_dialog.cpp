/*
 * Puts sharing, folder lookup, the save dialog and message output into one TeilenUmgebung for a
 * screen element. A save runs from the request to a start folder, then to the path the user picks
 * and an atomic write, and ends as saved, cancelled or failed. The callbacks hold the element
 * through a guarded pointer, so they can still be called after it is gone.
 */
#include "core/qt/teilen_dialog.h"

#include "core/atomare_datei.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>
#include <QWidget>

namespace kwx {

TeilenErgebnis teileDatei(const std::string&, const std::string&)
{
    return TeilenErgebnis::nichtMoeglich;
}

std::optional<std::string> standardSicherungsOrdner()
{
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dokumente.isEmpty()) return std::nullopt;
    const QString ordner = QDir(dokumente).filePath(QStringLiteral("KWX/Zentavo"));
    if (!QDir(ordner).exists()) return std::nullopt;
    return QDir::toNativeSeparators(ordner).toStdString();
}

std::string dialogStartOrdner(const std::optional<std::string>& startOrdner)
{
    if (startOrdner && !startOrdner->empty()) return *startOrdner;
    QString ordner = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The platform can name a documents folder that is not on disk, so its existence is checked
    // before the dialog gets it.
    if (ordner.isEmpty() || !QDir(ordner).exists()) ordner = QDir::homePath();
    return QDir::toNativeSeparators(ordner).toStdString();
}

SpeicherDialogErgebnis zeigeSpeicherDialog(QWidget* eltern, const SpeicherDialogAnfrage& anfrage)
{
    const QString name = QString::fromStdString(anfrage.dateiName);
    const QString start = QDir(QString::fromStdString(dialogStartOrdner(anfrage.startOrdner))).filePath(name);
    const QString pfad = QFileDialog::getSaveFileName(eltern, QString::fromStdString(anfrage.titel), start);
    // Qt returns an empty path when the user cancels, so nothing is written.
    if (pfad.isEmpty()) return SpeicherDialogErgebnis::abgebrochen;
    // A request without bytes is written as zero bytes; the null pointer is never dereferenced.
    const std::string_view bytes = anfrage.bytes ? std::string_view(*anfrage.bytes) : std::string_view();
    return schreibeAtomar(pfadAusUtf8(pfad.toStdString()), bytes) ? SpeicherDialogErgebnis::gespeichert
                                                                  : SpeicherDialogErgebnis::fehlgeschlagen;
}

TeilenUmgebung teilenUmgebungFuer(QWidget* element, std::function<void(const std::string&)> zeigeMeldung)
{
    // QPointer turns null when the widget is destroyed. From then on nochAufBildschirm gives false
    // and a save dialog opens without a parent. A merely hidden widget still counts as on screen.
    const QPointer<QWidget> waechter(element);
    TeilenUmgebung u;
    u.teileDatei = teileDatei;
    u.standardSicherungsOrdner = standardSicherungsOrdner;
    u.speicherDialog = [waechter](const SpeicherDialogAnfrage& anfrage) {
        return zeigeSpeicherDialog(waechter.data(), anfrage);
    };
    u.nochAufBildschirm = [waechter] { return !waechter.isNull(); };
    u.zeigeMeldung = std::move(zeigeMeldung);
    return u;
}

} // namespace kwx
