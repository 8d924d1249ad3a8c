#pragma once
// The translation dispatcher: a numbered list of languages (from 1) and the active one. Windows
// that carry translations follow it; the module's own windows carry none.
#include <QObject>
#include <QStringList>

namespace platform::i18n {

class LangDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LangDispatcher(const QStringList &languages, QObject *parent = nullptr);

    const QStringList &languages() const { return languages_; }
    int activeLanguage() const { return active_; }
    // Any number is taken as it is; one outside the list simply matches no translation.
    void setActiveLanguage(int language);

signals:
    void languageChanged(int language);

private:
    QStringList languages_;
    int active_ = 1;
};

} // namespace platform::i18n
