// The yardstick for the program's CPU while it animates: plain Qt widgets where the program has
// its controls, and on every 10 ms tick the repaint the program makes in that state, with the
// program's own work reduced to filling the changed rectangles.
//
// Usage: reference_widgets flight|reveal
//   flight: the rectangles the flight step changes in the 1024 x 105 banner (taken from the real
//           step over the layout's pictures before the window opens), shown smooth-scaled to
//           441 x 69 as the banner is;
//   reveal: one ring a tick of a 441 x 345 picture shown at its own size, as a page reveal.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "banner/flight.h"

namespace {

// A picture scaled to the widget, repainted by changed rectangles of the picture. Its pixels are
// held at a scale, as the program holds its pictures: a logical pixel is a block of them.
class Picture : public QWidget {
  public:
    Picture(QWidget* parent, QSize size, double scale, bool stretch)
        : QWidget(parent),
          image_(int(std::floor(size.width() * scale + 0.5)),
                 int(std::floor(size.height() * scale + 0.5)), QImage::Format_RGB32),
          size_(size),
          scale_(scale),
          stretch_(stretch) {
        image_.setDevicePixelRatio(scale);
        image_.fill(qRgb(0x40, 0x80, 0xE0));
    }

    // Fills a logical rectangle of the picture and repaints what shows it, as the program's
    // picture control does: rounded outwards and with a margin where scaling spreads a pixel into
    // its neighbours, or where a fractional scale rounds the edges of a block.
    void change(const QRect& r, QRgb colour) {
        const auto device = [this](int v) { return int(std::floor(v * scale_ + 0.5)); };
        for (int y = device(r.top()); y < device(r.bottom() + 1); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
            std::fill(line + device(r.left()), line + device(r.right() + 1), colour);
        }
        if (!stretch_) {
            update(scale_ == std::floor(scale_) ? r : r.adjusted(-1, -1, 1, 1));
            return;
        }
        const double sx = double(width()) / size_.width(), sy = double(height()) / size_.height();
        const int left = int(std::floor(r.left() * sx)) - 1,
                  top = int(std::floor(r.top() * sy)) - 1;
        const int right = int(std::ceil((r.right() + 1) * sx)) + 1;
        const int bottom = int(std::ceil((r.bottom() + 1) * sy)) + 1;
        update(QRect(left, top, right - left, bottom - top));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (stretch_) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect(), image_);
        } else {
            painter.drawImage(0, 0, image_);
        }
    }

  private:
    QImage image_;
    QSize size_;
    double scale_;
    bool stretch_;
};

// What the flight step changes at each phase of a pass, once the first pass has left its trail.
std::vector<std::vector<PixelRect>> flightRepaints() {
    TBitmap cleanBitmap(QImage(QStringLiteral(":/resources/sky.bmp")));
    TBitmap skyBitmap = cleanBitmap;
    TBitmap spriteBitmap(QImage(QStringLiteral(":/resources/plane.bmp")));
    TCanvas clean(cleanBitmap, false), sky(skyBitmap, false), sprite(spriteBitmap, false);
    int phase = 0;
    std::vector<std::vector<PixelRect>> repaints(208);
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& each : repaints) {
            banner::flightStep(phase, sky, clean, sprite);
            each = sky.takeDirty();
        }
    }
    return repaints;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool flight = argc > 1 && std::strcmp(argv[1], "flight") == 0;
    if (argc < 2 || (!flight && std::strcmp(argv[1], "reveal") != 0)) {
        std::fputs("usage: reference_widgets flight|reveal\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("reference widgets"));
    window.setGeometry(197, 115, 688, 446);
    auto* scroll = new QScrollArea(&window);
    scroll->setGeometry(0, 0, 688, 446);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* surface = new QWidget;
    surface->setAutoFillBackground(true);
    surface->setMinimumSize(688, 446);
    scroll->setWidget(surface);
    scroll->setWidgetResizable(true);

    (new QLabel(QStringLiteral("label"), surface))->setGeometry(32, 16, 624, 24);
    for (int i = 0; i < 4; ++i)
        (new QPushButton(QStringLiteral("button"), surface))->setGeometry(32, 64 + 40 * i, 169, 25);
    // The banner's picture keeps its own 1024 x 105 pixels at every scale; a page is drawn at the
    // screen's.
    auto* display = new Picture(surface, QSize(441, 345), window.devicePixelRatioF(), false);
    display->setGeometry(216, 64, 441, 345);
    display->setVisible(!flight);  // the program's display has no picture before the first click
    auto* banner = new Picture(surface, QSize(1024, 105), 1, true);
    banner->setGeometry(216, 64, 441, 69);
    banner->setVisible(flight);
    auto* memo = new QPlainTextEdit(QStringLiteral("text"), surface);
    memo->setGeometry(216, 128, 441, 281);
    memo->setVisible(flight);

    const std::vector<std::vector<PixelRect>> repaints = flightRepaints();
    int tick = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const QRgb colour = tick % 2 ? qRgb(0x40, 0x80, 0xE0) : qRgb(0x50, 0x90, 0xF0);
        if (flight) {
            for (const PixelRect& r : repaints[std::size_t(tick % 208)])
                banner->change(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)), colour);
        } else {
            // Ring i: row i from x = 1 to i and column i from y = 1 to i, clipped to the page.
            const int i = 1 + tick % 440;
            if (i < 345) display->change(QRect(1, i, i, 1), colour);
            display->change(QRect(i, 1, 1, std::min(i, 344)), colour);
        }
        ++tick;
    });
    timer.start(10);
    window.show();
    return app.exec();
}
