#include "banner/flight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace banner {

namespace {

constexpr int kPhaseStep = 5;
constexpr int kPhaseModulus = 1040;  // one pass: 208 steps
constexpr int kStepsPerPass = kPhaseModulus / kPhaseStep;
// Sprite pixel (i, j) lands on banner pixel (i + kLeft - p, j + kTop + h).
constexpr int kLeft = 942;
constexpr int kTop = 30;
// Drawn part of the sprite: columns and rows from 1 to these.
constexpr int kLastColumn = 96;
constexpr int kLastRow = 41;
// Restored: the three columns just right of the box, from one row above it to one below.
constexpr int kRestoreColumns = 3;
constexpr int kRestoreRows = kLastRow + 2;

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kRgb = 0x00FFFFFFu;

// Rows first, with plain pointers: the box reads only the sprite and the clean sky and writes only
// the banner, so the order of its pixels does not matter. Gives back whether any word changed.
// Built twice, with AVX2 and without; the loader picks the one the processor runs.
[[gnu::target_clones("avx2", "default")]] bool drawRow(std::uint32_t* __restrict out,
                                                       const std::uint32_t* __restrict sprite,
                                                       const std::uint32_t* __restrict clean,
                                                       int count, std::uint32_t key) {
    std::uint32_t changed = 0;
    for (int n = 0; n < count; ++n) {
        const std::uint32_t s = sprite[n];
        // All ones where the sprite has the key colour; a select without a branch.
        const std::uint32_t sky = 0u - std::uint32_t((s & kRgb) == key);
        const std::uint32_t value = kOpaque | (clean[n] & sky) | (s & ~sky);
        changed |= out[n] ^ value;
        out[n] = value;
    }
    return changed != 0;
}

// A few words of the clean sky, too few to gain from vectors. Gives back whether any changed.
std::uint32_t restoreRow(std::uint32_t* __restrict out, const std::uint32_t* __restrict clean,
                         int count) {
    std::uint32_t changed = 0;
    for (int n = 0; n < count; ++n) {
        const std::uint32_t value = kOpaque | clean[n];
        changed |= out[n] ^ value;
        out[n] = value;
    }
    return changed;
}

}  // namespace

namespace {

// Truncated toward zero, so the wave is flattened at 0: p = 5, 10, 15 give 2, 4, 7. Plain double
// gives the same 208 offsets as extended precision would.
int waveOffset(int phase) { return static_cast<int>(std::sin(phase / 40.0) * 20); }

}  // namespace

// The phases a step reaches are looked up, worked out once: the sine of each tick would be a call
// into the maths library, which the tick finds cold.
int flightOffset(int phase) {
    static const auto offsets = [] {
        std::array<std::int8_t, kStepsPerPass> table{};
        for (int n = 0; n < kStepsPerPass; ++n)
            table[std::size_t(n)] = std::int8_t(waveOffset(n * kPhaseStep));
        return table;
    }();
    if (phase >= 0 && phase < kPhaseModulus && phase % kPhaseStep == 0)
        return offsets[std::size_t(phase / kPhaseStep)];
    return waveOffset(phase);
}

