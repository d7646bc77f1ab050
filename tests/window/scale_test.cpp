// The window at the screen scale that QT_SCALE_FACTOR gives the offscreen platform: the layout
// stays in logical pixels, pictures are drawn at device resolution.
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QBackingStore>
#include <QIconEngine>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtMath>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "../support/picture.h"
#include "fixture.h"
#include "pages/pages.h"
#include "platform/icon.h"

namespace {

double screenScale() { return QGuiApplication::primaryScreen()->devicePixelRatio(); }

// Device pixels of a picture that are not white, as a mask of the picture's device size.
std::vector<bool> ink(const QImage& image) {
    std::vector<bool> mask;
    mask.reserve(std::size_t(image.width() * image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            mask.push_back(qGray(image.pixel(x, y)) < 160);
    return mask;
}

std::size_t differing(const std::vector<bool>& a, const std::vector<bool>& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

int largestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 255;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// The text of each line as the article's layout breaks it.
QStringList visualLines(QPlainTextEdit& memo) {
    QStringList lines;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i)
            lines << block.text().mid(layout->lineAt(i).textStart(),
                                      layout->lineAt(i).textLength());
    }
    return lines;
}

}  // namespace

TEST_F(WindowTest, WindowKeepsItsLogicalPlaceAndSize) {
    showWindow();
    EXPECT_EQ(form->devicePixelRatioF(), screenScale());
    EXPECT_EQ(form->frameGeometry(), QRect(197, 115, 696, 480));
    const QSize client = form->client()->size();
    EXPECT_EQ(form->client()->grab().size(), QSize(qRound(client.width() * screenScale()),
                                                   qRound(client.height() * screenScale())));
    EXPECT_EQ(form->Image3->geometry(), QRect(216, 64, 441, 345));
}

TEST_F(WindowTest, ArticleBreaksOnlyWhereItsLinesEnd) {
    showWindow();
    // As at scale 1: every line of the article is a line of its own, except the 23rd, whose
    // last word runs on to a line below.
    QStringList expected = form->Memo1->Lines();
    const qsizetype cut = expected[22].lastIndexOf(QLatin1Char(' ')) + 1;
    expected.insert(23, expected[22].mid(cut));
    expected[22].truncate(cut);
    const QStringList lines = visualLines(*form->Memo1);
    ASSERT_EQ(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].toStdString(), expected[i].toStdString()) << "line " << i + 1;
}

// Drawn at device resolution, a page is no 1x page scaled up: its ink differs in shape from the
// 1x page enlarged, whether nearest or smooth. At scale 1 (and below it, shown at 1) it is the 1x
// page itself.
TEST_F(WindowTest, PagesAreDrawnAtDeviceResolution) {
    TImage* const pictures[] = {form->Image1, form->Image2, form->Image4, form->Image5};
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        TCanvas& canvas = pictures[page - 1]->Canvas();
        pages::drawPage(page, canvas);
        const QImage& drawn = canvas.bitmap().image();
        EXPECT_EQ(drawn.size(), QSize(qRound(441 * screenScale()), qRound(345 * screenScale())));

        TBitmap unscaled(441, 345, clWhite);
        TCanvas unscaledCanvas(unscaled, false);
        pages::drawPage(page, unscaledCanvas);
        if (screenScale() == 1) {
            EXPECT_TRUE(support::samePicture(drawn, unscaled.image(),
                                             "page" + std::to_string(page) + "-at-1"));
            continue;
        }
        const std::vector<bool> inked = ink(drawn);
        const std::size_t inkCount = std::size_t(std::count(inked.begin(), inked.end(), true));
        for (Qt::TransformationMode mode : {Qt::FastTransformation, Qt::SmoothTransformation}) {
            const QImage enlarged =
                unscaled.image().scaled(drawn.size(), Qt::IgnoreAspectRatio, mode);
            EXPECT_GT(differing(inked, ink(enlarged)), inkCount / 10) << "mode " << mode;
        }
    }
}

