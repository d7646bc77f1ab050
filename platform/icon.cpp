#include "platform/icon.h"

#include <QDir>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "platform/application.h"

namespace {

// Names are matched by hand: a wildcard filter would compile a regular expression, whose engine
// stays in memory.
QList<QSize> drawnIconSizes(const QString& folder) {
    QList<QSize> sizes;
    for (const QString& name : QDir(folder).entryList()) {
        if (!name.startsWith(QLatin1StringView("icon-")) ||
            !name.endsWith(QLatin1StringView(".png")) || name.contains(QLatin1StringView("@2x")))
            continue;
        const int size = QStringView(name).sliced(5, name.size() - 9).toInt();
        sizes << QSize(size, size);
    }
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    return sizes;
}

// Qt's own icon of the drawings; QIcon takes each "@2x" drawing with its size.
QIcon decodedIcon(const QString& folder) {
    QIcon icon;
    for (const QSize size : drawnIconSizes(folder))
        icon.addFile(QStringLiteral("%1/icon-%2.png").arg(folder).arg(size.width()));
    return icon;
}

class IconOfEverySize : public QIconEngine {
  public:
    explicit IconOfEverySize(QString folder) : folder_(std::move(folder)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        decoded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    // In device pixels, as QIcon asks its engine: at a device pixel ratio of 1 QIcon passes the
    // size on unchanged.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // At a device pixel ratio above 1 QIcon asks for the device size and the ratio. The window
    // system asks for each drawn size at the screen's scale: that drawing is read as it stands.
    // Qt's own icon would give the same pixels but keep each in the pixmap cache for the whole
    // run (1.4 MB at 200 %), so it answers only the other questions.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        const int logical = qRound(size.width() / scale);
        if (mode == QIcon::Normal && state == QIcon::Off && (scale == 1 || scale == 2) &&
            size.width() == size.height() && logical * scale == size.width() &&
            drawnIconSizes(folder_).contains(QSize(logical, logical))) {
            const QString name =
                scale == 2 ? QStringLiteral("%1/icon-%2@2x.png") : QStringLiteral("%1/icon-%2.png");
            return QPixmap::fromImage(QImage(name.arg(folder_).arg(logical)));
        }
        return decoded().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return mode == QIcon::Normal && state == QIcon::Off ? drawnIconSizes(folder_)
                                                            : QList<QSize>();
    }
    QIconEngine* clone() const override { return new IconOfEverySize(folder_); }
    QString key() const override { return QStringLiteral("xelt2009-icon"); }
    bool isNull() override { return false; }

  private:
    // Decoded on the first question and dropped, with what it cached, when the event loop next
    // turns, so that the questions of one window creation decode once.
    const QIcon& decoded() {
        if (!decoded_->has_value()) {
            *decoded_ = decodedIcon(folder_);
            QTimer::singleShot(0, [held = std::weak_ptr(decoded_)] {
                const auto icon = held.lock();
                if (!icon) return;
                icon->reset();
                QPixmapCache::clear();
                // The largest drawings were carved out of the heap.
                giveBackFreedMemory();
            });
        }
        return **decoded_;
    }

    QString folder_;
    std::shared_ptr<std::optional<QIcon>> decoded_ = std::make_shared<std::optional<QIcon>>();
};

}  // namespace

QIcon iconOfEverySize(const QString& folder) { return QIcon(new IconOfEverySize(folder)); }
