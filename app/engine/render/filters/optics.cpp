// Lens-like effects: chromatic aberration, bulge and vignette.

#include "render/filters/kernels.h"
#include "render/filters/fresh_buffer.h"
#include "render/filters/pixel_rows.h"

#include <cmath>
#include <cstring>

namespace lumetra::filters {

// Red from the pixel s to the right, blue from the pixel s to the left (clamped at the borders),
// s = max(3, width div 300); green and alpha stay.
QByteArray chromaticAberration(QByteArray bytes, int width, int height, double)
{
    const int shift = std::max(3, width / 300);
    uint8_t *data = bytesOf(bytes);
    const qsizetype stride = static_cast<qsizetype>(width) * 4;
    parallelRows(width, height, [=](int y0, int y1) {
        std::vector<uint8_t> source(stride); // the row before it changes
        for (int y = y0; y < y1; ++y) {
            uint8_t *o = data + y * stride;
            std::memcpy(source.data(), o, stride);
            const uint8_t *s = source.data();
            for (int x = 0; x < width; ++x) {
                o[4 * x] = s[4 * std::min(x + shift, width - 1)];
                o[4 * x + 2] = s[4 * std::max(x - shift, 0) + 2];
                limitToAlpha(o + 4 * x);
            }
        }
    });
    return bytes;
}

// Inside the radius r = min side div 2 around the centre, a pixel at squared distance e samples the
// nearest pixel at (1 − 0.5 (r² − e) / r²)² times its offset; outside, it is unchanged.
QByteArray bulge(QByteArray bytes, int width, int height, double)
{
    const double radius = std::min(width, height) / 2;
    const double r2 = radius * radius;
    if (r2 <= 0)
        return bytes;
    const double cx = width / 2.0, cy = height / 2.0;
    QByteArray out = freshBuffer(bytes.size());
    const uint8_t *src = bytesOf(bytes);
    uint8_t *dst = bytesOf(out);
    parallelRows(width, height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const double dy = y + 0.5 - cy;
            for (int x = 0; x < width; ++x) {
                const double dx = x + 0.5 - cx;
                const double e = dx * dx + dy * dy;
                int sx = x, sy = y;
                if (e < r2) {
                    const double f0 = 1 - 0.5 * (r2 - e) / r2;
                    const double f = f0 * f0;
                    sx = std::clamp(static_cast<int>(std::floor(cx + dx * f)), 0, width - 1);
                    sy = std::clamp(static_cast<int>(std::floor(cy + dy * f)), 0, height - 1);
                }
                std::memcpy(dst + (static_cast<qsizetype>(y) * width + x) * 4,
                            src + (static_cast<qsizetype>(sy) * width + sx) * 4, 4);
            }
        }
    });
    return out;
}

// Towards opaque black at 90 % strength. The distance from the centre is measured in units of the
// shorter side (the same unit both ways, so the vignette is round); the darkening follows the
// smooth-step 3t² − 2t³ from 0.3 to 0.85 of it. Premultiplied, "towards opaque black" is the same
// pull on every channel: colours towards 0 and alpha towards 255.
QByteArray vignette(QByteArray bytes, int width, int height, double)
{
    const double cx = width / 2.0, cy = height / 2.0;
    const double unitLength = std::max(1, std::min(width, height));
    uint8_t *data = bytesOf(bytes);
    parallelRows(width, height, [&](int y0, int y1) {
        std::vector<float> amount(width);
        for (int y = y0; y < y1; ++y) {
            const float dy = static_cast<float>((y + 0.5 - cy) / unitLength);
            for (int x = 0; x < width; ++x) {
                const float dx = static_cast<float>((x + 0.5 - cx) / unitLength);
                const float t = std::clamp((std::sqrt(dx * dx + dy * dy) - 0.3f) / 0.55f, 0.0f, 1.0f);
                amount[x] = 0.9f * t * t * (3 - 2 * t);
            }
            uint8_t *p = data + static_cast<qsizetype>(y) * width * 4;
            for (int x = 0; x < width; ++x, p += 4) {
                const float keep = 1 - amount[x];
                p[0] = static_cast<uint8_t>(p[0] * keep + 0.5f);
                p[1] = static_cast<uint8_t>(p[1] * keep + 0.5f);
                p[2] = static_cast<uint8_t>(p[2] * keep + 0.5f);
                p[3] = static_cast<uint8_t>(p[3] + (255 - p[3]) * amount[x] + 0.5f);
            }
        }
    });
    return bytes;
}

} // namespace lumetra::filters
