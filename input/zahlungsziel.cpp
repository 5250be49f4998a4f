/*
 * Words a payment term for display and stores it in a position, where a missing key stands for no
 * term of its own.
 */
#include "input/zahlungsziel.h"

#include "core/uebersetzung.h"

#include <algorithm>

namespace kwx {

std::string zahlungszielText(int monate)
{
    if (monate < 0) return uebersetze("wie unter „Zahlungseingang der Kunden“");
    if (monate == 0) return uebersetze("sofort (im selben Monat)");
    if (monate <= 4 || monate == 6) return uebersetze("{0} Tage", {std::to_string(monate * 30)});
    return uebersetze("{0} Monate", {std::to_string(monate)});
}

void setzeZahlungsziel(Json& position, std::optional<int> monate, bool nullBehalten)
{
    // A value that is no object is left untouched, as with no term.
    if (!monate || !position.is_object()) return;
    if (*monate < 0 || (*monate == 0 && !nullBehalten)) {
        position.erase("zahlungsziel");
        return;
    }
    // A term of 30 months is stored as 24.
    position["zahlungsziel"] = std::clamp(*monate, 0, hoechstesZahlungsziel);
}

} // namespace kwx
