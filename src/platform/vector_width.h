#pragma once
// The widest vectors the program may use: what the processor has, capped by the
// environment variable MAILSIFT_VECTOR_WIDTH (512, 256 or 128 bits), so that a
// benchmark or a test holds each width on one machine.

namespace ms {

// AVX-512 (with the byte instructions), AVX2, or the 128-bit vectors every x86-64
// has (SSE2, with SSSE3 where the processor has it).
enum class VectorWidth { bits128 = 128, bits256 = 256, bits512 = 512 };

// Whether vectors of `width` may be used; the processor must still be asked for
// the instructions themselves.
bool vectorWidthAllowed(VectorWidth width);

}  // namespace ms
