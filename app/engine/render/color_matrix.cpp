#include "render/color_matrix.h"

#include "models/image.h"
#include "render/parallel.h"
#include "render/simd.h"

#include <algorithm>

namespace lumetra {

namespace {

LUMETRA_HOT_LOOP void matrixRow(uchar *p, int n, const float *m)
{
    for (int i = 0; i < n; ++i, p += 4) {
        const float a = p[3];
        const float un = a > 0 ? 255.f / a : 0.f;
        const float in[4] = {p[0] * un, p[1] * un, p[2] * un, a};
        float out[4];
        for (int r = 0; r < 4; ++r)
            out[r] = std::clamp(m[r * 5] * in[0] + m[r * 5 + 1] * in[1] + m[r * 5 + 2] * in[2]
                                    + m[r * 5 + 3] * in[3] + m[r * 5 + 4],
                                0.f, 255.f);
        const float pre = out[3] * (1.f / 255.f);
        for (int c = 0; c < 3; ++c)
            p[c] = uchar(out[c] * pre + 0.5f);
        p[3] = uchar(out[3] + 0.5f);
    }
}

} // namespace

void applyColorMatrix(QImage &buffer, const ColorMatrix &matrix)
{
    if (buffer.isNull())
        return;
    if (buffer.format() != Image::kFormat)
        buffer.convertTo(Image::kFormat);
    float m[20];
    for (int i = 0; i < 20; ++i)
        m[i] = float(matrix[size_t(i)]);
    uchar *bits = buffer.bits();
    const qsizetype stride = buffer.bytesPerLine();
    const int w = buffer.width();
    parallelForPixels(buffer.height(), w, [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            matrixRow(bits + y * stride, w, m);
    });
}

} // namespace lumetra
