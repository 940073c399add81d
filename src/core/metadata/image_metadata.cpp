#include "core/metadata/image_metadata.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <exiv2/exiv2.hpp>
#include <mutex>
#include <unistd.h>

namespace kvl {

namespace {

// Values longer than this never make a name; a listing of every key leaves
// them out (binary maker notes, thumbnails).
constexpr qsizetype kLongestListedValue = 255;

// How much of a file is read at once, from its start.
constexpr qint64 kHeadSize = 256 << 10;

bool ReadHead(int fd, qint64 size, QByteArray& bytes) {
    bytes.resize(size);
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(size - got), got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    bytes.resize(got);
    return got > 0;
}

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

// The Exif values the variables of a photo draw on, found in one pass by
// their IFD and tag number (building an Exiv2 key to look each one up costs
// more than reading a small file).
struct TCommonExif {
    enum { Original, Digitized, DateTime, Make, Model, Orientation, PixelX, PixelY, Count };
    const Exiv2::Exifdatum* Found[Count] = {};

    explicit TCommonExif(const Exiv2::ExifData& exif) {
        for (const Exiv2::Exifdatum& datum : exif) {
            const int slot = SlotOf(datum.ifdId(), datum.tag());
            if (slot >= 0 && !Found[slot])
                Found[slot] = &datum;
        }
    }
    static int SlotOf(int ifd, quint16 tag) {
        // Exiv2's numbers of the image's IFD and of the Exif IFD.
        static const int ifd0 = Exiv2::ExifKey("Exif.Image.Make").ifdId();
        static const int exifIfd = Exiv2::ExifKey("Exif.Photo.DateTimeOriginal").ifdId();
        if (ifd == ifd0) {
            switch (tag) {
            case 0x0132:
                return DateTime;
            case 0x010F:
                return Make;
            case 0x0110:
                return Model;
            case 0x0112:
                return Orientation;
            }
        } else if (ifd == exifIfd) {
            switch (tag) {
            case 0x9003:
                return Original;
            case 0x9004:
                return Digitized;
            case 0xA002:
                return PixelX;
            case 0xA003:
                return PixelY;
            }
        }
        return -1;
    }
    QString Printed(int slot, const Exiv2::ExifData& exif) const {
        return Found[slot] ? ToQString(Found[slot]->print(&exif)) : QString();
    }
    long Number(int slot) const {
        return Found[slot] && Found[slot]->count() > 0 ? Found[slot]->toLong() : 0;
    }
};

// The date taken: DateTimeOriginal, else DateTimeDigitized, else the
// image's DateTime, else the XMP DateTimeOriginal.
std::optional<QDateTime> TakenOf(const TCommonExif& common, const Exiv2::XmpData& xmp) {
    for (int slot : {TCommonExif::Original, TCommonExif::Digitized, TCommonExif::DateTime}) {
        if (!common.Found[slot])
            continue;
        if (auto taken = ParseMetadataDateTime(ToQString(common.Found[slot]->toString())))
            return taken;
    }
    if (xmp.empty())
        return std::nullopt;
    const auto it = xmp.findKey(Exiv2::XmpKey("Xmp.exif.DateTimeOriginal"));
    if (it != xmp.end())
        return ParseMetadataDateTime(ToQString(it->toString()));
    return std::nullopt;
}

QString PrintedXmp(const Exiv2::XmpData& xmp, const char* key) {
    if (xmp.empty())
        return QString();
    const auto it = xmp.findKey(Exiv2::XmpKey(key));
    return it == xmp.end() ? QString() : ToQString(it->print());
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

// The values of an image whose metadata was read.
void TakeValues(const Exiv2::Image& image, const TMetadataRequest& request, TFileMetadata& into) {
    const Exiv2::ExifData& exif = image.exifData();
    const Exiv2::XmpData& xmp = image.xmpData();
    const TCommonExif common(exif);
    auto wants = [&](const char* name) {
        return request.Wants(QLatin1String(name));
    };
    if (wants("taken"))
        into.Taken = TakenOf(common, xmp);
    if (wants("make")) {
        into.Set(QStringLiteral("make"), common.Printed(TCommonExif::Make, exif));
        into.Set(QStringLiteral("make"), PrintedXmp(xmp, "Xmp.tiff.Make"));
    }
    if (wants("model")) {
        into.Set(QStringLiteral("model"), common.Printed(TCommonExif::Model, exif));
        into.Set(QStringLiteral("model"), PrintedXmp(xmp, "Xmp.tiff.Model"));
    }
    if (wants("lens")) {
        const auto lens = Exiv2::lensName(exif);
        if (lens != exif.end())
            into.Set(QStringLiteral("lens"), ToQString(lens->print(&exif)));
        into.Set(QStringLiteral("lens"), PrintedXmp(xmp, "Xmp.exifEX.LensModel"));
    }
    if (wants("width") || wants("height")) {
        long width = image.pixelWidth(), height = image.pixelHeight();
        if (width <= 0 || height <= 0) {
            width = common.Number(TCommonExif::PixelX);
            height = common.Number(TCommonExif::PixelY);
        }
        // Orientations 5 to 8 turn the picture by a quarter.
        const long orientation = common.Number(TCommonExif::Orientation);
        if (orientation >= 5 && orientation <= 8)
            std::swap(width, height);
        if (width > 0 && height > 0) {
            into.Set(QStringLiteral("width"), QString::number(width));
            into.Set(QStringLiteral("height"), QString::number(height));
        }
    }
    if (wants("iso")) {
        const auto iso = Exiv2::isoSpeed(exif);
        if (iso != exif.end())
            into.Set(QStringLiteral("iso"), ToQString(iso->print(&exif)));
    }
    if (request.AllKeys) {
        ListAll(exif, &exif, into);
        ListAll(image.iptcData(), nullptr, into);
        ListAll(xmp, nullptr, into);
    } else {
        for (const QString& key : request.ExifKeys)
            into.Set(QStringLiteral("exif:") + key, PrintedKey(image, key));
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
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{4})[:-](\d{2})[:-](\d{2})[ T](\d{2}):(\d{2})(?::(\d{2}))?)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

namespace {

// Reads the image's metadata and takes the values the request asks for.
// Returns false when Exiv2 cannot read it; into then holds nothing new but
// the reason.
bool ReadFrom(Exiv2::Image* image, const TMetadataRequest& request, TFileMetadata& into) {
    TFileMetadata values;
    try {
        if (!image) {
            into.Unreadable = QCoreApplication::translate("Metadata", "形式を読めません");
            return false;
        }
        image->readMetadata();
        TakeValues(*image, request, values);
    } catch (const std::exception& e) {
        into.Unreadable = QString::fromLocal8Bit(e.what());
        return false;
    }
    into.Taken = values.Taken;
    into.Values = values.Values;
    into.Order = values.Order;
    into.Unreadable.clear();
    return true;
}

} // namespace

void ReadImageMetadata(int fd, qint64 size, const TMetadataRequest& request, TFileMetadata& into) {
    // The file's head in one read: a small file whole, and for a JPEG,
    // whose metadata precede the picture, usually all Exiv2 needs. Else, or
    // when the head ends too soon, Exiv2 reads what it needs through the
    // descriptor's own file (checked to be regular before: a name that
    // another file takes meanwhile is never opened).
    QByteArray head;
    if (!ReadHead(fd, std::min(size, kHeadSize), head)) {
        into.Unreadable = size == 0 ? QCoreApplication::translate("Metadata", "ファイルが空です")
                                    : qt_error_string(errno);
        return;
    }
    const bool whole = size <= kHeadSize;
    try {
        if (whole || head.startsWith("\xFF\xD8")) {
            auto image = Exiv2::ImageFactory::open(
                reinterpret_cast<const Exiv2::byte*>(head.constData()), long(head.size()));
            if (ReadFrom(image.get(), request, into) || whole)
                return;
        }
        auto image = Exiv2::ImageFactory::open("/proc/self/fd/" + std::to_string(fd));
        ReadFrom(image.get(), request, into);
    } catch (const std::exception& e) {
        into.Unreadable = QString::fromLocal8Bit(e.what());
    }
}

} // namespace kvl
