// Each page against its reviewed reference: its picture pixel for pixel at 100 %, 125 %, 150 % and
// 200 %, as on its first drawing, and its text word for word, as a screen reader gets it. At the
// fractional scales a glyph's place to a fraction of a device pixel plays its part, which the
// whole scales never show.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../support/page_references.h"
#include "../support/picture.h"
#include "pages/pages.h"
#include "raster/bitmap.h"
#include "raster/canvas.h"

namespace {

struct Drawn {
    int page;
    double scale;
    const char* folder;
};

class PageReference : public testing::TestWithParam<Drawn> {};

TEST_P(PageReference, LooksAsReviewed) {
    const auto [page, scale, folder] = GetParam();
    TBitmap bitmap(pages::kPageWidth, pages::kPageHeight, clWhite, scale);
    TCanvas canvas(bitmap, false);
    pages::drawPage(page, canvas);
    EXPECT_TRUE(support::matchesReferencePicture(
        bitmap.image(),
        support::pageReference(QStringLiteral("%1/page%2.png").arg(folder).arg(page)),
        support::kRedrawReferences));
}

std::vector<Drawn> everyPageAndScale() {
    std::vector<Drawn> drawn;
    for (const auto& [scale, folder] :
         {std::pair{1.0, "1x"}, {1.25, "1.25x"}, {1.5, "1.5x"}, {2.0, "2x"}})
        for (int page = 1; page <= pages::kPageCount; ++page)
            drawn.push_back({page, scale, folder});
    return drawn;
}

INSTANTIATE_TEST_SUITE_P(Pages, PageReference, testing::ValuesIn(everyPageAndScale()),
                         [](const auto& info) {
                             return "page" + std::to_string(info.param.page) + "_x" +
                                    std::to_string(int(info.param.scale * 100));
                         });

class PageTextReference : public testing::TestWithParam<int> {};

TEST_P(PageTextReference, SaysWhatWasReviewed) {
    const int page = GetParam();
    // spokenText takes no scale, so a page has one text reference, under 1x.
    EXPECT_TRUE(support::matchesReferenceText(
        QString::fromStdString(pages::spokenText(page)),
        support::pageReference(QStringLiteral("1x/page%1.txt").arg(page)),
        support::kRedrawReferences));
}

// Range leaves out its end, hence the + 1. The picture cases above are listed by hand and don't
// follow kPageCount.
INSTANTIATE_TEST_SUITE_P(Pages, PageTextReference, testing::Range(1, pages::kPageCount + 1),
                         [](const auto& info) { return "page" + std::to_string(info.param); });

}  // namespace
