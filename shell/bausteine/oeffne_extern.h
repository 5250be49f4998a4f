#pragma once

#include <QUrl>

#include <functional>

namespace kwx {

// Opens the address in the system's external application: a web address in the browser, a file
// address in its associated program. True when an application was started; callers ignore it.
bool oeffneExtern(const QUrl& adresse);

// Replaces the system's launcher (tests); an empty function restores it.
void setzeExternOeffner(std::function<bool(const QUrl&)> oeffner);

} // namespace kwx
