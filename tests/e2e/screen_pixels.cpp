// screen_pixels: writes the screen as the X server holds it, as a PPM picture on stdout.
// One GetImage of the root window reads the server's own screen pixels, so a window whose paint
// never reached the screen shows as what is there instead. The usual tools do not read it so:
// `import -window root` composes its picture from each window's contents, whether they reached
// the screen or not, and `xwd -root` shows a Qt window drawn over another as black (its windows
// have a colormap of their own) where the screen itself, and Xvfb's framebuffer, hold it drawn.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <vector>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("screen_pixels: cannot open the display\n", stderr);
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes screen{};
    XGetWindowAttributes(display, root, &screen);
    XImage* image = XGetImage(display, root, 0, 0, unsigned(screen.width), unsigned(screen.height),
                              AllPlanes, ZPixmap);
    if (!image) {
        std::fputs("screen_pixels: cannot read the screen\n", stderr);
        return 1;
    }
    std::printf("P6\n%d %d\n255\n", screen.width, screen.height);
    std::vector<unsigned char> row(std::size_t(screen.width) * 3);
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            row[std::size_t(x) * 3] = (pixel & image->red_mask) >> __builtin_ctzl(image->red_mask);
            row[std::size_t(x) * 3 + 1] =
                (pixel & image->green_mask) >> __builtin_ctzl(image->green_mask);
            row[std::size_t(x) * 3 + 2] =
                (pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask);
        }
        std::fwrite(row.data(), 1, row.size(), stdout);
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
