#pragma once

#include <QHash>

#include <array>
#include <cstdint>
#include <vector>

namespace richedit::model {

// Interns formats: equal formats share one id, so runs and paragraphs store 32-bit ids and two
// ids compare equal exactly when their formats do. Ids stay valid for the table's lifetime.
template <class Format> class FormatTable {
public:
    using Id = uint32_t;

    Id intern(const Format& f) {
        // Text is read and edited in few formats at a time; the recently interned ones are
        // compared first, which spares hashing every field of the format.
        for (const Id recent : recent_)
            if (recent < formats_.size() && formats_[recent] == f)
                return recent;
        auto it = index_.constFind(f);
        const Id id = it != index_.constEnd() ? it.value() : add(f);
        recent_[next_] = id;
        next_ = (next_ + 1) % recent_.size();
        return id;
    }
    const Format& operator[](Id id) const { return formats_[id]; }
    size_t size() const { return formats_.size(); }

private:
    Id add(const Format& f) {
        const Id id = Id(formats_.size());
        formats_.push_back(f);
        index_.insert(f, id);
        return id;
    }

    std::vector<Format> formats_;
    std::array<Id, 4> recent_{UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX};
    size_t next_ = 0;
    QHash<Format, Id> index_;
};

} // namespace richedit::model
