#include "Jpeg.h"
#include "MakerInfo.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray resource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The logo with the frame header's height and width replaced.
QByteArray withSize(QByteArray jpeg, quint16 width, quint16 height)
{
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    if (sof < 0)
        return {};
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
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
    QTest::newRow("too large to decode") << withSize(logo, 60000, 60000);
}

void TestJpeg::badPictures()
{
    QFETCH(QByteArray, data);
    QString error;
    const QImage image = decodeJpeg(data, &error);
    QVERIFY(image.isNull());
    QVERIFY(error.startsWith(u"JPEG: "_s));
    QVERIFY(error.size() > 8);
    // Without asking for the reason, too.
    QVERIFY(decodeJpeg(data).isNull());
}

QTEST_APPLESS_MAIN(TestJpeg)
#include "tst_jpeg.moc"
