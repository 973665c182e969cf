#pragma once
// DDC/CI messages for VCP features and the matching of a display with the monitor candidates
// that the transports find, shared by both transports.

#include "sysapi/i2c.h"

#include <QByteArray>
#include <array>

namespace ddcci {

constexpr quint8 kDisplayAddress = 0x37;   // 7-bit; 0x6E to write, 0x6F to read
constexpr quint8 kWriteAddress = 0x6E;
constexpr quint8 kReadAddress = 0x6F;
constexpr quint8 kHostAddress = 0x51;
constexpr quint8 kLuminance = 0x10;
constexpr int kReplySize = 12;
constexpr int kAttempts = 3;
constexpr int kAttemptPauseMs = 40;

// Get VCP Feature, as it travels on the bus from the write address on (6 bytes).
std::array<quint8, 6> getVcpRequest(quint8 vcp);
// Set VCP Feature with the low 16 bits of value (8 bytes).
std::array<quint8, 8> setVcpRequest(quint8 vcp, unsigned value);

// How a transport checks the reply's length byte.
enum class LengthRule {
    EightOrNine,          // the length must be 8 or 9
    CoveredByReceived,    // at least 8, and the bytes received hold it (length + 3)
};
// Tests a Get VCP Feature reply of `received` bytes. Once bytes 0 to 4 pass, maximum and
// current take bytes 6-7 and 8-9; the reply is good when the maximum is not 0 and the current
// value does not exceed it. The checksum is not tested.
bool parseVcpReply(const quint8* reply, int received, quint8 vcp, LengthRule rule, unsigned& current,
                   unsigned& maximum);

// Manufacturer id, product code and serial number of an EDID; false under 16 bytes.
struct EdidIds {
    quint32 vendor = 0;
    quint32 product = 0;
    quint32 serial = 0;
};
bool parseEdidIds(const QByteArray& edid, EdidIds& ids);

// How well a candidate's serial number matches the display's: 20 both equal and set, 11 both
// 0, 10 one of them 0, -1 both set and different (not this monitor).
int serialScore(quint32 displaySerial, quint32 candidateSerial);

// Keeps the best-scoring candidate object and gives back every other one. Two candidates with
// the best score cannot be told apart: then there is no result.
class BestCandidate {
public:
    BestCandidate() = default;
    ~BestCandidate();
    BestCandidate(const BestCandidate&) = delete;
    BestCandidate& operator=(const BestCandidate&) = delete;

    void offer(int score, sysapi::i2c::Object candidate);
    // The kept candidate, now the caller's; 0 when there is none or the best score is tied.
    sysapi::i2c::Object take();

private:
    int m_score = -1;
    sysapi::i2c::Object m_kept = 0;
    bool m_tie = false;
};

} // namespace ddcci
