/*
 * Rounds real rectangles and lengths outward to whole pixels, clamping before the int conversion,
 * which is undefined for out-of-range doubles.
 */
#include "render/device_rect.h"

#include <algorithm>
#include <cmath>

namespace lumetra {

namespace {

double held(double v) { return std::clamp(v, -kDeviceLimit, kDeviceLimit); }

} // namespace

QRect alignedDeviceRect(const QRectF &rect)
{
    const double left = rect.left(), top = rect.top(), right = rect.right(), bottom = rect.bottom();
    // NaN would pass through the clamp into the int conversion.
    if (std::isnan(left) || std::isnan(top) || std::isnan(right) || std::isnan(bottom) || !(right > left) ||
        !(bottom > top))
        return {};
    const int l = int(std::floor(held(left))), t = int(std::floor(held(top)));
    const int r = int(std::ceil(held(right))), b = int(std::ceil(held(bottom)));
    // Edges both beyond the same limit clamp to one value.
    if (r <= l || b <= t)
        return {};
    // QRect corners are inclusive: 0.2 to 2.5 gives l = 0, r = 3, so right() is 2.
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

int devicePixels(double length)
{
    if (!(length > 0))
        return 0;
    return int(std::ceil(std::min(length, kDeviceLimit)));
}

QRect grownDeviceRect(const QRect &rect, int margin)
{
    if (rect.isEmpty())
        return rect;
    // Takes 64-bit sums, so a huge margin cannot overflow before clamping.
    auto hold = [](qint64 v) { return int(std::clamp<qint64>(v, -(1 << 28), 1 << 28)); };
    return QRect(QPoint(hold(qint64(rect.left()) - margin), hold(qint64(rect.top()) - margin)),
                 QPoint(hold(qint64(rect.right()) + margin), hold(qint64(rect.bottom()) + margin)));
}

} // namespace lumetra
