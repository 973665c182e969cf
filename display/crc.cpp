/*
 * Table-driven CRC-32, with the table built at compile time.
 */
#include "crc.h"

#include <array>
#include <cstdint>

namespace crc {

namespace {
constexpr std::array<std::uint32_t, 256> makeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr auto kTable = makeTable();
} // namespace

unsigned crc32(const void* data, unsigned length)
{
    // An empty input gives 0, the same value the loop gives for zero bytes.
    if (!data || length == 0)
        return 0;
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned i = 0; i < length; ++i)
        c = kTable[(c ^ bytes[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

} // namespace crc
