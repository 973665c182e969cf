#pragma once
// The numbers of monitors of one model. Two monitors that share an EDID (serial number included)
// are told apart only by the output they are on, so each takes back the number, and with it the
// settings, it last had on its output, whichever of them is plugged in or wakes first; a start
// gives the same. A monitor of a model of its own takes its EDID's number wherever it is, and the
// output it was last seen on is kept too, so the one that was there keeps that number when a
// second monitor of its model first shows up, while we run or not. Kept in a small per-user
// file. Plain data and files: no X server needed.

#include "x11originals.h"

#include <QList>
#include <QString>

namespace sysapi::displays::x11 {

// The file, per user; a larger one is not ours and is not read.
QString numbersPath();
constexpr qint64 kMaxNumbersFileBytes = 64 * 1024;
// The most outputs it remembers, the most recent first.
constexpr int kMaxRememberedNumbers = 64;

// The remembered numbers in the file at path, the most recent first; none when there is no
// sound file of ours there.
QList<Identity> readNumbers(const QString& path);
// Replaces the file with remembered (removes it when there is none). False, and why, when it
// could not be done.
bool writeNumbers(const QString& path, const QList<Identity>& remembered, QString* why = nullptr);

// Numbers every output of ids whose number is 0 (one that stays has its own already). A monitor
// of one model with another (an EDID seen on another output now, or in remembered beside
// another) takes the number it last had on its output while that number is free, else one that
// nothing remembered for its model holds; any other takes the number of its EDID (its output's
// name without one), moved on past those taken. remembered then holds the number of every
// monitor of a model with another on its output, and the output of each EDID's own number, the
// most recent first. True when remembered changed.
bool numberOutputs(QList<Identity>& ids, QList<Identity>& remembered);

} // namespace sysapi::displays::x11
