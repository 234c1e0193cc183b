#pragma once

#include <QIcon>
#include <QObject>

#include <vector>

// A list of pictures that actions, menus and tool bars show by index. Each picture is a QIcon,
// so that it stays crisp at any scaling.
class TImageList : public QObject {
    Q_OBJECT
public:
    explicit TImageList(QObject* parent = nullptr) : QObject(parent) {}

    int Count() const { return int(FIcons.size()); }
    // Appends a picture and answers its index.
    int Add(const QIcon& icon) {
        FIcons.push_back(icon);
        return int(FIcons.size()) - 1;
    }
    // The picture at index, or a null icon outside the list.
    QIcon Icon(int index) const {
        return index >= 0 && index < Count() ? FIcons[size_t(index)] : QIcon();
    }

private:
    std::vector<QIcon> FIcons;
};