// The pointer over a drawn line reads that line, at every scale: each device pixel that a text
// (or a formula's bar) of a page inks lies in a place of the line that reads it, and the page's
// text at that point is a character of that line, unless a later row of another line (an index
// reaching into the row) is drawn there on top. At a fractional scale a device pixel lies over
// two logical ones, either of which the pointer may report.
TEST_F(WindowTest, ThePointerOverADrawnLineReadsThatLine) {
    showWindow();
    TButton* const topics[] = {form->Button1, form->Button2, form->Button3, form->Button4};
    static_assert(std::size(topics) == pages::kPageCount);
    for (int page = 1; page <= pages::kPageCount; ++page) {
        click(topics[page - 1]);
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(form->Image3)->textInterface();
        ASSERT_NE(text, nullptr);
        const QString said = QString::fromStdString(pages::spokenText(page));
        ASSERT_EQ(text->characterCount(), said.size());
        const std::vector<pages::Place> places = pages::textPlaces(page);
        const auto lineOf = [&](int offset) { return int(said.left(offset).count(u'\n')) + 1; };
        const auto list = pages::drawingList(page);
        for (const pages::Reads& reads : pages::pageReads(page)) {
            const int last = reads.next > 0 ? reads.line + 1 : reads.line;
            const auto ofTheLine = [&](int offset) {
                return offset >= 0 && lineOf(offset) >= reads.line && lineOf(offset) <= last;
            };
            const auto in = [](const pages::Place& p, QPoint at) {
                return p.box.left <= at.x() && at.x() <= p.box.right && p.box.top <= at.y() &&
                       at.y() <= p.box.bottom;
            };
            const auto placed = [&](QPoint at) {
                return std::any_of(places.begin(), places.end(), [&](const pages::Place& p) {
                    return in(p, at) && ofTheLine(p.offset);
                });
            };
            const auto read = [&](QPoint at) {
                if (ofTheLine(text->offsetAtPoint(form->Image3->mapToGlobal(at)))) return true;
                return std::any_of(places.begin(), places.end(), [&](const pages::Place& p) {
                    return in(p, at) && p.row > reads.row && !ofTheLine(p.offset);
                });
            };
            // The row drawn alone, with the fonts the list sets before it.
            std::vector<pages::DrawOp> alone;
            for (std::size_t i = 0; i < list.size(); ++i)
                if (int(i) + 1 == reads.row || (!std::holds_alternative<pages::Text>(list[i]) &&
                                                !std::holds_alternative<pages::Line>(list[i])))
                    alone.push_back(list[i]);
            const double scale = screenScale();
            TBitmap drawn(pages::kPageWidth, pages::kPageHeight, clWhite, scale);
            TCanvas canvas(drawn, false);
            pages::runList(alone, canvas);
            int inked = 0, misplaced = 0, misread = 0;
            QPoint firstMiss(-1, -1);
            for (int dy = 0; dy < drawn.deviceHeight(); ++dy)
                for (int dx = 0; dx < drawn.deviceWidth(); ++dx) {
                    if (drawn.row(dy)[dx] == 0xFFFFFFFFu) continue;
                    ++inked;
                    // The logical pixels that the device pixel lies over.
                    std::vector<QPoint> under;
                    for (int y = qFloor(dy / scale); y < qCeil((dy + 1) / scale); ++y)
                        for (int x = qFloor(dx / scale); x < qCeil((dx + 1) / scale); ++x)
                            under.push_back({x, y});
                    const bool isPlaced = std::any_of(under.begin(), under.end(), placed);
                    const bool isRead = std::any_of(under.begin(), under.end(), read);
                    misplaced += !isPlaced;
                    misread += !isRead;
                    if ((!isPlaced || !isRead) && firstMiss.x() < 0) firstMiss = under.front();
                }
            const std::string where =
                "page " + std::to_string(page) + " row " + std::to_string(reads.row) + " line " +
                std::to_string(reads.line) + ", first at " + std::to_string(firstMiss.x()) + "," +
                std::to_string(firstMiss.y());
            EXPECT_GT(inked, 0) << where;
            EXPECT_EQ(misplaced, 0) << where;
            EXPECT_EQ(misread, 0) << where;
        }
    }
}

