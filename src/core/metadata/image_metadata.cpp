#include "core/metadata/image_metadata.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <exiv2/exiv2.hpp>
#include <mutex>

namespace kvl {

namespace {

// Values longer than this never make a name; a listing of every key leaves
// them out (binary maker notes, thumbnails).
constexpr qsizetype kLongestListedValue = 255;

void LockXmp(void* data, bool lock) {
    auto* mutex = static_cast<std::mutex*>(data);
    if (lock)
        mutex->lock();
    else
        mutex->unlock();
}

QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

// Where the date taken is recorded, in the order it is looked for.
const char* const kTakenExifKeys[] = {"Exif.Photo.DateTimeOriginal",
                                      "Exif.Photo.DateTimeDigitized", "Exif.Image.DateTime"};

std::optional<QDateTime> TakenOf(const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp) {
    for (const char* key : kTakenExifKeys) {
        const auto it = exif.findKey(Exiv2::ExifKey(key));
        if (it == exif.end())
            continue;
        if (auto taken = ParseMetadataDateTime(ToQString(it->toString())))
            return taken;
    }
    const auto it = xmp.findKey(Exiv2::XmpKey("Xmp.exif.DateTimeOriginal"));
    if (it != xmp.end())
        return ParseMetadataDateTime(ToQString(it->toString()));
    return std::nullopt;
}

QString PrintedExif(const Exiv2::ExifData& exif, const char* key) {
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    return it == exif.end() ? QString() : ToQString(it->print(&exif));
}

QString PrintedXmp(const Exiv2::XmpData& xmp, const char* key) {
    const auto it = xmp.findKey(Exiv2::XmpKey(key));
    return it == xmp.end() ? QString() : ToQString(it->print());
}

long LongExif(const Exiv2::ExifData& exif, const char* key) {
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    return it == exif.end() || it->count() == 0 ? 0 : it->toLong();
}

// The printed value of one Exiv2 key; empty when the file lacks it or the
// key is not one Exiv2 knows.
QString PrintedKey(const Exiv2::Image& image, const QString& key) {
    const std::string k = key.toStdString();
    try {
        if (key.startsWith(QLatin1String("Exif."))) {
            const Exiv2::ExifData& exif = image.exifData();
            const auto it = exif.findKey(Exiv2::ExifKey(k));
            return it == exif.end() ? QString() : ToQString(it->print(&exif));
        }
        if (key.startsWith(QLatin1String("Iptc."))) {
            const Exiv2::IptcData& iptc = image.iptcData();
            const auto it = iptc.findKey(Exiv2::IptcKey(k));
            return it == iptc.end() ? QString() : ToQString(it->print());
        }
        if (key.startsWith(QLatin1String("Xmp."))) {
            const Exiv2::XmpData& xmp = image.xmpData();
            const auto it = xmp.findKey(Exiv2::XmpKey(k));
            return it == xmp.end() ? QString() : ToQString(it->print());
        }
    } catch (const Exiv2::AnyError&) {
    }
    return QString();
}

template <typename Data>
void ListAll(const Data& data, const Exiv2::ExifData* exif, TFileMetadata& into) {
    for (const auto& datum : data) {
        const QString value = ToQString(datum.print(exif));
        if (value.size() <= kLongestListedValue)
            into.Set(QStringLiteral("exif:") + ToQString(datum.key()), value);
    }
}

} // namespace

bool IsImageFileName(const QString& path) {
    static const QStringList extensions{
        QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("jpe"),
        QStringLiteral("jfif"), QStringLiteral("tif"),  QStringLiteral("tiff"),
        QStringLiteral("png"),  QStringLiteral("webp"), QStringLiteral("cr2"),
        QStringLiteral("crw"),  QStringLiteral("nef"),  QStringLiteral("nrw"),
        QStringLiteral("arw"),  QStringLiteral("srw"),  QStringLiteral("sr2"),
        QStringLiteral("dng"),  QStringLiteral("orf"),  QStringLiteral("rw2"),
        QStringLiteral("raf"),  QStringLiteral("pef"),  QStringLiteral("mrw"),
        QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("hif"),
        QStringLiteral("cr3"),  QStringLiteral("avif"), QStringLiteral("jp2"),
        QStringLiteral("psd"),  QStringLiteral("exv")};
    return extensions.contains(QFileInfo(path).suffix().toLower());
}

void PrepareImageReader() {
    static std::once_flag once;
    static std::mutex xmpMutex;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::enableBMFF(true);
        Exiv2::XmpParser::initialize(LockXmp, &xmpMutex);
    });
}

std::optional<QDateTime> ParseMetadataDateTime(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{4})[:-](\d{2})[:-](\d{2})[ T](\d{2}):(\d{2})(?::(\d{2}))?)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

void ReadImageMetadata(int fd, const TMetadataRequest& request, TFileMetadata& into) {
    try {
        // The descriptor's own file, checked to be regular before: a name
        // that another file takes meanwhile is never opened.
        auto image =
        Exiv2::ImageFactory::open("/proc/self/fd/" + std::to_string(fd));
        if (!image.get())
            return;
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        const Exiv2::XmpData& xmp = image->xmpData();
        into.Taken = TakenOf(exif, xmp);
        into.Set(QStringLiteral("make"), PrintedExif(exif, "Exif.Image.Make"));
        into.Set(QStringLiteral("make"), PrintedXmp(xmp, "Xmp.tiff.Make"));
        into.Set(QStringLiteral("model"), PrintedExif(exif, "Exif.Image.Model"));
        into.Set(QStringLiteral("model"), PrintedXmp(xmp, "Xmp.tiff.Model"));
        const auto lens = Exiv2::lensName(exif);
        if (lens != exif.end())
            into.Set(QStringLiteral("lens"), ToQString(lens->print(&exif)));
        into.Set(QStringLiteral("lens"), PrintedXmp(xmp, "Xmp.exifEX.LensModel"));
        long width = image->pixelWidth(), height = image->pixelHeight();
        if (width <= 0 || height <= 0) {
            width = LongExif(exif, "Exif.Photo.PixelXDimension");
            height = LongExif(exif, "Exif.Photo.PixelYDimension");
        }
        // Orientations 5 to 8 turn the picture by a quarter.
        const long orientation = LongExif(exif, "Exif.Image.Orientation");
        if (orientation >= 5 && orientation <= 8)
            std::swap(width, height);
        if (width > 0 && height > 0) {
            into.Set(QStringLiteral("width"), QString::number(width));
            into.Set(QStringLiteral("height"), QString::number(height));
        }
        const auto iso = Exiv2::isoSpeed(exif);
        if (iso != exif.end())
            into.Set(QStringLiteral("iso"), ToQString(iso->print(&exif)));
        if (request.AllKeys) {
            ListAll(exif, &exif, into);
            ListAll(image->iptcData(), nullptr, into);
            ListAll(xmp, nullptr, into);
        } else {
            for (const QString& key : request.ExifKeys)
                into.Set(QStringLiteral("exif:") + key, PrintedKey(*image, key));
        }
    } catch (const Exiv2::AnyError&) {
    } catch (const std::exception&) {
    }
}

} // namespace kvl
