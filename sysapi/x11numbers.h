#pragma once
// The numbers of monitors of one model. Two monitors that share an EDID (serial number included)
// are told apart only by the output they are on, so each takes back the number, and with it the
// settings, it last had on its output, whichever of them is plugged in or wakes first; a start
// gives the same. A monitor of a model of its own takes its EDID's number wherever it is, and the
// output it was last seen on is kept too, so the one that was there keeps that number when a
// second monitor of its model first shows up, while we run or not. Kept in a small per-user
// file. Plain data and files: no X server needed.

#include "failurenotice.h"
#include "savedfile.h"
#include "x11originals.h"

#include <QList>
#include <QString>

namespace sysapi::displays::x11 {

// The file, per user. It never grows past this size, and a larger one is not read: about 3,000
// outputs, read in a few milliseconds.
QString numbersPath();
constexpr qint64 kMaxNumbersFileBytes = 256 * 1024;

// A link at the file's name is followed, as the settings file's is: the file at its end is read
// and replaced, and the link stays (a file kept with the user's dotfiles).
inline constexpr files::Links kNumbersLinks = files::Links::Follow;

// The remembered numbers in the file at path, the most recent first. A file there that is not
// read whole (not of our shape, an entry that is not sound, past the bound, one that cannot be
// opened, or anything but a regular file, such as a pipe or a folder) gives what of it is sound,
// and why (when given) says what is wrong with it. No file (a link that leads to none included),
// or links that go round in circles, give none and no why. Never waits on a pipe.
QList<Identity> readNumbers(const QString& path, QString* why = nullptr);

// What a start takes from the file at path into numbers. A file not read whole is first kept
// beside it ("display-numbers.json.unreadable-<date>", the newest few of them; a link there moves
// as a link), and that is told through notice, once per cause; a sound file ends the notice. One
// that cannot be kept aside stays as it is, and no write replaces it (writeNumbers). True when
// the file does not hold numbers as read, so they are to be written again.
bool loadNumbers(const QString& path, QList<Identity>& numbers, FailureNotice& notice);

// Replaces the file with remembered, within kMaxNumbersFileBytes: when not all fits, entries of
// models remembered alone go before those of models with two or more monitors, the oldest first,
// and remembered is cut to what fits, written or not. The file is removed when nothing is left (at
// the end of a link, which stays). A file there that is not read whole is never replaced unseen:
// it is kept aside first, as at a start, and told; when it cannot be, nothing is written, as the
// settings store does. A link at the name into a folder that does not exist is written through,
// as the settings file's: the folders are made for the owner only, and each is told. A file the
// user made read-only stays as it is, as the settings file does (files::keptReadOnly); one of
// another user's is replaced by one of theirs. False, and why, when it could not be done.
bool writeNumbers(const QString& path, QList<Identity>& remembered, QString* why = nullptr);

// Numbers every output of ids whose number is 0 (one that stays has its own already). A monitor
// of one model with another (an EDID seen on another output now, or in remembered beside
// another) takes the number it last had on its output while that number is free, else one that
// nothing remembered for its model holds; any other takes the number of its EDID (its output's
// name without one), moved on past those taken. remembered then holds the number of every
// monitor of a model with another on its output, and the output of each EDID's own number, the
// most recent first; writeNumbers bounds it. True when remembered changed.
bool numberOutputs(QList<Identity>& ids, QList<Identity>& remembered);

} // namespace sysapi::displays::x11