TEST_F(WindowTest, RevealAtScaleEndsEqualToThePage) {
    click(form->Button3);
    tick(441);
    const TBitmap& shown = form->Image3->Picture();
    const TBitmap& page = form->Image4->Picture();
    ASSERT_EQ(shown.scale(), screenScale());
    // x 1 to 440, y 1 to 344: everything but row 0 and column 0, which stay white.
    const QRect revealed(QPoint(shown.deviceStart(1), shown.deviceStart(1)),
                         QPoint(shown.deviceWidth() - 1, shown.deviceHeight() - 1));
    EXPECT_TRUE(
        support::samePicture(shown.image().copy(revealed), page.image().copy(revealed), "display"));
    const QImage edge = shown.image().copy(0, 0, shown.deviceWidth(), shown.deviceStart(1));
    for (int x = 0; x < edge.width(); ++x)
        ASSERT_EQ(edge.pixelColor(x, edge.height() - 1), QColor(Qt::white)) << x;
}

// What the window shows of the banner after many flight steps, each repainting only what it
// changed, equals a full repaint: no old plane stays behind at device resolution.
TEST_F(WindowTest, FlightLeavesNoTrailOnScreen) {
    showWindow();
    // The window's backing store, in device pixels, holds what has been painted so far.
    const auto banner = [&] {
        QPaintDevice* store = form->backingStore()->paintDevice();
        if (!store || store->devType() != int(QInternal::Image)) return QImage();
        const QRect area =
            form->Image6->geometry().translated(form->client()->mapTo(form.get(), QPoint()));
        return static_cast<QImage*>(store)->copy(
            QRect(area.topLeft() * screenScale(), area.size() * screenScale()));
    };
    ASSERT_FALSE(banner().isNull());
    for (int i = 0; i < 90; ++i) {
        tick();
        QApplication::processEvents();
    }
    const QImage stepped = banner();
    form->Image6->repaint();
    // Smooth scaling of a part may round a channel by one against scaling the whole.
    EXPECT_LE(largestDifference(stepped, banner()), 2);
    // And it is the banner's own picture as Qt smooth-scales it in its 32-bit RGB layout, down to
    // the article's top edge.
    QImage scaled(stepped.size(), QImage::Format_RGB32);
    scaled.setDevicePixelRatio(screenScale());
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(), form->Image6->size()),
                      form->Image6->Picture().image().convertToFormat(QImage::Format_RGB32));
    const int aboveArticle = int((form->Memo1->y() - form->Image6->y()) * screenScale());
    EXPECT_LE(largestDifference(stepped.copy(0, 0, stepped.width(), aboveArticle),
                                scaled.copy(0, 0, stepped.width(), aboveArticle)),
              2);
}

// Above scale 1 the advertisement comes in its own twice-the-pixels drawing; the sky and the
// sprite, which the flight writes pixel by pixel, keep their own resolution.
TEST_F(WindowTest, PicturesKeepTheirLogicalSizes) {
    const TBitmap& advert = form->Image9->Picture();
    EXPECT_EQ(advert.scale(), screenScale() > 1 ? 2 : 1);
    EXPECT_EQ(QSize(advert.Width(), advert.Height()), QSize(105, 120));
    for (TImage* image : {form->Image6, form->Image7, form->Image8})
        EXPECT_EQ(image->Picture().scale(), 1);
    EXPECT_EQ(form->Image6->Picture().Width(), 1024);
}

