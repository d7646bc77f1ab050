#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegion>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "raster/bitmap.h"
#include "raster/canvas.h"
#include "raster/colors.h"

// The controls of the window, over Qt widgets. What they add to Qt: an integer Tag for the
// program's state, positions in unscaled pixels, the layout's font faces, and the mouse rule that a
// control takes the movement over it instead of passing it on to the form.
// Names in PascalCase (Tag, Left, Caption, Canvas, Pixels, TextOut, OnClick ...) are the properties
// and events of the desktop library the program was written for, read as Name() and set as
// setName(); names in camelCase are this layer's own helpers or Qt's.
using TObject = QObject;

template <class Widget>
class TControlOf : public Widget {
  public:
    // A control takes the pointer's movement over it: nothing reaches the form beneath.
    explicit TControlOf(QWidget* parent) : Widget(parent) {
        this->setAttribute(Qt::WA_NoMousePropagation);
    }

    int Tag = 0;

    int Left() const { return this->x(); }
    int Top() const { return this->y(); }
    int Width() const { return this->width(); }
    int Height() const { return this->height(); }
    void setLeft(int v) { this->move(v, this->y()); }
    void setTop(int v) { this->move(this->x(), v); }
    void setWidth(int v) { this->resize(v, this->height()); }
    void setHeight(int v) { this->resize(this->width(), v); }
    // Whether the control shows once its window does.
    bool Visible() const { return this->isVisibleTo(this->parentWidget()); }

    // A face of the layout, its height in pixels and its colour.
    void setFace(std::string_view face, int pixels, TColor color);
    const std::string& FaceName() const { return face_; }
    int FacePixels() const { return pixels_; }
    TColor FontColor() const { return fontColor_; }

  private:
    std::string face_ = "MS Sans Serif";
    int pixels_ = 11;
    TColor fontColor_ = clWindowText;
};

// A picture a control paints from, with the canvas that draws into it. The canvas is made on first
// use; each time it turns dirty, the control's repaint runs once, after the running handler, with
// what changed since.
class CanvasPicture {
  public:
    using Repaint = std::function<void(const std::vector<PixelRect>& changed)>;

    const TBitmap& bitmap() const { return bitmap_; }
    // Drops the canvas of the picture it replaces.
    void set(TBitmap bitmap);
    TCanvas& canvas(QObject* owner, bool antialiasText, Repaint repaint);
    // Forgets what changed, for a control about to repaint whole.
    void forgetChanges();

  private:
    TBitmap bitmap_;
    std::unique_ptr<TCanvas> canvas_;
    Repaint repaint_;
};

// Opaque one-line text that sizes itself to its caption. Its Canvas draws onto the label's face at
// the screen's scale and keeps what was drawn, so a repaint shows it again.
// The caption's ink stays whole inside the label: a size set in code may be another face's, and at
// a fine scale a face's ink may reach a device pixel past what its metrics say.
class TLabel : public TControlOf<QWidget> {
    Q_OBJECT

  public:
    explicit TLabel(QWidget* parent);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    TColor Color() const { return color_; }
    void setColor(TColor color);
    TCanvas& Canvas();
    // The face the caption was last drawn in: the label's own, narrowed where its ink was wider
    // than the label.
    QFont captionFont() const { return fit_.font; }

  protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // Where and in which face the caption is drawn, for one size, scale and device phase.
    struct Fit {
        QString caption;
        QFont face;
        QSize size;
        QPointF origin;  // the label's top left corner in device pixels, less whole pixels
        double scale = 0;
        QRegion covered;  // device pixels of the controls over the label
        QFont font;
        QPointF offset;  // logical, whole device pixels
    };

    void autoSize();
    // Whether the fit changed.
    bool fitCaption(double scale, QPointF origin);
    QRegion coveredBySiblings(double scale, QPointF origin) const;

    QString caption_;
    TColor color_ = clBtnFace;
    CanvasPicture surface_;
    Fit fit_;
};

// Space, Enter and the keypad's Enter press the focused button.
class TButton : public TControlOf<QPushButton> {
  public:
    explicit TButton(QWidget* parent);
    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    std::function<void()> OnClick;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TEdit : public TControlOf<QLineEdit> {
    Q_OBJECT

  public:
    explicit TEdit(QWidget* parent);
    QString Text() const { return text(); }
    // A text set by the program shows from its start, the caret before its first character.
    void setCaption(const QString& caption);
    std::function<void()> OnChange;

    // Narrows the face, down to 70 %, so that a text longer than the field still shows whole.
    void setFitText(bool on);
    // Where the field lays out its text, in its own pixels.
    QRect textArea() const;

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    void fitText();
    bool fit_ = false;
};

// Multi-line text with a vertical scroll bar always shown and lines wrapped at the width.
class TMemo : public TControlOf<QPlainTextEdit> {
    Q_OBJECT

  public:
    explicit TMemo(QWidget* parent);
    void setLines(const QStringList& lines);
    QStringList Lines() const;

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// A picture, drawn at its own size from the top-left corner or, with Stretch, scaled to the
// control. Without a picture it draws nothing and what lies beneath shows through; the first use
// of its Canvas gives it a white picture of the control's size at the screen's scale, painted
// one to one onto device pixels.
class TImage : public TControlOf<QWidget> {
    Q_OBJECT

  public:
    explicit TImage(QWidget* parent);

    bool Stretch() const { return stretch_; }
    void setStretch(bool on);
    bool hasPicture() const { return !picture_.bitmap().empty(); }
    const TBitmap& Picture() const { return picture_.bitmap(); }
    void setPicture(TBitmap picture);
    // A picture file; on a screen scaled above 1, its "name@2x" version where there is one, as Qt
    // names them. Pictures without one keep their own resolution.
    void loadPicture(const QString& path);
    TCanvas& Canvas();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QRect toControl(const PixelRect& r) const;
    bool fitOpaque();
    void paintStretched(QPainter& painter, const QRect& area);

    bool stretch_ = false;
    CanvasPicture picture_;
};

// A surface that draws nothing; it only takes the pointer's movement over it.
class TPaintBox : public TControlOf<QWidget> {
    Q_OBJECT

  public:
    explicit TPaintBox(QWidget* parent);
};
