/*
 * Compresses a text held in memory with zlib, bzip2, liblzma or zstd. The last three write into a
 * buffer sized up front by compressed(), while gzip goes to gzipped(), which asks zlib for its
 * bound. The buffer is then cut to the bytes written, and a failed compression throws.
 */
#include "support/compressed_bytes.h"

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <stdexcept>

namespace ms::testing {

namespace {

std::string gzipped(std::string_view text) {
  z_stream z{};
  // Window bits of 15 plus 16 make zlib write a gzip header and trailer instead of its own.
  if (deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflate");
  std::string out(deflateBound(&z, uLong(text.size())) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = uInt(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  // All input and enough room are given at once, so a single call must reach the end of the
  // stream.
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace

std::string compressed(std::string_view text, Compression kind) {
  // Data that does not compress grows a little, hence the spare 2% and 1024 bytes: 100000 bytes of
  // text get 103024.
  std::string out(text.size() + text.size() / 50 + 1024, '\0');
  switch (kind) {
    case Compression::gzip:
      return gzipped(text);
    case Compression::bzip2: {
      // Holds the room available going in and the compressed size coming out.
      auto n = unsigned(out.size());
      if (BZ2_bzBuffToBuffCompress(out.data(), &n, const_cast<char*>(text.data()), unsigned(text.size()), 9, 0, 0) !=
          BZ_OK)
        throw std::runtime_error("bzip2");
      out.resize(n);
      return out;
    }
    case Compression::xz: {
      size_t n = 0;
      if (lzma_easy_buffer_encode(6, LZMA_CHECK_CRC64, nullptr, reinterpret_cast<const uint8_t*>(text.data()),
                                  text.size(), reinterpret_cast<uint8_t*>(out.data()), &n, out.size()) != LZMA_OK)
        throw std::runtime_error("xz");
      out.resize(n);
      return out;
    }
    case Compression::zstd: {
      // With the checksum the zstd tool writes by default.
      ZSTD_CCtx* c = ZSTD_createCCtx();
      ZSTD_CCtx_setParameter(c, ZSTD_c_checksumFlag, 1);
      const size_t n = ZSTD_compress2(c, out.data(), out.size(), text.data(), text.size());
      ZSTD_freeCCtx(c);
      // The size and the error code share one return value, so it is tested before it serves as a
      // length.
      if (ZSTD_isError(n)) throw std::runtime_error("zstd");
      out.resize(n);
      return out;
    }
    default:
      break;
  }
  throw std::logic_error("no compressor for this kind");
}

}  // namespace ms::testing
