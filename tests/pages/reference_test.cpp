// Each page against its reviewed reference: its picture pixel for pixel at 100 % and 200 %, as on
// its first drawing, and its text word for word, as a screen reader gets it.
#include <gtest/gtest.h>

#include <string>

#include "../support/page_references.h"
#include "../support/picture.h"
#include "pages/pages.h"
#include "raster/bitmap.h"
#include "raster/canvas.h"

namespace {

// Pages count from 1. The scale is a whole factor, 1 for 100 % and 2 for 200 %.
struct Drawn {
    int page;
    int scale;
};

class PageReference : public testing::TestWithParam<Drawn> {};

TEST_P(PageReference, LooksAsReviewed) {
    const auto [page, scale] = GetParam();
    // The scale goes to the bitmap alone: drawPage gets no more than the page number and the
    // canvas.
    TBitmap bitmap(pages::kPageWidth, pages::kPageHeight, clWhite, scale);
    TCanvas canvas(bitmap, false);
    pages::drawPage(page, canvas);
    // The arguments fill %1 and %2 in turn, so page 3 at scale 2 is held against 2x/page3.png.
    EXPECT_TRUE(support::matchesReferencePicture(
        bitmap.image(),
        support::pageReference(QStringLiteral("%1x/page%2.png").arg(scale).arg(page)),
        support::kRedrawReferences));
}

INSTANTIATE_TEST_SUITE_P(Pages, PageReference,
                         testing::Values(Drawn{1, 1}, Drawn{2, 1}, Drawn{3, 1}, Drawn{4, 1},
                                         Drawn{1, 2}, Drawn{2, 2}, Drawn{3, 2}, Drawn{4, 2}),
                         [](const auto& info) {
                             // gtest takes only letters, digits and underscores in a name, and no
                             // name twice: Drawn{3, 2} becomes page3_x2.
                             return "page" + std::to_string(info.param.page) + "_x" +
                                    std::to_string(info.param.scale);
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