// The window's icon offers each size the icon theme gets, and at the screen's scale each size's
// own drawing in that many pixels, not a neighbour's resampled. It follows the first frame, which
// decoding it would hold back.
TEST_F(WindowTest, IconComesInEverySizeAtTheScreensScale) {
    struct FirstPaint : QObject {
        std::optional<bool> iconThen;
        const QWidget* window = nullptr;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && !iconThen)
                iconThen = !window->windowIcon().isNull();
            return false;
        }
    } firstPaint;
    firstPaint.window = form.get();
    qApp->installEventFilter(&firstPaint);
    showWindow();
    qApp->removeEventFilter(&firstPaint);
    EXPECT_EQ(firstPaint.iconThen, false);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form->windowIcon().isNull(); }));
    const QIcon icon = form->windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    const int scale = screenScale() >= 2 ? 2 : 1;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        const QString drawing = scale == 2 ? QStringLiteral(":/resources/icon-%1@2x.png")
                                           : QStringLiteral(":/resources/icon-%1.png");
        EXPECT_EQ(
            icon.pixmap(QSize(size, size), scale).toImage().convertToFormat(QImage::Format_ARGB32),
            QImage(drawing.arg(size)).convertToFormat(QImage::Format_ARGB32));
    }
}

// Qt 6.4 asks an icon engine at 200 % for the size in device pixels, 6.8 on in logical ones: the
// window's engine, told either way, answers each size with that size's own drawing.
TEST(WindowIconTest, EachSizeIsItsOwnDrawingHoweverQtAsks) {
    for (const bool askedInDevicePixels : {true, false}) {
        SCOPED_TRACE(askedInDevicePixels ? "device pixels" : "logical pixels");
        const std::unique_ptr<QIconEngine> engine(
            newIconEngine(QStringLiteral(":/resources"), askedInDevicePixels));
        for (const int size : {16, 48, 256}) {
            SCOPED_TRACE(size);
            const int asked = askedInDevicePixels ? 2 * size : size;
            EXPECT_EQ(engine->scaledPixmap(QSize(asked, asked), QIcon::Normal, QIcon::Off, 2)
                          .toImage()
                          .convertToFormat(QImage::Format_ARGB32),
                      QImage(QStringLiteral(":/resources/icon-%1@2x.png").arg(size))
                          .convertToFormat(QImage::Format_ARGB32));
        }
    }
}

// The portrait is pixel data: each of its logical pixels is one flat block on the label.
TEST_F(WindowTest, PortraitPaintsWholeBlocks) {
    showWindow();
    form->reclama();
    const TBitmap& surface = form->Label11->Canvas().bitmap();
    ASSERT_EQ(surface.scale(), std::max(1.0, screenScale()));
    for (int r = 0; r < 75; r += 7)
        for (int n = 0; n < 51; n += 5) {
            const std::uint32_t first = surface.at(n, r);
            for (int dy = surface.deviceStart(r); dy < surface.deviceStart(r + 1); ++dy)
                for (int dx = surface.deviceStart(n); dx < surface.deviceStart(n + 1); ++dx)
                    ASSERT_EQ(surface.row(dy)[dx], first) << n << "," << r;
        }
    EXPECT_EQ(form->Label11->Canvas().Pixels(0, 0) & 0xFF, 0u) << "red 0";
}

// The window draws its pages through the same path as render-pages, whose pictures are the ones
// looked at: at every scale the page a topic button draws is render-pages' picture, pixel for
// pixel, though only the window runs under the screen's scaling.
TEST_F(WindowTest, PagesAreWhatRenderPagesDraws) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess render;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    render.setProcessEnvironment(environment);
    render.start(QStringLiteral(RENDER_PAGES),
                 {folder.path(), QStringLiteral("--scale"), QString::number(screenScale())});
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    TButton* const buttons[] = {form->Button1, form->Button2, form->Button3, form->Button4};
    TImage* const pictures[] = {form->Image1, form->Image2, form->Image4, form->Image5};
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        click(buttons[page - 1]);
        const QImage drawn =
            pictures[page - 1]->Picture().image().convertToFormat(QImage::Format_RGB32);
        const QImage rendered = QImage(folder.filePath(QStringLiteral("page%1.png").arg(page)))
                                    .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(drawn.size(), rendered.size());
        int differ = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differ += drawn.pixel(x, y) != rendered.pixel(x, y);
        EXPECT_EQ(differ, 0) << "device pixels differ";
    }
}