namespace {

// The box and the restored columns of one step, in logical banner pixels, clipped to the banner.
struct Step {
    int dx, dy;                     // sprite pixel (i, j) lands on (i + dx, j + dy)
    int firstColumn, lastColumn;    // sprite columns drawn
    int firstRow, lastRow;          // sprite rows drawn
    int restoreLeft, restoreRight;  // banner columns restored
    int restoreTop, restoreBottom;  // banner rows restored
};

Step place(int phase, const TCanvas& sky, const TCanvas& sprite) {
    Step s;
    s.dx = kLeft - phase;
    s.dy = kTop + flightOffset(phase);
    // Sprite ranges whose targets lie in the banner; the rest is neither read nor written.
    s.firstColumn = std::max(1, -s.dx);
    s.lastColumn = std::min({kLastColumn, sprite.Width() - 1, sky.Width() - 1 - s.dx});
    s.firstRow = std::max(1, -s.dy);
    s.lastRow = std::min({kLastRow, sprite.Height() - 1, sky.Height() - 1 - s.dy});
    s.restoreLeft = std::max(s.dx + kLastColumn + 1, 0);
    s.restoreRight = std::min(s.dx + kLastColumn + kRestoreColumns, sky.Width() - 1);
    s.restoreTop = std::max(s.dy, 0);
    s.restoreBottom = std::min(s.dy + kRestoreRows - 1, sky.Height() - 1);
    return s;
}

using Span = Flight::Span;

// A few compares each, taken many times a step: inlined, they cost no more than their compares.
[[gnu::always_inline]] inline bool none(Span a) { return a.left > a.right; }
[[gnu::always_inline]] inline Span hull(Span a, Span b) {
    if (none(a)) return b;
    if (none(b)) return a;
    return {std::min(a.left, b.left), std::max(a.right, b.right)};
}
[[gnu::always_inline]] inline Span meet(Span a, Span b) {
    return {std::max(a.left, b.left), std::min(a.right, b.right)};
}
// What lies of a outside w, as one span around it.
[[gnu::always_inline]] inline Span outside(Span a, Span w) {
    if (none(meet(a, w))) return a;
    return hull({a.left, w.left - 1}, {w.right + 1, a.right});
}
[[gnu::always_inline]] inline Span shifted(Span a, int by) {
    return none(a) ? a : Span{a.left + by, a.right + by};
}

// A pixel is clean when the clean sky written over it changes nothing.
bool isClean(std::uint32_t sky, std::uint32_t clean) { return sky == (kOpaque | clean); }

// The three pictures at one whole scale: the box keyed per device pixel, a device row at a time;
// with what is known of them, only the parts that may change, and what is known kept up to date.
// Row by row, each row's box part, restored part and knowledge together: the box's rows all lie
// among the restored ones, and the two parts do not meet. Gives back the first and last logical
// rows that changed (last < first when none did).
std::pair<int, int> drawDeviceRows(const Step& s, TBitmap& out, const TBitmap& clean,
                                   const TBitmap& sprite, std::uint32_t key, Flight::Known* known) {
    const int scale = int(out.scale());
    int firstChanged = out.Height(), lastChanged = -1;
    const Span box{s.firstColumn + s.dx, s.lastColumn + s.dx};
    const Span restored{s.restoreLeft, s.restoreRight};
    // Plain pointers and strides, held apart from the bitmaps, whose fields the spans' writes
    // might otherwise be taken to change.
    std::uint32_t* const outPixels = out.row(0);
    const std::uint32_t* const cleanPixels = clean.row(0);
    const std::uint32_t* const spritePixels = sprite.row(0);
    const std::ptrdiff_t outStride = out.stride(), cleanStride = clean.stride(),
                         spriteStride = sprite.stride();
    Span* const unclean = known ? known->unclean.data() : nullptr;
    const Span* const drawnSpans = known ? known->drawn.data() : nullptr;
    for (int y = s.restoreTop; y <= s.restoreBottom; ++y) {
        const int j = y - s.dy;
        const bool inBox = j >= s.firstRow && j <= s.lastRow;
        std::uint32_t changed = 0;
        Span drawn = box;
        if (inBox) {
            // Outside the sprite's own pixels the box writes the clean sky: there only what is
            // not clean yet can change.
            if (known) drawn = meet(shifted(drawnSpans[j], s.dx), box);
            const Span columns = known ? hull(drawn, meet(unclean[y], box)) : box;
            if (!none(columns)) {
                const int to = columns.left * scale, from = (columns.left - s.dx) * scale;
                const int count = (columns.right - columns.left + 1) * scale;
                for (int k = 0; k < scale; ++k)
                    changed |=
                        drawRow(outPixels + (y * scale + k) * outStride + to,
                                spritePixels + (j * scale + k) * spriteStride + from,
                                cleanPixels + (y * scale + k) * cleanStride + to, count, key);
            }
        }
        const Span columns = known ? meet(restored, unclean[y]) : restored;
        if (!none(columns)) {
            const int left = columns.left * scale, count = (columns.right + 1) * scale - left;
            for (int dy = y * scale; dy < (y + 1) * scale; ++dy)
                changed |= restoreRow(outPixels + dy * outStride + left,
                                      cleanPixels + dy * cleanStride + left, count);
        }
        if (changed) {
            firstChanged = std::min(firstChanged, y);
            lastChanged = std::max(lastChanged, y);
        }
        if (known) {
            // What the step wrote is clean now but for the sprite's own pixels.
            Span row = outside(unclean[y], restored);
            if (inBox) row = hull(outside(row, box), drawn);
            unclean[y] = row;
        }
    }
    return {firstChanged, lastChanged};
}

// Learns the pictures: where the sky is not clean and where the sprite is not the key colour.
void learn(Flight::Known& known, const TBitmap& sky, const TBitmap& clean, const TBitmap& sprite,
           std::uint32_t key) {
    const int scale = int(sky.scale());
    known = {sky.id(), clean.id(), sprite.id(), key, {}, {}};
    known.unclean.assign(std::size_t(sky.Height()), Span{0, -1});
    for (int y = 0; y < sky.Height(); ++y)
        for (int dy = y * scale; dy < (y + 1) * scale; ++dy)
            for (int dx = 0; dx < sky.deviceWidth(); ++dx)
                if (!isClean(sky.row(dy)[dx], clean.row(dy)[dx]))
                    known.unclean[std::size_t(y)] =
                        hull(known.unclean[std::size_t(y)], {dx / scale, dx / scale});
    known.drawn.assign(std::size_t(sprite.Height()), Span{0, -1});
    const int last = std::min(kLastColumn, sprite.Width() - 1);
    for (int j = 0; j < sprite.Height(); ++j)
        for (int dy = j * scale; dy < (j + 1) * scale; ++dy)
            for (int dx = scale; dx < (last + 1) * scale; ++dx)
                if ((sprite.row(dy)[dx] & kRgb) != key)
                    known.drawn[std::size_t(j)] =
                        hull(known.drawn[std::size_t(j)], {dx / scale, dx / scale});
}

// One step; known, when given, is brought up to the pictures first.
void advance(int& phase, TCanvas& sky, const TCanvas& clean, const TCanvas& sprite,
             Flight::Known* known) {
    phase = (phase + kPhaseStep) % kPhaseModulus;
    const Step s = place(phase, sky, sprite);
    const TColor key = sprite.Pixels(2, 2);
    const double scale = sky.bitmap().scale();
    if (clean.bitmap().scale() == scale && sprite.bitmap().scale() == scale &&
        scale == std::floor(scale)) {
        const std::uint32_t keyWord = toWord(key) & kRgb;
        if (known && (known->sky != sky.bitmap().id() || known->clean != clean.bitmap().id() ||
                      known->sprite != sprite.bitmap().id() || known->key != keyWord))
            learn(*known, sky.bitmap(), clean.bitmap(), sprite.bitmap(), keyWord);
        const auto [first, last] =
            drawDeviceRows(s, sky.bitmap(), clean.bitmap(), sprite.bitmap(), keyWord, known);
        if (first <= last) sky.markDirty({s.firstColumn + s.dx, first, s.restoreRight, last});
        return;
    }
    // Pictures at different scales meet a logical pixel at a time, and are learnt anew when they
    // next meet at one scale.
    if (known) known->sky = 0;
    for (int j = s.firstRow; j <= s.lastRow; ++j) {
        for (int i = s.firstColumn; i <= s.lastColumn; ++i) {
            const int x = i + s.dx, y = j + s.dy;
            const TColor c = sprite.Pixels(i, j);
            sky.setPixels(x, y, c == key ? clean.Pixels(x, y) : c);
        }
    }
    for (int y = s.restoreTop; y <= s.restoreBottom; ++y)
        for (int x = s.restoreLeft; x <= s.restoreRight; ++x)
            sky.setPixels(x, y, clean.Pixels(x, y));
}

}  // namespace

