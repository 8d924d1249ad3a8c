#pragma once
// Translations of the grid controls' own texts (menus, filter and summary captions), loaded from an
// INI file of our own format:
//
//   [Languages]            ; the file's languages, in order
//   1=Português
//   2=English
//   [English]              ; one section per language, named as listed
//   SortAscending=Sort ascending
//   FooterCount=Count
//
// Keys are the text identifiers the controls ask for; a text missing from the active language keeps
// the control's own text. Main (UI) thread only.
#include <QHash>
#include <QString>
#include <QStringList>

namespace platform::i18n {

class Localizer {
public:
    // Reads the file; raises platform::Error when it cannot be read or holds no [Languages] list.
    void loadFromFile(const QString &path);
    const QStringList &languages() const { return languages_; }
    // Position in languages(), from 0; clamped to the list.
    void setLanguageIndex(int index);
    void setActive(bool active) { active_ = active; }
    bool active() const { return active_; }
    void clear();

    // The translation of `id`, or `fallback` when inactive or untranslated.
    QString text(const QString &id, const QString &fallback) const;

private:
    QStringList languages_;
    QHash<QString, QHash<QString, QString>> texts_;  // language -> id -> text
    int languageIndex_ = 0;
    bool active_ = false;
};

// The process's localiser, read by the grid controls.
Localizer &localizer();

} // namespace platform::i18n
