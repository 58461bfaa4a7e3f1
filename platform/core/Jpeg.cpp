#include "core/Jpeg.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace platform {

namespace {

// libjpeg's default error exit ends the process; this one jumps back to the
// decoder with the message.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

void errorExit(j_common_ptr info)
{
    auto *manager = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->escape, 1);
}

void noOutput(j_common_ptr)
{}

// A progressive picture may hold any number of scans, each a pass over the
// whole picture: a few hundred bytes can keep the decoder busy for minutes.
constexpr int maxScans = 100;

void limitScans(j_common_ptr info)
{
    auto *decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->is_decompressor && decompress->input_scan_number > maxScans) {
        auto *manager = reinterpret_cast<ErrorManager *>(info->err);
        std::snprintf(manager->message, sizeof manager->message, "more than %d scans", maxScans);
        std::longjmp(manager->escape, 1);
    }
}

// Everything between setjmp and a jump is plain data, so that the jump skips
// no destructor. Returns false with the message in manager on failure.
bool decodeInto(const unsigned char *bytes, unsigned long size, QImage &image,
                ErrorManager &manager, jpeg_decompress_struct &info, jpeg_progress_mgr &progress,
                JpegFormat &format)
{
    if (setjmp(manager.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_mem_src(&info, bytes, size);
    jpeg_read_header(&info, TRUE);
    format.width = int(info.image_width);
    format.height = int(info.image_height);
    format.components = info.num_components;
    format.precision = info.data_precision;
    format.jfif = info.saw_JFIF_marker;
    format.baseline = !info.progressive_mode && !info.arith_code;
    if (info.image_width > unsigned(maxJpegSide) || info.image_height > unsigned(maxJpegSide)) {
        std::snprintf(manager.message, sizeof manager.message, "picture of %ux%u is too large",
                      info.image_width, info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Straight into QImage's 32-bit layout: blue, green, red, padding.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);

    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (image.isNull()) {
        std::snprintf(manager.message, sizeof manager.message, "out of memory");
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    // libjpeg only warns about data that ends early or is damaged, and makes
    // up the rest; a picture like that is not the one that was meant.
    const long warnings = manager.base.num_warnings;
    if (warnings > 0) {
        std::snprintf(manager.message, sizeof manager.message, "picture is truncated or corrupt");
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QImage decodeJpeg(const QByteArray &data, QString *error, JpegFormat *format)
{
    if (data.isEmpty()) {
        if (error)
            *error = QStringLiteral("JPEG: no data");
        return QImage();
    }
    ErrorManager manager{};
    jpeg_decompress_struct info{};
    jpeg_progress_mgr progress{};
    progress.progress_monitor = limitScans;
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = errorExit;
    manager.base.output_message = noOutput;

    QImage image;
    JpegFormat coded;
    const bool ok =
        decodeInto(reinterpret_cast<const unsigned char *>(data.constData()),
                   static_cast<unsigned long>(data.size()), image, manager, info, progress, coded);
    if (format)
        *format = coded;
    if (!ok) {
        if (error)
            *error = QStringLiteral("JPEG: ") + QString::fromLocal8Bit(manager.message);
        return QImage();
    }
    if (error)
        error->clear();
    return image;
}

} // namespace platform
