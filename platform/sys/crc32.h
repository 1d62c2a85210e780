// CRC-32 of the zip/PNG kind: reflected polynomial 0xEDB88320, initial value
// 0xFFFFFFFF, final complement (check value of "123456789" is 0xCBF43926).
//
// `CalcCRC32` picks the fastest path the processor offers: a carry-less
// multiply folding path (PCLMULQDQ) when the CPU has it, otherwise a portable
// slicing-by-16 table path. The byte-wise table path is kept as the reference
// the others are tested against.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sys {

// CRC-32 of `length` bytes at `data`; 0 for no bytes.
uint32_t CalcCRC32(const void *data, std::size_t length);

// Continues a CRC: `crc` is the result over the bytes before `data`
// (0 to start). Crc32Update(Crc32Update(0, a), b) equals the CRC of a then b.
uint32_t Crc32Update(uint32_t crc, const void *data, std::size_t length);

// The individual paths, exposed so tests and benchmarks can compare them.
uint32_t Crc32Bytewise(uint32_t crc, const void *data, std::size_t length);
uint32_t Crc32Slicing16(uint32_t crc, const void *data, std::size_t length);
// Falls back to slicing-by-16 when the processor lacks carry-less multiply.
uint32_t Crc32Clmul(uint32_t crc, const void *data, std::size_t length);
bool Crc32HasClmul();

}  // namespace sys
