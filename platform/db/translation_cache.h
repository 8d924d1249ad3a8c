#pragma once
// The translations of an engine's dialect adapter by statement text: each distinct text is
// rewritten once. Shared by every connection and thread of the process; bounded, since statements
// with pasted literals (search predicates) are many.
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>

namespace platform::db {

template <class Translation>
class TranslationCache {
public:
    using Translate = Translation (*)(const QString &sql);
    explicit TranslationCache(Translate translate) : translate_(translate) {}

    // `generation` moves whenever something translations depend on changes (the embedded engine's
    // routines); the cache then starts afresh. A failing translation raises and is not kept.
    std::shared_ptr<const Translation> get(const QString &sql, std::uint64_t generation = 0)
    {
        {
            const std::lock_guard lock(mutex_);
            if (!enabled_)
                return std::make_shared<const Translation>(translate_(sql));
            if (generation != generation_) {
                entries_.clear();
                generation_ = generation;
            }
            if (auto found = entries_.value(sql))
                return found;
        }
        auto translation = std::make_shared<const Translation>(translate_(sql));
        const std::lock_guard lock(mutex_);
        if (entries_.size() >= kLimit)
            entries_.clear();
        entries_.insert(sql, translation);
        return translation;
    }

    // For the benchmark: with the cache off every call rewrites.
    void setEnabled(bool enabled)
    {
        const std::lock_guard lock(mutex_);
        enabled_ = enabled;
    }
    void clear()
    {
        const std::lock_guard lock(mutex_);
        entries_.clear();
    }

private:
    static constexpr qsizetype kLimit = 2048;
    const Translate translate_;
    std::mutex mutex_;
    QHash<QString, std::shared_ptr<const Translation>> entries_;
    std::uint64_t generation_ = 0;
    bool enabled_ = true;
};

} // namespace platform::db
