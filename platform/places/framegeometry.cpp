// Frames kept on screens and on monitors, and the screen a window is placed on.
#include "platform/places/framegeometry.h"

#include <QRegion>

#include <algorithm>
#include <limits>
#include <numeric>

namespace kadrelo::platform {

QPoint keptOnScreen(const QRect& frame, const QRect& area)
{
    // Along each axis: no further than the last start that still fits, and, for
    // a frame longer than the area, never before the area's start.
    const auto along = [](int start, int length, int areaStart, int areaLength) {
        return std::max(areaStart, std::min(start, areaStart + areaLength - length));
    };
    return {along(frame.x(), frame.width(), area.x(), area.width()),
            along(frame.y(), frame.height(), area.y(), area.height())};
}

qsizetype placingScreen(const QList<QRect>& screens, qsizetype primary,
                        std::optional<QPoint> mainCentre)
{
    if (!mainCentre) {
        return primary;
    }
    // How far the centre lies outside an area, squared; none inside it.
    const auto distance = [&mainCentre](const QRect& area) {
        const auto beyond = [](int at, int first, int last) {
            return static_cast<qint64>(std::max({0, first - at, at - last}));
        };
        const qint64 x = beyond(mainCentre->x(), area.left(), area.right());
        const qint64 y = beyond(mainCentre->y(), area.top(), area.bottom());
        return x * x + y * y;
    };
    qsizetype nearest = primary;
    qint64 nearestDistance = primary >= 0 && primary < screens.size()
                                 ? distance(screens[primary])
                                 : std::numeric_limits<qint64>::max();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const qint64 d = distance(screens[i]);
        if (d < nearestDistance) {
            nearest = i;
            nearestDistance = d;
        }
    }
    return nearest;
}

std::optional<QPoint> keptOnMonitors(const QRect& frame, const QList<QRect>& monitors)
{
    const QRegion covered = std::accumulate(
        monitors.begin(), monitors.end(), QRegion(),
        [](const QRegion& region, const QRect& monitor) { return region.united(monitor); });
    if (monitors.isEmpty() || QRegion(frame).subtracted(covered).isEmpty()) {
        return std::nullopt;
    }
    std::optional<QPoint> nearest;
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (const QRect& monitor : monitors) {
        const QPoint to = keptOnScreen(frame, monitor);
        const QPoint by = to - frame.topLeft();
        const qint64 distance = qint64(by.x()) * by.x() + qint64(by.y()) * by.y();
        if (distance < nearestDistance) {
            nearest = to;
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace kadrelo::platform
