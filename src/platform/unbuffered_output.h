#pragma once
// A stream buffer with no put area: every byte written reaches xsputn, one byte
// written alone as well.

#include <streambuf>

namespace ms {

class UnbufferedOutput : public std::streambuf {
 protected:
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
  }
};

}  // namespace ms