namespace {

// Black where two pictures differ.
QImage differences(const QImage& a, const QImage& b) {
    QImage ink(a.size(), QImage::Format_RGB32);
    ink.fill(Qt::white);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ink.setPixel(x, y, qRgb(0, 0, 0));
    return ink;
}

// Ink cut to its bounding box.
QImage cropped(const QImage& ink) {
    QRect box;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            if (ink.pixel(x, y) != 0xFFFFFFFFu) box |= QRect(x, y, 1, 1);
    return box.isEmpty() ? QImage() : ink.copy(box);
}

// Where a control's text sets pixels, cut to their bounding box: the control drawn with its text
// against itself drawn without.
QImage textInk(const QImage& with, const QImage& without) {
    return cropped(differences(with, without));
}

// Where a label's caption sets pixels in the picture that draw makes: those that change when the
// caption goes. The label keeps its caption and size.
QImage captionInk(TLabel* label, const std::function<QImage()>& draw) {
    const QImage with = draw();
    const QString caption = label->Caption();
    const QSize size = label->size();
    label->setCaption(QString());
    const QImage without = draw();
    label->setCaption(caption);
    label->resize(size);
    return differences(with, without);
}

// A control draws its text whole when its text sets the same pixels as with room to spare: the
// control enlarged by an even number of pixels each way, so that centred text moves by whole
// pixels. The control keeps its text and geometry.
testing::AssertionResult drawsWhole(QWidget* control, const std::function<void(QString)>& setText,
                                    const QString& text, const std::string& name) {
    const QRect geometry = control->geometry();
    setText(text);
    control->setGeometry(geometry);
    const QImage fitted = control->grab().toImage();
    control->resize(geometry.size() + QSize(200, 40));
    const QImage roomy = control->grab().toImage();
    setText(QString());
    const QImage roomyEmpty = control->grab().toImage();
    control->setGeometry(geometry);
    const QImage fittedEmpty = control->grab().toImage();
    setText(text);
    control->setGeometry(geometry);
    return support::samePicture(textInk(fitted, fittedEmpty), textInk(roomy, roomyEmpty),
                                "text-" + name, "\"" + text.toStdString() + "\" is cut");
}

// A label fits its caption to its size, so with room it would draw it in its own face: the room is
// that of a label beside it, of the same face, colour and place, in the face the label drew in.
testing::AssertionResult labelDrawsWhole(TLabel* label, const std::string& name) {
    const auto drawn = [label] { return label->grab().toImage(); };
    const QImage fitted = captionInk(label, drawn);
    // The caption drawn once more, so that its face is the one it was last drawn in.
    drawn();
    TLabel roomy(label->parentWidget());
    roomy.setFace(label->FaceName(), label->FacePixels(), label->FontColor());
    roomy.setFont(label->captionFont());
    roomy.setColor(label->Color());
    roomy.move(label->pos());
    roomy.setCaption(label->Caption());
    roomy.resize(label->size() + QSize(200, 40));
    const QImage room = captionInk(&roomy, [&roomy] { return roomy.grab().toImage(); });
    return support::samePicture(cropped(fitted), cropped(room), "text-" + name,
                                "\"" + label->Caption().toStdString() + "\" is cut");
}

// Where a label's caption shows in the window's picture of an area.
QImage shownInk(TForm1& form, TLabel* label, const QRect& area) {
    return captionInk(label, [&] { return form.client()->grab(area).toImage(); });
}

// Where a label's caption is as the label draws it by itself, at its place in that picture, to a
// fraction of a device pixel, and with the controls around it where they are.
QImage ownInk(TLabel* label, const QRect& area) {
    return captionInk(label, [&] {
        QImage image(qCeil(area.width() * screenScale()), qCeil(area.height() * screenScale()),
                     QImage::Format_RGB32);
        image.setDevicePixelRatio(screenScale());
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(label->pos() - area.topLeft());
        label->render(&painter);
        return image;
    });
}

}  // namespace

