#pragma once

#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <string_view>

#include "raster/colors.h"

using TShiftState = Qt::KeyboardModifiers;

// The top-level window. Its controls live on a client surface inside a scroll area, which shows
// scroll bars once the window is smaller than the area the controls cover; positions are client
// pixels and never move when the window grows. The form hears the pointer only over the bare
// surface, and while the left button pressed there is held.
class TForm : public QWidget {
    Q_OBJECT

  public:
    TForm();

    QWidget* client() const;

    std::function<void(TShiftState, int x, int y)> OnMouseMove;

    // Qt names a minimised window by its icon text: the same, so that the window keeps its name
    // and a screen reader hears it come back on a restore.
    void setCaption(const QString& caption) {
        setWindowTitle(caption);
        setWindowIconText(caption);
    }
    void setColor(TColor color);
    void setFace(std::string_view face, int pixels);
    // Outer position and size of the window, frame included, kept whole on the screen's free
    // area, then and whenever that area changes. Until a window manager has framed the window (or
    // where none does) its client area takes the frameless size.
    void placeWindow(const QRect& outer, const QSize& frameless);
    // The scroll range: everything the controls cover, from the client's origin.
    void fitScrollRange();

    // Whether the window shows on the screen: shown, not minimised, and exposed as the platform
    // reports it (on X11 an unmapped or iconified window is not; Wayland tells less).
    bool Exposed() const;
    // Called whenever that may have changed, before the window is painted on showing again.
    std::function<void()> OnExposedChange;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Surface;
    // Places the window anew by the rule of placeWindow on the free area of `screen`.
    void keepWhole(const QScreen* screen);
    // Keeps the window whole on the free area of the screen it is on, as that area changes.
    void followScreen(QScreen* screen);
    QRect home_;  // the designed rectangle, where the user last put it
    QSize designedFrameless_;
    QMetaObject::Connection screenArea_;
    QRect outer_;
    bool framed_ = false;
    bool watchingExposure_ = false;
    QScrollArea* scroll_;
    Surface* surface_;
};
