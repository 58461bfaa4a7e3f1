/*
 * Feeds decodeJpeg good, broken and oversized data and checks the returned QImage together with
 * the error text. The bytes come from resource, which reads the shipped pictures, from withSize,
 * which patches the logo's header, and from progressive, which compresses a generated picture in
 * memory with libjpeg. Qt Test runs a _data slot first and then the slot of the same name once per
 * row. A failure must give a null image and a reason starting with "JPEG: ", a success an empty
 * reason.
 */
#include "core/Jpeg.h"
#include "MakerInfo.h"

#include <QFile>
#include <QTest>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

QByteArray resource(const QString &path)
{
    QFile file(path);
    // A path that cannot be opened gives an empty array, which shippedPictures checks for before
    // it indexes the bytes.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The logo with the frame header's height and width replaced.
QByteArray withSize(QByteArray jpeg, quint16 width, quint16 height)
{
    // The marker is followed by a two-byte length and the sample precision, so the height starts
    // at offset 5 and the width at 7, high byte first: 60000 is 0xEA60, stored as EA, then 60.
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    if (sof < 0)
        return {};
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

// A progressive JPEG of a plain picture: libjpeg's usual ten scans, or one
// scan for every AC coefficient of every component, 190 in all.
QByteArray progressive(bool scanPerCoefficient)
{
    const int width = 64, height = 48;
    std::vector<unsigned char> pixels(std::size_t(width * height * 3));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>((i * 7) % 251);

    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Given a null buffer and size 0, libjpeg allocates the output itself. Destroying the
    // compressor does not release it, so it is copied into data and then freed by hand.
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    std::vector<jpeg_scan_info> scans;
    if (scanPerCoefficient) {
        // The DC coefficients of all three components share one scan. A progressive AC scan may
        // hold just one component, so 3 x 63 = 189 more follow.
        scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
        for (int component = 0; component < 3; ++component) {
            for (int k = 1; k < 64; ++k)
                scans.push_back({1, {component, 0, 0, 0}, k, k, 0, 0});
        }
        // libjpeg keeps this pointer, so scans has to outlive the compression. It is set after
        // jpeg_set_defaults, which clears the scan script.
        info.scan_info = scans.data();
        info.num_scans = int(scans.size());
    } else {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &pixels[std::size_t(info.next_scanline) * width * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray data(reinterpret_cast<const char *>(out), qsizetype(outSize));
    std::free(out);
    return data;
}

} // namespace

class TestJpeg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shippedPictures_data();
    void shippedPictures();
    void badPictures_data();
    void badPictures();
    void progressiveScans();
};

void TestJpeg::shippedPictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("logo") << MakerLogoPicture << QSize(447, 249);
    QTest::newRow("emblem") << MakerEmblemPicture << QSize(107, 98);
}

void TestJpeg::shippedPictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QByteArray data = resource(path);
    QVERIFY(!data.isEmpty());
    // Baseline (SOF0) with 8-bit samples and three components.
    const qsizetype sof = data.indexOf("\xFF\xC0");
    QVERIFY(sof > 0);
    QCOMPARE(int(quint8(data[sof + 4])), 8);
    QCOMPARE(int(quint8(data[sof + 9])), 3);
    QVERIFY(data.indexOf("JFIF") > 0);

    // Filled beforehand, so that the isEmpty check below proves that a success clears the text.
    QString error = u"unset"_s;
    const QImage image = decodeJpeg(data, &error);
    QCOMPARE(image.size(), size);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The maker's pictures are drawn on white.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
}

void TestJpeg::badPictures_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray logo = resource(MakerLogoPicture);
    QByteArray damaged = logo;
    // An end-of-image marker in the middle of the picture data.
    damaged.replace(logo.size() / 2, 2, "\xFF\xD9");

    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("not a JPEG") << "GIF89a, not what it seems"_ba;
    QTest::newRow("only the start marker") << "\xFF\xD8"_ba;
    QTest::newRow("header only") << logo.left(300);
    QTest::newRow("truncated to half") << logo.left(logo.size() / 2);
    QTest::newRow("cut one byte short of the end") << logo.left(logo.size() - 3);
    QTest::newRow("an end marker in the middle") << damaged;
    QTest::newRow("no width") << withSize(logo, 0, 249);
    // Both sides fit the header's 16 bits, yet the picture would have 3.6 billion pixels, some
    // 14.4 GB at four bytes each.
    QTest::newRow("too large to decode") << withSize(logo, 60000, 60000);
}

void TestJpeg::badPictures()
{
    QFETCH(QByteArray, data);
    QString error;
    const QImage image = decodeJpeg(data, &error);
    QVERIFY(image.isNull());
    QVERIFY(error.startsWith(u"JPEG: "_s));
    // The prefix is six characters long, so at least three more have to follow it.
    QVERIFY(error.size() > 8);
    // Without asking for the reason, too.
    QVERIFY(decodeJpeg(data).isNull());
}

// A few scans decode; a flood of them, which would keep the decoder busy on
// a large picture, is refused.
void TestJpeg::progressiveScans()
{
    QString error;
    QCOMPARE(decodeJpeg(progressive(false), &error).size(), QSize(64, 48));
    QVERIFY(error.isEmpty());
    QVERIFY(decodeJpeg(progressive(true), &error).isNull());
    QVERIFY2(error.contains(u"scans"_s), qPrintable(error));
}

QTEST_APPLESS_MAIN(TestJpeg)
#include "tst_jpeg.moc"
