// Renders the program's SVG icon into the PNG sizes of the icon theme:
// render_icon SVG OUTPUT_FOLDER SIZE... writes OUTPUT_FOLDER/SIZExSIZE.png.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_icon SVG OUTPUT_FOLDER SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "render_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        // Text that is not a number gives 0, which makes a null image; the size test before the
        // save turns it into an error.
        const int size = QByteArray(argv[i]).toInt();
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialized pixels, and the SVG need not cover them all.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        // One arg() fills both places: 48 gives 48x48.png.
        const QString file = out.filePath(QStringLiteral("%1x%1.png").arg(size));
        // The first failure ends the run; sizes already written stay in the folder.
        if (size <= 0 || !image.save(file)) {
            std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
