/*
 * Builds the objects of class "Package" that carry a file or link to one, and decides how each is
 * shown. makePackage, makeLink and withPackageAspect all pass the file's name, path and bytes
 * through resultPicture. That picture is the bytes' own decoded image, unless an icon is wanted or
 * the bytes are no image; otherwise it is the kind's theme icon with the name under it, from
 * iconWithLabel. The object then takes its picture's goal size. linkedPath, packageContents and
 * packageShowsIcon read the version 1 object data back to tell links from packages and to tell
 * which aspect is shown.
 */
#include "engine/objects/FilePackage.h"

#include "engine/objects/StaticPicture.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace richedit::objects {

namespace {

constexpr int kScale = 2;        // device pixels per shown pixel of the icon picture
constexpr int kIconSize = 32;    // shown pixels
constexpr int kLabelWidth = 160; // at most, shown pixels; longer names are elided in the middle

// Decodes the bytes as an image, turned upright when the file asks for it, and gives a null image
// when the bytes are no readable image. The copy is needed because QBuffer works on a non-const
// array.
QImage fileImage(const QByteArray& data) {
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

// Reads the image's size without decoding its pixels, with the reader set up as in fileImage. The
// size is invalid when the bytes are no image.
QSize fileImageSize(const QByteArray& data) {
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.size();
}

// A plain sheet with a folded corner, for kinds whose icon the desktop's theme does not have.
void drawGenericIcon(QPainter& p, const QRectF& r) {
    // The sheet is inset 15% of the width on each side, and the fold cuts its top right corner 30%
    // of the width deep. On a 64-pixel box the fold is 19.2 and the pen 2 pixels wide.
    const qreal fold = r.width() * 0.3;
    QPainterPath sheet;
    sheet.moveTo(r.left() + r.width() * 0.15, r.top());
    sheet.lineTo(r.right() - r.width() * 0.15 - fold, r.top());
    sheet.lineTo(r.right() - r.width() * 0.15, r.top() + fold);
    sheet.lineTo(r.right() - r.width() * 0.15, r.bottom());
    sheet.lineTo(r.left() + r.width() * 0.15, r.bottom());
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), r.width() / 32.0));
    p.setBrush(QColor(0xF4, 0xF4, 0xF4));
    p.drawPath(sheet);
    p.drawLine(QPointF(r.right() - r.width() * 0.15 - fold, r.top()),
               QPointF(r.right() - r.width() * 0.15 - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - r.width() * 0.15 - fold, r.top() + fold),
               QPointF(r.right() - r.width() * 0.15, r.top() + fold));
}

// A null or undecodable image makes staticPictureFromImage give nothing, so the package falls back
// to the kind's icon with its label.
std::shared_ptr<model::PictureObject> resultPicture(const PackageContents& contents, bool asIcon) {
    if (!asIcon) {
        if (auto picture = staticPictureFromImage(fileImage(contents.data)))
            return picture;
    }
    return staticPictureFromImage(iconWithLabel(packageMimeType(contents), contents.label));
}

} // namespace

QMimeType packageMimeType(const PackageContents& contents) {
    static const QMimeDatabase db;
    return db.mimeTypeForFileNameAndData(contents.label, contents.data);
}

