#include "calc/ust_abrechnung.h"

namespace kwx {

void bucheUstSaldo(Arbeitsstand& st, int p, double b)
{
    const int q = p + 1;
    if (!st.liegtImPlan(q) || b == 0) return;
    if (b > 0)
        st.ustZahllast[static_cast<std::size_t>(q)] += b;
    else
        st.einzUstErstattung[static_cast<std::size_t>(q)] += -b;
}

void rechneUstAb(Arbeitsstand& st)
{
    if (!st.modell.ustPflicht) return;
    const bool quartal = st.modell.ustQuartal;
    // Months before the start belong to no period: a first quarter that starts mid-quarter holds only
    // its plan months.
    double saldo = 0;
    for (int j = st.s; j < st.M; ++j) {
        const auto i = static_cast<std::size_t>(j);
        saldo += st.ustSchuld[i] - st.vorsteuerAnspruch[i];
        const int letzterMonat = quartal ? (j / 3) * 3 + 2 : j;
        if (j == letzterMonat) {
            bucheUstSaldo(st, letzterMonat, saldo);
            saldo = 0;
        }
    }
    // A period cut off by the plan end would be settled after it: nothing to book.
}

} // namespace kwx
