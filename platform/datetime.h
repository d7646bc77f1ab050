#pragma once

#include <cstdint>
#include <string>

// Today's local date written in the user's short date format (the locale of LC_ALL, LC_TIME or
// LANG), as the desktop's other programs write it. Cheap enough for every tick: it is written
// again only when it can have changed.
std::string ShortDateToday();
// Makes the next ShortDateToday write the text afresh: the zone or the format may have changed.
void ForgetShortDate();

// One local day: the wall-clock span it covers and its number (Julian day).
struct LocalDay {
    std::int64_t beginMs, endMs;  // [begin, end), milliseconds since the epoch
    std::int64_t number;
};

// The short date text of today, kept between calls. It is written again when the wall clock leaves
// the day the text belongs to (local midnight, or the clock set to another day: seen at once), or
// when a look once a second finds the instant in another day of the zone now in effect or another
// short date format (a zone or locale change). Between looks a call only reads two clocks, and a
// look that finds the zone's offset and the format as they were asks no day of the system.
class ShortDateCache {
  public:
    // What the cache asks of the system; tests give it a fake one.
    class System {
      public:
        virtual ~System() = default;
        // Milliseconds since the epoch, as the wall clock reads; it may be set back and forth.
        virtual std::int64_t wallMs() = 0;
        // Milliseconds of a clock that is never set.
        virtual std::int64_t steadyMs() = 0;
        // The local day holding an instant, in the time zone now in effect.
        virtual LocalDay dayAt(std::int64_t wallMs) = 0;
        // The zone's offset from UTC at an instant, in seconds: far cheaper than the day.
        virtual int offsetAt(std::int64_t wallMs) = 0;
        // Names the short date format now in effect: the same name, the same texts.
        virtual std::string formatName() = 0;
        virtual std::string format(const LocalDay& day) = 0;
    };

    explicit ShortDateCache(System& system) : system_(system) {}

    const std::string& text();
    // The next text() looks again at once.
    void forget() { known_ = false; }

  private:
    void look(std::int64_t wall, std::int64_t steady);

    System& system_;
    bool known_ = false;
    LocalDay day_{};
    int offset_ = 0;
    std::int64_t nextLookMs_ = 0;
    std::string formatName_;
    std::string text_;
};

// The system's clocks, its time zone (TZ or /etc/localtime, read again on each look) and Qt's
// system locale.
class SystemDates : public ShortDateCache::System {
  public:
    std::int64_t wallMs() override;
    std::int64_t steadyMs() override;
    LocalDay dayAt(std::int64_t wallMs) override;
    int offsetAt(std::int64_t wallMs) override;
    std::string formatName() override;
    std::string format(const LocalDay& day) override;
};
