// The decoder's own reading of a JPEG's scans, kept apart from the codec that decodes the picture:
// only its warnings are of interest here.

#include "codecs/file_integrity.h"

#include <csetjmp>
#include <cstdio>
// clang-format off: jpeglib.h needs the declarations of stdio.h first.
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace lumetra {

namespace {

struct ScanErrors {
    jpeg_error_mgr manager; // first: libjpeg hands back a pointer to it
    std::jmp_buf exit;
};

[[noreturn]] void stop(j_common_ptr info) { std::longjmp(reinterpret_cast<ScanErrors *>(info->err)->exit, 1); }

// A warning that the data ended before the picture did (the decoder goes on with grey); other
// warnings (stray bytes between segments) leave the picture whole.
void onMessage(j_common_ptr info, int level)
{
    const int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC))
        stop(info);
}

void quiet(j_common_ptr) {}

// Runs the decoder over every scan at one eighth of the size, the cheapest reading that still
// decodes all of the entropy-coded data. No C++ object lives across the jump.
bool decodesToTheEnd(jpeg_decompress_struct &info, ScanErrors &errors, const QByteArray &bytes, JSAMPROW row,
                     size_t rowBytes)
{
    if (setjmp(errors.exit))
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), (unsigned long)(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = 8;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.out_color_space = JCS_GRAYSCALE;
    if (info.jpeg_color_space != JCS_YCbCr && info.jpeg_color_space != JCS_GRAYSCALE)
        info.out_color_space = info.jpeg_color_space; // no conversion needed to read the data
    jpeg_calc_output_dimensions(&info);
    if (size_t(info.output_width) * size_t(info.out_color_components) > rowBytes)
        return false; // larger than any picture we open
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, &row, 1);
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

bool jpegScansAreComplete(const QByteArray &bytes)
{
    jpeg_decompress_struct info{};
    ScanErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = stop;
    errors.manager.emit_message = onMessage;
    errors.manager.output_message = quiet;
    // One eighth of the largest side we open, times the most components a JPEG has.
    unsigned char row[(16384 / 8 + 8) * 4];
    const bool complete = decodesToTheEnd(info, errors, bytes, row, sizeof row);
    jpeg_destroy_decompress(&info);
    return complete;
}

} // namespace lumetra