QImage iconWithLabel(const QMimeType& type, const QString& label) {
    QFont font;
    font.setPixelSize(12 * kScale);
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(label, Qt::ElideMiddle, qreal(kLabelWidth * kScale));
    const int textWidth = int(std::ceil(metrics.horizontalAdvance(shown)));
    // The image is as wide as the wider of the 64-pixel icon and the label, plus 16 pixels of
    // margin, so a 100-pixel label gives 116. Its height is 76 pixels for the icon and its
    // margins, plus the text's line height.
    const int width = std::max(kIconSize * kScale, textWidth) + 8 * kScale;
    const int height = (kIconSize + 6) * kScale + int(std::ceil(metrics.height()));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // This is 192 dots per inch expressed per metre: 96 * 2 / 0.0254 rounds to 7559. A reader that
    // honours it shows the image at half its pixel size.
    const int dotsPerMeter = int(std::lround(96.0 * kScale / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect iconRect((width - kIconSize * kScale) / 2, 2 * kScale, kIconSize * kScale,
                         kIconSize * kScale);
    QIcon icon;
    if (type.isValid()) {
        icon = QIcon::fromTheme(type.iconName());
        if (icon.isNull())
            icon = QIcon::fromTheme(type.genericIconName());
    }
    if (!icon.isNull())
        icon.paint(&p, iconRect);
    else
        drawGenericIcon(p, QRectF(iconRect));
    p.setFont(font);
    p.setPen(Qt::black);
    // The label starts 72 device pixels down, 4 below the icon's bottom edge, and is centred over
    // the whole width.
    p.drawText(QRectF(0, (kIconSize + 4) * kScale, width, metrics.height() + kScale),
               Qt::AlignHCenter | Qt::AlignTop, shown);
    return image;
}

std::shared_ptr<model::OleObjectData> makePackage(const PackageContents& contents, bool asIcon) {
    auto object = std::make_shared<model::OleObjectData>();
    object->kind = "objemb";
    object->className = kPackageClass;
    object->data = ole1PackageData(contents);
    object->result = resultPicture(contents, asIcon);
    if (object->result) {
        object->width = object->result->goalWidth;
        object->height = object->result->goalHeight;
    }
    return object;
}

std::shared_ptr<model::OleObjectData> makeLink(const QString& path, const QByteArray& bytes,
                                               bool asIcon, bool automatic) {
    auto object = std::make_shared<model::OleObjectData>();
    object->kind = automatic ? "objautlink" : "objlink";
    object->className = kPackageClass;
    object->data = ole1LinkData(path, automatic);
    // The label is the path's last part after '/', so "/home/a/report.pdf" gives "report.pdf". The
    // bytes decide only the picture, because the link data holds the path alone.
    const QString name = path.section(u'/', -1);
    object->result = resultPicture({name, path, bytes}, asIcon);
    if (object->result) {
        object->width = object->result->goalWidth;
        object->height = object->result->goalHeight;
    }
    return object;
}

bool linkUpdatesAutomatically(const model::OleObjectData& object) {
    // Both the kind and link data that parses are needed, so an objautlink whose data does not
    // read as a link counts as not automatic.
    return object.kind == "objautlink" && linkedPath(object).has_value();
}

std::shared_ptr<model::OleObjectData> withLinkUpdate(const model::OleObjectData& link,
                                                     bool automatic) {
    const std::optional<QString> path = linkedPath(link);
    if (!path)
        return nullptr;
    // The copy keeps the link's picture and size; only the kind and the update mode in its data
    // change, always to the same setting.
    auto object = std::make_shared<model::OleObjectData>(link);
    object->kind = automatic ? "objautlink" : "objlink";
    object->data = ole1LinkData(*path, automatic);
    return object;
}

std::optional<QString> linkedPath(const model::OleObjectData& object) {
    if (object.kind != "objlink" && object.kind != "objautlink")
        return std::nullopt;
    return readOle1Link(object.data);
}

std::shared_ptr<model::OleObjectData> withPackageAspect(const model::OleObjectData& package,
                                                        bool asIcon) {
    const std::optional<PackageContents> contents = packageContents(package);
    if (!contents)
        return nullptr;
    auto object = std::make_shared<model::OleObjectData>(package);
    object->result = resultPicture(*contents, asIcon);
    if (object->result) {
        object->width = object->result->goalWidth;
        object->height = object->result->goalHeight;
    }
    return object;
}

void fitObjectToWidth(model::OleObjectData& object, int32_t widthTwips) {
    if (!object.result)
        return;
    fitPictureToWidth(*object.result, widthTwips);
    // The size is the goal size times the percentage scale, taken in 64 bits: 2000 twips at 50
    // gives 1000.
    object.width = int32_t(int64_t(object.result->goalWidth) * object.result->scaleX / 100);
    object.height = int32_t(int64_t(object.result->goalHeight) * object.result->scaleY / 100);
}

bool isPackage(const model::OleObjectData& object) {
    return packageContents(object).has_value();
}

std::optional<PackageContents> packageContents(const model::OleObjectData& object) {
    return readOle1Package(object.data);
}

bool packageShowsIcon(const model::OleObjectData& object) {
    if (const std::optional<QString> path = linkedPath(object)) {
        // A link has no bytes to compare with: a picture file's link shows its content unless
        // its picture has the icon's resolution.
        if (!object.result || object.result->goalWidth <= 0)
            return true;
        static const QMimeDatabase db;
        const bool image =
            db.mimeTypeForFile(*path, QMimeDatabase::MatchExtension).name().startsWith(u"image/");
        // This gives pixels per inch of shown width, with goalWidth in twips. An 80-pixel-wide
        // icon image shown 600 twips wide gives 80 * 1440 / 600 = 192, the resolution
        // iconWithLabel writes, so it counts as an icon.
        const long dpi =
            std::lround(double(object.result->width) * 1440.0 / double(object.result->goalWidth));
        return !image || dpi == 96 * kScale;
    }
    const std::optional<PackageContents> contents = packageContents(object);
    if (!contents || !object.result)
        return true;
    const QSize own = fileImageSize(contents->data);
    // The file shows its content only when its own image has exactly the picture's pixel size;
    // bytes that are no image always show an icon.
    return !own.isValid() || own != QSize(object.result->width, object.result->height);
}

} // namespace richedit::objects
