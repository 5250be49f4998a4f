#include "reports/bericht_abschnitte.h"

namespace kwx {

void fuegeAbschnitteHinzu(BerichtKontext& kontext)
{
    (void)kontext;
}

} // namespace kwx