// Each button, field and label shows its longest text whole, at every screen scale: also the
// labels whose sizes the layout gives from another desktop's face ("k=", "r=", "=", the fraction
// bar, "k" and "r"), and the descenders of those sized to their caption.
TEST_F(WindowTest, EachControlDrawsItsLongestTextWhole) {
    showWindow();
    for (TButton* b : {form->Button1, form->Button2, form->Button3, form->Button4}) {
        const auto setCaption = [b](const QString& t) { b->setCaption(t); };
        EXPECT_TRUE(drawsWhole(b, setCaption, b->Caption(), "button"));
    }
    for (TButton* topic : {form->Button1, form->Button3, form->Button4}) {
        click(topic);
        for (TLabel* l : {form->Label5, form->Label6})
            EXPECT_TRUE(labelDrawsWhole(l, "fraction"));
    }
    for (TLabel* l :
         {form->Label1, form->Label2, form->Label3, form->Label4, form->Label7, form->Label8,
          form->Label9, form->Label10, form->Label12, form->Label13, form->Label14, form->Label15})
        EXPECT_TRUE(labelDrawsWhole(l, "label"));
    // What the program writes into the result field at its longest, and the longest numbers the
    // worked examples type.
    const auto text = [](TEdit* e) { return [e](const QString& t) { e->setCaption(t); }; };
    for (const char* result : {" 2.80626776829963E+0305", " 2.30584300813995E+0018",
                               "большое число, однако!", "6402373705728000"})
        EXPECT_TRUE(
            drawsWhole(form->Edit3, text(form->Edit3), QString::fromUtf8(result), "result"));
    for (TEdit* field : {form->Edit1, form->Edit2})
        for (const char* typed : {"1020", "510"})
            EXPECT_TRUE(drawsWhole(field, text(field), QString::fromUtf8(typed), "field"));
}

// The formula and the calculator as the window shows them, for each topic: every label's text is
// seen whole as the label draws it, no neighbour over it, and a blank device pixel keeps it from
// every other label's text (the numerator, the bar and the denominator read apart).
TEST_F(WindowTest, FormulaPartsStandApart) {
    showWindow();
    const QRect area(24, 328, 184, 92);
    const std::vector<TLabel*> labels = {form->Label2, form->Label3, form->Label4,
                                         form->Label5, form->Label6, form->Label7,
                                         form->Label8, form->Label9, form->Label10};
    for (TButton* topic : {form->Button1, form->Button2, form->Button3, form->Button4}) {
        click(topic);
        SCOPED_TRACE(topic->Caption().toStdString());
        const auto w = std::size_t(qRound(area.width() * screenScale()));
        const auto h = std::size_t(qRound(area.height() * screenScale()));
        std::vector<int> owner(w * h, -1);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            TLabel* label = labels[i];
            if (!label->isVisible()) continue;
            const std::string name = label->Caption().trimmed().toStdString();
            const QImage together = shownInk(*form, label, area);
            EXPECT_TRUE(support::samePicture(together, ownInk(label, area), "panel",
                                             "\"" + name + "\" is covered"));
            ASSERT_EQ(std::size_t(together.width()), w);
            ASSERT_EQ(std::size_t(together.height()), h);
            for (std::size_t y = 0; y < h; ++y)
                for (std::size_t x = 0; x < w; ++x) {
                    if (together.pixel(int(x), int(y)) == 0xFFFFFFFFu) continue;
                    for (std::size_t ny = y ? y - 1 : 0; ny <= std::min(y + 1, h - 1); ++ny)
                        for (std::size_t nx = x ? x - 1 : 0; nx <= std::min(x + 1, w - 1); ++nx) {
                            const int near = owner[ny * w + nx];
                            ASSERT_TRUE(near < 0 || near == int(i))
                                << "\"" << name << "\" touches \""
                                << labels[std::size_t(near)]->Caption().trimmed().toStdString()
                                << "\" at device " << x << "," << y;
                        }
                    owner[y * w + x] = int(i);
                }
        }
    }
}
