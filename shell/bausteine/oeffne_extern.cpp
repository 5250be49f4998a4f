/*
 * Passes an address to the launcher function set for the whole process or, while that is empty, to
 * QDesktopServices.
 */
#include "shell/bausteine/oeffne_extern.h"

#include <QDesktopServices>

namespace kwx {

namespace {
std::function<bool(const QUrl&)>& oeffner()
{
    static std::function<bool(const QUrl&)> f;
    return f;
}
} // namespace

bool oeffneExtern(const QUrl& adresse)
{
    if (oeffner()) return oeffner()(adresse);
    return QDesktopServices::openUrl(adresse);
}

void setzeExternOeffner(std::function<bool(const QUrl&)> f)
{
    oeffner() = std::move(f);
}

} // namespace kwx