void flightStep(int& phase, TCanvas& sky, const TCanvas& clean, const TCanvas& sprite) {
    advance(phase, sky, clean, sprite, nullptr);
}

void Flight::draw(int& phase, TCanvas& sky, const TCanvas& clean, const TCanvas& sprite) {
    advance(phase, sky, clean, sprite, &known_);
}

void Flight::step(int& phase, bool shown, TCanvas& sky, const TCanvas& clean,
                  const TCanvas& sprite) {
    if (!shown) {
        skip(phase, 1, false, sky, clean, sprite);
        return;
    }
    replay(phase, sky, clean, sprite);
    draw(phase, sky, clean, sprite);
}

void Flight::skip(int& phase, std::int64_t steps, bool shown, TCanvas& sky, const TCanvas& clean,
                  const TCanvas& sprite) {
    phase = int((phase + kPhaseStep * (steps % kStepsPerPass)) % kPhaseModulus);
    missed_ = int(std::min<std::int64_t>(missed_ + steps, kStepsPerPass));
    if (shown) replay(phase, sky, clean, sprite);
}

void Flight::replay(int phase, TCanvas& sky, const TCanvas& clean, const TCanvas& sprite) {
    int replayed = ((phase - missed_ * kPhaseStep) % kPhaseModulus + kPhaseModulus) % kPhaseModulus;
    for (; missed_ > 0; --missed_)
        draw(replayed, sky, clean, sprite);
}

}  // namespace banner
