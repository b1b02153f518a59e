#include "render/color_matrix.h"

#include "models/image.h"
#include "render/parallel.h"
#include "render/simd.h"

#include <algorithm>

namespace lumetra {

namespace {

// Where each channel of an RGBA8888 pixel (bytes R, G, B, A in memory) lies in its 32-bit word.
constexpr int kShiftR = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 0 : 24;
constexpr int kShiftG = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 8 : 16;
constexpr int kShiftB = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 16 : 8;
constexpr int kShiftA = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 24 : 0;

// One pixel per word with the channels in scalars, so that the compiler runs many pixels at once
// (arrays per pixel kept it to one).
LUMETRA_HOT_LOOP void matrixRow(quint32 *row, int n, const float *m)
{
    const float m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3], m4 = m[4];
    const float m5 = m[5], m6 = m[6], m7 = m[7], m8 = m[8], m9 = m[9];
    const float m10 = m[10], m11 = m[11], m12 = m[12], m13 = m[13], m14 = m[14];
    const float m15 = m[15], m16 = m[16], m17 = m[17], m18 = m[18], m19 = m[19];
    for (int i = 0; i < n; ++i) {
        const quint32 v = row[i];
        const float a = float((v >> kShiftA) & 0xFF);
        const float un = a > 0 ? 255.f / a : 0.f;
        const float r = float((v >> kShiftR) & 0xFF) * un;
        const float g = float((v >> kShiftG) & 0xFF) * un;
        const float b = float((v >> kShiftB) & 0xFF) * un;
        const float outR = std::clamp(m0 * r + m1 * g + m2 * b + m3 * a + m4, 0.f, 255.f);
        const float outG = std::clamp(m5 * r + m6 * g + m7 * b + m8 * a + m9, 0.f, 255.f);
        const float outB = std::clamp(m10 * r + m11 * g + m12 * b + m13 * a + m14, 0.f, 255.f);
        const float outA = std::clamp(m15 * r + m16 * g + m17 * b + m18 * a + m19, 0.f, 255.f);
        const float pre = outA * (1.f / 255.f);
        row[i] = quint32(int(outR * pre + 0.5f)) << kShiftR | quint32(int(outG * pre + 0.5f)) << kShiftG
                 | quint32(int(outB * pre + 0.5f)) << kShiftB | quint32(int(outA + 0.5f)) << kShiftA;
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
            matrixRow(reinterpret_cast<quint32 *>(bits + y * stride), w, m);
    });
}

} // namespace lumetra
