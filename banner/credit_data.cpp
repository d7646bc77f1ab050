#include "credit.h"
#include "portrait_data.h"

namespace banner {

void paintPortrait(TCanvas& area) { paintPortrait(area, portraitBlue, portraitGreen); }

}  // namespace banner
