/*
 * Builds settings-file text holding every General and Timer page key at its first-start value,
 * with selected keys replaced, and loads it through loadSettingsText. Each key is written under
 * its section, and the sections come out in QMap order, so "common" precedes "rest".
 */
#pragma once
// A settings file with every key of the General and Timer option pages at its first-start value,
// with chosen keys replaced. Keys missing from a file keep their value in memory, so each test
// loads the whole list.

#include "optionsfixture.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

struct StoredKey {
    const char* section;
    const char* key;
    const char* value;
};

// Built once on first use and shared by every caller.
inline const QList<StoredKey>& optionPageDefaults()
{
    static const QList<StoredKey> keys = {
        {"common", "AutoUpdate", "1"},       {"common", "AutoRun", "1"},
        {"common", "Close2Tray", "1"},       {"common", "ShowTrayCountdownText", "0"},
        {"common", "AntiDisturb", "1"},      {"common", "fullscreen_colortemp", "1"},
        {"common", "lang", "en_us"},
        {"rest", "FloatWnd", "0"},           {"rest", "float_progress", "0"},
        {"rest", "enable_float_alpha", "1"}, {"rest", "float_alpha", "100"},
        {"rest", "simple_reminder", "0"},    {"rest", "remind_position", "1"},
        {"rest", "delay_timer", "1"},        {"rest", "delay_times", "3"},
        {"rest", "auto_pause_timer", "1"},   {"rest", "pause_interval", "3"},
        {"rest", "leave_restart_timer", "1"}, {"rest", "long_pause_interval", "15"},
        {"rest", "auto_restart_timer", "0"}, {"rest", "break_sound_pair", "classic"},
        {"rest", "play_break_music", "0"},   {"rest", "alert_sound", "0"},
        {"rest", "ForceRest", "0"},          {"rest", "lock_bg_style", "1"},
        {"rest", "custom_wallpaper", "0"},   {"rest", "wallpaper_path", ""},
        {"rest", "24_format", "1"},          {"rest", "lock_alpha", "100"},
        {"rest", "enable_lock_alpha", "1"},  {"rest", "lock_fade_speed", "3"},
        {"rest", "lock_fade", "1"},          {"rest", "lock_station", "1"},
        {"rest", "short_lock_station", "0"},
    };
    return keys;
}

// Overrides are "section/key" -> value.
inline QByteArray optionPagesText(const QMap<QString, QString>& overrides = {})
{
    QMap<QString, QByteArray> sections;
    for (const StoredKey& k : optionPageDefaults()) {
        const QString id = QString::fromLatin1(k.section) + QLatin1Char('/') + QLatin1String(k.key);
        // Overrides are looked up as "section/key"; one naming a key outside the list is ignored.
        // For example {"rest/delay_times": "5"} writes delay_times=5 under [rest].
        const QString value = overrides.value(id, QString::fromUtf8(k.value));
        sections[QString::fromLatin1(k.section)] += QByteArray(k.key) + '=' + value.toUtf8() + '\n';
    }
    QByteArray text;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        text += '[' + it.key().toLatin1() + "]\n" + it.value();
    return text;
}

inline bool loadOptionPages(const QMap<QString, QString>& overrides = {})
{
    return loadSettingsText(optionPagesText(overrides));
}

// One "section/key=value" override from a table row ("" for none).
inline QMap<QString, QString> overridesOf(const QStringList& assignments)
{
    QMap<QString, QString> out;
    for (const QString& a : assignments) {
        const int eq = a.indexOf(QLatin1Char('='));
        // The split is at the first '=', so later ones stay in the value; an empty entry or one
        // that starts with '=' adds nothing. For example "rest/float_alpha=80" maps
        // "rest/float_alpha" to "80".
        if (eq > 0)
            out.insert(a.left(eq), a.mid(eq + 1));
    }
    return out;
}
