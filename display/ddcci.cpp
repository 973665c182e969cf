/*
 * Builds Get and Set VCP requests with an xor checksum, checks replies and reads EDID ids. It
 * keeps, across offers, the one monitor candidate whose score is highest.
 */
#include "ddcci.h"

namespace ddcci {

namespace {
quint8 xorOf(const quint8* bytes, int count)
{
    quint8 x = 0;
    for (int i = 0; i < count; ++i)
        x ^= bytes[i];
    return x;
}
} // namespace

std::array<quint8, 6> getVcpRequest(quint8 vcp)
{
    // The last byte is the xor of the five before it; for luminance (0x10) that gives 0xAC.
    std::array<quint8, 6> m{kWriteAddress, kHostAddress, 0x82, 0x01, vcp, 0};
    m[5] = xorOf(m.data(), 5);
    return m;
}

std::array<quint8, 8> setVcpRequest(quint8 vcp, unsigned value)
{
    // The value goes high byte first, and bits above 16 are dropped; 300 becomes 0x01, 0x2C.
    std::array<quint8, 8> m{kWriteAddress, kHostAddress, 0x84, 0x03, vcp, quint8(value >> 8), quint8(value), 0};
    m[7] = xorOf(m.data(), 7);
    return m;
}

bool parseVcpReply(const quint8* reply, int received, quint8 vcp, LengthRule rule, unsigned& current,
                   unsigned& maximum)
{
    // Bytes up to index 9 are read, and 11 bytes are required; byte 5 is not looked at.
    if (!reply || received < 11)
        return false;
    if (reply[0] != kWriteAddress && reply[0] != kReadAddress)
        return false;
    const int length = reply[1] & 0x7F;
    const bool lengthOk = rule == LengthRule::EightOrNine ? (length == 8 || length == 9)
                                                          : (length >= 8 && received >= length + 3);
    if (!lengthOk || reply[2] != 0x02 || reply[3] != 0x00 || reply[4] != vcp)
        return false;
    // Big-endian: 0x00, 0x64 gives 100. Both outputs are written even when the final test fails.
    maximum = (unsigned(reply[6]) << 8) | reply[7];
    current = (unsigned(reply[8]) << 8) | reply[9];
    return maximum != 0 && current <= maximum;
}

bool parseEdidIds(const QByteArray& edid, EdidIds& ids)
{
    if (edid.size() < 16)
        return false;
    const auto b = [&](int i) { return quint32(quint8(edid[i])); };
    // The vendor is big-endian; the product and serial are little-endian.
    ids.vendor = (b(8) << 8) | b(9);
    ids.product = b(10) | (b(11) << 8);
    ids.serial = b(12) | (b(13) << 8) | (b(14) << 16) | (b(15) << 24);
    return true;
}

int serialScore(quint32 displaySerial, quint32 candidateSerial)
{
    if (displaySerial != 0 && candidateSerial != 0)
        return displaySerial == candidateSerial ? 20 : -1;
    return displaySerial == 0 && candidateSerial == 0 ? 11 : 10;
}

BestCandidate::~BestCandidate()
{
    if (m_kept)
        sysapi::i2c::release(m_kept);
}

void BestCandidate::offer(int score, sysapi::i2c::Object candidate)
{
    // A negative score is never kept. A higher score clears any earlier tie: scores 10, 10, 20
    // keep the 20.
    if (score >= 0 && score > m_score) {
        if (m_kept)
            sysapi::i2c::release(m_kept);
        m_kept = candidate;
        m_score = score;
        m_tie = false;
        return;
    }
    // On a tie, the earlier object stays kept and this one is released; take() then yields 0.
    if (score >= 0 && score == m_score)
        m_tie = true;
    sysapi::i2c::release(candidate);
}

sysapi::i2c::Object BestCandidate::take()
{
    if (m_tie && m_kept) {
        sysapi::i2c::release(m_kept);
        m_kept = 0;
    }
    // The kept object is cleared before it is returned, so the destructor will not release what
    // the caller now owns.
    const auto kept = m_kept;
    m_kept = 0;
    return kept;
}

} // namespace ddcci
