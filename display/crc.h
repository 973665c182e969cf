#pragma once

namespace crc {

// The CRC-32 of IEEE 802.3 (reflected, polynomial 0x04C11DB7, initial and final complement).
unsigned crc32(const void* data, unsigned length);

} // namespace crc
