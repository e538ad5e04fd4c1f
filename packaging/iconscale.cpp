// Build-time tool: turns the 32 x 32 pixel-art icon into larger PNGs by
// nearest-neighbour scaling, so it stays crisp, and into a 16-colour .ico.
//   kadrelo_iconscale png SOURCE.xpm SIZE OUTPUT.png
//   kadrelo_iconscale ico SOURCE.xpm OUTPUT.ico
#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// The sixteen colours of the classic 4-bit palette; the icon uses black, bright
// green and bright blue among them.
constexpr std::array<QRgb, 16> palette16{
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};

int paletteIndex(QRgb colour)
{
    const auto found = std::find(palette16.begin(), palette16.end(), colour | 0xff000000);
    return found != palette16.end() ? static_cast<int>(found - palette16.begin()) : -1;
}

void putLittleEndian(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

// One 4-bit image in an icon file: header, directory entry, bitmap header,
// palette, the colour rows bottom-up, and an all-opaque mask.
bool writeIco(const QImage& image, const QString& path)
{
    const int size = image.width();
    const int colourRowBytes = ((size * 4 + 31) / 32) * 4;
    const int maskRowBytes = ((size + 31) / 32) * 4;
    const int bitmapBytes = 40 + 16 * 4 + (colourRowBytes + maskRowBytes) * size;

    QByteArray out;
    putLittleEndian(out, 0, 2); // reserved
    putLittleEndian(out, 1, 2); // icon
    putLittleEndian(out, 1, 2); // one image
    out.append(static_cast<char>(size));
    out.append(static_cast<char>(size));
    out.append(static_cast<char>(16)); // colours
    out.append('\0');
    putLittleEndian(out, 1, 2); // planes
    putLittleEndian(out, 4, 2); // bits per pixel
    putLittleEndian(out, static_cast<quint32>(bitmapBytes), 4);
    putLittleEndian(out, 6 + 16, 4); // offset of the bitmap

    putLittleEndian(out, 40, 4);
    putLittleEndian(out, static_cast<quint32>(size), 4);
    putLittleEndian(out, static_cast<quint32>(size * 2), 4); // colour rows and mask rows
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, 4, 2);
    putLittleEndian(out, 0, 4); // uncompressed
    putLittleEndian(out, static_cast<quint32>((colourRowBytes + maskRowBytes) * size), 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 0, 4);
    for (QRgb colour : palette16) {
        putLittleEndian(out, colour & 0x00ffffff, 4); // blue, green, red, zero
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(colourRowBytes, '\0');
        for (int x = 0; x < size; ++x) {
            const int index = paletteIndex(image.pixel(x, y));
            if (index < 0) {
                std::fprintf(stderr, "pixel %d,%d is not one of the 16 colours\n", x, y);
                return false;
            }
            row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        out.append(row);
    }
    out.append(QByteArray(qsizetype{maskRowBytes} * size, '\0'));

    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fputs("usage: kadrelo_iconscale png SOURCE SIZE OUTPUT | ico SOURCE OUTPUT\n", stderr);
        return EXIT_FAILURE;
    }
    const QImage source(args[2]);
    if (source.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[2]));
        return EXIT_FAILURE;
    }
    if (args[1] == QLatin1String("ico")) {
        return writeIco(source.convertToFormat(QImage::Format_RGB32), args[3]) ? EXIT_SUCCESS
                                                                               : EXIT_FAILURE;
    }
    if (args[1] == QLatin1String("png") && args.size() == 5) {
        const int size = args[3].toInt();
        const QImage scaled =
            source.convertToFormat(QImage::Format_RGB32)
                .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        return scaled.save(args[4], "PNG") ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    std::fputs("unknown command\n", stderr);
    return EXIT_FAILURE;
}
