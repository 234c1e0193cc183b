/*
 * Stores component properties as a JSON object and reads them back with type checks. TWriter puts
 * each value into FProperties under its name, and collections nest the objects of other writers;
 * ToJson serializes the whole object. TReader::FromJson parses that text, and each Read method
 * looks up a name. A missing name gives the caller's default or nothing, and a value of the wrong
 * JSON kind raises EReadError through RaiseInvalidValue.
 */
#include "framework/PropertyStore.h"

#include "framework/TovraException.h"

#include <QJsonArray>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

// Marked noreturn so every check can call it as its last step without a return after it.
[[noreturn]] void RaiseInvalidValue(const QString& name) {
    throw EReadError(QStringLiteral("Invalid value for property \"%1\"").arg(name));
}

} // namespace

void TWriter::WriteString(const QString& Name, const QString& Value) {
    FProperties.insert(Name, Value);
}

void TWriter::WriteBoolean(const QString& Name, bool Value) {
    FProperties.insert(Name, Value);
}

// Widened to qint64 so the stored JSON number keeps the exact value; every int32_t fits in a
// double without loss.
void TWriter::WriteInteger(const QString& Name, int32_t Value) {
    FProperties.insert(Name, static_cast<qint64>(Value));
}

void TWriter::WriteStrings(const QString& Name, const QStringList& Value) {
    FProperties.insert(Name, QJsonArray::fromStringList(Value));
}

// Each item's object is copied in order, and an empty Items still writes an empty array rather
// than leaving the name absent.
void TWriter::WriteCollection(const QString& Name, const std::vector<TWriter>& Items) {
    QJsonArray array;
    for (const TWriter& item : Items)
        array.append(item.Properties());
    FProperties.insert(Name, array);
}

QByteArray TWriter::ToJson(QJsonDocument::JsonFormat Format) const {
    return QJsonDocument(FProperties).toJson(Format);
}

TReader TReader::FromJson(const QByteArray& Json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(Json, &error);
    if (error.error != QJsonParseError::NoError) {
        throw EReadError(QStringLiteral("Invalid property data: %1 at offset %2")
                             .arg(error.errorString())
                             .arg(error.offset));
    }
    if (!document.isObject())
        throw EReadError(QStringLiteral("Invalid property data: not an object"));
    return TReader(document.object());
}

QString TReader::ReadString(const QString& Name, const QString& Default) const {
    const auto it = FProperties.constFind(Name);
    if (it == FProperties.constEnd())
        return Default;
    if (!it->isString())
        RaiseInvalidValue(Name);
    return it->toString();
}

bool TReader::ReadBoolean(const QString& Name, bool Default) const {
    const auto it = FProperties.constFind(Name);
    if (it == FProperties.constEnd())
        return Default;
    if (!it->isBool())
        RaiseInvalidValue(Name);
    return it->toBool();
}

// JSON numbers arrive as doubles, so only whole values inside the int32_t range pass: 2.5 fails
// the floor check, 3e9 exceeds the maximum, and -2147483648 is accepted.
int32_t TReader::ReadInteger(const QString& Name, int32_t Default) const {
    const auto it = FProperties.constFind(Name);
    if (it == FProperties.constEnd())
        return Default;
    if (!it->isDouble())
        RaiseInvalidValue(Name);
    const double value = it->toDouble();
    if (value != std::floor(value) || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        RaiseInvalidValue(Name);
    return static_cast<int32_t>(value);
}

// A single non-string item rejects the whole list. An empty array gives an empty list, which
// differs from the nullopt returned for an absent name.
std::optional<QStringList> TReader::ReadStrings(const QString& Name) const {
    const auto it = FProperties.constFind(Name);
    if (it == FProperties.constEnd())
        return std::nullopt;
    if (!it->isArray())
        RaiseInvalidValue(Name);
    const QJsonArray array = it->toArray();
    QStringList strings;
    strings.reserve(array.size());
    for (const QJsonValue& item : array) {
        if (!item.isString())
            RaiseInvalidValue(Name);
        strings << item.toString();
    }
    return strings;
}

// Each object becomes its own TReader built from the object alone, so it starts without an
// ancestor.
std::optional<std::vector<TReader>> TReader::ReadCollection(const QString& Name) const {
    const auto it = FProperties.constFind(Name);
    if (it == FProperties.constEnd())
        return std::nullopt;
    if (!it->isArray())
        RaiseInvalidValue(Name);
    std::vector<TReader> items;
    for (const QJsonValue& item : it->toArray()) {
        if (!item.isObject())
            RaiseInvalidValue(Name);
        items.emplace_back(item.toObject());
    }
    return items;
}
