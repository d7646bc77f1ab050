/*
 * Hands the stored colour tables to the general painter.
 */
#include "banner/credit.h"
#include "banner/portrait_data.h"

namespace banner {

// Blue first: swapped tables would still compile.
void paintPortrait(TCanvas& area) { paintPortrait(area, portraitBlue, portraitGreen); }

}  // namespace banner
