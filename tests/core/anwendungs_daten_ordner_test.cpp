/*
 * Checks which data folder is chosen from HOME and XDG_DATA_HOME. A table of cases runs through a
 * guard that changes both variables for one pass and then puts back what was there, so no case
 * leaks into the next or into other tests.
 */
#include "core/anwendungs_daten_ordner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace kwx {
namespace {

// tests/core/win32 checks the Windows folder.
#ifndef _WIN32
// Sets or removes an environment variable for the scope, and restores it after.
class Umgebung
{
  public:
    Umgebung(const char* name, const char* wert) : name_(name)
    {
        // Copied into a string, because setenv below may invalidate the pointer from getenv.
        if (const char* alt = std::getenv(name)) alt_ = alt;
        // Null removes the variable, while "" sets it to empty; the table has cases for both.
        if (wert)
            ::setenv(name, wert, 1);
        else
            ::unsetenv(name);
    }
    ~Umgebung()
    {
        if (alt_)
            ::setenv(name_, alt_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    Umgebung(const Umgebung&) = delete;
    Umgebung& operator=(const Umgebung&) = delete;

  private:
    const char* name_;
    std::optional<std::string> alt_;
};

TEST(AnwendungsDatenOrdner, XdgDatenOrdnerSonstImHeimordner)
{
    struct Fall
    {
        const char* heim;
        const char* xdg;
        std::string erwartet;
    };
    // A relative or empty XDG path counts as unset, and without either variable the result is
    // empty.
    const Fall faelle[] = {
        {"/home/jürgen", nullptr, "/home/jürgen/.local/share/Orvanta/KWX Zentavo"},
        {"/home/j", "/daten/xdg", "/daten/xdg/Orvanta/KWX Zentavo"},
        {"/home/j", "relativ/xdg", "/home/j/.local/share/Orvanta/KWX Zentavo"},
        {"/home/j", "", "/home/j/.local/share/Orvanta/KWX Zentavo"},
        {nullptr, nullptr, ""},
    };
    for (const auto& f : faelle) {
        Umgebung heim("HOME", f.heim);
        Umgebung xdg("XDG_DATA_HOME", f.xdg);
        EXPECT_EQ(anwendungsDatenOrdner().native(), f.erwartet)
            << (f.heim ? f.heim : "-") << " " << (f.xdg ? f.xdg : "-");
    }
}
#endif

} // namespace
} // namespace kwx
