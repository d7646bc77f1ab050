#include <string>

#include "../support/picture.h"
#include "fixture.h"

namespace {

struct TopicOf {
    const char* name;
    FieldOf<TButton> button;
    FieldOf<TImage> page;
};

// In the order in which a tick advances the reveals: where two copy the same pixel in one tick,
// the later one stays.
const TopicOf kTickOrder[] = {
    {"arrangements with repetition", &TForm1::Button2, &TForm1::Image2},
    {"arrangements", &TForm1::Button1, &TForm1::Image1},
    {"combinations", &TForm1::Button3, &TForm1::Image4},
    {"combinations with repetition", &TForm1::Button4, &TForm1::Image5},
};

// Every ordered pair of two different topics: the first is clicked first.
struct Pair {
    std::size_t first, second;
};

std::vector<Pair> allPairs() {
    std::vector<Pair> pairs;
    for (std::size_t a = 0; a < std::size(kTickOrder); ++a)
        for (std::size_t b = 0; b < std::size(kTickOrder); ++b)
            if (a != b) pairs.push_back({a, b});
    return pairs;
}

std::string nameOf(const testing::TestParamInfo<Pair>& info) {
    const auto word = [](std::size_t i) {
        std::string s = kTickOrder[i].name;
        for (char& c : s)
            if (c == ' ') c = '_';
        return s;
    };
    return word(info.param.first) + "_then_" + word(info.param.second);
}

class RevealOrder : public WindowTest, public testing::WithParamInterface<Pair> {
  protected:
    TButton* button(std::size_t i) { return form.get()->*kTickOrder[i].button; }
    TImage* page(std::size_t i) { return form.get()->*kTickOrder[i].page; }

    // What a finished reveal shows: x 1 to 440, y 1 to 344 (row 0 and column 0 stay white).
    static QImage revealed(const TImage* image) {
        const TBitmap& b = image->Picture();
        return b.image().copy(QRect(QPoint(b.deviceStart(1), b.deviceStart(1)),
                                    QPoint(b.deviceWidth() - 1, b.deviceHeight() - 1)));
    }

    testing::AssertionResult displayShows(std::size_t topic, const std::string& what) {
        return support::samePicture(revealed(form->Image3), revealed(page(topic)), what);
    }
};

// Clicked between the same two ticks, the two reveals copy the same ring on every tick, and the
// one later in the tick's order stays, whichever button was pressed last.
TEST_P(RevealOrder, StartedTogetherTheLaterInTheTickStays) {
    const auto [first, second] = GetParam();
    click(button(first));
    click(button(second));
    tick(441);
    ASSERT_EQ(page(first)->Tag, 0);
    ASSERT_EQ(page(second)->Tag, 0);
    const std::size_t stays = std::max(first, second);
    EXPECT_TRUE(displayShows(stays, "display-together-" + nameOf({GetParam(), 0})));
}

// Started one tick apart, the later-started square grows inside the earlier one and covers it at
// the end, whatever their order in the tick.
TEST_P(RevealOrder, StartedApartTheLaterStartedStays) {
    const auto [first, second] = GetParam();
    click(button(first));
    tick();
    click(button(second));
    tick(441);
    ASSERT_EQ(page(second)->Tag, 0);
    EXPECT_TRUE(displayShows(second, "display-apart-" + nameOf({GetParam(), 0})));
}

INSTANTIATE_TEST_SUITE_P(Pairs, RevealOrder, testing::ValuesIn(allPairs()), nameOf);

}  // namespace
