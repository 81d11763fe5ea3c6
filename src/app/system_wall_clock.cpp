/*
 * Reads the computer's clock through Qt and keeps only the time of day, to the millisecond,
 * without the date.
 */
#include "app/system_wall_clock.h"

#include <QDateTime>

namespace mombaro {
namespace {

TimeOfDay timeOf(const QTime& t) { return {t.hour(), t.minute(), t.second(), t.msec()}; }

} // namespace

TimeOfDay SystemWallClock::utcNow() { return timeOf(QDateTime::currentDateTimeUtc().time()); }

TimeOfDay SystemWallClock::localNow() { return timeOf(QDateTime::currentDateTime().time()); }

} // namespace mombaro
