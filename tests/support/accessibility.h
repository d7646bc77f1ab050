#pragma once

#include <QAccessible>
#include <QObject>
#include <QPointer>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <ostream>
#include <vector>

// Test failures show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Turns Qt's accessibility on as a listening screen reader does, and records the events that it
// would hear, in place of the platform's bridge. Off again when it goes.
class AccessibilityRecorder {
  public:
    struct Heard {
        QAccessible::Event type;
        QPointer<QObject> object;
        QString inserted;   // the text a text update or insertion brings, or an announcement's
        QString removed;    // the text a text update or removal takes away
        int position = -1;  // where a text update or removal is
    };

    AccessibilityRecorder() {
        heard().clear();
        QAccessible::installUpdateHandler(&record);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    }
    ~AccessibilityRecorder() {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    }

    const std::vector<Heard>& events() const { return heard(); }
    void clear() { heard().clear(); }
    bool heardFrom(QObject* object, QAccessible::Event type) const {
        for (const Heard& h : heard())
            if (h.object == object && h.type == type) return true;
        return false;
    }

  private:
    static std::vector<Heard>& heard() {
        static std::vector<Heard> events;
        return events;
    }
    static void record(QAccessibleEvent* event) {
        QString inserted, removed;
        int position = -1;
        if (event->type() == QAccessible::TextUpdated) {
            const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
            inserted = update->textInserted();
            removed = update->textRemoved();
            position = update->changePosition();
        }
        if (event->type() == QAccessible::TextRemoved) {
            removed = static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
            position = static_cast<QAccessibleTextRemoveEvent*>(event)->changePosition();
        }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement)
            inserted = static_cast<QAccessibleAnnouncementEvent*>(event)->message();
#endif
        heard().push_back({event->type(), event->object(), inserted, removed, position});
    }
};
